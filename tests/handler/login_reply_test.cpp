// What the login reply keeps: the settings for the next start, the player record, the teams, the
// message lists, the login record; and replies it refuses before changing anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/globals.h"
#include "common/db.h"
#include "logic/teamData.h"
#include "loginFixture.h"
#include "scene/kit_request.h"
#include "message/announceMsg.h"
#include "message/privateChat.h"
#include "platform/engine/console.h"

namespace loginTest {
namespace {

using login_saved = LoginTest;
using login_player = LoginTest;
using login_refused = LoginTest;
using login_messages = LoginTest;

// The token goes in with the reply and the server number comes from the fixture's login. Both must
// be readable as settings afterwards, because a later start has nothing else from this login to go
// by.
TEST_F(login_saved, theTokenAndTheServerAreKeptForTheNextStart) {
    // Opened before the login, so that the last check covers what the reply prints while it is
    // handled.
    platform::engine::CapturedLines printed;
    loginWith(existing(), nullptr, guidesDone(), "tok-Secret-4411");
    EXPECT_EQ(setting("loginToken"), "tok-Secret-4411");
    EXPECT_EQ(setting("loginServer"), "7");
    EXPECT_FALSE(printed.contains("tok-Secret-4411"));
}

// An empty text, a number, a list and null are each refused as a token. The login itself goes on,
// and the token saved earlier stays as it was instead of being blanked.
TEST_F(login_saved, aTokenThatIsNoTextIsNotSaved) {
    for (const Json& token : {Json(""), Json(5), Json::array({"t"}), Json()}) {
        // Written again on each pass, so a token that slipped through in one case cannot pass for
        // the result of the next.
        logic::setting::saveSetting("loginToken", "tok-earlier");
        loginWith(existing(), nullptr, guidesDone(), token);
        EXPECT_EQ(setting("loginToken"), "tok-earlier") << token.dump();
    }
}

// Both conditions must hold before "fast" is stored. Each row but the first breaks one or both of
// them: "fast" with purpose 0 gives "sdk", and so does "normal" with purpose 1. A kind that is not
// kept as fast is stored as "sdk", not under its own name.
TEST_F(login_saved, theLoginKindIsFastOnlyAfterAQuickLoginOfPurposeOne) {
    struct Case {
        const char* loginType;
        int purpose;
        const char* saved;
    };
    const Case cases[] = {
        {"fast", 1, "fast"}, {"fast", 0, "sdk"}, {"normal", 1, "sdk"}, {"sdk", 1, "sdk"}};
    for (const Case& c : cases) {
        // The kind and the purpose are the client's own state from before the login. The reply
        // does not carry them, so they have to be set before it is delivered.
        data().loginType = c.loginType;
        data().haimaLoginOrBind = c.purpose;
        loginWith(existing());
        EXPECT_EQ(setting("loginType"), c.saved) << c.loginType << " " << c.purpose;
    }
}

// rmb and changeUserName stand beside the character in the reply, the other values inside it, and
// one player record takes them all. The second login shows that nothing of the first is left over.
TEST_F(login_player, theCharacterRecordIsTakenWithTheReplysPurseAndTeam) {
    Json reply = existing();
    reply["rmb"] = 2.5;
    reply["changeUserName"] = true;
    reply["character"]["mainTeamId"] = 0;
    loginWith(reply);
    const logic::userdata::UserInfoRecord& info = data().UserInfo;
    EXPECT_EQ(data().charId, 501);
    EXPECT_EQ(info.name(), "阿明");
    EXPECT_EQ(info.diamonds(), 30);
    EXPECT_EQ(info.rmb(), 2.5);
    EXPECT_EQ(info.vipExp(), 5) << "from the character";
    EXPECT_TRUE(info.changeUserName());
    EXPECT_EQ(data().mainTeamId, 1) << "team 0 is the first team";
    EXPECT_EQ(info.pvePointClear(), 12);

    // This reply names no rmb, so the 2.5 of the first login has to fall back to 0 rather than
    // stay. The team is the fixture's own 2, which also shows that a team other than 0 is taken
    // unchanged.
    reply = existing();
    // The first login left 12 here, so reading 0 afterwards proves that an absent key resets the
    // value.
    reply["character"].erase("pvePointClear");
    loginWith(reply);
    EXPECT_EQ(data().mainTeamId, 2);
    EXPECT_EQ(data().UserInfo.pvePointClear(), 0);
    EXPECT_EQ(data().UserInfo.pvePointBattle(), 0) << "both go when the first is absent";
    EXPECT_EQ(data().UserInfo.rmb(), 0);
}

// The local document carries version 5 and the server's version 3, so the layout and teamVersion
// come from the local one. serverTeamVersion still says 3, which keeps it visible that the server
// holds an older layout.
TEST_F(login_player, aLocalTeamOfALaterVersionWinsButTheServersVersionIsKept) {
    using logic::teamData::TeamLayout;
    // Both layouts fill the same place of team 1 and differ only in what stands there, so the role
    // read back, 7 or 8, tells which document won.
    const TeamLayout server = {{1, {{1, {7, 70}}}}};
    const TeamLayout local = {{1, {{1, {8, 80}}}}};
    // The row is stored under 501, the character id of the fixture's reply. Under another id the
    // login would have no local layout to compare.
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "INSERT INTO teamInfo(id, team) VALUES(?, ?)",
                                {501, logic::teamData::encodeDocument(5, local)}));
    Json reply = existing();
    reply["character"]["teamInfo"] = logic::teamData::encodeDocument(3, server);
    loginWith(reply);
    EXPECT_EQ(data().teamVersion, 5);
    EXPECT_EQ(data().serverTeamVersion, 3);
    EXPECT_EQ(data().teamInfo.at(1).at(1).role, 8);

