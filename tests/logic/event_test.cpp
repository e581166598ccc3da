/*
 * Drives the event bus by adding listeners under a name, pushing that name and comparing the order
 * in which the listeners ran. Most listeners append a tag to one shared list of calls, which a
 * test clears between pushes to look at each push alone. The tests fix what a push does when
 * listeners are added, removed or throw while it runs, and the difference between emptying a list
 * and dropping it. The last test covers the one event name that also opens and closes a spinner.
 */
#include "logic/event.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/system/core.h"
#include "platform/engine/console.h"
#include "support/fresh_platform.h"

namespace event = logic::event;
using platform::engine::CapturedLines;

namespace {

class event_bus : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        // Set before any push, so that the running log goes to the fixture's writable folder.
        common::system::core::setRunningLogFolder(writable);
    }

public:
    // A listener that appends its tag to the calls.
    event::ListenerRef tagged(const std::string& tag) {
        // The listener holds a pointer to the fixture, so it may run only while the test object
        // lives. The method is public because the cases of the removal test call it through a
        // plain event_bus reference.
        return event::makeListener([this, tag](const std::vector<Json>&) { calls.push_back(tag); });
    }
    std::vector<std::string> calls;
};

using Refs = std::vector<event::ListenerRef>;

// Removing B leaves the order of A and C as it was, and a later listener joins at the end.
TEST_F(event_bus, eventBus_listenersRunInOrderAddedAndRemovedOnesAreSkipped) {
    auto a = event::listen("E", tagged("A"));
    auto b = event::listen("E", tagged("B"));
    auto c = event::listen("E", tagged("C"));
    event::unListen("E", b);
    event::pushEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
    calls.clear();
    // The returned reference is thrown away and D still runs, so the bus itself keeps its
    // listeners alive.
    event::listen("E", tagged("D"));
    event::pushEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C", "D"}));
}

// The duplicate is recognised by the reference, not by the tag or the function's content, so both
// calls have to pass the same a.
TEST_F(event_bus, eventBus_duplicateListenCallsOnce) {
    auto a = tagged("A");
    event::listen("E", a);
    event::listen("E", a);
    event::pushEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_EQ(event::listenerCount("E"), 1u);
}

TEST_F(event_bus, eventBus_argumentsReachEveryListenerAsPushed) {
    std::vector<std::vector<Json>> seen;
    event::listen("ITEM_NUM_CHANGE", [&](const std::vector<Json>& args) { seen.push_back(args); });
    event::listen("ITEM_NUM_CHANGE", [&](const std::vector<Json>& args) { seen.push_back(args); });
    // The null in the middle keeps its place, so later arguments do not move forward.
    event::pushEvent("ITEM_NUM_CHANGE", {501, nullptr, "x"});
    // Stops here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::vector<Json>{501, nullptr, "x"}));
    EXPECT_EQ(seen[1], seen[0]);
}

// The exception stays inside the push: it is printed with its message and the event's name, and
// the listener added after the throwing one still runs.
TEST_F(event_bus, eventBus_throwingListenerDoesNotStopTheOthers) {
    event::listen("E", tagged("A"));
    event::listen("E",
                  [](const std::vector<Json>&) { throw std::runtime_error("listener broke"); });
    event::listen("E", tagged("C"));
    CapturedLines out;
    event::pushEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(out.contains("ERROR: listener broke"));
    EXPECT_TRUE(out.contains("[event E]"));
}

