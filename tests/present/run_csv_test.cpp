// A run's CSV: its rows against the chart marks, the settings it carries, the name it is offered
// under, and its decimal point whatever the locale.
#include "present/run_csv.h"

#include <gtest/gtest.h>

#include "numeric/decimal_text.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "locale_guard.h"
#include "model/pulse_charts.h"
#include "model/run_measurements.h"
#include "model/simulation.h"
#include "run_recording.h"

namespace sonicle2 {
namespace {

using testing::describe;
using testing::recordRun;
using testing::TickRecord;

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
    const char* last = field.data() + field.size();
    if constexpr (std::is_floating_point_v<Number>) {
        if (readDouble(field.data(), last, value) != last)
            return std::nullopt;
    } else {
        const auto [end, error] = std::from_chars(field.data(), last, value);
        if (error != std::errc{} || end != last)
            return std::nullopt;
    }
    return value;
}

// A time written at the tick grid's precision: whole tenths of a time unit.
std::string tenths(std::int64_t count) {
    return std::to_string(count / 10) + "." + std::to_string(count % 10);
}

// A field that holds the optional value to 6 significant digits, or is empty when there is none.
void expectSignificant(std::string_view field, const std::optional<double>& value,
                       const char* name) {
    if (!value) {
        EXPECT_EQ(field, "") << name;
        return;
    }
    const std::optional<double> read = parsed<double>(field);
    ASSERT_TRUE(read) << name << " '" << field << "'";
    EXPECT_LE(std::fabs(*read - *value), 5e-6 * std::fabs(*value)) << name << " '" << field << "'";
    int digits = 0;
    bool leading = true;
    for (const char c : field) {
        if (c == 'e')
            break;
        leading = leading && (c == '0' || c == '.' || c == '-');
        digits += !leading && c >= '0' && c <= '9';
    }
    EXPECT_LE(digits, 6) << name << " '" << field << "'";
}

constexpr std::string_view kHeader =
    "kind,pulse,time,chart_row,since_previous,measured_f_over_f0,formula_f_over_f0,"
    "mean_f_over_f0,source_velocity_c,receiver_velocity_c,emitted_f_over_f0,option";

// One row per pulse marked on either chart, in the order the charts marked them; each row gives
// back its mark's row, its time as the tick grid holds it (a frame's tick count, an emission's
// pulse periods in ticks) with no trace of the sum's last bits, its frequencies to 6 significant
// digits and the settings of the run.
TEST(RunMeasurementsCsv, RowsGiveBackTheChartMarks) {
    struct Case {
        int source, receiver, frequency;
        MotionOption option;
        int resumes;
        const char* optionName;
    };
    const Case cases[] = {
        {5, -3, 40, MotionOption::ApproachingAndReceding, 0, "approaching and receding"},
        {6, -6, 30, MotionOption::ApproachingAndReceding, 0, "approaching and receding"},
        {-5, 0, 21, MotionOption::Receding, 1, "receding"},  // the chart fills; resumed once
        {0, 0, 20, MotionOption::ApproachingAndReceding, 2, "approaching and receding"},
        {2, 4, 37, MotionOption::Approaching, 0, "approaching"},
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
        EXPECT_EQ(rows[0], kHeader);

        // The marks of the run, in the order the charts got them, with their times in ticks.
        struct Mark {
            const char* kind;
            std::int32_t pulse;
            std::int32_t row;
            std::int64_t ticks;
            std::optional<std::int64_t> ticksSincePrevious;
        };
        const std::int64_t period = 60 - c.frequency;  // ticks
        std::vector<Mark> marks;
        std::optional<std::int64_t> lastArrival;
        for (std::size_t tick = 0; tick < run->ticks.size(); ++tick) {
            const TickResult& t = run->ticks[tick].result;
            if (t.newEmittedPulse) {
                const std::int32_t n = *t.newEmittedPulse;
                marks.push_back({"emitted", n, t.emittedMarkRow, n * period,
                                 n > 0 ? std::optional(period) : std::nullopt});
            }
            if (!t.arrivals.empty()) {
                const auto at = static_cast<std::int64_t>(tick);
                marks.push_back({"received", t.arrivals.front().pulse,
                                 receivedMarkRow(t.arrivals.front().offset), at,
                                 lastArrival ? std::optional(at - *lastArrival) : std::nullopt});
                lastArrival = at;
            }
        }
        const std::vector<PulseRecord>& records = run->measurements.records();
        ASSERT_EQ(rows.size(), marks.size() + 1);
        ASSERT_EQ(records.size(), marks.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            SCOPED_TRACE(std::string(rows[i + 1]));
            const std::vector<std::string_view> f = fields(rows[i + 1]);
            ASSERT_EQ(f.size(), 12u);
            EXPECT_EQ(f[0], marks[i].kind);
            EXPECT_EQ(parsed<std::int32_t>(f[1]), marks[i].pulse);
            EXPECT_EQ(f[2], tenths(marks[i].ticks));
            EXPECT_EQ(parsed<std::int32_t>(f[3]), marks[i].row);
            EXPECT_EQ(f[4], marks[i].ticksSincePrevious ? tenths(*marks[i].ticksSincePrevious)
                                                        : std::string());
            const PulseRecord& r = records[i];
            expectSignificant(f[5], r.measuredInF0, "measured_f_over_f0");
            expectSignificant(f[6], r.formulaInF0, "formula_f_over_f0");
            expectSignificant(f[7], r.meanInF0, "mean_f_over_f0");
            EXPECT_EQ(parsed<double>(f[8]), c.source / 10.0);
            EXPECT_EQ(parsed<double>(f[9]), c.receiver / 10.0);
            expectSignificant(f[10], 40.0 / (60 - c.frequency), "emitted_f_over_f0");
            EXPECT_EQ(f[11], c.optionName);
        }
    }
}

// After the end a slider acts at once: the rows from then on carry the new setting.
TEST(RunMeasurementsCsv, RowsCarryTheSettingsInForceAtTheirTime) {
    Simulation sim;
    sim.setSourceVelocity(2);
    sim.start(30, MotionOption::Approaching);
    RunMeasurements measurements;
    measurements.clear(MotionOption::Approaching);
    for (int i = 0; i < testing::kTickLimit && isTicking(sim.controlState()); ++i)
        measurements.record(sim.state(), sim.tick(SceneOutput::Skip), 30);
    ASSERT_FALSE(isTicking(sim.controlState()));
    sim.resume();
    sim.setReceiverVelocity(-4);
    const double changedAt = sim.state().simTime;
    for (int i = 0; i < 1000; ++i)
        measurements.record(sim.state(), sim.tick(SceneOutput::Skip), 40);

    const std::string csv = runCsv(measurements);
    const std::vector<std::string_view> rows = lines(csv);
    int before = 0;
    int after = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string_view> f = fields(rows[i]);
        ASSERT_EQ(f.size(), 12u) << rows[i];
        const bool late = parsed<double>(f[2]).value_or(-1) >= changedAt - 0.05;
        EXPECT_EQ(f[8], "0.2") << rows[i];
        EXPECT_EQ(f[9], late ? "-0.4" : "0") << rows[i];
        EXPECT_EQ(f[10], late ? "2" : "1.33333") << rows[i];
        EXPECT_EQ(f[11], "approaching") << rows[i];
        ++(late ? after : before);
    }
    EXPECT_GT(before, 10);
    EXPECT_GT(after, 10);
}

