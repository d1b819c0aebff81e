// The main window driven as a user drives it, on the offscreen platform.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "screen_density.h"

using namespace sonicle2;

namespace {

// The comparison takes in alpha too, since qRgb() gives an opaque colour: a transparent pixel does
// not count as black. An image without pixels passes.
bool allBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                return false;
    return true;
}

QString dot(QString text) {
    return text.replace('.', QLocale::system().decimalPoint());
}

// Answers the next modal message box by pressing the given button, after checking its text.
void answerNextBox(QMessageBox::StandardButton button, QString* text, QMessageBox::Icon* icon) {
    // Must be called before the action that opens the box: that action returns only once the box
    // is closed, and the timer fires inside the box's own event loop. The pointers are copied into
    // the lambda, so what they point to must live until then. With no box open, text and icon stay
    // untouched and the caller's comparison fails.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *text = box->text();
        *icon = box->icon();
        // The click closes the box, so its text and icon are read before. The box must offer this
        // button, as button() gives null for one it lacks.
        box->button(button)->click();
    });
}

}  // namespace

// Each test builds its own window, so no state passes from one to the next. Actions are triggered
// directly and frames are mostly stepped by hand; only the message boxes and the help windows run
// an event loop.
class TestUnit1 : public QObject {
    Q_OBJECT
  public:
    // QTEST_MAIN calls initMain() before it creates the QApplication, so the pixel sizes are
    // settled before any window exists.
    static void initMain() { fixPixelSizes(); }

  private:
    // The enabled states shown by the window, as one row of the state table.
    static void expectShown(TForm1& w, bool start, bool commands, bool group, bool timer) {
        // A failed check returns from this helper only; the calling test is marked failed but goes
        // on.
        QCOMPARE(w.Start1->isEnabled(), start);
        QCOMPARE(w.Pauza1->isEnabled(), commands);
        QCOMPARE(w.Kontynuacja1->isEnabled(), commands);
        QCOMPARE(w.Opcje1->isEnabled(), group);
        QCOMPARE(w.suwakv1->isEnabled(), group);
        QCOMPARE(w.suwakv2->isEnabled(), group);
        QCOMPARE(w.suwakf->isEnabled(), group);
        QCOMPARE(w.Timer1->isActive(), timer);
        QVERIFY(w.Koniec1->isEnabled());
        QVERIFY(w.Pomoc1->isEnabled());
    }

    static void runToEnd(TForm1& w) {
        // Calls the timer's handler directly, so a run takes no real time. The limit of 5000
        // frames keeps a run that never stops from hanging the test; the timer is then still
        // active, which the caller's expectShown() reports.
        for (int i = 0; i < 5000 && w.Timer1->isActive(); ++i)
            w.Timer1Timer();
    }

