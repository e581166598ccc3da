// The hub's bars: the panel operations live, not live and under the room; the figures, the head
// picture, the crystal badge and the close hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "scene/guide/openFunction.h"
#include "hubFixture.h"
#include "logic/fileManager.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/layoutAnimation.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/announce.h"
#include "scene/bigCity.h"
#include "scene/chat.h"
#include "scene/club.h"
#include "scene/homepage.h"
#include "scene/friend.h"
#include "scene/privilegeAlert.h"
#include "scene/roleinfo2.h"
#include "scene/subScreenStub.h"
#include "scene/team2.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace sceneManager = scene::sceneManager;

class HubBars : public HubCounters {
protected:
    ui::WidgetPtr topBar() { return hub::state().topWidget.obj; }
    ui::WidgetPtr strip() { return hub::state().tabWidget.obj; }
    ui::WidgetPtr bottomBar() { return hub::state().bottomWidget.obj; }
    ui::WidgetPtr tabButton(const char* name) {
        return hub::state().tabWidget.at(std::string("container/") + name)->obj;
    }
    // Not the opposite of bottomControlsAllOff(): with one control on and the other off both
    // return false, so a half-switched bar fails whichever of the two a test expects.
    bool bottomControlsTakeTouches() {
        return bottom("bottom_panel/team_btn")->isTouchEnabled() &&
               bottom("bottom_panel/activeBg")->isTouchEnabled();
    }
    bool bottomControlsAllOff() {
        return !bottom("bottom_panel/team_btn")->isTouchEnabled() &&
               !bottom("bottom_panel/activeBg")->isTouchEnabled();
    }
    // Whether any of the bars has started a slide.
    static bool anyBarSlid() {
        // Looks at the slides the hub keeps in its state, so a slide counts from the moment it
        // starts, before the bar has moved.
        const hub::State& s = hub::state();
        return s.topSlide || s.tabSlide || s.bottomSlide;
    }
    // Compares places with a tiny tolerance, since a bar that slid out and back may differ from
    // its rest by rounding.
    static bool at(platform::engine::Vec2 a, platform::engine::Vec2 b) {
        return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
    }
};

// ---- Panel operations ---------------------------------------------------------------------------

class main_panels : public HubBars {};

TEST_F(main_panels, notLiveTheTopOperationsDoNothingAndTheBottomOnesReachTheRoom) {
    struct Case {
        const char* what;
        void (*operation)();
        const char* roomCall;  // none: nothing reaches the room
    };
    // The two bottom operations have a second receiver: without a live hub they are passed on to
    // the room, under shorter names. The four for the top bar and the strip have none.
    const Case cases[] = {
        {"hideTopPanel", hub::hideTopPanel, nullptr},
        {"showTopPanel", hub::showTopPanel, nullptr},
        {"hideTabPanel", hub::hideTabPanel, nullptr},
        {"showTabPanel", hub::showTabPanel, nullptr},
        {"hideBottomPanel", hub::hideBottomPanel, "hideBottom"},
        {"showBottomPanel", hub::showBottomPanel, "showBottom"},
    };
    // Run without and with the room scene up, because the forwarding must not depend on it: the
    // expected calls are the same both times.
    for (bool roomRuns : {false, true}) {
        for (const Case& c : cases) {
            restart();
            if (roomRuns) {
                sceneManager::change(SceneType::chatScene);
                // Lets the scene change finish before the operation is called.
                advance(0.6);
            }
            // Anything the room logged while opening goes, so the log holds what this one
            // operation caused.
            scene::chat::state().log.calls.clear();
            c.operation();
            const std::vector<std::string> expected =
                c.roomCall ? std::vector<std::string>{c.roomCall} : std::vector<std::string>{};
            EXPECT_EQ(scene::chat::state().log.calls, expected) << c.what << " room " << roomRuns;
            EXPECT_FALSE(anyBarSlid()) << c.what;
        }
    }
    // Live, the bottom ones move the hub's own bar and leave the room alone.
    restart();
    openHub();
    // Clears the log again, so an empty one afterwards shows that neither call reached the room.
    scene::chat::state().log.calls.clear();
    hub::hideBottomPanel();
    hub::showBottomPanel();
    EXPECT_TRUE(scene::chat::state().log.calls.empty());
}

