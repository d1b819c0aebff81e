// The windows as they look, pixel for pixel, against pictures recorded from an earlier build:
// the main window idle, running, paused, ended and running after its end, and both Help windows;
// and the screen after every frame of a run against the pictures the frames drew.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "app/about_dialog.h"
#include "app/contents_dialog.h"
#include "app/main_window.h"
#include "app/picture_view.h"
#include "app/pixel_sizes.h"
#include "render/run_pictures.h"

using namespace sonicle2;

namespace {

QImage recorded(const QString& name) {
    QImage image(QStringLiteral(SONICLE2_FIXTURES "/%1.png").arg(name));
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage shown(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares two pictures outside the given boxes; on a difference, keeps the picture shown
// beside the build for a look and says where the first difference lies.
void expectSamePicture(const QImage& actual, const QString& name, const QList<QRect>& skip = {}) {
    const QImage expected = recorded(name);
    QVERIFY2(!expected.isNull(), qPrintable("no recorded picture " + name));
    QCOMPARE(actual.size(), expected.size());
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const bool skipped = std::any_of(skip.begin(), skip.end(),
                                             [&](const QRect& r) { return r.contains(x, y); });
            if (!skipped && actual.pixel(x, y) != expected.pixel(x, y)) {
                if (differing++ == 0)
                    first = QPoint(x, y);
            }
        }
    const QString kept = QDir::temp().filePath(name + "-actual.png");
    if (differing > 0)
        actual.save(kept);
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1: %2 pixels differ, the first at (%3, %4); shown: %5")
                            .arg(name)
                            .arg(differing)
                            .arg(first.x())
                            .arg(first.y())
                            .arg(kept)));
}

// A label's text is drawn in its own red: its strokes are tinted red (a small font's strokes are
// blended with the background, so few pixels reach the colour itself), and no pixel is black or
// dark grey, as the text of a label painted in the button-text colour would be.
void expectRedText(const QImage& picture, const QRect& box) {
    QVERIFY(box.isValid());
    int tinted = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            tinted += qRed(p) - std::max(qGreen(p), qBlue(p)) > 60;
            QVERIFY2(!(qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100 && qRed(p) == qGreen(p)),
                     qPrintable(QStringLiteral("a dark grey pixel at (%1, %2)").arg(x).arg(y)));
        }
    QVERIFY2(tinted >= 10, qPrintable(QStringLiteral("only %1 red pixels").arg(tinted)));
}

// The strokes of large bold text reach the colour itself.
int pixelsOfColour(const QImage& picture, const QRect& box, QRgb colour) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += (picture.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return count;
}

// The pictures were recorded before the menu bar had its Tools menu: from Tools on, the bar is
// new.
QList<QRect> newMenuItems(MainWindow& window) {
    QMenuBar* bar = window.menuBar();
    QAction* tools = bar->findChild<QMenu*>(QStringLiteral("toolsMenu"))->menuAction();
    const QRect item = bar->actionGeometry(tools);
    return {QRect(item.left(), 0, bar->width() - item.left(), bar->height())};
}

QRect boxIn(QWidget& window, const char* objectName) {
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(objectName));
    return label != nullptr ? label->geometry() : QRect();
}

