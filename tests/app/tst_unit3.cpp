// The Contents window: its frame, its help text as built run by run, and the address link.
#include <QDesktopServices>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>
#include <QtTest>

#include <vector>

#include "Unit3.h"
#include "app_settings.h"
#include "contents_document.h"
#include "help_widgets.h"
#include "screen_density.h"

using namespace sonicle2;

namespace {

// The length is passed along because a string_view need not end in a null byte.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The whole text as the runs give it, one line per paragraph.
QString expectedPlainText() {
    // Grows by one line when a run's paragraph number exceeds the lines so far. Runs numbered 1,
    // 1, 2 give two lines, the first holding two runs.
    QStringList paragraphs;
    for (const ContentsRun& run : contentsRuns()) {
        // Paragraph numbers count from 1 and must rise without gaps, since one run adds at most
        // one line. The first run must open a line, or last() below would be called on an empty
        // list.
        if (run.paragraph > paragraphs.size())
            paragraphs << QString();
        paragraphs.last() += toQString(run.text);
    }
    return paragraphs.join(QLatin1Char('\n'));
}

}  // namespace

// Stands in for the browser: records each address handed to the desktop services.
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public slots:
    // Desktop services call this slot by its name, so the name must stay the same as the string
    // given to setUrlHandler.
    void open(const QUrl& url) { opened << url; }
};

// Qt Test runs the private slots as tests in the order declared, except that keys_data only
// supplies the rows for keys.
class TestContents : public QObject {
    Q_OBJECT

  public:
    // Qt Test calls initMain before it creates the application object, so the pixel sizes are
    // fixed before any widget exists.
    static void initMain() { fixPixelSizes(); }

  private slots:
    void frameAndControls();
    void documentHoldsTheRunsWithTheirFormats();
    void secondWindowHoldsTheTextOnce();
    void keys_data();
    void keys();
    void addressClickOpensHomePageOnly();
};

// The owner is never shown; the form still appears, being a window of its own. The visibility and
// focus checks further down mean something only once it is on screen.
void TestContents::frameAndControls() {
    QWidget owner;
    Tform3 form(&owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("Doppler effect - contents"));
    // Size, minimum and maximum are all equal, which is what keeps the user from resizing the
    // window.
    QCOMPARE(form.size(), QSize(421, 317));
    QCOMPARE(form.minimumSize(), QSize(421, 317));
    QCOMPARE(form.maximumSize(), QSize(421, 317));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    QCOMPARE(form.Label2->text(), QString::fromUtf8(kDisplayedAddress));
    QCOMPARE(form.Label2->toolTip(), QString::fromUtf8("Połącz się ze stroną internetową"));
    QVERIFY(form.Label2->font().underline());
    QCOMPARE(form.Image1->geometry(), QRect(0, -3, 54, 285));

    QVERIFY(form.RichEdit1->isReadOnly());
    // The text is taller than the box, so its vertical scroll bar shows.
    QVERIFY(form.RichEdit1->verticalScrollBar()->isVisible());
    // The box must open at the top of the text, wherever filling it left the cursor.
    QCOMPARE(form.RichEdit1->verticalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), form.OKButton);
    QVERIFY(form.OKButton->isDefault());
}

