// The functions the page's script calls, with plain C types: the WebAssembly module exports
// them by these names. A session is made by sonicle2_session_new and lives as long as the page.
// Texts cross in the session's own buffers: the script writes the decimal separator (UTF-8) into
// the input buffer, and reads a readout's NUL-terminated UTF-8 from the pointer it gets back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "present/accessible_texts.h"
#include "present/run_csv.h"
#include "web/page_export.h"
#include "web/page_session.h"
#include "web/web_session.h"

namespace {

using sonicle2::MotionOption;
using sonicle2::Picture;
using sonicle2::WebSession;

MotionOption motionOptionOf(int option) {
    switch (option) {
        case 0:
            return MotionOption::Approaching;
        case 1:
            return MotionOption::Receding;
        default:
            return MotionOption::ApproachingAndReceding;
    }
}

Picture& pictureOf(PageSession& page, int which) {
    auto& pictures = page.session.pictures();
    switch (which) {
        case 1:
            return pictures.emitted;
        case 2:
            return pictures.received;
        default:
            return pictures.scene;
    }
}

std::string separatorOf(const PageSession& page) {
    return std::string(page.separator, strnlen(page.separator, sizeof page.separator - 1));
}

}  // namespace

PAGE_EXPORT PageSession* sonicle2_session_new() {
    return new PageSession;
}

PAGE_EXPORT void sonicle2_set_source_velocity(PageSession* page, int position) {
    page->session.setSourceVelocity(position);
}

PAGE_EXPORT void sonicle2_set_receiver_velocity(PageSession* page, int position) {
    page->session.setReceiverVelocity(position);
}

// 0: start at once; 1: refuse (equal velocities); 2: ask (opposite signs).
PAGE_EXPORT int sonicle2_check_start(PageSession* page, int option) {
    return static_cast<int>(page->session.checkStart(motionOptionOf(option)));
}

PAGE_EXPORT void sonicle2_start(PageSession* page, int frequencyPosition, int option) {
    page->session.start(frequencyPosition, motionOptionOf(option));
}

PAGE_EXPORT void sonicle2_pause(PageSession* page) {
    page->session.pause();
}

PAGE_EXPORT void sonicle2_resume(PageSession* page) {
    page->session.resume();
}

namespace {

// What a frame did, as bits: 1 the run ended in it, 2 the emitted-pulse chart changed, 4 the
// received-pulse chart changed (the scene changes with every frame).
int frameBits(const WebSession::Frame& frame) {
    return (frame.runEnded ? 1 : 0) | (frame.charts.emitted ? 2 : 0) |
           (frame.charts.received ? 4 : 0);
}

}  // namespace

// One frame, measured with the frequency slider at the position given: frameBits.
PAGE_EXPORT int sonicle2_tick(PageSession* page, int frequencyPosition) {
    return frameBits(page->session.tick(frequencyPosition));
}

// One frame by hand while paused or after an end: frameBits, with 8 for a frame drawn; 0 (and
// nothing done) elsewhere.
PAGE_EXPORT int sonicle2_step(PageSession* page, int frequencyPosition) {
    const auto frame = page->session.step(frequencyPosition);
    return frame ? 8 | frameBits(*frame) : 0;
}

// What the last frame sounds, as doubles: [emittedHz, has received, receivedHz, emitted click,
// received click]. Valid until the next frame.
PAGE_EXPORT const double* sonicle2_last_tick_sound(PageSession* page) {
    const sonicle2::TickSound& sound = page->session.lastTickSound();
    page->sound = {sound.emittedHz, sound.receivedHz ? 1.0 : 0.0, sound.receivedHz.value_or(0),
                   sound.emittedClick ? 1.0 : 0.0, sound.receivedClick ? 1.0 : 0.0};
    return page->sound.data();
}

// Whether the run has recorded a pulse, so that its data can be saved.
PAGE_EXPORT int sonicle2_has_run_data(PageSession* page) {
    return page->session.measurements().records().empty() ? 0 : 1;
}

// The run's data as CSV (what=0) or the file name it is offered under (what=1). Valid until the
// next text.
PAGE_EXPORT const char* sonicle2_run_data(PageSession* page, int what) {
    const auto& measurements = page->session.measurements();
    page->text =
        what == 0 ? sonicle2::runCsv(measurements) : sonicle2::runCsvFileName(measurements);
    return page->text.c_str();
}

