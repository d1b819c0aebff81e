/*
 * Builds one non-modal window and reuses it for each lesson: closing only hides it, and
 * showLesson() replaces the title and text and shows it again.
 */
#include "app/lesson_panel.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "present/texts.h"

namespace sonicle2 {

LessonPanel::LessonPanel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("lessonPanel"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("lessonText"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setFixedWidth(360);
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close =
        buttons->addButton(QString::fromUtf8(text(Text::Close)), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("lessonCloseButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The window keeps to the layout's preferred size. With the text's width fixed at 360, a
    // longer lesson makes it taller, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LessonPanel::showLesson(const QString& title, const QString& text) {
    setWindowTitle(title);
    text_->setText(text);
    show();
    raise();
}

}  // namespace sonicle2
