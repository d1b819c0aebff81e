// Pieces the two Help windows share: the static texts, the picture strip, the credit line, the
// OK button that closes them and the frame rules of both windows.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QString>

class QDialog;
class QKeyEvent;
class QMouseEvent;

namespace sonicle2 {

// A font of the given face and pixel height (the em height, as the windows are laid out).
QFont pixelFont(const QString& family, int pixelHeight, bool bold = false);

// The pixel height of a font of the given point size, laid out at 96 pixels per inch and rounded
// as a font's Size is (8 points is 11 px, 10 points is 13 px).
int pointsToPixels(int points);

// A fixed text at (x, y) in a w x h box, in the given font and colour, taking no focus.
QLabel* staticText(QWidget* parent, const QString& text, int x, int y, int w, int h,
                   const QFont& font, const QColor& color);

// The 54 x 285 picture strip at (x, y); the parts outside the client area are cut off.
QLabel* pictureStrip(QWidget* parent, int x, int y);

// The maker's credit line, right-justified and wrapped onto two lines, 99 x 28 at (x, y).
QLabel* creditLine(QWidget* parent, int x, int y);

// The default OK button, 75 x 25 at (x, y), that closes the dialog with result 1.
QPushButton* okButton(QDialog* dialog, int x, int y, const QFont& font);

// Fixes a dialog's client size, its title-bar buttons (system menu and close only), its
// background (the button face) and centres it on the screen of its owner.
void fixDialogFrame(QDialog* dialog, int width, int height);

// Lets a read-only text box take Enter itself, so that Enter inside it does nothing rather than
// pressing the dialog's default button.
void keepEnterKey(QWidget* box);

// True for the key that would cancel a dialog (Escape): the Help windows have no cancel button,
// so they swallow it instead of closing.
bool isCancelKey(QKeyEvent* event);

// A label that reports a left click (press and release on the label) and otherwise behaves as a
// plain label: arrow pointer, text in the window-text colour.
class ClickLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace sonicle2