    // The local row has to go first, or its layout could stand in and hide what an unreadable
    // server document leads to.
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "DELETE FROM teamInfo"));
    // Text that cannot be read as a document gives no teams and sets both versions to 0, in place
    // of the 5 and 3 of the login before.
    reply["character"]["teamInfo"] = "{not a document";
    loginWith(reply);
    EXPECT_TRUE(data().teamInfo.empty());
    EXPECT_EQ(data().teamVersion, 0);
    EXPECT_EQ(data().serverTeamVersion, 0);
}

// One entry is saved before the login, for team 3 under key 57. After it teams 1 to 5 must each
// have a map, empty for the other four, so that code looking up an edited team finds one.
TEST_F(login_player, everyEditedTeamHasABadgeMemoryAfterTheLogin) {
    logic::teamData::saveTeamTmpInfo(3, 57, 901);
    loginWith(existing());
    ASSERT_EQ(data().teamInfoTmp.size(), 5u);
    for (std::int64_t team = 1; team <= 5; ++team) {
        // Checked before the lookup below, because at() throws for a team that is missing.
        ASSERT_TRUE(data().teamInfoTmp.contains(team)) << team;
        EXPECT_EQ(data().teamInfoTmp.at(team).size(), team == 3 ? 1u : 0u) << team;
    }
    EXPECT_EQ(data().teamInfoTmp.at(3).at(57), 901);
}

// Keys that are no whole numbers are dropped; the equipment counts are held between 0 and the
// bound of held pieces, a count that is no number being none.
TEST_F(login_player, mapKeysThatAreNoWholeNumbersAreDroppedAndEquipmentCountsAreBounded) {
    Json reply = existing();
    // Six entries go in and four come out. "x" and "1.5" are dropped for their keys, "many" counts
    // as 0, the huge count is cut to kHeldMax and -3 is raised to 0.
    reply["character"]["equipList"] = {{"11", 2}, {"x", 3}, {"1.5", 4}, {"12", "many"},
                                       {"13", 1'000'000'000'000}, {"14", -3}};
    // A lone minus sign is no number either, so only room 9 is left.
    reply["character"]["roomScoreMap"] = {{"9", 40}, {"-", 1}};
    // A null map is stored as an empty object, so readers of the record find a map there in either
    // case.
    reply["character"]["usedEquip"] = nullptr;
    loginWith(reply);
    const Json& record = data().UserInfo.record;
    EXPECT_EQ(record["equipList"],
              (Json{{"11", 2}, {"12", 0}, {"13", logic::userdata::kHeldMax}, {"14", 0}}));
    EXPECT_EQ(record["roomScoreMap"], (Json{{"9", 40}}));
    EXPECT_EQ(record["usedEquip"], Json::object());
}

