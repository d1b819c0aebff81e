// The menu bar driven from the keyboard: after Alt alone, and at each arrow key after it, the
// item that Return would choose is shown highlighted, and no other.
#include <QAction>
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
};

QTEST_MAIN(TestMenuBar)
#include "tst_menu_bar.moc"
