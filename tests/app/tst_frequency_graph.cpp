// The frequency graph beside a run, on the offscreen platform: the emitted frequency, a measured
// point for every arrival after the first, and the formula for the side the receiver is on.
#include <QAction>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/frequency_graph_window.h"
#include "app/frequency_plot.h"
#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "main_window_parts.h"
#include "tools_test_support.h"

using namespace sonicle2;
using namespace sonicle2::testing;

namespace {

constexpr double kWaveSpeed = 10;

double emittedInF0(int frequencyPosition) {
    return 40.0 / (60 - frequencyPosition);
}

// The textbook received frequency in f0 for a receiver on one side of the source.
double formulaInF0(const Settings& s, bool receiverRight) {
    const double ratio = receiverRight ? (kWaveSpeed - s.receiver) / (kWaveSpeed - s.source)
                                       : (kWaveSpeed + s.receiver) / (kWaveSpeed + s.source);
    return emittedInF0(s.frequency) * ratio;
}

QString describe(const QList<QPointF>& points) {
    QStringList shown;
    for (const QPointF& p : points)
        shown << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y(), 0, 'g', 17);
    return shown.join(QStringLiteral(" "));
}

QList<QPointF> pointsOf(const GraphSeries& series) {
    QList<QPointF> points;
    for (const GraphPoint& p : series.points)
        points << QPointF(p.x, p.y);
    return points;
}

FrequencyGraphDisplay& displayOf(FrequencyGraphWindow* graph) {
    return graph->plot()->display();
}

QRect rectOf(const GraphRect& r) {
    return FrequencyPlot::rectOf(r);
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

// Whether any pixel of the area differs from the background: something is written there.
bool anythingDrawnIn(const QImage& picture, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y) != FrequencyPlot::colourOf(GraphDisplayList::kBackground))
                return true;
    return false;
}

// What a person sees of the scale, as the graph lays it out and as it draws it: numbers below the
// plot and left of it, a grid, the two titles apart, and the legend naming each kind of line once.
void checkScale(FrequencyGraphWindow* graph, const char* when) {
    QCoreApplication::processEvents();
    FrequencyPlot* plot = graph->plot();
    const GraphDisplayList& frame = plot->displayList();
    const QRect plotArea = rectOf(frame.plotArea);
    const QRect whole = plot->rect();
    const QImage picture = plot->grab().toImage();
    // A number counts where it is a number, lies wholly in the window and is drawn.
    auto seen = [&](const GraphText& number) {
        bool isNumber = false;
        QString::fromStdString(number.text).toDouble(&isNumber);
        const QRect rect = rectOf(number.rect);
        return isNumber && whole.contains(rect) && anythingDrawnIn(picture, rect);
    };
    QStringList times, frequencies;
    for (const GraphText& number : frame.timeNumbers)
        if (seen(number) && number.rect.top > plotArea.bottom())
            times << QString::fromStdString(number.text);
    for (const GraphText& number : frame.frequencyNumbers)
        if (seen(number) && number.rect.right() < plotArea.left())
            frequencies << QString::fromStdString(number.text);
    // A grid line is seen near the top of the plot, above anything a series draws.
    int gridLines = 0;
    for (const GraphGridLine& line : frame.gridLines) {
        const QPoint at = line.direction == GraphGridLine::Direction::Up
                              ? QPoint(line.at, plotArea.top() + 2)
                              : QPoint(plotArea.right() - 2, line.at);
        gridLines +=
            picture.pixelColor(at) == FrequencyPlot::colourOf(GraphDisplayList::kGridColour);
    }
    QStringList legend;
    for (const GraphLegendEntry& entry : frame.legend) {
        const QRect name = rectOf(entry.name.rect);
        if (whole.contains(name) && !name.intersects(plotArea) &&
            anythingDrawnIn(picture, rectOf(entry.sample)) && anythingDrawnIn(picture, name))
            legend << QString::fromStdString(entry.name.text);
    }

    const QByteArray shown =
        QStringLiteral("%1: times %2; frequencies %3; %4 grid lines; legend %5")
            .arg(when, times.join(' '), frequencies.join(' '))
            .arg(gridLines)
            .arg(legend.join(", "))
            .toUtf8();
    QVERIFY2(times.size() >= 4, shown.constData());
    QVERIFY2(frequencies.size() >= 4, shown.constData());
    QVERIFY2(gridLines >= 8, shown.constData());
    const QRect timeTitle = rectOf(frame.timeTitle.rect);
    const QRect frequencyTitle = rectOf(frame.frequencyTitle.rect);
    QCOMPARE(QString::fromStdString(frame.timeTitle.text), QStringLiteral("time [time units]"));
    QCOMPARE(QString::fromStdString(frame.frequencyTitle.text), QStringLiteral("frequency [f0]"));
    for (const QRect& title : {timeTitle, frequencyTitle})
        QVERIFY2(
            whole.contains(title) && !title.intersects(plotArea) && anythingDrawnIn(picture, title),
            shown.constData());
    QVERIFY2(!timeTitle.intersects(frequencyTitle), shown.constData());
    QCOMPARE(legend,
             (QStringList{"emitted", "received, formula", "received, measured", "received, mean"}));
}

