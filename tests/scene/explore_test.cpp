// The exploration screen on the live hub: the time texts and descriptions, the slot list read
// soundly, the locked slots and the count, the start held until role, badge and time type are
// chosen, one request at a time, the full badge bag, the running time and the quick completion,
// the collect and the choices taken back from the result, the slot switch and the time panel.
#include "scene/explore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/charmExp.h"
#include "common/template/data/consume.h"
#include "common/template/data/exp.h"
#include "common/template/data/item.h"
#include "handler/all.h"
#include "hubFixture.h"
#include "logic/fileManager.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/tool_remote.h"
#include "scene/alert.h"
#include "scene/badgeList2.h"
#include "scene/buy.h"
#include "scene/loadingMin.h"
#include "scene/roleList.h"
#include "scene/sceneManager.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"

namespace {

using namespace hubTest;
namespace ex = scene::explore;
using platform::engine::NodePtr;

// Levels 1, 10, 29, 30, 60 and 100 (experience = level x 100); charm levels 1 to 8 from 0, 100,
// ..., 700; badge 50 of quality 3; row 10 of `consume` at 40 diamonds, row 3 at 20.
void installExploreTables() {
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    // The rows sit on and around the levels that open slots, 30, 60 and 100. Level 1 starts from 0
    // experience, so a new player already has a level.
    Json levels = Json::array();
    for (int lv : {1, 10, 29, 30, 60, 100})
        levels.push_back(
            {{"id", lv}, {"lv", lv}, {"exp", lv == 1 ? 0 : lv * 100}, {"active", 100}});
    tables.add(support::tableFromObjects(support::withoutCheck(tmpl::data::exp::schema()), levels));
    // Level n starts at (n - 1) x 100, so the 400 charm experience of the role in SetUp is exactly
    // level 5.
    Json charm = Json::array();
    for (int lv = 1; lv <= 8; ++lv) charm.push_back({{"id", lv}, {"exp", (lv - 1) * 100}});
    tables.add(support::tableFromObjects(support::withoutCheck(tmpl::data::charmExp::schema()),
                                         charm));
    // Picture 7 and quality 3 return in the tests as icon_circle_7.png, as three lit stars and as
    // the quality number of a badge in the result.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badge::schema()), Json::parse(R"([
            {"id": 50, "growID": "1,1", "badgeType": 1, "factions": 2, "img": "7", "quality": 3}
        ])")));
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::item::schema()),
        Json::parse(R"([{"id": 1001, "icon": "11", "quality": 4}])")));
    // The purchase dialogs name their price by row number: row 3 for more badge places, row 10 for
    // the quick completion.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::consume::schema()), Json::parse(R"([
            {"id": 3, "desc": "幻神扩充", "diamond": 20, "coupons": -1},
            {"id": 10, "desc": "探索快速完成", "diamond": 40, "coupons": -1}
        ])")));
}

// Opens the exploration screen on a live hub with one role, one badge and a player just below the
// second slot's level. Tests shape the player with level() and setSlots() before open(), and call
// exit() before opening a second time.
class ExploreFixture : public HubCounters {
protected:
    // The tables, the player, the role and the badge are in place before the hub opens, as
    // everything on it draws from them. The requests the hub makes on opening are cleared last, so
    // that tests start from an empty list.
    void SetUp() override {
        HubCounters::SetUp();
        installExploreTables();
        level(29);
        // The capacity of the badge bag. The single badge below leaves room for nine more, and the
        // tests of the full bag add badges up to and past this number.
        data().UserInfo.setBadgeMaxCnt(10);
        // Role 5 (charm level 5) of the player's own character 50; badge 11 of template 50.
        data().RoleList[50] = {{"id", 5}, {"charId", 50}, {"owner", 0}, {"name", "阿蓝"},
                               {"charmExp", 400}};
        data().BadgeList[11] = {{"id", 11}, {"tid", 50}};
        // An entry that exists but names no file means the picture list has answered for this
        // character, so choosing the role does not ask for it. Tests that want the request erase
        // the entry.
        data().CharIdToImageFile[50] = {};
        openHub();
        platform::host::fakeBackend().sent.clear();
    }
    // The inverse of the table above: level 29 is 2900 experience, with level 1 as the exception
    // at 0.
    void level(int lv) { info().setActiveExp(lv == 1 ? 0 : lv * 100); }
    // Replaces the stored list as an answer from the server would. A screen already open does not
    // redraw from this alone; the tests follow it with an event or a new open().
    void setSlots(const Json& list) { info().record["explore"] = {{"roleList", list}}; }
    Json exploring(double secondsLeft) const {
        // The finish is an absolute time in milliseconds, counted from the present. A negative
        // number of seconds therefore makes a slot whose exploration is already over.
        return {{"roleId", 5}, {"badgeId", 11}, {"timeType", 2},
                {"finishTime", nowMs() + secondsLeft * 1000}};
    }
    void open() {
        // The host's hook counts the returns and does not close anything, so a test can look at
        // the screen after onBack().
        ex::create(hub::state().this_, ex::Host{[this] { ++backs; }});
        ASSERT_NE(ex::state().this_, nullptr);
    }
    static ui::WidgetPtr at(const std::string& path) {
        const auto* desc = ex::state().widget.at(path);
        // Gives null for an unknown path. The short helpers below use the result directly, so
        // their paths must exist in the screen.
        return desc ? desc->obj : nullptr;
    }
    static std::string text(const std::string& path) { return at(path)->text(); }
    static bool takesTouch(const std::string& path) { return at(path)->isTouchEnabled(); }
    static bool shown(const std::string& path) { return at(path)->isVisible(); }
    // The requests in sending order as pairs of name and parameters, without the traffic that the
    // hub and the role list make on their own.
    static std::vector<Json> sent() {
        std::vector<Json> out;
        for (const auto& message : platform::host::fakeBackend().sent) {
            const Json envelope = Json::parse(message.text);
            const std::string name = envelope.value("functionName", "");
            // The hub's own heartbeat and picture batches (and the role list's photo batches)
            // are not the screen's.
            if (name == "heartbeat" || name == "getImageFileList" || name == "getPhotoFileList")
                continue;
            out.push_back({name, envelope.value("parameters", Json::array())});
        }
        return out;
    }
    void chooseAll() {
        // Role and badge arrive by the events the pickers push, and the time type by the call its
        // panel makes, so the screen goes through its normal handlers without the pickers being
        // opened.
        logic::event::pushEvent("ROLE_SELECTED", {5});
        logic::event::pushEvent("BADGE_SELECTED", {11});
        ex::onSelectTime(2);
    }
    int backs = 0;
};

