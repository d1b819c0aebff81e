// What a run measures and its CSV: the mean received frequency of each stretch of a run on one
// side of the source against the Doppler formula, within what seeing arrivals only at ticks
// allows; equal velocities; the CSV's rows against the chart marks, and its decimal point
// whatever the locale.
#include "core/run_measurements.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/doppler.h"
#include "core/pulse_charts.h"
#include "core/run_csv.h"
#include "core/simulation.h"

namespace sonicle2 {
namespace {

constexpr int kTickLimit = 100'000;  // no run of the sliders' range lasts this long

struct TickRecord {
    TickResult result;
    std::int32_t sourceX;  // where the frame shows the two
    std::int32_t receiverX;
};

struct RecordedRun {
    int source = 0;
    int receiver = 0;
    int frequency = 20;
    double pulsePeriod = 0;
    std::vector<TickRecord> ticks;  // every tick of the run and of its resumes
    RunMeasurements measurements;
};

// A run as the window makes it: Start (a Yes to the opposite-signs question), each tick recorded,
// Resume after each end as many times as asked. Empty when Start is refused.
std::optional<RecordedRun> recordRun(int source, int receiver, int frequency, MotionOption option,
                                     int resumes = 0) {
    Simulation sim;
    sim.setSourceVelocity(source);
    sim.setReceiverVelocity(receiver);
    switch (sim.checkStart(option)) {
        case StartCheck::RefuseEqualVelocities:
            return std::nullopt;
        case StartCheck::AskOppositeSigns:
            option = MotionOption::ApproachingAndReceding;
            break;
        case StartCheck::Go:
            break;
    }
    sim.start(frequency, option);
    std::optional<RecordedRun> run(std::in_place);
    run->source = source;
    run->receiver = receiver;
    run->frequency = frequency;
    run->pulsePeriod = sim.state().pulsePeriod;
    run->measurements.clear();
    while (isTicking(sim.controlState())) {
        if (run->ticks.size() >= kTickLimit) {
            ADD_FAILURE() << "the run did not end";
            break;
        }
        const TickResult result = sim.tick(SceneOutput::Skip);
        run->measurements.record(sim.state(), result, frequency);
        run->ticks.push_back({result, sim.state().sourceX, sim.state().receiverX});
        if (result.end.any() && resumes > 0) {
            --resumes;
            sim.resume();
        }
    }
    return run;
}

std::string describe(const RecordedRun& run, MotionOption option) {
    return "source " + std::to_string(run.source) + ", receiver " + std::to_string(run.receiver) +
           ", frequency " + std::to_string(run.frequency) + ", option " +
           std::to_string(static_cast<int>(option));
}

// The formula, worked out here on its own in the order written: 40 / (60 - p) times
// (c - v_r) / (c - v_s) with the receiver on the right, (c + v_r) / (c + v_s) on the left.
double formulaInF0(const RecordedRun& run, ReceiverSide side) {
    const long double c = 10;
    const long double emitted = 40.0L / (60 - run.frequency);
    if (side == ReceiverSide::RightOfSource)
        return static_cast<double>(emitted * ((c - run.receiver) / (c - run.source)));
    return static_cast<double>(emitted * ((c + run.receiver) / (c + run.source)));
}

// How far the mean frequency of a stretch of arrivals can lie from the formula.
//
// Take a stretch in which the receiver is to the right of the source, so that the pulses it
// counts travel right (to the left, swap the signs of both velocities). A pulse emitted before
// the two pass reaches the receiver before they pass, since the wave outruns both; so the pulses
// counted on one side are those that travel toward it. Pulse n leaves at nT from
// x_s0 + v_s nT; the receiver stands at x_r(t) = x_r0 + v_r t and is drawn at the pixel
// x_r(t) + e(t), rounded by |e(t)| <= E. The pulse is counted in the first tick t at which
//
//     g_n(t) + e(t) <= 1,   g_n(t) = x_r(t) - (x_s0 + v_s nT) - c (t - nT).
//
// g_n falls at w = c - v_r pixels per time unit and reaches 1 at
//
//     tau_n = (x_r0 - x_s0 - 1 + (c - v_s) nT) / w,
//
// so the tau_n are exactly T' = T (c - v_s) / (c - v_r) apart: the formula's period. The tick D_n
// that counts pulse n satisfies g_n(D_n) <= 1 + E, so D_n >= tau_n - E/w; and the condition holds
// for certain once g_n <= 1 - E, from tau_n + E/w on, so D_n is the first tick at or after that
// moment or an earlier one: D_n <= tau_n + E/w + dt, with dt = 0.1 the time between ticks.
// (Equality can occur: an arrival exactly at a tick falls on it or on the next one, as the last
// bits of simTime decide.) Hence
//
//     -E/w <= D_n - tau_n <= E/w + dt.
//
// The first and last arrivals of a stretch, N intervals apart, span S = D_last - D_first =
// N T' + eps with |eps| <= B = dt + 2E/w. With f the emitted frequency, the mean received
// frequency, N intervals over the span, is f T N / S (the harmonic mean of the single
// measurements, not their plain average, which the scatter pushes up), and the formula's is
// f T / T', so
//
//     |mean / formula - 1| = |N T' - S| / S = |eps| / S <= B / S.
//
// E: at a tick v_r t is a multiple of 0.1 pixel (of 0.2 for an even velocity), so E = 0 for a
// receiver at rest, 0.4 for an even velocity and 0.5 for an odd one. w = c - v_r on the right,
// c + v_r on the left: 4 to 16.
//
// Left out: arrivals in a frame that shows the two on the same pixel. There the side shown is the
// one before (the run's first frame when they start together, the frame where they pass), while
// the pulse may have left from the other side of the receiver, and g_n is no longer linear.
double boundOnRelativeError(const RecordedRun& run, ReceiverSide side, double span) {
    const double c = 10;
    const double dt = 0.1;
    const double w = side == ReceiverSide::RightOfSource ? c - run.receiver : c + run.receiver;
    const double e = run.receiver == 0 ? 0 : (run.receiver % 2 == 0 ? 0.4 : 0.5);
    return (dt + 2 * e / w) / span;
}

// Every velocity pair, option and frequency: the formula at every arrival for the side it came
// on, a formula step at the first frame and at each change of side, and the mean of each stretch
// of arrivals on one side within the bound above.
TEST(RunMeasurements, StretchMeansAgreeWithTheFormulaWithinTickQuantisation) {
    double closest = 0;  // the largest error seen, as a fraction of its bound
    for (const MotionOption option : kMotionOptions) {
        for (int source = -6; source <= 6; ++source) {
            for (int receiver = -6; receiver <= 6; ++receiver) {
                for (int frequency = 20; frequency <= 40; ++frequency) {
                    const auto run = recordRun(source, receiver, frequency, option);
                    if (!run)
                        continue;
                    SCOPED_TRACE(describe(*run, option));
                    const std::vector<PulseRecord>& records = run->measurements.records();

                    // Formula steps at the first frame and where the side changes (v_s = v_r
                    // gives the same value on both sides).
                    std::vector<FormulaStep> steps;
                    for (const TickRecord& t : run->ticks) {
                        const double f = formulaInF0(*run, t.result.receiverSide);
                        if (steps.empty() || std::fabs(steps.back().valueInF0 / f - 1) > 1e-12)
                            steps.push_back({t.result.frameTime, f});
                    }
                    const std::vector<FormulaStep>& recorded = run->measurements.formulaSteps();
                    ASSERT_EQ(recorded.size(), steps.size());
                    for (std::size_t i = 0; i < steps.size(); ++i) {
                        EXPECT_EQ(recorded[i].time, steps[i].time);
                        EXPECT_NEAR(recorded[i].valueInF0, steps[i].valueInF0,
                                    1e-12 * steps[i].valueInF0);
                    }

                    // The arrivals with the received records in the same order.
                    struct Arrival {
                        const TickRecord* tick;
                        const PulseRecord* record;
                    };
                    std::vector<Arrival> arrivals;
                    std::size_t next = 0;
                    for (const TickRecord& t : run->ticks) {
                        if (!t.result.arrival)
                            continue;
                        while (next < records.size() &&
                               records[next].kind != PulseRecord::Kind::Received)
                            ++next;
                        ASSERT_LT(next, records.size());
                        arrivals.push_back({&t, &records[next++]});
                    }

                    int stretches = 0;
                    for (std::size_t begin = 0; begin < arrivals.size();) {
                        const TickRecord& first = *arrivals[begin].tick;
                        const ReceiverSide side = first.result.receiverSide;
                        std::size_t end = begin + 1;
                        if (first.sourceX != first.receiverX) {
                            while (end < arrivals.size() &&
                                   arrivals[end].tick->result.receiverSide == side &&
                                   arrivals[end].tick->sourceX != arrivals[end].tick->receiverX)
                                ++end;
                        }
                        const double formula = formulaInF0(*run, side);
                        for (std::size_t i = begin; i < end; ++i)
                            ASSERT_NEAR(*arrivals[i].record->formulaInF0, formula, 1e-12 * formula);
                        if (end - begin >= 2 && first.sourceX != first.receiverX) {
                            double span = 0;
                            double inverseSum = 0;
                            for (std::size_t i = begin + 1; i < end; ++i) {
                                span += *arrivals[i].record->sincePrevious;
                                inverseSum += 1 / *arrivals[i].record->measuredInF0;
                            }
                            const double mean = static_cast<double>(end - begin - 1) / inverseSum;
                            const double error = std::fabs(mean / formula - 1);
                            const double bound = boundOnRelativeError(*run, side, span);
                            EXPECT_LE(error, bound + 1e-12)
                                << "pulses " << arrivals[begin].record->pulse << " to "
                                << arrivals[end - 1].record->pulse << ": mean " << mean
                                << " f0, formula " << formula << " f0";
                            closest = std::max(closest, error / bound);
                            ++stretches;
                        }
                        begin = end;
                    }
                    EXPECT_GE(stretches, 1) << "no stretch of two arrivals on one side";
                }
            }
        }
    }
    // Some stretch reaches the bound: it is as tight as the ticks and pixels make it.
    EXPECT_NEAR(closest, 1, 1e-9);
}

// With equal velocities the formula is the emitted frequency exactly, on both sides, and never
// steps.
TEST(RunMeasurements, EqualVelocitiesGiveTheEmittedFrequency) {
    for (const MotionOption option : kMotionOptions) {
        for (int v = -6; v <= 6; ++v) {
            for (const int frequency : {20, 33, 40}) {
                const auto run = recordRun(v, v, frequency, option);
                if (!run)
                    continue;
                SCOPED_TRACE(describe(*run, option));
                const RunMeasurements& m = run->measurements;
                EXPECT_DOUBLE_EQ(m.emittedInF0(), 40.0 / (60 - frequency));
                ASSERT_EQ(m.formulaSteps().size(), 1u);
                EXPECT_EQ(m.formulaSteps()[0].valueInF0, m.emittedInF0());
                int received = 0;
                for (const PulseRecord& r : m.records()) {
                    if (r.kind != PulseRecord::Kind::Received)
                        continue;
                    EXPECT_EQ(r.formulaInF0, m.emittedInF0()) << "pulse " << r.pulse;
                    ++received;
                }
                EXPECT_GE(received, 2);
            }
        }
    }
}

// The fields of a CSV row.
std::vector<std::string_view> fields(std::string_view row) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t comma = row.find(',', start);
        out.push_back(row.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return out;
        start = comma + 1;
    }
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return out;
}

template <typename Number>
std::optional<Number> parsed(std::string_view field) {
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

// A field that holds the optional value exactly: empty when there is none, otherwise a number
// that reads back as the same double.
void expectField(std::string_view field, const std::optional<double>& value, const char* name) {
    if (!value) {
        EXPECT_EQ(field, "") << name;
        return;
    }
    EXPECT_EQ(parsed<double>(field), value) << name << " '" << field << "'";
}

// One row per pulse marked on either chart, in the order the charts marked them; each row gives
// back its mark's row, and every number reads back as the value measured.
TEST(RunMeasurementsCsv, RowsGiveBackTheChartMarks) {
    struct Case {
        int source, receiver, frequency;
        MotionOption option;
        int resumes;
    };
    const Case cases[] = {
        {5, -3, 40, MotionOption::ApproachingAndReceding, 0},
        {6, -6, 30, MotionOption::ApproachingAndReceding, 0},
        {-5, 0, 21, MotionOption::Receding, 1},  // the chart fills; resumed once
        {0, 0, 20, MotionOption::ApproachingAndReceding, 2},
        {2, 4, 37, MotionOption::Approaching, 0},
    };
    for (const Case& c : cases) {
        const auto run = recordRun(c.source, c.receiver, c.frequency, c.option, c.resumes);
        ASSERT_TRUE(run.has_value());
        SCOPED_TRACE(describe(*run, c.option));
        const std::string csv = runCsv(run->measurements);
        ASSERT_FALSE(csv.empty());
        EXPECT_EQ(csv.back(), '\n');
        const std::vector<std::string_view> rows = lines(csv);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0],
                  "kind,pulse,time,chart_row,since_previous,measured_f_over_f0,formula_f_over_f0");

        // The marks of the run, in the order the charts got them.
        struct Mark {
            const char* kind;
            std::int32_t pulse;
            std::int32_t row;
            std::optional<double> time;  // an arrival's: the frame's
        };
        std::vector<Mark> marks;
        for (const TickRecord& t : run->ticks) {
            if (t.result.newEmittedPulse)
                marks.push_back(
                    {"emitted", *t.result.newEmittedPulse, t.result.emittedMarkRow, {}});
            if (t.result.arrival)
                marks.push_back({"received", t.result.arrival->pulse,
                                 receivedMarkRow(t.result.arrival->offset), t.result.frameTime});
        }
        const std::vector<PulseRecord>& records = run->measurements.records();
        ASSERT_EQ(rows.size(), marks.size() + 1);
        ASSERT_EQ(records.size(), marks.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            SCOPED_TRACE(std::string(rows[i + 1]));
            const std::vector<std::string_view> f = fields(rows[i + 1]);
            ASSERT_EQ(f.size(), 7u);
            EXPECT_EQ(f[0], marks[i].kind);
            EXPECT_EQ(parsed<std::int32_t>(f[1]), marks[i].pulse);
            EXPECT_EQ(parsed<std::int32_t>(f[3]), marks[i].row);
            if (marks[i].time)
                EXPECT_EQ(parsed<double>(f[2]), *marks[i].time);
            else
                EXPECT_NEAR(parsed<double>(f[2]).value_or(-1), marks[i].pulse * run->pulsePeriod,
                            1e-9);
            const PulseRecord& r = records[i];
            expectField(f[2], r.time, "time");
            expectField(f[4], r.sincePrevious, "since_previous");
            expectField(f[5], r.measuredInF0, "measured_f_over_f0");
            expectField(f[6], r.formulaInF0, "formula_f_over_f0");
        }
    }
}

