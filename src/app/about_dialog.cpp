/*
 * Builds the About window on HelpDialog: the base constructor takes the title and the window's
 * parts, its helpers add the shared pieces, and the terms box is made here. Wording comes from
 * textOf and the box's place from its part, so neither is written out in this code.
 */
#include "app/about_dialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/pixel_font.h"

namespace sonicle2 {
AboutDialog::AboutDialog(QWidget* owner)
    : HelpDialog(owner, textOf(HelpText::AboutTitle), aboutWindowParts()) {
    addPictureStrip();
    addCreditLine();
    QPushButton* ok = addOkButton();
    ok->setAccessibleDescription(textOf(HelpText::AboutOkDescription));

    const HelpPart& termsPart = part(HelpPartKind::Terms);
    auto* terms = new QPlainTextEdit(this);
    terms->setObjectName(QString::fromLatin1(termsPart.objectName));
    terms->setGeometry(boxOf(termsPart));
    terms->setFont(pixelFont(QStringLiteral("Arial"), 11));
    QPalette palette = terms->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    terms->setPalette(palette);
    terms->setReadOnly(true);
    // Set after setReadOnly, which replaces the interaction flags with its own.
    terms->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    terms->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // No scroll bar hints at hidden text, so longer terms need a larger box.
    terms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    terms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    terms->setPlainText(textOf(HelpText::Terms));
    terms->setAccessibleName(textOf(HelpText::TermsName));
    terms->setAccessibleDescription(textOf(HelpText::TermsDescription));
    keepEnterKey(terms);

    addFixedTexts();

    setTabOrder(ok, terms);
    ok->setFocus();
}

}  // namespace sonicle2
