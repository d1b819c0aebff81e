// Leaving out the wavefronts that cannot touch the scene must not change a single pixel: frames
// drawn on the real Qt canvas with and without the skipping are compared whole.
#include <QtTest>

#include "headless.h"
#include "qt_display.h"
#include "screen_density.h"
#include "simulation.h"

using namespace sonicle2;

namespace {

struct Drawn {
    ImageSet images;
    AnsweringDialogs dialogs;
    Simulation sim{images.display, dialogs};
};

}  // namespace

class TestFramePixels : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void skippingChangesNoPixel_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("receiver");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("option");
        QTest::addColumn<double>("simTime");
        // Small and huge radii; sources far off either end of the track after long resumed
        // sessions; sliders moved while ended, so centres jump.
        QTest::newRow("first frames") << 5 << 0 << 20 << 0 << 0.0;
        QTest::newRow("in a run") << 5 << -3 << 20 << 2 << 60.0;
        QTest::newRow("circles cross the corners") << 0 << 0 << 40 << 2 << 40.0;
        QTest::newRow("end of a long run") << 0 << 0 << 40 << 2 << 180.0;
        QTest::newRow("source off the right end") << 6 << 0 << 40 << 0 << 150.0;
        QTest::newRow("source off the left end") << -6 << 0 << 30 << 0 << 150.0;
        QTest::newRow("far right, resumed") << 6 << 1 << 40 << 0 << 2000.0;
        QTest::newRow("far left, resumed") << -6 << -1 << 21 << 0 << 3000.0;
        QTest::newRow("at rest, resumed long") << 0 << 0 << 40 << 2 << 8000.0;
        QTest::newRow("slow source, resumed") << 1 << 0 << 33 << 0 << 700.0;
    }

    void skippingChangesNoPixel() {
        QFETCH(int, source);
        QFETCH(int, receiver);
        QFETCH(int, frequency);
        QFETCH(int, option);
        QFETCH(double, simTime);
        Drawn skipping, drawingAll;
        drawingAll.sim.setSkipHiddenWavefronts(false);
        for (Drawn* d : {&skipping, &drawingAll}) {
            d->sim.FormCreate();
            d->sim.suwakv1Change(source);
            d->sim.suwakv2Change(receiver);
            d->sim.suwakfChange(frequency);
            d->sim.selectOption(option);
            QCOMPARE(d->sim.Start1Click(), StartOutcome::Started);
            d->sim.state().simTime = simTime;
        }
        // Twelve frames in a row from there, each compared whole.
        for (int frame = 0; frame < 12; ++frame) {
            for (Drawn* d : {&skipping, &drawingAll}) {
                d->sim.Timer1Timer();
                d->images.display.end();
            }
            QVERIFY2(skipping.images.scene == drawingAll.images.scene,
                     qPrintable(QString("frame %1 differs").arg(frame)));
        }
        QVERIFY(skipping.images.emitted == drawingAll.images.emitted);
        QVERIFY(skipping.images.received == drawingAll.images.received);
    }
};

QTEST_MAIN(TestFramePixels)
#include "tst_frame_pixels.moc"
