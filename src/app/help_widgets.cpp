/*
 * Builds the pieces of a Help dialog as free functions, at positions the caller gives in the
 * dialog's client coordinates. The widgets made are children of the given parent, which deletes
 * them. fixDialogFrame() sets the frame and position, while keepEnterKey() and isCancelKey() serve
 * the keyboard rules. ClickLabel stands apart and turns a left press and release into one
 * clicked() signal.
 */
#include "help_widgets.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include "app_settings.h"

namespace sonicle2 {

namespace {

// Swallows Enter on the box it watches, so that the key goes no further than the box.
class EnterKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning true withholds the key from the box, and accepting it stops Qt from passing it on
    // to the parent; other events are left alone.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                key->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QFont pixelFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

int pointsToPixels(int points) {
    // Adding 36, half of 72, before the whole-number division rounds to the nearest pixel: 11
    // points give (1056 + 36) / 72 = 15, where the exact value is 14.67. This holds for sizes of
    // zero and above.
    return (points * 96 + 36) / 72;
}

QLabel* staticText(QWidget* parent, const QString& text, int x, int y, int w, int h,
                   const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(x, y, w, h);
    return label;
}

QLabel* pictureStrip(QWidget* parent, int x, int y) {
    auto* image = new QLabel(parent);
    const QPixmap picture(QStringLiteral(":/strip.jpg"));
    image->setPixmap(picture);
    image->setGeometry(x, y, picture.width(), picture.height());
    return image;
}

QLabel* creditLine(QWidget* parent, int x, int y) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(kCreditLine));
    label->setFont(pixelFont(QStringLiteral("Arial"), 11));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(x, y, 99, 28);
    return label;
}

QPushButton* okButton(QDialog* dialog, int x, int y, const QFont& font) {
    auto* button = new QPushButton(QStringLiteral("OK"), dialog);
    button->setFont(font);
    button->setGeometry(x, y, 75, 25);
    button->setDefault(true);
    // The dialog is also the connection's context, so the connection ends with it and the lambda
    // cannot run on a deleted dialog.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
    return button;
}

// To be called before the dialog is shown, because setWindowFlags() hides a window that is already
// visible.
void fixDialogFrame(QDialog* dialog, int width, int height) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(width, height);
    dialog->setBackgroundRole(QPalette::Button);
    dialog->setAutoFillBackground(true);

    QScreen* screen = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window()->screen()
                                                        : QGuiApplication::primaryScreen();
    if (screen != nullptr)
        dialog->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                QSize(width, height), screen->availableGeometry()));
}

void keepEnterKey(QWidget* box) {
    box->installEventFilter(new EnterKeeper(box));
}

// Only tests the key; the caller has to accept the event and keep it from QDialog.
bool isCancelKey(QKeyEvent* event) {
    return event->matches(QKeySequence::Cancel);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        // Having taken the press, the label also gets the release, even when the pointer has left
        // it by then.
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release that follows a press on this label counts. Dragging off before letting go
    // clears pressed_ without a signal, which lets the user back out of a click.
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace sonicle2
