// The main window: the scene, the two pulse charts, the sliders and readouts, the option group
// and the menu. It shows the simulation's state and delivers the user's events to it; every
// decision is the simulation's.
#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <memory>

#include "image_widget.h"
#include "qt_dialogs.h"
#include "qt_display.h"
#include "shape_widget.h"
#include "simulation.h"

namespace sonicle2 {

class Tform2;
class Tform3;

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    TForm1();
    ~TForm1() override;

    Simulation& simulation() { return sim_; }

    // Components, named as the program knows them.
    QTimer* Timer1;
    QAction* Start1;
    QAction* Pauza1;
    QAction* Kontynuacja1;
    QAction* Koniec1;
    QMenu* Pomoc1;
    QAction* Opisprogramu1;
    QAction* Oprogramie1;
    QGroupBox* Opcje1;
    QButtonGroup* Opcje1Items;
    QScrollBar* suwakv1;
    QScrollBar* suwakv2;
    QScrollBar* suwakf;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
    TShape *Shape1, *Shape2;
    TImage *wykres1, *wykres2, *wykres3;

    // The Help windows while they are shown.
    Tform2* form2 = nullptr;
    Tform3* form3 = nullptr;

  public slots:
    void FormCreate();
    void Timer1Timer();
    void Pauza1Click();
    void Kontynuacja1Click();
    void Start1Click();
    void suwakv1Change(int position);
    void suwakv2Change(int position);
    void Koniec1Click();
    void suwakfChange(int position);
    void Opisprogramu1Click();
    void Oprogramie1Click();

  private:
    void createMenu();
    void createControls();
    QLabel* label(const QString& text, int x, int y, int w, int h, bool autoSize = true);
    QScrollBar* slider(int x, int y, int min, int max, int position);

    // Shows the control panel: enabled states, the option item, readouts and the timer.
    void showPanel();
    // Shows what the simulation drew on the three images.
    void showImages();

    QtDisplay display_;
    QtDialogs dialogs_{this};
    Simulation sim_;
};

}  // namespace sonicle2
