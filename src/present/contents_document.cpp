#include "present/contents_document.h"

namespace sonicle2 {
namespace {

constexpr RunStyle kBlueItalic{sonicle2::kBlue, true};
constexpr RunStyle kBlackRegular{sonicle2::kBlack, false};
constexpr RunStyle kBlueRegular{sonicle2::kBlue, false};
constexpr RunStyle kRedRegular{sonicle2::kRed, false};

constexpr ContentsWrite styled(RunStyle style, std::string_view text) {
    return {true, style, ContentsWrite::WriteRun, text};
}
constexpr ContentsWrite run(std::string_view text) {
    return {false, kBlackRegular, ContentsWrite::WriteRun, text};
}
constexpr ContentsWrite paragraph(std::string_view text) {
    return {false, kBlackRegular, ContentsWrite::LinesAdd, text};
}

// Spellings ("emmitted", "puls") and spacing are the program's own, kept as written.
constexpr ContentsWrite kWrites[] = {
    styled(kBlueItalic, "The Doppler effect "),
    styled(kBlackRegular, "is the virtual change in frequency of waves emmitted "),
    run("by source, as a result of a relative motion "),
    styled(kBlueRegular, "of receiver "),
    styled(kBlackRegular, "(observer) and a "),
    styled(kRedRegular, "source"),
    styled(kBlackRegular, ". "),
    run("The observer detects waves with a frequency different from that the source emits "),
    run(" (the source frequency does not change). "),
    run("Doppler effect is observed for all type of waves. "),
    run("This program illustrates Doppler effect for sound waves for the case "),
    run("when source and observer move either directly toward or directly away from each other, "),
    run("with speeds slower than the speed of sound."),
    paragraph("This program allows to study frequency shift of the "),
    run("received waves as a function of source and observer velocities. Using "),
    styled(kBlueItalic, "sliders "),
    styled(kBlackRegular, "you can change "),
    run("velocity magnitude (up to 0.6 of wave velocity), velocity sign "),
    run("(i.e. direction of motion), and frequency of emitted waves. "),
    paragraph("With "),
    styled(kBlueItalic, "option "),
    styled(kBlackRegular, "panel you can select a motion mode i.e. "),
    run("whether source and receiver are moving toward or directly away from each other "),
    run("or pass each other (approaching and then receding). "),
    paragraph("You can compare emitted and received frequencies "),
    run("in the panel \"pulses\"."),
    run("Whenever source emits a pulse, a marker is set "),
    run("in the panel - pulses "),
    styled(kRedRegular, "emitted"),
    styled(kBlackRegular, ". Similarly, when puls reaches the receiver "),
    run("a marker is set in the panel - pulses "),
    styled(kBlueRegular, "received"),
};

}  // namespace

std::span<const ContentsWrite> contentsWrites() {
    return kWrites;
}

std::vector<ContentsRun> contentsRuns() {
    std::vector<ContentsRun> runs;
    RunStyle current = kBlackRegular;
    int paragraph = 1;
    for (const ContentsWrite& w : kWrites) {
        if (w.hasStyle)
            current = w.style;
        if (w.kind == ContentsWrite::LinesAdd)
            ++paragraph;
        runs.push_back({paragraph, w.text, current.color, current.italic});
    }
    return runs;
}

}  // namespace sonicle2