using explore_time = ExploreFixture;
using explore_slots = ExploreFixture;
using explore_screen = ExploreFixture;
using explore_start = ExploreFixture;
using explore_running = ExploreFixture;
using explore_result = ExploreFixture;
using explore_head = ExploreFixture;

TEST(explore_texts, timeStringsAndDescriptions) {
    struct TimeCase {
        double seconds;
        const char* clock;
        const char* words;
    };
    // The clock stops at zero for negative time and lets hours pass two digits. The words round
    // up: 61 seconds are 2 minutes and 3601 seconds are 2 hours, while exactly 3600 are still told
    // as 60 minutes. Very short times have wordings of their own, as 10 and 45 seconds show.
    for (const TimeCase c : {TimeCase{0, "00:00:00", "即将完成"},
                             TimeCase{-3, "00:00:00", "即将完成"},
                             TimeCase{10, "00:00:10", "即将完成"},
                             TimeCase{45, "00:00:45", "一分钟内"},
                             TimeCase{61, "00:01:01", "2分钟后"},
                             TimeCase{3600, "01:00:00", "60分钟后"},
                             TimeCase{3601, "01:00:01", "2小时"},
                             TimeCase{3725, "01:02:05", "2小时"},
                             TimeCase{360000, "100:00:00", "100小时"}}) {
        EXPECT_EQ(ex::getTimeString(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(ex::getTimeString2(c.seconds), c.words) << c.seconds;
    }
    // The arguments are the time type and the role's charm level. In these cases the amount
    // follows the type (1 and 2 small, 3 medium, 4 large) and the grade follows the charm level
    // (1, 4, 5 and 8 rising).
    EXPECT_EQ(ex::describe(2, 5), "少量卓越探索");
    EXPECT_EQ(ex::describe(4, 8), "大量完美探索");
    EXPECT_EQ(ex::describe(1, 1), "少量普通探索");
    EXPECT_EQ(ex::describe(3, 4), "中量优质探索");
    EXPECT_EQ(ex::describe(0, 5), "") << "no time type, no description";
    EXPECT_EQ(ex::describe(5, 5), "");
}

TEST(explore_texts, resultTextSkipsMalformedEntriesAndDropsMinusOne) {
    // Entries are split at the bar and must be exactly two numbers. Dropped here are the -1 value,
    // the lone x, the empty entry, the one with three parts and the one with letters, which leaves
    // three of eight in their order.
    const auto entries = ex::parseResult("1,500|2,-1|x|3,50||5,7,1|4,abc|5,1001");
    std::vector<std::pair<std::int64_t, std::int64_t>> got;
    for (const auto& e : entries) got.emplace_back(e.type, e.value);
    EXPECT_EQ(got, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                       {1, 500}, {3, 50}, {5, 1001}}));
    EXPECT_TRUE(ex::parseResult("1,-1|2,-1").empty());
    EXPECT_TRUE(ex::parseResult("").empty());
}

TEST_F(explore_slots, theServersListIsReadSoundly) {
    // Two entries: the rest free. A role not held, a time type out of range, a finish time that
    // is not a number, an entry that is not a record, entries past four.
    auto two = ex::readSlots(Json::array({exploring(60), {{"roleId", 0}}}));
    EXPECT_TRUE(two[0].exploring());
    EXPECT_EQ(two[0].timeType, 2);
    // The result has four slots however short the list is; places the server did not send read as
    // free, with role 0.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(two[i].roleId, 0) << i;

    std::set<std::string> printed;
    // Five entries, one bad in its values, one not a record, one naming a role and badge the
    // player does not hold, and one more than there are slots.
    const Json odd = Json::array({{{"roleId", 5}, {"timeType", 9}, {"finishTime", "soon"}},
                                  "not a record",
                                  {{"roleId", 99}, {"badgeId", 98}, {"finishTime", 1}},
                                  exploring(5), exploring(5)});
    auto read = ex::readSlots(odd, &printed);
    EXPECT_EQ(read[0].timeType, 0) << "a time type outside 1-4 is none";
    EXPECT_FALSE(read[0].exploring()) << "a finish time that is not a number is not exploring";
    EXPECT_EQ(read[1].roleId, 0);
    EXPECT_EQ(read[2].roleId, 99) << "an unknown role stays named; the panel draws it empty";
    EXPECT_TRUE(read[3].exploring());
    const auto firstPrints = printed.size();
    EXPECT_EQ(firstPrints, 6u);
    // The set is handed in a second time with its contents, and a value already in it is not
    // reported again. Without this, a screen that rereads its list would repeat the same lines.
    ex::readSlots(odd, &printed);
    EXPECT_EQ(printed.size(), firstPrints) << "each bad value is printed once";
    // A value that is not a list at all gives four free slots.
    EXPECT_EQ(ex::readSlots(Json("text"))[0].roleId, 0);
}

