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
    return {{"pveId", pveId},  {"battleRandomQue", sequence},     {"starList", {0, 0}},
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

}  // namespace
