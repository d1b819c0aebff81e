// Random user sessions: seeded, reproducible sequences of everything a user can do, with the
// program's invariants checked after every event. A failing seed is reported with the shortest
// sequence of its events that still fails.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "fakes.h"

namespace sonicle2 {
namespace {

using testing::CountingDisplay;

// Only the slider, option and tick kinds use value; the Start, Pause and Resume kinds carry 0,
// except that StartWithTicksBehindTheBox holds the ticks to play while the question is open.
struct Event {
    // The order must match the names table in describe, which is indexed by the enumerator itself.
    enum Kind {
        SourceSlider,
        ReceiverSlider,
        FrequencySlider,
        Option,
        StartYes,
        StartNo,
        Pause,
        Resume,
        Ticks,
        HelpWithTicks,
        StartWithTicksBehindTheBox
    };
    Kind kind;
    int value;  // the position, item or number of ticks
};

std::string describe(const Event& e) {
    static const char* names[] = {"source slider",
                                  "receiver slider",
                                  "frequency slider",
                                  "option",
                                  "Start (Yes)",
                                  "Start (No)",
                                  "Pause",
                                  "Resume",
                                  "ticks",
                                  "Help open during ticks",
                                  "Start, ticks behind box"};
    return std::string(names[e.kind]) + " " + std::to_string(e.value);
}

// One roll from 0 to 99 picks the kind, and each bound is cumulative: a roll of 37 passes the
// tests up to 30 and falls below 38, so it is an Option, which has 8 chances in 100. Adding,
// dropping or reordering a draw changes every later event of a seed.
Event randomEvent(std::mt19937& rng) {
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const int roll = pick(0, 99);
    if (roll < 12)
        return {Event::SourceSlider, pick(-6, 6)};
    if (roll < 24)
        return {Event::ReceiverSlider, pick(-6, 6)};
    if (roll < 30)
        return {Event::FrequencySlider, pick(20, 40)};
    if (roll < 38)
        return {Event::Option, pick(0, 2)};
    if (roll < 50)
        return {Event::StartYes, 0};
    if (roll < 54)
        return {Event::StartNo, 0};
    if (roll < 60)
        return {Event::Pause, 0};
    if (roll < 68)
        return {Event::Resume, 0};
    // One time in four the upper limit is 600 ticks instead of 40, so long stretches mix with
    // short ones.
    if (roll < 90)
        return {Event::Ticks, pick(1, pick(0, 3) == 0 ? 600 : 40)};
    if (roll < 95)
        return {Event::HelpWithTicks, pick(1, 30)};
    return {Event::StartWithTicksBehindTheBox, pick(1, 20)};
}

// Plays a session and checks the invariants after every event; returns the first failure.
class Session {
  public:
    // Plays one sequence only: the counters below are not reset here, so a replay needs a new
    // Session. Playing stops at the first failure, and the text gives the event's index from 0.
    std::optional<std::string> play(const std::vector<Event>& events) {
        sim_.FormCreate();
        for (size_t i = 0; i < events.size(); ++i) {
            if (auto failure = apply(events[i]))
                return "event " + std::to_string(i) + " (" + describe(events[i]) + "): " + *failure;
        }
        return std::nullopt;
    }
    // Counts the ticks of the whole session, across all its runs, whereas runTick_ starts again
    // with each run.
    long ticks = 0;

  private:
    std::optional<std::string> tick() {
        if (!sim_.panel().Timer1)
            return std::nullopt;  // ticks come only while the timer is on
        const TickReport r = sim_.Timer1Timer();
        ++ticks, ++runTick_;
        // Pulses must arrive one by one without gap or repeat. As lastPulse_ is -1 after a Start,
        // the first arrival has to be pulse 0; after pulse 4 only pulse 5 passes.
        if (r.arrived) {
            if (r.arrivalPulse != lastPulse_ + 1)
                return "pulse " + std::to_string(r.arrivalPulse) + " arrived after " +
                       std::to_string(lastPulse_);
            if (runTick_ <= lastArrivalTick_)
                return "arrivals out of tick order";
            lastPulse_ = r.arrivalPulse;
            lastArrivalTick_ = runTick_;
        }
        if (sim_.state().receivedCount < lastReceived_)
            return "receivedCount fell";
        lastReceived_ = sim_.state().receivedCount;
        return std::nullopt;
    }

    std::optional<std::string> ticks_(int n) {
        for (int i = 0; i < n; ++i)
            if (auto f = tick())
                return f;
        return std::nullopt;
    }

