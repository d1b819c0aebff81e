// The About window: who made the program and on what terms it may be used.
#pragma once

#include "app/help_dialog.h"

namespace sonicle2 {

class AboutDialog : public HelpDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* owner);
};

}  // namespace sonicle2
