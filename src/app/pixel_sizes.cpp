/*
 * Overrides a table of environment variables and later puts the user's values back; both passes
 * share the saved values, matched to the table by index.
 */
#include "app/pixel_sizes.h"

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <optional>

namespace sonicle2 {
namespace {

struct Setting {
    const char* name;
    const char* fixedValue;  // null: unset
};

constexpr std::array<Setting, 5> kFixed = {{
    {"QT_ENABLE_HIGHDPI_SCALING", "0"},
    {"QT_FONT_DPI", "96"},
    {"QT_SCALE_FACTOR", nullptr},
    {"QT_SCREEN_SCALE_FACTORS", nullptr},
    {"QT_AUTO_SCREEN_SCALE_FACTOR", nullptr},
}};

// What the user had, read by fixPixelSizes(); nothing there: unset.
std::array<std::optional<QByteArray>, kFixed.size()> userValues;

}  // namespace

void fixPixelSizes() {
    for (std::size_t i = 0; i < kFixed.size(); ++i) {
        const char* name = kFixed[i].name;
        // A variable set to an empty value is kept apart from an unset one, so either state can be
        // restored.
        userValues[i] =
            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        if (kFixed[i].fixedValue != nullptr)
            qputenv(name, QByteArray(kFixed[i].fixedValue));
        else
            qunsetenv(name);
    }
}

// Needs fixPixelSizes() to have run: with nothing saved, this would unset every variable in the
// table.
void restoreUserEnvironment() {
    for (std::size_t i = 0; i < kFixed.size(); ++i) {
        if (userValues[i])
            qputenv(kFixed[i].name, *userValues[i]);
        else
            qunsetenv(kFixed[i].name);
    }
}

}  // namespace sonicle2