  private slots:
    void startsIdleWithBlackImagesAndCreationReadouts() {
        TForm1 w;
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), QString("Doppler effect"));
        QCOMPARE(w.centralWidget()->size(), QSize(794, 552));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w.Label2->text(), QString("0 [V wave]"));
        QCOMPARE(w.Label4->text(), QString("0 [V wave]"));
        QCOMPARE(w.Label9->text(), dot("1.00 [f0]"));
        // On screen first (before reading a picture makes its bitmap), then the pictures.
        for (TImage* image : {w.wykres1, w.wykres2, w.wykres3})
            QVERIFY(allBlack(image->grab().toImage()));
        QVERIFY(allBlack(w.wykres1->picture()));
        QVERIFY(allBlack(w.wykres2->picture()));
        QVERIFY(allBlack(w.wykres3->picture()));
        QCOMPARE(w.wykres1->geometry(), QRect(8, 176, 600, 360));
        QCOMPARE(w.wykres2->geometry(), QRect(648, 56, 60, 480));
        QCOMPARE(w.wykres3->geometry(), QRect(720, 56, 60, 480));
        QCOMPARE(w.suwakv1->geometry(), QRect(400, 48, 137, 14));
        QCOMPARE(w.Opcje1->geometry(), QRect(96, 51, 201, 81));
        QCOMPARE(w.Opcje1Items->checkedId(), 2);
        QCOMPARE(w.Shape1->brushColor(), QColor(255, 0, 0));
        QCOMPARE(w.Shape2->brushColor(), QColor(0, 255, 255));
        expectShown(w, true, false, true, false);
    }

    void theWindowIconIsTheInstalledIcon() {
        TForm1 w;
        // Both images are brought to one format, so that the comparison is about pixels and not
        // about how each was stored.
        const QImage shown =
            w.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage installed = QImage(SONICLE2_SOURCE_DIR "/src/app/resources/sonicle2.png")
                                     .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(installed.size(), QSize(32, 32));
        QCOMPARE(shown, installed);
    }

    // The suffix is "[V wave]" until the slider first moves and "[v fali]" from then on, even back
    // at 0. The second slider's label keeps its first suffix until that slider moves itself.
    void aSliderStepChangesItsReadoutsSuffixForGood() {
        TForm1 w;
        QTest::keyClick(w.suwakv1, Qt::Key_Right);
        QCOMPARE(w.suwakv1->value(), 1);
        QCOMPARE(w.Label2->text(), dot("0.1 [v fali]"));
        QTest::keyClick(w.suwakv1, Qt::Key_Left);
        QCOMPARE(w.Label2->text(), QString("0 [v fali]"));
        QCOMPARE(w.Label4->text(), QString("0 [V wave]"));
        // Ten presses end at -0.6, not -1.0: the slider stops at its lower end, -6. The simulation
        // holds that slider value, ten times the readout.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(w.suwakv2, Qt::Key_Left);
        QCOMPARE(w.Label4->text(), dot("-0.6 [v fali]"));
        w.suwakf->triggerAction(QAbstractSlider::SliderPageStepAdd);  // a click on the track
        QCOMPARE(w.suwakf->value(), 21);
        QCOMPARE(w.Label9->text(), dot("1.03 [f0]"));
        QCOMPARE(w.simulation().state().receiverVelocity, -6.0);
    }

    void equalVelocitiesAreRefusedWithAnErrorBox() {
        TForm1 w;
        w.suwakv1->setValue(3);
        w.suwakv2->setValue(3);
        QString text;
        QMessageBox::Icon icon{};
        answerNextBox(QMessageBox::Ok, &text, &icon);
        w.Start1->trigger();
        QCOMPARE(text, QString("V source = V receiver and Option = approaching and recedind. "
                               "Change velocity or option."));
        QCOMPARE(icon, QMessageBox::Critical);
        expectShown(w, true, false, true, false);
        QVERIFY(allBlack(w.wykres2->picture()));
    }

    void theOppositeSignsQuestionAnsweredBothWays() {
        TForm1 w;
        w.suwakv1->setValue(5);
        w.suwakv2->setValue(-2);
        // Option 2 is the one checked at creation, so choosing 0 first makes the change made by
        // Yes visible, and shows that No leaves the choice alone.
        w.Opcje1Items->button(0)->click();
        QString text;
        QMessageBox::Icon icon{};
        answerNextBox(QMessageBox::No, &text, &icon);
        w.Start1->trigger();
        QCOMPARE(text, QString("V source and V receiver with opposite signs. The only option: "
                               "approaching and receding. Continue ?"));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(w.Opcje1Items->checkedId(), 0);
        expectShown(w, true, false, true, false);

        // Each call answers a single box, so the second Start needs its own.
        answerNextBox(QMessageBox::Yes, &text, &icon);
        w.Start1->trigger();
        QCOMPARE(w.Opcje1Items->checkedId(), 2);
        expectShown(w, false, true, false, true);
    }

    void aWholeRunEndsShowingItsLastFrame() {
        TForm1 w;
        w.suwakv1->setValue(5);
        w.Opcje1Items->button(0)->click();
        w.Start1->trigger();
        expectShown(w, false, true, false, true);
        runToEnd(w);
        expectShown(w, true, true, true, false);
        // The last frame: the source (x 596) under the receiver's aqua dot (x 595), the newest
        // wavefront (centre 585, radius 22) crossing the track near x 563, black elsewhere.
        const QImage scene = w.wykres1->picture();
        QCOMPARE(scene.pixel(595, 180), qRgb(0, 255, 255));
        bool ring = false;
        // The ring's left edge is at 585 - 22 = 563; three pixels either way are allowed for.
        for (int x = 560; x <= 566; ++x)
            ring = ring || scene.pixel(x, 180) == qRgb(255, 0, 0);
        QVERIFY(ring);
        // This point is 10 pixels from the centre, well inside the radius of 22: the wavefront is
        // an outline, not a filled disc.
        QCOMPARE(scene.pixel(575, 180), qRgb(0, 0, 0));
        // Emitted markers every 24 rows from row 2; arrivals every 12 rows from row 2.
        const QImage emitted = w.wykres2->picture();
        const QImage received = w.wykres3->picture();
        // Slider value 5 is half the wave's speed, so an approaching source shortens the gap
        // between arrivals to 24 * (1 - 0.5) = 12 rows. Row 458 is 2 + 19 * 24.
        for (const int row : {2, 26, 50, 458})
            QCOMPARE(emitted.pixel(20, row), qRgb(255, 0, 0));
        // Row 14 lies midway between two emitted markers, and column 45 is off the marker's side,
        // so both must be black.
        QCOMPARE(emitted.pixel(20, 14), qRgb(0, 0, 0));
        QCOMPARE(emitted.pixel(45, 2), qRgb(0, 0, 0));
        for (const int row : {2, 14, 98, 351})
            QCOMPARE(received.pixel(25, row), qRgb(0, 255, 255));
        QCOMPARE(received.pixel(25, 8), qRgb(0, 0, 0));
    }

    void pauseResumeAndRunningAfterEnd() {
        TForm1 w;
        w.Start1->trigger();  // both at rest: a run that ends on a full chart
        w.Pauza1->trigger();
        expectShown(w, false, true, false, false);
        w.Kontynuacja1->trigger();
        expectShown(w, false, true, false, true);
        runToEnd(w);
        expectShown(w, true, true, true, false);
        // Resuming after the end restarts the timer but leaves Start and the options enabled,
        // unlike a run begun with Start.
        w.Kontynuacja1->trigger();
        expectShown(w, true, true, true, true);  // running after end
        w.Pauza1->trigger();
        expectShown(w, true, true, true, false);
        // A new Start in running after end begins afresh.
        w.Kontynuacja1->trigger();
        w.Start1->trigger();
        // Exactly zero can be expected because the test runs no event loop after Start, so no
        // timer tick has moved the time on.
        QCOMPARE(w.simulation().state().simTime, 0.0);
        expectShown(w, false, true, false, true);
    }

    void framesGoOnBehindAHelpWindow() {
        TForm1 w;
        w.Start1->trigger();
        const double before = w.simulation().state().simTime;
        // Starting from the same value makes the later check fail if the callback never ran.
        double during = before;
        bool shown = false;
        // trigger() returns only when the help window closes, so the checks run from a timer
        // inside that window's event loop. The time is read before accept(), so it counts only
        // frames shown while the window was open.
        QTimer::singleShot(300, [&] {
            shown = w.form3 != nullptr && w.form3->isVisible();
            during = w.simulation().state().simTime;
            w.form3->accept();
        });
        w.Opisprogramu1->trigger();
        QVERIFY(shown);
        QVERIFY(during > before);
        // The pointer is set only while the window is open.
        QVERIFY(w.form3 == nullptr);

        // A shorter wait is enough here, as no frames are compared.
        QTimer::singleShot(100, [&] {
            shown = w.form2 != nullptr && w.form2->isVisible();
            w.form2->accept();
        });
        w.Oprogramie1->trigger();
        QVERIFY(shown);
        QVERIFY(w.form2 == nullptr);
    }
};

QTEST_MAIN(TestUnit1)
#include "tst_unit1.moc"
