// The badge handlers, driven through the host's entry as the server sends them: the badge and
// crystal records they keep, the events they push, the boxes they show and what they hand to the
// screens, open or closed.
#include "handler/badge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/gamedata.h"
#include "handlerFixture.h"
#include "logic/badgeRequests.h"
#include "platform/engine/console.h"
#include "scene/badgeCreate.h"
#include "scene/badgeEquip.h"
#include "scene/badgeStreng.h"
#include "scene/goldExchange.h"
#include "scene/random.h"
#include "scene/sceneManager.h"

namespace {

namespace userdata = logic::userdata;
using userdata::data;

// Boxes and recorded events go into the one inherited log, so comparing it checks both what
// happened and in which order. Each test sets up the records it needs in the shared user data and
// then delivers messages by name.
class badgeHandler : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        popup::Screens screens;
        screens.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
            // A box with its own button text is logged as "alert text [ok|cancel]", one without as
            // "alert text"; that is how the tests tell an offer from a plain notice.
            std::string line = "alert " + text;
            if (box.okStr) line += " [" + *box.okStr + "|" + box.cancelStr.value_or("") + "]";
            log.push_back(line);
            // Keeps the whole box, so that a test can press its button by calling okFunc.
            lastBox = box;
        };
        popup::install(std::move(screens));
        registerModule(handler::badge::exports());
        // Events outside this list leave no trace in the log, so an empty log means none of these
        // was pushed.
        record({"OPEN_FUNCTION_CHANGE", "ON_GET_BADGE_LIST", "REFRESH_FRAGMENT_NUM",
                "LOADINGMIN_CHANGE", "LOADINGMIN_CHANGE_NOW", "BADGE_MAX_CNT_CHANGE",
                "ITEM_MAX_CNT_CHANGE"});
    }
    popup::MessageBox lastBox;
};

using badgeHandler_lists = badgeHandler;

TEST_F(badgeHandler_lists, theFullListReplacesAndZeroesBreakTimeAnAddedBadgeKeepsIt) {
    // A badge the server's list does not name; it must be gone afterwards.
    data().BadgeList = {{99, Json{{"id", 99}}}};
    // Just the first entry survives: the others have no id, a fractional id, or are no record at
    // all.
    const Json list = Json::array({Json{{"id", "12"}, {"tid", "3"}, {"exp", 40}, {"breakTime", 2}},
                                   Json{{"tid", 4}}, Json{{"id", 1.5}}, "junk"});
    deliver("onGetBadgeList", Json::array({list}));
    ASSERT_EQ(data().BadgeList.size(), 1u);
    const Json& kept = data().BadgeList.at(12);
    EXPECT_EQ(kept["id"], 12);
    EXPECT_EQ(kept["tid"], 3);  // texts holding numbers are numbers from here on
    // The list sent 2; a full list sets it to zero, while the single added badge below keeps the 2
    // it was sent.
    EXPECT_EQ(kept["breakTime"], 0);

    deliver("onAddBadgeSucceed", Json::array({Json{{"id", 12}, {"tid", 5}, {"breakTime", 2}}}));
    EXPECT_EQ(data().BadgeList.at(12)["tid"], 5);
    EXPECT_EQ(data().BadgeList.at(12)["breakTime"], 2);
    // Without an id the record is dropped and no event follows, which is why the log below ends
    // with a single OPEN_FUNCTION_CHANGE after the list's two events.
    deliver("onAddBadgeSucceed", Json::array({Json{{"tid", 5}}}));
    EXPECT_EQ(data().BadgeList.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"OPEN_FUNCTION_CHANGE", "ON_GET_BADGE_LIST",
                                             "OPEN_FUNCTION_CHANGE"}));
}

