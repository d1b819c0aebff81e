// The Language menu on the offscreen platform: a choice shows every text in the language at once
// and is remembered, a run goes on through it frame for frame, and in every language whatever
// the catalogues hold fits the window's fixed places, measured with the window's own fonts.
#include <QAbstractButton>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <cstring>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/contents_dialog.h"
#include "app/frequency_graph_window.h"
#include "app/frequency_plot.h"
#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "main_window_parts.h"
#include "present/accessible_texts.h"
#include "present/texts.h"
#include "present/window_parts.h"
#include "tools_test_support.h"

using namespace sonicle2;
using namespace sonicle2::testing;

namespace {

QString shown(const char* key) {
    return QString::fromUtf8(translated(key));
}

QString where(const QRect& r) {
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QAction* languageItem(MainWindow& window, const char* objectName) {
    return window.findChild<QAction*>(QString::fromLatin1(objectName));
}

// A menu item's text, or a menu's, which its own action shows.
QString menuText(MainWindow& window, const MenuPart& part) {
    const QString name = QString::fromLatin1(part.objectName);
    if (auto* menu = window.findChild<QMenu*>(name))
        return menu->menuAction()->text();
    auto* action = window.findChild<QAction*>(name);
    return action != nullptr ? action->text() : QStringLiteral("(missing)");
}

// Every text the window shows, as "object: text" lines, in the table's order.
QStringList textsOf(MainWindow& window) {
    QStringList texts{window.windowTitle()};
    for (const MenuPart& part : mainMenu())
        if (*part.objectName != '\0' && part.shownIn != FrontEnds::PageOnly)
            texts << QStringLiteral("%1: %2").arg(part.objectName, menuText(window, part));
    for (const ControlPart& part : mainWindowControls()) {
        QWidget* widget = window.findChild<QWidget*>(QString::fromLatin1(part.objectName));
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            text = group->title();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        texts << QStringLiteral("%1: %2 | %3 | %4")
                     .arg(part.objectName, text, widget->accessibleName(),
                          widget->accessibleDescription());
    }
    return texts;
}

FrequencyGraphWindow* openedGraph(MainWindow& window) {
    window.showFrequencyGraph();
    auto* graph = dynamic_cast<FrequencyGraphWindow*>(window.frequencyGraph());
    return graph != nullptr && QTest::qWaitForWindowExposed(graph) ? graph : nullptr;
}

// What does not fit, one line for each text.
using Faults = QStringList;

// A text part of the client area against every other part: its box as shown, fitted to its
// text or fixed, must hold its text and meet no other part's box.
void checkClientTexts(MainWindow& window, Faults& faults) {
    struct Shown {
        QString name;
        QRect box;
    };
    std::vector<Shown> boxes;
    QWidget* client = window.findChild<QWidget*>(QStringLiteral("client"));
    for (const ControlPart& part : mainWindowControls()) {
        QWidget* widget = client->findChild<QWidget*>(QString::fromLatin1(part.objectName));
        if (widget->parentWidget() == client) {
            boxes.push_back({QString::fromLatin1(part.objectName), widget->geometry()});
            if (!client->rect().contains(widget->geometry()))
                faults << QStringLiteral("%1 %2 leaves the window's client area %3")
                              .arg(part.objectName, where(widget->geometry()),
                                   where(client->rect()));
        }
        auto* label = qobject_cast<QLabel*>(widget);
        if (label == nullptr)
            continue;
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        if (needed > label->width())
            faults << QStringLiteral("%1 \"%2\" needs %3 px, its box is %4")
                          .arg(part.objectName, label->text())
                          .arg(needed)
                          .arg(label->width());
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].box.intersects(boxes[j].box))
                faults << QStringLiteral("%1 %2 meets %3 %4")
                              .arg(boxes[i].name, where(boxes[i].box), boxes[j].name,
                                   where(boxes[j].box));

    auto* group = client->findChild<QGroupBox*>(QStringLiteral("Opcje1"));
    if (group->minimumSizeHint().width() > group->width())
        faults << QStringLiteral("Opcje1 \"%1\" needs %2 px, the group is %3")
                      .arg(group->title())
                      .arg(group->minimumSizeHint().width())
                      .arg(group->width());
    for (auto* item : group->findChildren<QRadioButton*>())
        if (item->sizeHint().width() > item->width())
            faults << QStringLiteral("%1 \"%2\" needs %3 px, its box is %4")
                          .arg(item->objectName(), item->text())
                          .arg(item->sizeHint().width())
                          .arg(item->width());
}

// The bar's items stay on one line inside the window.
void checkMenuBar(MainWindow& window, Faults& faults) {
    QMenuBar* bar = window.menuBar();
    const QList<QAction*> items = bar->actions();
    const int top = bar->actionGeometry(items.first()).top();
    for (QAction* item : items) {
        const QRect box = bar->actionGeometry(item);
        if (box.top() != top || box.right() >= bar->width())
            faults << QStringLiteral("menu bar \"%1\" at %2, off the bar's one line of %3 px")
                          .arg(item->text(), where(box))
                          .arg(bar->width());
    }
}

// A Help window's fixed texts hold in their boxes, the OK button's text in the button, and the
// terms' lines, broken by hand, each in one line of their box, all of them in its height.
void checkHelpWindow(HelpDialog& dialog, Faults& faults) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;  // the picture strip
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect needed =
            QFontMetrics(label->font()).boundingRect(label->contentsRect(), flags, label->text());
        if (!label->contentsRect().contains(needed))
            faults << QStringLiteral("%1/%2 \"%3\" needs %4, its box is %5")
                          .arg(dialog.objectName(), label->objectName(), label->text(),
                               where(needed), where(label->contentsRect()));
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 12;
        if (needed > button->width())
            faults << QStringLiteral("%1/%2 \"%3\" needs %4 px, the button is %5")
                          .arg(dialog.objectName(), button->objectName(), button->text())
                          .arg(needed)
                          .arg(button->width());
    }
    for (QPlainTextEdit* terms : dialog.findChildren<QPlainTextEdit*>()) {
        const QFontMetrics metrics(terms->font());
        const int margin = 2 * int(terms->document()->documentMargin());
        const int room = terms->viewport()->width() - margin;
        const QStringList lines = terms->toPlainText().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            if (metrics.horizontalAdvance(line) > room)
                faults << QStringLiteral("%1/%2 line \"%3\" needs %4 px of %5")
                              .arg(dialog.objectName(), terms->objectName(), line)
                              .arg(metrics.horizontalAdvance(line))
                              .arg(room);
        const int height = int(lines.size()) * metrics.lineSpacing();
        if (height > terms->viewport()->height() - margin)
            faults << QStringLiteral("%1/%2 %3 lines need %4 px of %5")
                          .arg(dialog.objectName(), terms->objectName())
                          .arg(lines.size())
                          .arg(height)
                          .arg(terms->viewport()->height() - margin);
    }
}

