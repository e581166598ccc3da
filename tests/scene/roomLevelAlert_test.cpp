// The room level panel: the level and grants it draws from the room's experience and redraws when
// a fresh figure arrives, who sees the owner's rows and the upload button, where each button
// leads (and that a dice table keeps the page), its slides, and that one panel with one listener
// exists however it is opened or left behind by the room's teardown.
#include "scene/roomLevelAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/clubLv.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/multiBattleItem.h"
#include "logic/event.h"
#include "platform/engine/touch.h"
#include "roomPanelsFixture.h"
#include "scene/tips.h"
#include "support/pictures.h"

namespace {

namespace level = scene::roomLevelAlert;
namespace ui = platform::engine::ui;
namespace tmpl = common::template_;
using logic::userdata::data;

// Where level L begins: 10 (L - 1)^5, so level 2 begins at 10 and level 20 below 100000000.
std::int64_t levelStart(std::int64_t lv) {
    // Whole-number multiplication keeps the level boundaries exact, so a test can sit right on
    // one. Level 1 gives 0, level 9 gives 10 * 8^5 = 327680 and level 10 gives 590490.
    std::int64_t steps = 1;
    for (int i = 0; i < 5; ++i) steps *= lv - 1;
    return 10 * steps;
}

class roomLevelAlert_panel : public support::RoomPanelsFixture {
protected:
    void SetUp() override {
        RoomPanelsFixture::SetUp();
        // The counter is a function static and outlives a single test, so it goes back to zero
        // before the listener is added.
        floatChatCount() = 0;
        logic::event::listen("FLOAT_CHAT_SHOW", [](const std::vector<Json>& args) {
            if (!args.empty() && args[0] == true) ++floatChatCount();
        });
        // Twenty levels of 30 minutes' adventure each, guest places rising to 8; dungeon goods
        // unlocked at levels 1, 5, 9 and 20, and two that no level unlocks.
        Json levels = Json::array();
        // The guest places use integer division, so they rise in steps: level 2 gives 16 / 20 = 0,
        // level 9 gives 72 / 20 = 3 and level 19 gives 152 / 20 = 7.
        for (int lv = 1; lv <= 20; ++lv) {
            levels.push_back({{"id", lv}, {"exp", levelStart(lv)}, {"vipNum", lv * 8 / 20},
                              {"pveTime", 30 * lv}});
        }
        // Held by reference, so both tables go into the live registry and not into a copy.
        auto& registry = tmpl::data::gametemplate::gameTemplate();
        registry.add(support::tableFromObjects(tmpl::data::clubLv::schema(), levels));
        // Limits of 0 and -1 mark goods that must stay out of the count: level 1 is expected to
        // show 1, not 3.
        registry.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::multiBattleItem::schema()),
            Json::array({{{"id", 1}, {"shop_lv_limit", 0}},
                         {{"id", 2}, {"shop_lv_limit", -1}},
                         {{"id", 100}, {"shop_lv_limit", 1}},
                         {{"id", 101}, {"shop_lv_limit", 5}},
                         {{"id", 102}, {"shop_lv_limit", 9}},
                         {{"id", 103}, {"shop_lv_limit", 20}}})));
    }
    // Runs the clock a little past the slide so that tests find the box at rest. A failed
    // assertion here returns from this helper only; the calling test goes on.
    void open() {
        ASSERT_TRUE(level::create());
        advance(level::kSlideSeconds + 0.1);
    }
    // Looks the widget up afresh from the panel's current state, so the same path works again
    // after the panel is closed and reopened. It needs an open panel.
    static ui::WidgetPtr at(const std::string& path) {
        return scene::kit::need(level::state().widget, path);
    }
    static std::string value(int row) {
        return at("alert_bg/row" + std::to_string(row) + "/value")->text();
    }
    static double barPercent() {
        return std::dynamic_pointer_cast<ui::LoadingBar>(at("alert_bg/bar_bg/bar"))->percent();
    }
    // An empty string stands for no toast on show, so a test can compare text without checking for
    // a null first.
    static std::string toast() {
        const auto shown = scene::tips::shown();
        return shown ? shown->text : "";
    }
    // The floating chat bars raised since the test began (each push of "FLOAT_CHAT_SHOW" true).
    static int& floatChatCount() {
        static int n = 0;
        return n;
    }
    // Hands back a copy, so a test can keep an earlier total and subtract it.
    static int floatChats() { return floatChatCount(); }
    // Each comparison adds 0 or 1, so the sum is the number of the room root's direct children
    // with the panel's name. A second panel left behind would show as 2.
    static int panelsOnStage() {
        int n = 0;
        for (const auto& child : roomRoot()->children()) n += child->name() == "roomLevelAlert";
        return n;
    }
};

