/*
 * Checks how the role handler turns server messages into role, team, skill, wish and exploration
 * data, and which events it raises. Tests seed a role through hold, deliver a message, then
 * compare userdata and the log of recorded events and alerts. Messages differ in how they name a
 * role: some by the charId that keys RoleList, others by the record's own id, so hold takes both
 * and the tests give them different values. Malformed or unknown input must leave the data as it
 * was and raise no event. The last tests open real scenes to see that a refusal makes a waiting
 * control usable again.
 */
#include "handler/role.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "handlerFixture.h"
#include "platform/host/host.h"
#include "scene/explore.h"
#include "scene/roleUpgrade.h"

namespace {

namespace userdata = logic::userdata;

// The events written to the log. One missing here would go unseen, and a check for an empty log
// would then prove nothing about it.
const std::vector<std::string> kEvents = {
    "ON_ROLE_INFO_CHANGE",   "CHANGE_ROLE_CHARM_EXP",   "ON_GET_TEAM_LIST",
    "ON_UPDATE_TEAM_EIGHT",  "ON_UPDATE_TEAM_OTHER",    "OPEN_FUNCTION_CHANGE",
    "PASSIVE_SP_CHANGE",     "REFRESH_PASSIVE_SKILL",   "NEW_SKILL_GET",
    "ON_OPEN_WISH_SUCCESSED", "ON_UPGRADE_WISH_SUCCEED", "ON_WASH_WISH_SUCCEED",
    "ON_EQUIP_WISH_SUCCEED", "ON_UNEQUIP_WISH_SUCCEED", "EXPLORE_SUCCEED",
    "EXPLORE_RESULT_SUCCEED", "ON_BUY_FINANCING",       "ON_GET_FINANCING_SUCCEED"};

// Used by the four suite aliases below, which only group the tests by name.
class RoleFixture : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        registerModule(handler::role::exports());
        record(kEvents);
    }
    // A held role whose record id (id) differs from the charId that keys it.
    Json& hold(std::int64_t id, std::int64_t charId, Json fields = Json::object()) {
        // The ids are written after the given fields, so an id or charId among them is overridden.
        fields["id"] = id;
        fields["charId"] = charId;
        return userdata::data().RoleList[charId] = fields;
    }
};

using roleHandler_records = RoleFixture;
using roleHandler_teams = RoleFixture;
using roleHandler_skills = RoleFixture;
using roleHandler_failures = RoleFixture;

TEST_F(roleHandler_records, roleListIsKeyedByCharIdAndSetsThePushTags) {
    platform::host::setPlatformName("Android");
    userdata::data().UserInfo.setId(42);
    hold(1, 2);
    // The outer array is the argument list and the inner one the empty role list. Held roles are
    // dropped.
    deliver("onGetRoleList", Json::array({Json::array()}));
    EXPECT_TRUE(userdata::data().RoleList.empty());
    ASSERT_EQ(platform::host::bridgeCalls().size(), 1u);
    // An empty list still sends the tags, as the user id in text form and an empty string, so old
    // tags do not linger.
    EXPECT_EQ(platform::host::bridgeCalls().back().args.dump(), R"(["42",""])");

    platform::host::clearBridgeCalls();
    // "junk" is no record and is skipped without costing the two good ones. Keys come from charId:
    // 5 holds id 50.
    deliver("onGetRoleList", Json::array({Json::array(
                                 {{{"id", 50}, {"charId", 5}}, {{"id", 90}, {"charId", 9}}, "junk"})}));
    EXPECT_EQ(userdata::data().RoleList.size(), 2u);
    EXPECT_EQ(userdata::data().RoleList[5]["id"], 50);
    EXPECT_EQ(userdata::data().RoleList[9]["id"], 90);
    ASSERT_EQ(platform::host::bridgeCalls().size(), 1u);
    const std::string tags = platform::host::bridgeCalls().back().args[1];
    // The order of the roles is left open, so both orders pass.
    EXPECT_TRUE(tags == "5,9," || tags == "9,5,") << tags;
}

