/*
 * Keeps the help text as an ordered list of writes, each adding a run or starting a paragraph,
 * some of them setting a style first. contentsWrites returns that list translated, and
 * contentsRuns replays it into runs that each carry their own paragraph number, colour and italic
 * flag. Order matters, because a write without a style takes the one last set before it.
 */
#include "present/contents_document.h"

#include <iterator>

#include "present/texts.h"

namespace sonicle2 {
namespace {

constexpr RunStyle kBlueItalic{sonicle2::kBlue, true};
constexpr RunStyle kBlackRegular{sonicle2::kBlack, false};
constexpr RunStyle kBlueRegular{sonicle2::kBlue, false};
constexpr RunStyle kRedRegular{sonicle2::kRed, false};

// Sets the style for this run and for the ones after it, until another styled write.
constexpr ContentsWrite styled(RunStyle style, std::string_view text) {
    return {true, style, ContentsWrite::WriteRun, text};
}
// The style given here is only a filler: with the first field false, contentsRuns ignores it and
// keeps the current one.
constexpr ContentsWrite run(std::string_view text) {
    return {false, kBlackRegular, ContentsWrite::WriteRun, text};
}
// Starts a new paragraph with this text but does not reset the style, so the colour in force
// carries over.
constexpr ContentsWrite paragraph(std::string_view text) {
    return {false, kBlackRegular, ContentsWrite::LinesAdd, text};
}

// Spellings ("emmitted", "puls") and spacing are the program's own, kept as written. The runs are
// translated one by one, each where it stands: a translator may move words between the runs of a
// paragraph, but the runs keep their colours.
constexpr ContentsWrite kWrites[] = {
    styled(kBlueItalic, N_("The Doppler effect ")),
    styled(kBlackRegular, N_("is the virtual change in frequency of waves emmitted ")),
    run(N_("by source, as a result of a relative motion ")),
    styled(kBlueRegular, N_("of receiver ")),
    styled(kBlackRegular, N_("(observer) and a ")),
    styled(kRedRegular, N_("source")),
    styled(kBlackRegular, N_(". ")),
    run(N_("The observer detects waves with a frequency different from that the source emits ")),
    run(N_(" (the source frequency does not change). ")),
    run(N_("Doppler effect is observed for all type of waves. ")),
    run(N_("This program illustrates Doppler effect for sound waves for the case ")),
    run(N_(
        "when source and observer move either directly toward or directly away from each other, ")),
    run(N_("with speeds slower than the speed of sound.")),
    paragraph(N_("This program allows to study frequency shift of the ")),
    run(N_("received waves as a function of source and observer velocities. Using ")),
    styled(kBlueItalic, N_("sliders ")),
    styled(kBlackRegular, N_("you can change ")),
    run(N_("velocity magnitude (up to 0.6 of wave velocity), velocity sign ")),
    run(N_("(i.e. direction of motion), and frequency of emitted waves. ")),
    paragraph(N_("With ")),
    styled(kBlueItalic, N_("option ")),
    styled(kBlackRegular, N_("panel you can select a motion mode i.e. ")),
    run(N_("whether source and receiver are moving toward or directly away from each other ")),
    run(N_("or pass each other (approaching and then receding). ")),
    paragraph(N_("You can compare emitted and received frequencies ")),
    run(N_("in the panel \"pulses\".")),
    run(N_("Whenever source emits a pulse, a marker is set ")),
    run(N_("in the panel - pulses ")),
    styled(kRedRegular, NC_("Contents", "emitted")),
    styled(kBlackRegular, N_(". Similarly, when puls reaches the receiver ")),
    run(N_("a marker is set in the panel - pulses ")),
    styled(kBlueRegular, NC_("Contents", "received")),
};

}  // namespace

// Works on a copy, so the table keeps the original texts, which serve as the keys for translated
// on every call.
std::vector<ContentsWrite> contentsWrites() {
    std::vector<ContentsWrite> writes(std::begin(kWrites), std::end(kWrites));
    for (ContentsWrite& w : writes)
        w.text = translated(w.text.data());  // each text is a whole literal, NUL-terminated
    return writes;
}

// The first write gives paragraph 1 in blue italic, the second turns black, and "by source, ..."
// has no style and so stays black. "This program allows ..." then opens paragraph 2, still in
// black.
std::vector<ContentsRun> contentsRuns() {
    std::vector<ContentsRun> runs;
    RunStyle current = kBlackRegular;
    int paragraph = 1;
    for (const ContentsWrite& w : contentsWrites()) {
        if (w.hasStyle)
            current = w.style;
        // Counted before the run is stored, so the text that opens a paragraph already belongs to
        // it. Counting starts at 1 because the first write is a plain run with no paragraph write
        // ahead of it.
        if (w.kind == ContentsWrite::LinesAdd)
            ++paragraph;
        runs.push_back({paragraph, w.text, current.color, current.italic});
    }
    return runs;
}

}  // namespace sonicle2
