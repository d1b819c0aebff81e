// The Tools menu on the offscreen platform: the frequency graph beside a run, the readings the
// pulse charts show when pointed at, Step, the three speeds, saving the run's data and picture,
// and the sound items on a machine with or without a sound output device.
#include <QAbstractButton>
#include <QApplication>
#include <QAudioDevice>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLineSeries>
#include <QMediaDevices>
#include <QMessageBox>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <clocale>
#include <optional>
#include <vector>

#include "app/frequency_graph_window.h"
#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "main_window_parts.h"

using namespace sonicle2;

namespace {

constexpr double kWaveSpeed = 10;
const QString kNoSoundDevice = QStringLiteral("No sound output device was found");

// What a run is started with: the three sliders' positions and the option item's index
// (0 approaching, 1 receding, 2 approaching and receding).
struct Settings {
    int source = 0;
    int receiver = 0;
    int frequency = 20;
    int option = 2;
};

// Sets the controls as a user would and chooses Start; the settings never ask a question.
void startRun(MainWindowParts& parts, const Settings& settings) {
    parts.sourceSlider->setValue(settings.source);
    parts.receiverSlider->setValue(settings.receiver);
    parts.frequencySlider->setValue(settings.frequency);
    parts.optionItems[settings.option]->click();
    parts.startAction->trigger();
}

double emittedInF0(int frequencyPosition) {
    return 40.0 / (60 - frequencyPosition);
}

// The textbook received frequency in f0 for a receiver on one side of the source.
double formulaInF0(const Settings& s, bool receiverRight) {
    const double ratio = receiverRight ? (kWaveSpeed - s.receiver) / (kWaveSpeed - s.source)
                                       : (kWaveSpeed + s.receiver) / (kWaveSpeed + s.source);
    return emittedInF0(s.frequency) * ratio;
}

// One frame as the test saw it drawn.
struct FrameSeen {
    double time;
    int sourceX;
    int receiverX;
};

// Ticks as the frame timer would until the run stops ticking, noting every frame.
std::vector<FrameSeen> runWatching(MainWindowParts& parts, int limit = 5000) {
    std::vector<FrameSeen> frames;
    const Simulation& simulation = parts.window.simulation();
    for (int i = 0; i < limit && parts.frameTimer->isActive(); ++i) {
        const double time = simulation.state().simTime;
        parts.window.tick();
        frames.push_back({time, simulation.state().sourceX, simulation.state().receiverX});
    }
    return frames;
}

std::vector<PulseRecord> recordsOf(const MainWindow& window, PulseRecord::Kind kind) {
    std::vector<PulseRecord> found;
    for (const PulseRecord& r : window.measurements().records())
        if (r.kind == kind)
            found.push_back(r);
    return found;
}

// The three pictures of a frame, as one digest.
QByteArray frameDigest(const MainWindowParts& parts) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const PictureView* view : {parts.scene, parts.emittedChart, parts.receivedChart}) {
        const QImage image = view->picture().convertToFormat(QImage::Format_RGB32);
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    return hash.result();
}

QString describe(const QList<QPointF>& points) {
    QStringList shown;
    for (const QPointF& p : points)
        shown << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y(), 0, 'g', 17);
    return shown.join(QStringLiteral(" "));
}

// Points compared coordinate by coordinate; on a difference, both lists are shown.
#define EXPECT_SAME_POINTS(actual, expected)                                           \
    do {                                                                               \
        const QList<QPointF> actual_ = (actual);                                       \
        const QList<QPointF> expected_ = (expected);                                   \
        const QString shown_ =                                                         \
            "\n   shown: " + describe(actual_) + "\nexpected: " + describe(expected_); \
        QVERIFY2(actual_.size() == expected_.size(), qPrintable(shown_));              \
        for (qsizetype i_ = 0; i_ < actual_.size(); ++i_)                              \
            QVERIFY2(actual_[i_].x() == expected_[i_].x() &&                           \
                         qFuzzyCompare(actual_[i_].y(), expected_[i_].y()),            \
                     qPrintable(QStringLiteral("point %1 differs").arg(i_) + shown_)); \
    } while (false)

