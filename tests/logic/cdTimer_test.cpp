/*
 * Checks the three countdowns of the player's data: stamina recovery, ticket recovery and the end
 * of a dungeon. A test sets the amounts and start times in the shared UserInfo record, then either
 * calls one tick directly or opens a timer and moves time on with advance(). The fixture installs
 * a small level table and notes the pushed events in order, and the tests compare that list
 * together with the amounts and times left behind. Start and end times are in milliseconds, while
 * the synced time and advance() count in seconds.
 */
#include "logic/cdTimer.h"
#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/gamedata.h"
#include "common/template/loader.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "support/fresh_platform.h"

namespace cd = logic::cdTimer;
namespace core = common::system::core;
namespace event = logic::event;
namespace tmpl = common::template_;
using logic::userdata::data;

namespace {

// Two player levels: level 1 (from 0 experience) caps stamina at 150, level 2 (from 100) at 160.
// checked false skips the table's load check, for rows it refuses.
void installLevels(
    const std::string& rows = "[[1, 1, 0, 150, 10, 1, 10], [2, 2, 100, 160, 10, 1, 10]]",
    bool checked = true) {
    // Builds the text of a whole table file. The values in each row must follow the order of these
    // field names; "active" is the stamina cap and "exp" the experience at which the level starts.
    const std::string text =
        R"({"fields": ["id", "lv", "exp", "active", "friendsNum", "open_slot", "cost"], "rows": )" +
        rows + "}";
    std::string error;
    const tmpl::Schema schema =
        checked ? tmpl::data::exp::schema() : support::withoutCheck(tmpl::data::exp::schema());
    std::unique_ptr<tmpl::Table> table = tmpl::parseTable(schema, text, "fixture", &error);
    // A fatal check leaves only this helper, so a caller would go on without the table.
    ASSERT_TRUE(table) << error;
    tmpl::data::gametemplate::Registry registry;
    registry.add(std::move(table));
    tmpl::data::gametemplate::adopt(std::move(registry));
}

// Collects the events of all three timers in one list, each as its name plus its first argument if
// it has one, so that a test can check order and number together.
class CdTimerTest : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        installLevels();
        // Only these events are noted. A new one that a test should see has to be added here.
        for (const char* name : {"ACTIVE_TIME_CHANGE", "ACTIVE_CHANGE", "MULTI_BATTLE_CNT_CHANGE",
                                 "REFRESH_MULTI_BATTLE_TIME", "MULTI_BATTLE_TIME_UP"}) {
            const std::string eventName = name;
            // The first argument is read as text, so an event that sends a number first would
            // throw here. The listener holds this, so it must not be called after the fixture is
            // gone.
            event::listen(eventName, [this, eventName](const std::vector<Json>& args) {
                events.push_back(args.empty() ? eventName
                                              : eventName + " " + args[0].get<std::string>());
            });
        }
    }
    // Cuts to whole milliseconds. Exact checks such as "1 ms ago" hold only if the synced time
    // does not move between setting a value and reading it back.
    static std::int64_t nowMs() { return static_cast<std::int64_t>(core::getSyncedTime() * 1000); }
    logic::userdata::UserInfoRecord& info() { return data().UserInfo; }
    std::vector<std::string> events;
};
using cdTimer_timers = CdTimerTest;

// ---- Stamina ----

