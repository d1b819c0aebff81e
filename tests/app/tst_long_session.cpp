// A long classroom session over the real windows, for LeakSanitizer and UndefinedBehavior-
// Sanitizer to watch (the CI runs the suite under both): every Help window opened and closed a
// thousand times, and a hundred thousand frames of a session resumed after every end.
#include <QApplication>
#include <QDialog>
#include <QtTest>

#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "main_window_parts.h"

using namespace sonicle2;

class TestLongSession : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void helpWindowsOpenedAThousandTimesEach() {
        MainWindow window;
        MainWindowParts parts(window);
        REQUIRE_PARTS(parts);
        int shown = 0;
        for (int i = 0; i < 1000; ++i) {
            for (QAction* help : {parts.contentsAction, parts.aboutAction}) {
                QTimer::singleShot(0, [&] {
                    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                        ++shown;
                        dialog->accept();
                    }
                });
                help->trigger();
            }
        }
        QCOMPARE(shown, 2000);
        QCOMPARE(window.findChildren<QDialog*>().size(), 0);  // each one freed when it closed
    }

    void aHundredThousandFrames() {
        MainWindow window;
        MainWindowParts parts(window);
        REQUIRE_PARTS(parts);
        QTest::keyClick(parts.sourceSlider, Qt::Key_Right);  // a slow source: runs end at the edge
        parts.startAction->trigger();
        long frames = 0;
        long ends = 0;
        while (frames < 100'000) {
            if (!parts.frameTimer->isActive()) {
                ++ends;
                parts.resumeAction->trigger();
            }
            window.tick();
            ++frames;
        }
        QVERIFY(ends > 0);
        QVERIFY(window.simulation().state().emittedCount > 2000);
    }
};

QTEST_MAIN(TestLongSession)
#include "tst_long_session.moc"