// The equipment is a list from slot 1 or a record by slot; a text or a number there is refused with
// the record, and the field is named.
TEST_F(badgeHandler_lists, aBadgeWhoseEquipmentIsNotAListIsRefused) {
    struct Case {
        const char* what;
        Json equipList;
        bool kept;
    };
    // A null equipList passes like a missing one would have to be told apart by the reader: it is
    // kept as null, not turned into an empty list.
    const Case cases[] = {{"a list", Json::array({3, 0}), true},
                          {"a record by slot", Json{{"1", 3}}, true},
                          {"null", Json(), true},
                          {"a text", "3,0", false},
                          {"a number", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* message : {"onGetBadgeList", "onAddBadgeSucceed"}) {
            // Cleared for each message, so a badge found afterwards came from this delivery and
            // not from the previous one.
            data().BadgeList.clear();
            const Json badge{{"id", 12}, {"tid", 3}, {"equipList", c.equipList}};
            platform::engine::CapturedLines printed;
            // The first message carries a list of badges and the second a bare badge; the outer
            // array is the parameter list in both.
            deliver(message, Json::array({std::string(message) == "onGetBadgeList"
                                              ? Json::array({badge})
                                              : badge}));
            EXPECT_EQ(data().BadgeList.count(12), c.kept ? 1u : 0u) << message;
            EXPECT_EQ(printed.contains(std::string(message) +
                                       ": badge record whose equipList is not a list, dropped"),
                      !c.kept)
                << printed.joined();
            if (c.kept) {
                // The equipment is stored in the shape it was sent, list, record or null, so code
                // reading it has to cope with each.
                EXPECT_EQ(data().BadgeList.at(12)["equipList"], c.equipList);
            }
        }
    }
}

TEST_F(badgeHandler_lists, anEmptyListStillPushesBothEventsAndGarbageKeepsTheList) {
    data().BadgeList = {{99, Json{{"id", 99}}}};
    // The parameter is a text instead of a list, so the message is ignored as a whole: the old
    // badges stay and no event is pushed.
    deliver("onGetBadgeList", Json::array({"garbage"}));
    EXPECT_EQ(data().BadgeList.size(), 1u);
    EXPECT_TRUE(log.empty());
    // The inner empty array is the list itself. It is a valid answer meaning no badges, so the old
    // ones go and both events are pushed.
    deliver("onGetBadgeList", Json::array({Json::array()}));
    EXPECT_TRUE(data().BadgeList.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"OPEN_FUNCTION_CHANGE", "ON_GET_BADGE_LIST"}));
}

TEST_F(badgeHandler_lists, crystalsAddUpByNumericTemplateAndZeroChangesNothing) {
    data().FragmentList = {{12, 3}};
    struct Case {
        Json tid, count;
    };
    // A zero template, a zero count, a template that is no number and a null count: each is
    // ignored without an event.
    for (const Case& c : std::vector<Case>{{0, 5}, {12, 0}, {"x", 5}, {12, Json()}}) {
        deliver("onAddBadgeFragment", {c.tid, c.count});
    }
    EXPECT_EQ(data().FragmentList, (userdata::IdCountMap{{12, 3}}));
    EXPECT_TRUE(log.empty());

    // Texts count as numbers and land on the existing key, so 3 + 4 gives 7 under 12; a text key
    // must not open a second entry.
    deliver("onAddBadgeFragment", {"12", "4"});
    // A template not held yet starts from nothing, so 7 gets 2.
    deliver("onAddBadgeFragment", {7, 2});
    EXPECT_EQ(data().FragmentList, (userdata::IdCountMap{{7, 2}, {12, 7}}));
    EXPECT_EQ(log, (std::vector<std::string>{"REFRESH_FRAGMENT_NUM", "REFRESH_FRAGMENT_NUM"}));
}

