// The battle field's set-up: sides and ids, the opening commands, the star counters, a new wave,
// the deferred view, and two battles of the same start data running side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "battle/core.h"
#include "battle/coreFixture.h"
#include "battle/swapLogic.h"
#include "platform/engine/console.h"

namespace core = battle::core;
using battle::conf::ROLE_STATUS;
using battle::conf::timeMax;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

using core_setup = support::BattleFixture;

TEST_F(core_setup, opensWithRoundChangeHostShowAndGetNextAction) {
    auto bf = support::makeBattle(
        sideOf({badgeMember(5, 1, 80)}),
        sideOf({monsterMember(2, 60), monsterMember(3, 60, -50), monsterMember(4, 60)}));
    EXPECT_EQ(
        support::kindsOf(*bf),
        (std::vector<std::string>{"roundChange", "actionRoundChange", "actionRoundChange",
                                  "actionRoundChange", "startHostSkillShow", "getNextAction"}));
    // Monster ids count down from -2; an entry with its own id keeps it and the count moves on.
    std::vector<int64_t> ids;
    for (core::battleRole* role : support::allRoles(*bf)) ids.push_back(role->id);
    EXPECT_EQ(ids, (std::vector<int64_t>{5, -2, -50, -4}));
    EXPECT_EQ(bf->roleMap.size(), 4u);
    EXPECT_EQ(bf->roleMap.at(-50)->viewPos, 12);
    for (core::battleRole* role : support::allRoles(*bf)) {
        EXPECT_EQ(role->resumeTime, timeMax);
        EXPECT_TRUE(role->co.alive());
        EXPECT_FALSE(role->notInit);
    }
    EXPECT_EQ(bf->roundStatus, "startBattle");
    EXPECT_EQ(bf->monsterId, -4);
}

TEST_F(core_setup, refusesAnEmptySequence) {
    battle::random::Sequence empty;
    EXPECT_FALSE(core::setRandomSeq(empty, std::vector<int64_t>{}));
    platform::engine::CapturedLines out;
    EXPECT_EQ(
        core::init(std::nullopt, {sideOf({badgeMember(1, 1, 1)}), sideOf({monsterMember(1, 10)})},
                   1, false, {}, {}, std::move(empty)),
        nullptr);
    EXPECT_TRUE(out.contains("no random sequence"));
}

TEST_F(core_setup, initTakesTheSequenceOverWithItsCount) {
    const auto boardOf = [](const core::battleField& bf) {
        std::vector<int> types;
        for (const auto& row : bf.swapData.list)
            for (const auto& tile : row.list) types.push_back(tile.type);
        return types;
    };
    const auto build = [](battle::random::Sequence seq) {
        return core::init(std::nullopt,
                          {sideOf({badgeMember(1, 1, 1)}), sideOf({monsterMember(1, 10)})}, 1,
                          false, {}, {}, std::move(seq));
    };
    battle::random::Sequence drawnOn = support::fixedSequence();
    battle::random::getRandom(drawnOn, 1, 3);  // the mode's own draw (a first wave's size)
    battle::random::Sequence countSet = support::fixedSequence();
    battle::random::setUseCnt(countSet, 1);
    auto drawn = build(drawnOn);
    auto expected = build(countSet);
    auto fresh = build(support::fixedSequence());
    EXPECT_EQ(boardOf(*drawn), boardOf(*expected));
    EXPECT_EQ(drawn->sequence.useCnt, expected->sequence.useCnt);
    EXPECT_NE(boardOf(*drawn), boardOf(*fresh));
}

// Auto play's and the computer's ties are drawn from a stream the start seeds: two battles of one
// start shuffle alike, another start otherwise, and the rules' own draws are left as they were.
TEST_F(core_setup, theComputersShuffleIsSeededByTheStartAndLeavesTheSequenceAlone) {
    const auto build = [](battle::random::Sequence seq) {
        return core::init(std::nullopt,
                          {sideOf({badgeMember(1, 1, 1)}), sideOf({monsterMember(1, 10)})}, 1,
                          false, {}, {}, std::move(seq));
    };
    // Five draws in a row over twelve places, as the computer's searches take them.
    const auto draws = [](core::battleField& bf) {
        std::vector<std::vector<battle::swapLogic::Pos>> out;
        for (int k = 0; k < 5; ++k) {
            std::vector<battle::swapLogic::Pos> tiles;
            for (int i = 1; i <= 12; ++i) tiles.push_back({i, 1});
            bf.cpuShuffle(tiles);
            out.push_back(tiles);
        }
        return out;
    };
    auto first = build(support::fixedSequence());
    auto second = build(support::fixedSequence());
    battle::random::Sequence other;
    ASSERT_TRUE(core::setRandomSeq(other, std::vector<int64_t>(15, 3)));
    auto third = build(std::move(other));
    ASSERT_TRUE(first && second && third);
    ASSERT_TRUE(first->cpuShuffle);
    const int64_t used = first->sequence.useCnt;
    const auto a = draws(*first);
    EXPECT_EQ(a, draws(*second));
    EXPECT_NE(a, draws(*third));
    EXPECT_NE(a[0], a[1]) << "each draw goes on along the stream";
    EXPECT_EQ(first->sequence.useCnt, used);
}

