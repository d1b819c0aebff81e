// The menu bar driven from the keyboard: after Alt alone, and at each arrow key after it, the
// item that Return would choose is shown highlighted, and no other; and every item of every menu
// can be reached by a letter of its own.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "app/main_window.h"
#include "app/pixel_sizes.h"

using namespace sonicle2;

namespace {

// The share of an item's pixels in the highlight colour, as the bar shows it.
double highlightedShare(QMenuBar* bar, QAction* action) {
    const QImage picture = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
    const QRect box = bar->actionGeometry(action);
    int inColour = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            inColour += (picture.pixel(x, y) & 0xffffff) == (highlight & 0xffffff);
    return double(inColour) / (box.width() * box.height());
}

// The menus under a widget's items, and theirs, in order.
void collectMenus(const QList<QAction*>& items, QList<QMenu*>* menus) {
    for (QAction* item : items)
        if (QMenu* menu = item->menu()) {
            menus->append(menu);
            collectMenus(menu->actions(), menus);
        }
}

}  // namespace

class TestMenuBar : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void keyboardSelectionIsShown() {
        MainWindow window;
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QMenuBar* bar = window.menuBar();
        const QList<QAction*> items = bar->actions();

        // Nothing is highlighted before the keyboard selects.
        for (QAction* item : items)
            QVERIFY2(highlightedShare(bar, item) < 0.05, qPrintable(item->text()));

        QTest::keyClick(&window, Qt::Key_Alt);
        // Alt alone selects the first item; Left moves to the last enabled one (Pause and
        // Resume are disabled before a run), then back through Tools to Exit.
        const QStringList expected = {"&Start", "&Help", "&Tools", "&Exit"};
        for (int step = 0; step < expected.size(); ++step) {
            if (step > 0)
                QTest::keyClick(bar, Qt::Key_Left);
            QAction* active = bar->activeAction();
            QVERIFY2(active != nullptr, qPrintable(QStringLiteral("step %1").arg(step)));
            QCOMPARE(active->text(), expected[step]);
            for (QAction* item : items) {
                const double share = highlightedShare(bar, item);
                if (item == active)
                    QVERIFY2(share > 0.3, qPrintable(item->text() + " is not highlighted"));
                else
                    QVERIFY2(share < 0.05, qPrintable(item->text() + " is highlighted"));
            }
        }
        // Escape leaves the bar with nothing highlighted.
        QTest::keyClick(bar, Qt::Key_Escape);
        for (QAction* item : items)
            QVERIFY2(highlightedShare(bar, item) < 0.05, qPrintable(item->text()));
    }

    // In the bar and in each menu and submenu, every item has an access letter (Alt+T, then D)
    // and no two items share one: a shared letter only moves between them.
    void everyItemHasALetterOfItsOwn() {
        MainWindow window;
        QMenuBar* bar = window.menuBar();
        QList<QMenu*> menus;
        collectMenus(bar->actions(), &menus);
        QVERIFY(menus.size() >= 3);  // Tools, its Speed, Help
        QList<QPair<QString, QList<QAction*>>> lists = {
            {QStringLiteral("the bar"), bar->actions()}};
        for (QMenu* menu : menus)
            lists.append({menu->title(), menu->actions()});
        for (const auto& [where, items] : lists) {
            QHash<int, QString> taken;
            for (QAction* item : items) {
                if (item->isSeparator())
                    continue;  // a separator, or a section's heading
                const QKeySequence letter = QKeySequence::mnemonic(item->text());
                QVERIFY2(!letter.isEmpty(), qPrintable(where + ": " + item->text() + " has none"));
                const int key = letter[0].key();
                QVERIFY2(!taken.contains(key), qPrintable(where + ": " + item->text() + " and " +
                                                          taken.value(key) + " share a letter"));
                taken.insert(key, item->text());
            }
        }
    }
};

QTEST_MAIN(TestMenuBar)
#include "tst_menu_bar.moc"
