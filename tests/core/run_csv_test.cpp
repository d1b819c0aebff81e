// A run's CSV: its rows against the chart marks, and its decimal point whatever the locale.
#include "core/run_csv.h"

#include <gtest/gtest.h>

#include "core/decimal_text.h"

#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "core/pulse_charts.h"
#include "core/run_measurements.h"
#include "core/simulation.h"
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
    if (std::string_view(printed) != "0,5")  // WebAssembly's C library accepts the name only
        GTEST_SKIP() << "the C library keeps '.' under " << found;
    std::ostringstream probe;
    probe << 0.5;
    ASSERT_EQ(probe.str(), "0,5");  // and the C++ one
    EXPECT_EQ(sampleCsv(), expected);
}

}  // namespace
}  // namespace sonicle2