TEST_F(roleHandler_records, addsAndUpdatesReplaceTheRecordUnderItsCharId) {
    // The mark exists only in the old record, so its absence afterwards shows a replacement and
    // not a merge.
    hold(1, 7, {{"mark", true}});
    deliver("onAddRole", {{{"id", 1}, {"charId", 7}, {"name", "a"}}});
    EXPECT_FALSE(userdata::data().RoleList[7].contains("mark"));
    deliver("onAddRoleSucceed", {{{"id", 3}, {"charId", 8}}});
    EXPECT_EQ(userdata::data().RoleList[8]["id"], 3);
    // A record without a whole charId is skipped.
    deliver("onAddRole", {{{"id", 4}, {"charId", "x"}}});
    EXPECT_EQ(userdata::data().RoleList.size(), 2u);

    // The key may come as text: "205" is filed under the number 205. Unlike the add messages
    // above, an update raises an event.
    deliver("onUpdateRoleInfo", {"205", {{"id", 6}, {"charId", 205}}});
    EXPECT_EQ(userdata::data().RoleList[205]["id"], 6);
    EXPECT_EQ(log, (std::vector<std::string>{"ON_ROLE_INFO_CHANGE [205]"}));
}

TEST_F(roleHandler_records, noticesNameTheRoleByCharIdAndIgnoreRolesNotHeld) {
    hold(3, 30, {{"charmExp", 1}, {"dear", 2}});
    // 500 is the new value and not an increase: charmExp goes from 1 to 500, not 501.
    deliver("onAddRoleCharmExp", {30, 500});
    deliver("onDearChange", {30, 60});
    EXPECT_EQ(userdata::data().RoleList[30]["charmExp"], 500);
    EXPECT_EQ(userdata::data().RoleList[30]["dear"], 60);
    // The record id is no key of these notices; an unknown key adds nothing.
    deliver("onAddRoleCharmExp", {3, 700});
    deliver("onDearChange", {3, 70});
    deliver("onDearChange", {31, 70});
    EXPECT_EQ(userdata::data().RoleList.size(), 1u);
    EXPECT_EQ(userdata::data().RoleList[30]["charmExp"], 500);
    EXPECT_EQ(userdata::data().RoleList[30]["dear"], 60);
    // One event for the one accepted charm change; the intimacy notices raise none of the recorded
    // events.
    EXPECT_EQ(log, (std::vector<std::string>{"CHANGE_ROLE_CHARM_EXP [30]"}));
}

TEST_F(roleHandler_records, stonesSwitchesAndFund) {
    // Counts are brought into range and not refused: 2,000,000 becomes kHeldMax and -1 becomes 0.
    // The text "4" is read as 4, while the key "x" is no id and is dropped.
    deliver("onGetStoneList", {{{"3", 2}, {"5", "4"}, {"x", 1}, {"6", 2'000'000}, {"8", -1}}});
    EXPECT_EQ(userdata::data().stoneList,
              (userdata::IdCountMap{{3, 2}, {5, 4}, {6, userdata::kHeldMax}, {8, 0}}));
    // A count of zero is stored under the stone's id, here sent as text.
    deliver("onChangeStoneNum", {"7", 0});
    EXPECT_EQ(userdata::data().stoneList[7], 0);

    // A missing switch map starts empty; only the switches named change.
    deliver("onPushSwitchChange", {{{"1", true}, {"2", true}, {"3", false}}});
    deliver("onPushSwitchChange", {{{"2", false}}});
    EXPECT_EQ(userdata::data().UserInfo.field("pushSwitch"),
              (Json{{"1", true}, {"2", false}, {"3", false}}));
    // An empty string in place of the map counts as no map, so the result holds just the switch
    // that was sent.
    userdata::data().UserInfo.record["pushSwitch"] = "";
    deliver("onPushSwitchChange", {{{"2", true}}});
    EXPECT_EQ(userdata::data().UserInfo.field("pushSwitch"), (Json{{"2", true}}));

    // Buying carries no arguments and sets the field to 1; the later answer stores the number it
    // brings.
    deliver("onBuyFinancing", Json::array());
    EXPECT_EQ(userdata::data().UserInfo.field("financing"), 1);
    deliver("onGetFinancingSucceed", {3});
    EXPECT_EQ(userdata::data().UserInfo.field("financing"), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"ON_BUY_FINANCING", "ON_GET_FINANCING_SUCCEED"}));
}

