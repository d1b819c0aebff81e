// The least a window with text has: a window of the main window's size with a menu bar of one
// item and one label, started the same way. Beside the empty minimal window it shows what
// measuring and drawing any text costs at start-up (the font configuration, a font, the
// screen-reader bridge that a text control wakes).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "screen_density.h"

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
