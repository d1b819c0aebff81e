// The Contents window: a formatted explanation of the Doppler effect and of the main window's
// controls, with the maker's web address below it.
#pragma once

#include "app/help_dialog.h"

class QTextEdit;

namespace sonicle2 {

class ContentsDialog : public HelpDialog {
    Q_OBJECT
  public:
    explicit ContentsDialog(QWidget* owner);

    // Opens the maker's home page in the default browser (a click on the address).
    void openHomePage();

  private:
    void writeHelpText();

    QTextEdit* helpText_;
};

}  // namespace sonicle2