TEST_F(core_setup, startCountersCountSideOneElements) {
    auto bf = support::makeBattle(sideOf({badgeMember(1, 1, 10), badgeMember(2, 2, 10),
                                          badgeMember(3, 4, 10), badgeMember(4, 4, 10)}),
                                  sideOf({monsterMember(1, 10), monsterMember(3, 10)}));
    EXPECT_EQ(bf->startCountMap, (std::map<int64_t, int64_t>{{15, 1}, {16, 1}, {18, 2}}));
}

// The heal and hit counters (1 and 2), the lowest ids, count into their own entries whichever
// counters the map holds already, below, between or above them.
TEST_F(core_setup, healAndHitCountersCountIntoTheirOwnEntries) {
    using counters = std::map<int64_t, int64_t>;
    const counters starts[] = {
        {}, {{1, 5}}, {{2, 5}}, {{1, 5}, {2, 6}}, {{3, 7}}, {{1, 5}, {3, 7}},
        {{2, 6}, {3, 7}}, {{0, 4}, {2, 6}}, {{-1, 4}, {1, 5}}, {{15, 1}, {18, 2}},
    };
    for (const counters& start : starts) {
        auto bf =
            support::makeBattle(sideOf({badgeMember(1, 0, 10)}), sideOf({monsterMember(1, 10)}));
        bf->startCountMap = start;
        core::addStarCountMap(*bf, 2, 10);
        core::addStarCountMap(*bf, 1, 3);
        core::addStarCountMap(*bf, 2, 1.5);
        counters expected = start;
        expected[1] += 3;
        expected[2] += 12;
        EXPECT_EQ(bf->startCountMap, expected) << "starting from " << start.size() << " counters";
    }
}

// The counters keep where each low counter lives once counted: one battle's map replaced or
// emptied between adds (as a restart and the tests do) must count into its new entries, never
// into the old ones (the sanitizers catch a write to a freed entry).
TEST_F(core_setup, starCountersReplacedOrEmptiedCountIntoTheirNewEntries) {
    using counters = std::map<int64_t, int64_t>;
    const counters starts[] = {{}, {{1, 5}, {7, 2}}, {{2, 6}, {63, 1}, {64, 9}}, {{-1, 4}, {7, 3}}};
    auto bf = support::makeBattle(sideOf({badgeMember(1, 0, 10)}), sideOf({monsterMember(1, 10)}));
    for (const counters& start : starts) {
        for (const bool emptied : {false, true}) {
            bf->startCountMap = start;
            if (emptied) bf->startCountMap.clear();
            for (const int64_t id : {1, 7, 63, 64, -1}) core::addStarCountMap(*bf, id, 2);
            core::updateStarCountMapMax(*bf, 7, 50);
            core::updateStarCountMapMin(*bf, 63, -5);
            counters expected = emptied ? counters{} : start;
            for (const int64_t id : {1, 7, 63, 64, -1}) expected[id] += 2;
            expected[7] = std::max<int64_t>(expected[7], 50);
            expected[63] = std::min<int64_t>(expected[63], -5);
            EXPECT_EQ(bf->startCountMap, expected)
                << "starting from " << start.size() << " counters, emptied " << emptied;
        }
    }
}