// The measured points a graph must show: one per received pulse that has a pulse before it.
QList<QPointF> measuredPointsOf(const MainWindow& window) {
    QList<QPointF> points;
    for (const PulseRecord& r : recordsOf(window, PulseRecord::Kind::Received))
        if (r.measuredInF0)
            points << QPointF(r.time, *r.measuredInF0);
    return points;
}

// What a user sees pointing at a row of a pulse chart: the tooltip's text, empty when none shows.
QString tooltipAt(PictureView* chart, int row) {
    QToolTip::hideText();
    const QPoint at(25, row);
    QHelpEvent help(QEvent::ToolTip, at, chart->mapToGlobal(at));
    QApplication::sendEvent(chart, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// What the test saw of the modal windows it answered.
struct DialogsSeen {
    bool fileDialog = false;
    QString fileDialogTitle;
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
                if (name != nullptr)
                    name->setText(path);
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

Q_DECLARE_METATYPE(Settings)

class TestTools : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void initTestCase();
    void cleanup();

    void frequencyGraphShowsTheRun_data();
    void frequencyGraphShowsTheRun();
    void frequencyGraphStartsAfreshAndGoesOnAfterResume();

    void chartMarksReadTheirPulse_data();
    void chartMarksReadTheirPulse();
    void unmarkedRowsReadNothing();

    void stepsDrawWhatTicksDraw_data();
    void stepsDrawWhatTicksDraw();
    void stepDoesNothingWhileIdleOrRunning_data();
    void stepDoesNothingWhileIdleOrRunning();

    void speedSetsTheFrameInterval_data();
    void speedSetsTheFrameInterval();
    void everySpeedDrawsTheSameFrames_data();
    void everySpeedDrawsTheSameFrames();

    void runDataIsWrittenWithPointDecimals_data();
    void runDataIsWrittenWithPointDecimals();
    void runDataThatCannotBeWrittenIsReported_data();
    void runDataThatCannotBeWrittenIsReported();
    void pictureIsTheClientArea();

    void soundItemsFollowTheSoundDevice();
};

void TestTools::initTestCase() {
    // The file dialogs are Qt's own, so that the test can answer them.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestTools::cleanup() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
    QToolTip::hideText();
}

void TestTools::frequencyGraphShowsTheRun_data() {
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<bool>("openedBeforeStart");
    QTest::addColumn<int>("sideChanges");
    QTest::newRow("passing, open all along") << Settings{5, -3, 30, 2} << true << 1;
    QTest::newRow("passing, opened after the end") << Settings{5, -3, 30, 2} << false << 1;
    QTest::newRow("passing from the left") << Settings{-4, 2, 25, 2} << true << 1;
    QTest::newRow("receding from a common start") << Settings{5, 2, 40, 1} << true << 0;
    QTest::newRow("approaching") << Settings{4, 1, 35, 0} << true << 0;
    QTest::newRow("both at rest") << Settings{0, 0, 20, 2} << true << 0;
}

// The graph of a whole run: the emitted frequency as a flat line over the run, a measured point
// for every arrival after the first at its time and measured value, and the formula for the
// side the receiver is on in each frame, stepping in the frame where the two pass.
void TestTools::frequencyGraphShowsTheRun() {
    QFETCH(Settings, settings);
    QFETCH(bool, openedBeforeStart);
    QFETCH(int, sideChanges);
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* open = window.findChild<QAction*>(QStringLiteral("frequencyGraphAction"));
    QVERIFY(open != nullptr);
    if (openedBeforeStart)
        open->trigger();
    startRun(parts, settings);
    QCOMPARE(window.simulation().controlState(), ControlState::Running);
    const std::vector<FrameSeen> frames = runWatching(parts);
    QCOMPARE(window.simulation().controlState(), ControlState::Ended);
    if (!openedBeforeStart)
        open->trigger();
    FrequencyGraphWindow* graph = window.frequencyGraph();
    QVERIFY(graph != nullptr);
    QVERIFY(graph->isVisible());
    QVERIFY(!graph->isModal());
    QVERIFY(frames.back().time < FrequencyGraphWindow::kShownTime);  // all of it shown

    const double emitted = emittedInF0(settings.frequency);
    EXPECT_SAME_POINTS(graph->emittedLine()->points(),
                       (QList<QPointF>{{0, emitted}, {frames.back().time, emitted}}));

    const qsizetype arrivals = recordsOf(window, PulseRecord::Kind::Received).size();
    QVERIFY2(arrivals >= 3, qPrintable(QString::number(arrivals)));
    QCOMPARE(graph->measuredPoints()->count(), arrivals - 1);
    EXPECT_SAME_POINTS(graph->measuredPoints()->points(), measuredPointsOf(window));

    // The side in each frame: where the two stand at the same x, the side before holds; where
    // they start together, the receiver is on the side it moves off to.
    const SimulationState& state = window.simulation().state();
    bool right = state.receiverStartX != state.sourceStartX
                     ? state.receiverStartX > state.sourceStartX
                     : settings.receiver >= settings.source;
    int changes = 0;
    QList<QPointF> formula;
    for (const FrameSeen& frame : frames) {
        if (frame.receiverX != frame.sourceX && (frame.receiverX > frame.sourceX) != right) {
            right = !right;
            ++changes;
            formula << QPointF(frame.time, formula.last().y());
            formula << QPointF(frame.time, formulaInF0(settings, right));
        }
        if (formula.isEmpty())
            formula << QPointF(frame.time, formulaInF0(settings, right));
    }
    formula << QPointF(frames.back().time, formula.last().y());
    QCOMPARE(changes, sideChanges);
    EXPECT_SAME_POINTS(graph->formulaLine()->points(), formula);
}

// Start begins the graph afresh, at once; Resume after the end goes on with the same graph.
void TestTools::frequencyGraphStartsAfreshAndGoesOnAfterResume() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    window.showFrequencyGraph();
    FrequencyGraphWindow* graph = window.frequencyGraph();
    QVERIFY(graph != nullptr);
    const Settings atRest{0, 0, 30, 2};  // ends on a full chart, and arrivals go on after it
    startRun(parts, atRest);
    runWatching(parts);
    QCOMPARE(window.simulation().controlState(), ControlState::Ended);
    const QList<QPointF> atTheEnd = graph->measuredPoints()->points();
    QVERIFY(atTheEnd.size() >= 3);

    parts.resumeAction->trigger();
    QCOMPARE(window.simulation().controlState(), ControlState::RunningAfterEnd);
    const std::vector<FrameSeen> after = runWatching(parts);
    QCOMPARE(window.simulation().controlState(), ControlState::Ended);
    const QList<QPointF> afterResume = graph->measuredPoints()->points();
    QVERIFY2(afterResume.size() > atTheEnd.size(), "no arrival was added after Resume");
    QCOMPARE(afterResume.mid(0, atTheEnd.size()), atTheEnd);
    EXPECT_SAME_POINTS(afterResume, measuredPointsOf(window));
    QCOMPARE(graph->emittedLine()->points().last().x(), after.back().time);
    QCOMPARE(graph->formulaLine()->points().last().x(), after.back().time);

    // A new run with another frequency: nothing of the last run is left, from Start on.
    parts.frequencySlider->setValue(40);
    parts.startAction->trigger();
    QCOMPARE(window.simulation().controlState(), ControlState::Running);
    QCOMPARE(graph->measuredPoints()->count(), 0);
    QCOMPARE(graph->formulaLine()->count(), 0);
    QCOMPARE(graph->emittedLine()->count(), 0);
    window.tick();
    QCOMPARE(graph->measuredPoints()->count(), 0);
    EXPECT_SAME_POINTS(graph->emittedLine()->points(), (QList<QPointF>{{0, 2}, {0, 2}}));
    EXPECT_SAME_POINTS(graph->formulaLine()->points(), (QList<QPointF>{{0, 2}, {0, 2}}));
}

void TestTools::chartMarksReadTheirPulse_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<bool>("received");
    QTest::addColumn<int>("which");  // among the pulses marked on the chart; -1: the last
    QTest::newRow("emitted, the first") << "wykres2" << false << 0;
    QTest::newRow("emitted, the fourth") << "wykres2" << false << 3;
    QTest::newRow("emitted, the last") << "wykres2" << false << -1;
    QTest::newRow("received, the first") << "wykres3" << true << 0;
    QTest::newRow("received, the second") << "wykres3" << true << 1;
    QTest::newRow("received, the tenth") << "wykres3" << true << 9;
    QTest::newRow("received, the last") << "wykres3" << true << -1;
}

