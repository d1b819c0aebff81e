#include "app/contents_dialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include "app/link_label.h"
#include "app/pixel_font.h"
#include "app_settings.h"
#include "present/contents_document.h"

namespace sonicle2 {
namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ContentsDialog::ContentsDialog(QWidget* owner)
    : HelpDialog(owner, textOf(HelpText::ContentsTitle), contentsWindowParts()) {
    // The address, sized to its text; a plain label that only answers a click.
    const HelpPart& addressPart = part(HelpPartKind::Address);
    auto* address = new LinkLabel(this);
    address->setObjectName(QString::fromLatin1(addressPart.objectName));
    address->setTextFormat(Qt::PlainText);
    address->setText(QString::fromUtf8(kDisplayedAddress));
    QFont addressFont = pixelFont(QStringLiteral("Arial"), 11);
    addressFont.setUnderline(true);
    address->setFont(addressFont);
    address->setToolTip(textOf(HelpText::AddressToolTip));
    address->move(addressPart.box.x, addressPart.box.y);
    address->adjustSize();
    connect(address, &LinkLabel::clicked, this, &ContentsDialog::openHomePage);
    // A mouse click opens the address; it is named here so that it can also be read and typed.
    address->setAccessibleName(textOf(HelpText::AddressNamePrefix) + address->text());
    address->setAccessibleDescription(textOf(HelpText::AddressDescription));

    addPictureStrip();
    addCreditLine();
    QPushButton* ok = addOkButton();
    ok->setAccessibleDescription(textOf(HelpText::ContentsOkDescription));

    const HelpPart& textPart = part(HelpPartKind::ContentsText);
    helpText_ = new QTextEdit(this);
    helpText_->setObjectName(QString::fromLatin1(textPart.objectName));
    helpText_->setGeometry(boxOf(textPart));
    helpText_->setFont(pixelFont(QStringLiteral("Times New Roman"), 13));
    helpText_->setReadOnly(true);
    helpText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    helpText_->setLineWrapMode(QTextEdit::WidgetWidth);
    helpText_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    helpText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    helpText_->setAccessibleName(textOf(HelpText::ContentsTextName));
    helpText_->setAccessibleDescription(textOf(HelpText::ContentsTextDescription));
    keepEnterKey(helpText_);

    addFixedTexts();

    setTabOrder(ok, helpText_);
    ok->setFocus();

    writeHelpText();
    // Writing the text leaves the caret at its end; the reader starts at its beginning.
    helpText_->moveCursor(QTextCursor::Start);
}

// Replays the document's writes: a style before some runs, each run continuing the paragraph
// or starting a new one, which takes the format of the text before it.
void ContentsDialog::writeHelpText() {
    QTextCharFormat face;
    face.setFontFamilies(QStringList{toQString(kContentsFace)});
    QTextCursor caret = helpText_->textCursor();
    caret.mergeCharFormat(face);
    // The box's own font size is the size of all of its text.
    QFont boxFont = helpText_->font();
    boxFont.setPixelSize(pointsToPixels(kContentsPointSize));
    helpText_->setFont(boxFont);

    for (const ContentsWrite& write : contentsWrites()) {
        if (write.hasStyle) {
            QTextCharFormat style;
            const Rgb c = write.style.color;
            style.setForeground(QBrush(QColor(c.r, c.g, c.b)));
            style.setFontWeight(QFont::Normal);
            style.setFontItalic(write.style.italic);
            style.setFontUnderline(false);
            style.setFontStrikeOut(false);
            caret.mergeCharFormat(style);
        }
        if (write.kind == ContentsWrite::LinesAdd) {
            // A fresh caret at the end carries no pending format.
            caret = QTextCursor(helpText_->document());
            caret.movePosition(QTextCursor::End);
            const QTextCharFormat before = caret.charFormat();
            caret.insertBlock(caret.blockFormat(), before);
            caret.insertText(toQString(write.text), before);
        } else {
            caret.insertText(toQString(write.text));
        }
    }
    helpText_->setTextCursor(caret);
}

void ContentsDialog::openHomePage() {
    // A browser that cannot be started changes nothing here: the result is not looked at.
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(homePageAddress)));
}

}  // namespace sonicle2
