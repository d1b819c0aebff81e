// How the main window is built from the table of its parts: the menu, then the controls at
// their fixed pixel places.
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <string_view>
#include <utility>
#include <vector>

#include "app/colour_key.h"
#include "app/main_window.h"
#include "app/menu_bar.h"
#include "app/pixel_font.h"
#include "app/program_icon.h"
#include "app/pulse_chart_view.h"
#include "app/scene_view.h"
#include "app/tools_module.h"
#include "model/pulse_charts.h"
#include "present/accessible_texts.h"
#include "present/lessons.h"
#include "present/texts.h"
#include "present/window_parts.h"

namespace sonicle2 {
namespace {

QString textOf(const char* english) {
    return QString::fromUtf8(translated(english));
}

// The four numbers are a corner and a size, not two corners, and they count from the parent
// widget's top left.
QRect boxOf(const PartBox& box) {
    return QRect(box.x, box.y, box.width, box.height);
}

QColor colourOf(Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

// The texts beside the sliders and above the charts. A text fits its box to itself unless it
// keeps its box.
QLabel* createText(QWidget* client, const ControlPart& part) {
    auto* label = new QLabel(textOf(part.text), client);
    label->setFont(pixelFont(QStringLiteral("Arial"), 12));
    label->setGeometry(boxOf(part.box));
    // Top left keeps the text at the table's x and y whether the box is larger than the text or is
    // shrunk to it below; adjustSize moves no corner but the lower right.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!part.keepsBox)
        label->adjustSize();
    return label;
}

// A chart's key: its marks' colour on the button face.
void colourChartKey(QLabel* key, Rgb colour) {
    QPalette palette = key->palette();
    palette.setColor(QPalette::WindowText, colourOf(colour));
    // The Window role is the one that auto-fill paints with, so the button face has to be copied
    // into it.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    key->setPalette(palette);
    // A label paints no background of its own; without this the parent's colour would show through
    // and the Window colour set above would have no effect.
    key->setAutoFillBackground(true);
}

// What each command of the menu does.
constexpr std::pair<std::string_view, void (MainWindow::*)()> kCommands[] = {
    {"Start1", &MainWindow::startRun},
    {"Pauza1", &MainWindow::pause},
    {"Kontynuacja1", &MainWindow::resume},
    {"Koniec1", &MainWindow::exitAtOnce},
    {"frequencyGraphAction", &MainWindow::showFrequencyGraph},
    {"stepAction", &MainWindow::step},
    {"saveRunDataAction", &MainWindow::saveRunData},
    {"savePictureAction", &MainWindow::savePicture},
    {"saveWorksheetAction", &MainWindow::saveWorksheet},
    {"copySetupAction", &MainWindow::copySetup},
    {"pasteSetupAction", &MainWindow::pasteSetup},
    {"Opisprogramu1", &MainWindow::showContents},
    {"Oprogramie1", &MainWindow::showAbout},
};

}  // namespace

// The order matters: the timer, the actions and the controls must all exist before
// applyControlState, which looks parts up by object name and uses each result unchecked. That call
// also decides whether the timer starts; until then no tick can reach the half-built window.
MainWindow::MainWindow() {
    // Set before createControls, which writes the readouts for the first time.
    session_.setDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(text(Text::WindowTitle)));
    setWindowIcon(programIcon());
    // Fixed size: system menu, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Font and palette are set before any child exists; children without their own inherit both.
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    // The window's colour is the button highlight of the desktop's scheme.
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Light));
    setPalette(p);

    frameTimer_ = new QTimer(this);
    frameTimer_->setObjectName(QStringLiteral("Timer1"));
    frameTimer_->setInterval(session_.frameInterval());
    // Qt's default coarse timer may stray by about 5 percent, 1 ms in a 20 ms frame; the precise
    // type keeps to the millisecond.
    frameTimer_->setTimerType(Qt::PreciseTimer);
    connect(frameTimer_, &QTimer::timeout, this, &MainWindow::tick);

    createMenu();
    createControls();
    // The window's size includes the menu bar, so its height is added to leave the client area its
    // full kClientHeight.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

    // The window shows itself, centred, before it fills its pictures.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and docks. For an area 1920 wide starting at 0
        // the centre is 959, so a window 800 wide would be placed at 559.
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    sceneView_->clear(kBlack);
    emittedPulseChart_->clearMarks();
    receivedPulseChart_->clearMarks();
    applyControlState();
}

