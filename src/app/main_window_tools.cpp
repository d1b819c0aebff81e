// The Tools menu: sound, the frequency graph, one frame at a time and slower motion, and saving
// what a run measured or showed.
#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>

#include "app/main_window.h"
#include "app/pulse_chart_view.h"
#include "app/scene_view.h"
#include "app/tools_module.h"
#include "app/worksheet_pdf.h"
#include "app_settings.h"
#include "platform/replacing_file.h"
#include "present/texts.h"
#include "present/window_parts.h"
#include "present/worksheet.h"

namespace sonicle2 {
namespace {

QString textOf(Text which) {
    return QString::fromUtf8(text(which));
}

// Writes the bytes to the file in one piece: the file appears whole or not at all, and only a
// regular file is replaced (platform/replacing_file.h).
QString writeWhole(const QString& path, const QByteArray& bytes) {
    const std::string reason =
        writeWholeFile(QFile::encodeName(path).toStdString(),
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return QString::fromLocal8Bit(reason.data(), static_cast<qsizetype>(reason.size()));
}

// Asks where to save, then writes what `contents` gives at that moment (the frames go on behind
// the file dialog); a failure is told in a message box, and the run goes on.
void saveAs(QWidget* parent, const QString& title, const QString& suggested, const QString& filter,
            const QString& what, const std::function<QByteArray()>& contents) {
    const QString path = QFileDialog::getSaveFileName(parent, title, suggested, filter);
    if (path.isEmpty())
        return;
    const QString failure = writeWhole(path, contents());
    if (!failure.isEmpty())
        QMessageBox::warning(parent, title,
                             QString::fromStdString(
                                 filled(text(Text::SaveFailed), {{"what", what.toStdString()},
                                                                 {"where", path.toStdString()},
                                                                 {"why", failure.toStdString()}})));
}

// Numbers with the locale's separators, but the digits 0-9 as the readouts show them: Qt would
// write Arabic-Indic digits for ar-EG and fa-IR beside readouts in Western ones.
FixedFormat latinDigits(const QLocale& locale) {
    return [locale](double value, int decimals) {
        QString text = locale.toString(value, 'f', decimals);
        for (QChar& c : text)
            if (c.isDigit())
                c = QChar(u'0' + c.digitValue());
        return text.toStdString();
    };
}

}  // namespace

// The menu's items come from the table of the window's parts; here they are wired to the sound.
void MainWindow::createToolsMenu() {
    toolsMenu_ = findChild<QMenu*>(QStringLiteral("toolsMenu"));
    toolsMenu_->setToolTipsVisible(true);
    emittedToneAction_ = findChild<QAction*>(QStringLiteral("emittedToneAction"));
    receivedToneAction_ = findChild<QAction*>(QStringLiteral("receivedToneAction"));
    pulseClicksAction_ = findChild<QAction*>(QStringLiteral("pulseClicksAction"));
    for (QAction* sound : {emittedToneAction_, receivedToneAction_, pulseClicksAction_}) {
        sound->setCheckable(true);
        connect(sound, &QAction::toggled, this, &MainWindow::chooseSounds);
    }
    // The sound and graph module and the sound device are looked up when the menu is first
    // opened, not at start-up.
    connect(toolsMenu_, &QMenu::aboutToShow, this, &MainWindow::offerToolsIfPossible);
    QAction* supersonic = findChild<QAction*>(QStringLiteral("supersonicAction"));
    supersonic->setCheckable(true);
    connect(supersonic, &QAction::toggled, this, &MainWindow::setSupersonic);
    stepAction_ = findChild<QAction*>(QStringLiteral("stepAction"));
    saveRunDataAction_ = findChild<QAction*>(QStringLiteral("saveRunDataAction"));
    saveWorksheetAction_ = findChild<QAction*>(QStringLiteral("saveWorksheetAction"));
}

void MainWindow::offerToolsIfPossible() {
    QString failure;
    ToolsModule* tools = toolsModule(&failure);
    if (tools != nullptr && sound_ == nullptr) {
        sound_ = tools->createSoundPlayer(this);
        // An output that comes or goes offers or greys the items by itself.
        sound_->onDeviceChange([this] { offerToolsIfPossible(); });
        chooseSounds();
    }
    const SoundPlayer::Device device =
        sound_ != nullptr ? sound_->device() : SoundPlayer::Device::Missing;
    const bool sound = device == SoundPlayer::Device::Plays;
    const QString why = tools == nullptr ? textOf(Text::ToolsModuleMissing) + failure
                        : device == SoundPlayer::Device::NotAnswering
                            ? textOf(Text::SoundServerSilent)
                            : textOf(Text::NoSoundDevice);
    for (QAction* item : {emittedToneAction_, receivedToneAction_, pulseClicksAction_}) {
        item->setEnabled(sound);
        item->setToolTip(sound ? QString() : why);
    }
    QAction* graph = findChild<QAction*>(QStringLiteral("frequencyGraphAction"));
    graph->setEnabled(tools != nullptr);
    graph->setToolTip(tools != nullptr ? QString() : why);
}

void MainWindow::chooseSounds() {
    SoundChoice choice;
    choice.emittedTone = emittedToneAction_->isChecked();
    choice.receivedTone = receivedToneAction_->isChecked();
    choice.pulseClicks = pulseClicksAction_->isChecked();
    if (sound_ != nullptr)
        sound_->setChoice(choice);
}

void MainWindow::showFrequencyGraph() {
    if (frequencyGraph_ == nullptr) {
        ToolsModule* tools = toolsModule();
        if (tools == nullptr)
            return;
        tools->setLanguage(currentLanguage());
        frequencyGraph_ = tools->createFrequencyGraph(this);
    }
    frequencyGraph_->follow(session_.measurements());
    frequencyGraph_->widget()->show();
    frequencyGraph_->widget()->raise();
}

void MainWindow::step() {
    if (!session_.enables(EnableRule::CanStep))
        return;
    tick();
    if (sound_ != nullptr)
        sound_->stopFrames();
}

// Only the time between frames changes: every frame, arrival and pitch stays the same.
void MainWindow::setSpeed(int divisor) {
    session_.setSpeed(divisor);
    frameTimer_->setInterval(session_.frameInterval());
}

// The sliders take the session's range; narrowing it moves a slider beyond it to its end, which
// the slider tells as any move.
void MainWindow::setSupersonic(bool on) {
    session_.setSupersonic(on);
    for (QScrollBar* slider : {sourceVelocitySlider_, receiverVelocitySlider_})
        slider->setRange(session_.velocityMinimum(), session_.velocityMaximum());
    showReadouts();
}

// Until a run has recorded a pulse there is nothing to save.
void MainWindow::showWhetherRunDataCanBeSaved() {
    saveRunDataAction_->setEnabled(session_.enables(EnableRule::HasRunData));
    saveWorksheetAction_->setEnabled(session_.enables(EnableRule::HasRunData));
}

void MainWindow::saveRunData() {
    saveAs(this, textOf(Text::SaveRunDataTitle), QString::fromStdString(session_.runDataFileName()),
           textOf(Text::RunDataFilter), textOf(Text::RunDataWhat), [this] {
               const std::string csv = session_.runData();
               return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
           });
}

void MainWindow::savePicture() {
    saveAs(this, textOf(Text::SavePictureTitle), QStringLiteral("sonicle2.png"),
           textOf(Text::PictureFilter), textOf(Text::PictureWhat), [this] {
               QByteArray png;
               QBuffer buffer(&png);
               buffer.open(QIODevice::WriteOnly);
               centralWidget()->grab().toImage().save(&buffer, "PNG");
               return png;
           });
}

// The sheet with the pictures as they are shown at the moment the file is written, on the
// locale's paper.
void MainWindow::saveWorksheet() {
    saveAs(this, textOf(Text::SaveWorksheetTitle),
           QString::fromStdString(worksheetFileName(session_.measurements())),
           textOf(Text::WorksheetFilter), textOf(Text::WorksheetWhat), [this] {
               const QLocale locale;
               const Worksheet sheet =
                   worksheet(session_.measurements(), worksheetSetup(), latinDigits(locale));
               const WorksheetPictures pictures{
                   sceneView_->picture(), emittedPulseChart_->picture(),
                   receivedPulseChart_->picture(),
                   QString::fromUtf8(translated(controlPart("Label6")->text)),
                   QString::fromUtf8(translated(controlPart("Label7")->text))};
               return worksheetPdf(sheet, pictures, worksheetPageSize(locale));
           });
}

// The link opens the program's page with the run's set-up.
WorksheetSetup MainWindow::worksheetSetup() const {
    return sonicle2::worksheetSetup(session_, homePageAddress, chosenLesson_);
}

// The tooltip of a chart mark, with numbers as the user's locale writes them.
QString MainWindow::readingAt(PulseRecord::Kind kind, int row) const {
    const PulseRecord* r = session_.measurements().atChartRow(kind, row);
    if (r == nullptr)
        return QString();
    return QString::fromStdString(chartReading(*r, userFixed));
}

std::string MainWindow::userFixed(double value, int decimals) {
    return latinDigits(QLocale::system())(value, decimals);
}

}  // namespace sonicle2
