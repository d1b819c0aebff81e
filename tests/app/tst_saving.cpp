// Saving from the Tools menu, on the offscreen platform: the run's data with point decimals
// whatever the locale, only once a run has data, under a name that carries its settings; a file
// that cannot be written reported (a full disk, the file size limit), never a pipe replaced; the
// picture of the client area; and the worksheet, read back with poppler's tools.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <optional>
#include <vector>

#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "app_settings.h"
#include "main_window_parts.h"
#include "platform/standard_streams.h"
#include "present/lessons.h"
#include "tools_test_support.h"

using namespace sonicle2;
using namespace sonicle2::testing;

namespace {

// What the test saw of the modal windows it answered.
struct DialogsSeen {
    bool fileDialog = false;
    QString fileDialogTitle;
    bool askedToReplace = false;  // the file dialog's question, answered Yes
    QString suggestedName;
    bool messageBox = false;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    QString boxTitle;
    QString boxText;
};

// Answers the modal windows of a save command while it runs: the file dialog with the path (or
// Cancel when the path is empty), its question whether to replace the file with Yes, then any
// message box with OK.
class DialogAnswerer {
  public:
    DialogAnswerer(const QString& path, DialogsSeen* seen) {
        *seen = DialogsSeen();
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [path, seen] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (seen->fileDialog)
                    return;  // answered; it is closing
                seen->fileDialog = true;
                seen->fileDialogTitle = dialog->windowTitle();
                if (path.isEmpty()) {
                    dialog->reject();
                    return;
                }
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (name != nullptr) {
                    seen->suggestedName = name->text();
                    name->setText(path);
                }
                // As the Save button does; later, as the question it may ask would otherwise
                // stop this timer until it is answered.
                QMetaObject::invokeMethod(
                    dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); },
                    Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                    seen->askedToReplace = true;
                    yes->click();
                    return;
                }
                seen->messageBox = true;
                seen->boxIcon = box->icon();
                seen->boxTitle = box->windowTitle();
                seen->boxText = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll_.start();
    }

  private:
    QTimer poll_;
};

