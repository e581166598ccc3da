/*
 * Drives the recruit handler with server answers and follows each one into the role records, the
 * message boxes and the scenes behind their buttons. The fixture replaces the message box with one
 * that logs its text and button labels and keeps the box, so a test can press a button after
 * deliver returns. Tests of records compare userdata and the log. Tests of ways start a scene,
 * press a button and look at which card or tab is open. Scene state lives outside the fixture, so
 * those tests set up or reset what they depend on.
 */
#include "handler/recruit.h"

#include <gtest/gtest.h>

#include "common/template/data/charmExp.h"
#include "common/template/data/gametemplate.h"
#include "handlerFixture.h"
#include "common/db.h"
#include "platform/host/host.h"
#include "scene/push.h"
#include "scene/pushlist.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"
#include "scene/main.h"
#include "scene/battlequest.h"
#include "support/table_rows.h"

namespace {

namespace userdata = logic::userdata;
namespace gt = common::template_::data::gametemplate;

// Shared by the three suite aliases below, which only group the tests by name.
class RecruitFixture : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        registerModule(handler::recruit::exports());
        record({"LOADINGMIN_CHANGE", "RECRUIT_SUCCEED", "CHANGE_ROLE_CHARM_EXP", "DEAR_EFFECT"});
        // The message boxes with their buttons.
        popup::Screens screens;
        // Labels are logged just when the box sets them, so "alert x" is a plain notice and "alert
        // x ok=a cancel=b" a choice. The lambda holds this, so the installed screens must not be
        // called once the fixture is gone.
        screens.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
            lastBox = box;
            log.push_back("alert " + text + (box.okStr ? " ok=" + *box.okStr : "") +
                          (box.cancelStr ? " cancel=" + *box.cancelStr : ""));
        };
        popup::install(std::move(screens));
    }
    // A held role whose record id (id) differs from the charId that keys it.
    Json& hold(std::int64_t id, std::int64_t charId) {
        // Assigns a fresh record, dropping whatever stood under charId, and returns a reference to
        // the one stored in RoleList.
        return userdata::data().RoleList[charId] = {{"id", id}, {"charId", charId}};
    }
    // A running scene for the small card to open on.
    void runScene() {
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        // Time has to pass after the change so that the scene is running before a card or banner
        // is put on it.
        advance(0.6);
    }
    // The confirm button of the last box shown.
    void confirm() {
        // An empty function would throw when called. A fatal assertion in a helper leaves the
        // helper alone, so the calling test goes on after a failure here.
        ASSERT_TRUE(lastBox.okFunc);
        lastBox.okFunc();
    }
    // A copy of the last box, which keeps its button functions callable after the handler has
    // returned.
    popup::MessageBox lastBox;
};

using recruitHandler_records = RecruitFixture;
using recruitHandler_boxes = RecruitFixture;
using recruitHandler_ways = RecruitFixture;

TEST_F(recruitHandler_records, ownRegistrationKeepsTheSloganUnlessTextArrives) {
    // Starting from null shows that the handler builds the record itself.
    userdata::data().selfRecruitInfo = Json();  // not yet a record
    deliver("onChangeRecruitStatusSucceed", {true, "来吧"});
    EXPECT_EQ(userdata::data().selfRecruitInfo, (Json{{"isOpen", true}, {"slogan", "来吧"}}));
    // A null text means no new slogan: isOpen turns false while the earlier slogan stays.
    deliver("onChangeRecruitStatusSucceed", {false, nullptr});
    EXPECT_EQ(userdata::data().selfRecruitInfo, (Json{{"isOpen", false}, {"slogan", "来吧"}}));
}

TEST_F(recruitHandler_records, recruitReplacesTheRoleAndResendsTheTags) {
    platform::host::setPlatformName("Android");
    userdata::data().UserInfo.setId(42);
    hold(1, 5);
    deliver("onRecruitSucceed", {{{"id", 2}, {"charId", 9}}});
    // The second answer has the same charId 9 with a new id 3, so it replaces the record: two
    // roles remain, 5 and 9.
    deliver("onRecruitSucceed", {{{"id", 3}, {"charId", 9}}});
    EXPECT_EQ(userdata::data().RoleList.size(), 2u);
    EXPECT_EQ(userdata::data().RoleList[9]["id"], 3);
    // One bridge call for each answer, so the tags go out again even when the set of charIds is
    // unchanged.
    ASSERT_EQ(platform::host::bridgeCalls().size(), 2u);
    const std::string tags = platform::host::bridgeCalls().back().args[1];
    // The order of the roles is left open, so both orders pass; each charId is followed by a
    // comma, the last one too.
    EXPECT_TRUE(tags == "5,9," || tags == "9,5,") << tags;
    EXPECT_EQ(log, (std::vector<std::string>{"RECRUIT_SUCCEED", "RECRUIT_SUCCEED"}));
}

