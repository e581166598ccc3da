/*
 * Pins down both ends of the battle's command list, which one PlayState holds as a list of
 * commands per round. The push helpers write at `roundNum` and stamp each command with the clock
 * `bf.time`; `startPlay` reads from a cursor of its own, `round` and the one-based `playedAction`,
 * and hands commands to the handlers of a Driver. A handler may push while the walk runs, and its
 * Answer settles whether the walk goes on or stops. The tests go from the JSON form of single
 * commands through storage, copying and memory reuse to whole walks and the trace file. Most build
 * a fresh PlayState per case, but the arena blocks belong to the thread and the error hook
 * outlives a test.
 */
#include "battle/view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <thread>

#include "battle/battleFixture.h"
#include "battle/conf.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"

using namespace battle::view;
using battle::conf::Cell;

namespace {

// Looks in the writer's round `roundNum`, not the reader's `round`. `at` throws when that round
// has no list yet, and `back` needs a list with at least one command, so call it only after a
// push.
const ViewCommand& last(const PlayState& bf) { return bf.playList.at(bf.roundNum).back(); }

// Reduces a list to its action names, so that a test can compare order and number of commands in
// one expectation and a failure prints the names.
std::vector<std::string> actions(const RoundList& list) {
    std::vector<std::string> names;
    for (const auto& c : list) names.emplace_back(actionOf(c));
    return names;
}

}  // namespace

