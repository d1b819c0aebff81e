/*
 * Builds a fixed-layout About dialog entirely in its constructor: helper functions supply the
 * picture strip, credit line, OK button and static texts, while the terms box is set up here from
 * kMemoLines. Positions are pixel coordinates laid out for a 396 by 265 window. Once it is built,
 * only key handling remains: keyPressEvent filters cancel keys before QDialog can act on them.
 */
#include "Unit2.h"

#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>

#include "help_widgets.h"

namespace sonicle2 {

namespace {

// The author's credit, then the terms of use, broken by hand to fit the box.
constexpr const char* kMemoLines[] = {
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

Tform2::Tform2(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("About"));
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 9));
    fixDialogFrame(this, 396, 265);

    // The strip's bottom 20 rows lie below the client area.
    Image1 = pictureStrip(this, 0, 0);
    Label2 = creditLine(this, 289, 233);
    OKButton = okButton(this, 175, 233, font());

    Memo1 = new QPlainTextEdit(this);
    // The box ends at x = 79 + 309 = 388 and y = 80 + 147 = 227, leaving 8 pixels to the right
    // edge and 6 above the button row at y = 233.
    Memo1->setGeometry(79, 80, 309, 147);
    Memo1->setFont(pixelFont(QStringLiteral("Arial"), 11));
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    Memo1->setPalette(palette);
    Memo1->setReadOnly(true);
    // Has to follow setReadOnly, which sets the interaction flags itself and would overwrite
    // these.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With both scroll bars off nothing shows that text is cut off, so the ten lines must fit the
    // box's height.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList lines;
    for (const char* line : kMemoLines)
        lines << QString::fromUtf8(line);
    // Newlines go only between the lines, so no empty line follows the last one.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    keepEnterKey(Memo1);

    StaticText8 = staticText(this, QStringLiteral("Freeware"), 79, 244, 52, 18,
                             pixelFont(QStringLiteral("Arial"), 11), QColor(255, 0, 0));
    StaticText1 = staticText(this, QStringLiteral("Physics"), 293, 44, 97, 30,
                             pixelFont(QStringLiteral("Verdana"), 22, true), QColor(128, 0, 0));
    StaticText2 = staticText(this, QStringLiteral("Doppler effect"), 79, 56, 98, 18,
                             pixelFont(QStringLiteral("Verdana"), 12, true), QColor(0, 0, 0));

    Memo1->setAccessibleName(QStringLiteral("Terms of use"));
    Memo1->setAccessibleDescription(
        QStringLiteral("The author's credit and the terms on which the program may be used"));
    Image1->setAccessibleName(QStringLiteral("Picture strip"));
    Image1->setAccessibleDescription(QStringLiteral("A decorative picture"));
    Label2->setAccessibleDescription(QStringLiteral("The maker's credit line"));
    OKButton->setAccessibleDescription(QStringLiteral("Closes the About window"));
    StaticText8->setAccessibleDescription(QStringLiteral("How the program is distributed"));
    StaticText1->setAccessibleDescription(QStringLiteral("The subject"));
    StaticText2->setAccessibleDescription(QStringLiteral("The program's title"));

    setTabOrder(OKButton, Memo1);
    OKButton->setFocus();
}

void Tform2::keyPressEvent(QKeyEvent* event) {
    // A key that isCancelKey matches is accepted and goes no further, so QDialog's own handling,
    // which rejects the dialog on Escape, never sees it. Other keys keep their usual effect.
    if (isCancelKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace sonicle2