// Pointing at a mark, on its row or the one above it that it also covers, reads out its pulse:
// which one, when, and for a received one what it measures beside the formula.
void TestTools::chartMarksReadTheirPulse() {
    QFETCH(QString, chart);
    QFETCH(bool, received);
    QFETCH(int, which);
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    startRun(parts, Settings{5, -3, 30, 2});
    runWatching(parts);
    auto* view = window.findChild<PictureView*>(chart);
    QVERIFY(view != nullptr);

    std::vector<PulseRecord> marked;
    for (const PulseRecord& r :
         recordsOf(window, received ? PulseRecord::Kind::Received : PulseRecord::Kind::Emitted))
        if (r.chartRow >= 1 && r.chartRow < view->height())
            marked.push_back(r);
    QVERIFY(marked.size() >= 10);
    const PulseRecord& r = marked.at(which < 0 ? marked.size() - 1 : which);
    for (const PulseRecord& other : marked)
        QVERIFY2(&other == &r || std::abs(other.chartRow - r.chartRow) >= 2,
                 "two marks overlap: pick a run whose marks stand apart");
    const QRgb markColour = received ? qRgb(0, 255, 255) : qRgb(255, 0, 0);
    QCOMPARE(view->picture().pixel(25, r.chartRow), markColour);

    const QLocale locale = QLocale::system();
    const QString heading = QStringLiteral("Pulse %1, %2 at %3")
                                .arg(r.pulse)
                                .arg(received ? "received" : "emitted")
                                .arg(locale.toString(r.time, 'f', 2));
    for (const int row : {r.chartRow, r.chartRow - 1}) {
        const QStringList lines = tooltipAt(view, row).split('\n');
        QCOMPARE(lines.first(), heading);
        if (r.sincePrevious)
            QVERIFY2(lines.contains(QStringLiteral("%1 after the one before")
                                        .arg(locale.toString(*r.sincePrevious, 'f', 2))),
                     qPrintable(lines.join(" | ")));
        if (received) {
            QCOMPARE(
                lines.contains(
                    QStringLiteral("measured %1 f0").arg(locale.toString(*r.measuredInF0, 'f', 3))),
                r.measuredInF0.has_value());
            QVERIFY2(
                lines.contains(
                    QStringLiteral("formula %1 f0").arg(locale.toString(*r.formulaInF0, 'f', 3))),
                qPrintable(lines.join(" | ")));
        }
    }
}