TEST_F(roleHandler_records, exploreResultHandsAnOldListThatLaterChangesDoNotReach) {
    userdata::data().UserInfo.record["explore"] = {{"roleList", {{{"roleId", 3}}}}};
    Json seenOld;
    // The list before the message is the event's first argument. seenOld is captured by reference,
    // so this event must not be raised after the test body ends.
    logic::event::listen("EXPLORE_RESULT_SUCCEED",
                         [&seenOld](const std::vector<Json>& args) { seenOld = args.at(0); });
    // Brings a new list with roleId 0, while the listener must receive the earlier one with roleId
    // 3.
    deliver("onExploreResultSucceed", {{{{"roleId", 0}}}, "ok"});
    userdata::data().UserInfo.record["explore"]["roleList"][0]["roleId"] = 9;
    EXPECT_EQ(seenOld, (Json{{{"roleId", 3}}}));
    EXPECT_EQ(log.size(), 1u);

    // A start replaces the list, also when the character record held no exploration yet.
    userdata::data().UserInfo.record.erase("explore");
    deliver("onExploreSucceed", Json::array({Json::array({{{"roleId", 4}}})}));
    EXPECT_EQ(userdata::data().UserInfo.field("explore")["roleList"], (Json{{{"roleId", 4}}}));
    EXPECT_EQ(log.back(), "EXPLORE_SUCCEED");
}

TEST_F(roleHandler_records, anUpdateThatIsNotARecordChangesNothing) {
    hold(1, 7, {{"mark", true}});
    // A valid key with a body that is no record.
    deliver("onUpdateRoleInfo", {7, "junk"});
    // The reverse case: a proper object, but "7.5" is no whole number. It must not be cut down to
    // 7, which would overwrite the held role.
    deliver("onUpdateRoleInfo", {"7.5", Json::object()});
    EXPECT_EQ(userdata::data().RoleList.size(), 1u);
    EXPECT_TRUE(userdata::data().RoleList[7].contains("mark"));
    EXPECT_TRUE(log.empty());
}

TEST_F(roleHandler_teams, teamKeysBecomeNumbersAndUpdatesPushTheirOwnEvent) {
    Json teams = Json::object();
    for (int team = 1; team <= 8; ++team)
        teams[std::to_string(team)] = {{"badgeList", {team, 0, 0, 0}}, {"roleList", {0, 0}}};
    // Well formed apart from its key, so the key alone is the reason it is dropped and eight teams
    // remain.
    teams["x"] = {{"badgeList", {0, 0, 0, 0}}, {"roleList", {0, 0}}};
    deliver("onGetTeamList", Json::array({teams}));
    ASSERT_EQ(userdata::data().newTeamList.size(), 8u);
    for (int team = 1; team <= 8; ++team) {
        EXPECT_EQ(userdata::data().newTeamList[team]["badgeList"][0], team);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"ON_GET_TEAM_LIST"}));

    log.clear();
    const Json body = {{"badgeList", {1, 0, 0, 0}}, {"roleList", {5, 0}}};
    // Team 8 has its own event, which carries the whole record; team 3 raises the other one, which
    // carries just the number.
    deliver("onUpdateTeamSucceed", {8, body});
    deliver("onUpdateTeamSucceed", {3, body});
    EXPECT_EQ(userdata::data().newTeamList[8], body);
    EXPECT_EQ(userdata::data().newTeamList[3], body);
    EXPECT_EQ(log, (std::vector<std::string>{"ON_UPDATE_TEAM_EIGHT [" + body.dump() + "]",
                                             "ON_UPDATE_TEAM_OTHER [3]"}));
}

