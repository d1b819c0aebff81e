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
#include "present/texts.h"
#include "present/window_parts.h"
#include "sound/sound.h"

namespace sonicle2 {
namespace {

// The Start command's error box.
void showEqualVelocitiesError(QWidget* parent) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(text(Text::ErrorTitle)),
                    QString::fromUtf8(text(Text::EqualVelocities)), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
}

// The Start command's question; Escape and the close box answer No.
bool askOppositeSigns(QWidget* parent) {
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(text(Text::InformationTitle)),
                    QString::fromUtf8(text(Text::OppositeSigns)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("questionBox"));
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8(text(Text::Yes)));
    box.button(QMessageBox::No)->setText(QString::fromUtf8(text(Text::No)));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() != QMessageBox::No;
}

}  // namespace

// The message boxes are modal, and the frame timer goes on ticking behind them: a run resumed
// after its end goes on (and may end again) until the user answers.
void MainWindow::startRun() {
    MotionOption option = selectedOption();
    switch (session_.checkStart(option)) {
        case StartCheck::RefuseEqualVelocities:
            showEqualVelocitiesError(this);
            return;
        case StartCheck::AskOppositeSigns:
            if (!askOppositeSigns(this))
                return;
            option = Session::kOptionAfterYes;
            selectOption(option);
            break;
        case StartCheck::Go:
            break;
    }
    session_.start(option);
    if (frequencyGraph_ != nullptr)
        frequencyGraph_->follow(session_.measurements());  // a new run starts the graph afresh
    // The scene keeps the last frame of the previous run until the first tick draws over it.
    emittedPulseChart_->clearMarks();
    receivedPulseChart_->clearMarks();
    applyControlState();
}

void MainWindow::pause() {
    session_.pause();
    applyControlState();
}

void MainWindow::resume() {
    session_.resume();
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
    const TickResult result = session_.tick();
    emittedPulseChart_->addMark(result.emittedMarkRow);
    sceneView_->showScene(result.scene);
    for (const Shape& mark : receivedChartShapes(result))
        receivedPulseChart_->addMark(mark);
    if (!saveRunDataAction_->isEnabled())
        showWhetherRunDataCanBeSaved();
    const TickSound sound =
        runSound_.next(session_.simulation().state(), result, session_.frequencyPosition());
    if (sound_ != nullptr)
        sound_->playTick(sound);
    if (frequencyGraph_ != nullptr && frequencyGraph_->widget()->isVisible())
        frequencyGraph_->follow(session_.measurements());
    if (result.end.any())
        applyControlState();
}

void MainWindow::setSourceVelocity(int position) {
    session_.setSourceVelocity(position);
    showReadout(sourceVelocityReadout_, session_.sourceVelocityReadout());
    showReadout(machReadout_, session_.machReadout());
}

void MainWindow::setReceiverVelocity(int position) {
    session_.setReceiverVelocity(position);
    showReadout(receiverVelocityReadout_, session_.receiverVelocityReadout());
}

void MainWindow::setFrequency(int position) {
    session_.setFrequency(position);
    showReadout(frequencyReadout_, session_.frequencyReadout());
}

void MainWindow::showReadouts() {
    showReadout(sourceVelocityReadout_, session_.sourceVelocityReadout());
    showReadout(receiverVelocityReadout_, session_.receiverVelocityReadout());
    showReadout(frequencyReadout_, session_.frequencyReadout());
    showReadout(machReadout_, session_.machReadout());
}

MotionOption MainWindow::selectedOption() const {
    const int id = motionOptionButtons_->checkedId();
    return id < 0 ? MotionOption::ApproachingAndReceding : static_cast<MotionOption>(id);
}

void MainWindow::selectOption(MotionOption option) {
    motionOptionButtons_->button(static_cast<int>(option))->setChecked(true);
}

// Every part whose rule the session decides follows it; a readout or a caption has none.
void MainWindow::applyControlState() {
    for (const ControlPart& part : mainWindowControls())
        if (part.rule != EnableRule::Always && part.rule != EnableRule::ByFrontEnd)
            findChild<QWidget*>(QString::fromLatin1(part.objectName))
                ->setEnabled(session_.enables(part.rule));
    for (const MenuPart& part : mainMenu())
        if (part.rule != EnableRule::Always && part.rule != EnableRule::ByFrontEnd &&
            part.shownIn != FrontEnds::PageOnly)
            findChild<QAction*>(QString::fromLatin1(part.objectName))
                ->setEnabled(session_.enables(part.rule));
    const ControlState state = session_.controlState();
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

// A readout fits its box to its text, unless its part keeps its box.
void MainWindow::showReadout(QLabel* readout, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (readout->text() == shown)
        return;
    readout->setText(shown);
    if (!controlPart(readout->objectName().toLatin1().constData())->keepsBox)
        readout->adjustSize();
    // The readout's name carries its value; the prefix is the name its table gives it.
    const QString name = readout->accessibleName();
    const qsizetype colon = name.indexOf(QLatin1String(": "));
    readout->setAccessibleName((colon < 0 ? name : name.left(colon)) + QStringLiteral(": ") +
                               shown);
}

}  // namespace sonicle2
