// What the two Help windows (Contents and About) share: a fixed frame centred on the screen in
// the button-face colour, the picture strip down the left edge, the title texts, "Freeware", the
// maker's credit line and the default OK button that closes the window with result 1. There is
// no cancel button, so Escape closes nothing.
#pragma once

#include <QDialog>

#include "present/help_texts.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace sonicle2 {

class HelpDialog : public QDialog {
    Q_OBJECT
  protected:
    HelpDialog(QWidget* owner, const QString& title, QSize clientSize, int windowFontPixels);

    // Where a window puts its fixed texts: "Freeware" in red, "Physics" in maroon and the title
    // "Doppler effect" in black. The two windows name the last two differently.
    struct FixedTextPlaces {
        QRect freeware;
        int freewarePixels;
        const char* physicsName;
        QRect physics;
        const char* titleName;
        QRect title;
    };
    void addFixedTexts(const FixedTextPlaces& places);
    // The 54 x 285 picture strip at a position; what lies outside the client area is cut off.
    QLabel* addPictureStrip(QPoint position);
    // The credit line, right-justified and wrapped onto two lines, 99 x 28.
    QLabel* addCreditLine(const char* objectName, QPoint position);
    // The default OK button, 75 x 25, in the window's font.
    QPushButton* addOkButton(QPoint position);

    // Lets a read-only text box take Enter itself, so that Enter inside it does not press OK.
    static void keepEnterKey(QWidget* box);

    void keyPressEvent(QKeyEvent* event) override;

    // A text of the Help windows from the core.
    static QString textOf(HelpText which);

  private:
    // A fixed text in a box, taking no focus, in its own colour.
    QLabel* addStaticText(const char* objectName, const QString& text, QRect box, const QFont& font,
                          const QColor& colour);
};

}  // namespace sonicle2