// A Help window as recorded but for its two red labels, which must be red now. The windows
// name "Physics" differently; "Freeware" is StaticText8 in both.
void expectHelpWindowAsRecorded(QWidget& dialog, const QString& name, const char* physicsName) {
    const QImage picture = shown(dialog);
    const QRect physics = boxIn(dialog, physicsName);
    const QRect freeware = boxIn(dialog, "StaticText8");
    expectSamePicture(picture, name, {physics, freeware});
    expectRedText(picture, physics);
    QVERIFY(pixelsOfColour(picture, physics, qRgb(128, 0, 0)) > 100);
    expectRedText(picture, freeware);
}

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void mainWindowInEveryState() {
        MainWindow window;
        expectSamePicture(shown(window), QStringLiteral("window_idle"), newMenuItems(window));

        window.findChild<QScrollBar*>(QStringLiteral("suwakv1"))->setValue(5);
        window.findChild<QScrollBar*>(QStringLiteral("suwakv2"))->setValue(-3);
        window.findChild<QScrollBar*>(QStringLiteral("suwakf"))->setValue(30);
        window.findChild<QAction*>(QStringLiteral("Start1"))->trigger();
        for (int i = 0; i < 150; ++i)
            window.tick();
        expectSamePicture(shown(window), QStringLiteral("window_running"), newMenuItems(window));

        window.findChild<QAction*>(QStringLiteral("Pauza1"))->trigger();
        expectSamePicture(shown(window), QStringLiteral("window_paused"), newMenuItems(window));

        window.findChild<QAction*>(QStringLiteral("Kontynuacja1"))->trigger();
        int ticks = 0;
        for (; isTicking(window.simulation().controlState()) && ticks < 5000; ++ticks)
            window.tick();
        QCOMPARE(ticks, 1033);
        expectSamePicture(shown(window), QStringLiteral("window_ended"), newMenuItems(window));

        window.findChild<QAction*>(QStringLiteral("Kontynuacja1"))->trigger();
        QCOMPARE(window.simulation().controlState(), ControlState::RunningAfterEnd);
        expectSamePicture(shown(window), QStringLiteral("window_resumed_after_end"),
                          newMenuItems(window));
        window.tick();
        expectSamePicture(shown(window), QStringLiteral("window_running_after_end"),
                          newMenuItems(window));
    }

    // What the screen shows after each frame has been painted as the event loop paints it
    // (only what the frame changed is repainted; the scene is drawn straight onto the window's
    // backing store) is each picture, pixel for pixel, through a run and its end.
    void theScreenShowsEveryFrameAsDrawn() {
        MainWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<PictureView*> views;
        for (const char* name : {"wykres1", "wykres2", "wykres3"})
            views << window.findChild<PictureView*>(QString::fromLatin1(name));
        QVERIFY(!views.contains(nullptr));
        window.findChild<QScrollBar*>(QStringLiteral("suwakv1"))->setValue(5);
        window.findChild<QScrollBar*>(QStringLiteral("suwakv2"))->setValue(-3);
        window.findChild<QScrollBar*>(QStringLiteral("suwakf"))->setValue(30);
        window.findChild<QAction*>(QStringLiteral("Start1"))->trigger();
        const auto shownAsDrawn = [&](PictureView* view) {
            const QPoint at = view->mapTo(&window, QPoint(0, 0));
            const QImage onScreen =
                window.screen()
                    ->grabWindow(window.winId(), at.x(), at.y(), view->width(), view->height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
            return onScreen == view->picture().convertToFormat(QImage::Format_RGB32);
        };
        // The window paints at its next update request, a few milliseconds on: a stale pixel
        // would stay however long the test waits, so the wait is only a bound for a machine
        // under load (a sanitizer build beside others), never a speed asked for. Frames in
        // between are painted together, as the event loop does when it falls behind.
        constexpr int kPaintBoundMs = 60'000;
        for (int frame = 0; isTicking(window.simulation().controlState()); ++frame) {
            window.tick();
            if (frame % 5 != 0 && isTicking(window.simulation().controlState()))
                continue;
            for (PictureView* view : views)
                QVERIFY2(
                    QTest::qWaitFor([&] { return shownAsDrawn(view); }, kPaintBoundMs),
                    qPrintable(
                        QStringLiteral("%1 after frame %2").arg(view->objectName()).arg(frame)));
        }
        QCOMPARE(window.simulation().controlState(), ControlState::Ended);
    }

    // The window's scene and charts are the pictures the renderer draws without Qt for the same
    // run and tick (which every other target is checked against).
    void theWindowHoldsTheRenderersPictures() {
        MainWindow window;
        window.findChild<QScrollBar*>(QStringLiteral("suwakv1"))->setValue(5);
        window.findChild<QScrollBar*>(QStringLiteral("suwakv2"))->setValue(-3);
        window.findChild<QScrollBar*>(QStringLiteral("suwakf"))->setValue(30);
        window.findChild<QAction*>(QStringLiteral("Start1"))->trigger();
        Simulation sim;  // with the option the window starts with, approaching and receding
        sim.setSourceVelocity(5);
        sim.setReceiverVelocity(-3);
        sim.start(30, MotionOption::ApproachingAndReceding);
        RunPictures pictures;
        const auto same = [](PictureView* view, const Picture& picture) {
            const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width,
                               picture.height, QImage::Format_RGB32);
            return view->picture().convertToFormat(QImage::Format_RGB32) == image;
        };
        const struct {
            const char* view;
            const Picture& picture;
        } pairs[] = {{"wykres1", pictures.scene},
                     {"wykres2", pictures.emitted},
                     {"wykres3", pictures.received}};
        for (int tick = 1; tick <= 500; ++tick) {
            window.tick();
            pictures.show(sim.tick());
            if (tick % 50 != 0 && tick != 1)
                continue;
            for (const auto& pair : pairs)
                QVERIFY2(same(window.findChild<PictureView*>(QString::fromLatin1(pair.view)),
                              pair.picture),
                         qPrintable(QStringLiteral("%1 after tick %2").arg(pair.view).arg(tick)));
        }
    }

    // The Help windows as recorded, but for "Physics" in maroon and "Freeware" in red: they
    // used to be painted black.
    void helpWindows() {
        MainWindow window;
        AboutDialog about(&window);
        expectHelpWindowAsRecorded(about, QStringLiteral("about"), "StaticText1");
        ContentsDialog contents(&window);
        expectHelpWindowAsRecorded(contents, QStringLiteral("contents"), "StaticText2");
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
