/*
 * Builds the widgets, passes their events to sim_ and copies the results back onto the screen.
 * Construction runs in a fixed order: the menu, the controls, the canvases handed to display_, the
 * window size, and last FormCreate, which shows the window and prepares the simulation. From then
 * on a handler calls the sim_ method of the same name and then showPanel, which sets widgets from
 * sim_.panel(). Timer1 drives a run: each timeout goes to sim_, then to showImages and showPanel,
 * and showPanel is also what starts and stops the timer.
 */
#include "Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "Unit2.h"
#include "Unit3.h"
#include "help_widgets.h"
#include "program_icon.h"

namespace sonicle2 {
namespace {

// The size of the area below the menu bar, in pixels; the positions in createControls are relative
// to its top left corner.
constexpr int kClientWidth = 794;
constexpr int kClientHeight = 552;

// Read from the system's locale once, when sim_ is constructed, so a later change of the system
// setting is not picked up.
std::string decimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

// What a screen reader says of a control: its name, then what it is for.
void describe(QWidget* widget, const QString& name, const QString& description) {
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

}  // namespace

// The header declares display_ and dialogs_ before sim_, and members are constructed in that
// order, so both exist when sim_ is given them. Keep that order in the header.
TForm1::TForm1() : sim_(display_, dialogs_, decimalSeparator()) {
    setObjectName("Form1");
    setWindowTitle("Doppler effect");
    setWindowIcon(programIcon());
    // Fixed size: system menu, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(pixelFont("MS Sans Serif", 11));
    // The window's colour is the button highlight of the desktop's scheme.
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Light));
    setPalette(p);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // 20 ms between timeouts gives 50 ticks a second. The timer is only set up here; showPanel
    // starts it once the panel asks for it.
    Timer1->setInterval(20);
    // Qt's default coarse timer may be off by 5 per cent, which is 1 ms here; a precise one aims
    // at the millisecond.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    createMenu();
    createControls();
    // The canvases belong to images that createControls makes, and FormCreate shows what has been
    // drawn on them, so this must stand between the two.
    display_.attach(&wykres1->Canvas(), &wykres2->Canvas(), &wykres3->Canvas());
    // The menu bar's height depends on style and font, so it is added to the client height: a bar
    // of 22 pixels gives a window of 552 + 22 = 574. The bar must have its items by now for the
    // hint to count them.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

    FormCreate();
}

// Members are destroyed before the base class deletes the child widgets, so the canvases outlive
// display_, which holds what attach gave it.
TForm1::~TForm1() = default;

void TForm1::createMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    // Start, Pause, Resume and Exit act from the bar itself; Help opens its drop-down.
    Start1 = bar->addAction("&Start", this, &TForm1::Start1Click);
    Pauza1 = bar->addAction("&Pause", this, &TForm1::Pauza1Click);
    Kontynuacja1 = bar->addAction("&Resume", this, &TForm1::Kontynuacja1Click);
    Koniec1 = bar->addAction("&Exit", this, &TForm1::Koniec1Click);
    Pomoc1 = bar->addMenu("&Help");
    Opisprogramu1 = Pomoc1->addAction("&Contents", this, &TForm1::Opisprogramu1Click);
    Oprogramie1 = Pomoc1->addAction("&About", this, &TForm1::Oprogramie1Click);
    Start1->setObjectName("Start1");
    Pauza1->setObjectName("Pauza1");
    Kontynuacja1->setObjectName("Kontynuacja1");
    Koniec1->setObjectName("Koniec1");
    Pomoc1->setObjectName("Pomoc1");
    Opisprogramu1->setObjectName("Opisprogramu1");
    Oprogramie1->setObjectName("Oprogramie1");
    // FormCreate shows the window before the first showPanel, so the state at first sight has to
    // be set here.
    Pauza1->setEnabled(false);
    Kontynuacja1->setEnabled(false);
    describe(bar, "Menu",
             "Start, Pause, Resume, Exit and Help; Alt with the underlined letter chooses one");
}

// Needs the central widget to be in place, as the label's parent. With autoSize the label shrinks
// or grows to its text and w and h are overridden; without it they stay, as for Label2, which
// keeps 65 by 13 whatever its text.
QLabel* TForm1::label(const QString& text, int x, int y, int w, int h, bool autoSize) {
    auto* l = new QLabel(text, centralWidget());
    l->setFont(pixelFont("Arial", 12));
    l->setGeometry(x, y, w, h);
    // Qt centres a label's text vertically by default; aligned to the top, the text starts at y in
    // a box of any height.
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (autoSize)
        l->adjustSize();
    return l;
}