QStringList filesIn(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// What a program wrote to its standard output; empty when it failed.
QString outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class TestSaving : public QObject {
    Q_OBJECT
  public:
    static void initMain();

  private slots:
    void initTestCase();
    void cleanup();

    void runDataIsWrittenWithPointDecimals_data();
    void runDataIsWrittenWithPointDecimals();
    void runDataThatCannotBeWrittenIsReported_data();
    void runDataThatCannotBeWrittenIsReported();
    void pictureIsTheClientArea();
    void runDataCanBeSavedOnlyOnceARunHasData();
    void onlyARegularFileIsReplaced_data();
    void onlyARegularFileIsReplaced();
    void writeFailuresAreReported_data();
    void writeFailuresAreReported();
    void worksheetHoldsTheRunAsTheWindowShowsIt_data();
    void worksheetHoldsTheRunAsTheWindowShowsIt();
};

void TestSaving::initMain() {
    fixPixelSizes();
    // As the program does first: a write over the file size limit fails instead of killing.
    guardStandardStreams();
}

void TestSaving::initTestCase() {
    // The file dialogs are Qt's own, so that the test can answer them.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestSaving::cleanup() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

void TestSaving::runDataIsWrittenWithPointDecimals_data() {
    QTest::addColumn<QString>("qtLocale");
    QTest::addColumn<QString>("cLocale");  // empty: left as "C"
    QTest::newRow("German in Qt") << "de_DE"
                                  << "";
    QTest::newRow("French in Qt") << "fr_FR"
                                  << "";
    QTest::newRow("German in Qt and the C library") << "de_DE"
                                                    << "de_DE.UTF-8";
}

// Whatever the regional decimal separator, the file reads back as the records: a header, then a
// row per pulse in the order the charts marked them, numbers with "."; times at the tick grid's
// precision, frequencies to 6 significant digits, and the run's settings on every row. The name
// offered carries the settings too.
void TestSaving::runDataIsWrittenWithPointDecimals() {
    QFETCH(QString, qtLocale);
    QFETCH(QString, cLocale);
    QLocale::setDefault(QLocale(qtLocale));
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    if (!cLocale.isEmpty()) {
        if (std::setlocale(LC_ALL, cLocale.toLatin1().constData()) == nullptr)
            QSKIP("the C library's German locale is not installed here");
        QCOMPARE(*std::localeconv()->decimal_point, ',');
    }
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* save = window.findChild<QAction*>(QStringLiteral("saveRunDataAction"));
    QVERIFY(save != nullptr);
    startRun(parts, Settings{5, -3, 30, 2});
    for (int i = 0; i < 500; ++i)
        window.tick();
    parts.pauseAction->trigger();

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("run.csv"));
    DialogsSeen seen;
    {
        DialogAnswerer answer(path, &seen);
        save->trigger();
    }
    QVERIFY(seen.fileDialog);
    QCOMPARE(seen.fileDialogTitle, QStringLiteral("Save run data"));
    QCOMPARE(seen.suggestedName,
             QStringLiteral(
                 "sonicle2-run_source0.5c_receiver-0.3c_1.33f0_approaching-and-receding.csv"));
    QVERIFY2(!seen.messageBox, qPrintable(seen.boxText));
    QCOMPARE(filesIn(directory.path()), QStringList{QStringLiteral("run.csv")});

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    const std::vector<PulseRecord>& records = window.measurements().records();
    QVERIFY(records.size() > 20);
    QCOMPARE(lines.size(), qsizetype(records.size()) + 2);  // and the newline after the last row
    QCOMPARE(lines.first(),
             QStringLiteral("kind,pulse,time,chart_row,since_previous,measured_f_over_f0,"
                            "formula_f_over_f0,mean_f_over_f0,source_velocity_c,"
                            "receiver_velocity_c,emitted_f_over_f0,option"));
    QCOMPARE(lines.last(), QString());
    const QLocale c = QLocale::c();
    // A time: whole tenths, the tick grid's precision.
    const QRegularExpression tenths(QStringLiteral("^[0-9]+\\.[0-9]$"));
    const auto sameTime = [&](const QString& field, const std::optional<double>& value) {
        if (!value)
            return field.isEmpty();
        bool ok = false;
        const double read = c.toDouble(field, &ok);
        return ok && tenths.match(field).hasMatch() && std::fabs(read - *value) < 1e-6;
    };
    // A frequency: 6 significant digits.
    const auto sameFrequency = [&](const QString& field, const std::optional<double>& value) {
        if (!value)
            return field.isEmpty();
        bool ok = false;
        const double read = c.toDouble(field, &ok);
        return ok && std::fabs(read - *value) <= 5e-6 * *value &&
               field == QString::number(*value, 'g', 6);
    };
    int decimals = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PulseRecord& r = records[i];
        const QString& line = lines[qsizetype(i) + 1];
        const QStringList fields = line.split(',');
        const QByteArray where = QStringLiteral("row %1: %2").arg(i + 1).arg(line).toUtf8();
        QVERIFY2(fields.size() == 12, where.constData());
        QVERIFY2(fields[0] == (r.kind == PulseRecord::Kind::Emitted ? "emitted" : "received"),
                 where.constData());
        QVERIFY2(fields[1] == QString::number(r.pulse), where.constData());
        QVERIFY2(sameTime(fields[2], r.time), where.constData());
        QVERIFY2(fields[3] == QString::number(r.chartRow), where.constData());
        QVERIFY2(sameTime(fields[4], r.sincePrevious), where.constData());
        QVERIFY2(sameFrequency(fields[5], r.measuredInF0), where.constData());
        QVERIFY2(sameFrequency(fields[6], r.formulaInF0), where.constData());
        QVERIFY2(sameFrequency(fields[7], r.meanInF0), where.constData());
        QVERIFY2(
            fields.mid(8) == QStringList({"0.5", "-0.3", "1.33333", "approaching and receding"}),
            where.constData());
        decimals += fields[2].contains('.');
    }
    QVERIFY(decimals > 10);
}