    // Clicks Start with the given answer and compares before and after. A refused Start must leave
    // state, controls and drawing counts as they were; an accepted one begins a new run and resets
    // the counters that tick checks against.
    std::optional<std::string> start(ModalResult answer, int ticksBehindBox) {
        if (!sim_.panel().Start1)
            return std::nullopt;
        // These are copies, taken before the click, because the click and the ticks behind the box
        // may change the originals.
        const SimulationState state = sim_.state();
        const ControlPanel panel = sim_.panel();
        const long charts = display_.emitted.calls + display_.received.calls;
        const long scene = display_.scene.calls;
        dialogs_.answer = answer;
        std::optional<std::string> behind;
        // Ticks played here still belong to the run before, so tick checks them against that run's
        // counters. The lambda refers to locals of this call, which is why it is removed right
        // after the click.
        dialogs_.whileOpen = [&] { behind = ticks_(ticksBehindBox); };
        const StartOutcome outcome = sim_.Start1Click();
        dialogs_.whileOpen = nullptr;
        // A failure behind the box is reported whatever the outcome, before the counters it was
        // measured with are reset.
        if (behind)
            return behind;
        if (outcome != StartOutcome::Started) {
            // With the timer on, the ticks behind the box change state and drawing by themselves,
            // so the comparison would prove nothing. With the timer off, ticks_ does nothing and
            // the comparison below still holds.
            if (ticksBehindBox > 0 && panel.Timer1)
                return std::nullopt;  // frames went on
            if (!(sim_.state() == state))
                return "a refused Start changed the state";
            if (!(sim_.panel() == panel))
                return "a refused Start changed the controls";
            if (display_.emitted.calls + display_.received.calls != charts ||
                display_.scene.calls != scene)
                return "a refused Start drew";
            return std::nullopt;
        }
        started_ = true;
        // The next tick is number 0 of the run and the next arrival must be pulse 0. lastReceived_
        // is a count, so it starts at 0 rather than -1.
        runTick_ = -1, lastPulse_ = -1, lastArrivalTick_ = -1, lastReceived_ = 0;
        return std::nullopt;
    }

    // Sends one event to the simulation if its control is enabled; start and tick make that check
    // themselves. The invariants are checked even when a disabled control swallowed the event.
    std::optional<std::string> apply(const Event& e) {
        const ControlPanel& p = sim_.panel();
        std::optional<std::string> failure;
        switch (e.kind) {
            // A disabled control takes no input.
            case Event::SourceSlider:
                if (p.suwakv1)
                    sim_.suwakv1Change(e.value);
                break;
            case Event::ReceiverSlider:
                if (p.suwakv2)
                    sim_.suwakv2Change(e.value);
                break;
            case Event::FrequencySlider:
                if (p.suwakf)
                    sim_.suwakfChange(e.value);
                break;
            case Event::Option:
                if (p.Opcje1)
                    sim_.selectOption(e.value);
                break;
            case Event::StartYes:
                failure = start(ModalResult::mrYes, 0);
                break;
            case Event::StartNo:
                failure = start(ModalResult::mrNo, 0);
                break;
            case Event::StartWithTicksBehindTheBox:
                failure = start(ModalResult::mrYes, e.value);
                break;
            case Event::Pause:
                if (p.Pauza1)
                    sim_.Pauza1Click();
                break;
            case Event::Resume:
                if (p.Kontynuacja1)
                    sim_.Kontynuacja1Click();
                break;
            case Event::Ticks:
            case Event::HelpWithTicks:  // the timer goes on behind the modal Help window
                failure = ticks_(e.value);
                break;
        }
        if (failure)
            return failure;
        return invariants();
    }

    std::optional<std::string> invariants() const {
        const ControlPanel& p = sim_.panel();
        if (p.state() == ControlState::None)
            return "the controls match no row of the state table";
        if (p.itemIndex < 0 || p.itemIndex > 2)
            return "no option item selected";
        // Until the first accepted Start the controls may only be in Idle, and the run values
        // below are not checked yet.
        if (!started_) {
            if (p.state() != ControlState::Idle)
                return "left Idle without a Start";
            return std::nullopt;
        }
        // Pause, Resume and the end of a run must not lead back to Idle once a run has started.
        if (p.state() == ControlState::Idle)
            return "back in Idle";
        const SimulationState& s = sim_.state();
        if (s.trackLength != 590 || s.dotRadius != 5 || s.timeStep != 0.1)
            return "run constants changed";
        // The period is (60 - position) steps of 0.1, so slider positions 20 to 40 give 4.0 down
        // to 2.0. Written as a negated range, the test also fails for NaN.
        if (!(s.pulsePeriod >= 2.0 && s.pulsePeriod <= 4.0))
            return "pulsePeriod out of range";
        if (s.chartScale < 4 || s.chartScale > 7)
            return "chartScale out of range";
        // The track runs from the dot radius, 5, to 5 + 590 = 595.
        if (s.sourceStartX < 5 || s.sourceStartX > 595 || s.receiverStartX < 5 ||
            s.receiverStartX > 595)
            return "a start position off the track";
        return std::nullopt;
    }