TEST_F(roomLevelAlert_panel, theLevelAndItsGrantsFollowTheExperienceAndAFreshFigureRedrawsThem) {
    // Set before opening, so the first drawing needs no message from the server. Level 2 begins at
    // 10, so 9 fills 90 percent of the bar.
    data().currentRoom->exp = 9;
    open();
    EXPECT_EQ(at("alert_bg/lv_lbl")->text(), "1") << "drawn from the figure known at opening";
    EXPECT_DOUBLE_EQ(barPercent(), 90);

    struct Case {
        std::int64_t exp;
        const char* lv;
        double percent;
        const char* time;
        const char* guests;
        const char* bonus;
        const char* goods;
    };
    // The third figure is the midpoint of level 9, 327680 + 262810 / 2 = 459085, hence 50 percent.
    // The last is far beyond level 20's start of 24760990; with no next level to measure against,
    // the bar is expected full. The goods are the limits reached so far: 1, 5 and 9 make 3 at
    // level 9.
    const Case cases[] = {
        {0, "1", 0, "00:30:00", "0", "0%", "1"},
        {10, "2", 0, "01:00:00", "0", "15%", "1"},
        {levelStart(9) + (levelStart(10) - levelStart(9)) / 2, "9", 50, "04:30:00", "3", "152%", "3"},
        {levelStart(19), "19", 0, "09:30:00", "7", "431%", "3"},
        {100000000, "20", 100, "10:00:00", "8", "465%", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        // The panel stays open through the whole loop, so these readings come from redraws and not
        // from a new opening.
        deliver("onGetRoomExp", {c.exp});
        EXPECT_EQ(at("alert_bg/lv_lbl")->text(), c.lv);
        EXPECT_NEAR(barPercent(), c.percent, 1e-9);
        EXPECT_EQ(value(1), c.time);
        EXPECT_EQ(value(3), c.guests);
        EXPECT_EQ(value(4), c.bonus);
        EXPECT_EQ(value(5), c.goods);
    }
}

TEST_F(roomLevelAlert_panel, theCapacityShowsAsTheServerGivesItAndTenFoldInACrowdedRoom) {
    data().currentRoom->onlineMax = 50;
    open();
    EXPECT_EQ(value(2), "50");
    setCrowd(true);
    // Redrawn by hand, so the second reading does not rely on the crowd switch causing a redraw.
    level::refreshRoomLevel();
    EXPECT_EQ(value(2), "500");
}

TEST_F(roomLevelAlert_panel, theOwnerSeesHisRowsAndUploadAGuestOnlyUploadAnyoneElseNeither) {
    struct Case {
        const char* who;
        std::int64_t me;
        bool guest;
        bool ownerRows;
        bool upload;
    };
    const Case cases[] = {
        {"owner", kOwner, false, true, true},
        {"guest", kMe, true, false, true},
        {"visitor", kMe, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        data().UserInfo.setId(c.me);
        // A fresh set for each viewer keeps the guest of one case out of the next, and gives the
        // insert below a set to work on.
        data().currentRoom->guestList = logic::userdata::IdSet{};
        if (c.guest) data().currentRoom->guestList->insert(kMe);
        // Put back in each pass, because the owner's case ends with the room at level 10.
        data().currentRoom->exp = levelStart(9);
        open();
        for (const char* row : {"alert_bg/row6", "alert_bg/row7"}) {
            EXPECT_EQ(at(row)->isVisible(), c.ownerRows) << row;
        }
        EXPECT_EQ(at("alert_bg/update_btn")->isVisible(), c.upload);
        // Checked apart from visibility, since the two are separate properties of the widget: a
        // hidden button must not take touches either.
        EXPECT_EQ(at("alert_bg/update_btn")->isTouchEnabled(), c.upload);
        if (c.ownerRows) {
            // Level 9 gives 45 and 18%, level 10 gives 50 and 20%: the first row gains 5 a level
            // and the second 2 points.
            EXPECT_EQ(value(6), "45");
            EXPECT_EQ(value(7), "18%");
            support::savePicture(*scene::sceneManager::scene(), "owner");
            deliver("onGetRoomExp", {levelStart(10)});
            EXPECT_EQ(value(6), "50") << "the owner's rows redraw too";
            EXPECT_EQ(value(7), "20%");
        }
        // Closes the panel at once, without the slide, so that the next viewer's rows are drawn by
        // a new opening.
        level::exit();
    }
}

TEST_F(roomLevelAlert_panel, eachButtonClosesThePanelAndLeadsToTheChatPageWithItsToast) {
    // The upload button is shown to the owner or a guest only, so the player has to be one of them
    // for all three taps to land.
    data().UserInfo.setId(kOwner);
    struct Case {
        const char* button;
        int floatChats;
        const char* toast;
    };
    const Case cases[] = {
        {"alert_bg/chat_btn", 1, level::kChatToast},
        {"alert_bg/present_btn", 0, level::kPresentToast},
        {"alert_bg/update_btn", 1, level::kUpdateToast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Starting from page 3 makes the later check for page 1 prove that the tap changed the
        // page.
        showPage(3);
        const int before = floatChats();
        open();
        ASSERT_TRUE(ui::testing::tap(*at(c.button)));
        EXPECT_TRUE(level::isOpen()) << "the box slides out first";
        EXPECT_EQ(scene::chat::state().selectedPage, 1);
        // Compared as a difference because the count runs on across the cases; the present button
        // is the one that raises no floating chat.
        EXPECT_EQ(floatChats() - before, c.floatChats);
        EXPECT_EQ(toast(), c.toast);
        advance(level::kSlideSeconds + 0.1);
        EXPECT_FALSE(level::isOpen());
    }
}

TEST_F(roomLevelAlert_panel, withADiceTableOpenEachButtonOnlyClosesThePanelAndSaysWhy) {
    data().UserInfo.setId(kOwner);
    showPage(3);
    data().isInRoomGame = true;
    for (const char* button : {"alert_bg/chat_btn", "alert_bg/present_btn", "alert_bg/update_btn"}) {
        SCOPED_TRACE(button);
        // Clears the toast of the previous button. The text expected is the same for all three, so
        // a leftover one would satisfy the check below.
        scene::tips::exit();
        open();
        ASSERT_TRUE(ui::testing::tap(*at(button)));
        advance(level::kSlideSeconds + 0.1);
        EXPECT_FALSE(level::isOpen());
        EXPECT_EQ(toast(), level::kInRoomGame);
        EXPECT_EQ(scene::chat::state().selectedPage, 3);
        // An absolute zero works here: the count was reset in SetUp and none of the three buttons
        // may raise it while the table is open.
        EXPECT_EQ(floatChats(), 0);
    }
}

TEST_F(roomLevelAlert_panel, theBoxSlidesInAndOutAndATapOnItKeepsThePanel) {
    // The room has listeners of its own for this event, so the baseline is taken before the panel
    // adds one; closing must bring the count back to it.
    const std::size_t roomsOwn = logic::event::listenerCount("ROOM_EXP_CHANGE");
    // Calls create directly, since the open helper would run the slide to its end and miss the
    // starting position.
    ASSERT_TRUE(level::create());
    const ui::WidgetPtr box = at("alert_bg");
    // A copy of the resting place, usable after the panel has closed.
    const platform::engine::Vec2 place = level::state().boxPlace;
    EXPECT_DOUBLE_EQ(box->position().x, place.x - level::kSlide);
    advance(level::kSlideSeconds + 0.1);
    EXPECT_DOUBLE_EQ(box->position().x, place.x);
    EXPECT_EQ(ui::testing::tap(*box), box.get()) << "the box holds its touches";
    EXPECT_TRUE(level::isOpen());

    for (const bool byBackdrop : {false, true}) {
        SCOPED_TRACE(byBackdrop);
        // The first pass uses the panel already open from above; the second has to open a new one,
        // as the first closed it.
        if (!level::isOpen()) open();
        if (byBackdrop) {
            // The point lies outside the box, so the touch goes to the full layout behind it.
            ASSERT_TRUE(ui::testing::press(platform::engine::Vec2{10, 10}));
            EXPECT_EQ(ui::testing::release(), at("layout").get());
        } else {
            ASSERT_TRUE(ui::testing::tap(*at("alert_bg/back_btn")));
        }
        // Halfway through, the box has moved left of its place but the panel still exists; it goes
        // only when the slide is done.
        advance(level::kSlideSeconds / 2);
        EXPECT_TRUE(level::isOpen());
        EXPECT_LT(at("alert_bg")->position().x, place.x);
        advance(level::kSlideSeconds / 2 + 0.1);
        EXPECT_FALSE(level::isOpen());
        EXPECT_EQ(logic::event::listenerCount("ROOM_EXP_CHANGE"), roomsOwn);
    }
}

TEST_F(roomLevelAlert_panel, onePanelAndOneListenerHoweverItIsOpenedOrLeftBehind) {
    const std::size_t roomsOwn = logic::event::listenerCount("ROOM_EXP_CHANGE");
    open();
    // The second call must also report success, as the helper asserts it, yet add neither a panel
    // nor a listener.
    open();
    EXPECT_EQ(panelsOnStage(), 1);
    EXPECT_EQ(logic::event::listenerCount("ROOM_EXP_CHANGE"), roomsOwn + 1);

    // The server sends the player out of the room with the panel open: the teardown takes it.
    leaveRoom();
    EXPECT_FALSE(level::isOpen());
    // Zero and not the baseline, because the teardown drops the room's own listeners along with
    // the panel's.
    EXPECT_EQ(logic::event::listenerCount("ROOM_EXP_CHANGE"), 0u);

    enterRoom();
    open();
    EXPECT_EQ(panelsOnStage(), 1);
    // Shows that the reopened panel is the one listening: 10 is where level 2 begins.
    deliver("onGetRoomExp", {10});
    EXPECT_EQ(at("alert_bg/lv_lbl")->text(), "2");
}

}  // namespace