void TestSaving::runDataThatCannotBeWrittenIsReported_data() {
    QTest::addColumn<QString>("place");  // under the temporary directory
    QTest::addColumn<bool>("paused");
    QTest::newRow("in a missing directory, paused") << "missing/run.csv" << true;
    QTest::newRow("under a file, paused") << "a-file/run.csv" << true;
    QTest::newRow("in a missing directory, running") << "missing/run.csv" << false;
}

// A file that cannot be written: a warning box names the place, no file is left anywhere, and
// the run is as it was (and, running, goes on).
void TestSaving::runDataThatCannotBeWrittenIsReported() {
    QFETCH(QString, place);
    QFETCH(bool, paused);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    {
        QFile aFile(directory.filePath(QStringLiteral("a-file")));
        QVERIFY(aFile.open(QIODevice::WriteOnly));
    }
    const QStringList filesBefore = filesIn(directory.path());
    const QString path = directory.filePath(place);

    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* save = window.findChild<QAction*>(QStringLiteral("saveRunDataAction"));
    QVERIFY(save != nullptr);
    startRun(parts, Settings{5, -3, 30, 2});
    for (int i = 0; i < 400; ++i)
        window.tick();
    if (paused)
        parts.pauseAction->trigger();
    const ControlState state = window.simulation().controlState();
    const SimulationState before = window.simulation().state();
    const std::size_t records = window.measurements().records().size();

    DialogsSeen seen;
    {
        DialogAnswerer answer(path, &seen);
        save->trigger();
    }
    QVERIFY(seen.fileDialog);
    QVERIFY(seen.messageBox);
    QCOMPARE(seen.boxIcon, QMessageBox::Warning);
    QCOMPARE(seen.boxTitle, QStringLiteral("Save run data"));
    QVERIFY2(seen.boxText.contains(path), qPrintable(seen.boxText));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(filesIn(directory.path()), filesBefore);

    QCOMPARE(window.simulation().controlState(), state);
    QCOMPARE(parts.frameTimer->isActive(), !paused);
    if (paused) {
        QVERIFY(window.simulation().state() == before);
        QCOMPARE(window.measurements().records().size(), records);
        parts.resumeAction->trigger();
    }
    const double time = window.simulation().state().simTime;
    window.tick();
    QVERIFY(window.simulation().state().simTime > time);
    QCOMPARE(window.simulation().controlState(), ControlState::Running);
}

// The picture saved is the client area as it is shown, menu bar left out.
void TestSaving::pictureIsTheClientArea() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* save = window.findChild<QAction*>(QStringLiteral("savePictureAction"));
    QVERIFY(save != nullptr);
    startRun(parts, Settings{5, -3, 30, 2});
    for (int i = 0; i < 300; ++i)
        window.tick();
    parts.pauseAction->trigger();

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("window.png"));
    DialogsSeen seen;
    {
        DialogAnswerer answer(path, &seen);
        save->trigger();
    }
    QVERIFY(seen.fileDialog);
    QCOMPARE(seen.fileDialogTitle, QStringLiteral("Save picture"));
    QVERIFY2(!seen.messageBox, qPrintable(seen.boxText));
    const QImage saved(path, "PNG");
    QCOMPARE(saved.size(), QSize(794, 552));
    const QImage shown = window.centralWidget()->grab().toImage();
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
             shown.convertToFormat(QImage::Format_RGB32));
    // The scene inside it, pixel for pixel.
    QCOMPARE(saved.copy(parts.scene->geometry()).convertToFormat(QImage::Format_RGB32),
             parts.scene->picture().convertToFormat(QImage::Format_RGB32));
}

