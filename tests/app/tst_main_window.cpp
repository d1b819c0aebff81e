// The main window driven as a user drives it, on the offscreen platform: what it shows at
// start-up, the sliders and their readouts, the Start command's two boxes, a whole run, Pause and
// Resume, and the Help windows opened over a run.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QtTest>

#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "main_window_parts.h"

using namespace sonicle2;

namespace {

bool allBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                return false;
    return true;
}

// A readout as written with a "." separator, in the user's regional separator.
QString withSeparator(QString text) {
    return text.replace('.', QLocale::system().decimalPoint());
}

// What the test saw of a message box it answered.
struct BoxSeen {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next modal message box by pressing the given button, recording what it showed.
void answerNextBox(QMessageBox::StandardButton button, BoxSeen* seen) {
    *seen = BoxSeen();
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen->seen = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        box->button(button)->click();
    });
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void startsIdleWithBlackPicturesAndCreationReadouts();
    void theWindowIconIsTheInstalledIcon();
    void aSliderStepChangesItsReadoutsSuffixForGood();
    void fasterThanSoundWidensTheSlidersAndDrawsTheCone();
    void equalVelocitiesAreRefusedWithAnErrorBox();
    void theOppositeSignsQuestionAnsweredBothWays();
    void aWholeRunEndsShowingItsLastFrame();
    void pauseResumeAndRunningAfterEnd();
    void framesGoOnBehindAHelpWindow_data();
    void framesGoOnBehindAHelpWindow();
};

void TestMainWindow::startsIdleWithBlackPicturesAndCreationReadouts() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Doppler effect"));
    QCOMPARE(window.centralWidget()->size(), QSize(794, 552));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(parts.sourceReadout->text(), QStringLiteral("0 [V wave]"));
    QCOMPARE(parts.receiverReadout->text(), QStringLiteral("0 [V wave]"));
    QCOMPARE(parts.frequencyReadout->text(), withSeparator("1.00 [f0]"));

    // On screen first, then the pictures as the window holds them.
    const QList<PictureView*> pictures = {parts.scene, parts.emittedChart, parts.receivedChart};
    for (PictureView* picture : pictures)
        QVERIFY2(allBlack(picture->grab().toImage()), qPrintable(picture->objectName()));
    for (PictureView* picture : pictures)
        QVERIFY2(allBlack(picture->picture()), qPrintable(picture->objectName()));
    QCOMPARE(parts.scene->geometry(), QRect(8, 176, 600, 360));
    QCOMPARE(parts.emittedChart->geometry(), QRect(648, 56, 60, 480));
    QCOMPARE(parts.receivedChart->geometry(), QRect(720, 56, 60, 480));
    QCOMPARE(parts.sourceSlider->geometry(), QRect(400, 48, 137, 14));
    QCOMPARE(parts.optionGroup->geometry(), QRect(96, 51, 201, 81));
    QCOMPARE(parts.checkedOption(), 2);

    // The colour keys, and the circles they paint: red for the source, aqua for the receiver.
    QCOMPARE(parts.sourceKey->colour(), QColor(255, 0, 0));
    QCOMPARE(parts.receiverKey->colour(), QColor(0, 255, 255));
    for (ColourKey* key : {parts.sourceKey, parts.receiverKey}) {
        const QImage painted = key->grab().toImage();
        QCOMPARE(QColor(painted.pixel(painted.width() / 2, painted.height() / 2)), key->colour());
    }
    EXPECT_SHOWN(parts, ControlState::Idle);
}

void TestMainWindow::theWindowIconIsTheInstalledIcon() {
    MainWindow window;
    const QImage shown =
        window.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage installed = QImage(SONICLE2_SOURCE_DIR "/src/app/resources/sonicle2.png")
                                 .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(installed.size(), QSize(32, 32));
    QCOMPARE(shown, installed);
}

