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
#include "app/tools_module.h"
#include "platform/replacing_file.h"
#include "present/run_csv.h"

namespace sonicle2 {
namespace {

constexpr int kFrameInterval = 20;  // ms at full speed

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
        QMessageBox::warning(
            parent, title,
            QStringLiteral("%1 could not be saved to %2: %3").arg(what, path, failure));
}

}  // namespace

void MainWindow::createToolsMenu(QMenuBar* bar) {
    toolsMenu_ = bar->addMenu(QStringLiteral("&Tools"));
    toolsMenu_->setObjectName(QStringLiteral("toolsMenu"));
    toolsMenu_->setToolTipsVisible(true);
    toolsMenu_->addSection(QStringLiteral("Sound"));
    emittedToneAction_ = toolsMenu_->addAction(QStringLiteral("&Emitted tone"));
    receivedToneAction_ = toolsMenu_->addAction(QStringLiteral("&Received tone"));
    pulseClicksAction_ = toolsMenu_->addAction(QStringLiteral("Pulse &clicks"));
    emittedToneAction_->setObjectName(QStringLiteral("emittedToneAction"));
    receivedToneAction_->setObjectName(QStringLiteral("receivedToneAction"));
    pulseClicksAction_->setObjectName(QStringLiteral("pulseClicksAction"));
    for (QAction* sound : {emittedToneAction_, receivedToneAction_, pulseClicksAction_}) {
        sound->setCheckable(true);
        connect(sound, &QAction::toggled, this, &MainWindow::chooseSounds);
    }
    // The sound and graph module and the sound device are looked up when the menu is first
    // opened, not at start-up.
    connect(toolsMenu_, &QMenu::aboutToShow, this, &MainWindow::offerToolsIfPossible);

    toolsMenu_->addSeparator();
    QAction* graph = toolsMenu_->addAction(QStringLiteral("&Frequency graph"), this,
                                           &MainWindow::showFrequencyGraph);
    graph->setObjectName(QStringLiteral("frequencyGraphAction"));
    stepAction_ = toolsMenu_->addAction(QStringLiteral("S&tep"), this, &MainWindow::step);
    stepAction_->setObjectName(QStringLiteral("stepAction"));
    stepAction_->setShortcut(QKeySequence(Qt::Key_F8));
    QMenu* speed = toolsMenu_->addMenu(QStringLiteral("Spee&d"));
    speed->setObjectName(QStringLiteral("speedMenu"));
    speedGroup_ = new QActionGroup(this);
    for (const auto& [text, divisor] : {std::pair{"&1x", 1}, {"1/&2x", 2}, {"1/&4x", 4}}) {
        QAction* choice = speed->addAction(QString::fromLatin1(text));
        choice->setObjectName(QStringLiteral("speed%1Action").arg(divisor));
        choice->setCheckable(true);
        choice->setChecked(divisor == 1);
        speedGroup_->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, divisor = divisor] { setSpeed(divisor); });
    }

    toolsMenu_->addSeparator();
    // Every item of the menu has a letter of its own: Spee&d has the D.
    saveRunDataAction_ =
        toolsMenu_->addAction(QStringLiteral("Save run d&ata..."), this, &MainWindow::saveRunData);
    saveRunDataAction_->setObjectName(QStringLiteral("saveRunDataAction"));
    showWhetherRunDataCanBeSaved();
    toolsMenu_->addAction(QStringLiteral("Save &picture..."), this, &MainWindow::savePicture)
        ->setObjectName(QStringLiteral("savePictureAction"));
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
    const bool sound = sound_ != nullptr && sound_->deviceAvailable();
    const QString why =
        tools == nullptr
            ? QStringLiteral("The sound and graph module could not be loaded:\n") + failure
            : QStringLiteral("No sound output device was found");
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
        frequencyGraph_ = tools->createFrequencyGraph(this);
    }
    frequencyGraph_->follow(measurements_);
    frequencyGraph_->widget()->show();
    frequencyGraph_->widget()->raise();
}

void MainWindow::step() {
    if (!canStep(simulation_.controlState()))
        return;
    tick();
    if (sound_ != nullptr)
        sound_->stopFrames();
}

// Only the time between frames changes: every frame, arrival and pitch stays the same.
void MainWindow::setSpeed(int divisor) {
    frameTimer_->setInterval(kFrameInterval * divisor);
}

// Until a run has recorded a pulse there is nothing to save.
void MainWindow::showWhetherRunDataCanBeSaved() {
    saveRunDataAction_->setEnabled(!measurements_.records().empty());
}

void MainWindow::saveRunData() {
    saveAs(this, QStringLiteral("Save run data"),
           QString::fromStdString(runCsvFileName(measurements_)),
           QStringLiteral("CSV files (*.csv);;All files (*)"), QStringLiteral("The run data"),
           [this] {
               const std::string csv = runCsv(measurements_);
               return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
           });
}

void MainWindow::savePicture() {
    saveAs(this, QStringLiteral("Save picture"), QStringLiteral("sonicle2.png"),
           QStringLiteral("PNG images (*.png)"), QStringLiteral("The picture"), [this] {
               QByteArray png;
               QBuffer buffer(&png);
               buffer.open(QIODevice::WriteOnly);
               centralWidget()->grab().toImage().save(&buffer, "PNG");
               return png;
           });
}

// The tooltip of a chart mark: which pulse it is, when, and what it measures.
QString MainWindow::readingAt(PulseRecord::Kind kind, int row) const {
    const PulseRecord* r = measurements_.atChartRow(kind, row);
    if (r == nullptr)
        return QString();
    const QLocale locale = QLocale::system();
    const bool emitted = kind == PulseRecord::Kind::Emitted;
    QString text = QStringLiteral("Pulse %1, %2 at %3 time units after Start")
                       .arg(r->pulse)
                       .arg(emitted ? QStringLiteral("emitted") : QStringLiteral("received"))
                       .arg(locale.toString(r->time, 'f', 2));
    if (r->sincePrevious)
        text += QStringLiteral("\n%1 time units after the one before")
                    .arg(locale.toString(*r->sincePrevious, 'f', 2));
    if (r->measuredInF0)
        text += QStringLiteral("\nmeasured %1 f0").arg(locale.toString(*r->measuredInF0, 'f', 3));
    if (r->formulaInF0)
        text += QStringLiteral("\nformula %1 f0").arg(locale.toString(*r->formulaInF0, 'f', 3));
    if (r->spansPassing)
        text += QStringLiteral("\nthe interval spans the passing: it belongs to neither side");
    return text;
}

}  // namespace sonicle2
