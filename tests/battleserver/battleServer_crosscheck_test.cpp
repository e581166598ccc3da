// The battle server against the client's own campaign battles, over loopback: the client's
// campaign mode is played headless by the deterministic player, its journalled moves and the
// report it sends at leaving are captured, the game-server stand-in sends the check to the real
// battle-server program, and the reply must equal the report on every field. Battles of several
// waves with a boss and bursts ended by their empty link, a skill aimed at the board, a revival
// paid with a coupon (and the fallback to diamonds when the request carries no coupon balance),
// a list cut short (a loss with what was gathered up to there), and checks sent back to back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "battleserver/battleServerFixture.h"
#include "common/template/gamedata.h"
#include "platform/engine/fileutils.h"
#include "support/battle_crosscheck.h"
#include "support/fresh_platform.h"

namespace {

using battle::conf::code;
using battle::conf::UserAction;

// A campaign start record: badges of the given templates from slot 1, a fixed sequence.
Json startRecord(int64_t pveId, const std::vector<int64_t>& tids, int64_t bonus = 0) {
    Json badges = Json::array();
    for (std::size_t i = 0; i < 4; ++i) {
        if (i >= tids.size()) {
            badges.push_back(nullptr);
            continue;
        }
        badges.push_back({{"id", 100 + int64_t(i)},
                          {"tid", tids[i]},
                          {"exp", 0},
                          {"limitBreak", 0},
                          {"skillLv", 1},
                          {"atkAdd", bonus},
                          {"defAdd", bonus},
                          {"hpAdd", bonus},
                          {"equipList", Json::array()}});
    }
    Json sequence = Json::array();
    for (int64_t i = 0; i < 60; ++i) sequence.push_back((i * 7919 + 13) % 1000);
    return {{"pveId", pveId},  {"battleRandomQue", sequence},    {"starList", {0, 0}},
            {"badge", badges}, {"roleList", {nullptr, nullptr}}, {"vipExp", 0}};
}

// The moves of each kind in a captured list; an empty link counts apart.
struct moveCounts {
    int links = 0;
    int emptyLinks = 0;
    int bursts = 0;
    int skills = 0;
    int positions = 0;
    int revivals = 0;
};
moveCounts countMoves(const Json& actionList) {
    moveCounts counts;
    for (const Json& entry : actionList) {
        const int64_t type = entry[0].get<int64_t>();
        const Json move = Json::parse(entry[4].get<std::string>());
        if (type == code(UserAction::swap))
            ++(move.value("list", Json::array()).empty() ? counts.emptyLinks : counts.links);
        if (type == code(UserAction::actionSwap)) ++counts.bursts;
        if (type == code(UserAction::skill)) ++counts.skills;
        if (type == code(UserAction::selectSwap)) ++counts.positions;
        if (type == code(UserAction::reborn)) ++counts.revivals;
    }
    return counts;
}

class battleServer_crossCheck : public support::FreshPlatform {
protected:
    void SetUp() override { FreshPlatform::SetUp(); }
    void TearDown() override {
        server.stop();
        FreshPlatform::TearDown();
    }
    // Loads the tables in this process from the resources folder (the packaged one when empty)
    // and starts the program on the same.
    void startWith(const std::string& resources = "") {
        if (!resources.empty()) platform::engine::setResourceRoot(resources);
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        ASSERT_TRUE(server.start("battle_server_crosscheck", resources)) << server.printed();
    }
    // Sends the check and waits for its reply record; null when none came.
    Json check(const Json& parameters) {
        const std::size_t before = server.peer.replies("onEndPveBattle").size();
        server.peer.send("pveBattle", parameters);
        if (!server.waitForReplies("onEndPveBattle", before + 1)) return nullptr;
        const Json reply = server.peer.replies("onEndPveBattle")[before];
        EXPECT_EQ(reply[0], parameters[0]);
        EXPECT_EQ(reply[1], parameters[1]);
        return reply[2];
    }
    battleserver::ProgramRun server;
};

const std::vector<std::string> kNone;

TEST_F(battleServer_crossCheck, wonBattlesOfSeveralWavesWithABossAndBurstsAnswerAsReported) {
    startWith();
    struct Case {
        const char* name;
        Json info;
    };
    const std::vector<Case> cases = {
        {"three waves, the last a boss", startRecord(2, {1, 2, 3, 4})},
        {"four waves, the last a boss", startRecord(5, {1, 2, 3, 4}, 150)},
    };
    moveCounts all;
    int charId = 1;
    for (const Case& battle : cases) {
        const support::campaignRecord played = support::playCampaign(battle.info, {});
        ASSERT_EQ(played.played.end, "missionCompleted") << battle.name;
        ASSERT_EQ(played.report.value("result", -1), 1) << battle.name;
        const moveCounts counts = countMoves(played.actionList);
        all.bursts += counts.bursts;
        all.emptyLinks += counts.emptyLinks;
        all.skills += counts.skills;
        const Json reply = check(support::checkRequest(played, charId++, "acc"));
        ASSERT_FALSE(reply.is_null()) << battle.name << server.printed();
        EXPECT_EQ(support::fieldDifferences(played.report, reply), kNone) << battle.name;
    }
    // What the battles had to hold for the comparison to mean something.
    EXPECT_GT(all.bursts, 0);
    EXPECT_GE(all.emptyLinks, all.bursts);
    EXPECT_GT(all.skills, 0);
}

TEST_F(battleServer_crossCheck, aSkillAimedAtTheBoardAnswersAsReported) {
    startWith(support::boardSkillResources(writable));
    const support::campaignRecord played = support::playCampaign(
        startRecord(5, {1, 2, 3, 4}, 150), {}, {}, std::nullopt, {battle::conf::Cell{2, 3}});
    ASSERT_EQ(played.played.end, "missionCompleted");
    ASSERT_GT(countMoves(played.actionList).positions, 0) << played.actionList.dump();
    bool aimed = false;
    for (const Json& entry : played.actionList)
        aimed |= Json::parse(entry[4].get<std::string>()).contains("pos");
    EXPECT_TRUE(aimed);
    const Json reply = check(support::checkRequest(played, 5, 6));
    ASSERT_FALSE(reply.is_null()) << server.printed();
    EXPECT_EQ(support::fieldDifferences(played.report, reply), kNone);
}

TEST_F(battleServer_crossCheck, aRevivalPaidWithACouponAnswersAsReported) {
    startWith();
    struct Case {
        const char* name;
        Json info;
        int result;
    };
    // One badge alone falls once and is revived with the coupon; then it wins, or falls again
    // with nothing left to pay and the player quits.
    const std::vector<Case> cases = {
        {"won after the revival", startRecord(2, {1}, 50), 1},
        {"lost after the revival", startRecord(2, {1}), 0},
    };
    int charId = 10;
    for (const Case& battle : cases) {
        const support::campaignRecord played =
            support::playCampaign(battle.info, {.diamonds = 0, .coupons = 1});
        ASSERT_EQ(played.played.revivals, 1) << battle.name;
        ASSERT_EQ(countMoves(played.actionList).revivals, 1) << battle.name;
        ASSERT_EQ(played.report.value("result", -1), battle.result) << battle.name;
        ASSERT_EQ(played.report.value("resultCoupons", -1), 1) << battle.name;
        const Json reply = check(support::checkRequest(played, charId++, "acc"));
        ASSERT_FALSE(reply.is_null()) << battle.name << server.printed();
        EXPECT_EQ(support::fieldDifferences(played.report, reply), kNone) << battle.name;
    }
    EXPECT_TRUE(server.linesWith("no startCoupons").empty()) << server.printed();
}

TEST_F(battleServer_crossCheck, withoutTheCouponBalanceTheRevivalIsPaidInDiamondsAndSaysSo) {
    startWith();
    const support::campaignRecord played =
        support::playCampaign(startRecord(2, {1}, 50), {.diamonds = 500, .coupons = 1});
    ASSERT_EQ(played.report.value("resultCoupons", -1), 1);
    ASSERT_EQ(played.report.value("result", -1), 1);
    const Json reply = check(support::checkRequest(played, 21, 22, /*withCoupons=*/false));
    ASSERT_FALSE(reply.is_null()) << server.printed();
    // The same battle, the revival paid from the other balance.
    EXPECT_EQ(
        support::fieldDifferences(played.report, reply),
        (std::vector<std::string>{"resultDiamonds: 0 against 500", "resultCoupons: 1 against 0"}));
    const std::vector<std::string> lines = server.linesWith("no startCoupons");
    ASSERT_EQ(lines.size(), 1u) << server.printed();
    EXPECT_EQ(lines[0],
              "pveBattle (charId 21, accountId 22): no startCoupons: the coupon price counts as "
              "unpayable");
    // With no diamonds either the revival cannot be paid: a loss with what was gathered.
    Json poor = support::checkRequest(played, 23, 24, /*withCoupons=*/false);
    poor[2]["startDiamonds"] = 0;
    const Json lost = check(poor);
    ASSERT_FALSE(lost.is_null()) << server.printed();
    EXPECT_EQ(lost["result"], 0);
    EXPECT_EQ(lost["resultCoupons"], 0);
    EXPECT_EQ(lost["resultDiamonds"], 0);
}

TEST_F(battleServer_crossCheck, aListCutShortIsALossWithWhatWasGatheredUpToThere) {
    startWith();
    const Json info = startRecord(2, {1, 2, 3, 4});
    const support::campaignRecord whole = support::playCampaign(info, {});
    ASSERT_EQ(whole.played.end, "missionCompleted");
    // A cut after a link made at the player's turn: not inside a burst, not before a revival.
    std::size_t cut = 0;
    bool inBurst = false;
    for (std::size_t i = 0; i < whole.actionList.size(); ++i) {
        const Json& entry = whole.actionList[i];
        const bool empty =
            Json::parse(entry[4].get<std::string>()).value("list", Json::array()).empty();
        if (entry[0] == code(UserAction::actionSwap)) inBurst = true;
        if (entry[0] == code(UserAction::swap) && empty) inBurst = false;
        if (!inBurst && entry[0] == code(UserAction::swap) && !empty &&
            i + 1 >= whole.actionList.size() / 2) {
            cut = i + 1;
            break;
        }
    }
    ASSERT_GT(cut, 0u);
    const support::campaignRecord stopped = support::playCampaign(info, {}, {}, cut);
    ASSERT_EQ(stopped.actionList.size(), cut);
    ASSERT_EQ(stopped.report.value("result", -1), 0);
    EXPECT_GT(stopped.report.value("gold", 0), 0) << stopped.report.dump();
    const Json reply = check(support::checkRequest(whole, 31, 32, true, cut));
    ASSERT_FALSE(reply.is_null()) << server.printed();
    EXPECT_EQ(support::fieldDifferences(stopped.report, reply), kNone);
    EXPECT_NE(whole.report["gold"], reply["gold"]);
}

TEST_F(battleServer_crossCheck, checksSentBackToBackAreAnsweredInOrder) {
    startWith();
    std::vector<support::campaignRecord> played;
    for (const Json& info :
         {startRecord(2, {1, 2, 3, 4}), startRecord(3, {1, 2}, 50), startRecord(2, {1}, 50)})
        played.push_back(support::playCampaign(info, {.diamonds = 0, .coupons = 1}));
    for (std::size_t i = 0; i < played.size(); ++i)
        server.peer.send("pveBattle", support::checkRequest(played[i], 40 + int(i), "acc"));
    ASSERT_TRUE(server.waitForReplies("onEndPveBattle", played.size())) << server.printed();
    const std::vector<Json> replies = server.peer.replies("onEndPveBattle");
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(replies[i][0], 40 + int(i));
        EXPECT_EQ(support::fieldDifferences(played[i].report, replies[i][2]), kNone) << i;
    }
}

