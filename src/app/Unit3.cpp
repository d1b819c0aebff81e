#include "Unit3.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include "app_settings.h"
#include "contents_document.h"
#include "help_widgets.h"

namespace sonicle2 {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor toQColor(Color color) {
    return QColor(color.r, color.g, color.b);
}

}  // namespace

Tform3::Tform3(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Doppler effect - contents"));
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    fixDialogFrame(this, 421, 317);

    // The address, sized to its text; a plain label that only answers a click.
    Label2 = new ClickLabel(this);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setText(QString::fromUtf8(kDisplayedAddress));
    QFont addressFont = pixelFont(QStringLiteral("Arial"), 11);
    addressFont.setUnderline(true);
    Label2->setFont(addressFont);
    Label2->setToolTip(QString::fromUtf8("Połącz się ze stroną internetową"));
    Label2->move(8, 295);
    Label2->adjustSize();
    connect(Label2, &ClickLabel::clicked, this, &Tform3::Label1Click);

    // The strip's top 3 rows lie above the client area.
    Image1 = pictureStrip(this, 0, -3);
    Label3 = creditLine(this, 314, 284);
    OKButton = okButton(this, 199, 284, font());

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setGeometry(60, 53, 353, 204);
    RichEdit1->setFont(pixelFont(QStringLiteral("Times New Roman"), 13));
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keepEnterKey(RichEdit1);

    StaticText8 = staticText(this, QStringLiteral("Freeware"), 56, 263, 47, 17,
                             pixelFont(QStringLiteral("Arial"), 10), QColor(255, 0, 0));
    StaticText2 = staticText(this, QStringLiteral("Physics"), 288, 17, 97, 30,
                             pixelFont(QStringLiteral("Verdana"), 22, true), QColor(128, 0, 0));
    StaticText1 = staticText(this, QStringLiteral("Doppler effect"), 60, 29, 98, 18,
                             pixelFont(QStringLiteral("Verdana"), 12, true), QColor(0, 0, 0));

    RichEdit1->setAccessibleName(QStringLiteral("Contents"));
    RichEdit1->setAccessibleDescription(
        QStringLiteral("An explanation of the Doppler effect and of the main window's controls"));
    // A mouse click opens the address; it is named here so that it can also be read and typed.
    Label2->setAccessibleName(QStringLiteral("Home page: ") + Label2->text());
    Label2->setAccessibleDescription(
        QStringLiteral("The program's web address; a click opens it in the web browser"));
    Image1->setAccessibleName(QStringLiteral("Picture strip"));
    Image1->setAccessibleDescription(QStringLiteral("A decorative picture"));
    Label3->setAccessibleDescription(QStringLiteral("The maker's credit line"));
    OKButton->setAccessibleDescription(QStringLiteral("Closes the Contents window"));
    StaticText8->setAccessibleDescription(QStringLiteral("How the program is distributed"));
    StaticText2->setAccessibleDescription(QStringLiteral("The subject"));
    StaticText1->setAccessibleDescription(QStringLiteral("The program's title"));

    setTabOrder(OKButton, RichEdit1);
    OKButton->setFocus();

    FormCreate();
    // Building the text leaves the caret at its end; the reader starts at its beginning.
    RichEdit1->moveCursor(QTextCursor::Start);
}

void Tform3::FormCreate() {
    SetRunFont(kContentsCharset, toQString(kContentsFace), kContentsPointSize);
    WriteRun(QString());
    for (const ContentsWrite& write : contentsWrites()) {
        if (write.hasStyle)
            SetRunStyle(toQColor(write.style.color), write.style.italic);
        if (write.kind == ContentsWrite::LinesAdd)
            LinesAdd(toQString(write.text));
        else
            WriteRun(toQString(write.text));
    }
}

void Tform3::Label1Click() {
    // A browser that cannot be started changes nothing here: the result is not looked at.
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(homePageAddress)));
}

void Tform3::keyPressEvent(QKeyEvent* event) {
    if (isCancelKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tform3::SetRunFont([[maybe_unused]] int charset, const QString& face, int points) {
    // Qt's text is Unicode throughout, so there is no character set to choose.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{face});
    QTextCursor caret = RichEdit1->textCursor();
    caret.mergeCharFormat(format);
    RichEdit1->setTextCursor(caret);

    // The box's own font size is the size of all of its text.
    QFont boxFont = RichEdit1->font();
    boxFont.setPixelSize(pointsToPixels(points));
    RichEdit1->setFont(boxFont);
}

void Tform3::SetRunStyle(const QColor& color, bool italic) {
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    QTextCursor caret = RichEdit1->textCursor();
    caret.mergeCharFormat(format);
    RichEdit1->setTextCursor(caret);
}

void Tform3::WriteRun(const QString& text) {
    QTextCursor caret = RichEdit1->textCursor();
    caret.insertText(text);
    RichEdit1->setTextCursor(caret);
}

void Tform3::LinesAdd(const QString& text) {
    // A fresh cursor at the end carries no pending format: it writes in the format of the text
    // before it.
    QTextCursor caret(RichEdit1->document());
    caret.movePosition(QTextCursor::End);
    const QTextCharFormat before = caret.charFormat();
    caret.insertBlock(caret.blockFormat(), before);
    caret.insertText(text, before);
    RichEdit1->setTextCursor(caret);
}

}  // namespace sonicle2