TEST_F(badgeHandler_lists, theCrystalListsTurnKeysAndValuesIntoNumbers) {
    // The second parameter is an array, whose positions from 0 become the keys: "3" goes under 0
    // and 9 under 1.
    deliver("onGetFragmentList", {Json{{"7", "30"}, {"12", 5}}, Json::array({"3", 9})});
    EXPECT_EQ(data().FragmentList, (userdata::IdCountMap{{7, 30}, {12, 5}}));
    ASSERT_TRUE(data().GotBadgeList);
    EXPECT_EQ(*data().GotBadgeList, (userdata::IdCountMap{{0, 3}, {1, 9}}));
    // An empty array stands for an empty map here and clears the crystals, while a record keeps
    // its own keys.
    deliver("onGetFragmentList", {Json::array(), Json{{"4", "8"}}});
    EXPECT_TRUE(data().FragmentList.empty());
    EXPECT_EQ(*data().GotBadgeList, (userdata::IdCountMap{{4, 8}}));
    EXPECT_EQ(log, (std::vector<std::string>{"LOADINGMIN_CHANGE", "REFRESH_FRAGMENT_NUM",
                                             "LOADINGMIN_CHANGE", "REFRESH_FRAGMENT_NUM"}));
}

using badgeHandler_answers = badgeHandler;

// The workshop is closed in these: the records must still come out right.
TEST_F(badgeHandler_answers, aStrengtheningIsWrittenAndItsMaterialsLeaveWithTheWorkshopClosed) {
    // Badge 1 is the one strengthened and badge 4 takes no part, so 4 must still be there at the
    // end.
    data().BadgeList = {{1, Json{{"id", 1}, {"exp", 10}, {"skillLv", 1}, {"atkAdd", 0}}},
                        {2, Json{{"id", 2}}},
                        {3, Json{{"id", 3}}},
                        {4, Json{{"id", 4}}}};
    // The note lists badge 1 among its own materials. It must not be consumed with them, or the
    // strengthened badge would vanish.
    logic::badgeRequests::noteStrength(1, {2, 3, 1});
    deliver("onStrengthBadgeSucceed",
            {Json{{"id", 1}, {"exp", "500"}, {"atkAdd", "lots"}, {"hpAdd", 7}, {"skillLv", 3}}, 1,
             false});
    const Json& badge = data().BadgeList.at(1);
    EXPECT_EQ(badge["exp"], 500);
    EXPECT_EQ(badge["atkAdd"], 0);   // not a number: left as it was
    // A field the held record lacked is added from the answer.
    EXPECT_EQ(badge["hpAdd"], 7);
    EXPECT_EQ(badge["skillLv"], 1);  // the skill did not rise
    // Badges 1 and 4 are left of the four.
    EXPECT_EQ(data().BadgeList.size(), 2u);
    EXPECT_TRUE(data().BadgeList.count(4));

    // The open workshop plays the record as it was (its own tests follow the answer there).
    EXPECT_EQ(log, (std::vector<std::string>{"LOADINGMIN_CHANGE_NOW", "OPEN_FUNCTION_CHANGE"}));
    // The answer has used up the note, so a repeated answer would find no materials to remove.
    EXPECT_FALSE(logic::badgeRequests::takeStrength());
}

// Requests still unanswered keep a note each: an answer takes the note of the badge it names,
// the oldest first, and the server's whole list drops them all.
TEST_F(badgeHandler_answers, everyRequestKeepsItsNoteUntilItsAnswerOrTheWholeList) {
    data().BadgeList = {{1, Json{{"id", 1}}}, {2, Json{{"id", 2}}}, {3, Json{{"id", 3}}},
                        {4, Json{{"id", 4}}}, {5, Json{{"id", 5}}}};
    // Two notes for badge 1 with one for badge 4 between them, so that matching by badge and
    // matching by age give different results.
    logic::badgeRequests::noteStrength(1, {2});
    logic::badgeRequests::noteStrength(4, {5});
    logic::badgeRequests::noteStrength(1, {3});
    // The answer names badge 4, so its material 5 goes, although the note for badge 1 with
    // material 2 is older.
    deliver("onStrengthBadgeSucceed", {Json{{"id", 4}, {"exp", 10}}, 1, false});
    EXPECT_FALSE(data().BadgeList.count(5));
    EXPECT_TRUE(data().BadgeList.count(2));
    // Of the two notes for badge 1 the older one is taken: 2 goes, and 3 stays for the answer
    // still to come.
    deliver("onStrengthBadgeSucceed", {Json{{"id", 1}, {"exp", 10}}, 1, false});
    EXPECT_FALSE(data().BadgeList.count(2));
    EXPECT_TRUE(data().BadgeList.count(3));

    // The second strengthening note is still waiting here, so the whole list has a note of each
    // kind to drop.
    logic::badgeRequests::noteBreakThrough(1, {3});
    // Badge 3 is in the list the server sends, so a note left over would later remove a badge that
    // is really held.
    deliver("onGetBadgeList", Json::array({Json::array({Json{{"id", 1}}, Json{{"id", 3}}})}));
    EXPECT_FALSE(logic::badgeRequests::takeStrength());
    EXPECT_FALSE(logic::badgeRequests::takeBreakThrough());
}

