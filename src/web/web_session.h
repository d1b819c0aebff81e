// What the page's main window holds behind its controls: the session every front end shares,
// the pictures it shows and what its last frame sounds. The page's script owns the controls and
// the clock; it calls in here for every command and every frame, and reads the pictures' pixels
// straight from memory.
#pragma once

#include <optional>

#include "present/session.h"
#include "render/run_pictures.h"
#include "sound/sound.h"
#include "web/page_numbering.h"

namespace sonicle2 {

class WebSession {
  public:
    Session& session() { return session_; }
    const Session& session() const { return session_; }
    // The run's pulses so far, for the chart readings, the run data and the graph.
    const RunMeasurements& measurements() const { return session_.measurements(); }

    // An accepted Start: the charts are wiped, the scene keeps its last frame until the first
    // tick draws over it.
    void start(MotionOption option);

    // What a frame did to the window.
    struct Frame {
        bool runEnded = false;
        RunPictures::ChartsChanged charts;  // the scene changes with every frame
    };
    // One frame onto the pictures.
    Frame tick();
    // One frame by hand, where the frames stand still but the run could go on (paused, or after
    // an end); nothing (no frame) elsewhere.
    std::optional<Frame> step();

    // What the last frame sounds.
    const TickSound& lastTickSound() const { return lastTickSound_; }

    Picture& picture(PagePicture which);

  private:
    Frame show(const TickResult& result);

    Session session_;
    // In the byte order a browser's canvas takes, so that the page shows them as they are.
    RunPictures pictures_{PixelOrder::Rgba8};
    RunSound runSound_;
    TickSound lastTickSound_;
};

}  // namespace sonicle2
