// The campaign battle's stores around its start and its report: the start replaces them, the
// report leaves with the journal already on disk, the server's answer empties them, and a report
// whose answer was lost is sent again, the same, from the rebuilt battle.
#include <gtest/gtest.h>

#include "battle/resumeFixture.h"
#include "platform/engine/fileutils.h"

namespace core = battle::core;
namespace data = battle::data;
namespace pve = battle::pve;

namespace {

class pve_resumeReport : public support::ResumeFixture {
protected:
    // The parameters of the one report sent since the last clear.
    Json sentReport() {
        EXPECT_EQ(host().sent.size(), 1u);
        if (host().sent.empty()) return Json();
        const Json envelope = Json::parse(host().sent.back().text);
        EXPECT_EQ(envelope["functionName"], "endPveBattle");
        return envelope["parameters"];
    }
    std::string fileText() const {
        return platform::engine::readFile(data::jsonFileName()).value_or("<none>");
    }
};

TEST_F(pve_resumeReport, theReportLeavesWithItsLastMoveOnDiskAndIsSentAgainTheSame) {
    auto live = startLive(2);
    ASSERT_TRUE(live);
    support::livePlayer player;
    ASSERT_EQ(support::playLive(*live, player).outcome, data::walkOutcome::ended);
    ASSERT_FALSE(player.moves.empty());
    // The battle scene is left in the same virtual instant as the last move.
    host().sent.clear();
    core::onLeaveScene(*live);
    const std::vector<support::diskRow> rows = support::rowsOnDisk();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Json::parse(rows.back().param), player.moves.back());
    const Json report = sentReport();
    ASSERT_TRUE(report.is_array());
    EXPECT_EQ(report[0]["result"], 1);

    // The answer never came: the next login rebuilds the won battle and sends the same report.
    host().sent.clear();
    const pve::remuseResult resumed = pve::checkHasRemuseBattle();
    ASSERT_EQ(resumed.kind, pve::remuseKind::ended);
    EXPECT_TRUE(host().sent.empty()) << "nothing is sent before the function is called";
    resumed.sendReport();
    EXPECT_EQ(sentReport(), report);
}

TEST_F(pve_resumeReport, theStartReplacesBothStoresAndTheServersAnswerEmptiesThem) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool emptied;
    };
    const Case cases[] = {
        {"the report accepted",
         [] {
             pve::onBattleEnd(Json{{"pveId", 2}, {"result", 1}}, 0, Json(), Json(), 0, Json(),
                              Json::array(), Json::array(), {});
         },
         true},
        {"the report refused", [] { pve::noBattleFromServer(); }, true},
        {"an acceptance that is not a record", [] {
             pve::onBattleEnd(Json("accepted"), 0, Json(), Json(), 0, Json(), Json::array(),
                              Json::array(), {});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier battle's stores.
        ASSERT_TRUE(data::writeBattleJson(Json{{"pveId", 1}}, false, false, 5));
        data::addUserAction(6, R"({"type":6,"teamId":1})");
        data::execNow();
        const Json record = support::demoStartRecord(2);
        pve::onStartPveBattle(record, false, true, 1200);
        EXPECT_TRUE(support::rowsOnDisk().empty());
        const std::optional<Json> stored = data::readBattleJson();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->at("info"), record);
        EXPECT_EQ(stored->at("endAnim"), true);
        EXPECT_EQ(stored->at("gold"), 1200);

        data::addUserAction(3, R"({"type":3,"teamId":1})");
        data::execNow();
        c.answer();
        EXPECT_EQ(support::rowsOnDisk().empty(), c.emptied);
        EXPECT_EQ(fileText().empty(), c.emptied);
    }
}

// A start record that is refused (no such stage, no random sequence, not a record) builds no
// battle, so the resume file and the journal of the battle before it stay as they were.
TEST_F(pve_resumeReport, aRefusedStartLeavesBothStoresAsTheyWere) {
    Json noStage = support::demoStartRecord(2);
    noStage["pveId"] = 999999;
    Json noSequence = support::demoStartRecord(2);
    noSequence.erase("battleRandomQue");
    for (const Json& record : {noStage, noSequence, Json("not a record")}) {
        SCOPED_TRACE(record.dump().substr(0, 60));
        ASSERT_TRUE(data::writeBattleJson(Json{{"pveId", 1}}, false, false, 5));
        data::clearUserAction();
        data::addUserAction(6, R"({"type":6,"teamId":1})");
        data::execNow();
        const std::string before = fileText();
        const std::vector<support::diskRow> rows = support::rowsOnDisk();
        ASSERT_EQ(rows.size(), 1u);

        pve::onStartPveBattle(record, false, true, 1200);
        EXPECT_EQ(fileText(), before);
        const std::vector<support::diskRow> after = support::rowsOnDisk();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].param, rows[0].param);
    }
}

}  // namespace
