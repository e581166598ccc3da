// The campaign battle's end: the score of a won wave, the star quests, the end report and the
// server's answer.
#include <gtest/gtest.h>

#include "battle/numerial.h"
#include "battle/pveFixture.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "platform/engine/console.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/gametemplate.h"
#include "support/table_rows.h"

namespace {

namespace core = battle::core;
namespace pve = battle::pve;
namespace view = battle::view;
using battle::conf::ROLE_STATUS;
using support::badgeRecord;
using support::startRecord;

class pve_end : public support::PveFixture {};

// Sets the inputs of the score by hand and calls countPoint directly, so each row changes one term
// at a time. The first row is the base: 100 each for damage, speed, health and no loss make 400.
TEST_F(pve_end, aWonWaveScoresItsDamageSpeedHealthAndNoLoss) {
    struct Case {
        const char* what;
        // The rounds used are R = roundNum - lastRound, and the speed points in these rows follow
        // 20 x (6 - R): R = 0 gives 120, 1 gives 100, 2 gives 80, 5 gives 20 and 6 gives 0.
        int64_t lastRound, roundNum;
        // The damage term moves in steps here: 0 gives no points, 1 and exactly 2 give 100, and
        // 2.01 gives 200. The limit of twice the total HP therefore belongs to the lower step.
        double damageOfTotal;  // team 2's loss in units of its total HP
        bool emptyWave;        // no fighter left on side 2: H is 0
        bool oneHurtOneDead;
        double point;
    };
    const Case cases[] = {
        {"a later wave, the first link after it entered", 3, 4, 1, false, false, 400},
        {"the first wave, the battle's first link", 0, 2, 1, false, false, 380},
        {"six rounds: no speed points", 1, 7, 1, false, false, 300},
        {"five rounds", 1, 6, 1, false, false, 320},
        {"R = 0: skills before any link", 3, 3, 1, false, false, 420},
        {"over twice the total HP", 3, 4, 2.01, false, false, 500},
        {"exactly twice the total HP", 3, 4, 2, false, false, 400},
        {"no damage at all", 3, 4, 0, false, false, 300},
        {"H 0: no damage term", 3, 4, 1, true, false, 300},
        {"one fighter at half HP, one dead", 3, 4, 1, false, true, 225},
    };
    for (const Case& c : cases) {
        // Each row needs a new battle because the fields changed below would carry over. Two
        // fighters are needed so that one can be dead while the other is hurt.
        auto bf = start(startRecord(16, {badgeRecord(1, 1, 100), badgeRecord(2, 2, 100)}));
        ASSERT_NE(bf, nullptr);
        bf->lastRound = c.lastRound;
        bf->play.roundNum = c.roundNum;
        const core::battleRole& monster = *battle::role::slot(bf->team2, 1);
        bf->team2.reduceHp = c.damageOfTotal * battle::numerial::getHpMax(*bf, monster);
        // The slot is emptied only after the monster's HP has been read through the reference
        // above. roleMap counts from 0 while slot() counts from 1, so this is the same fighter.
        // The loss stays at the full total, yet the damage term drops out: 400 becomes 300.
        if (c.emptyWave) bf->team2.roleMap[0].reset();
        if (c.oneHurtOneDead) {
            // Health is averaged over both fighters: 50% and 0% give 25 points. The death also
            // costs the 100 for no loss, so 100 for damage, 100 for speed and 25 make 225.
            battle::role::slot(bf->team1, 1)->hp = 50;
            core::battleRole& dead = *battle::role::slot(bf->team1, 2);
            dead.hp = 0;
            dead.status = ROLE_STATUS::DEAD;
        }
        pve::countPoint(*bf);
        EXPECT_EQ(bf->point, c.point) << c.what;
    }
}

// The counters are driven directly, without playing a round. Meeting a quest adds one command to
// the list, so the number of commands shows both that it was announced and that it was not
// announced again.
TEST_F(pve_end, aStarQuestIsMetOnceWhenItsCounterChangesAndStaysMet) {
    auto bf = start(startRecord(15, {badgeRecord(1, 1, 100)}));  // "20,3;2,5"
    ASSERT_NE(bf, nullptr);
    const pve::pveStageInfo& stage = *pve::stageOf(*bf);
    ASSERT_EQ(stage.starInfoList.size(), 2u);
    EXPECT_EQ(stage.starInfoList[0].judgeType, 2);  // the round count: at most
    EXPECT_EQ(stage.starInfoList[1].judgeType, 1);
    EXPECT_EQ(stage.starMax, 2);
    EXPECT_EQ(stage.starFinishCount, 0);
    // Collects the whole list anew at each call, so the sizes below are running totals.
    const auto announced = [&] {
        std::vector<Json> shown;
        for (const view::ViewCommand& c : support::commandsOf(*bf, view::Kind::onFinishStarQuest))
            shown.push_back(view::toJson(c));
        return shown;
    };

    core::updateStarCountMapMax(*bf, 20, 2);  // the first won wave ends in round 2
    ASSERT_EQ(announced().size(), 1u);
    EXPECT_EQ(announced()[0]["type"], 20);
    EXPECT_EQ(announced()[0]["limit"], 3);
    // `now` is the number of quests met so far and `max` the number of quests; neither is the
    // counter's value, which is 2 here.
    EXPECT_EQ(announced()[0]["now"], 1);
    EXPECT_EQ(announced()[0]["max"], 2);
    // 9 is over the limit of 3 and would fail the condition if it were judged again; a quest once
    // met is left alone.
    core::updateStarCountMapMax(*bf, 20, 9);  // a later wave ends later: still met
    EXPECT_TRUE(stage.starInfoList[0].finsh);
    EXPECT_EQ(stage.starFinishCount, 1);
    EXPECT_EQ(announced().size(), 1u);

    core::addStarCountMap(*bf, 2, 3);
    EXPECT_EQ(announced().size(), 1u);  // 3 of at least 5
    // 3 + 2 reaches 5 exactly, which is enough: the lower limit is inclusive.
    core::addStarCountMap(*bf, 2, 2);
    ASSERT_EQ(announced().size(), 2u);
    EXPECT_EQ(announced()[1]["now"], 2);
}

// A link adds the counters no open quest counts at once: the battle must hear exactly the
// counters of its open quests, and stop hearing one whose quests are all met.
TEST_F(pve_end, theBattleHearsTheCountersOfItsOpenQuestsOnly) {
    auto bf = start(startRecord(15, {badgeRecord(1, 1, 100)}));  // "20,3;2,5"
    ASSERT_NE(bf, nullptr);
    ASSERT_TRUE(bf->hearsStarCount);
    // Tries the twenty counters of the fixture's table in ascending order, so the expected lists
    // are sorted by id and not in the order of the quests.
    const auto heard = [&] {
        std::vector<int64_t> ids;
        for (int64_t id = 1; id <= 20; ++id)
            if (bf->hearsStarCount(*bf, id)) ids.push_back(id);
        return ids;
    };
    EXPECT_EQ(heard(), (std::vector<int64_t>{2, 20}));
    core::updateStarCountMapMax(*bf, 20, 2);  // met: at most 3 rounds
    // Counter 20 falls out as soon as its only quest is met, while counter 2 stays because its
    // quest is still open.
    EXPECT_EQ(heard(), (std::vector<int64_t>{2}));
}

// The battle keeps the counters 0 to 63 of its open quests as a set of bits; a quest of any other
// counter id must be heard as well, met like any other, and no longer heard once met.
TEST_F(pve_end, aQuestOfACounterPastTheKeptBitsIsHeardUntilMet) {
    // 64 is the first id past the bits, 1000 is far beyond them and -3 lies below them, so both
    // ends of the range are covered.
    for (const int64_t id : {int64_t{64}, int64_t{1000}, int64_t{-3}}) {
        auto bf = start(startRecord(15, {badgeRecord(1, 1, 100)}));  // "20,3;2,5"
        ASSERT_NE(bf, nullptr);
        pve::pveStageInfo& stage = *pve::stageOf(*bf);
        stage.starInfoList[1].type = id;  // "at least 5" now counts counter `id`
        // The open counters were gathered when the battle started, so they must be gathered again
        // after the type is changed; otherwise the battle would go on hearing counter 2 and miss
        // the new id.
        pve::keepOpenCounters(stage);
        EXPECT_TRUE(bf->hearsStarCount(*bf, id)) << id;
        EXPECT_TRUE(bf->hearsStarCount(*bf, 20)) << id;
        EXPECT_FALSE(bf->hearsStarCount(*bf, 2)) << id;
        // 4 falls one short of 5, so the quest must stay open; the single step that follows meets
        // it and ends the hearing.
        core::addStarCountMap(*bf, id, 4);
        EXPECT_FALSE(stage.starInfoList[1].finsh) << id;
        core::addStarCountMap(*bf, id, 1);
        EXPECT_TRUE(stage.starInfoList[1].finsh) << id;
        EXPECT_FALSE(bf->hearsStarCount(*bf, id)) << id;
        EXPECT_TRUE(bf->hearsStarCount(*bf, 20)) << id;
    }
}

TEST_F(pve_end, aStarEarnedBeforeCountsFromTheStartAndIsNeverAnnounced) {
    Json record = startRecord(15, {badgeRecord(1, 1, 100)});
    // The positions match those of the star conditions, so this marks the second quest, counter 2
    // at least 5, as already earned.
    record["starList"] = Json::array({0, 1});
    auto bf = start(record);
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(pve::stageOf(*bf)->starFinishCount, 1);
    EXPECT_TRUE(pve::stageOf(*bf)->starInfoList[1].finsh);
    // 50 is well over 5, but the quest is already marked as met, so the change brings no
    // announcement.
    core::addStarCountMap(*bf, 2, 50);
    EXPECT_TRUE(support::commandsOf(*bf, view::Kind::onFinishStarQuest).empty());
    core::updateStarCountMapMax(*bf, 20, 1);
    ASSERT_EQ(support::commandsOf(*bf, view::Kind::onFinishStarQuest).size(), 1u);
    // The star earned before is included, so the first announcement of this battle already says 2.
    EXPECT_EQ(view::toJson(support::commandsOf(*bf, view::Kind::onFinishStarQuest)[0])["now"], 2);
}

// Fills the battle's result fields by hand and compares the whole report, so a renamed, missing or
// additional field fails the test.
TEST_F(pve_end, theReportOfAKnownBattle) {
    auto bf = start(startRecord(15, {badgeRecord(1, 1, 100)}));
    ASSERT_NE(bf, nullptr);
    bf->status = "victory";
    bf->drop.gold = 320;
    bf->drop.exp = 45;
    // The values are type, the two ids, number and percent. The type picks the list in the report:
    // 1 items, 2 gifts, 3 fragments, 4 equipment. Types are mixed here to show the sorting, and
    // the two gifts must keep their order.
    bf->drop.item = {{2, 601, 601, 1, 25}, {1, 501, 501, 1, 30}, {2, 602, 602, 2, 10},
                     {4, 701, 701, 1, 44}, {3, 801, 801, 3, 5}};
    bf->pay = {1, 500, 0};
    bf->point = 380;
    // The numeric counter ids become string keys in the report, as JSON objects require.
    bf->startCountMap = {{2, 1234}, {19, 100}, {20, 3}};
    bf->questInfo = {2, 1, 1, 7, 0, 3};
    const Json golden = Json::parse(R"({
        "pveId": 15, "result": 1, "restartGold": 0, "resultDiamonds": 500, "resultCoupons": 1,
        "gold": 320, "exp": 45,
        "itemCnt": 1, "itemList": [{"num": 1, "type": 1, "id": 501, "tid": 501, "percent": 30}],
        "giftCnt": 2, "giftList": [{"num": 1, "type": 2, "id": 601, "tid": 601, "percent": 25},
                                   {"num": 2, "type": 2, "id": 602, "tid": 602, "percent": 10}],
        "fragmentCnt": 1,
        "fragmentList": [{"num": 3, "type": 3, "id": 801, "tid": 801, "percent": 5}],
        "equipCnt": 1, "equipList": [{"num": 1, "type": 4, "id": 701, "tid": 701, "percent": 44}],
        "point": 380,
        "startCountMapCount": 3, "startCountMap": {"2": 1234, "19": 100, "20": 3},
        "actionList": [],
        "questInfo": {"fireCnt": 2, "skillCnt": 1, "superCnt": 1, "superMaxConnect": 7,
                      "windCnt": 0, "woodCnt": 3}
    })");
    EXPECT_EQ(pve::pveBattleReport(*bf), golden);

