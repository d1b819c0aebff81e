// The Start command's message boxes as Qt message boxes. They are modal, and the timer goes on
// ticking behind them.
#pragma once

#include <QWidget>

#include "dialogs.h"

namespace sonicle2 {

class QtDialogs final : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    ModalResult MessageDlg(const std::string& text, MsgDlgType type,
                           MsgDlgButtons buttons) override;

  private:
    QWidget* parent_;
};

}  // namespace sonicle2
