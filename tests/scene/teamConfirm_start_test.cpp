// The start button of the team confirmation: the guide's gates and the capacity boxes that stop a
// press, what a passing press sends and in which order, the room's form, and one start per press
// until the answer (or the spinner's time-out).
#include <gtest/gtest.h>

#include "handler/battle.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "scene/alert2.h"
#include "scene/badgeStreng.h"
#include "scene/buy.h"
#include "scene/loadingMin.h"
#include "scene/sceneManager.h"
#include "teamConfirmFixture.h"
#include "support/room_state.h"

namespace {

using namespace teamConfirmTest;

class battleStart_gates : public TeamConfirmFixture {};

// Rows are judged independently, and the order of the gates shows in the first ones: with just
// step 6 finished at clear 2 several lessons are open, yet the box names the lottery; adding 5
// moves the text on to the badge creation. The two-player lesson needs both its values: clear 1
// with point 2 stops the press, while clear 1 with point 1, or clear 0 with point 2, lets it
// through.
TEST_F(battleStart_gates, anUnfinishedLessonStopsThePressWithItsNameAndSendsNothing) {
    struct Case {
        const char* what;
        std::vector<int> finished;  // step ids
        std::int64_t clear;
        std::int64_t point;
        std::string text;  // "" passes
    };
    const std::vector<Case> cases = {
        {"badge lesson open, lottery first", {6}, 2, 3, "请先完成「都市-珍宝岛抽卡」引导"},
        {"then the badge creation", {5, 6}, 2, 3, "请先完成「都市-幻神学院幻神制造」引导"},
        {"then the team editing", {5, 6, 14}, 5, 3, "请先完成「队伍编辑-幻神上阵」引导"},
        {"at clear 1 the badge lesson does not apply", {6}, 1, 1, ""},
        {"the two-player lesson at clear 1 on point 2", {}, 1, 2, "请先完成「双人模式」引导"},
        {"the two-player lesson on another point", {}, 1, 1, ""},
        {"the two-player lesson at clear 0", {15}, 0, 2, ""},
        {"everything finished", {5, 6, 14, 15}, 4, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json list = Json::array();
        // The finish list carries step ids offset by 10000, so step 6 goes in as 10006.
        for (const int id : c.finished) list.push_back(10000 + id);
        guide::core::onGetGuideFinishList(list);
        info().setPvePointClear(c.clear);
        open(c.point);
        // Drops whatever the opening itself sent, so that the list read after the press holds the
        // press's messages alone.
        takeSent();
        team::onConfirm("releaseUp");
        const std::vector<std::string> sent = takeSent();
        EXPECT_EQ(alertText(), c.text.empty() ? "<none>" : c.text);
        // Box and messages exclude each other: a named lesson means nothing was sent, and no box
        // means the start went out.
        EXPECT_EQ(sent.empty(), !c.text.empty());
        scene::alert::exit();
        team::exit();
        scene::loadingMin::destroy();
        // A row that passed is still waiting for its answer. The refusal ends that wait, or the
        // next row's press would be swallowed; it can raise a box of its own, hence the second
        // alert exit.
        handler::battle::onNewPveBattleFailed({Json("refused")});
        scene::alert::exit();
    }
}

class battleStart_capacity : public TeamConfirmFixture {
protected:
    // Replaces the badge list with ids from 101 upwards, so fill(0, 4) leaves 101 to 104 and
    // nothing that was owned before. The items are one id, 501, with a count: six items are an
    // amount of 6, not six entries.
    void fill(std::int64_t items, std::int64_t badges) {
        data().BadgeList.clear();
        for (std::int64_t id = 1; id <= badges; ++id)
            data().BadgeList[100 + id] = {{"id", 100 + id}, {"tid", 50}};
        info().setIdCount("equipList", 501, items);
    }
    // Reads the two-choice box, which is separate from the plain alert used by the lesson gates.
    // The root is tested first because the label exists only while the box is up.
    static std::string boxText() {
        const auto root = scene::alert2::this_();
        if (!root) return "<none>";
        return scene::alert2::widget().at("alert_bg/label")->obj->text();
    }
};

// The limit itself is allowed: 5 items of 5 and 3 badges of 3 pass, and the sixth item or the
// fourth badge stops the press. With both over, one box comes up and the badge count is not
// mentioned.
TEST_F(battleStart_capacity, aFullBagOrBadgeListStopsThePressAndTheBagIsAskedFirst) {
    struct Case {
        const char* what;
        std::int64_t items, itemMax, badges, badgeMax;
        std::string box;
    };
    const std::vector<Case> cases = {
        {"both at capacity pass", 5, 5, 3, 3, "<none>"},
        {"one more item", 6, 5, 3, 3, "道具包裹已满！请先进行整理或扩充队列！"},
        {"one more badge", 5, 5, 4, 3, "幻神队列已满！请先进行整理或扩充队列！"},
        {"both over: only the bag's box", 6, 5, 4, 3, "道具包裹已满！请先进行整理或扩充队列！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(c.items, c.badges);
        info().setItemMaxCnt(c.itemMax);
        info().setBadgeMaxCnt(c.badgeMax);
        open();
        takeSent();
        team::onConfirm("releaseUp");
        EXPECT_EQ(boxText(), c.box);
        EXPECT_EQ(takeSent().empty(), c.box != "<none>");
        scene::alert2::exit();
        team::exit();
        // Ends the wait of the passing row, so that its unanswered start cannot block the press of
        // the row after it.
        handler::battle::onNewPveBattleFailed({Json("refused")});
        scene::alert::exit();
    }
}

// The counts pick the box: 6 of 5 items gives the bag's, while 5 items with 4 of 3 badges gets
// past the bag and gives the badge list's. On the bag's box either button ends in the purchase,
// which is why the second row presses the strengthening one and still expects the bag's dialog.
TEST_F(battleStart_capacity, thePurchaseDialogsPromiseTenWhileActivityThreeRuns) {
    struct Case {
        bool activity;
        std::int64_t items, badges;
        const char* choice;
        std::string title, value, gain;
    };
    const std::vector<Case> cases = {
        {false, 6, 3, "扩容", "道具包裹扩充", "6/5", "此次操作将增加5个包裹容量"},
        {true, 6, 3, "强化", "道具包裹扩充", "6/5", "此次操作将增加10个包裹容量"},
        {false, 5, 4, "扩容", "幻神队列扩充", "4/3", "此次操作将增加5个幻神名额"},
        {true, 5, 4, "扩容", "幻神队列扩充", "4/3", "此次操作将增加10个幻神名额"},
    };
    // Both purchases are priced by row 3.
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::consume::schema()),
        Json::parse(R"([{"id": 3, "desc": "扩充", "diamond": 20, "coupons": 0}])")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + (c.activity ? " in the activity" : ""));
        // Set before the press, since the gain in the dialog depends on it: 5 places normally, 10
        // while it runs.
        data().operatingActivities[3] = {{"running", c.activity}};
        fill(c.items, c.badges);
        info().setItemMaxCnt(5);
        info().setBadgeMaxCnt(3);
        open();
        team::onConfirm("releaseUp");
        ASSERT_TRUE(scene::alert2::this_());
        // Button 2 is the strengthening choice and button 3 the enlarging one.
        ASSERT_TRUE(ui::testing::tap(*scene::alert2::widget().at(
            std::string("alert_bg/btn_") + (std::string(c.choice) == "强化" ? "2" : "3"))->obj));
        frames(1);
        ASSERT_TRUE(scene::buy::shown());
        EXPECT_EQ(scene::buy::shown()->title, c.title);
        EXPECT_EQ(scene::buy::shown()->value, c.value);
        EXPECT_EQ(scene::buy::shown()->effect, c.gain);
        scene::buy::exit();
        team::exit();
    }
}