// What a chart's mark at a row says of its pulse (0 the emitted chart, 1 the received one), in
// the module's memory as doubles: [found, pulse, time, sincePrevious?, sincePrevious,
// measured?, measured, formula?, formula, spansPassing]. Valid until the next reading.
PAGE_EXPORT const double* sonicle2_chart_reading(PageSession* page, int chart, int row) {
    const auto kind =
        chart == 0 ? sonicle2::PulseRecord::Kind::Emitted : sonicle2::PulseRecord::Kind::Received;
    const sonicle2::PulseRecord* r = page->session.measurements().atChartRow(kind, row);
    auto& out = page->reading;
    out.fill(0);
    if (r == nullptr)
        return out.data();
    const auto put = [&out](std::size_t at, const std::optional<double>& value) {
        out[at] = value ? 1 : 0;
        out[at + 1] = value.value_or(0);
    };
    out[0] = 1;
    out[1] = r->pulse;
    out[2] = r->time;
    put(3, r->sincePrevious);
    put(5, r->measuredInF0);
    put(7, r->formulaInF0);
    out[9] = r->spansPassing ? 1 : 0;
    return out.data();
}

// 0 idle, 1 running, 2 paused, 3 ended, 4 running after the end.
PAGE_EXPORT int sonicle2_control_state(PageSession* page) {
    return static_cast<int>(page->session.controlState());
}

// What the user can reach in the current state, as bits: 1 Start, 2 Pause and Resume, 4 the
// settings, 8 the frames run, 16 Step.
PAGE_EXPORT int sonicle2_reachable(PageSession* page) {
    const sonicle2::ControlState state = page->session.controlState();
    return (sonicle2::canStart(state) ? 1 : 0) | (sonicle2::canPauseOrResume(state) ? 2 : 0) |
           (sonicle2::settingsUnlocked(state) ? 4 : 0) | (sonicle2::isTicking(state) ? 8 : 0) |
           (sonicle2::canStep(state) ? 16 : 0);
}

// Pictures: 0 the scene, 1 the emitted-pulse chart, 2 the received-pulse chart.
PAGE_EXPORT int sonicle2_picture_width(PageSession* page, int which) {
    return pictureOf(*page, which).width;
}

PAGE_EXPORT int sonicle2_picture_height(PageSession* page, int which) {
    return pictureOf(*page, which).height;
}

// The picture's pixels as a canvas takes them: red, green, blue, alpha bytes, row after row,
// where the session keeps them.
PAGE_EXPORT const std::uint32_t* sonicle2_picture_rgba(PageSession* page, int which) {
    return pictureOf(*page, which).pixels.data();
}

// Where the script writes the decimal separator, NUL-terminated, at most 15 bytes.
PAGE_EXPORT char* sonicle2_separator_buffer(PageSession* page) {
    return page->separator;
}

// A readout's text: 0 the source velocity, 1 the receiver velocity, 2 the frequency at the
// given slider position. Valid until the next readout.
PAGE_EXPORT const char* sonicle2_readout(PageSession* page, int which, int frequencyPosition) {
    const std::string separator = separatorOf(*page);
    switch (which) {
        case 0:
            page->text = page->session.sourceVelocityReadout(separator);
            break;
        case 1:
            page->text = page->session.receiverVelocityReadout(separator);
            break;
        default:
            page->text = WebSession::frequencyReadout(frequencyPosition, separator);
            break;
    }
    return page->text.c_str();
}

// Start's two messages: 0 the refusal for equal velocities, 1 the question for opposite signs.
PAGE_EXPORT const char* sonicle2_message(int which) {
    return which == 0 ? sonicle2::kEqualVelocitiesMessage : sonicle2::kOppositeSignsMessage;
}

// The main window's accessible texts, by index (0 the object name, 1 the name, 2 what it is
// for); null past the last one.
PAGE_EXPORT const char* sonicle2_accessible_text(int index, int field) {
    const auto texts = sonicle2::mainWindowAccessibleTexts();
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size())
        return nullptr;
    const sonicle2::AccessibleText& text = texts[static_cast<std::size_t>(index)];
    return field == 0 ? text.objectName : field == 1 ? text.name : text.description;
}
