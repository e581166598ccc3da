// The battle server's message and timer layer on the fake host: the timer list on the fake clock,
// the dispatch of the game server's envelopes, the error printer, and the connection flow.
#include "battleserver/battleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/host/server_fake_backend.h"
#include "support/reset_all.h"

namespace {

namespace serverHost = platform::host::serverHost;
using platform::engine::CapturedLines;

// The connection tests compare the address, the registration text and the retry period literally,
// so a change here must be made there too.
battleConfig::Settings testSettings() {
    battleConfig::Settings settings;
    settings.LISTENPORT = 0;
    settings.SERVER_IP = "10.0.0.9";
    settings.SERVER_PORT = 3001;
    settings.REGISTER_TEXT = "text-of-the-tests-20";
    settings.RETRY_PERIOD = 1000;
    settings.TICK_PERIOD = 10;
    return settings;
}

// The timer list, the handlers and the connection live outside the fixture, in the battle server's
// own state. The reset on both sides of a test keeps them from leaking into the next one, and the
// fake backend is fetched after the reset.
class battleSystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetAllUnits();
        fake = &serverHost::fakeBackend();
    }
    void TearDown() override { support::resetAllUnits(); }
    // Loaded and connected: the first connect answered and delivered.
    int connected() {
        battleSystem::load(testSettings());
        const int id = fake->connects.back().id;
        // Answering only queues the news on the fake host; the battle server learns of it in
        // deliverEvents. By the return, the registration has gone out as sent[0], which the counts
        // of sent messages in the tests include.
        fake->answerConnect(id);
        serverHost::deliverEvents();
        return id;
    }
    void deliver(int id, Json envelope) {
        fake->receive(id, std::move(envelope));
        serverHost::deliverEvents();
    }
    // Compares whole captured lines, not fragments, so a line printed with a trailing newline must
    // be given with it.
    std::size_t count(const std::string& line) const {
        return static_cast<std::size_t>(
            std::count(lines.lines().begin(), lines.lines().end(), line));
    }
    serverHost::FakeServerBackend* fake = nullptr;
    CapturedLines lines;
};

// ---- Timers ------------------------------------------------------------------------------------

class battleSystem_timers : public battleSystemFixture {};