TEST_F(battleStart_capacity, strengtheningOnTheBadgeBoxOpensTheWorkshopInTheConfirmation) {
    // No items keeps the bag's check quiet, so the press gets as far as the badges, where 4
    // exceeds the limit of 3.
    fill(0, 4);
    info().setBadgeMaxCnt(3);
    open();
    team::onConfirm("releaseUp");
    ASSERT_TRUE(ui::testing::tap(*scene::alert2::widget().at("alert_bg/btn_2")->obj));
    advance(0.6);
    // The workshop is hosted in the confirmation's own slot, so the confirmation stays open behind
    // it.
    EXPECT_EQ(team::state().slot.child, &scene::badgeStreng::subWidget());
    EXPECT_FALSE(scene::alert2::this_()) << "the choice closes the box first";
}

class battleStart_sends : public TeamConfirmFixture {};

// Team 2 is edited before team 1 to show that the updates follow the order of the edits, not the
// team numbers. The team current at the press becomes the main team, here 1.
TEST_F(battleStart_sends, aPassingPressSendsTheMainTeamTheChangedTeamsThenTheStart) {
    open();
    std::vector<std::string> order;
    std::vector<logic::event::ListenerRef> refs;
    for (const int step : {3, 10, 16}) {
        const std::string name = "CLICK_OPEN_FUNCTION_" + std::to_string(step);
        refs.push_back(logic::event::listen(name, [this, &order, name](const std::vector<Json>&) {
            // Notes how many messages had gone out when the event fired, which ties the events to
            // the sending order: "after 3" means the main team and two updates were already sent.
            order.push_back(name + " after " + std::to_string(host().sent.size()));
        }));
    }
    team::state().currentTeam = 2;
    team::state().selectedTeamIndex = 2;
    choose(14);
    team::state().currentTeam = 1;
    team::state().selectedTeamIndex = 3;
    choose(13);
    // Clears the record so that the counts noted by the listeners start from zero at the press.
    host().sent.clear();
    team::onConfirm("releaseUp");
    EXPECT_EQ(takeSent(), (std::vector<std::string>{
                              "setMainTeamId [1]",
                              "updateTeam [2,[13,14,0,0],[0,0]]",
                              "updateTeam [1,[11,12,13,0],[501,0]]",
                              "newPveBattle [1,1]",
                          }));
    // The guide's events go just before the start request.
    EXPECT_EQ(order, (std::vector<std::string>{"CLICK_OPEN_FUNCTION_3 after 3",
                                               "CLICK_OPEN_FUNCTION_10 after 3",
                                               "CLICK_OPEN_FUNCTION_16 after 3"}));
    EXPECT_EQ(data().mainTeamId, 1);
    // The marks are dropped once the teams are sent; otherwise the retries and the close below
    // would send them again.
    EXPECT_TRUE(team::state().needUpdateTeam.empty());
    EXPECT_TRUE(scene::loadingMin::shown());
    // A press before the answer sends nothing.
    team::onConfirm("releaseUp");
    // The spinner is still up and no answer has come, so the second press is dropped whole, main
    // team message included.
    EXPECT_TRUE(takeSent().empty());
    // After the refusal a press goes again, without the teams already sent.
    handler::battle::onNewPveBattleFailed({Json("活力不足")});
    scene::alert::exit();
    team::onConfirm("releaseUp");
    // The main team goes with every accepted press, changed or not, whereas the team updates go
    // once.
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"setMainTeamId [1]", "newPveBattle [1,1]"}));
    // With no answer in the limit a box says so and a press goes through again.
    advance(5.1);
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, scene::kit::kNoAnswerText);
    EXPECT_FALSE(scene::loadingMin::shown());
    scene::alert::exit();
    team::onConfirm("releaseUp");
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"setMainTeamId [1]", "newPveBattle [1,1]"}));
    advance(5.1);
    team::exit();
    // Covers both the second time-out and the close: the time-out sends nothing by itself, and the
    // close adds the main team with no update, since no team is marked.
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"setMainTeamId [1]"}));
}