// Opens the graph from the window and waits until it is on the screen; null where it is not.
FrequencyGraphWindow* openedGraph(MainWindow& window) {
    window.showFrequencyGraph();
    auto* graph = dynamic_cast<FrequencyGraphWindow*>(window.frequencyGraph());
    return graph != nullptr && QTest::qWaitForWindowExposed(graph) ? graph : nullptr;
}

}  // namespace

class TestFrequencyGraph : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void axesAreNumberedFromTheStart_data();
    void axesAreNumberedFromTheStart();
    void frequencyGraphShowsTheRun_data();
    void frequencyGraphShowsTheRun();
    void frequencyGraphStartsAfreshAndGoesOnAfterResume();
    void theScreenShowsTheGraphAsDrawn();
    void theGraphLooksAsRecorded();
    void aGraphOpenedLateShowsWhatHappenedWhileClosed();
};

void TestFrequencyGraph::frequencyGraphShowsTheRun_data() {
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
void TestFrequencyGraph::frequencyGraphShowsTheRun() {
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
    auto* graph = dynamic_cast<FrequencyGraphWindow*>(window.frequencyGraph());
    QVERIFY(graph != nullptr);
    QVERIFY(graph->isVisible());
    QVERIFY(!graph->isModal());
    QVERIFY(frames.back().time < FrequencyGraphDisplay::kShownTime);  // all of it shown

    const double emitted = emittedInF0(settings.frequency);
    EXPECT_SAME_POINTS(pointsOf(displayOf(graph).emittedLine()),
                       (QList<QPointF>{{0, emitted}, {frames.back().time, emitted}}));

    const qsizetype arrivals = recordsOf(window, PulseRecord::Kind::Received).size();
    QVERIFY2(arrivals >= 3, qPrintable(QString::number(arrivals)));
    QCOMPARE(qsizetype(displayOf(graph).measuredPoints().points.size()), arrivals - 1);
    EXPECT_SAME_POINTS(pointsOf(displayOf(graph).measuredPoints()), measuredPointsOf(window));

    // The side in each frame: where the two stand at the same x, the side before holds; where
    // they start together, the receiver is on the side it moves off to.
    const SimulationState& state = window.simulation().state();
    bool right = state.receiverStartX != state.sourceStartX
                     ? state.receiverStartX > state.sourceStartX
                     : settings.receiver >= settings.source;
    // The formula line begins at the first arrival: nothing is received before it.
    const double firstArrival = recordsOf(window, PulseRecord::Kind::Received).front().time;
    int changes = 0;
    QList<QPointF> formula;
    for (const FrameSeen& frame : frames) {
        if (frame.receiverX != frame.sourceX && (frame.receiverX > frame.sourceX) != right) {
            right = !right;
            ++changes;
            if (!formula.isEmpty()) {
                formula << QPointF(frame.time, formula.last().y());
                formula << QPointF(frame.time, formulaInF0(settings, right));
            }
        }
        if (formula.isEmpty() && frame.time >= firstArrival)
            formula << QPointF(frame.time, formulaInF0(settings, right));
    }
    QCOMPARE(formula.first().x(), firstArrival);
    formula << QPointF(frames.back().time, formula.last().y());
    QCOMPARE(changes, sideChanges);
    EXPECT_SAME_POINTS(pointsOf(displayOf(graph).formulaLine()), formula);

    // A mean line for each stretch of arrivals under one formula: a point at each arrival after
    // the stretch's first, ending on the harmonic mean of the stretch's measured points (the
    // intervals counted over the time they span), which is what the points converge on.
    // An arrival in a frame that shows the two on one pixel is a stretch of its own: the side
    // shown there is the one before, while the pulse may have come from the other side.
    QList<QList<PulseRecord>> stretches;
    double formulaBefore = 0;
    bool sharedBefore = false;
    for (const PulseRecord& r : recordsOf(window, PulseRecord::Kind::Received)) {
        const auto frame = std::find_if(frames.begin(), frames.end(),
                                        [&](const FrameSeen& f) { return f.time == r.time; });
        QVERIFY(frame != frames.end());
        const bool shared = frame->sourceX == frame->receiverX;
        if (stretches.isEmpty() || *r.formulaInF0 != formulaBefore || shared || sharedBefore)
            stretches.append(QList<PulseRecord>());
        stretches.last().append(r);
        formulaBefore = *r.formulaInF0;
        sharedBefore = shared;
    }
    stretches.removeIf([](const QList<PulseRecord>& stretch) { return stretch.size() < 2; });
    QCOMPARE(displayOf(graph).meanLines().size(), std::size_t(stretches.size()));
    for (qsizetype i = 0; i < stretches.size(); ++i) {
        const QList<PulseRecord>& stretch = stretches[i];
        const QList<QPointF> line = pointsOf(*displayOf(graph).meanLines()[std::size_t(i)]);
        QCOMPARE(line.size(), stretch.size() - 1);
        double inverseSum = 0;
        for (qsizetype k = 1; k < stretch.size(); ++k)
            inverseSum += 1 / *stretch[k].measuredInF0;
        const double mean = double(stretch.size() - 1) / inverseSum;
        QCOMPARE(line.last().x(), stretch.last().time);
        QVERIFY2(std::fabs(line.last().y() - mean) <= 1e-12 * mean,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(line.last().y(), 0, 'g', 17)
                                .arg(mean, 0, 'g', 17)));
        // And it converges: the last mean lies within a tick's worth of the formula.
        const double span = stretch.last().time - stretch.first().time;
        QVERIFY2(std::fabs(line.last().y() / *stretch.last().formulaInF0 - 1) <= 0.4 / span,
                 qPrintable(QString::number(line.last().y())));
    }
}