// Defined in a source file because destroying the unique_ptr sound_ needs the complete
// SoundPlayer, which the header only declares. The widgets, actions and timer are freed through
// their Qt parents.
MainWindow::~MainWindow() = default;

// Start, Pause, Resume and Exit act from the bar itself; Tools and Help open their drop-downs.
void MainWindow::createMenu() {
    auto* bar = new MenuBar(this);
    setMenuBar(bar);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    speedGroup_ = new QActionGroup(this);
    // The menus made so far, by object name. The table has to list a menu before anything that
    // goes inside it, or the lookup finds nothing.
    std::vector<std::pair<std::string_view, QMenu*>> menus;
    const auto menuNamed = [&menus](std::string_view name) {
        for (const auto& [menuName, menu] : menus)
            if (menuName == name)
                return menu;
        // The cast gives both returns of the lambda the same type; a bare nullptr would not match
        // QMenu* and the return type could not be deduced.
        return static_cast<QMenu*>(nullptr);
    };
    for (const MenuPart& part : mainMenu()) {
        // No action is made for these, and applyControlState skips them by the same test; the two
        // must stay in step, since it calls setEnabled on whatever it finds.
        if (part.shownIn == FrontEnds::PageOnly)
            continue;
        QMenu* within = menuNamed(part.menu);
        const QString shown = textOf(part.text);
        QAction* action = nullptr;
        // Menus, sections and separators go on to the next part with continue; only kinds that
        // yield an action leave by break and reach the naming and connecting below.
        switch (part.kind) {
            case MenuKind::Menu:
            case MenuKind::Submenu: {
                // A menu whose container is not found goes on the bar itself. Sections, separators
                // and items have no such fallback and need a containing menu.
                QMenu* menu = within != nullptr ? within->addMenu(shown) : bar->addMenu(shown);
                menu->setObjectName(QString::fromLatin1(part.objectName));
                menus.emplace_back(part.objectName, menu);
                continue;
            }
            case MenuKind::Section:
                within->addSection(shown);
                continue;
            case MenuKind::Separator:
                within->addSeparator();
                continue;
            case MenuKind::Command:
                action = bar->addAction(shown);
                break;
            case MenuKind::Item:
            case MenuKind::CheckItem:
            case MenuKind::RadioItem:
                action = within->addAction(shown);
                break;
        }
        // The name is the key by which the lookups below, applyControlState and applySetup find
        // the action again.
        action->setObjectName(QString::fromLatin1(part.objectName));
        if (*part.shortcut != '\0')
            action->setShortcut(QKeySequence(QString::fromLatin1(part.shortcut)));
        // The names are compared by content, as string views. An action with no entry in kCommands
        // simply gets no connection here.
        for (const auto& [name, command] : kCommands)
            if (name == part.objectName)
                connect(action, &QAction::triggered, this, command);
        // The pointer is captured, and chooseLesson keeps the lesson's address in chosenLesson_,
        // so the lessons must outlive the window.
        if (const Lesson* lesson = lessonNamed(part.objectName))
            connect(action, &QAction::triggered, this, [this, lesson] { chooseLesson(*lesson); });
        // Every radio item joins the one exclusive speed group. The connection is to triggered,
        // which a click emits but setChecked does not; that is why applySetup calls setSpeed
        // itself after checking an item.
        if (part.kind == MenuKind::RadioItem) {
            action->setCheckable(true);
            action->setChecked(part.checked);
            speedGroup_->addAction(action);
            connect(action, &QAction::triggered, this,
                    [this, divisor = part.value] { setSpeed(divisor); });
        }
    }
    startAction_ = findChild<QAction*>(QStringLiteral("Start1"));
    pauseAction_ = findChild<QAction*>(QStringLiteral("Pauza1"));
    resumeAction_ = findChild<QAction*>(QStringLiteral("Kontynuacja1"));
    exitAction_ = findChild<QAction*>(QStringLiteral("Koniec1"));
    helpMenu_ = findChild<QMenu*>(QStringLiteral("Pomoc1"));
    createToolsMenu();
}

