// The tick and the frame: the clock and the painter of the animation.
#include "arithmetic.h"
#include "simulation.h"
#include "wavefronts.h"

namespace sonicle2 {

TickReport Simulation::Timer1Timer() {
    TickReport report;
    rysuj1(report);
    // simTime is never recomputed from a tick count: its drift in the last bits decides some
    // roundings (emittedCount steps at tick 81 of a 4.0 period, not at tick 80).
    state_.simTime = static_cast<double>(static_cast<ext>(state_.simTime) + state_.timeStep);
    return report;
}

void Simulation::rysuj1(TickReport& report) {
    SimulationState& s = state_;
    s.sourceX = addSat(s.sourceStartX, Round(static_cast<ext>(s.simTime) * s.sourceVelocity));
    s.receiverX = addSat(s.receiverStartX, Round(static_cast<ext>(s.simTime) * s.receiverVelocity));

    // Both bounds are strict: a dot at 5 or at 595 is still on the track.
    const std::int32_t trackEnd = addSat(s.trackLength, 5);
    if (s.sourceX > trackEnd || s.sourceX < 5) {
        stopRun();
        report.stoppedBySource = true;
    }
    if (s.receiverX > trackEnd || s.receiverX < 5) {
        stopRun();
        report.stoppedByReceiver = true;
    }

    s.emittedCount = Trunc(static_cast<ext>(s.simTime) / s.pulsePeriod);

    // The marker of the pulse period now running; every frame of the period draws it again.
    // Past row 479 it falls outside the chart and the run goes on.
    Canvas& emitted = display_.wykres2();
    emitted.setPenWidth(2);
    emitted.setPenColor(clRed);
    const std::int32_t row = addSat(
        Round((static_cast<ext>(s.chartScale) * s.pulsePeriod) * static_cast<ext>(s.emittedCount)),
        2);
    report.markerRow = row;
    emitted.moveTo(10, row);
    emitted.lineTo(40, row);

    std::unique_ptr<FrameBitmap> frameBitmap = display_.newFrameBitmap();
    if (frameBitmap) {
        frameBitmap->setHeight(kSceneHeight);
        frameBitmap->setWidth(kSceneWidth);
        composeScene(*frameBitmap);
    }

    impulsy(report);

    if (frameBitmap)
        display_.drawOnScene(0, 0, *frameBitmap);
}

void Simulation::composeScene(FrameBitmap& frame) {
    SimulationState& s = state_;
    frame.setPenWidth(2);
    frame.setPenColor(clBlack);
    frame.setBrushColor(clBlack);
    frame.rectangle(0, 0, kSceneWidth, kSceneHeight);

    const auto dot = [&](std::int32_t x, Color color) {
        frame.setPenColor(color);
        frame.setBrushColor(color);
        frame.ellipse(subSat(x, s.dotRadius), kTrackRow - s.dotRadius, addSat(x, s.dotRadius),
                      kTrackRow + s.dotRadius);
    };
    dot(s.sourceX, clRed);
    dot(s.receiverX, clAqua);  // on top where the two overlap

    // Wavefronts are outlines only, over the dots.
    frame.setPenColor(clRed);
    frame.setBrushClear();
    frame.setPenWidth(2);
    const auto circle = [&](Wavefront w) {
        frame.ellipse(subSat(w.centerX, w.radius), subSat(kTrackRow, w.radius),
                      addSat(w.centerX, w.radius), addSat(kTrackRow, w.radius));
    };
    // Circles that lie wholly outside the scene or wholly contain it draw no pixel, so they are
    // left out; after long resumed sessions they are nearly all of them, and the old ones are
    // not even computed.
    const auto visible = [this](Wavefront w) { return !skipHidden_ || touchesScene(w); };
    if (const Wavefront first = firstWavefront(s); visible(first))
        circle(first);
    const PulseRange range =
        skipHidden_ ? visiblePulses(s) : PulseRange{1, std::int64_t{s.emittedCount}};
    for (std::int64_t i = range.first; i <= range.last; ++i) {
        const Wavefront w = wavefrontOf(s, i);
        if (visible(w))
            circle(w);
    }
    if (s.emittedCount >= 1) {
        const Wavefront newest = wavefrontOf(s, s.emittedCount);
        s.waveRadius = newest.radius;
        s.waveCenterX = newest.centerX;
    }
}

}  // namespace sonicle2
