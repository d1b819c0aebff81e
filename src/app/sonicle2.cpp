// sonicle2: the Doppler effect for sound, animated for the classroom.
#include <QApplication>
#include <QIcon>

#include "Unit1.h"
#include "screen_density.h"

int main(int argc, char** argv) {
    sonicle2::fixPixelSizes();
    QApplication application(argc, argv);
    QApplication::setApplicationName("sonicle2");
    QApplication::setApplicationVersion("1.0.0.0");
    QApplication::setDesktopFileName("org.sonicle2.sonicle2");
    QApplication::setWindowIcon(QIcon(":/sonicle2.png"));

    sonicle2::TForm1 Form1;
    QApplication::exec();
    // Closing the main window ends the program with exit code 0 (Exit ends it with 1).
    return 0;
}