// The whole sequence is compared, so a request that is missing, added or moved fails the test. It
// starts with getTeamList here, while the phone test further down expects registerPackageName in
// front.
TEST_F(login_player, theListsAreAskedForInOrder) {
    loginWith(existing());
    const std::vector<std::string> expected = {
        "getTeamList",        "getOfflineMessage",   "getRoleList",        "getBadgeList",
        "getStoneList",       "getGiftList",         "getItemList",        "getFriendList",
        "getFollowList",      "getContextList",      "getPvePointClearList",
        "getQuestCountList",  "getAllActivityInfo",  "getFragmentList",    "getBuyedPveChapter",
        "getPvePointJudgeList"};
    EXPECT_EQ(sentNames(), expected);
}

// Entries may be texts or numbers: "10001" finishes guide 1 and the number 19999 finishes
// FINISH_ALL. The "x" between them is no number and must not stop the entry after it.
TEST_F(login_player, theGuideListReplacesTheFinishListAndIsAnnounced) {
    record({"OPEN_FUNCTION_CHANGE", "LOADINGMIN_CHANGE"});
    loginWith(existing(), nullptr, Json::array({"10001", "x", 19999}));
    EXPECT_TRUE(guide::openFunction::isGuideFinished(1));
    EXPECT_TRUE(guide::openFunction::isGuideFinished(guide::openFunction::FINISH_ALL));
    // The order is part of the check: both spinner events come before the change of the open
    // functions is announced.
    EXPECT_EQ(events, (std::vector<std::string>{"LOADINGMIN_CHANGE", "LOADINGMIN_CHANGE",
                                                "OPEN_FUNCTION_CHANGE"}));
}

TEST_F(login_player, onPhonesTheLoginIsRecordedWithTheDevicesFieldsEncodedAndUnprinted) {
    // The platform is kept in two places, the host's name and the client's state, and the test
    // sets both to the same phone.
    platform::host::setPlatformName("IOS");
    globals::state().platform = "IOS";
    globals::state().loginServerUrl = "http://login.test/lg";
    data().appInfo.pkgName = "cc.test.app";
    // The value holds a colon, an ampersand and an equals sign on purpose. Pasted in raw it would
    // add a second type field to the query; encoded it becomes aa%3Abb%26type%3D1.
    data().appInfo.mac = "aa:bb&type=1";
    data().appInfo.ip = "10.0.0.9";
    platform::engine::CapturedLines printed;
    loginWith(existing());
    EXPECT_EQ(sentNames().front(), "registerPackageName");
    const auto& requests = platform::host::fakeBackend().httpRequests;
    ASSERT_EQ(requests.size(), 1u);
    // App fields that were not set still appear with empty values, so the record has the same
    // fields in the same order whatever is known of the device.
    EXPECT_EQ(requests[0].url,
              "http://login.test/lg?type=103&accId=11&charId=501&loginIp=10.0.0.9"
              "&loginMac=aa%3Abb%26type%3D1&appVer=&appType=&appOpsys=&appModel=");
    EXPECT_FALSE(printed.contains("aa:bb"));
    EXPECT_FALSE(printed.contains("10.0.0.9"));
    // The bridge may carry other calls too, so the loop looks for this one. Without the flag a
    // missing call would pass unnoticed, as the check inside the loop would not run at all.
    bool pushed = false;
    for (const auto& call : platform::host::bridgeCalls()) {
        if (call.methodName != "pushRegister") continue;
        pushed = true;
        // The account is the character id as text, although the login holds it as a number.
        EXPECT_EQ(call.args, (Json{{"account", "501"},
                                   {"server", "http://login.test/lg"},
                                   {"environment", "Sandbox"}}));
    }
    EXPECT_TRUE(pushed);
}