// The main job's recorded check: a won battle of three waves with a revival paid with a coupon,
// as the harness captured it, with the client's report as its answer. With
// TAVO_RECORD_BATTLE_CHECK set the file is recorded again first.
TEST_F(battleServer_crossCheck, theMainJobsRecordedCheckIsAnsweredAsRecorded) {
    startWith();
    const std::string file = TAVO_SOURCE_DIR "/tests/peers/battle_check.json";
    if (const char* record = std::getenv("TAVO_RECORD_BATTLE_CHECK"); record && *record) {
        const support::campaignRecord played =
            support::playCampaign(startRecord(3, {1, 2}), {.diamonds = 0, .coupons = 1});
        ASSERT_EQ(played.report.value("result", -1), 1);
        const Json recorded = {{"functionName", "pveBattle"},
                               {"parameters", support::checkRequest(played, 7, 9)},
                               {"answer", played.report}};
        ASSERT_TRUE(platform::engine::writeFile(file, recorded.dump(1) + "\n"));
    }
    const Json recorded = Json::parse(platform::engine::readFile(file).value_or("null"));
    ASSERT_TRUE(recorded.is_object());
    const Json reply = check(recorded["parameters"]);
    ASSERT_FALSE(reply.is_null()) << server.printed();
    EXPECT_EQ(reply["result"], 1);
    EXPECT_EQ(reply["resultCoupons"], 1);
    EXPECT_EQ(support::fieldDifferences(recorded["answer"], reply), kNone);
}

}  // namespace