// Each paragraph is read back fragment by fragment; a fragment may hold several runs of the same
// format, so each of its characters is checked against the run it came from.
void TestContents::documentHoldsTheRunsWithTheirFormats() {
    Tform3 form(nullptr);
    const std::vector<ContentsRun> runs = contentsRuns();
    const QTextDocument* document = form.RichEdit1->document();
    // The loop below steps through exactly four blocks, so a different count has to stop the test
    // here.
    QCOMPARE(document->blockCount(), 4);

    QTextBlock block = document->begin();
    for (int paragraph = 1; paragraph <= 4; ++paragraph, block = block.next()) {
        QString expected;
        // The pointers refer into runs, which is const and outlives them, so they stay valid.
        std::vector<const ContentsRun*> runOf;  // the run of each character of the paragraph
        for (const ContentsRun& run : runs) {
            if (run.paragraph != paragraph)
                continue;
            expected += toQString(run.text);
            // Adds one entry per byte of the run, which lines up with the QString positions used
            // below as long as the text is ASCII.
            runOf.insert(runOf.end(), run.text.size(), &run);
        }
        QCOMPARE(block.text(), expected);

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString where = QStringLiteral("fragment \"%1\"").arg(fragment.text());
            // An unset foreground reads back as a brush whose colour is black, so without this
            // check a missing colour would pass for a black run.
            QVERIFY2(format.hasProperty(QTextFormat::ForegroundBrush), qPrintable(where));
            QCOMPARE(format.fontFamilies().toStringList(), QStringList{toQString(kContentsFace)});
            QVERIFY2(format.fontWeight() == QFont::Normal && !format.fontUnderline() &&
                         !format.fontStrikeOut(),
                     qPrintable(where));
            // Both positions count from the start of the document; their difference is the index
            // in the paragraph. With the block at 100 and a fragment of 5 characters at 112, i
            // runs from 12 to 16.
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
    // A font sized in points reports a pixel size of -1, so this also proves that the size was set
    // in pixels.
    QCOMPARE(form.RichEdit1->font().pixelSize(), pointsToPixels(kContentsPointSize));
}

// Builds and destroys one window before the second, so text kept or added to between windows would
// show up as a repeated passage.
void TestContents::secondWindowHoldsTheTextOnce() {
    QWidget owner;
    // Deleting the form also takes it off the owner's list of children, so the owner does not
    // delete it again.
    delete new Tform3(&owner);
    Tform3 second(&owner);
    QCOMPARE(second.RichEdit1->toPlainText(), expectedPlainText());
}

// Column names and types must match the QFETCH lines in keys. The rows expect Enter to close the
// window only from the button, and Escape to do nothing in either place.
void TestContents::keys_data() {
    QTest::addColumn<bool>("inTextBox");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter on OK") << false << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on OK") << false << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter in the text") << true << int(Qt::Key_Return) << false;
    QTest::newRow("Escape on OK") << false << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape in the text") << true << int(Qt::Key_Escape) << false;
}

void TestContents::keys() {
    QFETCH(bool, inTextBox);
    QFETCH(int, key);
    QFETCH(bool, closes);
    Tform3 form(nullptr);
    form.show();
    // Until the window is active there is no focus widget to send the key to.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (inTextBox) {
        // A text box receives mouse events through its viewport, while the focus goes to the box
        // itself.
        QTest::mouseClick(form.RichEdit1->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.RichEdit1);
    }
    const QString before = form.RichEdit1->toPlainText();
    // Sent to whichever widget has the focus, as a real key press would be, so a key that widget
    // ignores can still travel up to the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(form.isVisible(), !closes);
    // A dialog dismissed by Escape would also have result 0, so only the visibility check above
    // tells it from one still open.
    QCOMPARE(form.result(), closes ? 1 : 0);
    QCOMPARE(form.RichEdit1->toPlainText(), before);
}

void TestContents::addressClickOpensHomePageOnly() {
    const QUrl home(QString::fromUtf8(homePageAddress));
    UrlCatcher browser;
    // From here on, addresses with this scheme go to the catcher instead of a real browser.
    QDesktopServices::setUrlHandler(home.scheme(), &browser, "open");
    Tform3 form(nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(browser.opened.isEmpty());

    // A press that ends off the address is no click.
    QTest::mousePress(form.Label2, Qt::LeftButton);
    // The point is relative to the label, so (-5, -5) lies beyond its top left corner.
    QTest::mouseRelease(form.Label2, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(browser.opened.isEmpty());

    QTest::mouseClick(form.Label2, Qt::LeftButton);
    // Compares the whole list, so a second opening of the same address would fail too.
    QCOMPARE(browser.opened, QList<QUrl>{home});
    QVERIFY(form.isVisible());
    // The catcher no longer receives addresses after this, which is why its count must still be 1
    // at the end.
    QDesktopServices::unsetUrlHandler(home.scheme());

    // With no browser at all (the offscreen platform has none) the click changes nothing.
    const QString text = form.RichEdit1->toPlainText();
    QTest::mouseClick(form.Label2, Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(form.RichEdit1->toPlainText(), text);
    QCOMPARE(browser.opened.size(), 1);
}

// Supplies main with the application object. The moc file included after it is needed because the
// Q_OBJECT classes are declared in this source file.
QTEST_MAIN(TestContents)
#include "tst_unit3.moc"
