// What the two Help windows (Contents and About) share: a fixed frame centred on the screen in
// the button-face colour, the picture strip down the left edge, the title texts, "Freeware", the
// maker's credit line and the default OK button that closes the window with result 1. There is
// no cancel button, so Escape closes nothing.
#pragma once

#include <QDialog>
#include <span>

#include "present/help_parts.h"
#include "present/help_texts.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace sonicle2 {

class HelpDialog : public QDialog {
    Q_OBJECT
  protected:
    // The window with the parts of its table: its object name, client size and font.
    HelpDialog(QWidget* owner, const QString& title, std::span<const HelpPart> parts);

    // The window's part of a kind, from its table.
    const HelpPart& part(HelpPartKind kind) const { return *helpPart(parts_, kind); }
    static QRect boxOf(const HelpPart& part);

    // "Freeware" in red, "Physics" in maroon and the title "Doppler effect" in black.
    void addFixedTexts();
    // The picture strip; what lies outside the client area is cut off.
    QLabel* addPictureStrip();
    // The credit line, right-justified and wrapped onto two lines.
    QLabel* addCreditLine();
    // The default OK button, in the window's font.
    QPushButton* addOkButton();

    // Lets a read-only text box take Enter itself, so that Enter inside it does not press OK.
    static void keepEnterKey(QWidget* box);

    void keyPressEvent(QKeyEvent* event) override;

    // A text of the Help windows from the core.
    static QString textOf(HelpText which);

  private:
    std::span<const HelpPart> parts_;
    // A fixed text in a box, taking no focus, in its own colour.
    QLabel* addStaticText(const char* objectName, const QString& text, QRect box, const QFont& font,
                          const QColor& colour);
};

}  // namespace sonicle2
