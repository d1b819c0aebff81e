// The yardstick for start-up: the least a window with text has, a window of the main window's
// size with a menu bar of one item and one label, started the same way as sonicle2.
// tools/startup_time.py times sonicle2 against it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "app/pixel_sizes.h"

int main(int argc, char** argv) {
    sonicle2::fixPixelSizes();
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Window with text");
    window.menuBar()->addAction("&Start");
    window.setCentralWidget(new QLabel("V source = "));
    window.setFixedSize(794, 570);
    window.show();
    return QApplication::exec();
}
