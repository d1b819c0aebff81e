// Random user sessions: seeded, reproducible sequences of everything a user can do in the main
// window, played on the simulation the way the window plays them, with the program's invariants
// checked after every event and every frame. A failing seed is reported with the shortest
// sequence of its events that still fails.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "random_events.h"
#include "random_session.h"

namespace sonicle2 {
namespace {

using testing::Coverage;
using testing::describe;
using testing::Event;
using testing::Failure;
using testing::randomEvent;
using testing::Session;

using Fails = std::function<bool(const std::vector<Event>&)>;

bool sessionFails(const std::vector<Event>& events) {
    return Session().play(events).has_value();
}

// Removes events, in halving chunks down to single ones, while the sequence still fails.
std::vector<Event> shortestFailing(std::vector<Event> events, const Fails& fails = sessionFails) {
    for (size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at + chunk <= events.size();) {
            std::vector<Event> fewer = events;
            fewer.erase(fewer.begin() + static_cast<long>(at),
                        fewer.begin() + static_cast<long>(at + chunk));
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
    Coverage all;
    bool shrunk = false;  // only the first failing seed is shrunk: that can take a while
    for (const unsigned seed : seeds) {
        std::mt19937 rng(seed);
        std::vector<Event> session;
        for (int i = 0; i < kEventsPerSeed; ++i)
            session.push_back(randomEvent(rng));
        Session s;
        const Failure failure = s.play(session);
        all.add(s.coverage);
        if (failure) {
            std::ostringstream out;
            out << "seed " << seed << " fails: " << *failure;
            if (!shrunk) {
                out << "\nshortest failing sequence:";
                for (const Event& e : shortestFailing(session))
                    out << "\n  " << describe(e);
                shrunk = true;
            }
            ADD_FAILURE() << out.str();
        }
    }
    // The sessions went everywhere the invariants speak of.
    EXPECT_GT(all.startsAccepted, 0);
    EXPECT_GT(all.startsRefused, 0);
    EXPECT_GT(all.startsDeclined, 0);
    EXPECT_GT(all.arrivals, 0);
    EXPECT_GT(all.trackEnds, 0);
    EXPECT_GT(all.chartEnds, 0);
    EXPECT_GT(all.ticksAfterEnd, 0);
}

TEST(RandomSessions, TheShrinkerKeepsJustTheEventsThatMakeTheFailure) {
    // A made-up failure: the source slider at 3 and, later, the receiver slider at 3.
    const Fails fails = [](const std::vector<Event>& events) {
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
    events.insert(events.begin() + 200, {Event::ReceiverSlider, 3});
    const std::vector<Event> shortest = shortestFailing(events, fails);
    ASSERT_EQ(shortest.size(), 2u);
    EXPECT_EQ(shortest[0].kind, Event::SourceSlider);
    EXPECT_EQ(shortest[0].value, 3);
    EXPECT_EQ(shortest[1].kind, Event::ReceiverSlider);
    EXPECT_EQ(shortest[1].value, 3);
}

}  // namespace
}  // namespace sonicle2
