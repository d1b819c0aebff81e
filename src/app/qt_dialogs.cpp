/*
 * Shows a message box over the parent widget, blocks until it is closed and turns the answer into
 * a ModalResult.
 */
#include "qt_dialogs.h"

#include <QMessageBox>

namespace sonicle2 {

ModalResult QtDialogs::MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons) {
    const bool error = type == MsgDlgType::mtError;
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information,
                    error ? QStringLiteral("Error") : QStringLiteral("Information"),
                    QString::fromStdString(text), QMessageBox::NoButton, parent_);
    box.setObjectName(error ? "errorBox" : "questionBox");
    if (buttons == MsgDlgButtons::mbOK) {
        box.setStandardButtons(QMessageBox::Ok);
        // The result is not read: however the box closes, the answer is mrOk.
        box.exec();
        return ModalResult::mrOk;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the close box answer No.
    box.setEscapeButton(QMessageBox::No);
    // Any result but No counts as Yes, so dismissal relies on the escape button above.
    return box.exec() == QMessageBox::No ? ModalResult::mrNo : ModalResult::mrYes;
}

}  // namespace sonicle2