TEST_F(cdTimer_timers, staminaTickAddsFivePerCompletedPeriodUpToTheLevelsCap) {
    // Both recoveredMsAgo fields count back from the present, before and after the tick. changed
    // says whether ACTIVE_CHANGE must follow the time event.
    struct Case {
        const char* label;
        std::int64_t activeExp;
        std::int64_t active;
        std::optional<std::int64_t> recoveredMsAgo;  // none: no recovery time held
        std::string shown;
        std::int64_t activeAfter;
        std::int64_t recoveredMsAgoAfter;
        bool changed;
    };
    // A period is 600,000 ms and gives 5 points. 1,250,000 ms hold two periods with 50,000 over,
    // so 148 would become 158 and stops at 150. A period must be exceeded: 600,000 gives nothing,
    // 600,001 gives 5 and leaves 1. At or above the cap the recovery time moves to the present,
    // and 155 is not cut back to 150.
    const std::vector<Case> cases = {
        {"two periods, capped", 0, 148, 1'250'000, "00:00", 150, 50'000, true},
        {"at the cap", 0, 150, 300'000, "00:00", 150, 0, false},
        {"above the cap", 0, 155, 300'000, "00:00", 155, 0, false},
        {"exactly one period", 0, 100, 600'000, "00:00", 100, 600'000, false},
        {"just over one period", 0, 100, 600'001, "00:00", 105, 1, true},
        {"three periods", 0, 100, 1'830'000, "00:00", 115, 30'000, true},
        {"nothing elapsed", 0, 100, 0, "10:00", 100, 0, false},
        {"599.4 s", 0, 100, 599'400, "00:00", 100, 599'400, false},
        {"30.5 s", 0, 100, 30'500, "09:29", 100, 30'500, false},
        {"no recovery time", 0, 100, std::nullopt, "10:00", 100, 0, false},
        {"level 2 cap", 150, 158, 1'250'000, "00:00", 160, 50'000, true},
    };
    for (const Case& c : cases) {
        events.clear();
        info().setActiveExp(c.activeExp);
        info().setActive(c.active);
        // A stored 0 stands for no recovery time. The tick then starts a full period from the
        // present, hence "10:00" and 0 ms ago afterwards.
        info().setLastActiveRecover(c.recoveredMsAgo ? nowMs() - *c.recoveredMsAgo : 0);
        cd::activeTick();
        std::vector<std::string> expected = {"ACTIVE_TIME_CHANGE " + c.shown};
        if (c.changed) expected.push_back("ACTIVE_CHANGE");
        EXPECT_EQ(events, expected) << c.label;
        EXPECT_EQ(info().active(), c.activeAfter) << c.label;
        EXPECT_EQ(nowMs() - info().lastActiveRecover(), c.recoveredMsAgoAfter) << c.label;
    }
}

// The tick that reaches the cap keeps the 50,000 ms left over. The second tick finds stamina full,
// moves the recovery time to the present and sends no further ACTIVE_CHANGE.
TEST_F(cdTimer_timers, capReachedOnOneTickRestartsTheCountdownOnTheNext) {
    info().setActive(148);
    info().setLastActiveRecover(nowMs() - 1'250'000);
    cd::activeTick();
    cd::activeTick();
    EXPECT_EQ(events, (std::vector<std::string>{"ACTIVE_TIME_CHANGE 00:00", "ACTIVE_CHANGE",
                                                "ACTIVE_TIME_CHANGE 00:00"}));
    EXPECT_EQ(info().lastActiveRecover(), nowMs());
}

TEST_F(cdTimer_timers, staminaTimerTicksEverySecondOnceAndStopsWhenClosed) {
    info().setActive(100);
    info().setLastActiveRecover(nowMs() - 599'000);
    cd::openActiveTimer();
    cd::openActiveTimer();  // already running: still one timer
    advance(1.05);          // 600 s: not yet a whole period
    // A single event also shows that the second open added no timer, since two timers would each
    // have sent one.
    EXPECT_EQ(events, std::vector<std::string>{"ACTIVE_TIME_CHANGE 00:00"});
    advance(1);  // 601 s
    EXPECT_EQ(info().active(), 105);
    EXPECT_EQ(events.back(), "ACTIVE_CHANGE");
    cd::closeActiveTimer();
    // Three more seconds would add at least three time events if the timer were still running.
    const std::size_t seen = events.size();
    advance(3);
    EXPECT_EQ(events.size(), seen);
    EXPECT_FALSE(cd::state().activeTimer);
}

TEST_F(cdTimer_timers, staminaWithoutTheLevelsRowIsReportedAndTheTimerGoesOn) {
    // Drops the table that SetUp installed, so level 1 cannot be found there.
    tmpl::gamedata::reset();
    installLevels("[[2, 2, 100, 160, 10, 1, 10]]", false);  // no row for level 1
    info().setActive(100);
    // 700 s is more than a period, so with a known cap stamina would rise to 105. Staying at 100
    // shows that the tick gave nothing.
    info().setLastActiveRecover(nowMs() - 700'000);
    // Must exist before the timer opens, so that it catches the line the tick prints.
    platform::engine::CapturedLines lines;
    cd::openActiveTimer();
    advance(2.05);
    EXPECT_TRUE(lines.contains("no stamina cap"));
    EXPECT_EQ(info().active(), 100);
    EXPECT_TRUE(cd::state().activeTimer);
}

// Fractions are cut, not rounded: 569.5 becomes 569, or 9 minutes 29. Whole hours are dropped, so
// 3661 s and 61 s both read "01:01", and negative times read "00:00".
TEST_F(cdTimer_timers, timeStringIsTwoDigitMinutesAndSeconds) {
    const std::vector<std::pair<double, std::string>> cases = {
        {600, "10:00"}, {569.5, "09:29"}, {3661, "01:01"}, {59.9, "00:59"},
        {0.6, "00:00"}, {0, "00:00"},     {-650, "00:00"}, {61, "01:01"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(cd::getTimeString(seconds), text) << seconds;
}

// ---- Tickets ----

TEST_F(cdTimer_timers, ticketTickAddsOnePerCompletedPeriodUpToFour) {
    // sinceMs counts back from the present, so a negative value lies in the future.
    struct Case {
        const char* label;
        std::int64_t tickets;
        std::optional<std::int64_t> sinceMs;  // none: the server sent time 0
        std::int64_t ticketsAfter;
        std::int64_t sinceMsAfter;
        bool changed;
    };
    // A ticket takes 10,800,000 ms, and unlike stamina an exact period counts. 10,801,500 ms give
    // one ticket and leave 1,500. 25,000,000 ms hold two periods, but reaching four discards the
    // rest and sets the time to the present. Six tickets are cut to four without an event, and a
    // time in the future is left alone.
    const std::vector<Case> cases = {
        {"2 tickets, 25,000 s ago", 2, 25'000'000, 4, 0, true},
        {"time in the future", 1, -1'000, 1, -1'000, false},
        {"time 0 counts as full", 1, std::nullopt, 4, 0, true},
        {"exactly one period", 1, 10'800'000, 2, 0, true},
        {"one period and a bit", 1, 10'801'500, 2, 1'500, true},
        {"not yet a period", 0, 10'799'000, 0, 10'799'000, false},
        {"already full", 4, 5'000, 4, 0, false},
        {"more than full", 6, 5'000, 4, 0, false},
    };
    for (const Case& c : cases) {
        events.clear();
        info().setMultiBattleCnt(c.tickets);
        info().setMultiBattleTime(c.sinceMs ? nowMs() - *c.sinceMs : 0);
        cd::multiBattleCntTick();
        EXPECT_EQ(info().multiBattleCnt(), c.ticketsAfter) << c.label;
        EXPECT_EQ(nowMs() - info().multiBattleTime(), c.sinceMsAfter) << c.label;
        EXPECT_EQ(events, c.changed ? std::vector<std::string>{"MULTI_BATTLE_CNT_CHANGE"}
                                    : std::vector<std::string>{})
            << c.label;
    }
}

TEST_F(cdTimer_timers, ticketTimerRunsOnceAndStopsWhenClosed) {
    info().setMultiBattleCnt(3);
    // One second short of a whole period, so the first tick completes it and fills the tickets to
    // four.
    info().setMultiBattleTime(nowMs() - 10'799'000);
    cd::openMultiBattleCntTimer();
    cd::openMultiBattleCntTimer();
    advance(1.05);
    EXPECT_EQ(info().multiBattleCnt(), 4);
    EXPECT_EQ(events, std::vector<std::string>{"MULTI_BATTLE_CNT_CHANGE"});
    cd::closeMultiBattleCntTimer();
    cd::closeMultiBattleCntTimer();  // closing a stopped timer changes nothing
    EXPECT_FALSE(cd::state().multiBattleCntTimer);
}

// ---- Dungeon end ----

TEST_F(cdTimer_timers, endTimerSignalsUntilTheEndThenOnceThatTimeIsUp) {
    // The end time is given in milliseconds, one second ahead.
    const double end = (core::getSyncedTime() + 1) * 1000;
    cd::openMultiBattleEndTimer(end);
    cd::openMultiBattleEndTimer(end + 60'000);  // running: the earlier end time stays
    advance(1.05);                              // synced time equals the end time
    // At the exact end time the tick still sends a refresh; only a tick past it reports that time
    // is up.
    EXPECT_EQ(events, std::vector<std::string>{"REFRESH_MULTI_BATTLE_TIME"});
    advance(1);
    // Three more seconds must add nothing: the timer has stopped itself after its one TIME_UP.
    advance(3);
    EXPECT_EQ(events,
              (std::vector<std::string>{"REFRESH_MULTI_BATTLE_TIME", "MULTI_BATTLE_TIME_UP"}));
    EXPECT_FALSE(cd::state().multiBattleEndTimer);

    // A later open starts a new timer.
    cd::openMultiBattleEndTimer((core::getSyncedTime() + 10) * 1000);
    advance(1.05);
    EXPECT_EQ(events.back(), "REFRESH_MULTI_BATTLE_TIME");
    cd::closeMultiBattleEndTimer();
    EXPECT_FALSE(cd::state().multiBattleEndTimer);
}

}  // namespace