TEST_F(main_panels, theLastSlideOfABarDecidesWhereItEnds) {
    openHub();  // the home page is open
    // Taken before anything slides; the places below are measured against these.
    const platform::engine::Vec2 topRest = hub::state().topRest;
    const platform::engine::Vec2 tabRest = hub::state().tabRest;
    hub::hideTopPanel();
    EXPECT_FALSE(tabButton("btn_home")->isTouchEnabled()) << "the strip's touches go at once";
    advance(0.1);
    // Called 0.1 s into the hide, while the bar is still on its way out. The show has to replace
    // that slide: if both ran to their end, the hide could leave the bar off its rest.
    hub::showTopPanel();
    advance(0.4);
    EXPECT_TRUE(at(topBar()->position(), topRest));
    EXPECT_TRUE(at(strip()->position(), tabRest)) << "home page open: the strip comes back";
    EXPECT_TRUE(tabButton("btn_home")->isTouchEnabled());

    // With the campaign list open the strip stays where it is.
    hub::createSubWidget(hub::widgetModule("battleQuest"));
    advance(0.1);  // the list's entry, which shows the strip
    hub::hideTopPanel();
    advance(0.4);
    hub::showTopPanel();
    advance(0.4);
    EXPECT_TRUE(at(topBar()->position(), topRest));
    // Hidden, the strip stands 800 above its rest. showTopPanel() brings it back only over the
    // home page, so here the top bar returns alone.
    EXPECT_DOUBLE_EQ(strip()->position().y, tabRest.y + 800);
}

TEST_F(main_panels, aBottomShowCutShortLeavesTheControlsOffUntilTheNextCompletedShow) {
    openHub();
    const platform::engine::Vec2 rest = hub::state().bottomRest;
    hub::hideBottomPanel();
    EXPECT_TRUE(bottomControlsAllOff());
    advance(0.4);
    // The bottom bar leaves downwards, by more than 200.
    EXPECT_LT(bottomBar()->position().y, rest.y - 200);
    // This show is cut off after 0.1 s by the next hide. Touches come back when a show completes,
    // so the one cut short must not switch them on later.
    hub::showBottomPanel();
    advance(0.1);
    hub::hideBottomPanel();
    advance(0.4);
    hub::showBottomPanel();
    advance(0.1);
    // It is now 0.6 s since the first show began, longer than a slide takes. If its ending had
    // survived the hide, the controls would be on already.
    EXPECT_TRUE(bottomControlsAllOff()) << "still sliding";
    advance(0.3);
    EXPECT_TRUE(at(bottomBar()->position(), rest));
    // 0.4 s into the second show the bar is at rest, and that completed slide is what switches the
    // touches on.
    EXPECT_TRUE(bottomControlsTakeTouches());
    // With the bar at rest the switch acts on both controls at once, without a slide.
    hub::setTouchEnabled(false);
    EXPECT_TRUE(bottomControlsAllOff());
    hub::setTouchEnabled(true);
    EXPECT_TRUE(bottomControlsTakeTouches());
}

TEST_F(main_panels, theTickerSlidesAwayAndBackThroughTheHub) {
    openHub();
    ASSERT_TRUE(scene::announce::isOpen());
    // The ticker's place is kept first because the slide is relative to it: 200 up when hidden,
    // and exactly back when shown.
    const platform::engine::Vec2 place = scene::announce::this_()->position();
    hub::hideAnnouncePanel();
    advance(0.4);
    EXPECT_DOUBLE_EQ(scene::announce::this_()->position().y, place.y + 200);
    hub::showAnnouncePanel();
    advance(0.4);
    EXPECT_TRUE(at(scene::announce::this_()->position(), place));
}

TEST_F(main_panels, theTickerGoesOffWithTheTopBarAndComesBackWithIt) {
    // A screen that hides the top bar draws its own title bar in the bar's band, where the
    // ticker stands.
    openHub();
    ASSERT_TRUE(scene::announce::isOpen());
    const ui::WidgetPtr ticker = scene::announce::widget().at("announce")->obj;
    // Bounds on the screen, through the world transform, so that a move of any parent counts too;
    // the ticker's own position alone would not tell whether it can be seen.
    const auto bounds = [&] {
        return platform::engine::mapBounds(ticker->worldTransform(), ticker->contentSize());
    };
    const platform::engine::Rect shown = bounds();
    // The y axis points up, so a top edge below the screen's height means the ticker is fully
    // under the upper edge. Once hidden it is the lower edge, bounds().y, that has to reach that
    // height.
    ASSERT_LT(shown.y + shown.height, globals::state().Screen.height) << "on the screen";
    hub::hideTopPanel();
    advance(0.4);
    EXPECT_GE(bounds().y, globals::state().Screen.height) << "above the screen";
    hub::showAnnouncePanel();  // a campaign result's slide back keeps it off while the bar is
    advance(0.4);
    EXPECT_GE(bounds().y, globals::state().Screen.height);
    hub::showTopPanel();
    advance(0.4);
    EXPECT_DOUBLE_EQ(bounds().y, shown.y) << "back with the bar";
    EXPECT_TRUE(scene::announce::this_()->isVisible());
}