TEST_F(roleHandler_teams, aBodyThatIsNotATeamRecordIsRefusedAndTheOldTeamKept) {
    const Json old = {{"badgeList", {1, 0, 0, 0}},
                      {"roleList", {5, 0}},
                      {"stoneList", Json::array()},
                      {"slaveRoleId", 0}};
    // Builds a variation of the valid team with one field replaced, or removed when the value is
    // nullopt.
    const auto changed = [&old](const char* field, std::optional<Json> value) {
        Json body = old;
        // Makes the body differ from the old team, so a stored body can be told from a kept one.
        // It comes before the change below, which may replace or remove this same field.
        body["badgeList"] = {2, 0, 0, 0};
        if (value) {
            body[field] = *value;
        } else {
            body.erase(field);
        }
        return body;
    };
    // One body with the verdict expected from both the single update and the full list.
    struct Case {
        const char* what;
        Json body;
        bool stored;
    };
    const Case cases[] = {
        {"null", Json(), false},
        {"a number", 3, false},
        {"a list", Json::array({2, 0, 0, 0}), false},
        {"no badgeList", changed("badgeList", std::nullopt), false},
        {"badgeList not a list", changed("badgeList", "2,0,0,0"), false},
        {"no roleList", changed("roleList", std::nullopt), false},
        {"roleList not a list", changed("roleList", 5), false},
        {"stoneList not a list", changed("stoneList", Json::object()), false},
        {"slaveRoleId not a number", changed("slaveRoleId", "x"), false},
        // Entries are the team check's to mend; the two lesser fields may be left out.
        {"a null entry", changed("badgeList", Json{2, nullptr, 0, 0}), true},
        {"no stoneList", changed("stoneList", std::nullopt), true},
        {"no slaveRoleId", changed("slaveRoleId", std::nullopt), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A stored body must come back unaltered, null entry included; after a refusal the old
        // team must be there.
        const Json expected = c.stored ? c.body : old;
        // Starts each case from the old team, since an accepted body would otherwise carry over.
        userdata::data().newTeamList = {{3, old}};
        log.clear();
        deliver("onUpdateTeamSucceed", {3, c.body});
        EXPECT_EQ(userdata::data().newTeamList[3], expected) << "update";
        EXPECT_EQ(log.size(), c.stored ? 1u : 0u) << "no event for a refused body";

        // A new list keeps the old record of a refused team; a team it never had stays absent.
        userdata::data().newTeamList = {{3, old}};
        Json teams = Json::object();
        // One list covers three situations: team 3 is already held, team 4 is not, and team 5 is
        // valid whatever the case.
        teams["3"] = c.body;
        teams["4"] = c.body;
        teams["5"] = old;
        deliver("onGetTeamList", Json::array({teams}));
        EXPECT_EQ(userdata::data().newTeamList[3], expected) << "list";
        // With nothing older to fall back on, a refused team 4 gets no entry at all.
        EXPECT_EQ(userdata::data().newTeamList.contains(4), c.stored) << "list";
        // One refused body must not cost the other teams in the same list.
        EXPECT_EQ(userdata::data().newTeamList[5], old);
    }
}

TEST_F(roleHandler_teams, oldTeamKeepsEmptySlotsEmpty) {
    // The leader is kept apart from the list. The 0 in t2 becomes null at index 1 instead of being
    // left out, so t3 stays at index 2.
    deliver("setTeamSucceed", {{{"leader", 4}, {"t1", 5}, {"t2", 0}, {"t3", 6}}});
    const auto& team = userdata::data().Team;
    EXPECT_EQ(team.leaderId, 4);
    ASSERT_EQ(team.list.size(), 3u);
    EXPECT_EQ(team.list[0], 5);
    EXPECT_TRUE(team.list[1].is_null());
    EXPECT_EQ(team.list[2], 6);
    EXPECT_EQ(log, (std::vector<std::string>{"OPEN_FUNCTION_CHANGE"}));
}

TEST_F(roleHandler_skills, passiveAnswersNameTheRoleByItsId) {
    // Here the messages name the role by id 4, and the record is read back under charId 40.
    hold(4, 40, {{"passiveSkill", {"11:1"}}, {"passiveSp", 20}});
    deliver("onOpenPassiveSlotSucceed", {4, {"11:1", "12:1"}, 10});
    EXPECT_EQ(userdata::data().RoleList[40]["passiveSkill"], (Json{"11:1", "12:1"}));
    EXPECT_EQ(userdata::data().RoleList[40]["passiveSp"], 10);
    // The last event carries the skills before and after, so the old list must be taken before the
    // record is overwritten. The difference, 12:1, is the slot just opened.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "PASSIVE_SP_CHANGE [4]", R"(REFRESH_PASSIVE_SKILL [4,["11:1","12:1"]])",
                       R"(NEW_SKILL_GET [["11:1"],["11:1","12:1"]])"}));

    log.clear();
    // The event carries the gain: the role stands at 10 after opening the slot, so 30 gives 20.
    deliver("onChangeRolePassiveSpSucceed", {4, 30});
    // The same value again gives a gain of 0, and the event is still raised.
    deliver("onChangeRolePassiveSpSucceed", {4, 30});
    // The charId is not the key of these answers.
    deliver("onChangeRolePassiveSpSucceed", {40, 90});
    deliver("onResetPassiveSlotSucceed", {40, Json::array(), 0});
    EXPECT_EQ(userdata::data().RoleList[40]["passiveSp"], 30);
    EXPECT_EQ(log,
              (std::vector<std::string>{"PASSIVE_SP_CHANGE [4,20]", "PASSIVE_SP_CHANGE [4,0]"}));
}

