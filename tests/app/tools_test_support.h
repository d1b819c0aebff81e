// What the Tools menu tests share: the settings a run is started with, Start as a user chooses it,
// the frames a run draws as it ticks, the pulses it records, and a digest of the three pictures.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QImage>
#include <QMetaType>
#include <vector>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "main_window_parts.h"

namespace sonicle2::testing {

// What a run is started with: the three sliders' positions and the option item's index
// (0 approaching, 1 receding, 2 approaching and receding).
struct Settings {
    int source = 0;
    int receiver = 0;
    int frequency = 20;
    int option = 2;
};

// Sets the controls as a user would and chooses Start; the settings never ask a question.
inline void startRun(MainWindowParts& parts, const Settings& settings) {
    parts.sourceSlider->setValue(settings.source);
    parts.receiverSlider->setValue(settings.receiver);
    parts.frequencySlider->setValue(settings.frequency);
    parts.optionItems[settings.option]->click();
    parts.startAction->trigger();
}

// One frame as the test saw it drawn.
struct FrameSeen {
    double time;
    int sourceX;
    int receiverX;
};

// Ticks as the frame timer would until the run stops ticking, noting every frame.
inline std::vector<FrameSeen> runWatching(MainWindowParts& parts, int limit = 5000) {
    std::vector<FrameSeen> frames;
    const Simulation& simulation = parts.window.simulation();
    for (int i = 0; i < limit && parts.frameTimer->isActive(); ++i) {
        const double time = simulation.state().simTime;
        parts.window.tick();
        frames.push_back({time, simulation.state().sourceX, simulation.state().receiverX});
    }
    return frames;
}

inline std::vector<PulseRecord> recordsOf(const MainWindow& window, PulseRecord::Kind kind) {
    std::vector<PulseRecord> found;
    for (const PulseRecord& r : window.measurements().records())
        if (r.kind == kind)
            found.push_back(r);
    return found;
}

// The three pictures of a frame, as one digest.
inline QByteArray frameDigest(const MainWindowParts& parts) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const PictureView* view : {parts.scene, parts.emittedChart, parts.receivedChart}) {
        const QImage image = view->picture().convertToFormat(QImage::Format_RGB32);
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    return hash.result();
}

}  // namespace sonicle2::testing

Q_DECLARE_METATYPE(sonicle2::testing::Settings)