TEST_F(main_panels, theArenaBackgroundStaysFromEnterToExit) {
    openHub();
    const ui::WidgetPtr pvp = hub::state().widget.at("bg_pvp")->obj;
    // Hidden at first and switched by enterPvp() and exitPvp() alone in this test, with no frames
    // between, so the change has to happen at once.
    EXPECT_FALSE(pvp->isVisible());
    hub::enterPvp();
    EXPECT_TRUE(pvp->isVisible());
    hub::exitPvp();
    EXPECT_FALSE(pvp->isVisible());
    // Leaving the arena also has the hub's layout animation playing.
    EXPECT_TRUE(platform::engine::layoutAnimation::isPlaying("main.json", "play"));
}

// ---- Buttons, figures, head picture, crystals
// -----------------------------------------------------

class main_bars : public HubBars {};

TEST_F(main_bars, theButtonsOpenTheirScreens) {
    openHub();
    int teamClicks = 0;
    // Both guide steps are counted in one number, and it has to come to 2 by the time the social
    // menu is open, after a single press of the team button.
    for (const char* step : {"CLICK_OPEN_FUNCTION_201", "CLICK_OPEN_FUNCTION_1301"}) {
        listeners.push_back(
            logic::event::listen(step, [&teamClicks](const std::vector<Json>&) { ++teamClicks; }));
    }
    struct Case {
        const char* button;
        const char* opened;  // the module path of the sub-screen it opens
    };
    const Case cases[] = {{"bottom_panel/shop_btn", "scene/shop"}};
    ASSERT_TRUE(ui::testing::tap(*bottom("bottom_panel/team_btn")));
    EXPECT_TRUE(scene::team2::isOpen()) << "the team hub";
    for (const Case& c : cases) {
        ASSERT_TRUE(ui::testing::tap(*bottom(c.button))) << c.button;
        // The sub-screen here is a stub that logs its calls; being created has to be the first
        // thing that happens to it.
        EXPECT_EQ(scene::subScreenStub::log(c.opened).calls.front(), "create") << c.button;
    }
    ASSERT_TRUE(ui::testing::tap(*bottom("bottom_panel/friend_btn")));
    EXPECT_TRUE(scene::friend_::state().this_) << "the social menu";
    EXPECT_EQ(teamClicks, 2);
    ASSERT_TRUE(ui::testing::tap(*top("top_panel/vipBg")));
    EXPECT_TRUE(scene::privilegeAlert::isOpen());
    // Closed before the head picture is tapped, so that the box does not stand in the way of the
    // touch.
    scene::privilegeAlert::exit();
    ASSERT_TRUE(ui::testing::tap(*top("head_ico")));
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    // The card opened from the head picture gets the player's own record, the one
    // getRoleInfoByIndex() builds.
    EXPECT_EQ(scene::roleinfo2::state().data, hub::getRoleInfoByIndex(1));
    EXPECT_FALSE(scene::roleinfo2::state().isPage) << "a single card";
}

TEST_F(main_bars, theTopBarShowsThePlayersFigures) {
    // Set before the hub opens: these figures have to be on the bar from the start, without a
    // change event.
    info().setName("小青");
    info().setCoupons(12);
    info().setGold(3400);
    info().setDiamonds(56);
    info().setVipExp(150);
    openHub();
    EXPECT_EQ(top("top_panel/name")->text(), "小青");
    EXPECT_EQ(top("top_panel/vip")->text(), "VIP.1");
    // The control names do not match the figures they show: gold_atlas holds the coupons (12) and
    // money_atlas holds the gold (3400).
    EXPECT_EQ(top("top_panel/gold_bar_bg/gold_atlas")->text(), "12");
    EXPECT_EQ(top("top_panel/money_bar_bg/money_atlas")->text(), "3400");
    EXPECT_EQ(top("top_panel/diamonds_bar_bg/diamonds_atlas")->text(), "56");
    // The 150 of VIP experience decides three things on the bar: the number VIP.1, this icon and
    // the title on it.
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(top("top_panel/vipBg"))->texture(),
              "tvUI/vipIcon02.png");
    EXPECT_EQ(top("top_panel/vipBg/text")->text(), "骑士");
    info().setGold(9);
    // The bar takes the new amount on the event, so code that changes the gold has to push
    // GOLD_CHANGE for it to show.
    logic::event::pushEvent("GOLD_CHANGE");
    EXPECT_EQ(top("top_panel/money_bar_bg/money_atlas")->text(), "9");
    support::savePicture(*sceneManager::scene(), "filledBars");
}

