/*
 * Holds the main window as two constant tables, one of controls and one of menu entries, and looks
 * parts up in them by object name. Front ends take a whole table as a span or ask for one part by
 * name; both ways reach the same static entries, so a span or pointer stays good for as long as
 * the program runs. Nothing here changes at run time: value and checked give starting states, and
 * a rule names a condition that is worked out elsewhere. The text functions at the end split a
 * text with '&' into what is shown and its access letter.
 */
#include "present/window_parts.h"

#include <cstring>

#include "model/geometry.h"
#include "model/marked_text.h"
#include "model/pulse_charts.h"
#include "model/slider_ranges.h"

namespace sonicle2 {
namespace {

using enum PartKind;

// The desktop makes its widgets in this order, which is also the order of the page's elements.
constexpr ControlPart kControls[] = {
    {"Label1", Caption, {415, 32, 61, 15}, N_("V source = ")},
    {"Label3", Caption, {406, 72, 63, 15}, N_("V receiver =")},
    {"Label5", Caption, {694, 12, 43, 15}, N_("Impulsy")},
    {"Label6", ChartKey, {654, 30, 45, 15}, N_("wysłane"), EnableRule::Always, kRed},
    {"Label7", ChartKey, {722, 30, 53, 15}, N_("odebrane"), EnableRule::Always, kBlue},
    {"Label8", Caption, {415, 112, 63, 15}, N_("frequency =")},
    {.objectName = "Label2", .kind = Readout, .box = {478, 32, 65, 13}, .keepsBox = true},
    {"Label4", Readout, {472, 72, 38, 15}},
    {"Label9", Readout, {480, 112, 38, 15}},
    // Faster than sound: the source's Mach number and its cone's angle; empty otherwise.
    {"machReadout", Readout, {400, 150, 140, 15}},
    {"Shape1", ColourKey, {380, 51, 17, 10}, "", EnableRule::Always, kRed},
    {"Shape2", ColourKey, {380, 91, 17, 10}, "", EnableRule::Always, kAqua},
    {"wykres1", Scene, {8, 176, kSceneWidth, kSceneHeight}},
    {"wykres2",
     PulseChart,
     {648, 56, kChartWidth, kChartHeight},
     "",
     EnableRule::Always,
     kEmittedMarkColour},
    {"wykres3",
     PulseChart,
     {720, 56, kChartWidth, kChartHeight},
     "",
     EnableRule::Always,
     kReceivedMarkColour},
    // The group's value is the option selected at the start.
    {.objectName = "Opcje1",
     .kind = OptionGroup,
     .box = {96, 51, 201, 81},
     .text = N_("Options"),
     .rule = EnableRule::SettingsUnlocked,
     .value = 2},
    // The items follow their group's enabled state. "Approaaching" is spelled as the program has
    // always spelled it, on purpose.
    {.objectName = "Opcje1Item0",
     .kind = OptionItem,
     .box = {8, 19, 185, 19},
     .text = N_("Approaaching"),
     .value = 0},
    {.objectName = "Opcje1Item1",
     .kind = OptionItem,
     .box = {8, 38, 185, 19},
     .text = N_("Receding"),
     .value = 1},
    {.objectName = "Opcje1Item2",
     .kind = OptionItem,
     .box = {8, 57, 185, 19},
     .text = N_("Approaaching and Receding"),
     .value = 2},
    {.objectName = "suwakv1",
     .kind = Slider,
     .box = {400, 48, 137, 14},
     .rule = EnableRule::SettingsUnlocked,
     .minimum = kVelocityMin,
     .maximum = kVelocityMax},
    {.objectName = "suwakv2",
     .kind = Slider,
     .box = {400, 88, 137, 14},
     .rule = EnableRule::SettingsUnlocked,
     .minimum = kVelocityMin,
     .maximum = kVelocityMax},
    {.objectName = "suwakf",
     .kind = Slider,
     .box = {400, 128, 137, 14},
     .rule = EnableRule::SettingsUnlocked,
     .minimum = kFrequencyMin,
     .maximum = kFrequencyMax,
     .value = kFrequencyMin},
};

using enum MenuKind;

// The menu is a flat list: an entry names the menu it lies in by object name, and "" puts it on
// the bar. Each menu stands before the entries that name it, so the tree can be built in one pass;
// keep that order when adding one. speed4Action lies in speedMenu, which lies in toolsMenu, which
// is on the bar. A speed item's value is the divisor in its text, 4 for 1/4x. The letters already
// taken directly in toolsMenu are e, r, c, f, t, d, h, l, o, s, n, a, p, w and g.
constexpr MenuPart kMenu[] = {
    {"Start1", Command, "", N_("&Start"), EnableRule::CanStart},
    {"Pauza1", Command, "", N_("&Pause"), EnableRule::CanPauseOrResume},
    {"Kontynuacja1", Command, "", N_("&Resume"), EnableRule::CanPauseOrResume},
    {"Koniec1", Command, "", N_("&Exit")},
    {"toolsMenu", Menu, "", N_("&Tools")},
    {"", Section, "toolsMenu", N_("Sound")},
    {"emittedToneAction", CheckItem, "toolsMenu", N_("&Emitted tone"), EnableRule::ByFrontEnd},
    {"receivedToneAction", CheckItem, "toolsMenu", N_("&Received tone"), EnableRule::ByFrontEnd},
    {"pulseClicksAction", CheckItem, "toolsMenu", N_("Pulse &clicks"), EnableRule::ByFrontEnd},
    {"", Separator, "toolsMenu"},
    {"frequencyGraphAction", Item, "toolsMenu", N_("&Frequency graph"), EnableRule::ByFrontEnd},
    {"stepAction", Item, "toolsMenu", N_("S&tep"), EnableRule::CanStep, "F8"},
    // Every item of the menu has a letter of its own: Spee&d has the D.
    {"speedMenu", Submenu, "toolsMenu", N_("Spee&d")},
    {"speed1Action", RadioItem, "speedMenu", N_("&1x"), EnableRule::Always, "", 1, true},
    {"speed2Action", RadioItem, "speedMenu", N_("1/&2x"), EnableRule::Always, "", 2},
    {"speed4Action", RadioItem, "speedMenu", N_("1/&4x"), EnableRule::Always, "", 4},
    // The velocity sliders to twice the wave speed; like the sliders, not during a run.
    {"supersonicAction", CheckItem, "toolsMenu", N_("Faster t&han sound"),
     EnableRule::SettingsUnlocked},
    {"", Separator, "toolsMenu"},
    // The lessons' items, each a lesson of present/lessons.cpp by its object name; their texts
    // are the lessons' titles. A set-up is taken only where the sliders are free to move.
    {"lessonsMenu", Submenu, "toolsMenu", N_("&Lessons")},
    {"lesson1Action", Item, "lessonsMenu", N_("&1 The source approaches a still receiver"),
     EnableRule::SettingsUnlocked},
    {"lesson2Action", Item, "lessonsMenu", N_("&2 The receiver approaches a still source"),
     EnableRule::SettingsUnlocked},
    {"lesson3Action", Item, "lessonsMenu", N_("&3 Both move together"),
     EnableRule::SettingsUnlocked},
    {"lesson4Action", Item, "lessonsMenu", N_("&4 The source passes by, as a siren does"),
     EnableRule::SettingsUnlocked},
    {"lesson5Action", Item, "lessonsMenu", N_("&5 The source moves away"),
     EnableRule::SettingsUnlocked},
    {"lesson6Action", Item, "lessonsMenu", N_("&6 The receiver moves away"),
     EnableRule::SettingsUnlocked},
    {"lesson7Action", Item, "lessonsMenu", N_("&7 The highest frequency"),
     EnableRule::SettingsUnlocked},
    {"lesson8Action", Item, "lessonsMenu", N_("&8 Faster than sound"),
     EnableRule::SettingsUnlocked},
    {"lesson9Action", Item, "lessonsMenu", N_("&9 Exactly at the wave speed"),
     EnableRule::SettingsUnlocked},
    {.objectName = "copySetupAction",
     .kind = Item,
     .menu = "toolsMenu",
     .text = N_("C&opy set-up"),
     .shownIn = FrontEnds::DesktopOnly},
    {.objectName = "pasteSetupAction",
     .kind = Item,
     .menu = "toolsMenu",
     .text = N_("Pa&ste set-up"),
     .rule = EnableRule::SettingsUnlocked,
     .shownIn = FrontEnds::DesktopOnly},
    {.objectName = "copyLinkAction",
     .kind = Item,
     .menu = "toolsMenu",
     .text = N_("Copy li&nk to this set-up"),
     .shownIn = FrontEnds::PageOnly},
    {"", Separator, "toolsMenu"},
    {"saveRunDataAction", Item, "toolsMenu", N_("Save run d&ata..."), EnableRule::HasRunData},
    {"savePictureAction", Item, "toolsMenu", N_("Save &picture...")},
    {"saveWorksheetAction", Item, "toolsMenu", N_("Save &worksheet..."), EnableRule::HasRunData},
    {"", Separator, "toolsMenu"},
    // A language item's value is its place in languages() (present/texts.h). The languages'
    // names are their own, never translated, so that anyone finds theirs.
    {"languageMenu", Submenu, "toolsMenu", N_("Lan&guage")},
    {"languageDesignedAction", RadioItem, "languageMenu", N_("&As designed"), EnableRule::Always,
     "", 0, true},
    {"languageEnAction", RadioItem, "languageMenu", "&English", EnableRule::Always, "", 1},
    {"languagePlAction", RadioItem, "languageMenu", "&Polski", EnableRule::Always, "", 2},
    {"languageDeAction", RadioItem, "languageMenu", "&Deutsch", EnableRule::Always, "", 3},
    {"languageEsAction", RadioItem, "languageMenu", "E&spañol", EnableRule::Always, "", 4},
    {"languageFrAction", RadioItem, "languageMenu", "&Français", EnableRule::Always, "", 5},
    {"Pomoc1", Menu, "", N_("&Help")},
    {"Opisprogramu1", Item, "Pomoc1", N_("&Contents")},
    {"Oprogramie1", Item, "Pomoc1", N_("&About")},
};

// Serves both tables, as both part types have an objectName. The match is exact, case included,
// and the first entry wins, so a second entry of the same name could not be reached by lookup.
// objectName must point to a string, since strcmp takes no null.
template <typename Part>
const Part* find(std::span<const Part> parts, const char* objectName) {
    // The loop variable has to be a reference: its address is handed out, and must be that of the
    // table's entry, not of a copy that ends with the loop.
    for (const Part& part : parts)
        if (std::strcmp(part.objectName, objectName) == 0)
            return &part;
    return nullptr;
}

}  // namespace

// The span carries the array's length, so a new entry in kControls needs no count changed
// elsewhere.
std::span<const ControlPart> mainWindowControls() {
    return kControls;
}

// Entries meant for one front end are in the span too; the caller has to leave out those whose
// shownIn excludes it, as the page does with pasteSetupAction.
std::span<const MenuPart> mainMenu() {
    return kMenu;
}

// An option item's box counts from its group's corner, not the window's: Opcje1Item1 at 8, 38 in a
// group at 96, 51 lies at 104, 89 in the client area.
const ControlPart* controlPart(const char* objectName) {
    return find(mainWindowControls(), objectName);
}

// Sections and separators share the name "", so looking that up gives the first of them, the
// "Sound" heading, and not null.
const MenuPart* menuPart(const char* objectName) {
    return find(mainMenu(), objectName);
}

// Drops every '&', not just the first, and keeps all other bytes in order: "Pa&ste set-up" becomes
// "Paste set-up". A doubled "&&" vanishes as well.
std::string withoutAccessMark(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != '&')
            out += *c;
    return out;
}

// Takes the letter after the first '&' in the case it is written: "Spee&d" gives 'd' but "&Start"
// gives 'S', so a caller matching keys has to settle the case itself.
char accessLetter(const char* text) {
    const char* mark = std::strchr(text, '&');
    // A '&' at the very end yields the string's terminator, the same 0 as no mark at all. One byte
    // is returned, so the marked letter has to be a single-byte character.
    return mark != nullptr ? mark[1] : '\0';
}

}  // namespace sonicle2