// Where no mark lies, or before any run, pointing shows nothing.
void TestTools::unmarkedRowsReadNothing() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    for (PictureView* chart : {parts.emittedChart, parts.receivedChart})
        QCOMPARE(tooltipAt(chart, 2), QString());

    startRun(parts, Settings{5, -3, 30, 2});
    runWatching(parts);
    for (PictureView* chart : {parts.emittedChart, parts.receivedChart}) {
        const QImage picture = chart->picture();
        int blankRows = 0;
        for (int row = 0; row < chart->height(); ++row) {
            if (picture.pixel(25, row) != qRgb(0, 0, 0))
                continue;
            ++blankRows;
            QVERIFY2(tooltipAt(chart, row).isEmpty(),
                     qPrintable(QStringLiteral("%1, row %2").arg(chart->objectName()).arg(row)));
        }
        QVERIFY(blankRows > 100);
    }
}

void TestTools::stepsDrawWhatTicksDraw_data() {
    QTest::addColumn<bool>("fromEnd");  // else from Paused
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("byKey");  // F8, else the menu item
    QTest::newRow("paused, one step") << false << 1 << false;
    QTest::newRow("paused, 45 steps past an arrival") << false << 45 << false;
    QTest::newRow("paused, F8 three times") << false << 3 << true;
    QTest::newRow("ended, one step") << true << 1 << false;
    QTest::newRow("ended, 30 steps") << true << 30 << false;
}

