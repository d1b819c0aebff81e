// The main window: the scene, the two pulse charts, the sliders with their readouts, the motion
// option and the menu. It asks the simulation and shows what it returns; one slot per user
// action, then the helpers that build and refresh the window.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "model/motion_option.h"
#include "model/run_measurements.h"
#include "model/simulation.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QTimer;

namespace sonicle2 {

class ColourKey;
class FrequencyGraph;
class PulseChartView;
class SceneView;
class SoundPlayer;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow();
    ~MainWindow() override;

    const Simulation& simulation() const { return simulation_; }
    const RunMeasurements& measurements() const { return measurements_; }
    // The frequency graph, once it has been opened.
    FrequencyGraph* frequencyGraph() const { return frequencyGraph_; }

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
    // The Tools menu's commands.
    void chooseSounds();
    void showFrequencyGraph();
    void step();
    void setSpeed(int divisor);  // 1, 2 or 4: 20, 40 or 80 ms between frames
    void saveRunData();
    void savePicture();

  private slots:
    void setSourceVelocity(int position);
    void setReceiverVelocity(int position);
    void setFrequency(int position);

  private:
    void createMenu();
    void createToolsMenu(QMenuBar* bar);
    void offerToolsIfPossible();
    void showWhetherRunDataCanBeSaved();
    QString readingAt(PulseRecord::Kind kind, int row) const;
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
    QMenu* toolsMenu_;
    QAction* emittedToneAction_;
    QAction* receivedToneAction_;
    QAction* pulseClicksAction_;
    QAction* stepAction_;
    QActionGroup* speedGroup_;
    QAction* saveRunDataAction_;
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

    RunMeasurements measurements_;
    // Made when the Tools menu first opens (app/tools_module.h).
    std::unique_ptr<SoundPlayer> sound_;
    FrequencyGraph* frequencyGraph_ = nullptr;
    bool framesRunning_ = false;  // the frame timer ran at the last look
};

}  // namespace sonicle2
