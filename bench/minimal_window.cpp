// A minimal Qt window of the main window's size, started the same way: the yardstick for the
// program's start-up time.
#include <QApplication>
#include <QWidget>

#include "screen_density.h"

int main(int argc, char** argv) {
    sonicle2::fixPixelSizes();
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal window");
    window.setFixedSize(794, 570);
    window.show();
    return QApplication::exec();
}
