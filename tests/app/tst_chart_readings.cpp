// The readings the pulse charts show when pointed at, on the offscreen platform: a mark reads out
// its pulse, and a row without a mark reads nothing.
#include <QApplication>
#include <QHelpEvent>
#include <QLocale>
#include <QStringList>
#include <QToolTip>
#include <QtTest>
#include <cstdlib>
#include <vector>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "app/pixel_sizes.h"
#include "main_window_parts.h"
#include "tools_test_support.h"

using namespace sonicle2;
using namespace sonicle2::testing;

namespace {

// What a user sees pointing at a row of a pulse chart: the tooltip's text, empty when none shows.
QString tooltipAt(PictureView* chart, int row) {
    QToolTip::hideText();
    const QPoint at(25, row);
    QHelpEvent help(QEvent::ToolTip, at, chart->mapToGlobal(at));
    QApplication::sendEvent(chart, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

class TestChartReadings : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void initTestCase();
    void cleanup();

    void chartMarksReadTheirPulse_data();
    void chartMarksReadTheirPulse();
    void unmarkedRowsReadNothing();
};

// Run again under other locales (LC_ALL), it checks first that Qt took the one asked for.
void TestChartReadings::initTestCase() {
    const QString wanted = qEnvironmentVariable("SONICLE2_TEST_LOCALE");
    if (!wanted.isEmpty())
        QCOMPARE(QLocale::system().name(), wanted);
}

void TestChartReadings::cleanup() {
    QToolTip::hideText();
}

void TestChartReadings::chartMarksReadTheirPulse_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<bool>("received");
    // Among the pulses marked on the chart; -1: the last, -2: the first received after the passing.
    QTest::addColumn<int>("which");
    QTest::newRow("emitted, the first") << "wykres2" << false << 0;
    QTest::newRow("emitted, the fourth") << "wykres2" << false << 3;
    QTest::newRow("emitted, the last") << "wykres2" << false << -1;
    QTest::newRow("received, the first") << "wykres3" << true << 0;
    QTest::newRow("received, the second") << "wykres3" << true << 1;
    QTest::newRow("received, the tenth") << "wykres3" << true << 9;
    QTest::newRow("received, the last") << "wykres3" << true << -1;
    QTest::newRow("received, the first after the passing") << "wykres3" << true << -2;
}

// Pointing at a mark, on its row or the one above it that it also covers, reads out its pulse:
// which one, when (counted from Start, in time units), and for a received one what it measures
// beside the formula, and whether its interval spans the passing (the formula steps between the
// arrival before it and it).
void TestChartReadings::chartMarksReadTheirPulse() {
    QFETCH(QString, chart);
    QFETCH(bool, received);
    QFETCH(int, which);
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    startRun(parts, Settings{5, -3, 30, 2});
    runWatching(parts);
    auto* view = window.findChild<PictureView*>(chart);
    QVERIFY(view != nullptr);

    std::vector<PulseRecord> marked;
    for (const PulseRecord& r :
         recordsOf(window, received ? PulseRecord::Kind::Received : PulseRecord::Kind::Emitted))
        if (r.chartRow >= 1 && r.chartRow < view->height())
            marked.push_back(r);
    QVERIFY(marked.size() >= 10);
    std::size_t index = which == -1 ? marked.size() - 1 : std::size_t(which);
    std::vector<bool> spansPassing(marked.size(), false);
    for (std::size_t i = 1; i < marked.size(); ++i) {
        spansPassing[i] = marked[i].formulaInF0 != marked[i - 1].formulaInF0;
        if (which == -2 && spansPassing[i])
            index = i;
    }
    QVERIFY(index < marked.size());
    const PulseRecord& r = marked.at(index);
    for (const PulseRecord& other : marked)
        QVERIFY2(&other == &r || std::abs(other.chartRow - r.chartRow) >= 2,
                 "two marks overlap: pick a run whose marks stand apart");
    const QRgb markColour = received ? qRgb(0, 255, 255) : qRgb(255, 0, 0);
    QCOMPARE(view->picture().pixel(25, r.chartRow), markColour);

    // A number as the readouts show one: the digits 0-9, with the locale's decimal separator (the
    // times here stay below 1000, so no group separator comes in). Also run under ar-EG and fa-IR,
    // whose own digits Qt would write otherwise.
    const QString separator = QLocale::system().decimalPoint();
    const auto shown = [&separator](double value, int decimals) {
        return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), separator);
    };
    const QString heading = QStringLiteral("Pulse %1, %2 at %3 time units after Start")
                                .arg(r.pulse)
                                .arg(received ? "received" : "emitted")
                                .arg(shown(r.time, 2));
    for (const int row : {r.chartRow, r.chartRow - 1}) {
        const QString reading = tooltipAt(view, row);
        for (const QChar c : reading)
            QVERIFY2(!c.isDigit() || (c >= u'0' && c <= u'9'), qPrintable(reading));
        const QStringList lines = reading.split('\n');
        QCOMPARE(lines.first(), heading);
        if (r.sincePrevious)
            QVERIFY2(lines.contains(QStringLiteral("%1 time units after the one before")
                                        .arg(shown(*r.sincePrevious, 2))),
                     qPrintable(lines.join(" | ")));
        if (received) {
            QCOMPARE(
                lines.contains(QStringLiteral("measured %1 f0").arg(shown(*r.measuredInF0, 3))),
                r.measuredInF0.has_value());
            QVERIFY2(lines.contains(QStringLiteral("formula %1 f0").arg(shown(*r.formulaInF0, 3))),
                     qPrintable(lines.join(" | ")));
        }
        QCOMPARE(lines.contains(
                     QStringLiteral("the interval spans the passing: it belongs to neither side")),
                 received && spansPassing[index]);
    }
}

// Where no mark lies, or before any run, pointing shows nothing.
void TestChartReadings::unmarkedRowsReadNothing() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    for (PictureView* chart : {parts.emittedChart, parts.receivedChart})
        QCOMPARE(tooltipAt(chart, 2), QString());

    startRun(parts, Settings{5, -3, 30, 2});
    runWatching(parts);
    for (PictureView* chart : {parts.emittedChart, parts.receivedChart}) {
        const QImage picture = chart->picture();
        int blankRows = 0;
        for (int row = 0; row < chart->height(); ++row) {
            if (picture.pixel(25, row) != qRgb(0, 0, 0))
                continue;
            ++blankRows;
            QVERIFY2(tooltipAt(chart, row).isEmpty(),
                     qPrintable(QStringLiteral("%1, row %2").arg(chart->objectName()).arg(row)));
        }
        QVERIFY(blankRows > 100);
    }
}

QTEST_MAIN(TestChartReadings)
#include "tst_chart_readings.moc"
