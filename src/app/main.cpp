// sonicle2: the Doppler effect for sound, animated for the classroom.
#include <QApplication>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "app/program_icon.h"
#include "app_settings.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
    sonicle2::guardStandardStreams();
    using sonicle2::CommandLineStage;
    if (const auto status = sonicle2::answerCommandLine(argc, argv, CommandLineStage::BeforeQt))
        return *status;
    sonicle2::fixPixelSizes();
    // The menu bar belongs inside the window, above the 794 x 552 client area, also on desktops
    // that would move it to a global menu.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    sonicle2::beginWindowSystemCheck();
    QApplication application(argc, argv);
    sonicle2::endWindowSystemCheck();
    sonicle2::restoreUserEnvironment();
    std::optional<sonicle2::RunSetup> setup;
    if (const auto status =
            sonicle2::answerCommandLine(argc, argv, CommandLineStage::AfterQt, &setup))
        return *status;
    QApplication::setApplicationName(QStringLiteral("sonicle2"));
    QApplication::setApplicationVersion(QString::fromLatin1(sonicle2::kVersion));
    QApplication::setDesktopFileName(QStringLiteral("org.sonicle2.sonicle2"));
    QApplication::setWindowIcon(sonicle2::programIcon());

    sonicle2::MainWindow window;
    if (setup)
        window.applySetup(*setup);
    QApplication::exec();
    // Closing the main window ends the program with exit code 0 (Exit ends it with 1).
    return 0;
}