TEST_F(battleSystem_timers, theTimerListOnTheFakeClock) {
    // Each case schedules its timers at time 0 and ticks at the given times; the timers write
    // "<time>:<name>" into runs.
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>& runs)> arrange;
        std::vector<std::int64_t> ticks;
        std::vector<std::string> runs;
    };
    // Read when a timer runs, not when it is scheduled, so each entry carries the time of its
    // tick.
    const auto now = [] { return std::to_string(serverHost::C_getSysTime()); };
    // The returned function outlives this call, so it holds the clock reader and the name by copy;
    // runs is held by reference and must outlive the ticks.
    const auto marker = [now](std::vector<std::string>& runs, std::string name) {
        return [&runs, now, name] { runs.push_back(now() + ":" + name); };
    };
    // A timer runs when the clock is past its due time, not when it equals it. Scheduled at 0 with
    // a period of 100, it stays quiet at tick 100 and runs at 101, which is why most ticks below
    // lie one past a round number.
    const std::vector<Case> cases = {
        {"due exactly at the tick's time runs next tick",
         [&](auto& runs) { battleSystem::schedule(marker(runs, "A"), 100); },
         {100, 101},
         {"101:A"}},
        {"next is the tick time plus the period, set before the run",
         [&](auto& runs) {
             // Weak: the timer's own function must not keep its record alive.
             auto self = std::make_shared<std::weak_ptr<battleSystem::TimerRecord>>();
             *self = battleSystem::schedule(
                 [&runs, now, self] {
                     // The next due time counts from the tick, not from the missed due time: due
                     // at 100 but ticked at 150, the timer is next due at 150 + 100 = 250, not
                     // 200. Tick 250 is then still too early, and 251 sets 351.
                     runs.push_back(now() + ":next=" + std::to_string(self->lock()->next));
                 },
                 100);
         },
         {150, 250, 251},
         {"150:next=250", "251:next=351"}},
        {"a record removed by an earlier one in the same tick still runs",
         [&](auto& runs) {
             // A must refer to B before B is scheduled, so both share a holder that is filled
             // afterwards. At tick 101 A removes B, yet B still has its turn in that tick; at 202
             // it is gone.
             auto second = std::make_shared<battleSystem::Timer>();
             battleSystem::schedule(
                 [&runs, now, second] {
                     runs.push_back(now() + ":A");
                     battleSystem::unSchedule(*second);
                 },
                 100);
             *second = battleSystem::schedule(marker(runs, "B"), 100);
         },
         {101, 202},
         {"101:A", "101:B", "202:A"}},
        {"a record added during a tick waits for a later one",
         [&](auto& runs) {
             battleSystem::schedule(
                 [&runs, now, marker] {
                     runs.push_back(now() + ":A");
                     // The size check adds C on A's first run alone. With a period of 0, C is due
                     // at 101 and would qualify at once if the running tick looked at new records;
                     // it has to wait for tick 102.
                     if (runs.size() == 1) battleSystem::schedule(marker(runs, "C"), 0);
                 },
                 100);
         },
         {101, 102},
         {"101:A", "102:C"}},
        {"a one-shot runs once",
         [&](auto& runs) { battleSystem::performWithDelay(marker(runs, "D"), 50); },
         {51, 102, 500},
         {"51:D"}},
        {"a throwing timer is reported, the tick goes on, it fires again a period later",
         [&](auto& runs) {
             // E is scheduled before F, so F's entry at 101 shows that the exception did not end
             // the tick. E's own next time is 101 + 100 = 201 despite the throw, so tick 201 is
             // quiet and 202 runs both.
             battleSystem::schedule(
                 [&runs, now] {
                     runs.push_back(now() + ":E");
                     throw std::runtime_error("timer broke");
                 },
                 100);
             battleSystem::schedule(marker(runs, "F"), 100);
         },
         {101, 201, 202},
         {"101:E", "101:F", "202:E", "202:F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the timers of the previous case, which still refer to that turn's runs. The clock
        // must be back at 0 before arrange, because due times are counted from the current time.
        battleSystem::reset();
        fake->now = 0;
        std::vector<std::string> runs;
        c.arrange(runs);
        for (std::int64_t at : c.ticks) {
            fake->now = at;
            battleSystem::L_onTick();
        }
        EXPECT_EQ(runs, c.runs);
    }
    // The throwing case reported each of its two failures.
    EXPECT_EQ(count("BATTLE SERVER ERROR: timer broke\n"), 2u);
}

TEST_F(battleSystem_timers, aOneShotSetsFinishAndLeavesTheList) {
    int ran = 0;
    battleSystem::performWithDelay([&] { ++ran; }, 50);
    ASSERT_EQ(battleSystem::state().timeHandlerList.size(), 1u);
    // Holding the record itself keeps it readable after the list has let go of it, so finish can
    // be checked below.
    const battleSystem::Timer record = battleSystem::state().timeHandlerList.front();
    EXPECT_FALSE(record->finish);
    fake->now = 51;
    battleSystem::L_onTick();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(record->finish);
    EXPECT_TRUE(battleSystem::state().timeHandlerList.empty());
}

TEST_F(battleSystem_timers, unScheduleOfARecordNotListedGivesFalseAndChangesNothing) {
    const battleSystem::Timer kept = battleSystem::schedule([] {}, 100);
    const battleSystem::Timer other = battleSystem::schedule([] {}, 100);
    EXPECT_TRUE(battleSystem::unSchedule(other));
    // The second removal of the same record finds nothing, just like the removal of a record that
    // was not scheduled at all. Neither may disturb the timer that remains or its due time of 0 +
    // 100.
    EXPECT_FALSE(battleSystem::unSchedule(other));
    EXPECT_FALSE(battleSystem::unSchedule(std::make_shared<battleSystem::TimerRecord>()));
    ASSERT_EQ(battleSystem::state().timeHandlerList.size(), 1u);
    EXPECT_EQ(battleSystem::state().timeHandlerList.front(), kept);
    EXPECT_EQ(kept->next, 100);
}

// ---- Dispatch ----------------------------------------------------------------------------------

class battleSystem_dispatch : public battleSystemFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because connected() works on the fake backend it
        // fetches. Clearing the lines afterwards leaves each test with its own output, while the
        // registration stays in the sent list.
        battleSystemFixture::SetUp();
        game = connected();
        lines.clear();
    }
    int game = 0;
};