TEST_F(roleHandler_skills, wishSpAddsOnOpenAndIsSetOnUpgrade) {
    hold(2, 20, {{"usedSp", 0}, {"equipList", Json::array()}});
    const Json wish = {{"tid", 3}, {"lv", 1}};
    // Opening adds its cost to usedSp: 0 + 10 = 10, then 10 + 15 = 25.
    deliver("onOpenWishSucceed", {20, 1, wish, 10});
    deliver("onOpenWishSucceed", {20, 2, wish, 15});
    EXPECT_EQ(userdata::data().RoleList[20]["usedSp"], 25);
    // An upgrade brings the new total, so usedSp becomes 30 and not 55.
    deliver("onUpgradeWishSucceed", {20, 2, {{"tid", 3}, {"lv", 2}}, 30});
    EXPECT_EQ(userdata::data().RoleList[20]["usedSp"], 30);
    // Washing swaps the wish in the slot and carries no points, so usedSp stays at 30.
    deliver("onWashWishSucceed", {20, 1, {{"tid", 4}, {"lv", 1}}});
    EXPECT_EQ(userdata::data().RoleList[20]["usedSp"], 30);
    // Slots count from 1 and the list from 0, so slot 1 is the first entry.
    EXPECT_EQ(userdata::data().RoleList[20]["equipList"],
              (Json{{{"tid", 4}, {"lv", 1}}, {{"tid", 3}, {"lv", 2}}}));
    // The list holds two entries so far; slot 3 makes it grow by one to take 77.
    deliver("onEquipWishSucceed", {20, 3, 77});
    // The slot is set to 0 and not erased, because erasing would move slots 2 and 3 forward.
    deliver("onUnequipWishSucceed", {20, 1});
    EXPECT_EQ(userdata::data().RoleList[20]["equipList"],
              (Json{0, {{"tid", 3}, {"lv", 2}}, 77}));
    // Wish answers carry the charId; the record id, or a slot outside 1..4, changes nothing.
    deliver("onOpenWishSucceed", {2, 1, wish, 5});
    deliver("onOpenWishSucceed", {20, 5, wish, 5});
    EXPECT_EQ(userdata::data().RoleList[20]["usedSp"], 30);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "ON_OPEN_WISH_SUCCESSED [1]", "ON_OPEN_WISH_SUCCESSED [2]",
                       "ON_UPGRADE_WISH_SUCCEED [2]", "ON_WASH_WISH_SUCCEED",
                       "ON_EQUIP_WISH_SUCCEED [3,77]", "ON_UNEQUIP_WISH_SUCCEED [1]"}));
}

