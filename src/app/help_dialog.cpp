/*
 * Builds the frame and the common pieces of a Help window from a table of parts. The constructor
 * sets up the window from the table's Window part; a derived class then calls the add methods for
 * the pieces it wants, and each looks up its own part for the object name and position. The pieces
 * are children of the dialog, so Qt deletes them with it. OK closes with result 1, while the
 * Cancel key is swallowed in keyPressEvent().
 */
#include "app/help_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "app/pixel_font.h"
#include "app_settings.h"
#include "present/texts.h"

namespace sonicle2 {
namespace {

// Swallows Enter on the box it watches, so that the key goes no further than the box.
class EnterKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Return is the main key and Enter the one on the number pad, so both are caught. Returning
    // true keeps the key from the box itself, and accepting it keeps Qt from offering it to the
    // parent dialog, where it would press the default button. Other events pass through, so
    // scrolling and copying by keyboard still work.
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

// The span is kept, not copied, so the table must outlive the dialog. It must also hold a Window
// part, since part() dereferences what the lookup returns.
HelpDialog::HelpDialog(QWidget* owner, const QString& title, std::span<const HelpPart> parts)
    : QDialog(owner), parts_(parts) {
    const HelpPart& window = part(HelpPartKind::Window);
    const QSize clientSize(window.box.width, window.box.height);
    setObjectName(QString::fromLatin1(window.objectName));
    setWindowTitle(title);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), window.fontPixels));
    // Fixed size, system menu and close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // Without an owner the primary screen is used, and with no screen at all the position is left
    // to the window system. The available area leaves out task bars and the like: 400 x 300 in an
    // available 1920 x 1040 at the origin lands at (760, 370).
    QScreen* screen =
        owner != nullptr ? owner->window()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, clientSize,
                                        screen->availableGeometry()));
}

QLabel* HelpDialog::addStaticText(const char* objectName, const QString& text, QRect box,
                                  const QFont& font, const QColor& colour) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    // A label takes its parent's roles: on the button-face background it would paint its text in
    // the button-text colour, whatever its own window-text colour is.
    label->setForegroundRole(QPalette::WindowText);
    // The palette is a copy: it is changed in one role and set back, so the other colours stay as
    // inherited.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(box);
    return label;
}

QRect HelpDialog::boxOf(const HelpPart& part) {
    return QRect(part.box.x, part.box.y, part.box.width, part.box.height);
}

// The Freeware text takes its font height from the table, while the heights of the other two are
// fixed here. A change of the table's fontPixels therefore does not reach those two.
void HelpDialog::addFixedTexts() {
    const HelpPart& freeware = part(HelpPartKind::Freeware);
    const HelpPart& physics = part(HelpPartKind::Physics);
    const HelpPart& title = part(HelpPartKind::ProgramTitle);
    addStaticText(freeware.objectName, textOf(HelpText::Freeware), boxOf(freeware),
                  pixelFont(QStringLiteral("Arial"), freeware.fontPixels), QColor(255, 0, 0))
        ->setAccessibleDescription(textOf(HelpText::FreewareDescription));
    addStaticText(physics.objectName, textOf(HelpText::Physics), boxOf(physics),
                  pixelFont(QStringLiteral("Verdana"), 22, true), QColor(128, 0, 0))
        ->setAccessibleDescription(textOf(HelpText::PhysicsDescription));
    addStaticText(title.objectName, textOf(HelpText::ProgramTitle), boxOf(title),
                  pixelFont(QStringLiteral("Verdana"), 12, true), QColor(0, 0, 0))
        ->setAccessibleDescription(textOf(HelpText::ProgramTitleDescription));
}

QLabel* HelpDialog::addPictureStrip() {
    const HelpPart& strip = part(HelpPartKind::PictureStrip);
    auto* image = new QLabel(this);
    image->setObjectName(QString::fromLatin1(strip.objectName));
    const QPixmap picture(QStringLiteral(":/strip.jpg"));
    image->setPixmap(picture);
    // Only the position comes from the table; the size is the picture's own, so the strip is shown
    // unscaled.
    image->setGeometry(QRect(QPoint(strip.box.x, strip.box.y), picture.size()));
    // A label with a picture has no text for a screen reader to speak, so it gets a name as well
    // as a description.
    image->setAccessibleName(textOf(HelpText::PictureStripName));
    image->setAccessibleDescription(textOf(HelpText::PictureStripDescription));
    return image;
}

QLabel* HelpDialog::addCreditLine() {
    const HelpPart& credit = part(HelpPartKind::CreditLine);
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(credit.objectName));
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(kCreditLine));
    label->setFont(pixelFont(QStringLiteral("Arial"), 11));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(boxOf(credit));
    label->setAccessibleDescription(textOf(HelpText::CreditLineDescription));
    return label;
}

QPushButton* HelpDialog::addOkButton() {
    const HelpPart& ok = part(HelpPartKind::OkButton);
    auto* button = new QPushButton(QString::fromUtf8(text(Text::Ok)), this);
    button->setObjectName(QString::fromLatin1(ok.objectName));
    // font() is the dialog's font, set in the constructor, so the button follows the window's
    // table entry.
    button->setFont(font());
    button->setGeometry(boxOf(ok));
    button->setDefault(true);
    // Result 1 is QDialog::Accepted, which a caller of exec() gets back.
    connect(button, &QPushButton::clicked, this, [this] { done(1); });
    return button;
}

// The filter is a child of the box and so is deleted along with it.
void HelpDialog::keepEnterKey(QWidget* box) {
    box->installEventFilter(new EnterKeeper(box));
}

QString HelpDialog::textOf(HelpText which) {
    return QString::fromUtf8(helpText(which));
}

void HelpDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog would answer this key by rejecting the dialog, so it must be taken before the base
    // class sees it. Other keys go on to QDialog, which lets Enter press the default button.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace sonicle2