// Nothing to save before a run has recorded a pulse: the item is greyed, and again when the next
// run starts, until its first frame.
void TestSaving::runDataCanBeSavedOnlyOnceARunHasData() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* save = window.findChild<QAction*>(QStringLiteral("saveRunDataAction"));
    QVERIFY(save != nullptr);
    QVERIFY(!save->isEnabled());
    DialogsSeen seen;
    {
        DialogAnswerer answer(QString(), &seen);
        save->trigger();
        QTest::qWait(50);
    }
    QVERIFY(!seen.fileDialog);

    startRun(parts, Settings{5, -3, 30, 2});
    QVERIFY(!save->isEnabled());
    window.tick();
    QVERIFY(!window.measurements().records().empty());
    QVERIFY(save->isEnabled());
    parts.runToEnd();
    QVERIFY(save->isEnabled());
    parts.startAction->trigger();
    QVERIFY(!save->isEnabled());
    window.tick();
    QVERIFY(save->isEnabled());
}

void TestSaving::onlyARegularFileIsReplaced_data() {
    QTest::addColumn<QString>("action");
    // What else is refused, and why, is ReplacingFile's concern (tests/platform); here the
    // reason reaches the user.
    for (const char* action : {"saveRunDataAction", "savePictureAction", "saveWorksheetAction"})
        QTest::addRow("%s over a pipe", action) << action;
}

// A name chosen in the file dialog that is not a regular file (a pipe) is refused with the reason,
// even once the user has said Yes to replacing it: it stays what it was.
void TestSaving::onlyARegularFileIsReplaced() {
    QFETCH(QString, action);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("pipe"));
    const QByteArray pipe = QFile::encodeName(path);
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    const QStringList before = filesIn(directory.path());

    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* save = window.findChild<QAction*>(action);
    QVERIFY(save != nullptr);
    startRun(parts, Settings{5, -3, 30, 2});
    for (int i = 0; i < 300; ++i)
        window.tick();
    parts.pauseAction->trigger();
    DialogsSeen seen;
    {
        DialogAnswerer answer(path, &seen);
        save->trigger();
    }
    QVERIFY(seen.fileDialog);
    QVERIFY(seen.askedToReplace);
    QVERIFY(seen.messageBox);
    QCOMPARE(seen.boxIcon, QMessageBox::Warning);
    QVERIFY2(seen.boxText.endsWith(QStringLiteral(": not a regular file")),
             qPrintable(seen.boxText));
    struct stat status {};
    QCOMPARE(::lstat(pipe.constData(), &status), 0);
    QCOMPARE(status.st_mode & S_IFMT, mode_t(S_IFIFO));
    QCOMPARE(filesIn(directory.path()), before);
}

void TestSaving::writeFailuresAreReported_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("reason");
    for (const char* action : {"saveRunDataAction", "savePictureAction", "saveWorksheetAction"}) {
        QTest::addRow("%s over the file size limit", action) << action << "file size"
                                                             << "File too large";
        QTest::addRow("%s onto a full disk", action) << action << "full disk"
                                                     << "No space left on device";
    }
}