// The velocity readouts say " [V wave]" until their slider first moves, " [v fali]" from then
// on, back at 0 too; each slider steps by 1 with a key and with a click on its track.
void TestMainWindow::aSliderStepChangesItsReadoutsSuffixForGood() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    QTest::keyClick(parts.sourceSlider, Qt::Key_Right);
    QCOMPARE(parts.sourceSlider->value(), 1);
    QCOMPARE(parts.sourceReadout->text(), withSeparator("0.1 [v fali]"));
    QTest::keyClick(parts.sourceSlider, Qt::Key_Left);
    QCOMPARE(parts.sourceReadout->text(), QStringLiteral("0 [v fali]"));
    QCOMPARE(parts.receiverReadout->text(), QStringLiteral("0 [V wave]"));
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(parts.receiverSlider, Qt::Key_Left);
    QCOMPARE(parts.receiverReadout->text(), withSeparator("-0.6 [v fali]"));
    parts.frequencySlider->triggerAction(QAbstractSlider::SliderPageStepAdd);  // on the track
    QCOMPARE(parts.frequencySlider->value(), 21);
    QCOMPARE(parts.frequencyReadout->text(), withSeparator("1.03 [f0]"));
    QCOMPARE(window.simulation().state().receiverVelocity, -6.0);
}

// Tools > "Faster than sound": the velocity sliders reach 20, the Mach readout shows the source's
// number and cone, a run draws the cone in the scene; turning it off brings a slider back to 6.
void TestMainWindow::fasterThanSoundWidensTheSlidersAndDrawsTheCone() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* supersonic = window.findChild<QAction*>(QStringLiteral("supersonicAction"));
    auto* mach = window.findChild<QLabel*>(QStringLiteral("machReadout"));
    QVERIFY(supersonic != nullptr && mach != nullptr);
    QVERIFY(supersonic->isCheckable());
    QVERIFY(!supersonic->isChecked());
    QCOMPARE(mach->text(), QString());

    supersonic->trigger();
    QCOMPARE(parts.sourceSlider->maximum(), 20);
    QCOMPARE(parts.receiverSlider->minimum(), -20);
    parts.sourceSlider->setValue(15);
    QCOMPARE(parts.sourceReadout->text(), withSeparator("1.5 [v fali]"));
    QCOMPARE(mach->text(), withSeparator("M = 1.5, cone 41.8\u00b0"));
    parts.optionItems[2]->setChecked(true);
    parts.startAction->trigger();
    QVERIFY(!supersonic->isEnabled());  // a setting, as the sliders are
    parts.runToEnd(200);
    const QImage scene = parts.scene->picture();
    int yellow = 0;
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x)
            yellow += QColor(scene.pixel(x, y)) == QColor(255, 255, 0) ? 1 : 0;
    QVERIFY2(yellow > 200, qPrintable(QString::number(yellow)));
    parts.runToEnd();
    QVERIFY(supersonic->isEnabled());

    supersonic->trigger();
    QCOMPARE(parts.sourceSlider->maximum(), 6);
    QCOMPARE(parts.sourceSlider->value(), 6);
    QCOMPARE(parts.sourceReadout->text(), withSeparator("0.6 [v fali]"));
    QCOMPARE(mach->text(), QString());
    QCOMPARE(window.simulation().state().sourceVelocity, 6.0);
}

void TestMainWindow::equalVelocitiesAreRefusedWithAnErrorBox() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    parts.sourceSlider->setValue(3);
    parts.receiverSlider->setValue(3);
    BoxSeen box;
    answerNextBox(QMessageBox::Ok, &box);
    parts.startAction->trigger();
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("V source = V receiver and Option = approaching and "
                                      "recedind. Change velocity or option."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Error"));
    EXPECT_SHOWN(parts, ControlState::Idle);
    QVERIFY(allBlack(parts.emittedChart->picture()));
}

void TestMainWindow::theOppositeSignsQuestionAnsweredBothWays() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    parts.sourceSlider->setValue(5);
    parts.receiverSlider->setValue(-2);
    parts.optionItems[0]->click();
    BoxSeen box;
    answerNextBox(QMessageBox::No, &box);
    parts.startAction->trigger();
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("V source and V receiver with opposite signs. The only "
                                      "option: approaching and receding. Continue ?"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QStringLiteral("Information"));
    QCOMPARE(parts.checkedOption(), 0);
    EXPECT_SHOWN(parts, ControlState::Idle);

    answerNextBox(QMessageBox::Yes, &box);
    parts.startAction->trigger();
    QVERIFY(box.seen);
    QCOMPARE(parts.checkedOption(), 2);
    EXPECT_SHOWN(parts, ControlState::Running);
}