void MainWindow::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    // The table must list the option group before its items, which are created as its children.
    // Naming each part at once is what lets the lookups below succeed; a wrong name or type there
    // would give null.
    for (const ControlPart& part : mainWindowControls())
        createControl(client, part)->setObjectName(QString::fromLatin1(part.objectName));
    sourceVelocityReadout_ = client->findChild<QLabel*>(QStringLiteral("Label2"));
    receiverVelocityReadout_ = client->findChild<QLabel*>(QStringLiteral("Label4"));
    frequencyReadout_ = client->findChild<QLabel*>(QStringLiteral("Label9"));
    machReadout_ = client->findChild<QLabel*>(QStringLiteral("machReadout"));
    sceneView_ = client->findChild<SceneView*>(QStringLiteral("wykres1"));
    emittedPulseChart_ = client->findChild<PulseChartView*>(QStringLiteral("wykres2"));
    receivedPulseChart_ = client->findChild<PulseChartView*>(QStringLiteral("wykres3"));
    emittedPulseChart_->setReadingAt(
        [this](int row) { return readingAt(PulseRecord::Kind::Emitted, row); });
    receivedPulseChart_->setReadingAt(
        [this](int row) { return readingAt(PulseRecord::Kind::Received, row); });
    setUpMotionOptions();
    sourceVelocitySlider_ = client->findChild<QScrollBar*>(QStringLiteral("suwakv1"));
    receiverVelocitySlider_ = client->findChild<QScrollBar*>(QStringLiteral("suwakv2"));
    frequencySlider_ = client->findChild<QScrollBar*>(QStringLiteral("suwakf"));
    // Connected only now, after createSlider has set the starting values, so those reach no slot.
    // The session starts from its own values, and the table's slider positions have to agree with
    // them.
    connect(sourceVelocitySlider_, &QScrollBar::valueChanged, this, &MainWindow::setSourceVelocity);
    connect(receiverVelocitySlider_, &QScrollBar::valueChanged, this,
            &MainWindow::setReceiverVelocity);
    connect(frequencySlider_, &QScrollBar::valueChanged, this, &MainWindow::setFrequency);

    // Tab order: the option group (at its checked item), then the three sliders.
    setTabOrder(motionOptionButtons_->button(2), sourceVelocitySlider_);
    // Each call puts its second widget after its first, so the chain is built from front to back.
    setTabOrder(sourceVelocitySlider_, receiverVelocitySlider_);
    setTabOrder(receiverVelocitySlider_, frequencySlider_);

    // The names go in before showReadouts, which appends a colon and the value to a readout's
    // name; set afterwards, they would wipe the value out.
    for (const AccessibleText& text : mainWindowAccessibleTexts()) {
        if (QWidget* widget = findChild<QWidget*>(QString::fromLatin1(text.objectName))) {
            widget->setAccessibleName(QString::fromUtf8(text.name));
            widget->setAccessibleDescription(QString::fromUtf8(text.description));
        }
    }
    showReadouts();
}