// A write that fails half-way (the disk full, the file size limit reached) is told in a message
// box with the reason; nothing is left behind and the run goes on. A full disk needs a small file
// system of the test's own, which tests/support/small_disk.sh mounts: its folder comes in
// SONICLE2_TEST_FULL_DISK.
void TestSaving::writeFailuresAreReported() {
    QFETCH(QString, action);
    QFETCH(QString, limit);
    QFETCH(QString, reason);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QString folder = scratch.path();
    if (limit == QLatin1String("full disk")) {
        folder = qEnvironmentVariable("SONICLE2_TEST_FULL_DISK");
        if (folder.isEmpty())
            QSKIP("no small file system to fill (see tests/support/small_disk.sh)");
        QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        for (int i = 0; i < 100000 && filler.write(block) == block.size(); ++i) {
        }
        QVERIFY(filler.error() != QFileDevice::NoError);  // the disk is full
    }
    const QStringList before = filesIn(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("saved"));

    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* save = window.findChild<QAction*>(action);
    QVERIFY(save != nullptr);
    startRun(parts, Settings{5, -3, 30, 2});
    for (int i = 0; i < 400; ++i)
        window.tick();
    DialogsSeen seen;
    {
        DialogAnswerer answer(path, &seen);
        struct rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        if (limit == QLatin1String("file size")) {
            struct rlimit small = old;
            small.rlim_cur = 256;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        save->trigger();
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
    }
    QVERIFY(seen.fileDialog);
    QVERIFY(seen.messageBox);
    QCOMPARE(seen.boxIcon, QMessageBox::Warning);
    QVERIFY2(seen.boxText.endsWith(": " + reason), qPrintable(seen.boxText));
    QCOMPARE(filesIn(folder), before);
    QFile::remove(QDir(folder).filePath(QStringLiteral("filler")));
    // The run goes on.
    const double time = window.simulation().state().simTime;
    window.tick();
    QVERIFY(window.simulation().state().simTime > time);
}

void TestSaving::worksheetHoldsTheRunAsTheWindowShowsIt_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<int>("frames");     // 0: to the run's end
    QTest::addColumn<QString>("paper");  // as pdfinfo names it
    QTest::addColumn<QString>("suggestedName");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("lesson");  // the Lessons item chosen in place of the settings
    // Resumed after each end until this many pulses are received (0: never resumed).
    QTest::addColumn<int>("resumedUntil");
    QTest::addColumn<bool>("onePage");
    QTest::newRow("part of a run, German numbers, on A4")
        << "de_DE" << Settings{5, -3, 30, 2} << 500 << "A4"
        << "sonicle2-worksheet_source0.5c_receiver-0.3c_1.33f0_approaching-and-receding.pdf"
        << "v=1&option=both&source=0.5&receiver=-0.3&frequency=1.33"
        << "" << 0 << true;
    // The most pulses any run of the sliders receives (75) still fit the one page.
    QTest::newRow("the longest run, on US Letter")
        << "en_US" << Settings{1, -1, 40, 2} << 0 << "letter"
        << "sonicle2-worksheet_source0.1c_receiver-0.1c_2f0_approaching-and-receding.pdf"
        << "v=1&option=both&source=0.1&receiver=-0.1&frequency=2.00"
        << "" << 0 << true;
    // Resumed again and again, a run receives without end: no row is left out, the table goes
    // on over a further page.
    QTest::newRow("a run resumed long after its end")
        << "en_US" << Settings{1, -1, 40, 2} << 0 << "letter"
        << "sonicle2-worksheet_source0.1c_receiver-0.1c_2f0_approaching-and-receding.pdf"
        << "v=1&option=both&source=0.1&receiver=-0.1&frequency=2.00"
        << "" << 400 << false;
    QTest::newRow("a lesson's run, with its question")
        << "en_GB" << Settings{} << 0 << "A4"
        << "sonicle2-worksheet_source0.5c_receiver0c_1f0_approaching.pdf"
        << "v=1&option=approaching&source=0.5&receiver=0&frequency=1.00"
        << "lesson1Action" << 0 << true;
}

