// The main window's parts as the window tests reach them: by their object names, since the
// window keeps its widgets to itself. A part that is not found is listed in `missing`.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <array>

#include "app/colour_key.h"
#include "app/main_window.h"
#include "app/picture_view.h"
#include "model/control_state.h"

namespace sonicle2 {

struct MainWindowParts {
    explicit MainWindowParts(MainWindow& window) : window(window) {
        find(menuBar, "MainMenu1");
        find(startAction, "Start1");
        find(pauseAction, "Pauza1");
        find(resumeAction, "Kontynuacja1");
        find(exitAction, "Koniec1");
        find(helpMenu, "Pomoc1");
        find(contentsAction, "Opisprogramu1");
        find(aboutAction, "Oprogramie1");
        find(frameTimer, "Timer1");
        find(optionGroup, "Opcje1");
        find(optionItems[0], "Opcje1Item0");
        find(optionItems[1], "Opcje1Item1");
        find(optionItems[2], "Opcje1Item2");
        find(sourceSlider, "suwakv1");
        find(receiverSlider, "suwakv2");
        find(frequencySlider, "suwakf");
        find(sourceReadout, "Label2");
        find(receiverReadout, "Label4");
        find(frequencyReadout, "Label9");
        find(sourceKey, "Shape1");
        find(receiverKey, "Shape2");
        find(scene, "wykres1");
        find(emittedChart, "wykres2");
        find(receivedChart, "wykres3");
    }

    // The index of the checked option item, -1 when none is checked.
    int checkedOption() const {
        for (int i = 0; i < 3; ++i)
            if (optionItems[i] != nullptr && optionItems[i]->isChecked())
                return i;
        return -1;
    }

    // Ticks as the frame timer would until the run stops ticking (at most `limit` frames).
    void runToEnd(int limit = 5000) const {
        for (int i = 0; i < limit && frameTimer->isActive(); ++i)
            window.tick();
    }

    MainWindow& window;
    QStringList missing;

    QMenuBar* menuBar = nullptr;
    QAction* startAction = nullptr;
    QAction* pauseAction = nullptr;
    QAction* resumeAction = nullptr;
    QAction* exitAction = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* contentsAction = nullptr;
    QAction* aboutAction = nullptr;
    QTimer* frameTimer = nullptr;
    QGroupBox* optionGroup = nullptr;
    std::array<QRadioButton*, 3> optionItems{};
    QScrollBar* sourceSlider = nullptr;
    QScrollBar* receiverSlider = nullptr;
    QScrollBar* frequencySlider = nullptr;
    QLabel* sourceReadout = nullptr;
    QLabel* receiverReadout = nullptr;
    QLabel* frequencyReadout = nullptr;
    ColourKey* sourceKey = nullptr;
    ColourKey* receiverKey = nullptr;
    PictureView* scene = nullptr;
    PictureView* emittedChart = nullptr;
    PictureView* receivedChart = nullptr;

  private:
    template <typename T>
    void find(T*& part, const char* objectName) {
        part = window.findChild<T*>(QString::fromLatin1(objectName));
        if (part == nullptr)
            missing << QString::fromLatin1(objectName);
    }
};

// What the user can reach in each control state, written out as a table of its own so that the
// window is checked against it rather than against the functions it calls.
struct Reachable {
    bool start;
    bool pauseAndResume;
    bool settings;  // the option group and the three sliders
    bool ticking;
};

inline Reachable reachableIn(ControlState state) {
    switch (state) {
        case ControlState::Idle:
            return {true, false, true, false};
        case ControlState::Running:
            return {false, true, false, true};
        case ControlState::Paused:
            return {false, true, false, false};
        case ControlState::Ended:
            return {true, true, true, false};
        case ControlState::RunningAfterEnd:
            return {true, true, true, true};
    }
    return {};
}

// The names of the parts whose enabled state (or the timer's activity) differs from the row;
// empty when the window shows exactly that row, Exit and Help reachable as always.
inline QStringList differencesFrom(const MainWindowParts& parts, const Reachable& row) {
    QStringList wrong;
    const auto same = [&](const char* name, bool shown, bool expected) {
        if (shown != expected)
            wrong << QString::fromLatin1(name);
    };
    same("Start", parts.startAction->isEnabled(), row.start);
    same("Pause", parts.pauseAction->isEnabled(), row.pauseAndResume);
    same("Resume", parts.resumeAction->isEnabled(), row.pauseAndResume);
    same("Exit", parts.exitAction->isEnabled(), true);
    same("Help", parts.helpMenu->isEnabled(), true);
    same("Help in the menu bar", parts.helpMenu->menuAction()->isEnabled(), true);
    same("options", parts.optionGroup->isEnabled(), row.settings);
    same("source slider", parts.sourceSlider->isEnabled(), row.settings);
    same("receiver slider", parts.receiverSlider->isEnabled(), row.settings);
    same("frequency slider", parts.frequencySlider->isEnabled(), row.settings);
    same("frame timer", parts.frameTimer->isActive(), row.ticking);
    return wrong;
}

// Empty when the simulation is in the state and the window shows exactly its row; otherwise
// what is wrong.
inline QString stateProblems(const MainWindowParts& parts, ControlState expected) {
    QStringList problems;
    const ControlState actual = parts.window.simulation().controlState();
    if (actual != expected)
        problems << QStringLiteral("the simulation is %1, not %2")
                        .arg(QString::fromLatin1(controlStateName(actual)),
                             QString::fromLatin1(controlStateName(expected)));
    const QStringList wrong = differencesFrom(parts, reachableIn(expected));
    if (!wrong.isEmpty())
        problems << QStringLiteral("shown wrongly: ") + wrong.join(QStringLiteral(", "));
    return problems.join(QStringLiteral("; "));
}

}  // namespace sonicle2

// Inside a test function: every part was found.
#define REQUIRE_PARTS(parts) \
    QVERIFY2((parts).missing.isEmpty(), qPrintable("not found: " + (parts).missing.join(", ")))

// Inside a test function: the window is in the state and shows exactly its row.
#define EXPECT_SHOWN(parts, state)                                 \
    do {                                                           \
        const QString problems_ = stateProblems((parts), (state)); \
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_));      \
    } while (false)