TEST_F(badgeHandler_answers, aStrengtheningOfABadgeNotHeldChangesNothing) {
    data().BadgeList = {{2, Json{{"id", 2}}}};
    logic::badgeRequests::noteStrength(1, {2});
    deliver("onStrengthBadgeSucceed", {Json{{"id", 1}, {"exp", 500}}, 1, true});
    // Neither is a record made for badge 1 nor is material 2 consumed: the size stays 1.
    EXPECT_EQ(data().BadgeList.size(), 1u);
}

TEST_F(badgeHandler_answers, anAwakeningTurnsTheBadgeIntoItsNextTemplateAndTakesItsClaims) {
    std::string error;
    // The tables are needed because the answer brings no next template; it is looked up from the
    // badge's present one.
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    data().BadgeList = {{1, Json{{"id", 1}, {"tid", 1}, {"exp", 900}, {"breakTime", 1}}},
                        {5, Json{{"id", 5}}}};
    logic::badgeRequests::noteBreakThrough(1, {5});
    // The badge id comes as text and must still find the note and the record kept under the number
    // 1.
    deliver("onBreakThroughBadgeSucceed", {"1", 0});
    // Comparing the whole record also shows that no field was added: tid goes from 1 to 2, exp
    // from 900 to 0 and breakTime from 1 to 0.
    EXPECT_EQ(data().BadgeList.at(1), (Json{{"id", 1}, {"tid", 2}, {"exp", 0}, {"breakTime", 0}}));
    EXPECT_FALSE(data().BadgeList.count(5));
}

// The sale screen's part of the answer (its cells leave the grid) is followed in its own suite.
TEST_F(badgeHandler_answers, aSaleRemovesTheSoldBadgesAndShowsTheGold) {
    data().BadgeList = {{1, Json{{"id", 1}}}, {2, Json{{"id", 2}}}, {3, Json{{"id", 3}}}};
    // The number 1 and the text "3" both remove their badge; "x" is no id and is skipped without
    // spoiling the rest.
    deliver("onSellBadgeScueed", {Json::array({1, "3", "x"}), 250});
    EXPECT_EQ(data().BadgeList.size(), 1u);
    EXPECT_TRUE(data().BadgeList.count(2));
    EXPECT_EQ(log, (std::vector<std::string>{"alert 卖出成功,获得250金币"}));
}

