// The sound items of the Tools menu on the offscreen platform, on a machine with or without a
// sound output device.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <memory>

#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "app/pulse_playback.h"
#include "main_window_parts.h"
#include "tools_test_support.h"

using namespace sonicle2;
using namespace sonicle2::testing;

namespace {

const QString kNoSoundDevice = QStringLiteral("No sound output device was found");

}  // namespace

class TestSoundItems : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void soundItemsFollowTheSoundDevice();
    void aServerThatDoesNotAnswerHoldsNothingUp();
};

// The sound items start off; opening the menu offers them only where there is a device to play
// them on, and says why not where there is none; then the run goes on as ever.
void TestSoundItems::soundItemsFollowTheSoundDevice() {
    const std::atomic<bool> never{false};
    const bool device = PulsePlayback::askServer(1.0, never) == PulsePlayback::Server::Answers;
    qInfo("%s", device ? "a sound output device is present" : "no sound output device");
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* tools = window.findChild<QMenu*>(QStringLiteral("toolsMenu"));
    QVERIFY(tools != nullptr);
    QList<QAction*> items;
    for (const char* name : {"emittedToneAction", "receivedToneAction", "pulseClicksAction"}) {
        auto* item = window.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(item != nullptr, name);
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(tools->actions().contains(item));
        items << item;
    }

    tools->popup(window.mapToGlobal(QPoint(100, 30)));
    QVERIFY(tools->isVisible());
    for (QAction* item : items) {
        QCOMPARE(item->isEnabled(), device);
        // Without a tooltip of its own, an item's tooltip is its text.
        QCOMPARE(item->toolTip(), device ? QString(item->text()).remove('&') : kNoSoundDevice);
        item->trigger();
        QCOMPARE(item->isChecked(), device);
    }
    tools->hide();
    // Off again: the test makes no noise where there are speakers. What a run sounds like is
    // recorded end to end, from a private sound server (sound_e2e.sh).
    for (QAction* item : items)
        item->setChecked(false);

    startRun(parts, Settings{5, 2, 40, 1});  // an arrival at once, the next 2.5 time units on
    QTRY_VERIFY_WITH_TIMEOUT(window.simulation().state().simTime > 3, 30'000);
    QCOMPARE(window.simulation().controlState(), ControlState::Running);
    QVERIFY(recordsOf(window, PulseRecord::Kind::Received).size() >= 2);
    parts.pauseAction->trigger();
    QCOMPARE(window.simulation().controlState(), ControlState::Paused);
}

// A sound server that takes the connection and never answers (stopped, or hung): a socket that
// listens and accepts nothing. The menu opens at once, the sound items say why they are off, and
// the window closes at once.
void TestSoundItems::aServerThatDoesNotAnswerHoldsNothingUp() {
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QByteArray path = QFile::encodeName(directory.filePath(QStringLiteral("native")));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listening >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(static_cast<std::size_t>(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    QVERIFY(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    QVERIFY(::listen(listening, 16) == 0);
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + path);

    auto window = std::make_unique<MainWindow>();
    auto* tools = window->findChild<QMenu*>(QStringLiteral("toolsMenu"));
    QVERIFY(tools != nullptr);
    QElapsedTimer timer;
    timer.start();
    tools->popup(window->mapToGlobal(QPoint(100, 30)));
    QVERIFY(tools->isVisible());
    QCOMPARE_LT(timer.elapsed(), 500);
    // On opening, and after the sound side has given up asking.
    for (const int wait : {0, 1500}) {
        QTest::qWait(wait);
        for (const char* name : {"emittedToneAction", "receivedToneAction", "pulseClicksAction"}) {
            auto* item = window->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(!item->isEnabled(), name);
            QCOMPARE(item->toolTip(), QStringLiteral("The sound server does not answer"));
        }
    }
    tools->hide();
    timer.restart();
    window.reset();
    QCOMPARE_LT(timer.elapsed(), 500);
    ::close(listening);
    if (server.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", server);
}

QTEST_MAIN(TestSoundItems)
#include "tst_sound_items.moc"