// The report writes the counters in ascending ids and the quests find them by id, wherever the
// counters keep each one: an id below 0, one of the rules' own ids (0 to 63), or one from 64 up.
TEST_F(core_setup, starCountersWalkInAscendingIdsWhereverEachIsKept) {
    using counters = std::map<int64_t, int64_t>;
    using entries = std::vector<std::pair<int64_t, int64_t>>;
    const counters cases[] = {
        {},
        {{5, 1}},
        {{-2, 1}},
        {{70, 1}},
        {{-1, 1}, {64, 2}},
        {{0, 1}, {63, 2}},
        {{-7, 1}, {-2, 2}, {0, 3}, {5, 4}, {63, 5}, {64, 6}, {90, 7}},
    };
    for (const counters& start : cases) {
        SCOPED_TRACE(::testing::PrintToString(start));
        core::starCountMap kept;
        kept = start;
        EXPECT_EQ(entries(kept.begin(), kept.end()), entries(start.begin(), start.end()));
        EXPECT_EQ(kept.size(), start.size());
        EXPECT_EQ(kept.empty(), start.empty());
        // A counter found goes on to the ones after it, as the walk from the first does.
        for (const auto& [id, value] : start) {
            const auto found = kept.find(id);
            ASSERT_NE(found, kept.end());
            EXPECT_EQ(kept.at(id), value);
            EXPECT_EQ(entries(found, kept.end()), entries(start.find(id), start.end()));
        }
        for (const int64_t absent : {-5, 1, 62, 65, 100}) {
            if (start.contains(absent)) continue;
            EXPECT_EQ(kept.find(absent), kept.end()) << absent;
            EXPECT_EQ(kept.counted(absent), nullptr) << absent;
            EXPECT_THROW(kept.at(absent), std::out_of_range) << absent;
        }
        core::starCountMap copy = kept;
        EXPECT_TRUE(copy == kept);
        copy[1] += 0;  // counted now, at 0
        EXPECT_EQ(copy.size(), start.size() + (start.contains(1) ? 0 : 1));
        EXPECT_EQ(copy == kept, start.contains(1));
    }
}