// N steps leave the simulation, the measurements and all three pictures as N frames of the timer
// leave them on a window started alike, and the frames stay stopped.
void TestTools::stepsDrawWhatTicksDraw() {
    QFETCH(bool, fromEnd);
    QFETCH(int, steps);
    QFETCH(bool, byKey);
    const Settings settings{5, 2, 35, 1};  // receding: arrivals from the first frame on
    MainWindow stepped;
    MainWindow ticked;
    MainWindowParts s(stepped);
    MainWindowParts t(ticked);
    REQUIRE_PARTS(s);
    REQUIRE_PARTS(t);
    auto* stepAction = stepped.findChild<QAction*>(QStringLiteral("stepAction"));
    QVERIFY(stepAction != nullptr);
    QCOMPARE(stepAction->shortcut(), QKeySequence(Qt::Key_F8));

    startRun(s, settings);
    startRun(t, settings);
    const ControlState stopped = fromEnd ? ControlState::Ended : ControlState::Paused;
    if (fromEnd) {
        runWatching(s);
        runWatching(t);
    } else {
        for (int i = 0; i < 37; ++i) {
            stepped.tick();
            ticked.tick();
        }
        s.pauseAction->trigger();
        t.pauseAction->trigger();
    }
    QCOMPARE(stepped.simulation().controlState(), stopped);
    QVERIFY(stepAction->isEnabled());
    if (byKey) {
        stepped.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stepped));
    }
    const double before = stepped.simulation().state().simTime;
    for (int i = 0; i < steps; ++i) {
        if (byKey)
            QTest::keyClick(&stepped, Qt::Key_F8);
        else
            stepAction->trigger();
        ticked.tick();
    }
    QVERIFY(stepped.simulation().state().simTime > before);
    QCOMPARE(stepped.simulation().controlState(), stopped);
    QVERIFY(!s.frameTimer->isActive());
    QVERIFY(stepped.simulation().state() == ticked.simulation().state());
    QVERIFY(stepped.measurements().records() == ticked.measurements().records());
    QCOMPARE(s.scene->picture(), t.scene->picture());
    QCOMPARE(s.emittedChart->picture(), t.emittedChart->picture());
    QCOMPARE(s.receivedChart->picture(), t.receivedChart->picture());
}

void TestTools::stepDoesNothingWhileIdleOrRunning_data() {
    QTest::addColumn<bool>("running");
    QTest::newRow("idle") << false;
    QTest::newRow("running") << true;
}

void TestTools::stepDoesNothingWhileIdleOrRunning() {
    QFETCH(bool, running);
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* stepAction = window.findChild<QAction*>(QStringLiteral("stepAction"));
    QVERIFY(stepAction != nullptr);
    if (running) {
        startRun(parts, Settings{5, 2, 35, 1});
        for (int i = 0; i < 12; ++i)
            window.tick();
    }
    const ControlState state = window.simulation().controlState();
    QCOMPARE(state, running ? ControlState::Running : ControlState::Idle);
    QVERIFY(!stepAction->isEnabled());
    const SimulationState before = window.simulation().state();
    const std::vector<PulseRecord> records = window.measurements().records();
    const QByteArray frame = frameDigest(parts);

    stepAction->trigger();
    window.step();
    QCOMPARE(window.simulation().controlState(), state);
    QVERIFY(window.simulation().state() == before);
    QVERIFY(window.measurements().records() == records);
    QCOMPARE(frameDigest(parts), frame);
    QCOMPARE(parts.frameTimer->isActive(), running);
}

void TestTools::speedSetsTheFrameInterval_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("interval");
    QTest::newRow("1x") << "speed1Action" << 20;
    QTest::newRow("1/2x") << "speed2Action" << 40;
    QTest::newRow("1/4x") << "speed4Action" << 80;
}

