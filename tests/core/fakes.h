// Plain C++ stand-ins for the window layer: a display that records every drawing call as text,
// message boxes answered by the test, and a harness that starts a run and ticks it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "placement.h"
#include "simulation.h"

namespace sonicle2::testing {

// Records calls as "pen 2", "color 255,0,0", "brush 0,0,0", "clear", "rect 0 0 60 480",
// "ellipse ...", "move 10 2", "line 40 2".
class RecordingCanvas : public FrameBitmap {
  public:
    void setPenWidth(int w) override { add("pen " + std::to_string(w)); }
    void setPenColor(Color c) override { add("color " + rgb(c)); }
    void setBrushColor(Color c) override { add("brush " + rgb(c)); }
    void setBrushClear() override { add("clear"); }
    void rectangle(int a, int b, int c, int d) override { add("rect " + four(a, b, c, d)); }
    void ellipse(int a, int b, int c, int d) override { add("ellipse " + four(a, b, c, d)); }
    void moveTo(int x, int y) override { add("move " + two(x, y)); }
    void lineTo(int x, int y) override { add("line " + two(x, y)); }
    void setHeight(int h) override { add("height " + std::to_string(h)); }
    void setWidth(int w) override { add("width " + std::to_string(w)); }

    std::vector<std::string> calls;

  private:
    void add(std::string call) { calls.push_back(std::move(call)); }
    static std::string rgb(Color c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    static std::string two(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    static std::string four(int a, int b, int c, int d) { return two(a, b) + " " + two(c, d); }
};

class RecordingDisplay : public Display {
  public:
    Canvas& wykres1() override { return scene; }
    Canvas& wykres2() override { return emitted; }
    Canvas& wykres3() override { return received; }
    std::unique_ptr<FrameBitmap> newFrameBitmap() override {
        return composeFrames ? std::make_unique<RecordingCanvas>() : nullptr;
    }
    void drawOnScene(int x, int y, FrameBitmap& bitmap) override {
        lastFrame = static_cast<RecordingCanvas&>(bitmap).calls;
        scene.calls.push_back("draw " + std::to_string(x) + " " + std::to_string(y));
    }

    bool composeFrames = true;
    RecordingCanvas scene, emitted, received;
    std::vector<std::string> lastFrame;  // the calls of the last frame copied to the scene
};

class ScriptedDialogs : public Dialogs {
  public:
    struct Box {
        std::string text;
        MsgDlgType type;
        MsgDlgButtons buttons;
    };
    ModalResult MessageDlg(const std::string& text, MsgDlgType type,
                           MsgDlgButtons buttons) override {
        shown.push_back({text, type, buttons});
        if (whileOpen)
            whileOpen();
        return buttons == MsgDlgButtons::mbOK ? ModalResult::mrOk : answer;
    }
    ModalResult answer = ModalResult::mrYes;
    std::vector<Box> shown;
    std::function<void()> whileOpen;  // what happens behind the modal box (timer ticks)
};

struct Harness {
    RecordingDisplay display;
    ScriptedDialogs dialogs;
    Simulation sim{display, dialogs};

    Harness() { sim.FormCreate(); }

    // Sets the controls as a user would and chooses Start.
    StartOutcome start(int source, int receiver, int frequency, int option) {
        if (source != sim.panel().suwakv1Position)
            sim.suwakv1Change(source);
        if (receiver != sim.panel().suwakv2Position)
            sim.suwakv2Change(receiver);
        if (frequency != sim.panel().suwakfPosition)
            sim.suwakfChange(frequency);
        sim.selectOption(option);
        return sim.Start1Click();
    }

    struct Arrival {
        int tick;
        int offset;
        friend bool operator==(const Arrival&, const Arrival&) = default;
    };

    // Ticks until the timer goes off; returns the arrivals and the last tick drawn.
    std::vector<Arrival> runToEnd(int& lastTick, int firstTick = 0) {
        std::vector<Arrival> arrivals;
        int tick = firstTick;
        for (; sim.panel().Timer1; ++tick) {
            const TickReport r = sim.Timer1Timer();
            if (r.arrived)
                arrivals.push_back({tick, r.arrivalOffset});
            lastTick = tick;
        }
        return arrivals;
    }
};

}  // namespace sonicle2::testing

namespace sonicle2::testing {

// Counts the drawing calls on each surface instead of recording them: cheap enough for
// millions of frames.
class CountingCanvas : public FrameBitmap {
  public:
    void setPenWidth(int) override { ++calls; }
    void setPenColor(Color) override { ++calls; }
    void setBrushColor(Color) override { ++calls; }
    void setBrushClear() override { ++calls; }
    void rectangle(int, int, int, int) override { ++calls; }
    void ellipse(int, int, int, int) override { ++calls, ++ellipses; }
    void moveTo(int, int) override { ++calls; }
    void lineTo(int, int) override { ++calls; }
    void setHeight(int) override { ++calls; }
    void setWidth(int) override { ++calls; }
    long calls = 0;
    long ellipses = 0;
};

class CountingDisplay : public Display {
  public:
    Canvas& wykres1() override { return scene; }
    Canvas& wykres2() override { return emitted; }
    Canvas& wykres3() override { return received; }
    std::unique_ptr<FrameBitmap> newFrameBitmap() override {
        ++frames;
        return std::make_unique<CountingCanvas>();
    }
    void drawOnScene(int, int, FrameBitmap&) override { ++scene.calls; }

    CountingCanvas scene, emitted, received;
    long frames = 0;
};

}  // namespace sonicle2::testing