TEST_F(explore_screen, atLevel29OnlyTheFirstSlotIsOpen) {
    open();
    // The two numbers are the slots now exploring and the slots the level has opened.
    EXPECT_EQ(text("title_bg/label"), "探索中的队伍  0/1");
    EXPECT_TRUE(takesTouch("middle_layout/team_btn_1"));
    const char* locks[] = {"Lv.30开启", "Lv.60开启", "Lv.100开启"};
    for (int slot = 2; slot <= 4; ++slot) {
        const std::string button = "middle_layout/team_btn_" + std::to_string(slot);
        EXPECT_FALSE(takesTouch(button)) << slot;
        EXPECT_FALSE(at(button)->isBright()) << slot;
        EXPECT_EQ(text(button + "/label"), locks[slot - 2]);
    }
    // Called directly, past the button that takes no touch, to show that the handler checks the
    // lock by itself.
    ex::onSelectTeam(2);
    EXPECT_EQ(ex::state().selectIndex, 1) << "a locked slot is not selected";

    ex::exit();
    level(60);
    // Level 60 opens three slots. The first and third are exploring with a free one between them,
    // so the count is 2 of 3 and does not stop at the gap.
    setSlots(Json::array({exploring(60), Json::object(), exploring(60)}));
    open();
    EXPECT_EQ(text("title_bg/label"), "探索中的队伍  2/3");
}

TEST_F(explore_start, theStartWaitsForRoleBadgeAndTimeType) {
    open();
    // With nothing chosen the button shows the start picture but takes no touch, and the quick
    // button inside it is hidden because nothing is running.
    EXPECT_FALSE(takesTouch("bottom_layout/btn3"));
    EXPECT_TRUE(shown("bottom_layout/btn3/img_3"));
    EXPECT_FALSE(shown("bottom_layout/btn3/quick"));

    ex::onRoleList();
    EXPECT_TRUE(scene::roleList::linkToExplore());
    advance(0.1);
    logic::event::pushEvent("ROLE_SELECTED", {5});
    EXPECT_EQ(text("middle_layout/bg/text_bg_1/label"), "阿蓝");
    EXPECT_FALSE(takesTouch("bottom_layout/btn3")) << "a role alone";
    // The description needs the charm level and the time type together, so it stays empty until
    // the type is chosen just below.
    EXPECT_EQ(text("middle_layout/bg/text_bg_4/desc"), "");
    ex::onSelectTime(2);
    EXPECT_EQ(text("middle_layout/bg/text_bg_4/desc"), "少量卓越探索");
    EXPECT_TRUE(shown("bottom_layout/btn2/time_img_2"));
    EXPECT_FALSE(shown("bottom_layout/btn2/time_img_0"));
    EXPECT_FALSE(takesTouch("bottom_layout/btn3")) << "a role and a time type, no badge";
    // The handler is called past the disabled button and must still send nothing while the badge
    // is missing.
    ex::onExplore();
    EXPECT_TRUE(sent().empty());

    logic::event::pushEvent("BADGE_SELECTED", {11});
    EXPECT_TRUE(takesTouch("bottom_layout/btn3"));
    EXPECT_TRUE(at("bottom_layout/btn3")->isBright());
    const auto stars = at("middle_layout/bg/text_bg_3/quality_layout");
    // Counts the lit stars among the eight in the layout; the unlit ones are present too, which is
    // why the visibility is added up and not the children.
    int lit = 0;
    for (int i = 1; i <= 8; ++i)
        lit += stars->childByName("star_bg_" + std::to_string(i))
                   ->childByName("star")
                   ->isVisible();
    EXPECT_EQ(lit, 3) << "the badge template's quality";
}

