// Saving from the Tools menu, on the offscreen platform: the run's data with point decimals
// whatever the locale, under a name that carries its settings, a file that cannot be written
// reported, and the picture of the client area.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <optional>
#include <vector>

#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "main_window_parts.h"
#include "tools_test_support.h"

using namespace sonicle2;
using namespace sonicle2::testing;

namespace {

// What the test saw of the modal windows it answered.
struct DialogsSeen {
    bool fileDialog = false;
    QString fileDialogTitle;
    QString suggestedName;
    bool messageBox = false;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    QString boxTitle;
    QString boxText;
};

// Answers the modal windows of a save command while it runs: the file dialog with the path (or
// Cancel when the path is empty), then any message box with OK.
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
                static_cast<QDialog*>(dialog)->accept();  // as the Save button does
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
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

}  // namespace

class TestSaving : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void initTestCase();
    void cleanup();

    void runDataIsWrittenWithPointDecimals_data();
    void runDataIsWrittenWithPointDecimals();
    void runDataThatCannotBeWrittenIsReported_data();
    void runDataThatCannotBeWrittenIsReported();
    void pictureIsTheClientArea();
};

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

QTEST_MAIN(TestSaving)
#include "tst_saving.moc"
