// The Contents window: its frame, its help text as built run by run, and the address link.
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>
#include <QtTest>
#include <vector>

#include "app/contents_dialog.h"
#include "app/link_label.h"
#include "app/pixel_font.h"
#include "app/pixel_sizes.h"
#include "app_settings.h"
#include "present/contents_document.h"

using namespace sonicle2;

namespace {

// A string_view need not end in a null, so its length is passed along with its data.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The whole text as the runs give it, one line per paragraph.
QString expectedPlainText() {
    // Paragraph numbers count from 1 and the runs must come in paragraph order. Runs numbered 1,
    // 1, 2 open a line at the first (1 > 0), add to it at the second, and open another at the
    // third (2 > 1).
    QStringList paragraphs;
    for (const ContentsRun& run : contentsRuns()) {
        if (run.paragraph > paragraphs.size())
            paragraphs << QString();
        paragraphs.last() += toQString(run.text);
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// The Contents window's parts, found by their object names.
struct ContentsParts {
    // findChild gives null where no child has both the name and the type, so a test checks
    // complete() before it uses a part.
    explicit ContentsParts(ContentsDialog& dialog)
        : address(dialog.findChild<LinkLabel*>(QStringLiteral("Label2"))),
          pictureStrip(dialog.findChild<QLabel*>(QStringLiteral("Image1"))),
          helpText(dialog.findChild<QTextEdit*>(QStringLiteral("RichEdit1"))),
          okButton(dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))) {}
    bool complete() const {
        return address != nullptr && pictureStrip != nullptr && helpText != nullptr &&
               okButton != nullptr;
    }

    // The dialog's own widgets, only borrowed here: they are gone once the dialog is.
    LinkLabel* address;
    QLabel* pictureStrip;
    QTextEdit* helpText;
    QPushButton* okButton;
};

}  // namespace

// Stands in for the browser: records each address handed to the desktop services.
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public slots:
    // QDesktopServices calls this by its name, given as the string "open", so it must stay a slot
    // of that name taking one QUrl.
    void open(const QUrl& url) { opened << url; }
};

class TestContentsDialog : public QObject {
    Q_OBJECT

  public:
    // QTEST_MAIN calls this before it creates the application object.
    static void initMain() { fixPixelSizes(); }

  private slots:
    void frameAndControls();
    void documentHoldsTheRunsWithTheirFormats();
    void secondWindowHoldsTheTextOnce();
    void keys_data();
    void keys();
    void addressClickOpensHomePageOnly();
};

void TestContentsDialog::frameAndControls() {
    QWidget owner;
    ContentsDialog dialog(&owner);
    ContentsParts parts(dialog);
    QVERIFY(parts.complete());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.objectName(), QStringLiteral("form3"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Doppler effect - contents"));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(dialog.size(), QSize(421, 317));
    QCOMPARE(dialog.minimumSize(), QSize(421, 317));
    QCOMPARE(dialog.maximumSize(), QSize(421, 317));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    QCOMPARE(parts.address->text(), QString::fromUtf8(kDisplayedAddress));
    QCOMPARE(parts.address->toolTip(), QString::fromUtf8("Połącz się ze stroną internetową"));
    QVERIFY(parts.address->font().underline());
    // The strip starts 3 pixels above its parent's top edge, so 282 of its 285 rows lie below that
    // edge.
    QCOMPARE(parts.pictureStrip->geometry(), QRect(0, -3, 54, 285));

    QVERIFY(parts.helpText->isReadOnly());
    // The text is taller than the box, so its vertical scroll bar shows, at the top.
    QVERIFY(parts.helpText->verticalScrollBar()->isVisible());
    QCOMPARE(parts.helpText->verticalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), parts.okButton);
    QVERIFY(parts.okButton->isDefault());
}