TEST_F(main_bars, theHeadPictureComesFromTheCacheOrItsDownloadOrTheDefault) {
    globals::state().downloadURL = "http://media/";
    info().setSex(2);
    openHub();
    const auto head = [this] { return std::dynamic_pointer_cast<ui::ImageView>(top("head_ico")); };
    // With no picture of the player's own the default follows the sex: 2 gives the girl's head and
    // 1 the man's.
    EXPECT_EQ(head()->texture(), "role/girl_head.png");
    info().setSex(1);
    logic::event::pushEvent("HEAD_ICON_CHANGE");
    EXPECT_EQ(head()->texture(), "role/man_head.png");

    // An entry in the hash table marks the file as already held. The local name is the picture's
    // path with its slash replaced by the split character: "ab/cached.png" with "_" becomes
    // "ab_cached.png", looked up in the writable folder.
    logic::fileManager::state().hash["ab_cached.png"] = true;
    deploy::state().splitURLChar = "_";
    info().setImageFile("ab/cached.png");
    logic::event::pushEvent("HEAD_ICON_CHANGE");
    EXPECT_EQ(head()->texture(), writable + "ab_cached.png");

    info().setImageFile("ab/new.png");
    logic::event::pushEvent("HEAD_ICON_CHANGE");
    auto& downloads = platform::host::fakeBackend().downloads;
    // Exactly one request: the cached picture before it asked for nothing, and this name has no
    // entry in the hash table.
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].path, "ab_new.png");
    EXPECT_EQ(downloads[0].type, 0);
    // Reports the file as arrived; the head picture changes on this call, without another
    // HEAD_ICON_CHANGE.
    logic::fileManager::onDownload(0, "ab_new.png", 0, 100);
    EXPECT_EQ(head()->texture(), writable + "ab_new.png");

    // With "/" as the split character the slash stays in the name, so "../x.png" still points out
    // of the folder. The hub then shows the default for sex 1 and prints a line.
    deploy::state().splitURLChar = "/";
    platform::engine::CapturedLines printed;
    info().setImageFile("../x.png");
    logic::event::pushEvent("HEAD_ICON_CHANGE");
    EXPECT_EQ(head()->texture(), "role/man_head.png");
    EXPECT_FALSE(printed.lines().empty());

    // A picture that comes after the hub has gone touches nothing.
    info().setImageFile("ab/late.png");
    logic::event::pushEvent("HEAD_ICON_CHANGE");
    sceneManager::change(SceneType::black);
    advance(0.6);
    logic::fileManager::onDownload(0, "ab_late.png", 0, 100);
}

