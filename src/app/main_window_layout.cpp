// How the main window is built: the menu, then the controls at their fixed pixel places.
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "app/colour_key.h"
#include "app/main_window.h"
#include "app/menu_bar.h"
#include "app/pixel_font.h"
#include "app/program_icon.h"
#include "app/pulse_chart_view.h"
#include "app/scene_view.h"
#include "app/tools_module.h"
#include "model/pulse_charts.h"
#include "model/slider_ranges.h"
#include "present/accessible_texts.h"
#include "present/readouts.h"

namespace sonicle2 {
namespace {

constexpr int kClientWidth = 794;
constexpr int kClientHeight = 552;

// The texts beside the sliders and above the charts. A caption fits its box to its text; the
// source velocity readout keeps its box.
struct TextPlace {
    const char* objectName;
    const char* text;
    QRect box;
    bool fitToText;
};

constexpr TextPlace kCaptions[] = {
    {"Label1", "V source = ", {415, 32, 61, 15}, true},
    {"Label3", "V receiver =", {406, 72, 63, 15}, true},
    {"Label5", "Impulsy", {694, 12, 43, 15}, true},
    {"Label6", "wysłane", {654, 30, 45, 15}, true},
    {"Label7", "odebrane", {722, 30, 53, 15}, true},
    {"Label8", "frequency =", {415, 112, 63, 15}, true},
};
constexpr TextPlace kSourceVelocityReadout{"Label2", "", {478, 32, 65, 13}, false};
constexpr TextPlace kReceiverVelocityReadout{"Label4", "", {472, 72, 38, 15}, true};
constexpr TextPlace kFrequencyReadout{"Label9", "", {480, 112, 38, 15}, true};

// The keys of the two charts, in their marks' colours on the button face.
constexpr std::pair<const char*, QRgb> kChartKeyColours[] = {
    {"Label6", qRgb(255, 0, 0)},
    {"Label7", qRgb(0, 0, 255)},
};

// "Approaaching" is the program's own spelling of the options, kept on purpose: they read exactly
// as the program has always shown them.
constexpr const char* kMotionOptionTexts[] = {"Approaaching", "Receding",
                                              "Approaaching and Receding"};

QLabel* createText(QWidget* client, const TextPlace& place) {
    auto* label = new QLabel(QString::fromUtf8(place.text), client);
    label->setObjectName(QString::fromLatin1(place.objectName));
    label->setFont(pixelFont(QStringLiteral("Arial"), 12));
    label->setGeometry(place.box);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (place.fitToText)
        label->adjustSize();
    return label;
}

}  // namespace

MainWindow::MainWindow() : decimalSeparator_(QLocale::system().decimalPoint().toStdString()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Doppler effect"));
    setWindowIcon(programIcon());
    // Fixed size: system menu, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    // The window's colour is the button highlight of the desktop's scheme.
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Light));
    setPalette(p);

    frameTimer_ = new QTimer(this);
    frameTimer_->setObjectName(QStringLiteral("Timer1"));
    frameTimer_->setInterval(20);
    frameTimer_->setTimerType(Qt::PreciseTimer);
    connect(frameTimer_, &QTimer::timeout, this, &MainWindow::tick);

    createMenu();
    createControls();
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

    // The window shows itself, centred, before it fills its pictures.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    sceneView_->clear(kBlack);
    emittedPulseChart_->clearMarks();
    receivedPulseChart_->clearMarks();
    applyControlState();
}

MainWindow::~MainWindow() = default;

void MainWindow::createMenu() {
    auto* bar = new MenuBar(this);
    setMenuBar(bar);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Start, Pause, Resume and Exit act from the bar itself; Help opens its drop-down.
    startAction_ = bar->addAction(QStringLiteral("&Start"), this, &MainWindow::startRun);
    pauseAction_ = bar->addAction(QStringLiteral("&Pause"), this, &MainWindow::pause);
    resumeAction_ = bar->addAction(QStringLiteral("&Resume"), this, &MainWindow::resume);
    exitAction_ = bar->addAction(QStringLiteral("&Exit"), this, &MainWindow::exitAtOnce);
    createToolsMenu(bar);
    helpMenu_ = bar->addMenu(QStringLiteral("&Help"));
    QAction* contents =
        helpMenu_->addAction(QStringLiteral("&Contents"), this, &MainWindow::showContents);
    QAction* about = helpMenu_->addAction(QStringLiteral("&About"), this, &MainWindow::showAbout);
    startAction_->setObjectName(QStringLiteral("Start1"));
    pauseAction_->setObjectName(QStringLiteral("Pauza1"));
    resumeAction_->setObjectName(QStringLiteral("Kontynuacja1"));
    exitAction_->setObjectName(QStringLiteral("Koniec1"));
    helpMenu_->setObjectName(QStringLiteral("Pomoc1"));
    contents->setObjectName(QStringLiteral("Opisprogramu1"));
    about->setObjectName(QStringLiteral("Oprogramie1"));
}