    // Leaving sends it enciphered (mode 1).
    host().sent.clear();
    // The list of sent messages was emptied just before, so the single entry checked next can only
    // come from leaving the scene.
    core::onLeaveScene(*bf);
    ASSERT_EQ(host().sent.size(), 1u);
    EXPECT_EQ(host().sent[0].mode, 1);
    const Json envelope = Json::parse(host().sent[0].text);
    EXPECT_EQ(envelope["functionName"], "endPveBattle");
    // The report is the only argument, wrapped in an array.
    EXPECT_EQ(envelope["parameters"], Json::array({golden}));
}

TEST_F(pve_end, aReportWithoutDropsHasFourEmptyListsAndALostBattleResultZero) {
    auto bf = start(startRecord(14, {badgeRecord(1, 1, 100)}));
    ASSERT_NE(bf, nullptr);
    bf->status = "lose";
    const Json report = pve::pveBattleReport(*bf);
    // Without drops the lists must still be present as empty arrays and the counts as 0, not null
    // or left out.
    for (const char* list : {"itemList", "giftList", "fragmentList", "equipList"})
        EXPECT_EQ(report[list], Json::array()) << list;
    for (const char* count : {"itemCnt", "giftCnt", "fragmentCnt", "equipCnt"})
        EXPECT_EQ(report[count], 0) << count;
    EXPECT_EQ(report["result"], 0);
    EXPECT_EQ(report["restartGold"], 0);
    EXPECT_EQ(report["actionList"], Json::array());
    // The own side's element counters are set when the battle is built.
    EXPECT_EQ(report["startCountMapCount"], report["startCountMap"].size());
}