TEST_F(main_bars, theCrystalBadgeCountsTheBadgesTheCrystalsMake) {
    struct Case {
        const char* what;
        logic::userdata::IdCountMap crystals;
        bool cityOpen;
        bool shown;
        const char* number;
    };
    // Ten crystals of template 10 make one badge and the rest is dropped: 25 give 2. Template 11
    // asks for none, so it cannot be divided by, and 999 has no row; neither counts. With the city
    // open 30 still write "3", but the badge is not shown.
    const Case cases[] = {
        {"25 of ten each", {{10, 25}}, false, true, "2"},
        {"a template that asks none", {{11, 40}}, false, false, nullptr},
        {"a template without a row", {{999, 40}}, false, false, nullptr},
        {"none, with the city open", {}, true, false, nullptr},
        {"some, with the city open: only the number", {{10, 30}}, true, false, "3"},
    };
    for (const Case& c : cases) {
        restart();
        openHub();
        if (c.cityOpen) hub::createSubWidget(hub::widgetModule("bigCity"));
        const ui::WidgetPtr badge = bottom("bottom_panel/comm_btn/num_bg");
        // Hidden by hand first, so that a visible badge afterwards can only come from the event.
        badge->setVisible(false);
        // The list is replaced directly, which by itself does not touch the bar; the event below
        // makes the hub count again.
        logic::userdata::data().FragmentList = c.crystals;
        logic::event::pushEvent("REFRESH_FRAGMENT_NUM");
        EXPECT_EQ(badge->isVisible(), c.shown) << c.what;
        // A case without a number leaves the label unchecked, as it keeps whatever text it had.
        if (c.number) {
            EXPECT_EQ(bottom("bottom_panel/comm_btn/num_bg/num_atlas")->text(), c.number) << c.what;
        }
    }
    // setFragmentVisible: true shows a count, false hides it.
    hub::setFragmentVisible(false);
    EXPECT_FALSE(bottom("bottom_panel/comm_btn/num_bg")->isVisible());
    hub::setFragmentVisible(true);
    EXPECT_TRUE(bottom("bottom_panel/comm_btn/num_bg")->isVisible());
    // Without a value the badge that was just shown stays shown.
    hub::setFragmentVisible(std::nullopt);
    EXPECT_TRUE(bottom("bottom_panel/comm_btn/num_bg")->isVisible());
}

// ---- Close hooks --------------------------------------------------------------------------------

class main_closeHooks : public HubBars {};

TEST_F(main_closeHooks, theOwnProfileRecordIsTheSameWhateverTheIndex) {
    info().setName("小青");
    info().setTid(2003);
    info().setId(77);
    // The index is ignored: whichever is asked for, the record is the player's own.
    EXPECT_EQ(hub::getRoleInfoByIndex(5), hub::getRoleInfoByIndex(1));
    const Json record = hub::getRoleInfoByIndex(1);
    EXPECT_EQ(record["roleName"], "小青");
    EXPECT_EQ(record["masterId"], 77);
    // Without a badge the tid is 0 and the badgeInfo key is absent, so a reader has to check for
    // the key before using it.
    EXPECT_EQ(record["badgeTid"], 0);
    EXPECT_FALSE(record.contains("badgeInfo"));
    info().setBadgeId(9);
    // The badge id is looked up in the player's badge list. The record gets the entry's tid (30)
    // and exp (40) as fields of their own and the whole entry as badgeInfo.
    logic::userdata::data().BadgeList[9] = Json{{"id", 9}, {"tid", 30}, {"exp", 40}};
    const Json withBadge = hub::getRoleInfoByIndex(1);
    EXPECT_EQ(withBadge["badgeTid"], 30);
    EXPECT_EQ(withBadge["badgeExp"], 40);
    EXPECT_EQ(withBadge["badgeInfo"]["id"], 9);
}

TEST_F(main_closeHooks, closingACardBringsTheBarsBack) {
    int refreshes = 0;
    listeners.push_back(logic::event::listen(
        "REFRESH_SETTING_NUM", [&refreshes](const std::vector<Json>&) { ++refreshes; }));
    // Called before openHub(): the event goes out all the same, while there are no bars to bring
    // back.
    hub::onClosePlayerInfo();
    EXPECT_EQ(refreshes, 1) << "also when the hub is not live";
    openHub();
    // Both bars go off first, as a card would have them, so that their return is the work of
    // onCloseRoleInfo().
    hub::hideBottomPanel();
    hub::hideTopPanel();
    advance(0.4);
    hub::onCloseRoleInfo();
    advance(0.4);
    EXPECT_TRUE(at(bottomBar()->position(), hub::state().bottomRest));
    EXPECT_TRUE(at(topBar()->position(), hub::state().topRest));
    // With the room directory open the lower tab bar comes back in its room type instead.
    scene::club::subWidget().create(sceneManager::scene(), {}, {});
    hub::hideBottomPanel();
    hub::onCloseRoleInfo();
    // The hub notes the room type here instead of sliding its own bar in, which is why the bar is
    // still more than 200 below its rest after the time a slide takes.
    EXPECT_EQ(hub::state().badgeType, 3);
    advance(0.4);
    EXPECT_LT(bottomBar()->position().y, hub::state().bottomRest.y - 200);
}

}  // namespace