// A speed chosen before a run holds through Start, Pause and Resume; one choice at a time.
void TestTools::speedSetsTheFrameInterval() {
    QFETCH(QString, action);
    QFETCH(int, interval);
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    QCOMPARE(parts.frameTimer->interval(), 20);
    auto* chosen = window.findChild<QAction*>(action);
    QVERIFY(chosen != nullptr);
    chosen->trigger();
    QCOMPARE(parts.frameTimer->interval(), interval);
    for (const char* name : {"speed1Action", "speed2Action", "speed4Action"}) {
        auto* speed = window.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY(speed != nullptr);
        QCOMPARE(speed->isChecked(), speed == chosen);
    }
    startRun(parts, Settings{5, 2, 35, 1});
    QVERIFY(parts.frameTimer->isActive());
    QCOMPARE(parts.frameTimer->interval(), interval);
    parts.pauseAction->trigger();
    parts.resumeAction->trigger();
    QVERIFY(parts.frameTimer->isActive());
    QCOMPARE(parts.frameTimer->interval(), interval);
}

void TestTools::everySpeedDrawsTheSameFrames_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");  // chosen halfway
    QTest::addColumn<int>("lastInterval");
    QTest::newRow("1x") << "speed1Action"
                        << "speed1Action" << 20;
    QTest::newRow("1/4x") << "speed4Action"
                          << "speed4Action" << 80;
    QTest::newRow("1x, then 1/4x") << "speed1Action"
                                   << "speed4Action" << 80;
    QTest::newRow("1/2x, then 1x") << "speed2Action"
                                   << "speed1Action" << 20;
}

// The frame timer drives the run at each speed for a number of frames; every frame and every
// pulse recorded is the one a window ticked by hand draws and records.
void TestTools::everySpeedDrawsTheSameFrames() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, lastInterval);
    constexpr int kFrames = 60;
    const Settings settings{5, 2, 40, 1};  // receding, 2 time units a pulse: 3 pulses, 3 arrivals

    MainWindow byHand;
    MainWindowParts h(byHand);
    REQUIRE_PARTS(h);
    startRun(h, settings);
    QList<QByteArray> expected;
    for (int i = 0; i < kFrames; ++i) {
        byHand.tick();
        expected << frameDigest(h);
    }
    h.pauseAction->trigger();

    MainWindow timed;
    MainWindowParts t(timed);
    REQUIRE_PARTS(t);
    auto* firstSpeed = timed.findChild<QAction*>(first);
    auto* secondSpeed = timed.findChild<QAction*>(second);
    QVERIFY(firstSpeed != nullptr && secondSpeed != nullptr);
    firstSpeed->trigger();
    QList<QByteArray> frames;
    // Runs after the window's own tick: looks at the frame drawn, and pauses after the last.
    connect(t.frameTimer, &QTimer::timeout, this, [&] {
        frames << frameDigest(t);
        if (frames.size() == kFrames / 2)
            secondSpeed->trigger();
        if (frames.size() == kFrames)
            timed.pause();
    });
    startRun(t, settings);
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= kFrames, 60'000);
    QCOMPARE(timed.simulation().controlState(), ControlState::Paused);
    QCOMPARE(t.frameTimer->interval(), lastInterval);
    QCOMPARE(frames.size(), kFrames);
    for (int i = 0; i < kFrames; ++i)
        QVERIFY2(frames[i] == expected[i], qPrintable(QStringLiteral("frame %1 differs").arg(i)));
    QVERIFY(timed.simulation().state() == byHand.simulation().state());
    QVERIFY(timed.measurements().records() == byHand.measurements().records());
    QVERIFY(recordsOf(timed, PulseRecord::Kind::Received).size() >= 3);
}