// Replaces the progress and level hooks with ones that write to the fields below. `calls` keeps
// the order of events, so one comparison shows what was called, with which stage and in which
// order.
class pve_answer : public support::PveFixture {
protected:
    void SetUp() override {
        PveFixture::SetUp();
        // Starts from the hooks the base set-up installed, so that the purse is kept when the
        // changed set is put back as a whole.
        pve::pveHooks hooks = pve::installedHooks();
        // Hands out a copy, so a change made by the battle code reaches the test only through
        // setProgress.
        hooks.getProgress = [this] { return progress; };
        hooks.setProgress = [this](const auto& changed) { progress = changed; };
        hooks.umengFinishLevel = [this](int64_t id) {
            calls.push_back("umengFinishLevel " + std::to_string(id));
        };
        hooks.umengFailLevel = [this](int64_t id) {
            calls.push_back("umengFailLevel " + std::to_string(id));
        };
        pve::setHooks(std::move(hooks));
    }
    // The screens the caller names: they receive the result record once the progress has moved.
    pve::endScreens screens() {
        // Called only after the delay, so it copies the progress at that moment; comparing this
        // copy shows that the progress had moved before the screens were told.
        return [this](const Json& info) {
            calls.push_back("screens");
            result = info;
            progressSeen = progress;
        };
    }
    common::template_::data::battlePoint::campaignProgress progress, progressSeen;
    std::vector<std::string> calls;
    Json result;
};

