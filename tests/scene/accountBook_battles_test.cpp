// The stand-in game server's campaign and arena answers over loopback, logged in as the test
// account: what starting and reporting a battle moves, and what it refuses. The client's handlers
// are left out: each answer is caught by its name as it arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "sceneManagerFixture.h"
#include "support/account_book.h"
#include "support/demo_start.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/pump.h"

namespace {

namespace core = common::system::core;

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const std::string kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

const char* const kReplies[] = {
    "onLoginSucceed",        "onNewPveBattleSucceed",   "onNewPveBattleFailed",
    "onBattleEndSucceed",    "onBattleEndFailed",       "onChangeActive",
    "onChangeGold",          "onChangeActiveExp",       "onGetPointClearList",
    "onGetPointJudgeList",   "onBuyPveChapterSucceed",  "onBuyPveChapterFailed",
    "onBuyActiveSucceed",    "onGetRandomBattleSucceed", "onGetRandomBattleFailed",
    "onNewPvpBattleSucceed", "onNewPvpBattleFailed",    "onPvpBattleEnd",
    "onBuyPvpCntSucceed",    "onGetPvpRankList",        "onGetHelpList",
    "onChangeRecruitStatusSucceed", "onGetPvpFriendList",   "onGetRankListSucceed",
    "onGetRankListFailed",  "onGetSimpleUserInfo",
};

class accountBook_battles : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(platform::host::setCipherKey(kKey));
        book.serve(server, login);
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        for (const char* name : kReplies) {
            core::regListner(name, [this, name](const std::vector<Json>& args) {
                got[name].push_back(Json(args));
            });
        }
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
        core::call("loginWithToken", support::kTestToken);
        ASSERT_TRUE(support::pumpUntil([&] { return got.count("onLoginSucceed") > 0; }));
        for (const auto& account : book.accounts())
            if (account.token == support::kTestToken) accId = account.accId;
    }

    // Sends the request and waits for the answer of that name; answers its arguments.
    template <typename... Args>
    Json ask(const std::string& reply, const std::string& request, const Args&... args) {
        const std::size_t before = got[reply].size();
        core::encryptCall(request, args...);
        if (!support::pumpUntil([&] { return got[reply].size() > before; })) return Json();
        return got[reply].back();
    }
    Json character() const { return *book.byAccId(accId)->character; }
    // A won report of a point with the given counters.
    static Json report(std::int64_t point, Json counters, int result = 1) {
        return Json{{"pveId", point},     {"result", result},
                    {"gold", 420},        {"itemList", Json::array({{{"id", 1001}, {"num", 1}}})},
                    {"giftList", Json::array()}, {"fragmentList", Json::array()},
                    {"equipList", Json::array()}, {"startCountMap", std::move(counters)}};
    }

    support::GameServerStandIn server{kKey};
    support::HttpStandIn login;
    support::AccountBook book;
    std::map<std::string, std::vector<Json>> got;
    std::int64_t accId = 0;
};

TEST_F(accountBook_battles, theTestAccountStandsBeforePointThree) {
    const Json me = character();
    EXPECT_EQ(me["pvePointClear"], 2);
    EXPECT_EQ(me["pvpCnt"], 3);
    EXPECT_EQ(me["mainTeamId"], 1);
    EXPECT_EQ(ask("onGetPointClearList", "getPvePointClearList")[0], Json::array({1, 2}));
    EXPECT_EQ(ask("onGetPointJudgeList", "getPvePointJudgeList")[0],
              (Json{{"1", "11"}, {"2", "10"}}));
    const Json finished = got["onLoginSucceed"].back()[2];
    for (const int step : {10001, 10301, 10401, 12403, 19999})
        EXPECT_NE(std::find(finished.begin(), finished.end(), Json(step)), finished.end()) << step;
}