// Removing one listener takes effect in the running push, so B is skipped if A removes it.
// Dropping the whole list does not: B and C still run in that push, and the next one finds nobody.
// A listener added during a push waits for the next push.
TEST_F(event_bus, eventBus_removalsDuringAPush) {
    struct Case {
        const char* what;
        std::function<void(event_bus&, Refs&)> during;  // run by A
        std::vector<std::string> firstPush;
        std::vector<std::string> secondPush;
    };
    const std::vector<Case> cases = {
        {"A removes itself",
         [](event_bus&, Refs& refs) { event::unListen("E", refs[0]); },
         {"A", "B", "C"},
         {"B", "C"}},
        {"A removes the next listener",
         [](event_bus&, Refs& refs) { event::unListen("E", refs[1]); },
         {"A", "C"},
         {"A", "C"}},
        {"A removes all listeners",
         [](event_bus&, Refs&) { event::unListen("E"); },
         {"A", "B", "C"},
         {}},
        {"A adds a listener",
         [](event_bus& test, Refs&) { event::listen("E", test.tagged("D")); },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        // Without this the listeners of the case before would still run, holding references to
        // variables that ended with their loop round.
        event::reset();
        calls.clear();
        std::vector<event::ListenerRef> refs(3);
        // Limits the change to the first push, so that the second push just shows what the change
        // left behind.
        bool once = false;
        // Everything but the case is captured by reference, so A sees the references to B and C
        // although they are filled in after A is added.
        refs[0] = event::listen("E", [&, c](const std::vector<Json>&) {
            calls.push_back("A");
            if (!once) {
                once = true;
                c.during(*this, refs);
            }
        });
        refs[1] = event::listen("E", tagged("B"));
        refs[2] = event::listen("E", tagged("C"));
        event::pushEvent("E");
        EXPECT_EQ(calls, c.firstPush) << c.what;
        calls.clear();
        event::pushEvent("E");
        EXPECT_EQ(calls, c.secondPush) << c.what;
    }
}

// A push runs its listeners before it returns and is not queued: the inner listener finishes
// before the second outer one starts.
TEST_F(event_bus, eventBus_nestedPushRunsToItsEndFirst) {
    event::listen("OUTER", [&](const std::vector<Json>&) {
        calls.push_back("outer 1");
        event::pushEvent("INNER");
    });
    event::listen("OUTER", tagged("outer 2"));
    event::listen("INNER", tagged("inner"));
    event::pushEvent("OUTER");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer 1", "inner", "outer 2"}));
}

// An unknown name, an unknown listener and a push nobody listens to are all ignored, and neither
// removing nor pushing creates a list for the name.
TEST_F(event_bus, eventBus_removingWhatIsNotThereChangesNothing) {
    auto a = event::listen("E", tagged("A"));
    event::unListen("NOBODY", a);
    event::unListen("NOBODY");
    event::unListen("E", tagged("X"));
    event::pushEvent("NOBODY");
    event::pushEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_FALSE(event::hasList("NOBODY"));
}

// Removing by reference leaves an empty list behind, while removing by name alone drops the list
// itself. The spinner test below depends on this difference.
TEST_F(event_bus, eventBus_listsEmptiedOneByOneStayAndDroppedOnesGo) {
    auto a = event::listen("E", tagged("A"));
    event::unListen("E", a);
    EXPECT_TRUE(event::hasList("E"));
    EXPECT_EQ(event::listenerCount("E"), 0u);
    event::unListen("E");
    EXPECT_FALSE(event::hasList("E"));
}

// The spinner rules, seen from the bus: the opener and the closing event.
TEST_F(event_bus, eventBus_simpleUserInfoOpensAndClosesTheSpinner) {
    int opened = 0;
    std::vector<Json> closes;
    event::setSpinnerOpener([&] { ++opened; });
    auto closer = event::listen("LOADINGMIN_CHANGE", [&](const std::vector<Json>& args) {
        // A push without arguments is recorded as a null Json, which avoids reading the first
        // element of an empty vector.
        closes.push_back(args.empty() ? Json() : args[0]);
        // Goes into the same list as the tags, so that the order of closing and listeners can be
        // compared.
        calls.push_back("close");
    });
    auto a = tagged("A");
    event::listen("simple_user_info", a);
    event::listen("simple_user_info", a);  // opens again even though a already listens
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(event::listenerCount("simple_user_info"), 1u);

    // This push first sends LOADINGMIN_CHANGE with true as its argument, and the listeners of
    // simple_user_info follow.
    event::pushEvent("simple_user_info", {Json{{"charId", 5}}});
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "A"}));  // closed before the listeners
    EXPECT_EQ(closes, (std::vector<Json>{true}));

    calls.clear();
    event::unListen("simple_user_info", a);  // emptied: the list stays, so it still closes
    event::pushEvent("simple_user_info");
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));

    calls.clear();
    event::unListen("simple_user_info");  // dropped: nothing happens
    event::pushEvent("simple_user_info");
    EXPECT_TRUE(calls.empty());

    event::listen("OTHER", tagged("B"));
    EXPECT_EQ(opened, 2);  // only that one name opens it
}

}  // namespace