TEST_F(explore_start, oneRequestAtATimeAndTheFullBadgeBag) {
    // Exactly as many badges as the capacity: the start goes out.
    for (int id = 12; id < 21; ++id) data().BadgeList[id] = {{"id", id}, {"tid", 50}};
    ASSERT_EQ(data().BadgeList.size(), 10u);
    open();
    chooseAll();
    ex::onExplore();
    ex::onExplore();
    // The parameters are the role, the badge, the slot number and the time type. The slot is 1,
    // the one selected when the screen opens.
    EXPECT_EQ(sent(), (std::vector<Json>{{"explore", Json::array({5, 11, 1, 2})}}))
        << "the second tap waits for the answer";
    // The tap is held back only until the time limit. Going 0.1 past it shows that a lost answer
    // does not lock the button for good.
    advance(scene::kit::kRequestLimit + 0.1);
    ex::onExplore();
    EXPECT_EQ(sent().size(), 2u) << "no answer within the limit: the button takes taps again";
    ex::onRequestRefused();
    ex::onExplore();
    EXPECT_EQ(sent().size(), 3u) << "a refusal frees the button at once";

    // One badge more: the dialog, nothing sent; its second button offers the capacity. The
    // screen is the hub's sub-screen this time, as the game opens it, so that the switch below
    // replaces it.
    ex::exit();
    platform::host::fakeBackend().sent.clear();
    // The eleventh badge, one over the capacity of ten.
    data().BadgeList[21] = {{"id", 21}, {"tid", 50}};
    hub::createSubWidget(hub::widgetModule("explore"));
    ASSERT_NE(ex::state().this_, nullptr);
    chooseAll();
    ex::onExplore();
    EXPECT_TRUE(sent().empty());
    const auto box = scene::alert::box();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, ex::kFullBadges);
    // The dialog's cancel is used as its second choice: it opens the purchase of more places
    // instead of merely closing.
    scene::alert::onCancel();
    const auto& dialog = scene::buy::shown();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, "幻神队列扩充");
    EXPECT_EQ(dialog->label, "现有幻神名额");
    // Badges held against the capacity, 11 of 10, with the price taken from row 3 of the consume
    // table.
    EXPECT_EQ(dialog->value, "11/10");
    EXPECT_EQ(dialog->effect, "此次操作将增加5个幻神名额");
    EXPECT_EQ(dialog->priceRow, 3);
    scene::buy::pressConfirm();
    EXPECT_EQ(sent(), (std::vector<Json>{{"buyMaxBadgeCnt", Json::array()}}));
    EXPECT_TRUE(scene::loadingMin::shown());

    // Its first button sorts the badges: the team hub in place of the hub's sub-screen.
    ex::onExplore();
    scene::alert::onOk();
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("Team"));
    EXPECT_EQ(ex::state().this_, nullptr) << "the team hub replaces the exploration screen";
    // Still the purchase alone: neither the dialog nor the change to the team hub sent a start.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(explore_running, theTimeRunsAndTheQuickCompletionCostsByStartedHours) {
    // 3725 seconds are one hour, two minutes and five seconds, which gives a clock with three
    // different parts and a second hour already begun.
    setSlots(Json::array({exploring(3725)}));
    open();
    EXPECT_EQ(text("bottom_layout/btn3/label2"), "01:02:05后结束");
    EXPECT_TRUE(shown("bottom_layout/btn3/img_1"));
    EXPECT_FALSE(shown("bottom_layout/btn3/img_3"));
    // The quick button lies inside the start button. The parent is dead while the exploration
    // runs, yet its child must take the touch.
    EXPECT_TRUE(takesTouch("bottom_layout/btn3/quick"));
    EXPECT_FALSE(takesTouch("bottom_layout/btn3"));
    EXPECT_FALSE(takesTouch("bottom_layout/btn2"));
    EXPECT_FALSE(takesTouch("middle_layout/bg/role"));
    EXPECT_EQ(text("middle_layout/bg/text_bg_4/desc"), "少量卓越探索") << "the slot's own type";
    EXPECT_EQ(text("title_bg/label"), "探索中的队伍  1/1");

    advance(1);
    // The event makes the screen redraw its remaining time. One second has passed, so 3725 becomes
    // 3724 and the clock ends in 04.
    logic::event::pushEvent("REFRESH_EXPLORE_INFO");
    EXPECT_EQ(text("bottom_layout/btn3/label2"), "01:02:04后结束");

    const ui::WidgetPtr quick = at("bottom_layout/btn3/quick");
    ASSERT_EQ(ui::testing::tap(*quick), quick.get()) << "the quick button takes the tap";
    const auto& dialog = scene::buy::shown();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, "快速完成探索");
    EXPECT_EQ(dialog->label, "剩余等待时间");
    EXPECT_EQ(dialog->value, "2小时");
    EXPECT_EQ(dialog->priceRow, 10);
    // An hour that has begun counts in full: 3724 seconds are just over one hour, so the
    // multiplier is 2 and the price of row 10 is taken twice.
    EXPECT_EQ(dialog->mult, 2);
    scene::buy::pressConfirm();
    EXPECT_TRUE(scene::loadingMin::shown()) << "the spinner at once";
    // The spinner shows at once but the request goes out a moment later, so nothing is sent yet.
    // After a quarter of a second it carries just the slot number.
    EXPECT_TRUE(sent().empty());
    advance(0.25);
    EXPECT_EQ(sent(), (std::vector<Json>{{"quickExplore", Json::array({1})}}));
}

TEST_F(explore_running, aFinishedSlotCollectsAndTheResultBringsTheChoicesBack) {
    setSlots(Json::array({exploring(2)}));
    open();
    EXPECT_FALSE(takesTouch("bottom_layout/btn3"));
    // Three seconds pass the two that were left. The event then makes the screen look at the time
    // again and turn the button from waiting to collecting.
    advance(3);
    logic::event::pushEvent("REFRESH_EXPLORE_INFO");
    EXPECT_TRUE(takesTouch("bottom_layout/btn3"));
    EXPECT_TRUE(shown("bottom_layout/btn3/img_4"));
    EXPECT_FALSE(shown("bottom_layout/btn3/quick"));
    ex::onExplore();
    // The second call falls under the same gate as a start: one request is out, so no other is
    // sent.
    ex::onExplore();
    EXPECT_EQ(sent(), (std::vector<Json>{{"getExploreResult", Json::array({1})}}));

    // A result for another slot changes nothing here.
    const Json old = info().record["explore"]["roleList"];
    // The event carries the list before and after, and the slot it concerns is the one that
    // changed. Here slot 2 goes from finished to free while slot 1, the selected one, is equal in
    // both.
    const Json otherOld = Json::array({old[0], exploring(-1)});
    const Json otherNew = Json::array({old[0], Json::object()});
    logic::event::pushEvent("EXPLORE_RESULT_SUCCEED", {otherOld, otherNew, "1,100"});
    EXPECT_EQ(ex::state().selectRoleId, 0);
    EXPECT_FALSE(ex::panelOpen()) << "a result for another slot opens nothing";

    const Json freed = Json::array({Json::object()});
    // The stored list is freed before the event, as the screen counts its running slots from
    // there; otherwise the title would still say 1 of 1.
    setSlots(freed);
    logic::event::pushEvent("EXPLORE_RESULT_SUCCEED", {old, freed, "1,100"});
    // The slot itself is empty now, so the three choices can come only from the old list in the
    // event.
    EXPECT_EQ(ex::state().selectRoleId, 5);
    EXPECT_EQ(ex::state().selectBadgeId, 11);
    EXPECT_EQ(ex::state().selectTimeType, 2);
    EXPECT_TRUE(takesTouch("bottom_layout/btn3")) << "the same exploration may start again";
    EXPECT_TRUE(shown("bottom_layout/btn3/img_3"));
    EXPECT_EQ(text("title_bg/label"), "探索中的队伍  0/1");
}