QScrollBar* TForm1::slider(int x, int y, int min, int max, int position) {
    auto* s = new QScrollBar(Qt::Horizontal, centralWidget());
    s->setGeometry(x, y, 137, 14);
    // The range comes first because setValue clamps to the range in force, which is 0 to 99 on a
    // new scroll bar.
    s->setRange(min, max);
    s->setValue(position);
    // One step of 1 by the arrows, a click on the track and the keys, Right raising the value.
    // The page size stays 0, which keeps the thumb small; a page step then moves by 1 too.
    s->setSingleStep(1);
    s->setPageStep(0);
    s->setInvertedControls(false);
    // Qt emits actionTriggered after it has moved the slider position but before it takes that
    // position as the value, so a change made here counts in the same step. With a page size of 0
    // Qt's own move is nothing: from 3 a page step gives 3 + 0 + 1 = 4. At the end of the range
    // setSliderPosition clamps, and the value stays.
    connect(s, &QAbstractSlider::actionTriggered, s, [s](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd)
            s->setSliderPosition(s->sliderPosition() + 1);
        if (action == QAbstractSlider::SliderPageStepSub)
            s->setSliderPosition(s->sliderPosition() - 1);
    });
    // A scroll bar takes no focus by default; without this neither Tab nor the arrow keys would
    // reach it.
    s->setFocusPolicy(Qt::StrongFocus);
    return s;
}

