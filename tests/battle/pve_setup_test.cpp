// The campaign battle's set-up: the start record's check, the stage, the waves and the switches.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/pveFixture.h"
#include "common/template/data/battlePoint.h"
#include "battle/view.h"
#include "platform/engine/console.h"
#include "support/battle_player.h"

namespace {

namespace core = battle::core;
namespace pve = battle::pve;
using support::badgeRecord;
using support::drawOf;
using support::startRecord;

// Adds nothing of its own: start(), which the cases call, is inherited. Stages are picked by id,
// so the numbers expected below hold only as long as the rows behind those ids stay as they are.
class pve_setup : public support::PveFixture {};

// Keeps order and duplicates, so comparing the result with a list also checks which place each
// monster took and how many there are.
std::vector<int64_t> waveTids(const std::vector<pve::monsterEntry>& wave) {
    std::vector<int64_t> tids;
    for (const pve::monsterEntry& entry : wave) tids.push_back(entry.tid);
    return tids;
}

// Slots count from 1 up to and including slotCount. Empty slots are skipped, so the list shows the
// order of the fighters but not where a gap lies.
std::vector<int64_t> sideTids(const core::team& side) {
    std::vector<int64_t> tids;
    for (int i = 1; i <= battle::role::slotCount; ++i)
        if (const core::battleRole* fighter = battle::role::slot(side, i)) tids.push_back(fighter->tid);
    return tids;
}

// The printed line is matched as well as the null result, because a record turned down for some
// other reason would return null too.
TEST_F(pve_setup, aStartRecordThatDoesNotCheckIsRefusedBeforeAnythingIsDrawn) {
    const Json good = startRecord(10, {badgeRecord(1, 1, 100)});
    struct Case {
        const char* what;
        Json record;
        const char* printed;  // a line that names the fault
    };
    // Works on a copy, so good stays intact for the next case and for the final start. A discarded
    // value erases the field; anything else, null included, would be stored in it.
    const auto with = [&](const char* field, Json value) {
        Json record = good;
        if (value.is_discarded())
            record.erase(field);
        else
            record[field] = std::move(value);
        return record;
    };
    // A marker for with() that is not stored in a record. It keeps a missing field apart from a
    // field that holds null.
    const Json gone = Json(Json::value_t::discarded);
    // Slot numbers in the printed lines count from 1: the 7 at index 1 is reported as badge slot
    // 2. Four nulls have the right form for a badge list, so that record gets past the slot checks
    // and fails only when the side is built.
    const std::vector<Case> cases = {
        {"not a record", Json::array({1}), "the start record is not a record"},
        {"no stage id", with("pveId", gone), "pveId is not a whole number"},
        {"a stage id as text", with("pveId", "10"), "pveId is not a whole number"},
        {"a stage without a row", with("pveId", 99), "battlePoint 99: no such stage"},
        {"no sequence", with("battleRandomQue", gone), "battleRandomQue is not a random sequence"},
        {"an empty sequence", with("battleRandomQue", Json::array()),
         "battleRandomQue is not a random sequence"},
        {"a sequence entry as text", with("battleRandomQue", Json::array({1, "2"})),
         "battleRandomQue is not a random sequence"},
        {"badges not a list", with("badge", Json::object()), "badge is not a list of 4 slots"},
        {"three badge slots", with("badge", Json::array({nullptr, nullptr, nullptr})),
         "badge is not a list of 4 slots"},
        {"a badge slot of a number", with("badge", Json::array({good["badge"][0], 7, nullptr, nullptr})),
         "badge slot 2 is neither a record nor null"},
        {"goddesses not a list of 2", with("roleList", Json::array({nullptr})),
         "roleList is not a list of 2 slots"},
        {"a goddess slot of text", with("roleList", Json::array({"x", nullptr})),
         "roleList slot 1 is neither a record nor null"},
        // The side checks are the battle field's.
        {"no badge at all", with("badge", Json::array({nullptr, nullptr, nullptr, nullptr})),
         "battle refused"},
        {"an unknown badge", with("badge", Json::array({badgeRecord(1, 404, 100), nullptr, nullptr,
                                                        nullptr})),
         "battle refused"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that a line printed for an earlier record cannot satisfy the
        // check for this one.
        platform::engine::CapturedLines lines;
        EXPECT_EQ(pve::startPveBattle(c.record, false, false, 0, false), nullptr) << c.what;
        EXPECT_TRUE(lines.contains(c.printed)) << c.what << ": " << lines.joined();
    }
    // The control: the unchanged record does start, so the refusals above come from what each case
    // changed.
    EXPECT_NE(start(good), nullptr);
}

TEST_F(pve_setup, aStageThatMustDrawAWaveFromNothingIsRefused) {
    std::vector<battle::core::animEntry> anims;
    platform::engine::CapturedLines lines;
    EXPECT_FALSE(pve::resolvePveTemplate(12, {}, anims));  // no monster list
    EXPECT_FALSE(pve::resolvePveTemplate(13, {}, anims));  // weights of 0
    // One line for each refusal. The count is read here, before the calls below, which may print
    // lines of their own.
    EXPECT_EQ(lines.lines().size(), 2u);
    // Every wave a boss group: no monster list is needed.
    EXPECT_TRUE(pve::resolvePveTemplate(14, {}, anims));
    // The record is well formed and its stage has a row, but the stage cannot be resolved, so the
    // start has to pass that failure on as null.
    EXPECT_EQ(pve::startPveBattle(startRecord(12, {badgeRecord(1, 1, 100)}), false, false, 0,
                                  false),
              nullptr);
}

TEST_F(pve_setup, theStageIsReadWithItsAnimationsAndWeights) {
    std::vector<battle::core::animEntry> anims;
    const auto stage = pve::resolvePveTemplate(11, {}, anims);
    ASSERT_TRUE(stage);
    ASSERT_EQ(stage->monsterList.size(), 1u);
    EXPECT_EQ(stage->monsterList[0].limitGod, 0);  // a record of three values
    EXPECT_EQ(stage->monsterList[0].lv2, 3);
    // The sum of the weights and the upper end of a pick. This stage has one monster to draw, so
    // its picks run from 1 to 1000.
    EXPECT_EQ(stage->monsterPerMax, 1000);
    ASSERT_EQ(stage->bossList.size(), 1u);
    EXPECT_EQ(stage->bossList[0].time, 2);
    EXPECT_EQ(waveTids(stage->bossList[0].monsterList), std::vector<int64_t>{2004});
    EXPECT_EQ(stage->processTotal, 2);
    EXPECT_EQ(stage->processCnt, 0);
    EXPECT_EQ(stage->swapPercent, (std::array<int, 5>{15, 15, 15, 15, 13}));
    // Every monster that can appear, drawn or boss, is preloaded.
    ASSERT_EQ(anims.size(), 2u);
    // Type 2 goes with a monster's tid, while the player's own badges are entered with type 1. The
    // list is checked here because the next call is handed the same one.
    EXPECT_EQ(anims[0].type, 2);
    EXPECT_EQ(anims[0].id, 2001);
    EXPECT_EQ(anims[1].id, 2004);

    // A short weight list weighs the rest 1.
    const auto drawn = pve::resolvePveTemplate(10, {}, anims);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->monsterList[2].perference, 1);
    // 1000 + 1000 + 1: the third monster has no weight in the row and counts as 1, so it comes up
    // only on a pick of exactly 2001.
    EXPECT_EQ(drawn->monsterPerMax, 2001);
}

TEST_F(pve_setup, theWaveSizeFollowsTheTeamAndStaysWithinOneToFour) {
    std::vector<battle::core::animEntry> anims;
    auto stage = *pve::resolvePveTemplate(10, {}, anims);
    struct Case {
        int64_t team;
        int64_t sizeDraw;
        size_t size;
    };
    const Case cases[] = {
        {4, 3, 3}, {4, 5, 4},  // four badges: 3 to 5, a 5 becomes 4
        {1, 0, 1}, {1, 2, 2},  // one badge: 0 to 2, a 0 becomes 1
        {2, 1, 1}, {2, 3, 3},  // two badges: 1 to 3
    };
    for (const Case& c : cases) {
        // The size is drawn from selfTeamCnt - 1 to selfTeamCnt + 1 and then held within 1 to 4,
        // so the count has to be set before normalTeam is called.
        stage.selfTeamCnt = c.team;
        battle::random::Sequence seq;
        // Each entry holds the value wanted, then the lower and upper bound of the draw it
        // answers. For a team of 4 and a size draw of 3 this is {3, 3, 5}.
        std::vector<drawOf> draws{{c.sizeDraw, c.team - 1, c.team + 1}};
        // Four picks are enough for the largest wave. A smaller wave must leave the rest alone: a
        // size draw of 0 becomes one monster and uses two draws in all, while a 5 becomes four
        // monsters and uses five.
        for (int i = 0; i < 4; ++i) draws.push_back({1, 1, 2001});
        support::setNextDraws(seq, draws);
        EXPECT_EQ(pve::normalTeam(stage, seq).size(), c.size) << c.team << " " << c.sizeDraw;
        EXPECT_EQ(seq.useCnt, static_cast<int64_t>(1 + c.size));  // size, then one pick per slot
    }
}

TEST_F(pve_setup, aWavePickWalksTheWeightsInOrder) {
    std::vector<battle::core::animEntry> anims;
    auto stage = *pve::resolvePveTemplate(10, {}, anims);  // weights 1000, 1000, 1
    stage.selfTeamCnt = 4;
    battle::random::Sequence seq;
    // After the size, the picks sit on the edges of the running totals 1000, 2000 and 2001. A pick
    // of 1000 still belongs to the first monster, 1001 and 2000 to the second, and 2001 to the
    // third.
    support::setNextDraws(seq, {{4, 3, 5}, {1000, 1, 2001}, {1001, 1, 2001}, {2000, 1, 2001},
                                {2001, 1, 2001}});
    EXPECT_EQ(waveTids(pve::normalTeam(stage, seq)),
              (std::vector<int64_t>{2001, 2002, 2002, 2003}));
}

TEST_F(pve_setup, theOwnTeamIsPackedFromSlotOneAndTheFirstWaveIsDrawnFirst) {
    // Badges in slots 1 and 3: entries 1 and 2; a wave of 1 to 3 (draw 3 of 1..3).
    auto bf = start(startRecord(
        10, {badgeRecord(1, 1, 100), std::nullopt, badgeRecord(2, 2, 100), std::nullopt},
        {{3, 1, 3}, {1, 1, 2001}, {1500, 1, 2001}, {2001, 1, 2001}}));
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(sideTids(bf->team1), (std::vector<int64_t>{1, 2}));
    // sideTids skips gaps, so the list above would look the same if the second badge had stayed in
    // slot 3. This line shows that it moved up.
    EXPECT_NE(battle::role::slot(bf->team1, 2), nullptr);
    // The size draw of 3 gives three monsters. The picks 1, 1500 and 2001 then fall into the
    // first, second and third weight.
    EXPECT_EQ(sideTids(bf->team2), (std::vector<int64_t>{2001, 2002, 2003}));
    const pve::pveStageInfo* stage = pve::stageOf(*bf);
    ASSERT_NE(stage, nullptr);
    // Counts the badges present, not the slots. Two badges are what make the size range 1 to 3 in
    // the scripted draws.
    EXPECT_EQ(stage->selfTeamCnt, 2);
    EXPECT_FALSE(stage->firstBattle);
    // The board and the sides were built on the same sequence after the wave's four draws.
    EXPECT_GT(bf->sequence.useCnt, 4);
    // Own badges are preloaded after the monsters.
    ASSERT_FALSE(bf->original.animList.empty());
    EXPECT_EQ(bf->original.animList.back().type, 1);
    EXPECT_EQ(bf->original.animList.back().id, 2);
}

TEST_F(pve_setup, theSameRecordTwiceDrawsTheSameWaves) {
    const Json record =
        startRecord(10, {badgeRecord(1, 1, 100), badgeRecord(2, 3, 100)},
                    {{2, 1, 3}, {1800, 1, 2001}, {7, 1, 2001}, {2001, 1, 2001}, {5, 1, 9}});
    auto first = start(record);
    auto second = start(record);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(sideTids(first->team2), sideTids(second->team2));
    // Both battles must also stand at the same place in their sequences, or the next wave could
    // differ although the first was equal.
    EXPECT_EQ(first->sequence.useCnt, second->sequence.useCnt);
    auto& a = *pve::stageOf(*first);
    auto& b = *pve::stageOf(*second);
    // Moves both battles to their second wave by hand. The references reach into the battles' own
    // stage records, so getMonsterTeam sees the change.
    a.processCnt = b.processCnt = 1;
    EXPECT_EQ(waveTids(pve::getMonsterTeam(a, first->sequence).second),
              waveTids(pve::getMonsterTeam(b, second->sequence).second));
    EXPECT_EQ(battle::view::playListJson(first->play), battle::view::playListJson(second->play));
}

TEST_F(pve_setup, aDueBossGroupEntersOnceAndOnlyTheLastIsTheBoss) {
    std::vector<battle::core::animEntry> anims;
    auto stage = *pve::resolvePveTemplate(11, {}, anims);
    stage.selfTeamCnt = 1;
    battle::random::Sequence seq;
    // Two pairs, each a size of 1 out of 0 to 2 and a pick out of 1 to 1000. They serve the first
    // and third call, since the boss wave takes its monsters from its group.
    support::setNextDraws(seq, {{1, 0, 2}, {1, 1, 1000}, {1, 0, 2}, {1, 1, 1000}});
    auto [boss1, wave1] = pve::getMonsterTeam(stage, seq);  // wave 1: drawn
    EXPECT_FALSE(boss1);
    EXPECT_EQ(waveTids(wave1), std::vector<int64_t>{2001});
    // processCnt counts the waves gone by, so 1 asks for wave 2, which is the time of this stage's
    // only boss group.
    stage.processCnt = 1;
    auto [boss2, wave2] = pve::getMonsterTeam(stage, seq);
    // True because the group is the last in the list; an earlier group would enter with the flag
    // false.
    EXPECT_TRUE(boss2);
    EXPECT_EQ(waveTids(wave2), std::vector<int64_t>{2004});
    EXPECT_TRUE(stage.bossList[0].used);
    // processCnt is left at 1, so the third call asks for the same wave again and only the used
    // flag keeps the group out. The drawn wave then costs two draws, one for the size and one for
    // the pick.
    const int64_t draws = seq.useCnt;
    auto [boss3, wave3] = pve::getMonsterTeam(stage, seq);  // used: drawn again
    EXPECT_FALSE(boss3);
    EXPECT_EQ(seq.useCnt, draws + 2);
    EXPECT_EQ(wave3.size(), 1u);
}

// The waves take the stage's boss groups by the shared rule: the first unused group whose wave
// has come, even when a later group's wave came first; a wave with no group due is drawn.
TEST_F(pve_setup, theBossGroupsEnterInTheOrderOfTheSharedRule) {
    namespace point = common::template_::data::battlePoint;
    std::vector<battle::core::animEntry> anims;
    auto stage = *pve::resolvePveTemplate(11, {}, anims);
    stage.selfTeamCnt = 1;
    // Traced by the rule: wave 1 takes the second group, because the first waits for wave 3. Wave
    // 2 takes the third group, which was due already, and wave 3 the first. Wave 4 is drawn, wave
    // 5 takes the last group, and waves 6 and 7 are drawn.
    const std::vector<int64_t> times{3, 1, 1, 5};
    stage.bossList.clear();
    std::vector<point::bossGroup> groups;
    for (std::size_t i = 0; i < times.size(); ++i) {
        pve::monsterEntry monster;
        // The tid carries the group's index, so 3002 in a wave means the third group. A drawn wave
        // of this stage gives 2001 and cannot be mistaken for one.
        monster.tid = 3000 + static_cast<int64_t>(i);
        // Both lists must hold the same time at the same index, because the index from
        // takeBossGroup is compared with the monster from getMonsterTeam.
        stage.bossList.push_back({times[i], {monster}, false});
        groups.push_back({times[i], {}});
    }
    battle::random::Sequence seq;
    std::vector<drawOf> draws;
    // Draws for eight waves, more than the three (4, 6 and 7) that are drawn in this run.
    for (int i = 0; i < 8; ++i) {
        draws.push_back({1, 0, 2});
        draws.push_back({1, 1, 1000});
    }
    support::setNextDraws(seq, draws);
    // The same list goes into every call, as the shared rule's record of the groups already taken.
    // The stage keeps its own in the used flags of bossList.
    std::vector<bool> used;
    for (int64_t wave = 1; wave <= 7; ++wave) {
        stage.processCnt = wave - 1;
        const auto due = point::takeBossGroup(groups, used, wave);
        auto [boss, monsters] = pve::getMonsterTeam(stage, seq);
        // Expected only for index 3 of the four groups, in wave 5. Testing due first keeps the
        // empty result of a drawn wave from being read.
        EXPECT_EQ(boss, due && *due + 1 == groups.size()) << "wave " << wave;
        EXPECT_EQ(waveTids(monsters),
                  std::vector<int64_t>{due ? 3000 + static_cast<int64_t>(*due) : 2001})
            << "wave " << wave;
    }
    // A group that had to wait is not lost: two were due at wave 1, yet each of the four has
    // entered by the end.
    for (const pve::bossWaveEntry& group : stage.bossList) EXPECT_TRUE(group.used);
}

TEST_F(pve_setup, withoutBossGroupsEveryWaveIsDrawnAndNoBossIsAnnounced) {
    auto bf = start(startRecord(10, {badgeRecord(1, 1, 100000), badgeRecord(2, 2, 100000)}));
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(support::playBattle(*bf).end, "missionCompleted");
    // The battle has gone past its first wave, so the missing announcement below does not speak
    // for wave 1 alone.
    EXPECT_EQ(pve::stageOf(*bf)->processCnt, 2);
    EXPECT_TRUE(support::commandsOf(*bf, battle::view::Kind::bossComming).empty());
}

TEST_F(pve_setup, theCampaignHooksAndSwitchesAreFilled) {
    auto bf = start(startRecord(14, {badgeRecord(1, 1, 100)}));
    ASSERT_NE(bf, nullptr);
    EXPECT_TRUE(bf->endRoundHandler && bf->battleEndCallBack && bf->rebornHandler && bf->netSender);
    // Compares addresses: actionTeam must point at the side inside this battle, not at a copy. An
    // arena battle starts with its second side here.
    EXPECT_EQ(bf->actionTeam, &bf->team1);
    EXPECT_TRUE(bf->actionRound);
    EXPECT_FALSE(bf->timeCounter);
    EXPECT_TRUE(bf->superChainOpen);
    EXPECT_TRUE(bf->hostSkillOpen);  // stage 14 is above the goddess skill's first stage
    EXPECT_FALSE(bf->noAuto);
    // A first wave that is the last boss group is announced at once.
    EXPECT_EQ(support::commandsOf(*bf, battle::view::Kind::bossComming).size(), 1u);
    EXPECT_EQ(bf->setup.dropType, 1);
    EXPECT_EQ(bf->dropType, 1);
    // The sender stamps the side and accepts.
    core::battleAction move;
    EXPECT_TRUE(bf->netSender(*bf, 1, move));
    EXPECT_EQ(move.teamId, 1);
}

TEST_F(pve_setup, theVipBonusCountsOnlyBeyondTheMainLine) {
    struct Case {
        int64_t pveId;
        int64_t vipExp;
        int64_t copyUp;
    };
    // The edges: 9999 gives nothing, 10000 gives 50 and 14000 gives 100. Stage 1000 already
    // counts, while stage 12 gets nothing even with enough experience.
    const Case cases[] = {
        {1001, 10000, 50}, {1001, 14000, 100}, {1001, 9999, 0},
        {12, 10000, 0},    {1001, 0, 0},       {1000, 10000, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pve::copyUp(c.pveId, c.vipExp), c.copyUp) << c.pveId << " " << c.vipExp;
    Json record = startRecord(1001, {badgeRecord(1, 1, 100)});
    // The same bonus through a whole start: vipExp has to pass the record's check and reach the
    // battle's copyUp.
    record["vipExp"] = 10000;
    auto bf = start(record);
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(bf->copyUp, 50);
}

TEST_F(pve_setup, aVipExperiencePastTheWholeNumbersCountsAsTheLargest) {
    struct Case {
        double vipExp;
        int64_t checked;
    };
    // In C++ a cast from a double outside the range of int64_t is undefined, so the limits have to
    // be applied before it. 9.3e18 lies just above the largest value, about 9.22e18. Within the
    // range the fraction is cut off, not rounded: 10000.7 gives 10000.
    const Case cases[] = {
        {1e300, INT64_MAX}, {9.3e18, INT64_MAX}, {-1e300, INT64_MIN}, {10000.7, 10000},
    };
    for (const Case& c : cases) {
        Json record = startRecord(1001, {badgeRecord(1, 1, 100)});
        record["vipExp"] = c.vipExp;
        std::string why;
        const std::optional<pve::pveBattleInfo> checked = pve::checkPveBattleInfo(record, &why);
        ASSERT_TRUE(checked.has_value()) << c.vipExp << ": " << why;
        EXPECT_EQ(checked->vipExp, c.checked) << c.vipExp;
    }
    Json record = startRecord(1001, {badgeRecord(1, 1, 100)});
    record["vipExp"] = 1e300;
    auto bf = start(record);
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(bf->copyUp, pve::copyUp(1001, INT64_MAX));
    // Without this line, a copyUp of 0 on both sides would satisfy the comparison above.
    EXPECT_GT(bf->copyUp, 0);
}

}  // namespace
