// The main window: the scene, the two pulse charts, the sliders with their readouts, the motion
// option and the menu. It asks the simulation and shows what it returns; one slot per user
// action, then the helpers that build and refresh the window.
#pragma once

#include <QMainWindow>
#include <string>

#include "core/motion_option.h"
#include "core/simulation.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QScrollBar;
class QTimer;

namespace sonicle2 {

class ColourKey;
class PulseChartView;
class SceneView;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow();

    const Simulation& simulation() const { return simulation_; }

  public slots:
    // The menu's commands.
    void startRun();
    void pause();
    void resume();
    void exitAtOnce();
    void showContents();
    void showAbout();
    // One frame of the animation: the frame timer's tick.
    void tick();

  private slots:
    void setSourceVelocity(int position);
    void setReceiverVelocity(int position);
    void setFrequency(int position);

  private:
    void createMenu();
    void createControls();
    void createMotionOptions(QWidget* client);
    QScrollBar* createSlider(const char* objectName, QPoint position, int min, int max);

    MotionOption selectedOption() const;
    void selectOption(MotionOption option);
    // Sets what can be reached, and the frame timer, from the simulation's control state.
    void applyControlState();
    void showReadout(QLabel* readout, const std::string& text, bool fitToText);

    Simulation simulation_;
    // The readouts' decimal separator: the user's regional one.
    const std::string decimalSeparator_;
    QTimer* frameTimer_;

    QAction* startAction_;
    QAction* pauseAction_;
    QAction* resumeAction_;
    QAction* exitAction_;
    QMenu* helpMenu_;

    QGroupBox* motionOptionGroup_;
    QButtonGroup* motionOptionButtons_;
    QScrollBar* sourceVelocitySlider_;
    QScrollBar* receiverVelocitySlider_;
    QScrollBar* frequencySlider_;
    QLabel* sourceVelocityReadout_;
    QLabel* receiverVelocityReadout_;
    QLabel* frequencyReadout_;

    SceneView* sceneView_;
    PulseChartView* emittedPulseChart_;
    PulseChartView* receivedPulseChart_;
};

}  // namespace sonicle2