TEST_F(badgeHandler_answers, pairingGoesToTheOpenScreenOrOntoTheRecords) {
    data().RoleList = {{7, Json{{"id", 7}, {"badgeId", 0}}}};
    data().BadgeList = {{3, Json{{"id", 3}, {"roleId", 0}}}};
    // With the screen closed the handler writes both sides itself. Role and badge point at each
    // other, so changing one alone would leave them disagreeing.
    deliver("onEquipBadgeSucceed", {"7", "3"});
    EXPECT_EQ(data().RoleList.at(7)["badgeId"], 3);
    EXPECT_EQ(data().BadgeList.at(3)["roleId"], 7);

    // Zero on both sides means unpaired.
    deliver("onUnEquipBadgeSucceed", {7, 3});
    EXPECT_EQ(data().RoleList.at(7)["badgeId"], 0);
    EXPECT_EQ(data().BadgeList.at(3)["roleId"], 0);

    // The open screen does the pairing (its own test follows the messages onto its pages).
    scene::badgeEquip::setOpen(true);
    // The open flag alone makes the handler leave the records untouched; they keep the zeros from
    // the step before.
    deliver("onEquipBadgeSucceed", {"7", "3"});
    EXPECT_EQ(data().RoleList.at(7)["badgeId"], 0);
    EXPECT_EQ(data().BadgeList.at(3)["roleId"], 0);
    // The pair is set by hand, because the equip message above wrote nothing and an unpairing that
    // wrongly touched the records would not show on zeros.
    data().RoleList.at(7)["badgeId"] = 3;
    data().BadgeList.at(3)["roleId"] = 7;
    deliver("onUnEquipBadgeSucceed", {7, 3});
    EXPECT_EQ(data().RoleList.at(7)["badgeId"], 3);
    EXPECT_EQ(data().BadgeList.at(3)["roleId"], 7);
}

TEST_F(badgeHandler_answers, aCreationStoresTheCrystalsLeftAndTellsTheScreen) {
    data().FragmentList = {{12, 80}};
    // The number sent is what is left, not what was spent: 80 becomes 30, not 50.
    deliver("onExchangeBadgeSucceed", {"12", 30});
    EXPECT_EQ(data().FragmentList.at(12), 30);
    // The screen counts the badge as obtained with the crystals left, open or not.
    EXPECT_EQ(scene::badgeCreate::state().crystals.at(12), 30);
    EXPECT_TRUE(scene::badgeCreate::state().obtained.count(12));
}

TEST_F(badgeHandler_answers, drawsSetTheCountersOfTheirCurrency) {
    struct Case {
        int type;
        std::int64_t gold, diamond;
    };
    // Type 1 counts on the gold side, types 2 and 3 on the diamond side; the other counter must
    // stay at 0.
    for (const Case& c : std::vector<Case>{{1, 4, 0}, {2, 0, 4}, {3, 0, 4}}) {
        // Both counters start from zero in each round, so a 4 left by the previous draw cannot
        // pass for this one's.
        data().UserInfo.setGoldRandomCnt(0);
        data().UserInfo.setDiamondRandomCnt(0);
        deliver("onRandomBadgeSucceed", {c.type, 3, 4, 5000, Json::array({4}),
                                         Json::array({Json{{"type", 0}, {"tid", 1}, {"num", 1}}})});
        EXPECT_EQ(data().UserInfo.goldRandomCnt(), c.gold) << c.type;
        EXPECT_EQ(data().UserInfo.diamondRandomCnt(), c.diamond) << c.type;
        // The time follows the same choice of currency as the counter.
        EXPECT_EQ(c.type == 1 ? data().UserInfo.goldRandomTime()
                              : data().UserInfo.diamondRandomTime(),
                  5000);
        ASSERT_TRUE(scene::random::lastDraw());
        // The draw is kept with its six parameters, not just the rewards.
        EXPECT_EQ(scene::random::lastDraw()->size(), 6u);
    }
    EXPECT_EQ(log, (std::vector<std::string>(3, "LOADINGMIN_CHANGE_NOW")));
}

TEST_F(badgeHandler_answers, capacityPurchasesShowTheNumberAsSentAndStoreIt) {
    // One capacity is sent as a number and the other as text; both must be stored as numbers and
    // shown in the box.
    deliver("onBuyMaxBadgeCntSucceed", Json::array({30}));
    deliver("onBuyMaxItemCntSucceed", Json::array({"60"}));
    EXPECT_EQ(data().UserInfo.badgeMaxCnt(), 30);
    EXPECT_EQ(data().UserInfo.itemMaxCnt(), 60);
    // For each purchase the box comes first, then the event of its own capacity, then the loading
    // event.
    EXPECT_EQ(log, (std::vector<std::string>{"alert 购买成功，幻神容量已扩充至30个",
                                             "BADGE_MAX_CNT_CHANGE", "LOADINGMIN_CHANGE_NOW",
                                             "alert 购买成功，道具容量已扩充至60个",
                                             "ITEM_MAX_CNT_CHANGE", "LOADINGMIN_CHANGE_NOW"}));
}