// The graph's titles and legend lie inside the graph and meet neither each other nor the plot.
void checkGraph(FrequencyPlot& plot, Faults& faults) {
    const GraphDisplayList& list = plot.displayList();
    const QRect whole(0, 0, list.width, list.height);
    std::vector<std::pair<QString, QRect>> texts{
        {QString::fromStdString(list.timeTitle.text), FrequencyPlot::rectOf(list.timeTitle.rect)},
        {QString::fromStdString(list.frequencyTitle.text),
         FrequencyPlot::rectOf(list.frequencyTitle.rect)},
    };
    for (const GraphLegendEntry& entry : list.legend) {
        texts.emplace_back(QString::fromStdString(entry.name.text),
                           FrequencyPlot::rectOf(entry.name.rect));
        texts.emplace_back(
            QStringLiteral("the sample of \"%1\"").arg(QString::fromStdString(entry.name.text)),
            FrequencyPlot::rectOf(entry.sample));
    }
    const QRect plotArea = FrequencyPlot::rectOf(list.plotArea);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& [text, box] = texts[i];
        if (!whole.contains(box))
            faults << QStringLiteral("graph \"%1\" %2 outside the graph %3")
                          .arg(text, where(box), where(whole));
        if (box.intersects(plotArea))
            faults << QStringLiteral("graph \"%1\" %2 meets the plot %3")
                          .arg(text, where(box), where(plotArea));
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (box.intersects(texts[j].second))
                faults << QStringLiteral("graph \"%1\" %2 meets \"%3\" %4")
                              .arg(text, where(box), texts[j].first, where(texts[j].second));
    }
}

}  // namespace