TEST_F(accountBook_battles, aWonFirstClearMovesTheAccountAndJudgesTheStarsByTheCounters) {
    const Json start = ask("onNewPveBattleSucceed", "newPveBattle", 3, 1);
    ASSERT_TRUE(start.is_array());
    Json expected = support::demoStartRecord(3);
    EXPECT_EQ(start[0]["badge"], expected["badge"]);
    EXPECT_EQ(start[0]["battleRandomQue"], expected["battleRandomQue"]);
    EXPECT_EQ(start[0]["starList"], Json::array({0, 0}));
    EXPECT_EQ(start[1], true) << "a first play of the point plays its story";
    EXPECT_EQ(character()["active"], 60) << "point 3 costs 40 stamina";

    // Counter 15 at 1 of 2 (not met), counter 11 at 3 of 1 (met).
    const Json end =
        ask("onBattleEndSucceed", "endPveBattle", report(3, Json{{"15", 1}, {"11", 3}}));
    ASSERT_TRUE(end.is_array());
    EXPECT_EQ(end[0]["pveId"], 3);
    EXPECT_EQ(end[0]["result"], 1);
    EXPECT_EQ(end[0]["gold"], 420);
    EXPECT_EQ(end[0]["itemList"].size(), 1u);
    EXPECT_EQ(end[1], true);
    EXPECT_EQ(end[3], 0);
    EXPECT_EQ(end[4], 25);
    ASSERT_EQ(end[5].size(), 1u);
    EXPECT_EQ(end[5][0]["dear"], 65);
    EXPECT_EQ(end[6], Json::array({0, 1}));
    EXPECT_EQ(end[7], Json::array({1}));
    EXPECT_EQ(got["onChangeGold"].back()[0], 5420);
    EXPECT_EQ(got["onChangeActiveExp"].back()[0], 750);

    EXPECT_EQ(character()["pvePointClear"], 3);
    EXPECT_EQ(ask("onGetPointClearList", "getPvePointClearList")[0], Json::array({1, 2, 3}));
    EXPECT_EQ(ask("onGetPointJudgeList", "getPvePointJudgeList")[0]["3"], "01");

    // Again: no longer a first clear, the held star stays held and is not new.
    ASSERT_TRUE(ask("onNewPveBattleSucceed", "newPveBattle", 3, 1).is_array());
    EXPECT_EQ(got["onNewPveBattleSucceed"].back()[0]["starList"], Json::array({0, 1}));
    const Json again =
        ask("onBattleEndSucceed", "endPveBattle", report(3, Json{{"15", 2}, {"11", 0}}));
    EXPECT_EQ(again[1], false);
    EXPECT_EQ(again[6], Json::array({1, 1}));
    EXPECT_EQ(again[7], Json::array({0}));
    EXPECT_EQ(book.battleStanding(accId)["pveJudge"]["3"], "11");
}

TEST_F(accountBook_battles, refusedStartsAndReports) {
    struct Case {
        const char* what;
        Json point;
        const char* text;
    };
    const Case cases[] = {
        {"past the next main-line point", 4, "关卡尚未开启"},
        {"a key chapter's point not bought", 1041, "章节尚未开启"},
        {"no such point", 99, "关卡不存在"},
        {"not a point id", "3", "关卡不存在"},
    };
    for (const Case& c : cases) {
        const Json refused = ask("onNewPveBattleFailed", "newPveBattle", c.point, 1);
        EXPECT_EQ(refused, Json::array({c.text})) << c.what;
    }
    // A report with no battle under way, and one of another point, move nothing.
    EXPECT_TRUE(ask("onBattleEndFailed", "endPveBattle", report(3, Json::object())).is_array());
    ASSERT_TRUE(ask("onNewPveBattleSucceed", "newPveBattle", 2, 1).is_array());
    EXPECT_TRUE(ask("onBattleEndFailed", "endPveBattle", report(3, Json::object())).is_array());
    EXPECT_EQ(character()["pvePointClear"], 2);

    // A bought key chapter opens its points; stamina bought back lets them start until it runs
    // out again (70 left after point 2: 150 bought, 100 for point 1041, 40 for point 3).
    const std::int64_t before = nowMs();
    const Json bought = ask("onBuyPveChapterSucceed", "buyPveChapter", 1001);
    EXPECT_EQ(bought[0], 1001);
    // The time it opened, from which the client counts its duration.
    EXPECT_GE(bought[1].get<std::int64_t>(), before);
    EXPECT_LE(bought[1].get<std::int64_t>(), nowMs());
    EXPECT_TRUE(ask("onBuyPveChapterFailed", "buyPveChapter", 1).is_array());
    ASSERT_TRUE(ask("onBuyActiveSucceed", "buyActive").is_array());
    EXPECT_EQ(got["onChangeActive"].back()[0], 150);
    EXPECT_TRUE(ask("onNewPveBattleSucceed", "newPveBattle", 1041, 1).is_array());
    ASSERT_TRUE(ask("onNewPveBattleSucceed", "newPveBattle", 3, 1).is_array());
    EXPECT_EQ(ask("onNewPveBattleFailed", "newPveBattle", 3, 1), Json::array({"活力不足"}));
}