TEST_F(badgeHandler_answers, theRandomTeamPutsTheFirstRoleAndBadgeInTeamOne) {
    // The first one is the lowest id, not the first written here, so role 4 and badge 20 are
    // expected.
    data().RoleList = {{9, Json::object()}, {4, Json::object()}};
    data().BadgeList = {{30, Json::object()}, {20, Json::object()}};
    deliver("randomTeamInfo", Json::array());
    // Five teams must exist even though one is filled, since the checks below read them with at.
    ASSERT_EQ(data().teamInfo.size(), 5u);
    EXPECT_EQ(data().teamInfo.at(1).at(1).role, 4);
    EXPECT_EQ(data().teamInfo.at(1).at(1).badge, 20);
    EXPECT_TRUE(data().teamInfo.at(2).empty());
}

using badgeHandler_failures = badgeHandler;

TEST_F(badgeHandler_failures, onlyTheExactTextsMakeTheirOffers) {
    // An added exclamation mark, or the trailing space further down, is enough to get the plain
    // notice. A change to the server's wording therefore silently loses the offer.
    deliver("onExchangeBadgeFailed", Json::array({"碎片数量不足!"}));
    deliver("onExchangeBadgeFailed", Json::array({"碎片数量不足"}));
    deliver("onRandomBadgeFailed", Json::array({"金币不足 "}));
    deliver("onRandomBadgeFailed", Json::array({"金币不足"}));
    // A failed draw pushes LOADINGMIN_CHANGE whether or not it makes an offer; a failed exchange
    // pushes nothing.
    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "alert 碎片数量不足!",
                  "alert 亲！幻神晶体数量不足哦~快去珍宝岛海扁宝箱君获得幻神晶体哦~ [去抽奖|关闭]",
                  "alert 金币不足 ", "LOADINGMIN_CHANGE", "alert 金币不足 [兑换|关闭]",
                  "LOADINGMIN_CHANGE"}));
    // The last box shown is the gold offer, so this is its button; calling an empty function would
    // throw.
    ASSERT_TRUE(lastBox.okFunc);
    // "兑换" opens the exchange over the running scene.
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    // Gives the scene change time to run before the button is pressed.
    advance(0.6);
    lastBox.okFunc();
    EXPECT_TRUE(scene::goldExchange::isOpen());
}

TEST_F(badgeHandler_failures, aRefusedStrengtheningReopensTheWorkshopAndConsumesNothing) {
    data().BadgeList = {{1, Json{{"id", 1}}}, {2, Json{{"id", 2}}}};
    logic::badgeRequests::noteStrength(1, {2});
    // Puts the workshop into the locked state, so the true below must come from the handler.
    scene::badgeStreng::state().touchFlag = false;
    deliver("onStrengthBadgeFailed", Json::array({"金币不足"}));
    EXPECT_EQ(log, (std::vector<std::string>{"alert 金币不足", "LOADINGMIN_CHANGE_NOW"}));
    EXPECT_TRUE(scene::badgeStreng::state().touchFlag);
    EXPECT_EQ(data().BadgeList.size(), 2u);
    // The note of the refused request has to go, or the next answer for badge 1 would consume
    // materials of a request that never took place.
    EXPECT_FALSE(logic::badgeRequests::takeStrength());
    // These refusals show their text and push none of the recorded events, unlike the
    // strengthening above.
    for (const char* name : {"onSellBadgeFailed", "onEquipBadgeFailed", "onUnEquipBadgeFailed",
                             "onBreakThroughBadgeFailed"}) {
        log.clear();
        deliver(name, Json::array({"不行"}));
        EXPECT_EQ(log, (std::vector<std::string>{"alert 不行"})) << name;
    }
}

}  // namespace
