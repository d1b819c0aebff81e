// The frequency graph's display list: what it shows of a run however late it follows it, the
// frequency axis over a long session, and its layout for a front end's texts.
#include "present/frequency_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/doppler.h"
#include "model/simulation.h"

namespace sonicle2 {

void PrintTo(const GraphPoint& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}

namespace {

// Texts of fixed-width characters: 6 pixels each, 7 in bold; lines 15 and 16 high.
GraphTextMeasure fixedWidthTexts() {
    return {[](const std::string& text, bool bold) { return int(text.size()) * (bold ? 7 : 6); },
            15, 16};
}

// A session driven as the window drives it: every tick recorded with the frequency slider where
// it stands, and `between` called after each (to move a slider, to follow a graph).
class Session {
  public:
    Session(int source, int receiver, int frequency, bool supersonic = false)
        : frequency_(frequency) {
        simulation_.setSupersonic(supersonic);
        simulation_.setSourceVelocity(source);
        simulation_.setReceiverVelocity(receiver);
        simulation_.start(frequency, MotionOption::ApproachingAndReceding);
        measurements_.clear(MotionOption::ApproachingAndReceding);
    }
    // Ticks until the run stops ticking; Resume first if it has ended.
    void runToEnd(const std::function<void()>& between = [] {}) {
        if (simulation_.controlState() == ControlState::Ended)
            simulation_.resume();
        while (isTicking(simulation_.controlState())) {
            tick();
            between();
        }
    }
    void tick() { measurements_.record(simulation_.state(), simulation_.tick(), frequency_); }
    void setFrequency(int position) { frequency_ = position; }
    const RunMeasurements& measurements() const { return measurements_; }
    double time() const { return measurements_.latestTime(); }