void TestMainWindow::aWholeRunEndsShowingItsLastFrame() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    parts.sourceSlider->setValue(5);
    parts.optionItems[0]->click();
    parts.startAction->trigger();
    EXPECT_SHOWN(parts, ControlState::Running);
    parts.runToEnd();
    EXPECT_SHOWN(parts, ControlState::Ended);
    // The last frame: the source (x 596) under the receiver's aqua dot (x 595), the newest
    // wavefront (centre 585, radius 22) crossing the track near x 563, black elsewhere.
    const QImage scene = parts.scene->picture();
    QCOMPARE(scene.pixel(595, 180), qRgb(0, 255, 255));
    bool ring = false;
    for (int x = 560; x <= 566; ++x)
        ring = ring || scene.pixel(x, 180) == qRgb(255, 0, 0);
    QVERIFY(ring);
    QCOMPARE(scene.pixel(575, 180), qRgb(0, 0, 0));
    // Emitted marks every 24 rows from row 2; arrivals every 12 rows from row 2.
    const QImage emitted = parts.emittedChart->picture();
    const QImage received = parts.receivedChart->picture();
    for (const int row : {2, 26, 50, 458})
        QCOMPARE(emitted.pixel(20, row), qRgb(255, 0, 0));
    QCOMPARE(emitted.pixel(20, 14), qRgb(0, 0, 0));
    QCOMPARE(emitted.pixel(45, 2), qRgb(0, 0, 0));
    for (const int row : {2, 14, 98, 351})
        QCOMPARE(received.pixel(25, row), qRgb(0, 255, 255));
    QCOMPARE(received.pixel(25, 8), qRgb(0, 0, 0));
}

void TestMainWindow::pauseResumeAndRunningAfterEnd() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    parts.startAction->trigger();  // both at rest: a run that ends on a full chart
    parts.pauseAction->trigger();
    EXPECT_SHOWN(parts, ControlState::Paused);
    parts.resumeAction->trigger();
    EXPECT_SHOWN(parts, ControlState::Running);
    parts.runToEnd();
    EXPECT_SHOWN(parts, ControlState::Ended);
    parts.resumeAction->trigger();
    EXPECT_SHOWN(parts, ControlState::RunningAfterEnd);
    parts.pauseAction->trigger();
    EXPECT_SHOWN(parts, ControlState::Ended);
    // A new Start while running after the end begins afresh.
    parts.resumeAction->trigger();
    parts.startAction->trigger();
    QCOMPARE(window.simulation().state().simTime, 0.0);
    EXPECT_SHOWN(parts, ControlState::Running);
}

void TestMainWindow::framesGoOnBehindAHelpWindow_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("helpWindow");
    QTest::addColumn<QString>("title");
    QTest::newRow("Contents") << "Opisprogramu1"
                              << "form3"
                              << "Doppler effect - contents";
    QTest::newRow("About") << "Oprogramie1"
                           << "form2"
                           << "About";
}

// The Help window is modal, and the frame timer goes on behind it: it is closed only once the
// run has gone on (or, if it never does, after a generous wait). Closed, it is gone.
void TestMainWindow::framesGoOnBehindAHelpWindow() {
    QFETCH(QString, command);
    QFETCH(QString, helpWindow);
    QFETCH(QString, title);
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* help = window.findChild<QAction*>(command);
    QVERIFY(help != nullptr);
    parts.startAction->trigger();
    const double before = window.simulation().state().simTime;

    QString shownName;
    QString shownTitle;
    QWidget* shownOwner = nullptr;
    double during = before;
    const QDeadlineTimer giveUp(10'000);
    QTimer closer;
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        during = window.simulation().state().simTime;
        if (during <= before && !giveUp.hasExpired())
            return;
        shownName = dialog->objectName();
        shownTitle = dialog->windowTitle();
        shownOwner = dialog->parentWidget();
        closer.stop();
        dialog->accept();
    });
    closer.start();
    help->trigger();
    closer.stop();

    QCOMPARE(shownName, helpWindow);
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownOwner, static_cast<QWidget*>(&window));
    QVERIFY(during > before);
    QVERIFY(window.findChildren<QDialog*>().isEmpty());
    EXPECT_SHOWN(parts, ControlState::Running);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
