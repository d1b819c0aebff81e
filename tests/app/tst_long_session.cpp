// A long classroom session over the real windows, for LeakSanitizer and UndefinedBehavior-
// Sanitizer to watch (the CI runs the suite under both): every Help window opened and closed a
// thousand times, and a hundred thousand frames of a session resumed after every end.
#include <QApplication>
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "screen_density.h"

using namespace sonicle2;

class TestLongSession : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void helpWindowsOpenedAThousandTimesEach() {
        TForm1 w;
        int shown = 0;
        for (int i = 0; i < 1000; ++i) {
            for (QAction* help : {w.Opisprogramu1, w.Oprogramie1}) {
                QTimer::singleShot(0, [&] {
                    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                        ++shown;
                        d->accept();
                    }
                });
                help->trigger();
            }
        }
        QCOMPARE(shown, 2000);
        QVERIFY(w.form2 == nullptr && w.form3 == nullptr);
        QCOMPARE(w.findChildren<QDialog*>().size(), 0);  // each one freed when it closed
    }

    void aHundredThousandFrames() {
        TForm1 w;
        QTest::keyClick(w.suwakv1, Qt::Key_Right);  // a slow source, so runs end at the edge
        w.Start1->trigger();
        long frames = 0, ends = 0;
        while (frames < 100'000) {
            if (!w.Timer1->isActive()) {
                ++ends;
                w.Kontynuacja1->trigger();
            }
            w.Timer1Timer();
            ++frames;
        }
        QVERIFY(ends > 0);
        QVERIFY(w.simulation().state().emittedCount > 2000);
    }
};

QTEST_MAIN(TestLongSession)
#include "tst_long_session.moc"