TEST_F(explore_screen, anotherSlotClearsTheChoicesAndComesOnTop) {
    level(100);
    open();
    chooseAll();
    // The choices belong to the slot that was selected, so moving to slot 3 drops the role, the
    // badge and the time type, and the start is held again.
    ex::onSelectTeam(3);
    EXPECT_EQ(ex::state().selectIndex, 3);
    EXPECT_EQ(ex::state().selectRoleId, 0);
    EXPECT_EQ(text("middle_layout/bg/text_bg_1/label"), "");
    EXPECT_FALSE(takesTouch("bottom_layout/btn3"));
    // The selected slot gets the top order, 4, and the others fall from left to right: 3 for slot
    // 1, 2 for slot 2 and 1 for slot 4.
    const int zs[] = {3, 2, 4, 1};
    for (int slot = 1; slot <= 4; ++slot) {
        const ui::WidgetPtr button = at("middle_layout/team_btn_" + std::to_string(slot));
        EXPECT_EQ(button->localZOrder(), zs[slot - 1]) << slot;
        EXPECT_EQ(button->isFocused(), slot == 3) << "only the selected slot looks selected";
    }
    ex::onSelectTeam(3);
    EXPECT_EQ(at("middle_layout/team_btn_3")->localZOrder(), 4) << "the same slot: nothing";
}

TEST_F(explore_screen, theTimePanelOpensOnTheSceneAndClosesWithTheScreen) {
    open();
    ex::onTimeType();
    ASSERT_TRUE(ex::panelOpen());
    const NodePtr panel = ex::state().panel;
    // The panel hangs on the scene's root beside the screen and not under it, so hiding or
    // removing the screen does not take it away by itself.
    EXPECT_EQ(panel->parent(), scene::sceneManager::runningRoot().get()) << "not on the screen";
    EXPECT_EQ(panel->localZOrder(), ex::kPanelZ);
    const auto select = ex::state().panelWidget.at("select_layout")->obj;
    // The panel unfolds from a height of zero to its full size within 0.2 seconds.
    EXPECT_DOUBLE_EQ(select->scaleY(), 0);
    advance(0.2);
    EXPECT_DOUBLE_EQ(select->scaleY(), 1);
    EXPECT_FALSE(ex::state().panelWidget.at("result_layout")->obj->isVisible());
    // A choice does two things: it stores the type and closes the panel.
    ex::onSelectTime(4);
    EXPECT_FALSE(ex::panelOpen());
    EXPECT_EQ(ex::state().selectTimeType, 4);

    ex::onTimeType();
    // Because the panel is not a child of the screen, exit() has to remove it separately. The
    // pointer taken earlier shows that it really left the scene.
    ex::exit();
    EXPECT_FALSE(ex::panelOpen());
    EXPECT_EQ(panel->parent(), nullptr);
}

TEST_F(explore_screen, backReturnsToTheOpenerAndExitStopsTheListeners) {
    // Without the entry the head has to ask for the picture, which leaves a listener waiting when
    // the screen closes.
    data().CharIdToImageFile.erase(50);
    open();
    logic::event::pushEvent("ROLE_SELECTED", {5});
    ASSERT_FALSE(ex::state().headListeners->names.empty()) << "the head waits for its answer";
    ex::onBack();
    EXPECT_EQ(backs, 1);
    ex::exit();
    EXPECT_TRUE(ex::state().headListeners->names.empty());
    // After exit() the screen no longer hears the pickers, so a late choice must leave the badge
    // at 0.
    logic::event::pushEvent("BADGE_SELECTED", {11});
    EXPECT_EQ(ex::state().selectBadgeId, 0);
}

// A picture file of width x height (its PNG header) in the writable folder.
void writePng(const std::string& path, unsigned width, unsigned height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The header block of a PNG: its length, 13, as four bytes and then its name. The length is
    // given to the string constructor because the text starts with zero bytes, at which a plain
    // literal would end.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores sizes with the highest byte first, so the shifts run from 24 down to 0: a width
    // of 200 becomes 0, 0, 0, 200.
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    // The last five bytes of the thirteen, after four for the width and four for the height. No
    // image data follows, so the file serves for reading its size and not for drawing.
    bytes += std::string("\x08\x06\0\0\0", 5);
    platform::engine::writeFile(path, bytes);
}

// The picture inside the masked head, or "" when there is no head.
std::string headPicture() {
    // The head is a mask with the picture as its first child; an absent or empty head gives an
    // empty string.
    const NodePtr head = ex::state().head;
    if (!head || head->children().empty()) return "";
    return head->children().front()->texture();
}

// Counts the picture requests on the raw messages, because sent() leaves them out.
int imageRequests() {
    int n = 0;
    for (const auto& message : platform::host::fakeBackend().sent)
        n += Json::parse(message.text).value("functionName", "") == "getImageFileList";
    return n;
}

TEST_F(explore_head, aCachedFileShowsAtOnce) {
    // The file name, then the number that chooses the default head: 1 shows the man's and 2 the
    // girl's, as the tests below see.
    data().CharIdToImageFile[50] = {"ab/head.png", 2};
    writePng(writable + "ab/head.png", 200, 200);
    // The file must both lie in the writable folder and be listed in the manager's table to count
    // as cached; then no request and no default head are needed.
    logic::fileManager::state().hash["ab/head.png"] = true;
    open();
    logic::event::pushEvent("ROLE_SELECTED", {5});
    EXPECT_EQ(headPicture(), writable + "ab/head.png");
    // The head is fitted to a width of 100, so a picture of 200 is drawn at half size.
    EXPECT_DOUBLE_EQ(ex::state().head->children().front()->scaleX(), 0.5) << "100 wide";
    EXPECT_EQ(imageRequests(), 0);
}