TEST_F(login_refused, aReplyThatDoesNotCheckChangesNothingClosesTheSpinnerAndSaysSo) {
    // Each bad reply is a good one with a single field spoiled, so the refusal can only come from
    // that field.
    Json badCharacter = existing();
    badCharacter["character"] = 5;
    Json textId = existing();
    textId["charId"] = "501";
    Json textTeam = existing();
    textTeam["character"]["mainTeamId"] = "2";
    Json textRmb = existing();
    textRmb["rmb"] = "lots";
    Json badFlag = existing();
    badFlag["isCreateChar"] = "yes";
    const std::vector<std::pair<const char*, Json>> cases = {
        {"not a record", "text"},         {"a list", Json::array()},
        {"null", Json()},                 {"a character that is no record", badCharacter},
        {"a text id", textId},            {"a text team", textTeam},
        {"a text balance", textRmb},      {"a text flag", badFlag},
    };
    record({"LOADINGMIN_CHANGE"});
    // The saved token and the name "before" are marks. If any part of a refused reply were taken,
    // one of them could change.
    logic::setting::saveSetting("loginToken", "tok-earlier");
    data().UserInfo.setName("before");
    for (const auto& [what, reply] : cases) {
        // Events and boxes are cleared per case so that exactly one of each can be expected. Sent
        // requests and scene changes are left to gather, and must still be empty after every case.
        events.clear();
        seen.messages.clear();
        platform::engine::CapturedLines printed;
        loginWith(reply);
        EXPECT_TRUE(printed.contains("onLoginSucceed:")) << what;
        // No login screen sent it (the connection's own login): the box alone.
        ASSERT_EQ(seen.messages.size(), 1u) << what;
        EXPECT_EQ(seen.messages[0].text, scene::kit::kBadAnswerText) << what;
        EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE"}) << what;
        EXPECT_TRUE(platform::host::fakeBackend().sent.empty()) << what;
        EXPECT_TRUE(seen.changes.empty()) << what;
        EXPECT_EQ(data().UserInfo.name(), "before") << what;
        EXPECT_EQ(setting("loginToken"), "tok-earlier") << what;
    }
}

TEST_F(login_messages, theCombinedListMixesChatsAndAnnouncementsByTimeAsANumber) {
    // Character 501 is opened before its chat is saved, as is each announcement store below before
    // a line goes into it.
    ASSERT_TRUE(message::privateChat::initPrivate(501));
    ASSERT_TRUE(message::privateChat::savePrivate("m1", 600, "", "小红", "1", "3", "100",
                                                  "hello", "0"));
    ASSERT_TRUE(message::announceMsg::initAnnounceMsg(501));
    ASSERT_TRUE(message::announceMsg::saveAnnounceMsg(700, "小蓝", "1", "20", "0", "0", "0",
                                                      "world"));
    // Character 502 is opened last, so reading for 501 must follow the argument and not the
    // character opened most recently.
    ASSERT_TRUE(message::announceMsg::initAnnounceMsg(502));
    ASSERT_TRUE(message::announceMsg::saveAnnounceMsg(701, "别人", "1", "5", "0", "0", "0",
                                                      "not mine"));
    login::readSQLData(501);
    const std::vector<Json>& all = data().allMessageList;
    ASSERT_EQ(all.size(), 2u);
    // Compared as texts, "100" would come before "20". Compared as numbers 20 is the earlier time,
    // so the announcement leads the list.
    EXPECT_EQ(all[0]["time"], "20");
    // The added type tells the two sources apart in the mixed list: 2 for an announcement, 1 for a
    // private chat.
    EXPECT_EQ(all[0]["announctType"], 2);
    EXPECT_EQ(all[1]["time"], "100");
    EXPECT_EQ(all[1]["announctType"], 1);
    EXPECT_EQ(all[1]["mType"], "3");
    // The count is asserted first, because the brackets below would create an empty conversation
    // for a missing key.
    ASSERT_EQ(data().privateMessageList.count(600), 1u);
    EXPECT_EQ(data().privateMessageList[600].messageList.size(), 1u);
    ASSERT_EQ(data().announceList.size(), 1u);
    // The type is added only to the entry of the combined list; the announcement's own record
    // stays without it.
    EXPECT_FALSE(data().announceList[0].contains("announctType"));
}

}  // namespace
}  // namespace loginTest
