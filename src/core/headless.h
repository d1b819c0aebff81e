// Stand-ins for the window layer where there is no window: the trace tool, the benchmarks.
#pragma once

#include <memory>
#include <string>

#include "canvas.h"
#include "dialogs.h"

namespace sonicle2 {

// A bitmap that draws nothing.
class NullBitmap final : public FrameBitmap {
  public:
    void setPenWidth(int) override {}
    void setPenColor(Color) override {}
    void setBrushColor(Color) override {}
    void setBrushClear() override {}
    void rectangle(int, int, int, int) override {}
    void ellipse(int, int, int, int) override {}
    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    void setHeight(int) override {}
    void setWidth(int) override {}
};

// Images that keep nothing. With composeFrames false there is no scene at all and the frame
// composes nothing (the trace tool); with it true every frame is composed on a NullBitmap (the
// simulation's own share of a tick).
class HeadlessDisplay final : public Display {
  public:
    explicit HeadlessDisplay(bool composeFrames) : composeFrames_(composeFrames) {}
    Canvas& wykres1() override { return canvas_; }
    Canvas& wykres2() override { return canvas_; }
    Canvas& wykres3() override { return canvas_; }
    std::unique_ptr<FrameBitmap> newFrameBitmap() override {
        return composeFrames_ ? std::make_unique<NullBitmap>() : nullptr;
    }
    void drawOnScene(int, int, FrameBitmap&) override {}

  private:
    bool composeFrames_;
    NullBitmap canvas_;
};

// Answers every question Yes (or No, if told so) and remembers the text of the last box.
class AnsweringDialogs final : public Dialogs {
  public:
    explicit AnsweringDialogs(bool answerYes = true) : answerYes_(answerYes) {}
    ModalResult MessageDlg(const std::string& text, MsgDlgType, MsgDlgButtons buttons) override {
        shown = text;
        if (buttons == MsgDlgButtons::mbOK)
            return ModalResult::mrOk;
        return answerYes_ ? ModalResult::mrYes : ModalResult::mrNo;
    }
    std::string shown;

  private:
    bool answerYes_;
};

}  // namespace sonicle2