void TestTools::runDataIsWrittenWithPointDecimals_data() {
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
// row of seven fields per pulse in the order the charts marked them, numbers with ".".
void TestTools::runDataIsWrittenWithPointDecimals() {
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
    QVERIFY2(!seen.messageBox, qPrintable(seen.boxText));
    QCOMPARE(filesIn(directory.path()), QStringList{QStringLiteral("run.csv")});

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    const std::vector<PulseRecord>& records = window.measurements().records();
    QVERIFY(records.size() > 20);
    QCOMPARE(lines.size(), qsizetype(records.size()) + 2);  // and the newline after the last row
    QCOMPARE(lines.first(), QStringLiteral("kind,pulse,time,chart_row,since_previous,"
                                           "measured_f_over_f0,formula_f_over_f0"));
    QCOMPARE(lines.last(), QString());
    const QLocale c = QLocale::c();
    const auto sameNumber = [&](const QString& field, const std::optional<double>& value) {
        if (!value)
            return field.isEmpty();
        bool ok = false;
        const double read = c.toDouble(field, &ok);
        return ok && read == *value;
    };
    int decimals = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PulseRecord& r = records[i];
        const QString& line = lines[qsizetype(i) + 1];
        const QStringList fields = line.split(',');
        const QByteArray where = QStringLiteral("row %1: %2").arg(i + 1).arg(line).toUtf8();
        QVERIFY2(fields.size() == 7, where.constData());
        QVERIFY2(fields[0] == (r.kind == PulseRecord::Kind::Emitted ? "emitted" : "received"),
                 where.constData());
        QVERIFY2(fields[1] == QString::number(r.pulse), where.constData());
        QVERIFY2(sameNumber(fields[2], r.time), where.constData());
        QVERIFY2(fields[3] == QString::number(r.chartRow), where.constData());
        QVERIFY2(sameNumber(fields[4], r.sincePrevious), where.constData());
        QVERIFY2(sameNumber(fields[5], r.measuredInF0), where.constData());
        QVERIFY2(sameNumber(fields[6], r.formulaInF0), where.constData());
        decimals += fields[2].contains('.');
    }
    QVERIFY(decimals > 10);
}

void TestTools::runDataThatCannotBeWrittenIsReported_data() {
    QTest::addColumn<QString>("place");  // under the temporary directory
    QTest::addColumn<bool>("paused");
    QTest::newRow("in a missing directory, paused") << "missing/run.csv" << true;
    QTest::newRow("under a file, paused") << "a-file/run.csv" << true;
    QTest::newRow("in a missing directory, running") << "missing/run.csv" << false;
}

// A file that cannot be written: a warning box names the place, no file is left anywhere, and
// the run is as it was (and, running, goes on).
void TestTools::runDataThatCannotBeWrittenIsReported() {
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
void TestTools::pictureIsTheClientArea() {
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

// The sound items start off; opening the menu offers them only where there is a device to play
// them on, and says why not where there is none; then the run goes on as ever.
void TestTools::soundItemsFollowTheSoundDevice() {
    const bool device = !QMediaDevices::audioOutputs().isEmpty();
    qInfo("%s", device ? "a sound output device is present" : "no sound output device");
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* tools = window.findChild<QMenu*>(QStringLiteral("toolsMenu"));
    QVERIFY(tools != nullptr);
    QList<QAction*> items;
    for (const char* name : {"emittedToneAction", "receivedToneAction", "pulseClicksAction"}) {
        auto* item = window.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(item != nullptr, name);
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(tools->actions().contains(item));
        items << item;
    }

    tools->popup(window.mapToGlobal(QPoint(100, 30)));
    QVERIFY(tools->isVisible());
    for (QAction* item : items) {
        QCOMPARE(item->isEnabled(), device);
        // Without a tooltip of its own, an item's tooltip is its text.
        QCOMPARE(item->toolTip(), device ? QString(item->text()).remove('&') : kNoSoundDevice);
        item->trigger();
        QCOMPARE(item->isChecked(), device);
    }
    tools->hide();
    // Off again: the test makes no noise where there are speakers. What a run sounds like is
    // recorded end to end, from a private sound server (sound_e2e.sh).
    for (QAction* item : items)
        item->setChecked(false);

    startRun(parts, Settings{5, 2, 40, 1});  // an arrival at once, the next 2.5 time units on
    QTRY_VERIFY_WITH_TIMEOUT(window.simulation().state().simTime > 3, 30'000);
    QCOMPARE(window.simulation().controlState(), ControlState::Running);
    QVERIFY(recordsOf(window, PulseRecord::Kind::Received).size() >= 2);
    parts.pauseAction->trigger();
    QCOMPARE(window.simulation().controlState(), ControlState::Paused);
}

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