  private:
    Simulation simulation_;
    RunMeasurements measurements_;
    int frequency_;
};

void expectSameSeries(const GraphSeries& late, const GraphSeries& live, const char* which) {
    EXPECT_EQ(late.points, live.points) << which;
}

}  // namespace

// The frequency moved after two ends of a run while no graph existed: a graph made afterwards
// steps the emitted line at the moments the slider moved, and shows every series as a graph that
// followed the whole session does.
TEST(FrequencyGraph, FrequencyChangedWhileNoGraphExists) {
    Session session(5, -3, 30);
    FrequencyGraphDisplay live(fixedWidthTexts(), ".");
    live.resize(640, 420);
    const auto followLive = [&] { live.follow(session.measurements()); };
    session.runToEnd(followLive);
    const double firstEnd = session.time();

    // Resumed after the end with the slider moved (it acts at once after an end): the frame
    // that records the new frequency is the first after Resume.
    const auto resumeWith = [&](int position) {
        session.setFrequency(position);
        double first = -1;
        session.runToEnd([&] {
            followLive();
            if (first < 0)
                first = session.time();
        });
        return first;
    };
    const std::vector<double> steps{resumeWith(45), resumeWith(20)};
    const double end = session.time();
    ASSERT_LT(end, FrequencyGraphDisplay::kShownTime);  // the whole session is shown

    FrequencyGraphDisplay late(fixedWidthTexts(), ".");
    late.resize(640, 420);
    late.follow(session.measurements());

    const double f30 = emittedFrequencyInF0(30), f45 = emittedFrequencyInF0(45),
                 f20 = emittedFrequencyInF0(20);
    ASSERT_GT(steps[0], firstEnd);
    EXPECT_EQ(late.emittedLine().points, (std::vector<GraphPoint>{{0, f30},
                                                                  {steps[0], f30},
                                                                  {steps[0], f45},
                                                                  {steps[1], f45},
                                                                  {steps[1], f20},
                                                                  {end, f20}}));
    expectSameSeries(late.emittedLine(), live.emittedLine(), "emitted");
    expectSameSeries(late.formulaLine(), live.formulaLine(), "formula");
    expectSameSeries(late.measuredPoints(), live.measuredPoints(), "measured");
    ASSERT_EQ(late.meanLines().size(), live.meanLines().size());
    for (std::size_t i = 0; i < late.meanLines().size(); ++i)
        expectSameSeries(*late.meanLines()[i], *live.meanLines()[i], "mean");
    EXPECT_EQ(late.list().frequencyTop, live.list().frequencyTop);
}

// The frequency axis follows the points in the window both ways: up with a high emitted line,
// and down again once those points have left the window, however long the session ran.
TEST(FrequencyGraph, FrequencyAxisFollowsThePointsShown) {
    Session session(0, 0, 50);  // both at rest: every point at the emitted frequency
    FrequencyGraphDisplay graph(fixedWidthTexts(), ".");
    graph.resize(640, 420);
    const auto follow = [&] { graph.follow(session.measurements()); };
    session.runToEnd(follow);
    const double high = emittedFrequencyInF0(50);
    ASSERT_GT(high, 3.5);
    EXPECT_EQ(graph.list().frequencyTop, std::ceil(high * 1.15 * 2) / 2);

    session.setFrequency(20);  // 1 f0
    while (session.time() < 2 * FrequencyGraphDisplay::kShownTime)
        session.runToEnd(follow);
    for (const GraphPoint& p : graph.measuredPoints().points)
        ASSERT_LT(p.y, 2);
    EXPECT_EQ(graph.list().frequencyTop, 2.5);
    EXPECT_EQ(graph.list().frequencyNumbers.back().text, "2.50");
}

// The layout for a front end's texts and decimal separator: numbers under and left of the plot
// on its grid lines, titles and legend outside it, everything within the graph's area; a change
// within the ranges is a few rectangles in the plot, not the whole picture.
TEST(FrequencyGraph, LayoutForTheFrontEndsTexts) {
    Session session(5, -3, 30);
    FrequencyGraphDisplay graph(fixedWidthTexts(), ",");
    graph.resize(500, 330);
    for (int tick = 0; tick < 300; ++tick) {
        session.tick();
        graph.follow(session.measurements());
    }
    graph.takeChange();
    const GraphDisplayList& list = graph.list();
    const GraphRect plot = list.plotArea;
    auto inside = [&](const GraphRect& r) {
        return r.left >= 0 && r.top >= 0 && r.right() < 500 && r.bottom() < 330;
    };
    auto apart = [&](const GraphRect& r) {
        return r.right() < plot.left || r.left > plot.right() + 1 || r.bottom() < plot.top ||
               r.top > plot.bottom() + 1;
    };
    std::vector<std::string> times, frequencies;
    for (const GraphText& t : list.timeNumbers) {
        times.push_back(t.text);
        EXPECT_TRUE(inside(t.rect) && apart(t.rect)) << t.text;
        EXPECT_EQ(t.rect.width, 6 * int(t.text.size()));
    }
    for (const GraphText& t : list.frequencyNumbers) {
        frequencies.push_back(t.text);
        EXPECT_TRUE(inside(t.rect) && t.rect.right() < plot.left) << t.text;
    }
    EXPECT_EQ(times, (std::vector<std::string>{"0", "5", "10", "15", "20", "25", "30"}));
    EXPECT_EQ(frequencies.front(), "0,00");
    EXPECT_EQ(frequencies[1], "0,25");
    EXPECT_EQ(list.gridLines.size(), times.size() + frequencies.size());
    EXPECT_EQ(list.timeTitle.text, "time [time units]");
    EXPECT_EQ(list.frequencyTitle.text, "frequency [f0]");
    EXPECT_EQ(list.timeTitle.rect.width, 7 * int(list.timeTitle.text.size()));
    std::vector<std::string> legend;
    for (const GraphLegendEntry& e : list.legend) {
        legend.push_back(e.name.text);
        EXPECT_TRUE(inside(e.name.rect) && inside(e.sample) && apart(e.name.rect)) << e.name.text;
    }
    EXPECT_EQ(legend, (std::vector<std::string>{"emitted", "received, formula",
                                                "received, measured", "received, mean"}));
    for (const GraphText* title : {&list.timeTitle, &list.frequencyTitle})
        EXPECT_TRUE(inside(title->rect) && apart(title->rect)) << title->text;
    // One row where it fits; in a graph too narrow for that (a long language), as many rows as
    // it needs, every entry inside the graph, none over another, all below the time axis.
    const auto legendRows = [](const GraphDisplayList& l) {
        std::set<int> tops;
        for (const GraphLegendEntry& e : l.legend)
            tops.insert(e.sample.top);
        return tops.size();
    };
    EXPECT_EQ(legendRows(list), 1U);
    for (const int width : {300, 200}) {
        SCOPED_TRACE(width);
        graph.resize(width, 330);
        const GraphDisplayList& narrow = graph.list();
        EXPECT_GT(legendRows(narrow), 1U);
        EXPECT_EQ(narrow.legend.size(), 4U);
        for (std::size_t i = 0; i < narrow.legend.size(); ++i) {
            const GraphLegendEntry& e = narrow.legend[i];
            EXPECT_TRUE(e.sample.left >= 0 && e.name.rect.right() < width &&
                        e.name.rect.bottom() < 330)
                << e.name.text;
            EXPECT_GT(e.sample.top, narrow.timeTitle.rect.bottom()) << e.name.text;
            for (std::size_t j = 0; j < i; ++j) {
                const GraphLegendEntry& o = narrow.legend[j];
                const bool separate = e.sample.top != o.sample.top ||
                                      e.sample.left > o.name.rect.right() ||
                                      o.sample.left > e.name.rect.right();
                EXPECT_TRUE(separate) << e.name.text << " and " << o.name.text;
            }
        }
    }
    graph.resize(500, 330);

    // A tick that adds a measured point within the ranges shown: rectangles around it within the
    // plot.
    GraphChange change;
    std::size_t before = 0;
    do {
        before = graph.measuredPoints().points.size();
        session.tick();
        graph.follow(session.measurements());
        change = graph.takeChange();
    } while (graph.measuredPoints().points.size() == before || change.whole);
    const GraphRect area = graph.list().plotArea;
    const GraphPoint mark = graph.list().pixelOf(graph.measuredPoints().points.back());
    bool covered = false;
    for (const GraphRect& r : change.areas) {
        EXPECT_TRUE(r.left >= area.left && r.right() <= area.right() + 1 && r.top >= area.top &&
                    r.bottom() <= area.bottom() + 1);
        covered = covered || (r.left <= mark.x - 4 && r.right() >= mark.x + 4 &&
                              r.top <= mark.y - 4 && r.bottom() >= mark.y + 4);
    }
    EXPECT_TRUE(covered);
}

// Faster than sound the two streams come at once: each is shown on its own, every mark measured
// from the stream's own arrival before it (within a tick of the formula's interval), beside its
// formula line, f0 / (M - 1) for the pulses emitted before the pass and f0 / (M + 1) for the rest
// (a still receiver); nothing arrives before the pass, whose line stands at its time; no mean
// lines, which would mix the streams; the legend names the stream before the pass and the pass.
TEST(FrequencyGraph, FasterThanSoundEachStreamAgainstItsFormula) {
    constexpr int kFrequency = 40;
    const double emitted = emittedFrequencyInF0(kFrequency);
    constexpr double kPeriod = 2.0;  // the pulse period at the slider's right end
    constexpr double kTick = 0.1;
    for (const int source : {12, 15, 20, -15}) {
        const double mach = std::abs(source) / 10.0;
        SCOPED_TRACE(source);
        Session session(source, 0, kFrequency, true);
        FrequencyGraphDisplay graph(fixedWidthTexts(), ".");
        graph.resize(640, 420);
        session.runToEnd([&] { graph.follow(session.measurements()); });
        const std::optional<double> pass = session.measurements().passTime();
        ASSERT_TRUE(pass);
        ASSERT_EQ(graph.passLine().points.size(), 2u);
        EXPECT_EQ(graph.passLine().points[0], (GraphPoint{*pass, 0}));
        EXPECT_EQ(graph.passLine().points[1], (GraphPoint{*pass, graph.list().frequencyTop}));

        struct Stream {
            const char* name;
            const GraphSeries& line;
            const GraphSeries& marks;
            double formula;
        };
        const Stream streams[] = {
            {"before the pass", graph.beforePassFormulaLine(), graph.beforePassPoints(),
             emitted / (mach - 1)},
            {"after the pass", graph.formulaLine(), graph.measuredPoints(), emitted / (mach + 1)},
        };
        for (const Stream& stream : streams) {
            SCOPED_TRACE(stream.name);
            ASSERT_FALSE(stream.line.points.empty());
            ASSERT_FALSE(stream.marks.points.empty());
            for (const GraphPoint& p : stream.line.points)
                EXPECT_NEAR(p.y, stream.formula, 1e-12);
            // A source that outruns its pulses may send the first of them in a frame or two
            // before the frame that shows the pass.
            EXPECT_GE(stream.line.points.front().x, *pass - 2 * kTick);
            for (const GraphPoint& p : stream.marks.points) {
                EXPECT_GE(p.x, *pass - 2 * kTick) << p.x;
                EXPECT_NEAR(kPeriod * emitted / p.y, kPeriod * emitted / stream.formula,
                            kTick + 1e-9)
                    << "at " << p.x;
            }
        }
        EXPECT_TRUE(graph.meanLines().front()->points.empty());
        std::vector<std::string> legend;
        for (const GraphLegendEntry& e : graph.list().legend)
            legend.push_back(e.name.text);
        EXPECT_EQ(legend,
                  (std::vector<std::string>{"emitted", "received, formula", "received, measured",
                                            "before the pass", "pass"}));
    }
}

// The mode off shows neither the second stream nor the pass, though the run passes.
TEST(FrequencyGraph, WithoutTheModeNoStreamsAndNoPass) {
    Session session(5, -3, 30);
    FrequencyGraphDisplay graph(fixedWidthTexts(), ".");
    graph.resize(640, 420);
    session.runToEnd([&] { graph.follow(session.measurements()); });
    ASSERT_TRUE(session.measurements().passTime());
    EXPECT_FALSE(session.measurements().showsStreams());
    EXPECT_TRUE(graph.beforePassFormulaLine().points.empty());
    EXPECT_TRUE(graph.beforePassPoints().points.empty());
    EXPECT_TRUE(graph.passLine().points.empty());
    EXPECT_FALSE(graph.meanLines().front()->points.empty());
}

}  // namespace sonicle2