TEST_F(explore_head, anUnknownPlayerIsAskedForThenTheFileIsDownloaded) {
    data().CharIdToImageFile.erase(50);
    open();
    logic::event::pushEvent("ROLE_SELECTED", {5});
    EXPECT_EQ(headPicture(), "");
    ASSERT_EQ(imageRequests(), 1);
    EXPECT_FALSE(ex::state().headListeners->names.empty());
    // One parameter that is itself a list of characters, hence the double brackets.
    EXPECT_EQ(Json::parse(platform::host::fakeBackend().sent.back().text)["parameters"],
              Json::parse("[[50]]"));
    data().CharIdToImageFile[50] = {"ab/late.png", 1};
    // The event's name ends with the character it answers for. The entry is stored first, as the
    // head reads the file name from it.
    logic::event::pushEvent("getImageFileList50");
    EXPECT_EQ(headPicture(), scene::tool::kManHead) << "the default by sex while it downloads";
    ASSERT_EQ(platform::host::fakeBackend().downloads.size(), 1u);
    EXPECT_EQ(platform::host::fakeBackend().downloads[0].path, "ab/late.png");
    // The file is written before the download is reported, because the report makes the head open
    // it.
    writePng(writable + "ab/late.png", 100, 100);
    logic::fileManager::onDownload(0, "ab/late.png", 0, 100);
    EXPECT_EQ(headPicture(), writable + "ab/late.png");
}

TEST_F(explore_head, aFileThatIsNoPictureOrHasAnUnsafeNameKeepsTheHeadShown) {
    data().CharIdToImageFile[50] = {"ab/broken.png", 2};
    open();
    logic::event::pushEvent("ROLE_SELECTED", {5});
    EXPECT_EQ(headPicture(), scene::tool::kGirlHead);
    // A download that arrives but has no picture header leaves the default head in place instead
    // of an empty frame.
    platform::engine::writeFile(writable + "ab/broken.png", "not a picture");
    logic::fileManager::onDownload(0, "ab/broken.png", 0, 13);
    EXPECT_EQ(headPicture(), scene::tool::kGirlHead);

    ex::exit();
    // The first half of the test queued a download of its own, which would spoil the check for
    // none at the end.
    platform::host::fakeBackend().downloads.clear();
    // A name that climbs out of the writable folder is not downloaded, and the head stays at the
    // default for its number.
    data().CharIdToImageFile[50] = {"../outside.png", 1};
    open();
    logic::event::pushEvent("ROLE_SELECTED", {5});
    EXPECT_EQ(headPicture(), scene::tool::kManHead);
    EXPECT_TRUE(platform::host::fakeBackend().downloads.empty());
}

TEST_F(explore_screen, thePartsSlideInAndOut) {
    open();
    const auto place = [](const char* path) { return at(path)->position(); };
    // The resting places are taken before the entrance moves the parts, since the offsets below
    // are measured from them.
    const auto backRest = place("back_btn");
    const auto bottomRest = place("bottom_layout");
    bool entered = false;
    ex::onEnter([&entered] { entered = true; });
    // The start places are set at once, without waiting for a frame: the back button 200 to the
    // left and the bottom part 640 to the right.
    EXPECT_DOUBLE_EQ(place("back_btn").x, backRest.x - 200);
    EXPECT_DOUBLE_EQ(place("bottom_layout").x, bottomRest.x + 640);
    advance(0.15);
    // After 0.15 seconds the slide still runs and the callback has not come; after 0.35 in all it
    // has, with the parts at rest.
    EXPECT_FALSE(entered);
    advance(0.2);
    EXPECT_TRUE(entered);
    EXPECT_DOUBLE_EQ(place("back_btn").x, backRest.x);
    EXPECT_DOUBLE_EQ(place("middle_layout").x, 0);

    bool left = false;
    ex::onExit([&left] { left = true; });
    advance(0.35);
    EXPECT_TRUE(left);
    EXPECT_FALSE(ex::state().this_->isVisible());
    // The exit hides the screen and then puts the parts back. If they stayed outside, the next
    // entrance would take those places as its rest.
    EXPECT_DOUBLE_EQ(place("bottom_layout").x, bottomRest.x) << "back in its place";
    ex::onEnter();
    EXPECT_TRUE(ex::state().this_->isVisible());
}

TEST_F(explore_screen, thePickersOpenInPlaceOfTheScreenAndGiveItBack) {
    open();
    ex::onBadgeList();
    EXPECT_TRUE(scene::badgeList2::state().linkToExplore);
    // Time for the screen to slide out and the picker to come in its place; the screen is hidden
    // by then, not destroyed, so its choices survive.
    advance(0.5);
    auto& picker = scene::badgeList2::subWidget();
    ASSERT_NE(picker.this_, nullptr);
    EXPECT_FALSE(ex::state().this_->isVisible());
    scene::badgeList2::badgetClick(11);  // the list pushes the pick and gives the screen back
    advance(0.8);
    EXPECT_TRUE(ex::state().this_->isVisible());
    EXPECT_EQ(picker.this_, nullptr) << "the picker exited";
    EXPECT_EQ(ex::state().selectBadgeId, 11);
}

TEST_F(explore_start, theCapacityOfferDoublesWhileActivityThreeRuns) {
    // Ten more badges make eleven, one over the capacity, which is what brings up the dialog.
    for (int id = 12; id < 22; ++id) data().BadgeList[id] = {{"id", id}, {"tid", 50}};
    data().operatingActivities[3] = {{"running", true}};
    open();
    chooseAll();
    ex::onExplore();
    scene::alert::onCancel();
    ASSERT_TRUE(scene::buy::shown().has_value());
    // While activity 3 runs the offer is 10 places instead of 5. Cancelling the purchase
    // afterwards sends nothing.
    EXPECT_EQ(scene::buy::shown()->effect, "此次操作将增加10个幻神名额");
    scene::buy::pressCancel();
    EXPECT_TRUE(sent().empty());
}

TEST_F(explore_screen, withoutAnOpenerBackGoesToTheHomePage) {
    // Empties the hub first, so that the home page found at the end can only have been opened by
    // onBack().
    hub::createSubWidget(nullptr);
    ASSERT_EQ(hub::state().subWidget, nullptr);
    ex::create(hub::state().this_);
    ex::onBack();
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("homepage"));
}