// Each case sets the clock, runs one push and compares the dumped text whole, so field order,
// number format and left-out fields all count. The first log case shows the two times: `sysTime`
// keeps 1.234, while `time` goes up to 1.24.
TEST(view_json, goldenCommands) {
    struct Case {
        const char* name;
        double time;
        std::function<void(PlayState&)> pushIt;
        const char* json;
    };
    const Case cases[] = {
        {"log rounds the clock up to hundredths", 1.234,
         [](PlayState& bf) { addLog(bf, "hit for 5"); },
         R"({"action":"log","need":0,"sysTime":1.234,"log":"hit for 5","time":1.24})"},
        {"log keeps a clock already on a hundredth", 1.23,
         [](PlayState& bf) { addLog(bf, "end", 1); },
         R"({"action":"log","need":0,"sysTime":1.23,"log":"end","time":1.23,"color":1})"},
        {"redeceHp carries the later time in start and time", 2,
         [](PlayState& bf) {
             // The values differ from one another so that a swap shows in the text. 9.5 and
             // "unused" must not turn up in the JSON at all, and 2.5 must turn up twice, as
             // `start` and as `time`.
             redeceHpCmd(bf, 7, 120, 300, 3, 0.5, 0.25, 9.5, Json("unused"), 2, false, 2.5, 4,
                         Json(true));
         },
         R"({"action":"redeceHp","need":0,"sysTime":2,"roleid":7,"hp":120,"roundHurt":300,)"
         R"("attackerId":3,"from":0.5,"to":0.25,"factions":2,"notCreateHurt":false,"start":2.5,)"
         R"("time":2.5,"hit":4,"superHit":true})"},
        {"waitCmd carries only roleid", 0, [](PlayState& bf) { waitCmd(bf, 4); },
         R"({"action":"run","need":0,"sysTime":0,"roleid":4})"},
        {"run takes its duration as need", 1.5,
         [](PlayState& bf) { runCmd(bf, 4, -2, 1.5, false, 0.4, true); },
         R"({"action":"run","need":0.4,"sysTime":1.5,"roleid":4,"targetid":-2,"start":1.5,)"
         R"("back":false,"skillRun":true})"},
        {"dodge carries roleId", 3, [](PlayState& bf) { dodgeCmd(bf, 5, 3); },
         R"({"action":"dodge","need":0,"sysTime":3,"roleId":5,"start":3})"},
        {"parry stores start before hp", 3, [](PlayState& bf) { parryCmd(bf, 5, 40, 3); },
         R"({"action":"parry","need":0,"sysTime":3,"roleid":5,"start":3,"hp":40})"},
        {"skillStartEffect stores roleId as roleid and the skill as skillName", 0,
         [](PlayState& bf) { skillStartEffect(bf, 5, Json("Blaze")); },
         R"({"action":"skillStartEffect","need":0,"sysTime":0,"roleid":5,"skillName":"Blaze"})"},
        {"endAttack drops its frame argument", 0,
         [](PlayState& bf) { endAttackCmd(bf, 5, 0.7, 0.9); },
         R"({"action":"endAttack","need":0,"sysTime":0,"roleid":5,"animScale":0.9})"},
        {"buffEffect stores no name and an empty buff", 0,
         [](PlayState& bf) { buffEffect(bf, 5, Json("resistBuff")); },
         R"({"action":"buffEffect","need":0,"sysTime":0,"roleid":5})"},
        {"waitForSwap without a time limit", 0, [](PlayState& bf) { waitForSwap(bf, 2, 0); },
         R"({"action":"waitForSwap","need":0,"sysTime":0,"teamId":2})"},
        {"waitForSwap with a time limit", 0, [](PlayState& bf) { waitForSwap(bf, 1, 15); },
         R"({"action":"waitForSwap","need":0,"sysTime":0,"teamId":1,"second":15})"},
        {"collectExp is its own kind", 0, [](PlayState& bf) { collectExp(bf); },
         R"({"action":"collectExp","need":0,"sysTime":0})"},
        {"battleEndCallBack has a capital B", 0,
         [](PlayState& bf) { push(bf, cmd::battleEndCallBack{.param = Json(3)}); },
         R"({"action":"BattleEndCallBack","need":0,"sysTime":0,"param":3})"},
        {"preSkill takes the wind-up time as need", 1,
         [](PlayState& bf) { preSkillCmd(bf, 9, 1, 0.8, 1.2, 2); },
         R"({"action":"preSkill","need":0.8,"sysTime":1,"roleid":9,"start":1,"speed":1.2,)"
         R"("skillres":2})"},
        {"markOne carries its position", 0, [](PlayState& bf) { markOne(bf, 9, Cell{3, 4}); },
         R"({"action":"markOne","need":0,"sysTime":0,"roleId":9,"pos":{"row":3,"col":4}})"},
        {"cpuSelectEffect carries its path", 0,
         [](PlayState& bf) { cpuSelectEffect(bf, {{1, 1}, {1, 2}}, false, true, 0.5); },
         R"({"action":"cpuSelectEffect","need":0,"sysTime":0,"list":[{"row":1,"col":1},)"
         R"({"row":1,"col":2}],"super":false,"noEnd":true,"delay":0.5})"},
        {"damageEffect without an attacker", 0,
         [](PlayState& bf) { damageEffect(bf, 5, std::nullopt, std::nullopt, -3, -250); },
         R"({"action":"damageEffect","need":0,"sysTime":0,"hurterId":5,"hurt":-3,)"
         R"("endHurt":-250})"},
        {"addBuff names its serial buffId", 0,
         [](PlayState& bf) { addBuff(bf, "role", 5, Json{{"id", 12}}, 31); },
         R"({"action":"addBuff","need":0,"sysTime":0,"roleid":5,"flag":"role",)"
         R"("buff":{"id":12},"buffId":31})"},
        {"the lottery's start is the clock", 4.5,
         [](PlayState& bf) { playLottery(bf, Json::array({1, 2})); },
         R"({"action":"lottery","need":0,"sysTime":4.5,"lottery":[1,2],"start":4.5})"},
        {"addGoldNoMove stores the monster as roleid", 0,
         [](PlayState& bf) { addGoldNoMove(bf, -3, 25); },
         R"({"action":"addGoldNoMove","need":0,"sysTime":0,"roleid":-3,"num":25})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayState bf;
        bf.time = c.time;
        c.pushIt(bf);
        // Guards the read of element 0 below, and also fails a helper that pushes more than its
        // one command. The list is that of round 1, where a new PlayState starts writing.
        ASSERT_EQ(bf.playList[1].size(), 1u);
        EXPECT_EQ(toJson(bf.playList[1][0]).dump(), c.json);
    }
}

TEST(view_json, fighterFieldCaseFollowsTheKind) {
    // Kinds that carry `roleId` never carry `roleid`, and the other way round.
    PlayState bf;
    dodgeCmd(bf, 1, 0);
    skillNameEffect(bf, 1, "x");
    userTalk(bf, 1, "a", "b");
    markOne(bf, 1, {1, 1});
    hitEffect(bf, 1, 3);
    spMaxManual(bf, 1);
    for (const auto& c : bf.playList[1]) {
        const Json j = toJson(c);
        // Both checks are needed: a kind that wrote the two spellings side by side would pass the
        // first one alone.
        EXPECT_TRUE(j.contains("roleId")) << j.dump();
        EXPECT_FALSE(j.contains("roleid")) << j.dump();
    }
    PlayState other;
    dieCmd(other, 1, 0);
    changeSp(other, 1, 20);
    skillStartEffect(other, 1, Json("s"));
    addGoldNoMove(other, 1, 2);
    dropItem(other, 1, 3);
    for (const auto& c : other.playList[1]) {
        const Json j = toJson(c);
        EXPECT_TRUE(j.contains("roleid")) << j.dump();
        EXPECT_FALSE(j.contains("roleId")) << j.dump();
    }
}

TEST(view_list, pushFillsNeedAndStampsTheClock) {
    PlayState bf;
    bf.time = 2.5;
    // Without a third argument `need` is 0; the second push gives 0.75 and must keep it. `sysTime`
    // comes from the clock in both cases, never from the caller.
    push(bf, cmd::die{.roleid = 1});
    EXPECT_EQ(last(bf).need, 0.0);
    EXPECT_EQ(last(bf).sysTime, 2.5);
    push(bf, cmd::die{.roleid = 1}, 0.75);
    EXPECT_EQ(last(bf).need, 0.75);

    // Every push goes to the writer's round; a round's list is made by its first push.
    EXPECT_EQ(bf.playList.count(2), 0u);
    // The order matters: `endRound` goes in while `roundNum` is still 1 and so closes list 1. Were
    // the number raised first, it would land in list 2, ahead of `roundChange`.
    endRound(bf);
    bf.roundNum = 2;
    roundChange(bf, 1);
    EXPECT_EQ(actions(bf.playList[1]), (std::vector<std::string>{"die", "die", "endRound"}));
    EXPECT_EQ(actions(bf.playList[2]), (std::vector<std::string>{"roundChange"}));
}

// The list keeps its last round at hand for the writer and the reader; a copy, a move, a clear
// or a round made out of order must leave each list with its own last round, never another's.
TEST(view_list, theLastRoundFollowsCopiesMovesClearsAndRoundsMadeOutOfOrder) {
    // `change` brings the two states into some relation (copied, moved, cleared); the test then
    // pushes a `die` into the original and a `parry` into the other. As the kinds differ, a push
    // that went to the wrong state's list shows up by name.
    struct Case {
        const char* name;
        std::function<void(PlayState& original, PlayState& other)> change;
        std::vector<std::string> originalLast;  // round 3's list of the original, pushed after
        std::vector<std::string> otherLast;     // round 3's list of the other, pushed after
    };
    // Leaves lists 1 to 3 with one `endRound` each and the writer in round 3, so an expected list
    // without "endRound" means that round 3 was emptied or made anew.
    const auto pushThree = [](PlayState& bf) {
        for (int64_t round = 1; round <= 3; ++round) {
            bf.roundNum = round;
            endRound(bf);
        }
    };
    const Case cases[] = {
        {"a copy pushes into its own list",
         [&](PlayState& original, PlayState& other) {
             pushThree(original);
             other = original;
         },
         {"endRound", "die"}, {"endRound", "parry"}},
        {"a copy made by construction pushes into its own list",
         [&](PlayState& original, PlayState& other) {
             pushThree(original);
             PlayState made(original);
             other = std::move(made);
         },
         {"endRound", "die"}, {"endRound", "parry"}},
        {"a copy keeps its commands when the original is cleared and refilled",
         [&](PlayState& original, PlayState& other) {
             pushThree(original);
             other = PlayState(original);
             // Clearing and making the same three rounds again gives the original a new, empty
             // round 3, hence the lone "die". The copy must still hold its own "endRound" from
             // before.
             original.playList.clear();
             for (int64_t round = 1; round <= 3; ++round) original.playList[round].clear();
         },
         {"die"}, {"endRound", "parry"}},
        {"a moved-from list starts anew",
         [&](PlayState& original, PlayState& other) {
             pushThree(original);
             other = std::move(original);
             // A moved-from object may be in any valid state, so the clear gives the list a known
             // one before it is written to again.
             original.playList.clear();
         },
         {"die"}, {"endRound", "parry"}},
        {"an earlier round made later is not taken for the last",
         [&](PlayState& original, PlayState& other) {
             pushThree(original);
             // Round 0 is made here for the first time and round 2 is touched again after round 3.
             // If the list took the round it handled latest for its last one, the next push for
             // round 3 would go astray.
             original.playList[0].clear();
             original.playList[2].clear();
             pushThree(other);
         },
         {"endRound", "die"}, {"endRound", "parry"}},
        {"a cleared list makes its rounds again",
         [&](PlayState& original, PlayState& other) {
             pushThree(original);
             original.playList.clear();
             // Indexing alone makes round 1, so the list is neither empty nor does it reach round
             // 3; the push below has to make that round itself.
             original.playList[1];
             pushThree(other);
         },
         {"die"}, {"endRound", "parry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayState original;
        PlayState other;
        c.change(original, other);
        // Set for both states by hand, because the cases reach this point by different ways and a
        // moved-from state promises nothing about its numbers.
        original.roundNum = 3;
        other.roundNum = 3;
        dieCmd(original, 1, 0);
        parryCmd(other, 2, 5, 0);
        EXPECT_EQ(actions(original.playList[3]), c.originalLast);
        EXPECT_EQ(actions(other.playList[3]), c.otherLast);
        original.round = 3;
        // The cursor counts from 1, so the size of the list points at its last command: for
        // {"endRound", "die"} it is 2, which is the `die`. This checks that the reader finds the
        // same round 3 list that the writer has just used.
        original.playedAction = static_cast<int64_t>(c.originalLast.size());
        ASSERT_NE(commandAtCursor(original), nullptr);
        EXPECT_EQ(actionOf(*commandAtCursor(original)), "die");
    }
}

// A list's arena blocks are taken again by the next list of the thread once the list has ended,
// never while it lives; a list ended on another thread, or after its own thread, frees or keeps
// them there (the sanitizers' build sees a block lost or freed twice).
TEST(view_list, anEndedListsBlocksGoToTheNextListAndNeverToALiveOne) {
    // Rounds enough for the arena to take several blocks, as a headless battle's list does.
    const auto fill = [](PlayState& bf) {
        // 80 rounds of 20 waits and one `endRound` make 1680 commands. Each wait gets a number of
        // its own, such as 305 for round 3 and `i` 5. All lists are filled alike, so one JSON
        // snapshot serves to check each of them.
        for (int64_t round = 1; round <= 80; ++round) {
            bf.roundNum = round;
            for (int64_t i = 0; i < 20; ++i) waitAllAction(bf, round * 100 + i);
            endRound(bf);
        }
    };
    // The address is kept as a whole number because it is compared after its list has ended, when
    // the pointer itself may no longer be used.
    const auto firstData = [](const PlayState& bf) {
        return reinterpret_cast<std::uintptr_t>(bf.playList.at(1).data());
    };
    auto first = std::make_unique<PlayState>();
    fill(*first);
    const Json firstJson = playListJson(*first);
    const std::uintptr_t firstAt = firstData(*first);

    PlayState second;
    fill(second);
    // `first` still lives here, so the new list has to take other memory. The snapshot check after
    // it would catch an overlap further on, which the address of round 1 alone does not show.
    EXPECT_NE(firstData(second), firstAt);
    EXPECT_EQ(playListJson(*first), firstJson) << "the live list's commands were written over";

    // `first` must end before `third` is filled, and on this same thread, or there would be no
    // blocks to take again. `second` stays alive throughout, and its JSON is compared once more
    // after the reuse.
    first.reset();
    PlayState third;
    fill(third);
    EXPECT_EQ(firstData(third), firstAt) << "the ended list's blocks were not taken again";
    EXPECT_EQ(playListJson(second), firstJson);
    EXPECT_EQ(playListJson(third), firstJson);

    // Made on a thread that ends before the list does, and the other way round.
    std::unique_ptr<PlayState> madeThere;
    // `madeThere` outlives the thread that made it, while `endedThere` ends inside, so the thread
    // finishes both with blocks of a list still in use and with blocks given back. The join comes
    // first, so nothing reads the list while it is being filled.
    std::thread([&] {
        madeThere = std::make_unique<PlayState>();
        fill(*madeThere);
        PlayState endedThere;
        fill(endedThere);
    }).join();
    EXPECT_EQ(playListJson(*madeThere), firstJson);
    madeThere.reset();
    auto madeHere = std::make_unique<PlayState>();
    fill(*madeHere);
    // Here the list is made on this thread and ended on another one, which then ends too. Nothing
    // is left to compare, so the step only has to run through without a memory error.
    std::thread([&] { madeHere.reset(); }).join();
}

TEST(view_list, redeceHpReturnsTheCommandItPushed) {
    PlayState bf;
    const ViewCommand c = redeceHpCmd(bf, 3, 10, 10, 1, 1, 0.5, 0, std::nullopt, 1, true, 0.5,
                                      1, std::nullopt);
    EXPECT_EQ(toJson(c), toJson(last(bf)));
}

TEST(view_list, withPresentationLeftOutOnlyTheControlKindsAreStoredAndTheRestCounted) {
    PlayState bf;
    bf.storePresentation = false;
    // A clock other than 0 shows that a command which is not stored is still stamped before it is
    // handed back.
    bf.time = 1.5;
    // A presentation command is handed back as pushed, though not stored.
    const ViewCommand hp = redeceHpCmd(bf, 3, 10, 10, 1, 1, 0.5, 0, std::nullopt, 1, true, 0.5,
                                       1, std::nullopt);
    EXPECT_EQ(toJson(hp)["action"], "redeceHp");
    EXPECT_EQ(hp.sysTime, 1.5);
    dieCmd(bf, 3, 1.5);
    waitAllAction(bf, 1);
    changeSp(bf, 3, 20);
    syncEvent(bf);
    showLoseSelect(bf);
    missionFailed(bf);
    nextActionDelay(bf, 0.5);  // paces only a screen
    getNextAction(bf);
    EXPECT_EQ(actions(bf.playList[1]),
              (std::vector<std::string>{"waitAllAction", "syncEvent", "showLoseSelect",
                                        "missionFailed", "getNextAction"}));
    // The four are `redeceHp`, `die`, `changeSp` and `nextActionDelay`; together with the five
    // stored ones that accounts for all nine pushes.
    EXPECT_EQ(bf.unstoredCount, 4);
}

TEST(view_list, aLogLineIsMadeOnlyWhenTheWalkKeepsIt) {
    for (const bool stored : {true, false}) {
        PlayState bf;
        bf.storePresentation = stored;
        int made = 0;
        // The line is passed as a callable, and `made` counts its runs: a walk that does not store
        // it must not pay for building the text, yet still counts the command.
        addLog(bf, [&] {
            ++made;
            return std::string("【甲】恢复了3点hp");
        });
        EXPECT_EQ(made, stored ? 1 : 0);
        EXPECT_EQ(bf.unstoredCount, stored ? 0 : 1);
        if (stored) {
            ASSERT_EQ(bf.playList[1].size(), 1U);
            EXPECT_EQ(toJson(bf.playList[1][0])["log"], "【甲】恢复了3点hp");
        } else {
            // Asks the whole list of rounds, as `bf.playList[1]` would itself make the round and
            // hide whether the push had done so.
            EXPECT_TRUE(bf.playList.empty());
        }
    }
}

TEST(view_list, payloadOfReadsOnlyTheCommandsOwnKind) {
    PlayState bf;
    dieCmd(bf, 7, 1.5);
    addBuff(bf, "team", 2, Json{{"id", 12}}, 31);
    const ViewCommand die = bf.playList[1][0];  // a copy reads the same fields
    // The pointer is null for any kind but the command's own, so callers must test it before
    // reading a field. The checks ask in both directions: a `die` for `addBuff`, and an `addBuff`
    // for `die`.
    ASSERT_NE(payloadOf<cmd::die>(die), nullptr);
    EXPECT_EQ(payloadOf<cmd::die>(die)->roleid, 7);
    EXPECT_EQ(payloadOf<cmd::die>(die)->start, 1.5);
    EXPECT_EQ(payloadOf<cmd::revive>(die), nullptr);
    EXPECT_EQ(payloadOf<cmd::addBuff>(die), nullptr);
    const auto* buff = payloadOf<cmd::addBuff>(bf.playList[1][1]);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->flag, "team");
    EXPECT_EQ(buff->buff, (Json{{"id", 12}}));
    EXPECT_EQ(buff->buffId, 31);
    EXPECT_EQ(payloadOf<cmd::die>(bf.playList[1][1]), nullptr);
}

namespace {

// A headless driver that records what it plays: the round's end moves the cursor, the wait for a
// move pauses the walk.
struct Recorder {
    Driver driver;
    std::vector<std::string> played;

    // First gives every kind, 0 to `actionKindCount` - 1, a handler that only records; the later
    // registrations replace it for single kinds. The handlers capture `this`, so a Recorder must
    // stay where it was built and not be copied or moved.
    Recorder() {
        for (int i = 0; i < battle::conf::actionKindCount; ++i) {
            registerActionHandler(driver, static_cast<Kind>(i), [this](PlayState&, ViewCommand& c) {
                played.emplace_back(actionOf(c));
                return Answer::goOn;
            });
        }
        on(Kind::endRound, [](PlayState& bf) { moveCursorToNextRound(bf); });
        // Registered directly and not through `on`, since `on` answers `goOn` and this kind has to
        // stop the walk.
        registerActionHandler(driver, Kind::waitAllAction, [this](PlayState&, ViewCommand& c) {
            played.emplace_back(actionOf(c));
            return Answer::stopAction;
        });
    }
    // Replaces the handler of one kind and still records it. The name is noted before `duty` runs,
    // because the duty may push commands and so grow the list that is being played.
    void on(Kind kind, std::function<void(PlayState&)> duty) {
        registerActionHandler(driver, kind, [this, duty](PlayState& bf, ViewCommand& c) {
            played.emplace_back(actionOf(c));
            duty(bf);
            return Answer::goOn;
        });
    }
};

}  // namespace

TEST(view_walk, aCommandPushedWhileAnotherIsHandledIsPlayedNext) {
    PlayState bf;
    getNextAction(bf);
    dieCmd(bf, 1, 0);
    Recorder r;
    r.on(Kind::getNextAction, [](PlayState& p) {
        // Enough pushes to move the list's storage while the handler runs.
        for (int i = 0; i < 40; ++i) hitEffect(p, 2, i);
    });
    EXPECT_EQ(startPlay(bf, r.driver), WalkEnd::endOfList);
    ASSERT_EQ(r.played.size(), 42u);
    EXPECT_EQ(r.played[0], "getNextAction");
    EXPECT_EQ(r.played[1], "die");  // already in the list before the pushes
    EXPECT_EQ(r.played[2], "hitEffect");
    // The cursor starts at 1 and moves on by one for each command: 2 from before the walk and 40
    // pushed during it make 42, so it rests on 43, one past the end.
    EXPECT_EQ(bf.playedAction, 43);
}

TEST(view_walk, endRoundMovesTheCursorToTheNextRoundsList) {
    PlayState bf;
    getNextAction(bf);
    Recorder r;
    r.on(Kind::getNextAction, [](PlayState& p) {
        // The rules end the round: `endRound` closes the old list, the new one opens.
        endRound(p);
        // Only the writer's round is raised here. The reader stays in round 1 until it comes to
        // the `endRound` just pushed, whose handler moves the cursor over to list 2.
        ++p.roundNum;
        roundChange(p, 1);
        waitAllAction(p, 1);
    });
    EXPECT_EQ(startPlay(bf, r.driver), WalkEnd::stopAction);
    EXPECT_EQ(r.played, (std::vector<std::string>{"getNextAction", "endRound", "roundChange",
                                                  "waitAllAction"}));
    EXPECT_EQ(bf.round, 2);
    // Counted afresh in round 2: `roundChange` was command 1 and the wait command 2, so the walk
    // stops with the cursor already past the wait.
    EXPECT_EQ(bf.playedAction, 3);
    EXPECT_EQ(actions(bf.playList[1]).back(), "endRound");
}

TEST(view_walk, stopsAtTheEndAndResumesFromTheCursor) {
    PlayState bf;
    Recorder r;
    EXPECT_EQ(startPlay(bf, r.driver), WalkEnd::endOfList);  // no list made yet
    waitAllAction(bf, 1);
    bossComming(bf);
    EXPECT_EQ(startPlay(bf, r.driver), WalkEnd::stopAction);
    // The stop left the cursor behind the wait, so this walk begins with `bossComming` and does
    // not meet the same wait again.
    EXPECT_EQ(startPlay(bf, r.driver), WalkEnd::endOfList);
    collectGold(bf);  // pushed after the cursor passed the end: read by the next walk
    EXPECT_EQ(startPlay(bf, r.driver), WalkEnd::endOfList);
    EXPECT_EQ(r.played,
              (std::vector<std::string>{"waitAllAction", "bossComming", "collectGold"}));
}

TEST(view_walk, kindsWithoutAHandlerArePassedOver) {
    PlayState bf;
    bossComming(bf);
    collectGold(bf);
    // A bare Driver, since a Recorder has a handler for every kind. `bossComming` has none here
    // and must neither stop the walk nor count as a failure.
    Driver driver;
    std::vector<std::string> played;
    registerActionHandler(driver, Kind::collectGold, [&](PlayState&, ViewCommand& c) {
        played.emplace_back(actionOf(c));
        return Answer::goOn;
    });
    EXPECT_EQ(startPlay(bf, driver), WalkEnd::endOfList);
    EXPECT_EQ(played, (std::vector<std::string>{"collectGold"}));
}

TEST(view_walk, aFailingHandlerEndsTheWalkPastItsCommand) {
    PlayState bf;
    bossComming(bf);
    collectGold(bf);
    Recorder r;
    // Takes the place of the recording handler, which is why "bossComming" is missing from
    // `played` at the end.
    registerActionHandler(r.driver, Kind::bossComming, [](PlayState&, ViewCommand&) -> Answer {
        throw std::runtime_error("no banner");
    });
    std::vector<std::string> errors;
    auto previous = platform::engine::setErrorHook(
        [&](const std::string& message) { errors.push_back(message); });
    EXPECT_EQ(startPlay(bf, r.driver), WalkEnd::failed);
    // Put back before the first ASSERT, which would leave the test at once on failure; the hook
    // refers to the local `errors` and must not outlive it.
    platform::engine::setErrorHook(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no banner"), std::string::npos);
    // The cursor has passed the command that threw. Were it still 1, the next walk would run into
    // the same failure and never reach `collectGold`.
    EXPECT_EQ(bf.playedAction, 2);
    EXPECT_EQ(startPlay(bf, r.driver), WalkEnd::endOfList);
    EXPECT_EQ(r.played, (std::vector<std::string>{"collectGold"}));
}

// The fixture supplies `writable`, the folder for the files, and `read`; its class name is also
// the name of the test suite.
class view_trace : public support::DebugFileFixture {};

TEST_F(view_trace, writtenOnlyWithTheSwitchAndAFile) {
    PlayState bf;
    bf.battlePlayListFile = writable + "trace.txt";
    getNextAction(bf);
    debug(bf, "quiet");
    EXPECT_EQ(read(bf.battlePlayListFile), "");

    bf.debugBattle = true;
    getNextAction(bf);
    debug(bf, "step one");
    bf.roundNum = 2;
    push(bf, cmd::battleEndCallBack{});
    // A traced push gives round, place in its list and action. The first line says 2 because the
    // `getNextAction` pushed with the switch off is already command 1 of the round, though it left
    // no line; places start from 1 again in round 2.
    EXPECT_EQ(read(bf.battlePlayListFile), "1,2,getNextAction\nstep one\n2,1,BattleEndCallBack\n");

    bf.battlePlayListFile = writable + "missing/folder/trace.txt";
    getNextAction(bf);  // a file that cannot be opened is passed over
    // The trace failing to open must not cost the command: list 2 holds the `battleEndCallBack`
    // and this `getNextAction`.
    EXPECT_EQ(bf.playList[2].size(), 2u);

    // A link planted at the trace's name is not written through.
    const std::string outside = support::makeTempFolder("trace-outside") + "victim";
    ASSERT_TRUE(platform::engine::writeFile(outside, "outside"));
    bf.battlePlayListFile = writable + "linked-trace.txt";
    ASSERT_EQ(::symlink(outside.c_str(), bf.battlePlayListFile.c_str()), 0);
    getNextAction(bf);
    // The whole content is compared, so both an added line and an emptied target would show.
    EXPECT_EQ(read(outside), "outside");
}

TEST(view_walk, controlDutiesOfADriverThatDrawsNothing) {
    // `hooks` lists the calls in order, and `round` with `playedAction` is where the cursor rests.
    // For the wait case that is round 1, command 2: the `getNextAction` behind the wait is not
    // played, so "onRenderEnd" is not among the hooks.
    struct Case {
        const char* name;
        std::function<void(PlayState&)> pushIt;
        WalkEnd end;
        std::vector<std::string> hooks;
        int64_t round, playedAction;
    };
    const Case cases[] = {
        {"getNextAction runs the next step", [](PlayState& bf) { getNextAction(bf); },
         WalkEnd::endOfList, {"onRenderEnd"}, 1, 2},
        {"nextActionDelay goes on at once",
         [](PlayState& bf) { nextActionDelay(bf, 1); syncEvent(bf); }, WalkEnd::endOfList,
         {"sync"}, 1, 3},
        {"endRound moves to the next round's list",
         [](PlayState& bf) { endRound(bf); bf.roundNum = 2; battleEnd(bf); },
         WalkEnd::endOfList, {"battleEndCallBack"}, 2, 2},
        {"a wait asks for a move", [](PlayState& bf) { waitForSwap(bf, 1, 15); getNextAction(bf); },
         WalkEnd::stopAction, {"waitForMove waitForSwap"}, 1, 2},
        {"the defeat panel waits too", [](PlayState& bf) { showLoseSelect(bf); },
         WalkEnd::stopAction, {"waitForMove showLoseSelect"}, 1, 2},
        {"a duel's start reports loading and stops",
         [](PlayState& bf) { waitForOppoFinish(bf); getNextAction(bf); }, WalkEnd::stopAction,
         {"loadingEnd"}, 1, 2},
        {"the presentation ends the walk",
         [](PlayState& bf) { missionCompleted(bf, true); getNextAction(bf); },
         WalkEnd::stopAction, {}, 1, 2},
        {"presentation kinds are passed over",
         [](PlayState& bf) { bossComming(bf); dieCmd(bf, 1, 0); missionFailed(bf); },
         WalkEnd::stopAction, {}, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayState bf;
        c.pushIt(bf);
        std::vector<std::string> called;
        // Makes a hook that writes down its own name. It keeps a reference to `called`, which is
        // therefore declared before the driver and outlives it, and a pointer to a literal, which
        // lasts as long as the program.
        const auto note = [&called](const char* what) {
            return [&called, what](PlayState&) { called.emplace_back(what); };
        };
        Driver driver;
        registerControlDuties(driver, {.onRenderEnd = note("onRenderEnd"),
                                       .sync = note("sync"),
                                       .waitForMove =
                                           [&called](PlayState&, const ViewCommand& command) {
                                               // Adds the command's own name, as several kinds end
                                               // up in this one hook, such as `waitForSwap` and
                                               // `showLoseSelect`.
                                               called.push_back("waitForMove " +
                                                                std::string(actionOf(command)));
                                               return Answer::stopAction;
                                           },
                                       .loadingEnd = note("loadingEnd"),
                                       .battleEndCallBack = note("battleEndCallBack")});
        EXPECT_EQ(startPlay(bf, driver), c.end);
        EXPECT_EQ(called, c.hooks);
        EXPECT_EQ(bf.round, c.round);
        EXPECT_EQ(bf.playedAction, c.playedAction);
    }
}

TEST(view_walk, aWaitWithAMoveAtHandGoesOn) {
    // The headless walk feeds a journalled move at a wait and plays on; the move's commands are
    // played in the same walk.
    PlayState bf;
    waitAllAction(bf, 1);
    Driver driver;
    int renders = 0;
    registerControlDuties(driver, {.onRenderEnd = [&](PlayState&) { ++renders; },
                                   .waitForMove =
                                       [](PlayState& p, const ViewCommand&) {
                                           // The push has to come before the answer: `goOn` sends
                                           // the walk to the next command, and without this one it
                                           // would find the end of the list. The hook for
                                           // `getNextAction` pushes nothing more, so there is one
                                           // render and then the end.
                                           getNextAction(p);
                                           return Answer::goOn;
                                       }});
    EXPECT_EQ(startPlay(bf, driver), WalkEnd::endOfList);
    EXPECT_EQ(renders, 1);
}