// Chapter types decide whether a stage moves the main line. The stage's groupId names the chapter,
// so the two rows below make stage 10 main line and stage 1001 not.
TEST_F(pve_answer, theAnswerMovesTheProgressAfterOneSecondThenHandsTheRecordToTheScreens) {
    // Stage 10 is in main-line chapter 1, stage 1001 in chapter 2 of another type.
    common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        common::template_::data::battleChapter::schema(),
        Json::array({Json{{"id", 1}, {"type", 1}}, Json{{"id", 2}, {"type", 2}}})));
    struct Case {
        const char* what;
        int64_t pveId;
        int result;
        std::vector<std::string> calls;  // after 1 s
        // On the main line a defeat moves only the first point, to 10, and a win moves both; a
        // side stage moves neither.
        int64_t pvePointBattle, pvePointClear;
    };
    const std::vector<Case> cases = {
        {"won, main line", 10, 1, {"umengFinishLevel 10", "screens"}, 10, 10},
        {"lost, main line", 10, 0, {"umengFailLevel 10", "screens"}, 10, 0},
        {"won, a side stage", 1001, 1, {"umengFinishLevel 1001", "screens"}, 0, 0},
        {"lost, a side stage", 1001, 0, {"umengFailLevel 1001", "screens"}, 0, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        // The rows share one fixture, so the progress of the last one must be wiped or a defeat
        // would still see the stage as cleared.
        progress = progressSeen = {};
        const Json info{{"pveId", c.pveId}, {"result", c.result}, {"gold", 100}};
        pve::onBattleEnd(info, true, Json(), 5, 30, Json(), Json::array({1}), Json::array({2}),
                         screens());
        // 0.9 s and then 0.2 s make 1.1 s: the two checks lie on either side of the one-second
        // mark, and neither depends on hitting it exactly.
        advance(0.9);
        EXPECT_TRUE(calls.empty()) << c.what;  // nothing before 1 s
        advance(0.2);
        EXPECT_EQ(calls, c.calls) << c.what;
        // The screens see the progress already moved.
        EXPECT_EQ(progressSeen.pvePointBattle, c.pvePointBattle) << c.what;
        EXPECT_EQ(progressSeen.pvePointClear, c.pvePointClear) << c.what;
        // A win enters the stage among the cleared ones even for a side stage, which moves neither
        // of the two points.
        EXPECT_EQ(progressSeen.pveClear.count(c.pveId), c.result == 1 ? 1u : 0u) << c.what;
        EXPECT_EQ(result["first"], true);
        EXPECT_EQ(result["roomId"], 5);
        EXPECT_EQ(result["dearAdd"], 30);
        EXPECT_EQ(result["roleList"], Json::array());  // absent: an empty list
        EXPECT_EQ(result["finishStarList"], Json::array({1}));
        EXPECT_EQ(result["newStarList"], Json::array({2}));
        EXPECT_EQ(result["gold"], 100);  // the server's own fields stay
    }
}

TEST_F(pve_answer, aResultThatIsNotARecordIsPrintedAndChangesNothing) {
    // Must exist before the call, so that a line printed during it is caught.
    platform::engine::CapturedLines lines;
    pve::onBattleEnd(Json::array({1}), true, Json(), 0, 30, Json(), Json(), Json(), screens());
    // Two seconds is past the delay of an accepted answer, so a call that was merely late would be
    // seen as well.
    advance(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(lines.contains("the result is not a record"));
}

TEST_F(pve_answer, aRefusedReportMovesNoProgress) {
    // A value other than the default makes a reset to zero visible as well as a step forward.
    progress.pvePointBattle = 3;
    pve::noBattleFromServer();
    advance(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(progress.pvePointBattle, 3);
}

}  // namespace
