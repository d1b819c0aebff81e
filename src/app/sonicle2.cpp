// sonicle2: the Doppler effect for sound, animated for the classroom.
#include <QApplication>

#include "Unit1.h"
#include "font_configuration.h"
#include "lazy_icon_style.h"
#include "program_icon.h"
#include "screen_density.h"

int main(int argc, char** argv) {
    sonicle2::fixPixelSizes();
    sonicle2::loadFontConfiguration();
    // The menu bar belongs inside the window, above the 794 x 552 client area, also on desktops
    // that would move it to a global menu; this also spares the start-up a look for one.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    QApplication::setStyle(new sonicle2::LazyIconStyle);
    QApplication::setApplicationName("sonicle2");
    QApplication::setApplicationVersion("1.0.0.0");
    QApplication::setDesktopFileName("org.sonicle2.sonicle2");
    QApplication::setWindowIcon(sonicle2::programIcon());

    sonicle2::TForm1 Form1;
    QApplication::exec();
    // Closing the main window ends the program with exit code 0 (Exit ends it with 1).
    return 0;
}
