// The two message boxes of the Start command. The window layer shows a modal box (during which
// the timer goes on ticking) and returns the button the user chose.
#pragma once

#include <string>

namespace sonicle2 {

enum class MsgDlgType { mtError, mtInformation };
enum class MsgDlgButtons { mbOK, mbYesNo };

// Modal results, numbered as the platform numbers them.
enum class ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual ModalResult MessageDlg(const std::string& text, MsgDlgType type,
                                   MsgDlgButtons buttons) = 0;
};

}  // namespace sonicle2