class TestLanguages : public QObject {
    Q_OBJECT
  public:
    static void initMain() {
        fixPixelSizes();
        // The remembered choice goes to a settings file of the tests' own.
        QStandardPaths::setTestModeEnabled(true);
    }

  private slots:
    void init() { QVERIFY(setLanguage("designed")); }
    void cleanup() { QVERIFY(setLanguage("designed")); }

    void aChoiceShowsEveryTextAtOnceAndIsRemembered();
    void aSetUpsLanguageHoldsForThisSessionOnly();
    void aSwitchDuringARunKeepsEveryFrame_data();
    void aSwitchDuringARunKeepsEveryFrame();
    void everyTextFitsItsPlace_data();
    void everyTextFitsItsPlace();
};

// After a choice every text is the language's; back to "As designed", every text is as a window
// made as designed shows it. The last choice is kept in the settings.
void TestLanguages::aChoiceShowsEveryTextAtOnceAndIsRemembered() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    const QStringList designed = textsOf(window);
    QAction* english = languageItem(window, "languageEnAction");
    QVERIFY(english != nullptr);
    QVERIFY(!english->isChecked());
    QVERIFY(languageItem(window, "languageDesignedAction")->isChecked());

    english->trigger();
    QCOMPARE(currentLanguage(), "en");
    QVERIFY(english->isChecked());
    QCOMPARE(QSettings(QStringLiteral("sonicle2"), QStringLiteral("sonicle2"))
                 .value(QStringLiteral("language"))
                 .toString(),
             QStringLiteral("en"));
    // The English catalogue holds at least these; each part shows its translation.
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label5"))->text(), QStringLiteral("Pulses"));
    QCOMPARE(parts.optionItems[0]->text(), QStringLiteral("Approaching"));
    for (const MenuPart& part : mainMenu())
        if (*part.objectName != '\0' && part.shownIn != FrontEnds::PageOnly)
            QCOMPARE(menuText(window, part), shown(part.text));
    for (const AccessibleText& text : mainWindowAccessibleTexts()) {
        QWidget* widget = window.findChild<QWidget*>(QString::fromLatin1(text.objectName));
        // A readout's name is followed by its value.
        QVERIFY2(widget->accessibleName().startsWith(shown(text.name)), text.objectName);
        QCOMPARE(widget->accessibleDescription(), shown(text.description));
    }
    QVERIFY(parts.frequencyReadout->text().endsWith(shown(" [f0]")));

    languageItem(window, "languageDesignedAction")->trigger();
    QCOMPARE(textsOf(window), designed);
    MainWindow fresh;
    QCOMPARE(textsOf(fresh), designed);
    QCOMPARE(QSettings(QStringLiteral("sonicle2"), QStringLiteral("sonicle2"))
                 .value(QStringLiteral("language"))
                 .toString(),
             QStringLiteral("designed"));
}

// A set-up's lang= shows the window in that language at once, and leaves the menu's remembered
// choice alone.
void TestLanguages::aSetUpsLanguageHoldsForThisSessionOnly() {
    QSettings(QStringLiteral("sonicle2"), QStringLiteral("sonicle2"))
        .remove(QStringLiteral("language"));
    MainWindow window;
    QGuiApplication::clipboard()->setText(QStringLiteral("v=1&source=0.2&lang=en"));
    window.findChild<QAction*>(QStringLiteral("pasteSetupAction"))->trigger();
    QCOMPARE(currentLanguage(), "en");
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label5"))->text(), QStringLiteral("Pulses"));
    QVERIFY(languageItem(window, "languageEnAction")->isChecked());
    QCOMPARE(window.findChild<QScrollBar*>(QStringLiteral("suwakv1"))->value(), 2);
    QVERIFY(!QSettings(QStringLiteral("sonicle2"), QStringLiteral("sonicle2"))
                 .contains(QStringLiteral("language")));
}