void MainWindow::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    for (const TextPlace& caption : kCaptions)
        createText(client, caption);
    for (const auto& [name, colour] : kChartKeyColours) {
        auto* key = client->findChild<QLabel*>(QString::fromLatin1(name));
        QPalette palette = key->palette();
        palette.setColor(QPalette::WindowText, QColor(colour));
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        key->setPalette(palette);
        key->setAutoFillBackground(true);
    }
    sourceVelocityReadout_ = createText(client, kSourceVelocityReadout);
    receiverVelocityReadout_ = createText(client, kReceiverVelocityReadout);
    frequencyReadout_ = createText(client, kFrequencyReadout);

    auto* sourceKey = new ColourKey(client, QRect(380, 51, 17, 10), QColor(255, 0, 0));
    auto* receiverKey = new ColourKey(client, QRect(380, 91, 17, 10), QColor(0, 255, 255));
    sourceKey->setObjectName(QStringLiteral("Shape1"));
    receiverKey->setObjectName(QStringLiteral("Shape2"));

    sceneView_ = new SceneView(client, QPoint(8, 176));
    emittedPulseChart_ = new PulseChartView(client, QPoint(648, 56), kEmittedMarkColour);
    receivedPulseChart_ = new PulseChartView(client, QPoint(720, 56), kReceivedMarkColour);
    sceneView_->setObjectName(QStringLiteral("wykres1"));
    emittedPulseChart_->setObjectName(QStringLiteral("wykres2"));
    receivedPulseChart_->setObjectName(QStringLiteral("wykres3"));
    emittedPulseChart_->setReadingAt(
        [this](int row) { return readingAt(PulseRecord::Kind::Emitted, row); });
    receivedPulseChart_->setReadingAt(
        [this](int row) { return readingAt(PulseRecord::Kind::Received, row); });

    createMotionOptions(client);
    sourceVelocitySlider_ = createSlider("suwakv1", {400, 48}, kVelocityMin, kVelocityMax);
    receiverVelocitySlider_ = createSlider("suwakv2", {400, 88}, kVelocityMin, kVelocityMax);
    frequencySlider_ = createSlider("suwakf", {400, 128}, kFrequencyMin, kFrequencyMax);
    connect(sourceVelocitySlider_, &QScrollBar::valueChanged, this, &MainWindow::setSourceVelocity);
    connect(receiverVelocitySlider_, &QScrollBar::valueChanged, this,
            &MainWindow::setReceiverVelocity);
    connect(frequencySlider_, &QScrollBar::valueChanged, this, &MainWindow::setFrequency);

    // Tab order: the option group (at its checked item), then the three sliders.
    setTabOrder(motionOptionButtons_->button(2), sourceVelocitySlider_);
    setTabOrder(sourceVelocitySlider_, receiverVelocitySlider_);
    setTabOrder(receiverVelocitySlider_, frequencySlider_);

    for (const AccessibleText& text : mainWindowAccessibleTexts()) {
        if (QWidget* widget = findChild<QWidget*>(QString::fromLatin1(text.objectName))) {
            widget->setAccessibleName(QString::fromUtf8(text.name));
            widget->setAccessibleDescription(QString::fromUtf8(text.description));
        }
    }
    // Until a slider first moves, the velocity readouts say " [V wave]".
    const std::string& separator = decimalSeparator_;
    const double waveSpeed = simulation_.state().waveSpeed;
    showReadout(sourceVelocityReadout_, velocityReadout(0, waveSpeed, kSuffixAtCreation, separator),
                false);
    showReadout(receiverVelocityReadout_,
                velocityReadout(0, waveSpeed, kSuffixAtCreation, separator), true);
    showReadout(frequencyReadout_, frequencyReadout(kFrequencyMin, separator), true);
}

void MainWindow::createMotionOptions(QWidget* client) {
    motionOptionGroup_ = new QGroupBox(QStringLiteral("Options"), client);
    motionOptionGroup_->setObjectName(QStringLiteral("Opcje1"));
    motionOptionGroup_->setFont(pixelFont(QStringLiteral("Arial"), 12));
    motionOptionGroup_->setGeometry(96, 51, 201, 81);
    motionOptionButtons_ = new QButtonGroup(motionOptionGroup_);
    for (int i = 0; i < 3; ++i) {
        auto* item =
            new QRadioButton(QString::fromLatin1(kMotionOptionTexts[i]), motionOptionGroup_);
        item->setObjectName(QStringLiteral("Opcje1Item%1").arg(i));
        item->setGeometry(8, 19 + 19 * i, 185, 19);
        motionOptionButtons_->addButton(item, i);
    }
    selectOption(MotionOption::ApproachingAndReceding);
    // The group is one stop of the Tab chain, at its checked item; the arrow keys move the
    // choice within it. The other items still take the focus on a click.
    const auto tabToCheckedItem = [this] {
        for (QAbstractButton* item : motionOptionButtons_->buttons())
            item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    connect(motionOptionButtons_, &QButtonGroup::idToggled, this, tabToCheckedItem);
    tabToCheckedItem();
}

// A slider steps by 1 with its arrows, a click on its track and the keys, Right raising the
// value. The page size stays 0, which keeps the thumb small; a page step moves by 1 too.
QScrollBar* MainWindow::createSlider(const char* objectName, QPoint position, int min, int max) {
    auto* s = new QScrollBar(Qt::Horizontal, centralWidget());
    s->setObjectName(QString::fromLatin1(objectName));
    s->setGeometry(QRect(position, QSize(137, 14)));
    s->setRange(min, max);
    s->setValue(min < 0 ? 0 : min);
    s->setSingleStep(1);
    s->setPageStep(0);
    s->setInvertedControls(false);
    connect(s, &QAbstractSlider::actionTriggered, s, [s](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd)
            s->setSliderPosition(s->sliderPosition() + 1);
        if (action == QAbstractSlider::SliderPageStepSub)
            s->setSliderPosition(s->sliderPosition() - 1);
    });
    s->setFocusPolicy(Qt::StrongFocus);
    return s;
}

}  // namespace sonicle2