namespace {

using namespace hubTest;

class main_unusedOperations : public HubCounters {};

TEST_F(main_unusedOperations, theGuardClubIsAskedForTheGuideCharacterAtTheClubPosition) {
    openHub();
    // A comma-separated list; the player's club index picks an entry from it, counted from 1.
    globals::state().GUIDE_CHAR_ID = "501,502,503";
    struct Case {
        std::int64_t clubIndex;
        const char* sent;  // none: nothing is asked
    };
    // Index 2 picks 502. Index 0 means there is no position to ask for, and 4 is past the three
    // entries, so neither sends a request.
    const Case cases[] = {
        {0, nullptr},
        {2, R"({"functionName":"getExtraRoomListStatus","parameters":[502]})"},
        {4, nullptr},  // no guide character there (printed)
    };
    for (const Case& c : cases) {
        // Cleared for each case because the whole list of sent messages is compared, not just the
        // ones with this name.
        platform::host::fakeBackend().sent.clear();
        info().setClubIndex(c.clubIndex);
        hub::getGuardClubInfo();
        std::vector<std::string> sent;
        for (const auto& message : platform::host::fakeBackend().sent) sent.push_back(message.text);
        EXPECT_EQ(sent, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{})
            << c.clubIndex;
    }
    // The answer carries a list of rooms as its one argument; the room in it is stored as the
    // guard club, without the list around it.
    logic::event::pushEvent("GET_EXTRA_ROOM_LIST", {Json::array({Json{{"roomId", 8}}})});
    EXPECT_EQ(logic::userdata::data().guardClub, (Json{{"roomId", 8}}));
}

}  // namespace

namespace {

using namespace hubTest;

class main_guideHooks : public HubCounters {
protected:
    // The steps are installed before a test opens the hub, since the bars are armed while it
    // opens.
    void SetUp() override {
        HubCounters::SetUp();
        installSteps(Json::array(
            {openStep(201), openStep(1301), openStep(801), openStep(1001), openStep(301)}));
        info().setActiveExp(0);
    }
    // The guide record attached to a control, or null when the control is not armed, so a test can
    // use it as a yes or no as well.
    static const guide::openFunction::guideRecord* recordOf(const ui::WidgetPtr& control) {
        return guide::openFunction::guideOf(*control);
    }
};

TEST_F(main_guideHooks, theBarsButtonsAreArmedUnlessTheirOwnScreenIsOpen) {
    openHub();  // the home page is open
    // The controls are fetched after the hub opened and kept; arming attaches a record to the
    // control itself, so these pointers are enough to see it.
    const ui::WidgetPtr team = bottom("bottom_panel/team_btn");
    const ui::WidgetPtr city = bottom("bottom_panel/comm_btn");
    const ui::WidgetPtr area = bottom("bottom_panel/touch_layout");
    const ui::WidgetPtr battle = hub::state().tabWidget.at("container/btn_battle")->obj;
    ASSERT_TRUE(recordOf(team));
    EXPECT_TRUE(recordOf(team)->hasHandEffect);
    ASSERT_TRUE(recordOf(city));
    EXPECT_FALSE(recordOf(area)) << "the next-tab area is not armed over the home page";
    ASSERT_TRUE(recordOf(battle)) << "the battle button is, over the home page";
    EXPECT_FALSE(hub::isMainGuideExist()) << "the hub's own checks raise overlays, not hands";

    restart();
    installSteps(Json::array({openStep(201), openStep(1001)}));
    info().setActiveExp(0);
    // The hub's first sub-screen is the teams menu, open before the bars are armed.
    scene::sceneManager::Scene(SceneType::mainScene)->afterLoadingEnd = [] {
        hub::createSubWidget(hub::widgetModule("Team"));
    };
    scene::sceneManager::change(SceneType::mainScene);
    advance(0.6);
    const ui::WidgetPtr team2 = bottom("bottom_panel/team_btn");
    const ui::WidgetPtr area2 = bottom("bottom_panel/touch_layout");
    EXPECT_FALSE(recordOf(team2)) << "the teams menu is open";
    // Makes the hub check its buttons again. The team button stays bare while its own screen is
    // open, whereas the next-tab area, left alone over the home page above, is now armed.
    logic::event::pushEvent("OPEN_FUNCTION_CHANGE");
    EXPECT_FALSE(recordOf(team2));
    ASSERT_TRUE(recordOf(area2));
    // The record holds the hand weakly, so lock() gives something only while the hand still exists
    // in the scene.
    EXPECT_TRUE(recordOf(area2)->open_hand1.lock()) << "a drawn hand on the next-tab area";
}

}  // namespace