// The CSV of a run of measurements with fractions in every column.
std::string sampleCsv() {
    const auto run = recordRun(5, -3, 21, MotionOption::ApproachingAndReceding);
    return run ? runCsv(run->measurements) : std::string();
}

// Restores the C++ global locale and the C locale, whatever a test does with them.
class LocaleGuard {
  public:
    LocaleGuard() : cpp_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

  private:
    std::locale cpp_;
    std::string c_;
};

struct CommaDecimal final : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The C++ streams' global locale with a decimal comma, as a German or Polish desktop has it.
TEST(RunMeasurementsCsv, PointAsDecimalSeparatorUnderACommaStreamLocale) {
    const std::string expected = sampleCsv();
    ASSERT_NE(expected.find("3.9000000000000004"), std::string::npos) << expected.substr(0, 300);
    LocaleGuard guard;
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::ostringstream probe;
    probe << 1234.5;
    ASSERT_EQ(probe.str(), "1.234,5");  // the locale is in force
    EXPECT_EQ(sampleCsv(), expected);
}

// The C locale and the C++ global one both set to a comma-decimal locale of the system.
TEST(RunMeasurementsCsv, PointAsDecimalSeparatorUnderACommaSystemLocale) {
    const std::string expected = sampleCsv();
    LocaleGuard guard;
    const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "pl_PL.UTF-8",
                                 "it_IT.UTF-8", "de_DE",      "fr_FR",       "pl_PL"};
    const char* found = nullptr;
    for (const char* name : names) {
        try {
            std::locale::global(std::locale(name));  // sets the C locale as well
            found = name;
            break;
        } catch (const std::runtime_error&) {
        }
    }
    if (found == nullptr)
        GTEST_SKIP() << "no comma-decimal locale is installed (tried de_DE.UTF-8, fr_FR.UTF-8, "
                        "pl_PL.UTF-8, it_IT.UTF-8); one can be made with localedef -i de_DE -f "
                        "UTF-8 de_DE.UTF-8";
    SCOPED_TRACE(found);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    ASSERT_STREQ(printed, "0,5");  // the C locale is in force
    std::ostringstream probe;
    probe << 0.5;
    ASSERT_EQ(probe.str(), "0,5");  // and the C++ one
    EXPECT_EQ(sampleCsv(), expected);
}

}  // namespace
}  // namespace sonicle2
