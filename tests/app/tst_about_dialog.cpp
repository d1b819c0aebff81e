// The About window: its frame, the text of its terms box and the keys that do or do not close it.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "app/about_dialog.h"
#include "app/pixel_sizes.h"

using namespace sonicle2;

namespace {

// The About window's parts, found by their object names.
struct AboutParts {
    // findChild gives null when no descendant has both that name and that type, so call complete()
    // before using any pointer. The dialog keeps ownership, and the struct must not outlive it.
    explicit AboutParts(AboutDialog& dialog)
        : pictureStrip(dialog.findChild<QLabel*>(QStringLiteral("Image1"))),
          creditLine(dialog.findChild<QLabel*>(QStringLiteral("Label2"))),
          terms(dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))),
          okButton(dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))) {}
    bool complete() const {
        return pictureStrip != nullptr && creditLine != nullptr && terms != nullptr &&
               okButton != nullptr;
    }

    QLabel* pictureStrip;
    QLabel* creditLine;
    QPlainTextEdit* terms;
    QPushButton* okButton;
};

}  // namespace

class TestAboutDialog : public QObject {
    Q_OBJECT

  public:
    // QTEST_MAIN calls a static initMain before it constructs the application object, so the pixel
    // sizes are settled before any window or font exists. It has to be public to be reached from
    // there.
    static void initMain() { fixPixelSizes(); }

  private slots:
    void frameAndControls();
    void termsHoldTenLinesThatFitTheBox();
    void keys_data();
    void keys();
};

void TestAboutDialog::frameAndControls() {
    QWidget owner;
    AboutDialog dialog(&owner);
    AboutParts parts(dialog);
    QVERIFY(parts.complete());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.objectName(), QStringLiteral("form2"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
    // Size, minimum and maximum are all equal, which is what keeps the user from resizing the
    // window.
    QCOMPARE(dialog.size(), QSize(396, 265));
    QCOMPARE(dialog.minimumSize(), QSize(396, 265));
    QCOMPARE(dialog.maximumSize(), QSize(396, 265));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // The strip is taller than the window, 285 against 265 pixels, so its lowest 20 pixels are cut
    // off by the window's edge.
    QCOMPARE(parts.pictureStrip->geometry(), QRect(0, 0, 54, 285));
    // The credit line must wrap onto no more lines than its box shows.
    QVERIFY2(
        parts.creditLine->heightForWidth(parts.creditLine->width()) <= parts.creditLine->height(),
        qPrintable(parts.creditLine->text()));
    QVERIFY(parts.terms->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), parts.okButton);
    QVERIFY(parts.okButton->isDefault());
}

// The author's credit, then nine lines of terms broken by hand; with no scroll bar, every line
// must fit the box's width and all ten its height.
void TestAboutDialog::termsHoldTenLinesThatFitTheBox() {
    AboutDialog dialog(nullptr);
    AboutParts parts(dialog);
    QVERIFY(parts.complete());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTextDocument* document = parts.terms->document();
    QCOMPARE(document->blockCount(), 10);
    QVERIFY(!document->firstBlock().text().isEmpty());

    QTextBlock block = document->firstBlock();
    for (int line = 1; line <= 10; ++line, block = block.next()) {
        const QString where = QStringLiteral("line %1: \"%2\"").arg(line).arg(block.text());
        if (line >= 2)
            QVERIFY2(block.text().size() >= 47 && block.text().size() <= 59, qPrintable(where));
        // A block is one hand-broken line of the text; a layout of two or more lines would mean
        // that the box had wrapped it.
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(where));
    }
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    // cursorRect is in viewport coordinates, so a bottom edge above the viewport's height shows
    // that the last line is in view without scrolling.
    QVERIFY(parts.terms->cursorRect(end).bottom() < parts.terms->viewport()->height());
}

void TestAboutDialog::keys_data() {
    QTest::addColumn<bool>("inTerms");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter on OK") << false << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on OK") << false << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter after a click into the terms") << true << int(Qt::Key_Return) << false;
    QTest::newRow("Escape on OK") << false << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape in the terms") << true << int(Qt::Key_Escape) << false;
}

// Each row sends one key to whichever widget has the focus, the OK button at first or the terms
// after a click, then checks visibility, result and text together.
void TestAboutDialog::keys() {
    QFETCH(bool, inTerms);
    QFETCH(int, key);
    QFETCH(bool, closes);
    AboutDialog dialog(nullptr);
    AboutParts parts(dialog);
    QVERIFY(parts.complete());
    dialog.show();
    // Exposure is not enough here: focusWidget() is null until the window is active, and the key
    // is sent to that widget.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    if (inTerms) {
        // In a scrolling text box the viewport receives the mouse, so the click goes there, while
        // the focus lands on the box itself.
        QTest::mouseClick(parts.terms->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), parts.terms);
    }
    const QString before = parts.terms->toPlainText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(dialog.isVisible(), !closes);
    // 1 is QDialog::Accepted. 0 is both the initial result and Rejected, so only the visibility
    // check above tells an ignored Escape from one that dismissed the window.
    QCOMPARE(dialog.result(), closes ? 1 : 0);
    QCOMPARE(parts.terms->toPlainText(), before);
    if (!closes) {
        dialog.close();  // the close box still closes it
        QVERIFY(!dialog.isVisible());
    }
}

QTEST_MAIN(TestAboutDialog)
#include "tst_about_dialog.moc"
