#include "app/about_dialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/pixel_font.h"

namespace sonicle2 {
AboutDialog::AboutDialog(QWidget* owner)
    : HelpDialog(owner, textOf(HelpText::AboutTitle), QSize(396, 265), 9) {
    setObjectName(QStringLiteral("form2"));
    // The strip's bottom 20 rows lie below the client area.
    addPictureStrip(QPoint(0, 0));
    addCreditLine("Label2", QPoint(289, 233));
    QPushButton* ok = addOkButton(QPoint(175, 233));
    ok->setAccessibleDescription(textOf(HelpText::AboutOkDescription));

    auto* terms = new QPlainTextEdit(this);
    terms->setObjectName(QStringLiteral("Memo1"));
    terms->setGeometry(79, 80, 309, 147);
    terms->setFont(pixelFont(QStringLiteral("Arial"), 11));
    QPalette palette = terms->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    terms->setPalette(palette);
    terms->setReadOnly(true);
    terms->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    terms->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    terms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    terms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    terms->setPlainText(textOf(HelpText::Terms));
    terms->setAccessibleName(textOf(HelpText::TermsName));
    terms->setAccessibleDescription(textOf(HelpText::TermsDescription));
    keepEnterKey(terms);

    addFixedTexts({QRect(79, 244, 52, 18), 11, "StaticText1", QRect(293, 44, 97, 30), "StaticText2",
                   QRect(79, 56, 98, 18)});

    setTabOrder(ok, terms);
    ok->setFocus();
}

}  // namespace sonicle2