TEST_F(core_setup, starCounterUpdates) {
    auto bf = support::makeBattle(sideOf({badgeMember(1, 0, 10)}), sideOf({monsterMember(1, 10)}));
    std::vector<int64_t> calls;
    bf->onUpdateStarCountMap = [&](core::battleField&, int64_t id) { calls.push_back(id); };
    core::addStarCountMap(*bf, 2, 2.3);
    EXPECT_EQ(bf->startCountMap[2], 3);
    core::addStarCountMap(*bf, 2, 0);  // no change, still judged
    EXPECT_EQ(bf->startCountMap[2], 3);
    EXPECT_EQ(calls, (std::vector<int64_t>{2, 2}));
    // A counter stops at 2^53, the largest whole number the end report carries exactly: 1,024
    // full heals of a fighter of 2^53 HP, or one huge or broken amount, leave it there.
    const int64_t largest = int64_t{1} << 53;
    for (int heal = 0; heal < 1024; ++heal)
        core::addStarCountMap(*bf, 1, static_cast<double>(largest));
    EXPECT_EQ(bf->startCountMap[1], largest);
    core::addStarCountMap(*bf, 13, 1e303);
    EXPECT_EQ(bf->startCountMap[13], largest);
    core::addStarCountMap(*bf, 13, std::nan(""));
    EXPECT_EQ(bf->startCountMap[13], largest);
    calls.clear();

    struct Case {
        const char* name;
        bool max;
        int64_t value;
        int64_t stored;
        bool called;
    };
    const Case cases[] = {
        {"max of a missing counter", true, 5, 5, true},
        {"max equal", true, 5, 5, false},
        {"max lower", true, 4, 5, false},
        {"max higher", true, 9, 9, true},
        {"min equal", false, 9, 9, false},
        {"min lower", false, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        if (c.max)
            core::updateStarCountMapMax(*bf, 14, c.value);
        else
            core::updateStarCountMapMin(*bf, 14, c.value);
        EXPECT_EQ(bf->startCountMap[14], c.stored);
        EXPECT_EQ(calls.size(), c.called ? 1u : 0u);
    }
}

// The mode's word of heard counters keeps the hook from the changes no open quest counts; the
// counters move all the same, and an id outside the word is always told.
TEST_F(core_setup, starCounterHookHearsOnlyTheModesCounters) {
    auto bf = support::makeBattle(sideOf({badgeMember(1, 0, 10)}), sideOf({monsterMember(1, 10)}));
    std::vector<int64_t> calls;
    bf->onUpdateStarCountMap = [&](core::battleField&, int64_t id) { calls.push_back(id); };
    uint64_t heard = uint64_t{1} << 2 | uint64_t{1} << 63;
    bf->heardStarCounters = &heard;

    enum class Change { add, max, min };
    struct Case {
        const char* name;
        Change change;
        int64_t id;
        bool called;
    };
    const Case cases[] = {
        {"an add to a heard counter", Change::add, 2, true},
        {"an add to a counter nobody hears", Change::add, 1, false},
        {"the last id of the word", Change::add, 63, true},
        {"an id past the word", Change::add, 64, true},
        {"an id below 0", Change::add, -1, true},
        {"a new maximum nobody hears", Change::max, 13, false},
        {"a new minimum nobody hears", Change::min, 14, false},
        {"a new maximum past the word", Change::max, 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        const int64_t before = bf->startCountMap[c.id];
        switch (c.change) {
            case Change::add: core::addStarCountMap(*bf, c.id, 3); break;
            case Change::max: core::updateStarCountMapMax(*bf, c.id, before + 3); break;
            case Change::min: core::updateStarCountMapMin(*bf, c.id, before - 3); break;
        }
        EXPECT_EQ(bf->startCountMap[c.id], c.change == Change::min ? before - 3 : before + 3);
        EXPECT_EQ(calls, c.called ? std::vector<int64_t>{c.id} : std::vector<int64_t>{});
    }
    // A quest opened later is heard from its next change on.
    heard |= uint64_t{1} << 1;
    calls.clear();
    core::addStarCountMap(*bf, 1, 1);
    EXPECT_EQ(calls, std::vector<int64_t>{1});
}

TEST_F(core_setup, startingHpIsTheMaximumUnlessGiven) {
    Json given = badgeMember(2, 1, 100);
    given["initHp"] = 30;
    Json zero = monsterMember(1, 100);
    zero["initHp"] = 0;
    Json none = badgeMember(3, 1, 100);
    none["initHp"] = -1;
    auto bf = support::makeBattle(sideOf({given, none}), sideOf({zero}));
    EXPECT_EQ(bf->roleMap.at(2)->hp, 30);
    EXPECT_TRUE(bf->roleMap.at(2)->noInitHp);
    EXPECT_EQ(bf->roleMap.at(3)->hp, 100);  // the maximum
    EXPECT_EQ(bf->roleMap.at(-2)->hp, 0);
}

TEST_F(core_setup, newWaveLeavesEarlierDeadOutAndKeepsGivenHp) {
    Json given = badgeMember(2, 1, 100);
    given["initHp"] = 30;
    auto bf = support::makeBattle(sideOf({badgeMember(1, 1, 100), given, badgeMember(3, 2, 100)}),
                                  sideOf({monsterMember(1, 50)}));
    core::battleRole* fallen = bf->roleMap.at(3);
    fallen->status = ROLE_STATUS::DEAD;
    fallen->hp = 0;
    bf->play.roundNum = 4;
    const int64_t baseline = battle::task::frameStats().live;

    Json wave = monsterMember(2, 70);
    wave["initHp"] = 20;
    core::swapTeam(*bf, 2, sideOf({monsterMember(3, 90), wave}));
    EXPECT_EQ(bf->roleMap.count(-2), 0u);  // the old monster left with its side
    core::restartBattle(*bf);

    EXPECT_FALSE(fallen->co.root.valid());
    EXPECT_EQ(bf->roleMap.count(3), 0u);
    EXPECT_EQ(fallen->hp, 0);
    EXPECT_EQ(bf->roleMap.at(2)->hp, 30);
    EXPECT_EQ(bf->roleMap.at(-3)->hp, 90);
    EXPECT_EQ(bf->roleMap.at(-4)->hp, 20);
    EXPECT_EQ(bf->roleMap.size(), 4u);
    EXPECT_EQ(bf->lastRound, 4);
    // Three living fighters on side 1, two new monsters: one frame each, the fallen one none.
    EXPECT_EQ(battle::task::frameStats().live, baseline - 2 + 2);
    // The dead fighter never holds the clock, whatever its resume time says.
    fallen->resumeTime = 1;
    EXPECT_EQ(core::getMinResumeTime(*bf), timeMax);
    EXPECT_EQ(support::kindsOf(*bf, 4),
              (std::vector<std::string>{"roundChange", "actionRoundChange", "actionRoundChange"}));
}

TEST_F(core_setup, missingWeightsCopyTheDefault) {
    auto bf = support::makeBattle(sideOf({badgeMember(1, 1, 1)}), sideOf({monsterMember(1, 10)}));
    EXPECT_EQ(bf->swapPercent, battle::conf::swapPercent);
    bf->swapPercent[0] = 90;
    EXPECT_EQ(battle::conf::swapPercent[0], 20);
}

TEST_F(core_setup, forwardersWithoutHooks) {
    auto bf = support::makeBattle(sideOf({badgeMember(1, 1, 1)}), sideOf({monsterMember(1, 10)}));
    EXPECT_FALSE(core::onReborn(*bf));
    const size_t before = support::commandCount(*bf);
    core::onExit(*bf);
    EXPECT_EQ(support::kindsOf(*bf, 1, before), (std::vector<std::string>{"missionFailed"}));
    core::battleEndCallBack(*bf);
    core::onLeaveScene(*bf);
    core::loadingFinish(*bf, [] {});
    bf->rebornHandler = [](core::battleField&) { return true; };
    EXPECT_TRUE(core::onReborn(*bf));
}

// The modes' starts keep no battle of their own: a battle to be shown is held until the view has
// taken it, and a headless one never reaches the view.
TEST_F(core_setup, shownBattleReachesTheViewOnTheNextTickEvenWhenItsStarterKeepsNone) {
    std::vector<core::battleField*> shown;
    core::setBattleView([&](const std::shared_ptr<core::battleField>& bf) {
        shown.push_back(bf.get());
        EXPECT_TRUE(static_cast<bool>(bf->endRoundHandler));  // the mode's hooks are in place
    });
    const auto noRound = [](core::battleField&, const std::string&) {};
    auto bf =
        support::makeBattle(sideOf({badgeMember(1, 1, 1)}), sideOf({monsterMember(1, 10)}), true);
    bf->endRoundHandler = noRound;
    auto dropped =
        support::makeBattle(sideOf({badgeMember(1, 1, 1)}), sideOf({monsterMember(1, 10)}), true);
    dropped->endRoundHandler = noRound;
    core::battleField* const droppedBattle = dropped.get();
    auto headless =
        support::makeBattle(sideOf({badgeMember(1, 1, 1)}), sideOf({monsterMember(1, 10)}), false);
    EXPECT_TRUE(shown.empty());
    dropped.reset();
    frames(2);
    EXPECT_EQ(shown, (std::vector<core::battleField*>{bf.get(), droppedBattle}));
}

// A body that draws and shows what it drew, then comes back a drawn time later, five times.
battle::task::Task<> drawingBody(core::battleField& bf, core::battleRole& role) {
    for (int turn = 0; turn < 5; ++turn) {
        const int64_t roll = battle::random::getRandom(bf.sequence, 1, 100);
        battle::view::addLog(bf.play, std::to_string(role.id) + " rolled " + std::to_string(roll));
        co_await core::sleepUntil(bf, role, bf.play.time + static_cast<double>(roll) / 100);
    }
    co_await core::sleepUntil(bf, role, timeMax);
}

std::shared_ptr<core::battleField> drawingBattle() {
    auto bf = support::makeBattle(sideOf({badgeMember(1, 1, 10), badgeMember(2, 3, 10)}),
                                  sideOf({monsterMember(2, 10), monsterMember(4, 10)}));
    support::restartThreads(*bf, drawingBody);
    for (core::battleRole* role : support::allRoles(*bf)) role->resumeTime = 0;
    return bf;
}

TEST_F(core_setup, twoBattlesSteppedAlternatelyMatchEachRunAlone) {
    auto alone = drawingBattle();
    for (int step = 0; step < 40; ++step) core::onRenderEnd(*alone);

    auto first = drawingBattle();
    auto second = drawingBattle();
    for (int step = 0; step < 40; ++step) {
        core::onRenderEnd(*first);
        core::onRenderEnd(*second);
    }
    const Json expected = battle::view::playListJson(alone->play);
    EXPECT_GT(support::commandCount(*alone), 40u);
    for (auto* bf : {first.get(), second.get()}) {
        EXPECT_EQ(battle::view::playListJson(bf->play), expected);
        EXPECT_EQ(bf->sequence.useCnt, alone->sequence.useCnt);
        EXPECT_EQ(bf->play.time, alone->play.time);
        EXPECT_EQ(support::allRoles(*bf)[2]->id, -2);
    }
}

}  // namespace