    CountingDisplay display_;
    testing::ScriptedDialogs dialogs_;
    // Must stay declared after display_ and dialogs_: members are built in order of declaration,
    // and this one is constructed from both.
    Simulation sim_{display_, dialogs_};
    bool started_ = false;
    long runTick_ = -1;
    int lastPulse_ = -1;
    long lastArrivalTick_ = -1;
    int lastReceived_ = 0;
};

using Fails = std::function<bool(const std::vector<Event>&)>;

// Each trial gets a fresh Session, so nothing carries over from the sequence tried before.
bool sessionFails(const std::vector<Event>& events) {
    return Session().play(events).has_value();
}

// Removes events, in halving chunks down to single ones, while the sequence still fails.
std::vector<Event> shortestFailing(std::vector<Event> events, const Fails& fails = sessionFails) {
    // For 5000 events the chunks are 2500, 1250, 625 and so on down to 1. A tail shorter than the
    // chunk is left for the smaller sizes.
    for (size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at + chunk <= events.size();) {
            std::vector<Event> fewer = events;
            fewer.erase(fewer.begin() + static_cast<long>(at),
                        fewer.begin() + static_cast<long>(at + chunk));
            // After a removal the position stays, since the following events have moved into the
            // gap; only a chunk that is needed is stepped over. The input has to fail already, and
            // then events holds a failing sequence throughout.
            if (fails(fewer))
                events = std::move(fewer);
            else
                at += chunk;
        }
        if (chunk == 1)
            break;
    }
    return events;
}

TEST(RandomSessions, InvariantsHoldWhateverTheUserDoes) {
    const unsigned seeds[] = {1,    7,    42,   99,   123,  2024, 2026, 31337, 4242, 8080,
                              9001, 1234, 5555, 6502, 1999, 777,  3141, 2718,  1618, 65535};
    constexpr int kEventsPerSeed = 5000;
    long events = 0, ticks = 0;
    for (const unsigned seed : seeds) {
        std::mt19937 rng(seed);
        std::vector<Event> session;
        // The whole session is generated before play so that the same list can be handed to the
        // shrinker.
        for (int i = 0; i < kEventsPerSeed; ++i)
            session.push_back(randomEvent(rng));
        Session s;
        const auto failure = s.play(session);
        events += kEventsPerSeed;
        ticks += s.ticks;
        if (failure) {
            std::ostringstream out;
            out << "seed " << seed << " fails: " << *failure << "\nshortest failing sequence:";
            // The shrinker accepts any failure, so the short sequence may fail with another
            // message than the one quoted above.
            for (const Event& e : shortestFailing(session))
                out << "\n  " << describe(e);
            // This is not fatal, so the remaining seeds are still played.
            ADD_FAILURE() << out.str();
        }
    }
    std::cout << "random sessions: " << std::size(seeds) << " seeds, " << events << " events, "
              << ticks << " ticks\n";
}

TEST(RandomSessions, TheShrinkerKeepsJustTheEventsThatMakeTheFailure) {
    // A made-up failure: the source slider at 3 and, later, the receiver slider at 3.
    const Fails fails = [](const std::vector<Event>& events) {
        // Remembers that the source event came first; the two in the opposite order do not count
        // as a failure.
        bool source = false;
        for (const Event& e : events) {
            if (e.kind == Event::SourceSlider && e.value == 3)
                source = true;
            if (source && e.kind == Event::ReceiverSlider && e.value == 3)
                return true;
        }
        return false;
    };
    std::mt19937 rng(5);
    std::vector<Event> events;
    for (int i = 0; i < 300; ++i)
        events.push_back(randomEvent(rng));
    events.insert(events.begin() + 100, {Event::SourceSlider, 3});
    // Inserting behind index 100 leaves the source event in its place, so the pair is in the order
    // the predicate needs.
    events.insert(events.begin() + 200, {Event::ReceiverSlider, 3});
    const std::vector<Event> shortest = shortestFailing(events, fails);
    ASSERT_EQ(shortest.size(), 2u);
    EXPECT_EQ(shortest[0].kind, Event::SourceSlider);
    EXPECT_EQ(shortest[1].kind, Event::ReceiverSlider);
}

}  // namespace
}  // namespace sonicle2