// Start begins the graph afresh, at once; Resume after the end goes on with the same graph.
void TestFrequencyGraph::frequencyGraphStartsAfreshAndGoesOnAfterResume() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    window.showFrequencyGraph();
    auto* graph = dynamic_cast<FrequencyGraphWindow*>(window.frequencyGraph());
    QVERIFY(graph != nullptr);
    const Settings atRest{0, 0, 30, 2};  // ends on a full chart, and arrivals go on after it
    startRun(parts, atRest);
    runWatching(parts);
    QCOMPARE(window.simulation().controlState(), ControlState::Ended);
    const QList<QPointF> atTheEnd = pointsOf(displayOf(graph).measuredPoints());
    QVERIFY(atTheEnd.size() >= 3);

    parts.resumeAction->trigger();
    QCOMPARE(window.simulation().controlState(), ControlState::RunningAfterEnd);
    const std::vector<FrameSeen> after = runWatching(parts);
    QCOMPARE(window.simulation().controlState(), ControlState::Ended);
    const QList<QPointF> afterResume = pointsOf(displayOf(graph).measuredPoints());
    QVERIFY2(afterResume.size() > atTheEnd.size(), "no arrival was added after Resume");
    QCOMPARE(afterResume.mid(0, atTheEnd.size()), atTheEnd);
    EXPECT_SAME_POINTS(afterResume, measuredPointsOf(window));
    QCOMPARE(pointsOf(displayOf(graph).emittedLine()).last().x(), after.back().time);
    QCOMPARE(pointsOf(displayOf(graph).formulaLine()).last().x(), after.back().time);

    // A new run with another frequency: nothing of the last run is left, from Start on.
    parts.frequencySlider->setValue(40);
    parts.startAction->trigger();
    QCOMPARE(window.simulation().controlState(), ControlState::Running);
    QCOMPARE(qsizetype(displayOf(graph).measuredPoints().points.size()), 0);
    QCOMPARE(qsizetype(displayOf(graph).formulaLine().points.size()), 0);
    QCOMPARE(qsizetype(displayOf(graph).emittedLine().points.size()), 0);
    window.tick();
    QCOMPARE(qsizetype(displayOf(graph).measuredPoints().points.size()), 0);
    EXPECT_SAME_POINTS(pointsOf(displayOf(graph).emittedLine()), (QList<QPointF>{{0, 2}, {0, 2}}));
    QCOMPARE(qsizetype(displayOf(graph).formulaLine().points.size()),
             0);  // until the first arrival
}