// One part of the client area, as its kind makes it; an option item goes into the group made
// before it.
QWidget* MainWindow::createControl(QWidget* client, const ControlPart& part) {
    switch (part.kind) {
        case PartKind::Caption:
        case PartKind::Readout:
            return createText(client, part);
        case PartKind::ChartKey: {
            QLabel* key = createText(client, part);
            colourChartKey(key, part.colour);
            return key;
        }
        case PartKind::ColourKey:
            return new ColourKey(client, boxOf(part.box), colourOf(part.colour));
        case PartKind::Scene:
            // The scene and the charts take only a position from the table; the box's width and
            // height are not passed on.
            return new SceneView(client, QPoint(part.box.x, part.box.y));
        case PartKind::PulseChart:
            return new PulseChartView(client, QPoint(part.box.x, part.box.y), part.colour);
        case PartKind::OptionGroup:
            motionOptionGroup_ = new QGroupBox(textOf(part.text), client);
            motionOptionGroup_->setFont(pixelFont(QStringLiteral("Arial"), 12));
            motionOptionGroup_->setGeometry(boxOf(part.box));
            motionOptionButtons_ = new QButtonGroup(motionOptionGroup_);
            return motionOptionGroup_;
        case PartKind::OptionItem: {
            auto* item = new QRadioButton(textOf(part.text), motionOptionGroup_);
            // The item's parent is the group box, so its box counts from the group's corner, not
            // from the client area's.
            item->setGeometry(boxOf(part.box));
            // The button's id is the option's number: selectedOption casts it back to MotionOption
            // and selectOption finds the button by it, so the table's value must equal the
            // enumerator's.
            motionOptionButtons_->addButton(item, part.value);
            return item;
        }
        case PartKind::Slider:
            return createSlider(client, part);
    }
    // Reached only by a kind without a case above. createControls uses the result at once, so a
    // new PartKind needs its own case.
    return nullptr;
}

void MainWindow::setUpMotionOptions() {
    selectOption(static_cast<MotionOption>(controlPart("Opcje1")->value));
    // The group is one stop of the Tab chain, at its checked item; the arrow keys move the
    // choice within it. The other items still take the focus on a click.
    const auto tabToCheckedItem = [this] {
        for (QAbstractButton* item : motionOptionButtons_->buttons())
            item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // The signal also comes when selectOption changes the choice from code, not just on a click.
    // It fires for the item switched off and the one switched on; each time all policies are set
    // again, so the last call leaves them right.
    connect(motionOptionButtons_, &QButtonGroup::idToggled, this, tabToCheckedItem);
    // The first choice was made before the connection, so the policies are set once by hand.
    tabToCheckedItem();
}

// A slider steps by 1 with its arrows, a click on its track and the keys, Right raising the
// value. The page size stays 0, which keeps the thumb small; a page step moves by 1 too.
QScrollBar* MainWindow::createSlider(QWidget* client, const ControlPart& part) {
    auto* s = new QScrollBar(Qt::Horizontal, client);
    s->setGeometry(boxOf(part.box));
    // The range comes before the value: under the default range of 0 to 99 a value of 150 would be
    // cut to 99.
    s->setRange(part.minimum, part.maximum);
    s->setValue(part.value);
    s->setSingleStep(1);
    s->setPageStep(0);
    s->setInvertedControls(false);
    // Qt emits this after its own page step, here 0, and before it takes the position over as the
    // value. Moving the position by 1 is therefore the whole step: 10 becomes 11 and valueChanged
    // fires once. At either end setSliderPosition holds it within the range.
    connect(s, &QAbstractSlider::actionTriggered, s, [s](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd)
            s->setSliderPosition(s->sliderPosition() + 1);
        if (action == QAbstractSlider::SliderPageStepSub)
            s->setSliderPosition(s->sliderPosition() - 1);
    });
    // A scroll bar takes no focus by default; without this neither Tab nor the keys would reach
    // it.
    s->setFocusPolicy(Qt::StrongFocus);
    return s;
}

}  // namespace sonicle2