// A run in the faster-than-sound mode adds the stream of each received pulse as a last column,
// in the records' order; the interval and frequencies before it are that stream's (the
// measurements' own tests check them).
TEST(RunMeasurementsCsv, FasterThanSoundRowsNameTheirStream) {
    Simulation sim;
    sim.setSupersonic(true);
    sim.setSourceVelocity(15);
    sim.start(40, MotionOption::ApproachingAndReceding);
    RunMeasurements m;
    m.clear(MotionOption::ApproachingAndReceding);
    while (isTicking(sim.controlState()))
        m.record(sim.state(), sim.tick(SceneOutput::Skip), 40);
    const std::string csv = runCsv(m);
    const std::vector<std::string_view> rows = lines(csv);
    ASSERT_EQ(rows.size(), m.records().size() + 1);
    EXPECT_EQ(rows[0], std::string(kHeader) + ",stream");
    std::map<std::string_view, int> streams;
    for (std::size_t i = 0; i < m.records().size(); ++i) {
        const PulseRecord& r = m.records()[i];
        const std::vector<std::string_view> f = fields(rows[i + 1]);
        ASSERT_EQ(f.size(), 13u) << rows[i + 1];
        const std::string_view expected = r.kind == PulseRecord::Kind::Emitted        ? ""
                                          : r.stream == PassStream::EmittedBeforePass ? "before"
                                                                                      : "after";
        EXPECT_EQ(f.back(), expected) << rows[i + 1];
        ++streams[f.back()];
    }
    EXPECT_GT(streams["before"], 2);
    EXPECT_GT(streams["after"], 0);
}

// The name offered for saving carries the settings the run started with.
TEST(RunMeasurementsCsv, FileNameCarriesTheSettings) {
    EXPECT_EQ(runCsvFileName(RunMeasurements()), "sonicle2-run.csv");
    struct Case {
        int source, receiver, frequency;
        MotionOption option;
        const char* name;
    };
    const Case cases[] = {
        {4, -2, 30, MotionOption::ApproachingAndReceding,
         "sonicle2-run_source0.4c_receiver-0.2c_1.33f0_approaching-and-receding.csv"},
        {0, 6, 20, MotionOption::Receding, "sonicle2-run_source0c_receiver0.6c_1f0_receding.csv"},
        {-3, -1, 27, MotionOption::Approaching,
         "sonicle2-run_source-0.3c_receiver-0.1c_1.21f0_approaching.csv"},
    };
    for (const Case& c : cases) {
        const auto run = recordRun(c.source, c.receiver, c.frequency, c.option);
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(runCsvFileName(run->measurements), c.name);
    }
}

// The CSV of a run of measurements with fractions in every column.
std::string sampleCsv() {
    const auto run = recordRun(5, -3, 21, MotionOption::ApproachingAndReceding);
    return run ? runCsv(run->measurements) : std::string();
}

using testing::LocaleGuard;

struct CommaDecimal final : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The C++ streams' global locale with a decimal comma, as a German or Polish desktop has it.
TEST(RunMeasurementsCsv, PointAsDecimalSeparatorUnderACommaStreamLocale) {
    const std::string expected = sampleCsv();
    ASSERT_NE(expected.find(",2.66667,"), std::string::npos) << expected.substr(0, 300);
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
    if (std::string_view(printed) != "0,5")  // WebAssembly's C library accepts the name only
        GTEST_SKIP() << "the C library keeps '.' under " << found;
    std::ostringstream probe;
    probe << 0.5;
    ASSERT_EQ(probe.str(), "0,5");  // and the C++ one
    EXPECT_EQ(sampleCsv(), expected);
}

}  // namespace
}  // namespace sonicle2