TEST_F(battleSystem_dispatch, theParametersBecomeTheArguments) {
    struct Case {
        const char* name;
        Json envelope;
        std::vector<Json> args;
    };
    const std::vector<Case> cases = {
        {"absent", {{"functionName", "f"}}, {}},
        {"empty", {{"functionName", "f"}, {"parameters", Json::array()}}, {}},
        {"values in order, null kept",
         {{"functionName", "f"}, {"parameters", {1, "two", nullptr, {{"k", 3}}}}},
         {1, "two", nullptr, {{"k", 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional tells a handler that was not called from one called without arguments.
        // Registering f again on each turn also replaces the function that refers to the previous
        // turn's got.
        std::optional<std::vector<Json>> got;
        battleSystem::registerHandler("f", [&](const std::vector<Json>& args) { got = args; });
        deliver(game, c.envelope);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.args);
    }
}

TEST_F(battleSystem_dispatch, callClientAlwaysSendsTheParametersList) {
    battleSystem::callClient("x");
    battleSystem::callClient("y", {1, "a"});
    ASSERT_EQ(fake->sent.size(), 3u);  // after the registration
    EXPECT_EQ(fake->sent[1].id, game);
    // Compared as text, not as parsed values, so this also fixes the empty list for a call without
    // parameters.
    EXPECT_EQ(fake->sent[1].text, R"({"functionName":"x","parameters":[]})");
    EXPECT_EQ(fake->sent[2].text, R"({"functionName":"y","parameters":[1,"a"]})");
}

TEST_F(battleSystem_dispatch, aLaterRegistrationReplacesAndAnUnknownNameDoesNothing) {
    std::vector<std::string> calls;
    battleSystem::registerHandler("f", [&](const std::vector<Json>&) { calls.push_back("old"); });
    battleSystem::registerHandler("f", [&](const std::vector<Json>&) { calls.push_back("new"); });
    deliver(game, {{"functionName", "f"}});
    deliver(game, {{"functionName", "nobodyHandlesThis"}});
    EXPECT_EQ(calls, std::vector<std::string>{"new"});
    // A well-formed message with an unknown name is passed over silently, unlike an envelope of
    // the wrong shape, which is logged. The one message sent is the registration.
    EXPECT_TRUE(lines.lines().empty()) << lines.joined();
    EXPECT_EQ(fake->sent.size(), 1u);
}

TEST_F(battleSystem_dispatch, aThrowingHandlerIsReportedAndTheNextMessageIsServed) {
    int served = 0;
    battleSystem::registerHandler(
        "boom", [](const std::vector<Json>&) { throw std::runtime_error("handler broke"); });
    battleSystem::registerHandler("next", [&](const std::vector<Json>&) { ++served; });
    // Both messages are queued before a single delivery, so the second is served only if the first
    // one's exception does not break off that delivery.
    fake->receive(game, {{"functionName", "boom"}});
    fake->receive(game, {{"functionName", "next"}});
    serverHost::deliverEvents();
    EXPECT_EQ(served, 1);
    // A report is four captured lines: a rule of 40 dashes, the error, a traceback naming the
    // message being handled, and a second rule.
    const std::string dashes(40, '-');
    ASSERT_EQ(lines.lines().size(), 4u) << lines.joined();
    EXPECT_EQ(lines.lines()[0], dashes);
    EXPECT_EQ(lines.lines()[1], "BATTLE SERVER ERROR: handler broke\n");
    EXPECT_EQ(lines.lines()[2], "stack traceback:\n\t[message boom]");
    EXPECT_EQ(lines.lines()[3], dashes);
}

TEST_F(battleSystem_dispatch, aGuardedCallHandsTheMessageAndTheExtraValuesToItsHandler) {
    std::vector<Json> seen;
    // A handler of the caller's own takes the place of the printed report, hence no lines at the
    // end. It gets the exception's text first and the extra values, unchanged, after it.
    battleSystem::xpcall([] { throw std::runtime_error("failed"); },
                         [&](const std::string& message, const std::vector<Json>& extra) {
                             seen.push_back(message);
                             seen.insert(seen.end(), extra.begin(), extra.end());
                         },
                         {7, "x"});
    EXPECT_EQ(seen, (std::vector<Json>{"failed", 7, "x"}));
    EXPECT_TRUE(lines.lines().empty());
}

TEST_F(battleSystem_dispatch, anEnvelopeOfTheWrongShapeIsLoggedAndDropped) {
    int served = 0;
    battleSystem::registerHandler("f", [&](const std::vector<Json>&) { ++served; });
    // The faults run from the outside in: an envelope that is no object, a function name that is
    // absent or no text, and parameters that are no list. The last two name the registered f, so a
    // count of 0 shows that they are dropped before its handler is reached.
    const std::vector<Json> broken = {
        Json::array({"f"}),
        Json("f"),
        {{"name", "f"}},
        {{"functionName", 3}},
        {{"functionName", "f"}, {"parameters", {{"a", 1}}}},
        {{"functionName", "f"}, {"parameters", "1,2"}},
    };
    for (const Json& envelope : broken) {
        SCOPED_TRACE(envelope.dump());
        lines.clear();
        deliver(game, envelope);
        EXPECT_EQ(served, 0);
        ASSERT_EQ(lines.lines().size(), 1u);
        EXPECT_NE(lines.lines()[0].find("dropped a message"), std::string::npos);
    }
}

// ---- Connection --------------------------------------------------------------------------------

class battleSystem_connection : public battleSystemFixture {
protected:
    // Moves the clock past one retry period and ticks.
    void retryPeriod() {
        // One past the period, because a timer due exactly now does not run yet. Delivery follows
        // the tick so that whatever the tick set off on the fake host arrives before the checks.
        fake->now += testSettings().RETRY_PERIOD + 1;
        battleSystem::L_onTick();
        serverHost::deliverEvents();
    }
};

TEST_F(battleSystem_connection, loadingConnectsOnceAndStartsTheRetryTimer) {
    battleSystem::load(testSettings());
    ASSERT_EQ(fake->connects.size(), 1u);
    EXPECT_EQ(fake->connects[0].ip, "10.0.0.9");
    EXPECT_EQ(fake->connects[0].port, 3001);
    // The timer is already running while the first connect is still unanswered, so an attempt that
    // fails is followed by another.
    ASSERT_TRUE(battleSystem::state().retryTimer);
    EXPECT_EQ(battleSystem::state().retryTimer->scheduleTime, 1000);
}

TEST_F(battleSystem_connection, retriesDuringAPendingConnectOpenNoSecondConnection) {
    battleSystem::load(testSettings());
    // The ticks fall at 1001, 2002 and 3003, each one past the due times 1000, 2001 and 3002. Each
    // retry writes its line, but the connect still pending keeps it from opening another.
    for (int i = 0; i < 3; ++i) retryPeriod();
    EXPECT_EQ(count("reConnecting..."), 3u);
    EXPECT_EQ(fake->connects.size(), 1u);
    // Once the pending connect fails, the next retry connects again.
    fake->failConnect(fake->connects[0].id);
    // The failure counts once it is delivered; without this the next retry would still find the
    // connect pending.
    serverHost::deliverEvents();
    retryPeriod();
    EXPECT_EQ(fake->connects.size(), 2u);
}

TEST_F(battleSystem_connection, aConnectionRegistersAndStopsTheRetries) {
    const int game = connected();
    EXPECT_EQ(battleSystem::state().connection, game);
    ASSERT_EQ(fake->sent.size(), 1u);
    EXPECT_EQ(fake->sent[0].envelope, Json({{"functionName", "registerBattleServer"},
                                            {"parameters", {"text-of-the-tests-20", 1}}}));
    EXPECT_FALSE(battleSystem::state().retryTimer);
    // The retry timer was the one entry in the list, so stopping it leaves the list empty, and a
    // further period brings no reconnect.
    EXPECT_TRUE(battleSystem::state().timeHandlerList.empty());
    retryPeriod();
    EXPECT_EQ(count("reConnecting..."), 0u);
    // The registration text goes to the game server but must not show up in the printed lines.
    EXPECT_FALSE(lines.contains("text-of-the-tests-20"));
}

TEST_F(battleSystem_connection, aClosedConnectionReconnectsAndRegistersAgain) {
    const int first = connected();
    fake->closeLink(first);
    serverHost::deliverEvents();
    EXPECT_FALSE(battleSystem::state().connection);
    battleSystem::callClient("lost");  // nowhere to send: logged, not sent
    EXPECT_TRUE(lines.contains("callClient: lost not sent, no game-server connection"));
    retryPeriod();
    EXPECT_EQ(count("reConnecting..."), 1u);
    ASSERT_EQ(fake->connects.size(), 2u);
    const int second = fake->connects[1].id;
    fake->answerConnect(second);
    serverHost::deliverEvents();
    // Two registrations, one per connection: the call made in between was dropped, not kept for
    // the new link.
    ASSERT_EQ(fake->sent.size(), 2u);
    EXPECT_EQ(fake->sent[1].id, second);
    EXPECT_EQ(fake->sent[1].envelope["functionName"], "registerBattleServer");
}

TEST_F(battleSystem_connection, aForeignLinkIsIgnoredLoggedOnceAndItsCloseChangesNothing) {
    const int game = connected();
    int served = 0;
    battleSystem::registerHandler("pveBattle", [&](const std::vector<Json>&) { ++served; });
    battleSystem::registerHandler("registerServerSucceed",
                                  [&](const std::vector<Json>&) { ++served; });
    lines.clear();
    // An accepted link is one that came in from outside, as opposed to the connection the battle
    // server opened itself. Its messages must not reach the handlers, even under names that are
    // registered.
    const int foreign = fake->accept();
    fake->receive(foreign, {{"functionName", "pveBattle"}, {"parameters", {1, 2, {}, {}}}},
                  serverHost::accepted);
    fake->receive(foreign, {{"functionName", "registerServerSucceed"}}, serverHost::accepted);
    fake->closeLink(foreign);
    serverHost::deliverEvents();
    EXPECT_EQ(served, 0);
    // Two messages and a close from the foreign link leave a single line, so a talkative link
    // cannot fill the log.
    EXPECT_EQ(lines.lines().size(), 1u) << lines.joined();
    EXPECT_EQ(fake->sent.size(), 1u);  // the registration only
    EXPECT_EQ(battleSystem::state().connection, game);
    // The close of a link other than the game server's must not start the retries.
    EXPECT_FALSE(battleSystem::state().retryTimer);
    // The game server is still served.
    deliver(game, {{"functionName", "pveBattle"}});
    EXPECT_EQ(served, 1);
}

TEST_F(battleSystem_connection, theCloseOfAnOldConnectionLeavesTheNewOneAlone) {
    const int first = connected();
    fake->closeLink(first);
    serverHost::deliverEvents();
    retryPeriod();
    const int second = fake->connects.back().id;
    fake->answerConnect(second);
    serverHost::deliverEvents();
    // The close is matched by the link's id. Were it taken for the current connection, the second
    // link would be forgotten and the retry timer started, which the two checks below rule out.
    fake->closeLink(first);  // late news of the old link
    serverHost::deliverEvents();
    EXPECT_EQ(battleSystem::state().connection, second);
    EXPECT_FALSE(battleSystem::state().retryTimer);
}

}  // namespace