TEST_F(roleHandler_failures, eachFailureShowsTheServersTextAndChangesNothing) {
    hold(1, 10, {{"usedSp", 3}});
    // A copy, not a reference, so that a change to the held role would show in the comparison.
    const Json before = userdata::data().RoleList[10];
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"onChangeRoleExpFailed", {"alert 失败"}},
        {"onUpdateTeamFailed", {"alert 失败"}},
        {"onOpenPassiveSlotFailed", {"alert 失败"}},
        {"onResetPassiveSlotFailed", {"alert 失败"}},
        {"onChangeRolePassiveSpFailed", {"alert 失败"}},
        {"onOpenWishFailed", {"alert 失败"}},
        {"onUpgradeWishFailed", {"alert 失败"}},
        {"onExploreFailed", {"alert 失败"}},
        {"onExploreResultFailed", {"alert 失败"}},
        {"onGetFinancingFailed", {"alert 失败"}},
        {"onWashWishFailed", {}},
        {"setTeamFailed", {}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        log.clear();
        // Each case sends the same text. The last two messages of the table must be taken in
        // silence, so their expected log is empty.
        deliver(name, {"失败"});
        EXPECT_EQ(log, expected);
        EXPECT_EQ(userdata::data().RoleList.size(), 1u);
        EXPECT_EQ(userdata::data().RoleList[10], before);
        EXPECT_TRUE(userdata::data().newTeamList.empty());
    }
}

// Covers the round trip of the level-up button: pressing it switches it off, and the refusal must
// switch it on again or the player could not retry.
TEST_F(roleHandler_failures, aRefusedGrantGivesTheLevelUpButtonBack) {
    hold(1, 10, {{"exp", 0}});
    // Set before the scene is created, so that the press below finds experience to grant.
    userdata::data().UserInfo.setExpContainerExp(50);
    const platform::engine::NodePtr hub = platform::engine::Node::create();
    scene::roleUpgrade::create(hub, {});
    // Held separately so the same button can be checked before and after the refusal.
    const auto button = scene::roleUpgrade::state().widget.at("btn")->obj;
    scene::roleUpgrade::onUpgrade("releaseUp");
    // Checked first, because a button that was never switched off would make the final check pass
    // for nothing.
    ASSERT_FALSE(button->isTouchEnabled()) << "held while the grant is out";
    deliver("onChangeRoleExpFailed", {"神力不足"});
    EXPECT_EQ(log, (std::vector<std::string>{"alert 神力不足"}));
    EXPECT_TRUE(button->isTouchEnabled());
    // The scene's state is not part of the fixture, so it is closed here and not left to the next
    // test.
    scene::roleUpgrade::exit();
}

// Starting an exploration and collecting its result wait on the same request, so a refusal of
// either must release it.
TEST_F(roleHandler_failures, aRefusedExplorationGivesTheExplorationButtonBack) {
    const platform::engine::NodePtr hub = platform::engine::Node::create();
    for (const char* name : {"onExploreFailed", "onExploreResultFailed"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(scene::explore::create(hub, std::nullopt));
        // Puts the request into the waiting state directly, without pressing the button, so no
        // role has to be chosen first.
        scene::kit::send(scene::explore::state().request, "explore", {});  // a sent request
        log.clear();
        deliver(name, {"探索失败"});
        EXPECT_EQ(log, (std::vector<std::string>{"alert 探索失败"}));
        // The request must stop waiting as well as show the alert; while it waits the button stays
        // held.
        EXPECT_FALSE(scene::kit::waiting(scene::explore::state().request));
        // Closes the scene so that the second pass creates it anew, with nothing waiting.
        scene::explore::exit();
    }
}

}  // namespace
