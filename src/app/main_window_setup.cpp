// Set-ups and lessons: the controls and the tools as one line of text on the clipboard, from
// it, from the command line, and from the Lessons menu with the lesson's panel.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <string_view>
#include <variant>

#include "app/lesson_panel.h"
#include "app/main_window.h"
#include "app/tools_module.h"
#include "present/lessons.h"
#include "present/texts.h"
#include "present/window_parts.h"

namespace sonicle2 {

RunSetup MainWindow::currentSetup() const {
    RunSetup setup;
    setup.option = selectedOption();
    setup.sourcePosition = sourceVelocitySlider_->value();
    setup.receiverPosition = receiverVelocitySlider_->value();
    setup.frequencyPosition = frequencySlider_->value();
    setup.speedDivisor = session_.frameInterval() / Session::kFrameInterval;
    setup.emittedTone = emittedToneAction_->isChecked();
    setup.receivedTone = receivedToneAction_->isChecked();
    setup.pulseClicks = pulseClicksAction_->isChecked();
    setup.graphOpen = frequencyGraph_ != nullptr && frequencyGraph_->widget()->isVisible();
    setup.supersonic = session_.supersonic();
    return setup;
}

// Each control is set as a hand would set it, so that the readouts and the session see the
// same changes: a slider already where the set-up puts it does not move.
void MainWindow::applySetup(const RunSetup& setup) {
    // The language, for this session only: the menu's own choice stays remembered.
    if (!setup.language.empty() && setLanguage(setup.language))
        showTextsInLanguage();
    if (!session_.enables(EnableRule::SettingsUnlocked))
        return;
    selectOption(setup.option);
    // The mode first: it sets the velocity sliders' range.
    findChild<QAction*>(QStringLiteral("supersonicAction"))->setChecked(setup.supersonic);
    sourceVelocitySlider_->setValue(setup.sourcePosition);
    receiverVelocitySlider_->setValue(setup.receiverPosition);
    frequencySlider_->setValue(setup.frequencyPosition);
    for (const MenuPart& part : mainMenu())
        if (part.kind == MenuKind::RadioItem && std::string_view(part.menu) == "speedMenu" &&
            part.value == setup.speedDivisor)
            findChild<QAction*>(QString::fromLatin1(part.objectName))->setChecked(true);
    setSpeed(setup.speedDivisor);
    emittedToneAction_->setChecked(setup.emittedTone);
    receivedToneAction_->setChecked(setup.receivedTone);
    pulseClicksAction_->setChecked(setup.pulseClicks);
    // The sound player is made when the Tools menu first opens; a set-up with sound makes it
    // now.
    if (setup.emittedTone || setup.receivedTone || setup.pulseClicks)
        offerToolsIfPossible();
    if (setup.graphOpen)
        showFrequencyGraph();
    else if (frequencyGraph_ != nullptr)
        frequencyGraph_->widget()->hide();
    if (setup.startAtOnce)
        startRun();
}

void MainWindow::copySetup() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(writeSetup(currentSetup())));
}

// A set-up that cannot be read changes nothing and says why.
void MainWindow::pasteSetup() {
    const SetupReading reading =
        readSetupOrLink(QGuiApplication::clipboard()->text().toStdString());
    if (const auto* refusal = std::get_if<SetupRefusal>(&reading)) {
        QMessageBox box(
            QMessageBox::Warning, QString::fromUtf8(text(Text::SetupTitle)),
            QString::fromStdString(filled(text(Text::SetupRefused), {{"why", refusal->message}})),
            QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("setupRefusalBox"));
        box.exec();
        return;
    }
    applySetup(std::get<RunSetup>(reading));
}

void MainWindow::chooseLesson(const Lesson& lesson) {
    if (!session_.enables(EnableRule::SettingsUnlocked))
        return;
    applySetup(lesson.setup);
    chosenLesson_ = &lesson;
    if (lessonPanel_ == nullptr)
        lessonPanel_ = new LessonPanel(this);
    showLessonPanel();
}

void MainWindow::showLessonPanel() {
    lessonPanel_->showLesson(QString::fromStdString(lessonTitle(*chosenLesson_)),
                             QString::fromStdString(lessonPanelText(*chosenLesson_, userFixed)));
}

}  // namespace sonicle2