void TForm1::createControls() {
    // Made before everything else here, since label() and slider() take centralWidget() as the
    // parent.
    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    // Label2, Label4 and Label9 start with placeholder texts, which the first showPanel replaces
    // with the readouts.
    Label1 = label("V source = ", 415, 32, 61, 15);
    Label2 = label("Label2", 478, 32, 65, 13, false);
    Label3 = label("V receiver =", 406, 72, 63, 15);
    Label4 = label("Label4", 472, 72, 38, 15);
    Shape1 = new TShape(client, 380, 51, 17, 10);
    Shape2 = new TShape(client, 380, 91, 17, 10);
    Label5 = label("Impulsy", 694, 12, 43, 15);
    Label6 = label(QString::fromUtf8("wysłane"), 654, 30, 45, 15);
    Label7 = label("odebrane", 722, 30, 53, 15);
    for (auto [l, colour] : {std::pair{Label6, QColor(255, 0, 0)}, {Label7, QColor(0, 0, 255)}}) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, colour);
        // A widget that fills its own background uses the Window role, so the button colour is
        // copied into that role; otherwise the label would take the window's highlight colour.
        lp.setColor(QPalette::Window, lp.color(QPalette::Button));
        l->setPalette(lp);
        l->setAutoFillBackground(true);
    }
    Label8 = label("frequency =", 415, 112, 63, 15);
    Label9 = label("Label9", 480, 112, 38, 15);
    wykres1 = new TImage(client, 8, 176, kSceneWidth, kSceneHeight);
    wykres2 = new TImage(client, 648, 56, kChartWidth, kChartHeight);
    wykres3 = new TImage(client, 720, 56, kChartWidth, kChartHeight);

    Opcje1 = new QGroupBox("Options", client);
    Opcje1->setFont(pixelFont("Arial", 12));
    Opcje1->setGeometry(96, 51, 201, 81);
    Opcje1Items = new QButtonGroup(Opcje1);
    const char* items[] = {"Approaaching", "Receding", "Approaaching and Receding"};
    // The rows start at 19, 38 and 57, so the last ends at 76, inside the box's height of 81. The
    // ids 0 to 2 are what selectOption receives and what the panel's itemIndex refers to.
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(items[i], Opcje1);
        item->setGeometry(8, 19 + 19 * i, 185, 19);
        Opcje1Items->addButton(item, i);
    }
    Opcje1Items->button(2)->setChecked(true);
    // idClicked reports the user's choices only; setChecked, used above and in showPanel, does not
    // emit it, so showing the panel never comes back as a new choice.
    connect(Opcje1Items, &QButtonGroup::idClicked, this, [this](int id) { sim_.selectOption(id); });

    suwakv1 = slider(400, 48, kVelocityMin, kVelocityMax, 0);
    suwakv2 = slider(400, 88, kVelocityMin, kVelocityMax, 0);
    suwakf = slider(400, 128, kFrequencyMin, kFrequencyMax, kFrequencyMin);
    // Connected after slider() has set range and position, so building the window reports no
    // slider change to the simulation.
    connect(suwakv1, &QScrollBar::valueChanged, this, &TForm1::suwakv1Change);
    connect(suwakv2, &QScrollBar::valueChanged, this, &TForm1::suwakv2Change);
    connect(suwakf, &QScrollBar::valueChanged, this, &TForm1::suwakfChange);

    const std::pair<QObject*, const char*> names[] = {
        {Label1, "Label1"},   {Label2, "Label2"},   {Label3, "Label3"}, {Label4, "Label4"},
        {Label5, "Label5"},   {Label6, "Label6"},   {Label7, "Label7"}, {Label8, "Label8"},
        {Label9, "Label9"},   {Shape1, "Shape1"},   {Shape2, "Shape2"}, {wykres1, "wykres1"},
        {wykres2, "wykres2"}, {wykres3, "wykres3"}, {Opcje1, "Opcje1"}, {suwakv1, "suwakv1"},
        {suwakv2, "suwakv2"}, {suwakf, "suwakf"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(name);

    // Tab order: the option group, then the three sliders.
    setTabOrder(Opcje1Items->button(2), suwakv1);
    setTabOrder(suwakv1, suwakv2);
    setTabOrder(suwakv2, suwakf);
    // The option group is one stop of the Tab chain, at its checked item; the arrow keys move
    // the choice within the group. The other items still take the focus on a click.
    const auto tabToCheckedItem = [this] {
        for (QAbstractButton* item : Opcje1Items->buttons())
            item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // idToggled, unlike idClicked, also fires when showPanel checks an item, so the Tab stop
    // follows that too. One change emits it twice, for the item left and the item taken; the loop
    // sets every item afresh, so the last call leaves the right state.
    connect(Opcje1Items, &QButtonGroup::idToggled, this, tabToCheckedItem);
    // The default item was checked before the connection was made, so the first pass is called by
    // hand.
    tabToCheckedItem();

    describe(Opcje1, "Motion option",
             "How the source and the receiver move; the arrow keys choose among the three");
    describe(Opcje1Items->button(0), "Approaching",
             "The source and the receiver approach each other for the whole run");
    describe(Opcje1Items->button(1), "Receding",
             "The source and the receiver move apart for the whole run");
    describe(Opcje1Items->button(2), "Approaching and receding",
             "The source and the receiver approach, pass each other and move apart");
    describe(suwakv1, "Source velocity",
             "Velocity of the red source in tenths of the wave speed, -6 to 6, positive to the "
             "right; Right raises it");
    describe(suwakv2, "Receiver velocity",
             "Velocity of the aqua receiver in tenths of the wave speed, -6 to 6, positive to the "
             "right; Right raises it");
    describe(suwakf, "Frequency",
             "Frequency of the emitted pulses, 20 to 40; the readout shows it in f0, the "
             "frequency at the left end; Right raises it");
    describe(Label1, "V source", "Caption of the source velocity slider");
    describe(Label3, "V receiver", "Caption of the receiver velocity slider");
    describe(Label8, "frequency", "Caption of the frequency slider");
    // The readouts' names carry their values: showPanel renames them as their texts change.
    Label2->setAccessibleDescription("Source velocity as a fraction of the wave speed");
    Label4->setAccessibleDescription("Receiver velocity as a fraction of the wave speed");
    Label9->setAccessibleDescription(
        "Frequency of the emitted pulses in f0, the frequency at the slider's left end");
    describe(Label5, "Impulsy", "Pulses: the title of the two pulse charts");
    describe(Label6, QString::fromUtf8("wysłane"),
             "Emitted: the key of the chart of emitted pulses, in red");
    describe(Label7, "odebrane", "Received: the key of the chart of received pulses, in aqua");
    describe(Shape1, "Source colour key", "A red circle: the source is the red dot of the scene");
    describe(Shape2, "Receiver colour key",
             "An aqua circle: the receiver is the aqua dot of the scene");
    describe(wykres1, "Scene",
             "The track with the source, a red dot, the receiver, an aqua dot, and a red circle "
             "for every emitted pulse, growing at the wave speed");
    describe(wykres2, "Emitted pulses chart",
             "A red marker for every emitted pulse, at its emission time from the start of the "
             "run");
    describe(wykres3, "Received pulses chart",
             "An aqua marker for every pulse that reached the receiver, at its time after the "
             "first arrival, on the scale of the emitted pulses chart");
}

// Safe to call repeatedly, with or without a change. The slider positions are not set here: they
// pass only from the widgets to the simulation.
void TForm1::showPanel() {
    const ControlPanel& p = sim_.panel();
    Start1->setEnabled(p.Start1);
    Pauza1->setEnabled(p.Pauza1);
    Kontynuacja1->setEnabled(p.Kontynuacja1);
    Koniec1->setEnabled(p.Koniec1);
    Pomoc1->setEnabled(p.Pomoc1);
    Pomoc1->menuAction()->setEnabled(p.Pomoc1);
    Opcje1->setEnabled(p.Opcje1);
    suwakv1->setEnabled(p.suwakv1);
    suwakv2->setEnabled(p.suwakv2);
    suwakf->setEnabled(p.suwakf);
    // itemIndex must be 0, 1 or 2, because button() returns null for an id it does not know. The
    // group is exclusive, so checking one item clears the other.
    if (QAbstractButton* item = Opcje1Items->button(p.itemIndex); !item->isChecked())
        item->setChecked(true);
    const auto caption = [](QLabel* label, const std::string& text, bool autoSize,
                            const char* name) {
        const QString t = QString::fromStdString(text);
        // Most ticks may leave a readout as it is; returning early spares the label a new layout
        // and screen readers a repeated name. A text of 0.3 in Label4 gives the name "Receiver
        // velocity: 0.3".
        if (label->text() == t)
            return;
        label->setText(t);
        if (autoSize)
            label->adjustSize();
        label->setAccessibleName(QString::fromUtf8(name) + ": " + t);
    };
    caption(Label2, p.Label2, false, "Source velocity");
    caption(Label4, p.Label4, true, "Receiver velocity");
    caption(Label9, p.Label9, true, "Frequency");
    // Switching the timer on when it is on already would restart its interval.
    if (p.Timer1 && !Timer1->isActive())
        Timer1->start();
    if (!p.Timer1 && Timer1->isActive())
        Timer1->stop();
}

void TForm1::showImages() {
    // update() only asks for a repaint, which comes later from the event loop, so display_.end()
    // has run before the images are painted.
    display_.end();
    wykres1->update();
    wykres2->update();
    wykres3->update();
}

void TForm1::FormCreate() {
    // The window shows itself first, then prepares its contents.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The constructor has already fixed the size, so width() and height() are final. On an
        // available area of 1920 by 1040 the centre is (959, 519), and a window of 794 by 574 goes
        // to (562, 232).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    Shape1->setBrushColor(QColor(255, 0, 0));
    Shape1->setPenColor(Qt::black);
    Shape2->setBrushColor(QColor(0, 255, 255));
    Shape2->setPenColor(Qt::black);
    sim_.FormCreate();
    showImages();
    showPanel();
}

// The panel is shown after every tick, so when a tick clears the panel's Timer1 flag the timer
// stops before another timeout.
void TForm1::Timer1Timer() {
    sim_.Timer1Timer();
    showImages();
    showPanel();
}

void TForm1::Start1Click() {
    sim_.Start1Click();
    showImages();
    showPanel();
}

// Pause, Resume and the sliders show only the panel. A handler whose simulation call draws must
// also call showImages, as Start1Click does.
void TForm1::Pauza1Click() {
    sim_.Pauza1Click();
    showPanel();
}

void TForm1::Kontynuacja1Click() {
    sim_.Kontynuacja1Click();
    showPanel();
}

void TForm1::suwakv1Change(int position) {
    sim_.suwakv1Change(position);
    showPanel();
}

void TForm1::suwakv2Change(int position) {
    sim_.suwakv2Change(position);
    showPanel();
}

void TForm1::suwakfChange(int position) {
    sim_.suwakfChange(position);
    showPanel();
}

// Exit ends the process at once with exit code 1: no question, no close event.
void TForm1::Koniec1Click() {
    // _Exit runs no destructors or exit handlers and need not flush C streams, so pending output
    // is written out first.
    std::fflush(nullptr);
    std::_Exit(1);
}

// Each Help command makes a fresh window, shows it modally (the timer goes on behind it) and
// frees it when it closes.
void TForm1::Opisprogramu1Click() {
    form3 = new Tform3(this);
    // exec() returns only when the window closes, but runs its own event loop meanwhile, so
    // Timer1Timer can be called in the middle of this method. form3 is non-null only during that
    // time.
    form3->exec();
    delete form3;
    form3 = nullptr;
}

void TForm1::Oprogramie1Click() {
    form2 = new Tform2(this);
    form2->exec();
    delete form2;
    form2 = nullptr;
}

}  // namespace sonicle2
