#include "app/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/about_dialog.h"
#include "app/contents_dialog.h"
#include "app/frequency_graph_window.h"
#include "app/pulse_chart_view.h"
#include "app/scene_view.h"
#include "app/sound_output.h"
#include "model/pulse_charts.h"
#include "present/readouts.h"
#include "sound/sound.h"

namespace sonicle2 {
namespace {

// The Start command's error box.
void showEqualVelocitiesError(QWidget* parent) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QString::fromUtf8(kEqualVelocitiesMessage), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
}

// The Start command's question; Escape and the close box answer No.
bool askOppositeSigns(QWidget* parent) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                    QString::fromUtf8(kOppositeSignsMessage), QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setObjectName(QStringLiteral("questionBox"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() != QMessageBox::No;
}

}  // namespace

// The message boxes are modal, and the frame timer goes on ticking behind them: a run resumed
// after its end goes on (and may end again) until the user answers.
void MainWindow::startRun() {
    MotionOption option = selectedOption();
    switch (simulation_.checkStart(option)) {
        case StartCheck::RefuseEqualVelocities:
            showEqualVelocitiesError(this);
            return;
        case StartCheck::AskOppositeSigns:
            if (!askOppositeSigns(this))
                return;
            option = MotionOption::ApproachingAndReceding;
            selectOption(option);
            break;
        case StartCheck::Go:
            break;
    }
    simulation_.start(frequencySlider_->value(), option);
    measurements_.clear(option);
    showWhetherRunDataCanBeSaved();
    if (frequencyGraph_ != nullptr)
        frequencyGraph_->follow(measurements_);  // a new run starts the graph afresh
    // The scene keeps the last frame of the previous run until the first tick draws over it.
    emittedPulseChart_->clearMarks();
    receivedPulseChart_->clearMarks();
    applyControlState();
}

void MainWindow::pause() {
    simulation_.pause();
    applyControlState();
}

void MainWindow::resume() {
    simulation_.resume();
    applyControlState();
}

// Exit ends the process at once with exit code 1: no question, no close event.
void MainWindow::exitAtOnce() {
    std::fflush(nullptr);
    std::_Exit(1);
}

// Each Help command makes a fresh window, shows it modally (the frames go on behind it) and
// frees it when it closes.
void MainWindow::showContents() {
    ContentsDialog dialog(this);
    dialog.exec();
}

void MainWindow::showAbout() {
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::tick() {
    const TickResult result = simulation_.tick();
    const int frequencyPosition = frequencySlider_->value();
    emittedPulseChart_->addMark(result.emittedMarkRow);
    sceneView_->showScene(result.scene);
    if (result.arrival)
        receivedPulseChart_->addMark(receivedMarkRow(result.arrival->offset));
    measurements_.record(simulation_.state(), result, frequencyPosition);
    if (!saveRunDataAction_->isEnabled())
        showWhetherRunDataCanBeSaved();
    if (sound_ != nullptr)
        sound_->playTick(tickSound(simulation_.state(), result, frequencyPosition));
    if (frequencyGraph_ != nullptr && frequencyGraph_->widget()->isVisible())
        frequencyGraph_->follow(measurements_);
    if (result.end.any())
        applyControlState();
}

void MainWindow::setSourceVelocity(int position) {
    simulation_.setSourceVelocity(position);
    showReadout(sourceVelocityReadout_,
                velocityReadout(position, simulation_.state().waveSpeed, kSuffixAfterChange,
                                decimalSeparator_),
                false);
}

void MainWindow::setReceiverVelocity(int position) {
    simulation_.setReceiverVelocity(position);
    showReadout(receiverVelocityReadout_,
                velocityReadout(position, simulation_.state().waveSpeed, kSuffixAfterChange,
                                decimalSeparator_),
                true);
}

void MainWindow::setFrequency(int position) {
    showReadout(frequencyReadout_, frequencyReadout(position, decimalSeparator_), true);
}

MotionOption MainWindow::selectedOption() const {
    const int id = motionOptionButtons_->checkedId();
    return id < 0 ? MotionOption::ApproachingAndReceding : static_cast<MotionOption>(id);
}

void MainWindow::selectOption(MotionOption option) {
    motionOptionButtons_->button(static_cast<int>(option))->setChecked(true);
}

void MainWindow::applyControlState() {
    const ControlState state = simulation_.controlState();
    startAction_->setEnabled(canStart(state));
    pauseAction_->setEnabled(canPauseOrResume(state));
    resumeAction_->setEnabled(canPauseOrResume(state));
    stepAction_->setEnabled(canStep(state));
    for (QWidget* setting :
         {static_cast<QWidget*>(motionOptionGroup_), static_cast<QWidget*>(sourceVelocitySlider_),
          static_cast<QWidget*>(receiverVelocitySlider_), static_cast<QWidget*>(frequencySlider_)})
        setting->setEnabled(settingsUnlocked(state));
    // Starting a timer that runs already would restart its interval.
    if (isTicking(state) && !frameTimer_->isActive())
        frameTimer_->start();
    if (!isTicking(state))
        frameTimer_->stop();
    // Nothing sounds while no frame is drawn: the tones fade out when the frames stop.
    if (framesRunning_ && !isTicking(state) && sound_ != nullptr)
        sound_->stopFrames();
    framesRunning_ = isTicking(state);
}

void MainWindow::showReadout(QLabel* readout, const std::string& text, bool fitToText) {
    const QString shown = QString::fromStdString(text);
    if (readout->text() == shown)
        return;
    readout->setText(shown);
    if (fitToText)
        readout->adjustSize();
    // The readout's name carries its value; the prefix is the name its table gives it.
    const QString name = readout->accessibleName();
    const qsizetype colon = name.indexOf(QLatin1String(": "));
    readout->setAccessibleName((colon < 0 ? name : name.left(colon)) + QStringLiteral(": ") +
                               shown);
}

}  // namespace sonicle2