TEST_F(recruitHandler_records, charmAnswersNameTheRoleByItsIdAndReadTheLevelTable) {
    gt::Registry registry;
    Json rows = Json::array();
    const std::int64_t exps[] = {0, 5000, 50000, 300000, 1000000, 3000000, 8000000, 20900000};
    // Level lv takes exps[lv - 1], so level 1 needs 0 and level 8 needs 20900000.
    for (int lv = 1; lv <= 8; ++lv) rows.push_back({{"id", lv}, {"exp", exps[lv - 1]}});
    registry.add(support::tableFromObjects(common::template_::data::charmExp::schema(), rows));
    // The table has to be in place before the first answer, because the handler looks up the charm
    // value by level.
    gt::adopt(std::move(registry));

    // Id and charId differ on purpose: the answers say 4, while the record is read back under 40.
    hold(4, 40);
    // The arguments are role id, level and intimacy. Level 1 gives charmExp 0 from the table, not
    // the level itself.
    deliver("onUpgradeRecruitSucceed", {4, 1, 30});
    EXPECT_EQ(userdata::data().RoleList[40]["charmExp"], 0);
    deliver("onUpgradeRecruitSucceed", {4, 8, 35});
    EXPECT_EQ(userdata::data().RoleList[40]["charmExp"], 20900000);
    EXPECT_EQ(userdata::data().RoleList[40]["recruitDear"], 35);
    // A level the table lacks, or the charId in place of the id, changes nothing.
    deliver("onUpgradeRecruitSucceed", {4, 9, 1});
    deliver("onUpgradeRecruitSucceed", {40, 2, 1});
    EXPECT_EQ(userdata::data().RoleList[40]["charmExp"], 20900000);
    // Two events for each of the two accepted answers; the two ignored ones add none.
    EXPECT_EQ(log, (std::vector<std::string>{"CHANGE_ROLE_CHARM_EXP [4]", "DEAR_EFFECT [4]",
                                             "CHANGE_ROLE_CHARM_EXP [4]", "DEAR_EFFECT [4]"}));

    log.clear();
    // Both values are stored as sent, with no table lookup: 120 in fixRate and 777 in
    // parentCharmExp. The alert comes before the event.
    deliver("onSyncRecruit", {4, 120, 777});
    EXPECT_EQ(userdata::data().RoleList[40]["fixRate"], 120);
    EXPECT_EQ(userdata::data().RoleList[40]["parentCharmExp"], 777);
    EXPECT_EQ(log, (std::vector<std::string>{"alert 突破成功", "CHANGE_ROLE_CHARM_EXP [4]"}));
}

TEST_F(recruitHandler_records, believerIsCountedAndStoredWithABannerUnlessTheCentreIsOpen) {
    ASSERT_TRUE(logic::db::startDatabases());
    userdata::data().UserInfo.setId(10);
    // bePushCharId equals the player's own id 10, so the entry tells this player that 甲 recruited
    // them.
    const Json entry = {{"bePushCharId", 10}, {"messageId", 1}, {"charId", 7},
                        {"mType", 3},         {"time", 1000},   {"charName", "甲"}};
    runScene();  // the banner shows over the running scene
    deliver("onAddBeliever", {3, entry});
    // The first argument is the new total and is set, not added: 3 and then 4, where adding would
    // give 7.
    EXPECT_EQ(userdata::data().UserInfo.believer(), 3);
    EXPECT_EQ(scene::push::shown(), std::optional<std::string>("玩家甲招募了你"));
    EXPECT_EQ(userdata::data().pushMessageCache.size(), 1u);

    // Clears the first banner, so that a banner seen below could only come from the second
    // message.
    scene::push::reset();
    ASSERT_TRUE(scene::pushlist::create());  // the message center is open
    Json second = entry;
    // A new messageId makes this a second message, and the cache grows to two although no banner
    // is shown.
    second["messageId"] = 2;
    deliver("onAddBeliever", {4, second});
    EXPECT_EQ(userdata::data().UserInfo.believer(), 4);
    EXPECT_FALSE(scene::push::shown());
    EXPECT_EQ(userdata::data().pushMessageCache.size(), 2u);
}

// Two refusal texts are recognised and swapped for a longer text with two buttons; the other texts
// are shown as they came. For onResruit the number picks the text, and the unlisted 2 gives an
// empty one, hence the two spaces in its expected line.
TEST_F(recruitHandler_boxes, failuresAndCodesShowTheirBox) {
    hold(1, 10);
    const Json before = userdata::data().RoleList;
    const std::vector<std::pair<std::pair<std::string, Json>, std::string>> cases = {
        {{"onUpgradeRecruitFailed", "金币不够"}, "alert 金币不够"},
        {{"onRecruitFailed", "对方拒绝"}, "alert 对方拒绝"},
        {{"onRecruitFailed", "亲密度不足"},
         "alert 亲！亲密度还不够，无法招募！送使者礼物可以增加亲密度哦！ ok=送礼 cancel=关闭"},
        {{"onRecruitFailed", "金币不足"},
         "alert 亲！您的金币好像不太够哦~多赚点后再来吧~ ok=打怪赚钱 cancel=关闭"},
        {{"onResruit", 1}, "alert 招募成功 ok=确认 cancel=返回"},
        {{"onResruit", -3}, "alert 对方未开放招募或已关闭招募 ok=确认 cancel=返回"},
        {{"onResruit", 2}, "alert  ok=确认 cancel=返回"},
    };
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(message.first + " " + message.second.dump());
        log.clear();
        deliver(message.first, Json::array({message.second}));
        // The whole log is compared, so a second box or a recorded event would fail the case too.
        EXPECT_EQ(log, (std::vector<std::string>{expected}));
        EXPECT_EQ(userdata::data().RoleList, before);
    }
}

