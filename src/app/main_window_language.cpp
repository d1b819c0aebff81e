// The Language menu: choosing a language shows every text of the window in it at once, while a
// run goes on; the choice is remembered for the next start.
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>

#include "app/lesson_panel.h"
#include "app/main_window.h"
#include "app/tools_module.h"
#include "present/accessible_texts.h"
#include "present/texts.h"
#include "present/window_parts.h"

namespace sonicle2 {
namespace {

constexpr char kLanguageKey[] = "language";

QString textOf(const char* key) {
    return QString::fromUtf8(translated(key));
}

QSettings settings() {
    return QSettings(QStringLiteral("sonicle2"), QStringLiteral("sonicle2"));
}

}  // namespace

void applyRememberedLanguage() {
    const QString code = settings().value(QLatin1String(kLanguageKey)).toString();
    if (!code.isEmpty())
        setLanguage(code.toStdString());  // a code this version does not know leaves the default
}

void MainWindow::chooseLanguage(int index) {
    const auto codes = languages();
    if (index < 0 || static_cast<std::size_t>(index) >= codes.size())
        return;
    const char* code = codes[static_cast<std::size_t>(index)];
    setLanguage(code);
    settings().setValue(QLatin1String(kLanguageKey), QString::fromLatin1(code));
    showTextsInLanguage();
}

// Every text the window shows, again from the texts' lookup. The window's parts keep their places.
void MainWindow::showTextsInLanguage() {
    setWindowTitle(QString::fromUtf8(text(Text::WindowTitle)));
    for (const auto& [action, key] : menuTexts_)
        action->setText(textOf(key));
    const QString current = QString::fromUtf8(currentLanguage().data(), currentLanguage().size());
    for (QAction* item : languageGroup_->actions())
        item->setChecked(item->data().toString() == current);

    for (const ControlPart& part : mainWindowControls()) {
        QWidget* widget = findChild<QWidget*>(QString::fromLatin1(part.objectName));
        if (auto* label = qobject_cast<QLabel*>(widget); label && *part.text != '\0') {
            label->setText(textOf(part.text));
            if (!part.keepsBox)
                label->adjustSize();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(textOf(part.text));
        } else if (auto* item = qobject_cast<QRadioButton*>(widget)) {
            item->setText(textOf(part.text));
        }
    }
    showAccessibleTexts();
    // The readouts' units are texts too; each is written anew with its accessible name.
    for (QLabel* readout : {sourceVelocityReadout_, receiverVelocityReadout_, frequencyReadout_})
        readout->clear();
    showReadouts();
    // The tools' tooltips are set as the Tools menu opens, the chart readings as they are pointed
    // at; the graph lays itself out again in its new texts.
    if (lessonPanel_ != nullptr && lessonPanel_->isVisible())
        showLessonPanel();
    // The graph lives in the tools module, which is told the language first; Qt's own event
    // then tells the graph and its parts.
    if (frequencyGraph_ != nullptr) {
        if (ToolsModule* tools = toolsModule())
            tools->setLanguage(currentLanguage());
        QWidget* graph = frequencyGraph_->widget();
        for (QWidget* part : graph->findChildren<QWidget*>()) {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(part, &change);
        }
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(graph, &change);
    }
}

void MainWindow::showAccessibleTexts() {
    for (const AccessibleText& text : mainWindowAccessibleTexts()) {
        if (QWidget* widget = findChild<QWidget*>(QString::fromLatin1(text.objectName))) {
            widget->setAccessibleName(textOf(text.name));
            widget->setAccessibleDescription(textOf(text.description));
        }
    }
}

}  // namespace sonicle2