void TestLanguages::aSwitchDuringARunKeepsEveryFrame_data() {
    QTest::addColumn<QStringList>("choices");  // the Language items chosen, one a frame
    QTest::addColumn<int>("at");               // from this frame on
    QTest::newRow("English at frame 40") << QStringList{"languageEnAction"} << 40;
    QTest::newRow("every language, then as designed, from frame 3")
        << QStringList{"languageEnAction", "languagePlAction", "languageDeAction",
                       "languageEsAction", "languageFrAction", "languageDesignedAction"}
        << 3;
}

// Two windows run alike, the graph open in each; one switches languages on the way. Every frame
// of the three pictures, the run's state and measurements and the graph's series stay the same.
void TestLanguages::aSwitchDuringARunKeepsEveryFrame() {
    QFETCH(QStringList, choices);
    QFETCH(int, at);
    MainWindow switched;
    MainWindow kept;
    MainWindowParts s(switched);
    MainWindowParts k(kept);
    REQUIRE_PARTS(s);
    REQUIRE_PARTS(k);
    FrequencyGraphWindow* switchedGraph = openedGraph(switched);
    FrequencyGraphWindow* keptGraph = openedGraph(kept);
    QVERIFY(switchedGraph != nullptr && keptGraph != nullptr);
    const Settings settings{-4, 3, 30, 2};
    startRun(s, settings);
    startRun(k, settings);

    int frame = 0;
    for (; frame < 400 && k.frameTimer->isActive(); ++frame) {
        const int choice = frame - at;
        if (choice >= 0 && choice < choices.size()) {
            languageItem(switched, choices[choice].toLatin1().constData())->trigger();
            QVERIFY(s.frameTimer->isActive());
        }
        switched.tick();
        kept.tick();
        QCOMPARE(frameDigest(s), frameDigest(k));
    }
    QVERIFY(frame > at + choices.size());
    QCOMPARE(switched.simulation().controlState(), kept.simulation().controlState());
    QVERIFY(switched.simulation().state() == kept.simulation().state());
    QVERIFY(switched.measurements().records() == kept.measurements().records());
    const GraphDisplayList& a = switchedGraph->plot()->displayList();
    const GraphDisplayList& b = keptGraph->plot()->displayList();
    QCOMPARE(a.series.size(), b.series.size());
    for (std::size_t i = 0; i < a.series.size(); ++i)
        QVERIFY(a.series[i].points == b.series[i].points);
    // The graph's legend speaks the language chosen last.
    QCOMPARE(QString::fromStdString(a.legend.front().name.text),
             shown(NC_("graph legend", "emitted")));
    QCOMPARE(switchedGraph->windowTitle(), QString::fromUtf8(text(Text::FrequencyGraphTitle)));
}

void TestLanguages::everyTextFitsItsPlace_data() {
    QTest::addColumn<QString>("language");
    for (const char* code : languages())
        QTest::newRow(code) << QString::fromLatin1(code);
}

// The widest readouts (the sliders at their left ends, moved) with every text of the language.
void TestLanguages::everyTextFitsItsPlace() {
    QFETCH(QString, language);
    QVERIFY(setLanguage(language.toStdString()));
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    for (QScrollBar* slider : {parts.sourceSlider, parts.receiverSlider}) {
        slider->setValue(slider->minimum() + 1);
        slider->setValue(slider->minimum());
    }
    parts.frequencySlider->setValue(parts.frequencySlider->maximum());

    Faults faults;
    checkClientTexts(window, faults);
    checkMenuBar(window, faults);
    AboutDialog about(&window);
    ContentsDialog contents(&window);
    for (HelpDialog* help :
         {static_cast<HelpDialog*>(&about), static_cast<HelpDialog*>(&contents)}) {
        help->show();  // laid out as on the screen, without waiting for an answer
        QVERIFY(QTest::qWaitForWindowExposed(help));
        checkHelpWindow(*help, faults);
        help->hide();
    }
    FrequencyGraphWindow* graph = openedGraph(window);
    QVERIFY(graph != nullptr);
    checkGraph(*graph->plot(), faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