void TestFrequencyGraph::axesAreNumberedFromTheStart_data() {
    QTest::addColumn<Settings>("settings");
    QTest::newRow("both at rest: 1 f0 all along") << Settings{0, 0, 20, 2};
    QTest::newRow("highest 1.63 f0") << Settings{1, -1, 30, 2};
    QTest::newRow("highest 1.97 f0") << Settings{3, 0, 31, 0};
    QTest::newRow("highest 4.85 f0") << Settings{6, -6, 27, 2};
}

// A person sees a numbered scale on both axes, with a grid and the two titles apart, as soon as
// the graph opens and at every moment of a run after: at least 4 numbers along the time axis.
void TestFrequencyGraph::axesAreNumberedFromTheStart() {
    QFETCH(Settings, settings);
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    FrequencyGraphWindow* graph = openedGraph(window);
    QVERIFY(graph != nullptr);
    checkScale(graph, "at the opening");
    if (QTest::currentTestFailed())
        return;
    startRun(parts, settings);
    for (int tick = 1; parts.frameTimer->isActive(); ++tick) {
        window.tick();
        if (tick == 1 || tick == 50 || tick == 500 || !parts.frameTimer->isActive()) {
            checkScale(graph, qPrintable(QStringLiteral("after tick %1").arg(tick)));
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// The graph repaints only what a change touches, on the screen's copy of the window: through a
// run with a passing, its end and a new frequency after Resume, the screen shows every pixel of
// the graph as a whole new drawing of it would. A repaint too small leaves a stale pixel.
void TestFrequencyGraph::theScreenShowsTheGraphAsDrawn() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    FrequencyGraphWindow* graph = openedGraph(window);
    QVERIFY(graph != nullptr);
    FrequencyPlot* plot = graph->plot();
    const auto shownAsDrawn = [&] {
        const QPoint at = plot->mapTo(graph, QPoint(0, 0));
        const QImage onScreen =
            graph->screen()
                ->grabWindow(graph->winId(), at.x(), at.y(), plot->width(), plot->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        return onScreen == plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Frames in between are painted together, as the event loop does when it falls behind.
    const auto checkRun = [&](const char* what) {
        for (int frame = 0; isTicking(window.simulation().controlState()); ++frame) {
            window.tick();
            if (frame % 3 != 0 && isTicking(window.simulation().controlState()))
                continue;
            QVERIFY2(QTest::qWaitFor(shownAsDrawn, 2000),
                     qPrintable(QStringLiteral("%1, after frame %2").arg(what).arg(frame)));
        }
    };
    startRun(parts, Settings{5, -3, 30, 2});
    checkRun("the run");
    if (QTest::currentTestFailed())
        return;
    parts.resumeAction->trigger();
    for (int frame = 0; frame < 30; ++frame)
        window.tick();
    parts.frequencySlider->setValue(45);  // the emitted line steps up
    checkRun("after Resume");
    QCOMPARE(window.simulation().controlState(), ControlState::Ended);
    // On past the time shown, so that the window moves and lets the oldest points go.
    while (window.simulation().state().simTime < FrequencyGraphDisplay::kShownTime + 60 &&
           !QTest::currentTestFailed()) {
        parts.resumeAction->trigger();
        checkRun("resumed on");
    }
    QVERIFY(displayOf(graph).emittedLine().points.at(0).x > 0);
}

// The graph's pictures through a session against recorded ones: at the opening, mid-run, at the
// end, after Resume, at a smaller size, and once the window has moved on and let points go (where
// the frequency axis has come down to the points still shown).
void TestFrequencyGraph::theGraphLooksAsRecorded() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    FrequencyGraphWindow* graph = openedGraph(window);
    QVERIFY(graph != nullptr);
    QStringList differing;
    const auto check = [&](const QString& name) {
        QCoreApplication::processEvents();
        const QImage shown = graph->plot()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString path = QStringLiteral(SONICLE2_FIXTURES "/graph_%1.png").arg(name);
        const QImage recorded(path);
        if (recorded.isNull() || recorded.convertToFormat(QImage::Format_RGB32) != shown) {
            differing << name;
            shown.save(QDir::temp().filePath(QStringLiteral("graph_%1.png").arg(name)));
        }
    };
    check(QStringLiteral("opened"));
    startRun(parts, Settings{5, -3, 30, 2});
    for (int tick = 0; tick < 300; ++tick)
        window.tick();
    check(QStringLiteral("midway"));
    runWatching(parts);
    check(QStringLiteral("ended"));
    parts.resumeAction->trigger();
    for (int frame = 0; frame < 30; ++frame)
        window.tick();
    parts.frequencySlider->setValue(45);
    runWatching(parts);
    check(QStringLiteral("stepped"));
    graph->resize(500, 330);
    check(QStringLiteral("smaller"));
    graph->resize(640, 420);
    while (window.simulation().state().simTime < FrequencyGraphDisplay::kShownTime + 60) {
        parts.resumeAction->trigger();
        runWatching(parts);
    }
    check(QStringLiteral("moved_on"));
    QVERIFY2(differing.isEmpty(),
             qPrintable(QStringLiteral("differing from the recorded pictures (written to %1): %2")
                            .arg(QDir::tempPath(), differing.join(' '))));
}

// The frequency moved after each end of a run while no graph was open: a graph opened then steps
// the emitted line where the slider moved, and draws every pixel as one open all along does.
void TestFrequencyGraph::aGraphOpenedLateShowsWhatHappenedWhileClosed() {
    MainWindow openAllAlong, openedLate;
    MainWindowParts live(openAllAlong), late(openedLate);
    REQUIRE_PARTS(live);
    REQUIRE_PARTS(late);
    openAllAlong.showFrequencyGraph();
    std::vector<double> stepTimes;
    for (MainWindowParts* parts : {&live, &late}) {
        startRun(*parts, Settings{5, -3, 30, 2});
        runWatching(*parts);
        stepTimes.clear();
        for (const int frequency : {35, 25}) {
            parts->frequencySlider->setValue(frequency);
            parts->resumeAction->trigger();
            const std::vector<FrameSeen> frames = runWatching(*parts);
            QVERIFY(!frames.empty());
            stepTimes.push_back(frames.front().time);
        }
        QCOMPARE(parts->window.simulation().controlState(), ControlState::Ended);
    }
    openedLate.showFrequencyGraph();
    auto* shown = dynamic_cast<FrequencyGraphWindow*>(openedLate.frequencyGraph());
    auto* reference = dynamic_cast<FrequencyGraphWindow*>(openAllAlong.frequencyGraph());
    QVERIFY(shown != nullptr && reference != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    const double end = openedLate.measurements().latestTime();
    const double f30 = emittedInF0(30), f35 = emittedInF0(35), f25 = emittedInF0(25);
    EXPECT_SAME_POINTS(pointsOf(displayOf(shown).emittedLine()),
                       (QList<QPointF>{{0, f30},
                                       {stepTimes[0], f30},
                                       {stepTimes[0], f35},
                                       {stepTimes[1], f35},
                                       {stepTimes[1], f25},
                                       {end, f25}}));
    QCoreApplication::processEvents();
    QCOMPARE(shown->plot()->grab().toImage(), reference->plot()->grab().toImage());
}

QTEST_MAIN(TestFrequencyGraph)
#include "tst_frequency_graph.moc"
