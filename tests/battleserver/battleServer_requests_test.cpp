// The battle-server program's campaign checks over loopback, as the game server meets them: the
// real program against the game-server stand-in. A request that is not sound in any part is
// refused before anything is built: no reply, one log line naming the player, and the server
// goes on with the next request. A sound request whose replay refuses a move is judged lost, and
// the log names the move and why. A message the server has no handler for gets no reply either.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "battleserver/battleServerFixture.h"

namespace {

// A sound request of stage 2: one badge, one goddess with a wish, the balances, one link.
Json soundParm() {
    return {{"pveId", 2},
            {"battleRandomQue", {17, 4021, 99, 5, 7310, 64, 2, 901}},
            {"starList", {0, 0}},
            {"badge",
             {{{"id", 11}, {"tid", 1}, {"exp", 0}, {"skillLv", 1}, {"equipList", Json::array()}},
              nullptr,
              nullptr,
              nullptr}},
            {"roleList",
             {{{"tid", 1}, {"clubExp", 0}, {"equipList", {{{"tid", 1}, {"lv", 1}}}}}, nullptr}},
            {"vipExp", 0},
            {"startGold", 500},
            {"startDiamonds", 20}};
}

Json link() {
    return Json{
        {"type", 1},
        {"teamId", 1},
        {"list", {{{"row", 1}, {"col", 1}}, {{"row", 1}, {"col", 2}}, {{"row", 1}, {"col", 3}}}},
        {"noEffect", false}}
        .dump();
}

Json soundActions() { return Json::array({Json::array({1, 1, 1, 4, link()})}); }

struct Malformed {
    const char* name;
    Json parm;
    Json actionList;
    std::string why;  // what the log line says after the player's ids
};

std::vector<Malformed> malformedRequests() {
    std::vector<Malformed> cases;
    auto with = [](const char* field, Json value) {
        Json parm = soundParm();
        parm[field] = std::move(value);
        return parm;
    };
    auto moves = [](Json entry) { return Json::array({std::move(entry)}); };
    const Json actions = soundActions();
    cases.push_back({"parm not a record", Json::array({1}), actions, "parm is not a record"});
    cases.push_back({"empty sequence", with("battleRandomQue", Json::array()), actions,
                     "battleRandomQue is empty"});
    cases.push_back({"sequence entry of 2^60", with("battleRandomQue", {3, int64_t{1} << 60}),
                     actions, "battleRandomQue entry 2 lies outside +-2^53"});
    cases.push_back({"sequence entry with a fraction", with("battleRandomQue", {3, 2.5}), actions,
                     "battleRandomQue entry 2 is not a whole number"});
    cases.push_back(
        {"unknown pveId", with("pveId", 987654), actions, "pveId 987654 has no battlePoint row"});
    Json unknownBadge = soundParm();
    unknownBadge["badge"][0]["tid"] = 99999;
    cases.push_back({"unknown badge", unknownBadge, actions,
                     "side 1 slot 1: badge 11 names template 99999, which has no row"});
    // The badge's own numbers are checked before its template is looked up.
    Json badExperience = unknownBadge;
    badExperience["badge"][0]["exp"] = -1;
    cases.push_back({"a badge below 0 experience", badExperience, actions,
                     "side 1 slot 1: exp -1 lies outside 0 to 9007199254740992"});
    cases.push_back({"no badge at all", with("badge", {nullptr, nullptr, nullptr, nullptr}),
                     actions, "side 1 has no fighters"});
    Json sameIdTwice = soundParm();  // 11 and 11.0 are one fighter id
    sameIdTwice["badge"][1] = sameIdTwice["badge"][0];
    sameIdTwice["badge"][1]["id"] = 11.0;
    cases.push_back({"one badge id written twice", sameIdTwice, actions,
                     "side 1 slot 2: id 11 is held by side 1 slot 1 as well"});
    Json unknownRole = soundParm();
    unknownRole["roleList"][0]["tid"] = 4242;
    cases.push_back({"unknown goddess", unknownRole, actions, "goddess 1: role 4242 has no row"});
    Json unknownWish = soundParm();
    unknownWish["roleList"][0]["equipList"][0]["tid"] = 777;
    cases.push_back({"unknown wish", unknownWish, actions, "goddess 1: wish 777 has no row"});
    cases.push_back({"negative balance", with("startDiamonds", -1), actions,
                     "startDiamonds -1 is not a whole number of 0 or more"});
    cases.push_back({"negative coupons", with("startCoupons", -3), actions,
                     "startCoupons -3 is not a whole number of 0 or more"});
    cases.push_back(
        {"actionList not a list", soundParm(), Json::object(), "actionList is not a list"});
    cases.push_back({"an entry of four values", soundParm(), moves({1, 1, 1, link()}),
                     "actionList entry 1 is not a list of five values"});
    cases.push_back({"bad param JSON", soundParm(), moves({1, 1, 1, 4, "{\"type\": 1,"}),
                     "actionList entry 1: param is not JSON (syntax error at byte 12)"});
    cases.push_back({"a move of unknown type", soundParm(), moves({9, 1, 1, 4, "{\"type\": 9}"}),
                     "actionList entry 1: unknown move type 9"});
    cases.push_back({"param of an unknown kind", soundParm(), moves({1, 1, 1, 4, "{\"type\": 12}"}),
                     "actionList entry 1: param is not a move: unknown kind 12"});
    // A link of more tiles than the board holds is refused as its text is read.
    Json tiles = Json::array();
    for (int i = 0; i < 32'000; ++i) tiles.push_back({{"row", 1}, {"col", 1}});
    cases.push_back({"a link longer than the board", soundParm(),
                     moves({1, 1, 1, 4, Json{{"type", 1}, {"list", tiles}}.dump()}),
                     "actionList entry 1: param is a list longer than " +
                         std::to_string(battle::conf::boardCells().size())});
    Json endless = Json::array();
    for (int64_t i = 0; i <= battle::conf::walkStepMax; ++i)
        endless.push_back({1, 1, 1, 4, "not read"});
    cases.push_back({"more moves than the walk's bound", soundParm(), endless,
                     "actionList holds " + std::to_string(battle::conf::walkStepMax + 1) +
                         " moves, more than the walk's bound of " +
                         std::to_string(battle::conf::walkStepMax)});
    // What passes the check but not the campaign set-up is refused with the set-up's reason.
    cases.push_back({"pveId 3.0", with("pveId", 3.0), actions,
                     "the campaign battle was not built from the start record: campaign battle "
                     "refused: pveId is not a whole number"});
    Json twice = soundParm();
    twice["badge"][1] = twice["badge"][0];
    cases.push_back({"two badges with one id", twice, actions,
                     "side 1 slot 2: id 11 is held by side 1 slot 1 as well"});
    return cases;
}

using battleInit_pveRequests = battleserver::ProgramTest;

TEST_F(battleInit_pveRequests, aMalformedRequestGetsNoReplyAndOneLineWithTheIdsAndTheNextIsServed) {
    const std::vector<Malformed> cases = malformedRequests();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Malformed& request = cases[i];
        const int charId = 100 + static_cast<int>(i);
        const std::string ids = "charId " + std::to_string(charId) + ", accountId \"account-" +
                                std::to_string(i) + "\"";
        peer().send("pveBattle",
                    {charId, "account-" + std::to_string(i), request.parm, request.actionList});
        ASSERT_TRUE(main.waitForLine(ids)) << request.name << "\n" << printed();
        const std::vector<std::string> lines = linesWith(ids);
        ASSERT_EQ(lines.size(), 1u) << request.name << "\n" << printed();
        EXPECT_EQ(lines[0], "pveBattle refused (" + ids + "): " + request.why) << request.name;
    }
    // The next sound request is served.
    EXPECT_TRUE(peer().replies("onEndPveBattle").empty());
    peer().send("pveBattle", {1, 2, soundParm(), soundActions()});
    ASSERT_TRUE(main.waitForReplies("onEndPveBattle", 1)) << printed();
    const Json reply = peer().replies("onEndPveBattle")[0];
    EXPECT_EQ(reply[0], 1);
    EXPECT_EQ(reply[1], 2);
    EXPECT_EQ(reply[2]["pveId"], 2);
}

TEST_F(battleInit_pveRequests, aRefusedMoveIsLoggedWithItsNumberKindAndReasonAndTheBattleIsLost) {
    // A sound request: the player lets the first turn pass (an empty link), then names a fighter
    // it does not have. The request passes the check; the replay refuses the second move.
    const Json pass = Json{{"type", 1}, {"teamId", 1}, {"list", Json::array()}}.dump();
    const Json skill = Json{{"type", 2}, {"teamId", 1}, {"roleId", 77}}.dump();
    const Json actions =
        Json::array({Json::array({1, 1, 1, 4, pass}), Json::array({2, 1, 2, 4, skill})});
    peer().send("pveBattle", {5, 6, soundParm(), actions});
    ASSERT_TRUE(main.waitForReplies("onEndPveBattle", 1)) << printed();
    const std::vector<std::string> refused = linesWith("pveBattle refused (charId 5, accountId 6)");
    ASSERT_EQ(refused.size(), 1u) << printed();
    EXPECT_EQ(refused[0], "pveBattle refused (charId 5, accountId 6): move 2 (skill): side 1 has "
                          "no standing fighter 77");
    const Json reply = peer().replies("onEndPveBattle")[0];
    EXPECT_EQ(reply[0], 5);
    EXPECT_EQ(reply[2]["result"], 0) << "a battle with a refused move is judged lost";
}

// An id of a megabyte is shown by its start and its length, and its check's outcome line stays.
TEST_F(battleInit_pveRequests, aHugeIdIsShortenedInTheLogAndTheCheckIsAnswered) {
    const std::string huge(1'000'000, 'x');
    peer().send("pveBattle", {huge, 2, soundParm(), soundActions()});
    ASSERT_TRUE(main.waitForReplies("onEndPveBattle", 1)) << printed().substr(0, 2000);
    EXPECT_EQ(peer().replies("onEndPveBattle")[0][0], huge);
    const std::string shown =
        "charId \"" + std::string(63, 'x') + "... (1000002 bytes), accountId 2";
    // The outcome line (a refused move, if any, has a line of its own before it).
    const std::vector<std::string> lines = linesWith("pveBattle (" + shown + "): result ");
    ASSERT_EQ(lines.size(), 1u) << printed().substr(0, 2000);
    EXPECT_TRUE(linesWith("string too long").empty());
}

TEST_F(battleInit_pveRequests, aMessageWithoutAHandlerGetsNoReplyAndTheServerGoesOn) {
    peer().send("startNewBattle", {1, 2, soundParm()});
    peer().send("pveBattle", {3, 4, soundParm(), Json::object()});
    ASSERT_TRUE(main.waitForLine("pveBattle refused (charId 3, accountId 4)")) << printed();
    EXPECT_TRUE(linesWith("startNewBattle").empty()) << printed();
    const std::vector<std::string> names = peer().names();
    EXPECT_EQ(names, std::vector<std::string>({"registerBattleServer"}));
}

}  // namespace