TEST_F(recruitHandler_records, hallListClosesTheSpinnerFirst) {
    deliver("onGetRecruitList", {Json::array()});
    ASSERT_FALSE(log.empty());
    // Looks at the first entry alone and leaves open what may follow it.
    EXPECT_EQ(log.front(), "LOADINGMIN_CHANGE [true]");
}

TEST_F(recruitHandler_ways, giftOpensTheLastShownPlayersCardAndItsGiftPanelOnce) {
    namespace card = scene::roleinfo2;
    namespace small = scene::roleSimpleInfo;
    runScene();
    Json shown = {{"charId", 77}, {"charName", "乙"}, {"dear", 3}, {"needIntimate", 50}};
    small::create(shown, 4);
    // Closing the small card must not forget its player, because the refusal arrives afterwards
    // and the gift button needs that record.
    small::exit();  // the recruit button closed it when the request went out
    deliver("onRecruitFailed", {"亲密度不足"});
    confirm();

    ASSERT_TRUE(card::isOpen());
    EXPECT_EQ(card::state().data, shown) << "the last shown player";
    EXPECT_FALSE(card::state().isPage);
    EXPECT_TRUE(card::state().isChat) << "the bottom bar left shown";
    EXPECT_FALSE(card::state().giftPanelFor) << "the gift panel waits for the card's entrance";
    // The panel is asked for when the card opens but appears frames later, with the charId 77
    // taken from the shown player.
    frames(2);
    EXPECT_EQ(card::state().giftPanelFor, 77);

    // A later card, opened the same way, has no gift panel.
    small::create(shown, 4);
    // Opens the full card from the small one, without the gift button. The earlier request for a
    // gift panel must be used up by now, or this card would show one too.
    small::onPlayerInfo("releaseUp");
    frames(2);
    ASSERT_TRUE(card::isOpen());
    EXPECT_FALSE(card::state().giftPanelFor);
    EXPECT_FALSE(card::state().isChat) << "a new small card clears the chat flag";
}

// With no player remembered the button must still exist and do nothing. A shown player left over
// from an earlier test would break this one.
TEST_F(recruitHandler_ways, giftWithNoPlayerShownSinceTheStartOpensNothing) {
    deliver("onRecruitFailed", {"亲密度不足"});
    confirm();
    frames(2);
    EXPECT_FALSE(scene::roleinfo2::isOpen());
}

TEST_F(recruitHandler_ways, earningGoldClosesAnOpenSmallCardThenGoesToTheCampaign) {
    namespace small = scene::roleSimpleInfo;
    for (const bool cardOpen : {false, true}) {
        SCOPED_TRACE(cardOpen ? "a small card open" : "no small card");
        // The first pass leaves scene state behind, so the card, the scene and the tab are all set
        // back before each pass; otherwise tab 2 would already be chosen.
        small::reset();
        runScene();
        scene::main::state().nowTab = 1;
        Json player = {{"charId", 8}};
        if (cardOpen) {
            ASSERT_TRUE(small::create(player, 4));
        }
        // Keeps the card's node alive after the scene lets go of it, so its parent can still be
        // checked. It is null in the pass without a card.
        const platform::engine::NodePtr opened = small::state().this_;
        deliver("onRecruitFailed", {"金币不足"});
        confirm();
        EXPECT_FALSE(small::state().this_);
        if (opened) {
            EXPECT_FALSE(opened->parent()) << "the open card left the stage";
        }
        // The hub's battle tab: the chapter list in its main-line view.
        EXPECT_EQ(scene::main::state().nowTab, 2);
        EXPECT_TRUE(scene::battlequest::zhuxian());
    }
}

TEST_F(recruitHandler_ways, closingEitherBoxGoesNowhere) {
    runScene();
    Json player = {{"charId", 8}};
    ASSERT_TRUE(scene::roleSimpleInfo::create(player, 4));
    for (const char* text : {"亲密度不足", "金币不足"}) {
        deliver("onRecruitFailed", {text});
        // Both boxes must supply a cancel function, even though pressing it leads nowhere.
        ASSERT_TRUE(lastBox.cancelFunc);
        lastBox.cancelFunc();
    }
    // The same wait after which the gift way shows its panel, so a card opening late would be
    // noticed.
    frames(2);
    EXPECT_FALSE(scene::roleinfo2::isOpen());
    EXPECT_EQ(scene::main::state().nowTab, 1) << "the hub stays on its home tab";
    EXPECT_TRUE(scene::roleSimpleInfo::state().this_) << "the open card stays";
}

}  // namespace
