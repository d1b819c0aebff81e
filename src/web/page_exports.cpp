// The functions the page's script calls, with plain C types: the WebAssembly module exports
// them by these names. A session is made by sonicle2_session_new and lives as long as the page.
// Texts cross in the session's own buffers: the script writes the decimal separator (UTF-8) into
// the input buffer, and reads a text's NUL-terminated UTF-8 from the pointer it gets back.
// Numbering (states, options, rules, texts, pictures) is the C++ enums', which the page's build
// reads from their headers.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "present/accessible_texts.h"
#include "present/texts.h"
#include "web/page_export.h"
#include "web/page_session.h"
#include "web/web_session.h"

// How the page writes a number with a fixed count of decimals in the user's language: the
// script's own formatter, reached through the module's one import. It writes at most capacity
// bytes of UTF-8 at out and returns how many it wrote.
extern "C" int sonicle2_format_fixed(double value, int decimals, char* out, int capacity);

namespace {

using sonicle2::MotionOption;
using sonicle2::PagePicture;
using sonicle2::WebSession;

std::string separatorOf(const PageSession& page) {
    return std::string(page.separator, strnlen(page.separator, sizeof page.separator - 1));
}

std::string pageFixed(double value, int decimals) {
    char text[64];
    const int length = sonicle2_format_fixed(value, decimals, text, sizeof text);
    return std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

}  // namespace

PAGE_EXPORT PageSession* sonicle2_session_new() {
    return new PageSession;
}

PAGE_EXPORT void sonicle2_set_source_velocity(PageSession* page, int position) {
    page->session.session().setSourceVelocity(position);
}

PAGE_EXPORT void sonicle2_set_receiver_velocity(PageSession* page, int position) {
    page->session.session().setReceiverVelocity(position);
}

// Tools > "Faster than sound" on (1) or off (0): the sliders' range follows.
PAGE_EXPORT void sonicle2_set_supersonic(PageSession* page, int on) {
    page->session.session().setSupersonic(on != 0);
}

// The velocity sliders' range: its lower end (0) or its upper end (1).
PAGE_EXPORT int sonicle2_velocity_range(PageSession* page, int end) {
    const sonicle2::Session& session = page->session.session();
    return end == 0 ? session.velocityMinimum() : session.velocityMaximum();
}

// A StartCheck for the option selected (a MotionOption).
PAGE_EXPORT int sonicle2_check_start(PageSession* page, int option) {
    return static_cast<int>(page->session.session().checkStart(static_cast<MotionOption>(option)));
}

// The option a run starts with after a Yes to Start's question.
PAGE_EXPORT int sonicle2_option_after_yes() {
    return static_cast<int>(sonicle2::Session::kOptionAfterYes);
}

PAGE_EXPORT void sonicle2_start(PageSession* page, int frequencyPosition, int option) {
    page->session.session().setFrequency(frequencyPosition);
    page->session.start(static_cast<MotionOption>(option));
}

PAGE_EXPORT void sonicle2_pause(PageSession* page) {
    page->session.session().pause();
}

PAGE_EXPORT void sonicle2_resume(PageSession* page) {
    page->session.session().resume();
}

namespace {

int bit(sonicle2::FrameBit which, bool on) {
    return on ? static_cast<int>(which) : 0;
}

// What a frame did, as FrameBits.
int frameBits(const WebSession::Frame& frame) {
    using sonicle2::FrameBit;
    return bit(FrameBit::RunEnded, frame.runEnded) |
           bit(FrameBit::EmittedChanged, frame.charts.emitted) |
           bit(FrameBit::ReceivedChanged, frame.charts.received);
}

}  // namespace

// One frame, measured with the frequency slider at the position given: frameBits.
PAGE_EXPORT int sonicle2_tick(PageSession* page, int frequencyPosition) {
    page->session.session().setFrequency(frequencyPosition);
    return frameBits(page->session.tick());
}

// One frame by hand while paused or after an end: frameBits with Drawn; 0 (and nothing done)
// elsewhere.
PAGE_EXPORT int sonicle2_step(PageSession* page, int frequencyPosition) {
    page->session.session().setFrequency(frequencyPosition);
    const auto frame = page->session.step();
    return frame ? bit(sonicle2::FrameBit::Drawn, true) | frameBits(*frame) : 0;
}

// What the last frame sounds, as doubles: [emittedHz, has received, receivedHz, emitted click,
// received click, has before-pass tone, beforePassHz, has after-pass tone, afterPassHz, boom].
// Valid until the next frame.
PAGE_EXPORT const double* sonicle2_last_tick_sound(PageSession* page) {
    const sonicle2::TickSound& sound = page->session.lastTickSound();
    const auto flag = [](bool on) { return on ? 1.0 : 0.0; };
    page->sound = {sound.emittedHz,
                   flag(sound.receivedHz.has_value()),
                   sound.receivedHz.value_or(0),
                   flag(sound.emittedClick),
                   flag(sound.receivedClick),
                   flag(sound.beforePassHz.has_value()),
                   sound.beforePassHz.value_or(0),
                   flag(sound.afterPassHz.has_value()),
                   sound.afterPassHz.value_or(0),
                   flag(sound.boom)};
    return page->sound.data();
}

// Whether the run has recorded a pulse, so that its data can be saved.
PAGE_EXPORT int sonicle2_has_run_data(PageSession* page) {
    return page->session.session().hasRunData() ? 1 : 0;
}

// The run's data as CSV (what=0) or the file name it is offered under (what=1). Valid until the
// next text.
PAGE_EXPORT const char* sonicle2_run_data(PageSession* page, int what) {
    const sonicle2::Session& session = page->session.session();
    page->text = what == 0 ? session.runData() : session.runDataFileName();
    return page->text.c_str();
}

// What the mark at a row of a chart (a PageChart) says of its pulse, with numbers in the user's
// language; "" where no mark is. Valid until the next text.
PAGE_EXPORT const char* sonicle2_chart_reading(PageSession* page, int chart, int row) {
    const auto kind = static_cast<sonicle2::PageChart>(chart) == sonicle2::PageChart::Emitted
                          ? sonicle2::PulseRecord::Kind::Emitted
                          : sonicle2::PulseRecord::Kind::Received;
    const sonicle2::PulseRecord* r = page->session.measurements().atChartRow(kind, row);
    page->text = r != nullptr ? sonicle2::chartReading(*r, pageFixed) : std::string();
    return page->text.c_str();
}

// A ControlState.
PAGE_EXPORT int sonicle2_control_state(PageSession* page) {
    return static_cast<int>(page->session.session().controlState());
}

// Whether the parts with an EnableRule are enabled now.
PAGE_EXPORT int sonicle2_enables(PageSession* page, int rule) {
    return page->session.session().enables(static_cast<sonicle2::EnableRule>(rule)) ? 1 : 0;
}

// Whether the frames run in the current state.
PAGE_EXPORT int sonicle2_is_ticking(PageSession* page) {
    return sonicle2::isTicking(page->session.session().controlState()) ? 1 : 0;
}

// 1, 2 or 4; the time between frames it gives, in ms.
PAGE_EXPORT int sonicle2_set_speed(PageSession* page, int divisor) {
    page->session.session().setSpeed(divisor);
    return page->session.session().frameInterval();
}

PAGE_EXPORT int sonicle2_frame_interval(PageSession* page) {
    return page->session.session().frameInterval();
}

// Pictures, in the numbering of PagePicture.
PAGE_EXPORT int sonicle2_picture_width(PageSession* page, int which) {
    return page->session.picture(static_cast<PagePicture>(which)).width;
}

PAGE_EXPORT int sonicle2_picture_height(PageSession* page, int which) {
    return page->session.picture(static_cast<PagePicture>(which)).height;
}

// The picture's pixels as a canvas takes them: red, green, blue, alpha bytes, row after row,
// where the session keeps them.
PAGE_EXPORT const std::uint32_t* sonicle2_picture_rgba(PageSession* page, int which) {
    return page->session.picture(static_cast<PagePicture>(which)).pixels.data();
}

// Where the script writes the decimal separator, NUL-terminated, at most 15 bytes.
PAGE_EXPORT char* sonicle2_separator_buffer(PageSession* page) {
    return page->separator;
}

// A readout's text (a PageReadout; the frequency's at the given slider position) with the
// separator last written. Valid until the next readout.
PAGE_EXPORT const char* sonicle2_readout(PageSession* page, int which, int frequencyPosition) {
    sonicle2::Session& session = page->session.session();
    session.setDecimalSeparator(separatorOf(*page));
    switch (static_cast<sonicle2::PageReadout>(which)) {
        case sonicle2::PageReadout::SourceVelocity:
            page->text = session.sourceVelocityReadout();
            break;
        case sonicle2::PageReadout::ReceiverVelocity:
            page->text = session.receiverVelocityReadout();
            break;
        case sonicle2::PageReadout::Frequency:
            session.setFrequency(frequencyPosition);
            page->text = session.frequencyReadout();
            break;
        case sonicle2::PageReadout::Mach:
            page->text = session.machReadout();
            break;
    }
    return page->text.c_str();
}

// A text of the window, in the numbering of sonicle2::Text.
PAGE_EXPORT const char* sonicle2_text(int which) {
    return sonicle2::text(static_cast<sonicle2::Text>(which));
}

// The main window's accessible texts, by index (0 the object name, 1 the name, 2 what it is
// for); null past the last one.
PAGE_EXPORT const char* sonicle2_accessible_text(int index, int field) {
    const auto texts = sonicle2::mainWindowAccessibleTexts();
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size())
        return nullptr;
    const sonicle2::AccessibleText& text = texts[static_cast<std::size_t>(index)];
    return field == 0   ? text.objectName
           : field == 1 ? sonicle2::translated(text.name)
                        : sonicle2::translated(text.description);
}
