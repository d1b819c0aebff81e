// The main window: the scene, the two pulse charts, the sliders with their readouts, the motion
// option and the menu. It asks the simulation and shows what it returns; one slot per user
// action, then the helpers that build and refresh the window.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/motion_option.h"
#include "present/session.h"
#include "present/setup_string.h"
#include "present/worksheet.h"
#include "sound/sound.h"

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

struct ControlPart;
struct Lesson;
class ColourKey;
class FrequencyGraph;
class LessonPanel;
class PulseChartView;
class SceneView;
class SoundPlayer;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow();
    ~MainWindow() override;

    const Simulation& simulation() const { return session_.simulation(); }
    const RunMeasurements& measurements() const { return session_.measurements(); }
    // The frequency graph, once it has been opened.
    FrequencyGraph* frequencyGraph() const { return frequencyGraph_; }

    // What the controls and the tools are set to now, as a set-up (never one that starts).
    RunSetup currentSetup() const;
    // Sets the controls and the tools as the set-up says, as a person would by hand, and
    // starts the run where it says so. Nothing is done while a run is in progress: the sliders
    // are locked then.
    void applySetup(const RunSetup& setup);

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
    void setSpeed(int divisor);   // 1, 2 or 4: 20, 40 or 80 ms between frames
    void setSupersonic(bool on);  // Tools > "Faster than sound"
    void saveRunData();
    void savePicture();
    void saveWorksheet();
    // The set-up on the clipboard, and from it.
    void copySetup();
    void pasteSetup();
    void chooseLesson(const Lesson& lesson);
    // The Language menu's: the language at that place of languages() (present/texts.h), at once
    // and for the next start.
    void chooseLanguage(int index);

  private slots:
    void setSourceVelocity(int position);
    void setReceiverVelocity(int position);
    void setFrequency(int position);

  private:
    void createMenu();
    void createToolsMenu();
    void offerToolsIfPossible();
    void showWhetherRunDataCanBeSaved();
    QString readingAt(PulseRecord::Kind kind, int row) const;
    WorksheetSetup worksheetSetup() const;
    // A number with a fixed count of decimals as the user's locale writes it, in digits 0-9.
    static std::string userFixed(double value, int decimals);
    void createControls();
    QWidget* createControl(QWidget* client, const ControlPart& part);
    QScrollBar* createSlider(QWidget* client, const ControlPart& part);
    void setUpMotionOptions();

    MotionOption selectedOption() const;
    void selectOption(MotionOption option);
    // Sets what can be reached, and the frame timer, from the session's control state.
    void applyControlState();
    void showReadouts();
    void showReadout(QLabel* readout, const std::string& text);
    void showTextsInLanguage();
    void showLessonPanel();  // the lesson chosenLesson_, in the current language
    void showAccessibleTexts();

    Session session_;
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
    QActionGroup* languageGroup_;
    // Each item of the menu with the text it shows, translated.
    std::vector<std::pair<QAction*, const char*>> menuTexts_;
    QAction* saveRunDataAction_;
    QAction* saveWorksheetAction_;
    QMenu* helpMenu_;

    QGroupBox* motionOptionGroup_;
    QButtonGroup* motionOptionButtons_;
    QScrollBar* sourceVelocitySlider_;
    QScrollBar* receiverVelocitySlider_;
    QScrollBar* frequencySlider_;
    QLabel* sourceVelocityReadout_;
    QLabel* receiverVelocityReadout_;
    QLabel* frequencyReadout_;
    QLabel* machReadout_;

    SceneView* sceneView_;
    PulseChartView* emittedPulseChart_;
    PulseChartView* receivedPulseChart_;

    // Made when the Tools menu first opens (app/tools_module.h).
    std::unique_ptr<SoundPlayer> sound_;
    RunSound runSound_;  // follows every frame, so that sound switched on mid-run is right
    FrequencyGraph* frequencyGraph_ = nullptr;
    LessonPanel* lessonPanel_ = nullptr;  // made when the first lesson is chosen
    bool framesRunning_ = false;          // the frame timer ran at the last look
    // The lesson chosen last, whose question the worksheet of its run asks.
    const Lesson* chosenLesson_ = nullptr;
};

// Sets the language chosen in the Language menu at the last run, if any (QSettings).
void applyRememberedLanguage();

}  // namespace sonicle2