TEST_F(accountBook_battles, anArenaRoundUsesAPointAndMovesTheRecord) {
    EXPECT_EQ(ask("onNewPvpBattleFailed", "startPvpBattle", 1), Json::array({"请先匹配对手"}));
    const Json pairing = ask("onGetRandomBattleSucceed", "getRandomPvpBattle");
    ASSERT_TRUE(pairing.is_array());
    EXPECT_EQ(pairing[0]["charName"], "测试员");
    EXPECT_EQ(pairing[0]["pvpExp"], 120);
    EXPECT_EQ(pairing[2], 2);
    const Json stronger = ask("onGetRandomBattleSucceed", "getRandomPvpWithLv", 3);
    EXPECT_EQ(stronger[2], 3);
    EXPECT_NE(stronger[1]["charId"], pairing[1]["charId"]);
    EXPECT_TRUE(ask("onGetRandomBattleFailed", "getRandomPvpWithLv", 4).is_array());

    const Json start = ask("onNewPvpBattleSucceed", "startPvpBattle", 1);
    ASSERT_TRUE(start.is_array());
    EXPECT_EQ(start[0], 2);
    EXPECT_GT(start[1].get<std::int64_t>(), 0);
    EXPECT_EQ(start[2]["self"]["badge"], support::demoBadges());
    EXPECT_EQ(start[2]["oppo"]["badge"].size(), 4u);
    const Json pvpId = start[2]["pvpId"];

    // The points now counted from the start, not an hour ahead.
    EXPECT_LE(start[1].get<std::int64_t>(), nowMs());

    // A report of another battle moves nothing, and its answer says so; the right one moves the
    // record once.
    const Json stale = ask("onPvpBattleEnd", "endPvpBattle",
                           Json{{"pvpId", pvpId.get<std::int64_t>() + 1}, {"succeed", 1}});
    EXPECT_EQ(stale, Json::array({0, 120, Json::object()}));
    EXPECT_EQ(character()["pvpWin"], 4);
    const Json end = ask("onPvpBattleEnd", "endPvpBattle", Json{{"pvpId", pvpId}, {"succeed", 1}});
    EXPECT_EQ(got["onPvpBattleEnd"].size(), 2u);
    EXPECT_EQ(end[0], 1);
    EXPECT_EQ(end[1], 140);
    EXPECT_EQ(character()["pvpWin"], 5);
    EXPECT_EQ(character()["pvpExp"], 140);

    // The last two points, then none left; the purchase fills them.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ask("onGetRandomBattleSucceed", "getRandomPvpBattle").is_array());
        ASSERT_TRUE(ask("onNewPvpBattleSucceed", "startPvpBattle", 1).is_array());
    }
    EXPECT_EQ(ask("onNewPvpBattleFailed", "startPvpBattle", 1), Json::array({"竞技点数不足"}));
    ASSERT_TRUE(ask("onBuyPvpCntSucceed", "buyPvpCnt").is_array());
    EXPECT_EQ(character()["pvpCnt"], 5);
}