// Taps at the controls' places on the fixture: the control itself takes each touch.
TEST_F(explore_start, tapsOnTheControlsStartAnExplorationInTheSecondSlot) {
    // Level 30 is the exact point at which slot 2 opens, while slot 3 stays locked until 60.
    level(30);
    open();
    ex::onEnter();
    // The taps go to places on the screen, so the entrance must have ended and the controls must
    // be at rest.
    advance(0.5);
    // By value: a tap that closes the panel clears the tree's references while it runs.
    const auto tap = [](ui::WidgetPtr widget) {
        // True only if the tapped control itself took the touch. A locked button, or one covered
        // by another widget, gives false.
        return ui::testing::tap(*widget) == widget.get();
    };
    EXPECT_FALSE(tap(at("middle_layout/team_btn_3"))) << "locked";
    ASSERT_TRUE(tap(at("middle_layout/team_btn_2")));
    EXPECT_EQ(ex::state().selectIndex, 2);
    ASSERT_TRUE(tap(at("middle_layout/bg/role")));
    advance(0.5);
    ASSERT_NE(scene::roleList::subWidget().this_, nullptr);
    logic::event::pushEvent("ROLE_SELECTED", {5});
    // The role was announced by an event rather than by a click in the list, so the test closes
    // the list itself; the badge list below does both in its click.
    ex::createSubWidget(nullptr);
    advance(1);  // the list's exit, then the screen's entrance
    ASSERT_TRUE(tap(at("middle_layout/bg/badge")));
    advance(0.5);
    scene::badgeList2::badgetClick(11);
    advance(0.8);
    ASSERT_TRUE(tap(at("bottom_layout/btn2")));
    advance(0.2);
    ASSERT_TRUE(ex::panelOpen());
    ASSERT_TRUE(tap(ex::state().panelWidget.at("select_layout/btn3")->obj));
    EXPECT_FALSE(ex::panelOpen());
    ASSERT_TRUE(tap(at("bottom_layout/btn3")));
    // Slot 2 and time type 3 differ from the other tests' 1 and 2, so swapped parameters would
    // show here.
    EXPECT_EQ(sent(), (std::vector<Json>{{"explore", Json::array({5, 11, 2, 3})}}));
}

// The result's copies in the grid, in text order.
std::vector<NodePtr> resultItems() {
    // Copied into a vector, so that the items stay alive and in order while the panel animates or
    // closes.
    std::vector<NodePtr> out;
    const auto area = ex::state().panelWidget.at("result_layout/item_layout")->obj;
    for (const NodePtr& child : area->children()) out.push_back(child);
    return out;
}

TEST_F(explore_result, anAllMinusOneResultOpensAnEmptyPanelWhoseOkWorks) {
    open();
    // Each value is -1 and is dropped, so there is no item at all. The grid gets no height and the
    // panel keeps its bare 215.
    ex::createResultPanel("1,-1|2,-1|5,-1");
    ASSERT_TRUE(ex::panelOpen());
    const auto& panel = ex::state().panelWidget;
    EXPECT_FALSE(panel.at("select_layout")->obj->isVisible());
    EXPECT_TRUE(panel.at("result_layout")->obj->isVisible());
    EXPECT_DOUBLE_EQ(panel.at("result_layout/item_layout")->obj->contentSize().height, 0);
    EXPECT_DOUBLE_EQ(panel.at("result_layout")->obj->contentSize().height, 215);
    EXPECT_FALSE(panel.at("result_layout/ok_btn")->obj->isTouchEnabled()) << "while it pops in";
    // With no items to wait for, OK is free as soon as the panel itself has popped in; a button
    // that waited for a last item would never wake.
    advance(0.2);
    EXPECT_TRUE(resultItems().empty());
    EXPECT_TRUE(panel.at("result_layout/ok_btn")->obj->isTouchEnabled());
    ex::exitAlertPanel();
    EXPECT_FALSE(ex::panelOpen());
}

