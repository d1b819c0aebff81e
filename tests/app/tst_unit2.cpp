// The About window: its frame, the text of its memo and the keys that do or do not close it.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "Unit2.h"
#include "screen_density.h"

using namespace sonicle2;

// Every test shows a fresh form and waits for the window system before measuring or typing,
// because layout and focus are settled only then.
class TestAbout : public QObject {
    Q_OBJECT

  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void frameAndControls();
    void memoHoldsTenLinesThatFitTheBox();
    void keys_data();
    void keys();
};

void TestAbout::frameAndControls() {
    QWidget owner;
    Tform2 form(&owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("About"));
    QCOMPARE(form.size(), QSize(396, 265));
    QCOMPARE(form.minimumSize(), QSize(396, 265));
    QCOMPARE(form.maximumSize(), QSize(396, 265));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // The picture is 285 high in a form of 265, so its lowest 20 rows are cut off.
    QCOMPARE(form.Image1->geometry(), QRect(0, 0, 54, 285));
    // The credit line must wrap onto no more lines than its box shows.
    QVERIFY2(form.Label2->heightForWidth(form.Label2->width()) <= form.Label2->height(),
             qPrintable(form.Label2->text()));
    QVERIFY(form.Memo1->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), form.OKButton);
    QVERIFY(form.OKButton->isDefault());
}

// The author's credit, then nine lines of terms broken by hand; with no scroll bar, every line
// must fit the box's width and all ten its height.
void TestAbout::memoHoldsTenLinesThatFitTheBox() {
    Tform2 form(nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTextDocument* document = form.Memo1->document();
    QCOMPARE(document->blockCount(), 10);
    QVERIFY(!document->firstBlock().text().isEmpty());

    QTextBlock block = document->firstBlock();
    for (int line = 1; line <= 10; ++line, block = block.next()) {
        const QString where = QStringLiteral("line %1: \"%2\"").arg(line).arg(block.text());
        if (line >= 2)
            QVERIFY2(block.text().size() >= 47 && block.text().size() <= 59, qPrintable(where));
        // One layout line per block means that the box did not wrap it.
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(where));
    }
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    // cursorRect() is in viewport coordinates, so a cursor at the text's end that lies above the
    // viewport's bottom shows that the last line is visible without scrolling.
    QVERIFY(form.Memo1->cursorRect(end).bottom() < form.Memo1->viewport()->height());
}

void TestAbout::keys_data() {
    QTest::addColumn<bool>("inMemo");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter on OK") << false << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on OK") << false << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter after a click into the memo") << true << int(Qt::Key_Return) << false;
    // A QDialog closes on Escape by default; these two rows hold the form to ignoring it, wherever
    // the focus is.
    QTest::newRow("Escape on OK") << false << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape in the memo") << true << int(Qt::Key_Escape) << false;
}

void TestAbout::keys() {
    QFETCH(bool, inMemo);
    QFETCH(int, key);
    QFETCH(bool, closes);
    Tform2 form(nullptr);
    form.show();
    // Waits for an active window, not just an exposed one, since focusWidget() below needs the
    // keyboard focus to be in this form.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (inMemo) {
        // The click goes to the viewport, the child that receives the mouse in a scrolling widget;
        // the focus lands on the memo itself.
        QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.Memo1);
    }
    const QString before = form.Memo1->toPlainText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(form.isVisible(), !closes);
    // 1 is QDialog::Accepted, so the closing keys must act as OK does; 0 means that no result was
    // set.
    QCOMPARE(form.result(), closes ? 1 : 0);
    QCOMPARE(form.Memo1->toPlainText(), before);
    if (!closes) {
        form.close();  // the close box still closes it
        QVERIFY(!form.isVisible());
    }
}

QTEST_MAIN(TestAbout)
#include "tst_unit2.moc"
