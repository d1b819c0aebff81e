#include "app/about_dialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/pixel_font.h"

namespace sonicle2 {
namespace {

// The author's credit, then the terms of use, broken by hand to fit the box.
constexpr const char* kTermsLines[] = {
    "sonicle2 - written by the sonicle2 developers.",
    "This program is freeware. You may copy it freely and use",
    "it in non-commercial products, on the condition that its",
    "author is credited. The program must not be resold. It is",
    "provided as is, and its authors accept no liability for",
    "any consequential, special, incidental or indirect",
    "damages of any kind that may arise from the performance",
    "or from the use of this program. The program has been",
    "written with great care, but nevertheless it is not",
    "warranted in any way to be entirely free of errors.",
};

}  // namespace

AboutDialog::AboutDialog(QWidget* owner)
    : HelpDialog(owner, QStringLiteral("About"), QSize(396, 265), 9) {
    setObjectName(QStringLiteral("form2"));
    // The strip's bottom 20 rows lie below the client area.
    addPictureStrip(QPoint(0, 0));
    addCreditLine("Label2", QPoint(289, 233));
    QPushButton* ok = addOkButton(QPoint(175, 233));
    ok->setAccessibleDescription(QStringLiteral("Closes the About window"));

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
    QStringList lines;
    for (const char* line : kTermsLines)
        lines << QString::fromUtf8(line);
    terms->setPlainText(lines.join(QLatin1Char('\n')));
    terms->setAccessibleName(QStringLiteral("Terms of use"));
    terms->setAccessibleDescription(
        QStringLiteral("The author's credit and the terms on which the program may be used"));
    keepEnterKey(terms);

    addFixedTexts({QRect(79, 244, 52, 18), 11, "StaticText1", QRect(293, 44, 97, 30), "StaticText2",
                   QRect(79, 56, 98, 18)});

    setTabOrder(ok, terms);
    ok->setFocus();
}

}  // namespace sonicle2