TEST_F(explore_result, fiveEntriesFillARowOfFourAndOneOfOneAndPopInTurn) {
    open();
    ex::createResultPanel("1,500|3,50|2,50|5,1001|9,1");
    const auto& panel = ex::state().panelWidget;
    const double itemHeight = panel.at("result_layout/item_tmp")->obj->contentSize().height;
    // Five items need two rows, with a space of 8 between them.
    const double area = itemHeight * 2 + 8;
    EXPECT_DOUBLE_EQ(panel.at("result_layout/item_layout")->obj->contentSize().height, area);
    EXPECT_DOUBLE_EQ(panel.at("result_layout")->obj->contentSize().width, 600);
    EXPECT_DOUBLE_EQ(panel.at("result_layout")->obj->contentSize().height, 215 + area);
    advance(0.16);  // the panel's pop-in
    const auto items = resultItems();
    ASSERT_EQ(items.size(), 5u);
    // Four columns with five equal gaps; the fifth starts the second row.
    const double w = items[0]->contentSize().width;
    // The grid is 540 wide, and four items leave five equal gaps, the outer edges included. With
    // items 100 wide the gap would be (540 - 400) / 5 = 28, and the first centres would lie at 78
    // and 206.
    const double gap = (540 - 4 * w) / 5;
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(items[k]->position().x, gap * (k + 1) + w * k + w / 2) << k;
        // Positions count from the bottom, so the first row lies half an item below the top of the
        // area and the second row half an item above its floor.
        EXPECT_DOUBLE_EQ(items[k]->position().y, area - itemHeight / 2) << k;
    }
    EXPECT_DOUBLE_EQ(items[4]->position().x, items[0]->position().x);
    EXPECT_DOUBLE_EQ(items[4]->position().y, itemHeight / 2);

    // One after another: the second shows only once the first reached its full size.
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_FALSE(items[1]->isVisible());
    // An item takes about a tenth of a second to grow; this step passes the end of the first but
    // not of the second, so the third is still hidden.
    advance(0.11);
    EXPECT_TRUE(items[1]->isVisible());
    EXPECT_FALSE(items[2]->isVisible());
    // OK stays dead until the last item has grown, which keeps the panel from being closed in the
    // middle of the sequence.
    EXPECT_FALSE(panel.at("result_layout/ok_btn")->obj->isTouchEnabled());
    advance(1);
    for (const NodePtr& item : items) EXPECT_DOUBLE_EQ(item->scaleX(), 1);
    EXPECT_TRUE(panel.at("result_layout/ok_btn")->obj->isTouchEnabled());

    const auto child = [&items](std::size_t k, const char* name) {
        return std::dynamic_pointer_cast<ui::Widget>(items[k]->childByName(name));
    };
    // Type 1 shows gold with its amount, type 3 the badge template of that id and type 5 the item
    // of that id. For those two the name, picture or quality comes from the rows installed above.
    EXPECT_EQ(child(0, "img")->texture(), "tvUI/gold.png");
    EXPECT_EQ(child(0, "label")->text(), "500");
    EXPECT_FALSE(child(0, "nature_icon")->isVisible());
    EXPECT_EQ(child(1, "label")->text(), "结晶");
    EXPECT_EQ(child(1, "img")->texture(), "Image/icon_circle_7.png");
    EXPECT_EQ(child(1, "nature_icon")->texture(), "Image/huanshenkuang2.png");
    EXPECT_EQ(child(1, "quality_num")->text(), "3");
    EXPECT_EQ(child(2, "label")->text(), "");
    EXPECT_EQ(child(3, "img")->texture(), "item/icon_item_11.png");
    EXPECT_EQ(child(3, "quality_num")->text(), "4");
    EXPECT_EQ(child(4, "label")->text(), "") << "an unknown type keeps the bare frame";
    support::savePicture(*scene::sceneManager::scene(), "result");

    // OK stays below the grown grid and takes the tap at its place.
    const ui::WidgetPtr ok = panel.at("result_layout/ok_btn")->obj;
    // The grid pushed the button down as it grew, so its centre must be lower than the item in the
    // last row and a tap there must reach it.
    EXPECT_LT(ui::testing::centreOf(*ok).y, ui::testing::centreOf(*items[4]).y);
    EXPECT_EQ(ui::testing::tap(*ok), ok.get());
    EXPECT_FALSE(ex::panelOpen());
}

TEST_F(explore_result, theAnswerForTheSelectedSlotOpensThePanel) {
    setSlots(Json::array({exploring(-5)}));
    open();
    // A copy, taken before setSlots() replaces the stored list, since the event needs the state
    // before the collect.
    const Json old = info().record["explore"]["roleList"];
    setSlots(Json::array({Json::object()}));
    logic::event::pushEvent("EXPLORE_RESULT_SUCCEED", {old, Json::array({Json::object()}),
                                                       "1,100|3,50"});
    ASSERT_TRUE(ex::panelOpen());
    advance(1);
    EXPECT_EQ(resultItems().size(), 2u);
}

TEST_F(explore_running, anExploringSlotPictureThroughTheHubsTable) {
    setSlots(Json::array({exploring(3725)}));
    hub::createSubWidget(hub::widgetModule("explore"));
    // Half a second leaves 3724.5 of the 3725 seconds; the clock drops the fraction, so the label
    // ends in 04.
    advance(0.5);
    ASSERT_NE(ex::state().this_, nullptr);
    EXPECT_EQ(hub::state().subWidget, &ex::subWidget());
    EXPECT_NE(ex::state().badgePicture, nullptr);
    EXPECT_EQ(text("bottom_layout/btn3/label2"), "01:02:04后结束") << "half a second later";
    support::savePicture(*scene::sceneManager::scene(), "exploring");
}

// ---- Over loopback ------------------------------------------------------------------------------

// The requests on the wire to the stand-in game server, and the quick completion's answer closing
// the spinner through its handler.
class explore_endToEnd : public ExploreFixture {
protected:
    // The order matters: the hub opens on the fake backend, the handlers are loaded, and only then
    // does the real backend take over and connect. The wait at the end ensures that no test sends
    // before the connection stands.
    void SetUp() override {
        ExploreFixture::SetUp();
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::installLinuxBackend();
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // The parameters of the first message with this name, or null if none came, which equals no
    // expected list.
    Json received(const std::string& name) const {
        for (const auto& message : server.received())
            if (message.envelope.value("functionName", "") == name)
                return message.envelope.value("parameters", Json());
        return nullptr;
    }
    support::GameServerStandIn server;
};

TEST_F(explore_endToEnd, theStartAndTheQuickCompletionGoOnTheWire) {
    open();
    chooseAll();
    ex::onExplore();
    // A real socket needs time, so the test pumps the loop until the message has arrived instead
    // of advancing a clock.
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("explore"); }));
    EXPECT_EQ(received("explore"), Json::array({5, 11, 1, 2}));

    ex::exit();
    setSlots(Json::array({exploring(600)}));
    // The answer is prepared before the request is made, so the server can reply as soon as it
    // arrives.
    server.answer("quickExplore",
                  {{{"functionName", "onQuickExploreSucceed"}, {"parameters", Json::array()}}});
    open();
    ex::onQuickEnd();
    ASSERT_TRUE(scene::buy::shown().has_value());
    // 600 seconds are exactly ten minutes, so nothing is rounded up.
    EXPECT_EQ(scene::buy::shown()->value, "10分钟后");
    scene::buy::pressConfirm();
    EXPECT_TRUE(scene::loadingMin::shown());
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("quickExplore"); }));
    EXPECT_EQ(received("quickExplore"), Json::array({1}));
    // The spinner goes when the answer comes back over the connection and its handler runs, so
    // this checks the whole way there and back.
    EXPECT_TRUE(support::pumpUntil([] { return !scene::loadingMin::shown(); }))
        << "the answer's handler closes the spinner";
}

}  // namespace