// Being in a room is not enough: the room's form needs the room scene as well. The same room 77 is
// therefore tried on the main scene first, then on the chat scene.
TEST_F(battleStart_sends, inTheRoomSceneTheStartNamesTheRoomAndPushesNoGuideEvents) {
    data().currentRoom = support::roomWithId(77);
    int& clicks = counter("CLICK_OPEN_FUNCTION_3");
    // In a room but on the main scene: the ordinary start.
    open();
    takeSent();
    team::onConfirm("releaseUp");
    EXPECT_EQ(takeSent().back(), "newPveBattle [1,1]");
    EXPECT_EQ(clicks, 1);
    team::exit();
    // Without this answer the first start would still be pending and the press in the room would
    // send nothing.
    handler::battle::onNewPveBattleFailed({Json("refused")});
    scene::alert::exit();
    scene::sceneManager::change(SceneType::chatScene);
    advance(0.6);
    open();
    takeSent();
    team::onConfirm("releaseUp");
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"setMainTeamId [1]",
                                                    "newPveBattleForRoom [1,1,77]"}));
    // Still the one click counted on the main scene.
    EXPECT_EQ(clicks, 1);
}

// The opening's messages are not drained here, so the start is counted in the list instead of
// comparing the whole list. Two presses must give a count of 1 whether the team's slaveRoleId is 0
// or 502.
TEST_F(battleStart_sends, withOrWithoutAGoddessTheStartReportsTheLevelAndWaitsUnderTheSpinner) {
    for (const std::int64_t goddess : {0, 502}) {
        SCOPED_TRACE(goddess);
        data().newTeamList[1]["slaveRoleId"] = goddess;
        platform::host::clearBridgeCalls();
        open();
        team::onConfirm("releaseUp");
        EXPECT_TRUE(scene::loadingMin::shown());
        const std::vector<std::string> methods = bridgeMethods();
        EXPECT_NE(std::find(methods.begin(), methods.end(), "umengStartLevel"), methods.end());
        team::onConfirm("releaseUp");
        const std::vector<std::string> sent = takeSent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "newPveBattle [1,1]"), 1);
        handler::battle::onNewPveBattleFailed({Json("refused")});
        scene::alert::exit();
        scene::loadingMin::destroy();
        team::exit();
    }
}

TEST_F(battleStart_sends, onlyAReleaseStartsAndAClosedScreenSendsNothing) {
    open();
    takeSent();
    for (const char* phase : {"pushDown", "move", "cancelUp"}) team::onConfirm(phase);
    EXPECT_TRUE(takeSent().empty());
    team::exit();
    // The close sends the main team; that is drained so the last check sees the press alone.
    takeSent();
    team::onConfirm("releaseUp");
    EXPECT_TRUE(takeSent().empty());
}

}  // namespace