// The worksheet is one page on the locale's paper, unless a run resumed after its end received
// more than it holds. Read back as text, it holds one row per
// received pulse in the order of the chart, its numbers as the locale writes them, and an empty
// cell where a pulse has no interval or measurement; its pictures are the window's, pixel for
// pixel, each pixel a whole square of pixels.
void TestSaving::worksheetHoldsTheRunAsTheWindowShowsIt() {
    QFETCH(QString, locale);
    QFETCH(Settings, settings);
    QFETCH(int, frames);
    QFETCH(QString, paper);
    QFETCH(QString, suggestedName);
    QFETCH(QString, setup);
    QFETCH(QString, lesson);
    QFETCH(int, resumedUntil);
    QFETCH(bool, onePage);
    for (const char* tool : {"pdftotext", "pdfinfo", "pdfimages"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP("poppler-utils is not installed (tools/install-deps.sh --tests)");
    QLocale::setDefault(QLocale(locale));
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* save = window.findChild<QAction*>(QStringLiteral("saveWorksheetAction"));
    QVERIFY(save != nullptr);
    QVERIFY(!save->isEnabled());
    if (lesson.isEmpty()) {
        startRun(parts, settings);
    } else {
        auto* choose = window.findChild<QAction*>(lesson);
        QVERIFY(choose != nullptr);
        choose->trigger();
        parts.startAction->trigger();
    }
    if (frames == 0) {
        parts.runToEnd();
        for (int i = 0; i < 10000 && recordsOf(window, PulseRecord::Kind::Received).size() <
                                         static_cast<std::size_t>(resumedUntil);
             ++i) {
            parts.resumeAction->trigger();
            parts.runToEnd();
        }
    } else {
        for (int i = 0; i < frames; ++i)
            window.tick();
        parts.pauseAction->trigger();
    }
    QVERIFY(save->isEnabled());

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("sheet.pdf"));
    DialogsSeen seen;
    {
        DialogAnswerer answer(path, &seen);
        save->trigger();
    }
    QVERIFY(seen.fileDialog);
    QCOMPARE(seen.fileDialogTitle, QStringLiteral("Save worksheet"));
    QCOMPARE(seen.suggestedName, suggestedName);
    QVERIFY2(!seen.messageBox, qPrintable(seen.boxText));

    const QString info = outputOf(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages: +1$"),
                                              QRegularExpression::MultilineOption)) == onePage,
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(%1)").arg(paper)), qPrintable(info));

    // A row is its pulse's number and up to four numbers, one space apart.
    const QLocale numbers(locale);
    QStringList expected;
    for (const PulseRecord& r : recordsOf(window, PulseRecord::Kind::Received)) {
        QStringList cells{QString::number(r.pulse), numbers.toString(r.time, 'f', 2)};
        for (const auto& [value, decimals] :
             {std::pair{r.sincePrevious, 2}, {r.measuredInF0, 3}, {r.formulaInF0, 3}})
            if (value)
                cells << numbers.toString(*value, 'f', decimals);
        expected << cells.join(' ');
    }
    QVERIFY(expected.size() > 10);
    const QString text = outputOf(QStringLiteral("pdftotext"), {"-raw", path, "-"});
    const QStringList lines = text.split('\n');
    QVERIFY2(lines.contains("Set-up: " + setup), qPrintable(text));
    QVERIFY2(lines.contains("Link: " + QString::fromUtf8(homePageAddress) + '#' + setup),
             qPrintable(text));
    // The answers' lines stay on the first page, however far the table goes on.
    const QString firstPage =
        outputOf(QStringLiteral("pdftotext"), {"-raw", "-f", "1", "-l", "1", path, "-"});
    for (const char* caption : {"My prediction:", "My explanation:"})
        QVERIFY2(firstPage.contains(caption), qPrintable(firstPage));
    // The question wraps over lines as the page's width has it.
    const QString question =
        lesson.isEmpty() ? QString()
                         : QString::fromUtf8(lessonQuestion(*lessonNamed(lesson.toStdString())));
    QCOMPARE(QString(text).replace('\n', ' ').contains("Question: " + question), !lesson.isEmpty());
    const QRegularExpression row(QStringLiteral("^[0-9]+( [0-9.,]+){1,4}$"));
    QStringList rows;
    for (const QString& line : lines)
        if (row.match(line).hasMatch())
            rows << line;
    QCOMPARE(rows, expected);

    QVERIFY(QProcess::execute(QStringLiteral("pdfimages"),
                              {"-png", path, directory.filePath(QStringLiteral("picture"))}) == 0);
    const QStringList images =
        QDir(directory.path())
            .entryList({QStringLiteral("picture-*.png")}, QDir::Files, QDir::Name);
    QCOMPARE(images.size(), 3);
    const PictureView* views[] = {parts.scene, parts.emittedChart, parts.receivedChart};
    for (int i = 0; i < 3; ++i) {
        const QImage shown = views[i]->picture().convertToFormat(QImage::Format_RGB32);
        const QImage printed =
            QImage(directory.filePath(images[i])).convertToFormat(QImage::Format_RGB32);
        QVERIFY(printed.width() > shown.width() && printed.width() % shown.width() == 0);
        QCOMPARE(printed,
                 shown.scaled(printed.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}

QTEST_MAIN(TestSaving)
#include "tst_saving.moc"