// Each paragraph is read back fragment by fragment; a fragment may hold several runs of the same
// format, so each of its characters is checked against the run it came from.
void TestContentsDialog::documentHoldsTheRunsWithTheirFormats() {
    ContentsDialog dialog(nullptr);
    ContentsParts parts(dialog);
    QVERIFY(parts.complete());
    // Kept for the whole test, since runOf below points into this vector.
    const std::vector<ContentsRun> runs = contentsRuns();
    const QTextDocument* document = parts.helpText->document();
    QCOMPARE(document->blockCount(), 4);

    QTextBlock block = document->begin();
    for (int paragraph = 1; paragraph <= 4; ++paragraph, block = block.next()) {
        QString expected;
        // One entry per UTF-16 unit: runs of 2 and 1 units give the first run twice, then the
        // second. Sizes are taken after conversion because a letter such as "ą" is two bytes in
        // UTF-8 but one unit in the document.
        std::vector<const ContentsRun*> runOf;  // the run of each character of the paragraph
        for (const ContentsRun& run : runs) {
            if (run.paragraph != paragraph)
                continue;
            const QString text = toQString(run.text);
            expected += text;
            runOf.insert(runOf.end(), static_cast<std::size_t>(text.size()), &run);
        }
        // Once this holds, runOf is as long as the block's text, so the index used below stays in
        // range.
        QCOMPARE(block.text(), expected);

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString where = QStringLiteral("fragment \"%1\"").arg(fragment.text());
            // A format with no colour set also reports black, so a black run would pass the colour
            // check below without this one.
            QVERIFY2(format.hasProperty(QTextFormat::ForegroundBrush), qPrintable(where));
            QCOMPARE(format.fontFamilies().toStringList(), QStringList{toQString(kContentsFace)});
            QVERIFY2(format.fontWeight() == QFont::Normal && !format.fontUnderline() &&
                         !format.fontStrikeOut(),
                     qPrintable(where));
            // Fragment positions count from the start of the document: a fragment at 14 in a block
            // that begins at 10 starts at character 4 of the paragraph.
            const int start = fragment.position() - block.position();
            for (int i = start; i < start + fragment.length(); ++i) {
                const ContentsRun& run = *runOf[static_cast<std::size_t>(i)];
                const QString what =
                    where + QStringLiteral(", run \"%1\"").arg(toQString(run.text));
                QVERIFY2(
                    format.foreground().color() == QColor(run.color.r, run.color.g, run.color.b),
                    qPrintable(what));
                QVERIFY2(format.fontItalic() == run.italic, qPrintable(what));
            }
        }
    }
    QCOMPARE(parts.helpText->font().pixelSize(), pointsToPixels(kContentsPointSize));
}

// A first window is built and destroyed before the second, so text that outlived it and was added
// to again would show up as a difference.
void TestContentsDialog::secondWindowHoldsTheTextOnce() {
    QWidget owner;
    delete new ContentsDialog(&owner);
    ContentsDialog second(&owner);
    ContentsParts parts(second);
    QVERIFY(parts.complete());
    QCOMPARE(parts.helpText->toPlainText(), expectedPlainText());
}

// Return and keypad Enter are separate key codes, so each has its row. The Escape rows matter
// because a plain QDialog closes on Escape, and this one must stay open.
void TestContentsDialog::keys_data() {
    QTest::addColumn<bool>("inTextBox");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter on OK") << false << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on OK") << false << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter in the text") << true << int(Qt::Key_Return) << false;
    QTest::newRow("Escape on OK") << false << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape in the text") << true << int(Qt::Key_Escape) << false;
}

void TestContentsDialog::keys() {
    QFETCH(bool, inTextBox);
    QFETCH(int, key);
    QFETCH(bool, closes);
    ContentsDialog dialog(nullptr);
    ContentsParts parts(dialog);
    QVERIFY(parts.complete());
    dialog.show();
    // Only an active window has a focus widget, and the key below is sent to that widget.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    if (inTextBox) {
        // A text edit takes its mouse events through its viewport, so the click goes there, while
        // the focus lands on the edit itself.
        QTest::mouseClick(parts.helpText->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), parts.helpText);
    }
    const QString before = parts.helpText->toPlainText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(dialog.isVisible(), !closes);
    // 1 is QDialog::Accepted. 0 is both Rejected and the value before any closing, so visibility
    // is checked as well.
    QCOMPARE(dialog.result(), closes ? 1 : 0);
    QCOMPARE(parts.helpText->toPlainText(), before);
}

void TestContentsDialog::addressClickOpensHomePageOnly() {
    const QUrl home(QString::fromUtf8(homePageAddress));
    UrlCatcher browser;
    // From here, addresses with this scheme go to the catcher instead of the desktop, until the
    // handler is unset below.
    QDesktopServices::setUrlHandler(home.scheme(), &browser, "open");
    ContentsDialog dialog(nullptr);
    ContentsParts parts(dialog);
    QVERIFY(parts.complete());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(browser.opened.isEmpty());

    // A press that ends off the address is no click.
    QTest::mousePress(parts.address, Qt::LeftButton);
    // The point is in the label's own coordinates, so it lies to the left of and above it.
    QTest::mouseRelease(parts.address, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(browser.opened.isEmpty());

    QTest::mouseClick(parts.address, Qt::LeftButton);
    // Comparing the whole list also shows that one click opens the page just once.
    QCOMPARE(browser.opened, QList<QUrl>{home});
    QVERIFY(dialog.isVisible());
    // The page opened is the one the address names.
    QCOMPARE(browser.opened.first().host(), parts.address->text());
    QDesktopServices::unsetUrlHandler(home.scheme());

    // With no browser at all (the offscreen platform has none) the click changes nothing.
    const QString text = parts.helpText->toPlainText();
    QTest::mouseClick(parts.address, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(parts.helpText->toPlainText(), text);
    // Still 1: the last click did not reach the catcher, as its handler had been removed.
    QCOMPARE(browser.opened.size(), 1);
}

QTEST_MAIN(TestContentsDialog)
#include "tst_contents_dialog.moc"