// Arena points come back one per whole hour since the restore time, up to five, at the login and
// before a start; the restore time moves on by the hours counted.
TEST_F(accountBook_battles, arenaPointsComeBackByTheHour) {
    constexpr std::int64_t kHour = 3600 * 1000;
    struct Case {
        const char* what;
        std::int64_t points;
        std::int64_t hoursAgo;  // of the restore time, plus ten minutes
        std::int64_t left;      // after the start took one
    };
    const Case cases[] = {
        {"within the hour", 1, 0, 0},
        {"two hours", 1, 2, 2},
        {"more hours than room", 3, 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t from = nowMs() - c.hoursAgo * kHour - 10 * 60 * 1000;
        ASSERT_TRUE(book.setFigure(accId, "pvpCnt", c.points));
        ASSERT_TRUE(book.setFigure(accId, "pvpRestoreTime", from));
        ASSERT_TRUE(ask("onGetRandomBattleSucceed", "getRandomPvpBattle").is_array());
        const Json start = ask("onNewPvpBattleSucceed", "startPvpBattle", 1);
        ASSERT_TRUE(start.is_array());
        EXPECT_EQ(start[0], c.left);
        if (c.points + c.hoursAgo >= 5) {
            EXPECT_GE(start[1].get<std::int64_t>(), nowMs() - 5000) << "full, then one used: now";
        } else {
            EXPECT_EQ(start[1], from + c.hoursAgo * kHour);
        }
    }
    // The login counts them too.
    ASSERT_TRUE(book.setFigure(accId, "pvpCnt", 0));
    ASSERT_TRUE(book.setFigure(accId, "pvpRestoreTime", nowMs() - 3 * kHour - 1000));
    ASSERT_TRUE(ask("onLoginSucceed", "loginWithToken", support::kTestToken).is_array());
    EXPECT_EQ(got["onLoginSucceed"].back()[0]["character"]["pvpCnt"], 3);
}

// The helper request gets two helpers, each with a badge and a leader (the book's other players
// first; the test account alone here, so scripted ones), and the recruit status its message.
TEST_F(accountBook_battles, theHelperRequestGetsTwoHelpersAndTheRecruitStatusAnAnswer) {
    const Json answer = ask("onGetHelpList", "getPveHelper");
    ASSERT_TRUE(answer.is_array());
    const Json& list = answer[0];
    ASSERT_EQ(list.size(), 2u);
    for (const Json& helper : list) {
        EXPECT_TRUE(helper["charId"].is_number_integer());
        EXPECT_NE(helper["charId"], character()["id"]) << "not the player itself";
        EXPECT_TRUE(helper["badge"]["tid"].is_number_integer());
        EXPECT_TRUE(helper["leader"].is_object());
    }
    EXPECT_EQ(ask("onChangeRecruitStatusSucceed", "getSelfRecruitStatus"),
              Json::array({false, ""}));
}

// The friends, level and wealth boards hold the book's players with a character (the test account
// alone here), its own row beside the paged ones.
TEST_F(accountBook_battles, theFriendsLevelAndWealthBoardsHoldTheBooksPlayers) {
    const Json friends = ask("onGetPvpFriendList", "getFriendPvpRankList");
    ASSERT_TRUE(friends.is_array());
    ASSERT_EQ(friends[0].size(), 1u);
    EXPECT_EQ(friends[0][0]["charName"], "测试员");
    EXPECT_EQ(friends[0][0]["pvpExp"], 120);
    ASSERT_TRUE(book.setFigure(accId, "vipExp", 350));
    struct Case {
        const char* kind;
        std::int64_t score;
    };
    for (const Case c : {Case{"active", 0}, Case{"vip", 350}}) {
        SCOPED_TRACE(c.kind);
        const Json board = ask("onGetRankListSucceed", "getRankList", std::string(c.kind), 1);
        ASSERT_TRUE(board.is_array());
        EXPECT_EQ(board[0], c.kind);
        EXPECT_EQ(board[1], 1);
        ASSERT_EQ(board[2].size(), 1u);
        EXPECT_EQ(board[2][0]["score"], c.score);
        EXPECT_EQ(board[3], true) << "the last page";
        EXPECT_EQ(board[4]["charId"], character()["id"]);
    }
    EXPECT_TRUE(ask("onGetRankListFailed", "getRankList", std::string("charm"), 1).is_array());
}

// A profile is answered for every player the screens show: the book's, the arena's opponents and
// board rows, the helpers; an id nobody has gets the refusal flag.
TEST_F(accountBook_battles, aProfileIsAnsweredForEveryPlayerTheScreensShow) {
    struct Case {
        Json charId;
        int flag;
        const char* name;
    };
    const Case cases[] = {{character()["id"], 1, "测试员"}, {9103, 1, "雷鸣剑士"},
                          {9201, 1, "苍穹"},             {9301, 1, "暖阳"},
                          {12345, 0, ""},                {"9103", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charId.dump());
        const Json answer = ask("onGetSimpleUserInfo", "getSimpleUserInfo", c.charId);
        ASSERT_TRUE(answer.is_array());
        EXPECT_EQ(answer[0], c.flag);
        if (c.flag == 1) {
            EXPECT_EQ(answer[1]["charName"], c.name);
            EXPECT_EQ(answer[1]["charId"], c.charId);
        }
    }
}

TEST_F(accountBook_battles, theWorldBoardComesInPagesOfTenWithTheOwnRowLast) {
    const Json first = ask("onGetPvpRankList", "getPvpRankList", 1);
    EXPECT_EQ(first[0].size(), 10u);
    EXPECT_EQ(first[0][0]["rank"], 0);
    const Json second = ask("onGetPvpRankList", "getPvpRankList", 2);
    EXPECT_EQ(second[0].size(), 2u);
    EXPECT_EQ(second[1], 12);
    EXPECT_EQ(second[2]["charName"], "测试员");
    EXPECT_EQ(second[2]["rank"], 12);
    EXPECT_TRUE(ask("onGetPvpRankList", "getPvpRankList", 3)[0].empty());
}

}  // namespace
