/*
 * Drives the room scene through scene changes, pushed events, touches and direct calls, and checks
 * the widgets, the frames sent, the listener counts and the scene's log of calls. ChatFixture puts
 * player 7 into owner 42's room before a test starts; a test that needs other data sets it before
 * entering, because the entry already draws the header and sends requests. Sent frames pile up
 * until takeSent drains them, so tests drain once after the entry and then see only what their own
 * step caused. Many checks compare a state before and after a visit, since listeners, counts and
 * panels must not outlive the scene.
 */
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "logic/userSummary.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/layoutReader.h"
#include "platform/engine/random.h"
#include "platform/engine/touch.h"
#include "scene/announce.h"
#include "scene/backList.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "scene/guideDialogue.h"
#include "scene/loadingMin.h"
#include "sceneManagerFixture.h"
#include "support/geometry_check.h"
#include "support/room_state.h"
#include "support/table_rows.h"

namespace {

namespace chat = scene::chat;
namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace event = logic::event;
namespace ui = platform::engine::ui;
namespace tmpl = common::template_;
using logic::userdata::data;

constexpr std::int64_t kMe = 7;
constexpr std::int64_t kOwner = 42;

// The 24 events the scene listens to from its set-up to its teardown.
const std::vector<std::string>& sceneEvents() {
    static const std::vector<std::string> names = {
        "OPEN_FUNCTION_CHANGE", "ON_SET_TITLE_SUCCEED", "CHANGE_DEAR", "PRESENT_MESSAGE",
        "ON_GET_FOLLOW_INFO", "ON_FOLLOW", "FLOAT_CHAT_SHOW", "ON_VIDEO_SUCC", "ON_VIDEO_ERROR",
        "SEND_EXPRESSION", "ROOM_USER_ENTER", "ROOM_USER_LEAVE", "USER_CONTEXT", "ACTIVE_CHANGE",
        "ACTIVE_TIME_CHANGE", "BAG_GIFT_NUM_CHANGE", "CLUB_PRIVATE_MESSAGE",
        "CHANGE_PRIVATE_UNCHECK_CNT", "ON_RESUME_FROM_BACKGROUND", "ON_STREAM_MESSAGE",
        "ON_REFRESH_ALBUM_CANLOOKNUM", "ROOM_EXP_CHANGE", "BACKGROUND_CHANGE", "PLAY_NEXT_RECORD"};
    return names;
}

// Tests compare two of these maps rather than fixed numbers, because other scenes may listen to
// the same events. GET_EXTRA_ROOM_LIST is added separately: its listener goes with the first
// answer, not with the teardown.
std::map<std::string, std::size_t> listenerCounts() {
    std::map<std::string, std::size_t> counts;
    for (const std::string& name : sceneEvents()) counts[name] = event::listenerCount(name);
    counts["GET_EXTRA_ROOM_LIST"] = event::listenerCount("GET_EXTRA_ROOM_LIST");
    return counts;
}

class ChatFixture : public support::SceneFixture {
protected:
    // The default is another player's room. Tests of the player's own room call inRoom(kMe) again
    // before entering, which replaces the room set here.
    void SetUp() override {
        SceneFixture::SetUp();
        data().UserInfo.setId(kMe);
        data().UserInfo.setName("Me");
        inRoom(kOwner);
    }
    // The room passes the geometry check without the faults known of it under other screens.
    void TearDown() override {
        // The check needs the scene still running, so it comes before the base teardown. A test
        // that has left the room by its end is not checked.
        const platform::engine::NodePtr& running =
            platform::engine::Director::instance().runningScene();
        if (running && chat::isOpen()) {
            for (const support::GeometryFault& fault :
                 support::checkGeometry(*running, platform::engine::Director::instance().designSize())) {
                // Faults inside the ticker are passed over; any other fault fails the test that
                // left the room in that shape.
                if (fault.path.find("announce_root") != std::string::npos) continue;  // the ticker's own
                ADD_FAILURE() << "the room: " << fault.message;
            }
        }
        SceneFixture::TearDown();
    }
    // The player in the owner's room with 3 of 50 places taken.
    void inRoom(std::int64_t owner) {
        // A new room object is made on each call, so counts changed by an earlier visit are gone.
        // The tests rely on these figures: 3 present plus the player's own arrival gives "4:50".
        data().currentRoom = support::roomWithId(owner, "room");
        data().currentRoom->currectOnline = 3;
        data().currentRoom->onlineMax = 50;
    }
    // The scene switched to and faded in.
    void enterRoom() {
        // The wait runs 0.1 s past the fade, so what the scene does on entering has happened by
        // the time this returns.
        sceneManager::change(SceneType::chatScene);
        advance(sceneManager::kFadeSeconds + 0.1);
    }
    void leaveRoom() {
        sceneManager::change(SceneType::mainScene);
        advance(sceneManager::kFadeSeconds + 0.1);
    }
    // The frames sent since the last look, each as its call name and parameters.
    std::vector<Json> takeSent() {
        // Frames come back in the order they were sent, and the store is emptied, so a second call
        // straight after the first returns nothing.
        std::vector<Json> frames;
        for (const auto& frame : host().sent) frames.push_back(Json::parse(frame.text));
        host().sent.clear();
        return frames;
    }
    static ui::WidgetPtr at(const std::string& path) {
        // An unknown path gives null instead of failing. text() and xOf() follow the pointer at
        // once, so they need a path that exists.
        const scene::tool::WidgetDesc* desc = chat::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    static std::string text(const std::string& path) { return at(path)->text(); }
    static double xOf(const std::string& path) { return at(path)->position().x; }
};

// Builds the expected form of a sent frame. Frames are compared whole, so one with an additional
// key or a different parameter order would not match.
Json call(const char* name, Json parameters) {
    return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
}

// ---- Set-up -----------------------------------------------------------------------------------

class chat_setUp : public ChatFixture {};

TEST_F(chat_setUp, asksForTheRoomsExtrasInOrderListensAndPutsItsBackHandlerOnTop) {
    // Taken before the entry, so the differences below are the listeners this scene added.
    const std::map<std::string, std::size_t> before = listenerCounts();
    enterRoom();
    ASSERT_TRUE(chat::isOpen());
    // The whole sequence is compared, so a missing, additional or reordered request fails. The
    // last one is the table list for the badges and the two table pages.
    EXPECT_EQ(takeSent(),
              (std::vector<Json>{
                  call("getExtraRoomListStatus", Json::array({Json::array({kOwner})})),
                  call("roomAction", Json::array({kOwner, "getGuestList", "{}"})),
                  call("getSimpleUserInfo", Json::array({kOwner})),
                  call("getAlbumPhotoList", Json::array({kOwner})),
                  call("roomAction", Json::array({kOwner, "getRoomTaskState", "{}"})),
                  call("roomAction", Json::array({kOwner, "getGameList", "{}"})),
              }));
    const std::map<std::string, std::size_t> after = listenerCounts();
    for (const std::string& name : sceneEvents()) {
        EXPECT_EQ(after.at(name), before.at(name) + 1) << name;
    }
    EXPECT_EQ(after.at("GET_EXTRA_ROOM_LIST"), before.at("GET_EXTRA_ROOM_LIST") + 1)
        << "the owner's room status is awaited";
    EXPECT_EQ(logic::userSummary::openRequests(), 1u) << "the owner's summary, the scene's own";
    // The list must not be empty before its last element is read. Being last is what puts the
    // room's handler on top of the stack.
    ASSERT_FALSE(scene::backList::_list().empty());
    EXPECT_EQ(scene::backList::_list().back(), chat::detail::screen().back);
    EXPECT_EQ(data().nowScene, "chat");
    EXPECT_EQ(data().beforeConnect, "chat");
    EXPECT_EQ(chat::state().selectedPage, 1);
    // Page 1 is the only page on the screen; the tab strip waits hidden.
    EXPECT_EQ(xOf("game_layout"), chat::kParkedOffset);
    EXPECT_EQ(xOf("bigscreen_layout"), chat::kParkedOffset);
    EXPECT_EQ(xOf("bottom_layout/layout/chat_layout"), 0);
    EXPECT_FALSE(chat::state().thisTop->isVisible());
    EXPECT_FALSE(at("top_bar/progress_layout")->isVisible());
    EXPECT_TRUE(at("back_btn")->isVisible());
    EXPECT_FALSE(at("exit_btn")->isVisible());
    // The page view takes the screen's extra height.
    EXPECT_EQ(at("bottom_layout")->contentSize().height, 480 + 1136 - 960);
}

TEST_F(chat_setUp, aDiceTableEntryOpensTheBigScreenOnceAndClearsTheFlag) {
    // The flag has to be set before the entry, which reads it to choose the first page.
    chat::state().notInitRoom = true;
    enterRoom();
    EXPECT_EQ(chat::state().selectedPage, 5);
    EXPECT_FALSE(chat::state().notInitRoom);
    EXPECT_EQ(xOf("bigscreen_layout"), 0);
    EXPECT_EQ(xOf("bottom_layout/layout/chat_layout"), chat::kParkedOffset);
    EXPECT_EQ(xOf("game_layout"), chat::kParkedOffset);
    // The second visit shows that the flag was used up: left set, it would open page 5 again.
    leaveRoom();
    enterRoom();
    EXPECT_EQ(chat::state().selectedPage, 1) << "the next visit opens on the chat page";
}

// ---- Header -----------------------------------------------------------------------------------

class chat_header : public ChatFixture {
protected:
    // The two states are tested in full, touch included. A half-switched header, such as a hidden
    // button that still takes touches, satisfies neither helper.
    static bool followedShown() {
        return at("top_bar/fans_layout")->isVisible() && !at("top_bar/attention_btn")->isVisible() &&
               !at("top_bar/attention_btn")->isTouchEnabled();
    }
    static bool followButtonShown() {
        return !at("top_bar/fans_layout")->isVisible() && at("top_bar/attention_btn")->isVisible() &&
               at("top_bar/attention_btn")->isTouchEnabled();
    }
};

TEST_F(chat_header, theOwnRoomIsDrawnAtOnceFromThePlayersOwnRecord) {
    // The fan count is stored before the entry because the own room's header is drawn during it,
    // with no answer to wait for.
    data().UserInfo.setFansCount(12);
    inRoom(kMe);
    enterRoom();
    // The other requests of the entry may still be sent; only the one for the owner's row has no
    // use here.
    for (const Json& frame : takeSent()) {
        EXPECT_NE(frame["functionName"], "getExtraRoomListStatus") << "nothing to ask about";
    }
    EXPECT_EQ(text("top_bar/info_btn/name"), "Me");
    EXPECT_EQ(text("top_bar/fans_layout/num"), "12");
    // The charm figure is checked only for being drawn, not for its value.
    EXPECT_FALSE(text("top_bar/info_btn/charm_atlas").empty());
    EXPECT_TRUE(followedShown());
}

TEST_F(chat_header, anotherRoomIsDrawnFromItsOwnRowAndAnotherRoomsRowOnlyEndsTheWait) {
    struct Case {
        const char* what;
        Json rows;
        const char* name;  // shown after the answer
        const char* fans;
    };
    // Only the first row decides. In the second case the owner's row is present but stands behind
    // room 99's, so the name stays empty and the fan count "0".
    const std::vector<Case> cases = {
        {"its own row", Json::array({{{"id", kOwner}, {"name", "Ann"}, {"charmExp", 0}, {"fansCount", 5}}}),
         "Ann", "5"},
        {"another room first", Json::array({{{"id", 99}, {"name", "Bob"}, {"fansCount", 9}},
                                            {{"id", kOwner}, {"name", "Ann"}}}),
         "", "0"},
        {"no rows", Json::array(), "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The player and the room are set again after the restart, so a case takes nothing over
        // from the one before it.
        restart();
        data().UserInfo.setId(kMe);
        inRoom(kOwner);
        // Counted after the restart and before the entry, so the later comparison shows whether
        // the scene's own listener has gone.
        const std::size_t before = event::listenerCount("GET_EXTRA_ROOM_LIST");
        enterRoom();
        // The rows travel as one event argument, which is why the array is wrapped in a further
        // pair of braces.
        event::pushEvent("GET_EXTRA_ROOM_LIST", {c.rows});
        EXPECT_EQ(text("top_bar/info_btn/name"), c.name);
        EXPECT_EQ(text("top_bar/fans_layout/num"), c.fans);
        // The listener goes after one answer even when that answer held the wrong room or no rows
        // at all.
        EXPECT_EQ(event::listenerCount("GET_EXTRA_ROOM_LIST"), before)
            << "the wait has ended";
        // A later answer of the right row is no longer heard.
        event::pushEvent("GET_EXTRA_ROOM_LIST",
                         {Json::array({{{"id", kOwner}, {"name", "Late"}, {"fansCount", 1}}})});
        EXPECT_EQ(text("top_bar/info_btn/name"), c.name);
    }
}

TEST_F(chat_header, theOwnerInTheFriendOrFollowListShowsTheFollowedState) {
    struct Case {
        const char* what;
        bool friendOf;
        bool followed;
        bool shown;
    };
    const Case cases[] = {
        {"neither", false, false, false},
        {"a friend", true, false, true},
        {"followed", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        data().UserInfo.setId(kMe);
        inRoom(kOwner);
        // An empty object is enough: the owner's id being a key in either list is what counts, not
        // what is stored under it.
        if (c.friendOf) data().friendList[kOwner] = Json::object();
        if (c.followed) data().attentionList[kOwner] = Json::object();
        enterRoom();
        EXPECT_EQ(followedShown(), c.shown);
        EXPECT_EQ(followButtonShown(), !c.shown);
    }
}

TEST_F(chat_header, aFollowAddsAFanAndTheFollowInfoSetsTheState) {
    enterRoom();
    // The follow comes before the owner's row is known. The state changes at once, but the count
    // has no record to add to and stays "0".
    event::pushEvent("ON_FOLLOW");
    EXPECT_TRUE(followedShown());
    EXPECT_EQ(text("top_bar/fans_layout/num"), "0") << "no owner record yet: nothing to count";
    event::pushEvent("GET_EXTRA_ROOM_LIST",
                     {Json::array({{{"id", kOwner}, {"name", "Ann"}, {"fansCount", 5}}})});
    // With the row stored, the same event raises 5 to 6, both on the screen and in the kept
    // record.
    event::pushEvent("ON_FOLLOW");
    EXPECT_EQ(text("top_bar/fans_layout/num"), "6");
    EXPECT_EQ(chat::state().roomData->fansCount, 6);
    // This answer sets the state in both directions, so false brings the follow button back even
    // after a follow.
    event::pushEvent("ON_GET_FOLLOW_INFO", {false});
    EXPECT_TRUE(followButtonShown());
    event::pushEvent("ON_GET_FOLLOW_INFO", {true});
    EXPECT_TRUE(followedShown());
}

class chat_online : public ChatFixture {};

// In the player's own room the header is drawn at once.
TEST_F(chat_online, theRealCountIsShownUnlessTheDeploymentAsksForACrowd) {
    inRoom(kMe);
    enterRoom();
    // The stored count is 3 and the entry adds the player, so 4 of 50 is drawn and 4 is kept in
    // oldCur.
    EXPECT_EQ(text("middle_layout/num_atlas"), "4:50") << "the three and the player's own arrival";
    EXPECT_EQ(data().currentRoom->oldCur, 4);

    // From here the shown figure is drawn at random from a range that depends on the member count,
    // and the 50 places are shown as 500.
    deploy::state().settings["roomCrowd"] = true;
    struct Case {
        std::int64_t members;
        std::int64_t low, high;
    };
    // Each row gives a member count and the bounds of the figure: 3 members must show between 20
    // and 40, none between 1 and 10, one between 1 and 20.
    const Case cases[] = {{3, 20, 40}, {0, 1, 10}, {1, 1, 20}};
    for (const Case& c : cases) {
        // Twenty fixed seeds try different draws while keeping each run repeatable, and the seed
        // is named when a bound is broken.
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            platform::engine::random::seed(seed);
            data().currentRoom->currectOnline = c.members;
            // Without this the later seeds would test nothing: the member count is the same as in
            // the round before, and an unchanged count is not drawn again.
            data().currentRoom->oldOnline.reset();
            chat::setRoomOnline();
            const std::string shown = text("middle_layout/num_atlas");
            // The number before the colon is the figure: "27:500" gives 27.
            const std::int64_t figure = std::stoll(shown.substr(0, shown.find(':')));
            EXPECT_GE(figure, c.low) << c.members << " seed " << seed;
            EXPECT_LE(figure, c.high) << c.members << " seed " << seed;
            EXPECT_EQ(shown.substr(shown.find(':')), ":500");
            EXPECT_EQ(data().currentRoom->oldCur, figure) << "the figure shown is kept";
        }
    }
}

TEST_F(chat_online, aLaterVisitDrawsTheCountAgain) {
    inRoom(kMe);
    enterRoom();
    // The room object stays the same across the visits. The second entry must add no further
    // arrival, which would show "5:50", and must still draw the figure, because the new widgets
    // start without it.
    leaveRoom();
    enterRoom();
    EXPECT_EQ(text("middle_layout/num_atlas"), "4:50")
        << "the same count, a new scene: the own arrival counts once";
}

TEST_F(chat_online, theFigureIsRedrawnOnlyWhenTheCountChanges) {
    inRoom(kMe);
    enterRoom();
    // A marker text shows whether the label was written: a redraw with the same count would
    // otherwise look no different.
    at("middle_layout/num_atlas")->setText("kept");
    chat::setRoomOnline();
    EXPECT_EQ(text("middle_layout/num_atlas"), "kept");
    // The count goes from 4 to 5, so the marker has to give way and 5 becomes the count that the
    // next call compares with.
    data().currentRoom->currectOnline = 5;
    chat::setRoomOnline();
    EXPECT_EQ(text("middle_layout/num_atlas"), "5:50");
    EXPECT_EQ(data().currentRoom->oldOnline, 5);
}

class chat_level : public ChatFixture {};

TEST_F(chat_level, theLevelAndItsBarFollowTheRoomsExperience) {
    enterRoom();
    // The bar is looked up anew on each call. The cast gives null for a widget of another type, so
    // the path has to lead to a loading bar.
    const auto bar = [] {
        return std::dynamic_pointer_cast<ui::LoadingBar>(at("top_bar/level_bg/bar_bg/bar"))->percent();
    };
    EXPECT_EQ(text("top_bar/level_bg/lv_atlas"), "1");
    EXPECT_EQ(bar(), 0);
    // The event carries no value, so the new experience must be in the room before it is pushed.
    // This amount reaches level 20, where no next level is left to measure progress against.
    data().currentRoom->exp = 100'000'000;
    event::pushEvent("ROOM_EXP_CHANGE");
    EXPECT_EQ(text("top_bar/level_bg/lv_atlas"), "20");
    EXPECT_EQ(bar(), 100) << "the top level shows a full bar";
}

TEST_F(chat_level, theLevelButtonAsksForTheExperienceOnRelease) {
    enterRoom();
    // Drops the entry's frames, so the press can be shown to send nothing.
    takeSent();
    // The press and the release are sent apart, to tell which of the two triggers the request.
    ui::touchBegan(ui::testing::centreOf(*at("top_bar/level_bg")));
    EXPECT_TRUE(takeSent().empty()) << "a press asks nothing";
    ui::touchEnded(ui::testing::centreOf(*at("top_bar/level_bg")));
    EXPECT_EQ(takeSent(),
              std::vector<Json>{call("roomAction", Json::array({kOwner, "getRoomExp", "{}"}))});
}

// ---- Pages ------------------------------------------------------------------------------------

class chat_pages : public ChatFixture {
protected:
    // Whether the page's area is where a player sees it. The album and member areas stay hidden
    // until their answers open their panels in them.
    static bool areaOpen(int page) {
        // Pages 1, 2 and 5 are opened by position and pages 3 and 4 by visibility, so the test
        // differs by page. Page 5 takes the default branch.
        switch (page) {
            case 1: return xOf("bottom_layout/layout/chat_layout") == 0;
            case 2: return xOf("game_layout") == 0;
            case 3: return at("bottom_layout/album_layout")->isVisible();
            case 4: return at("bottom_layout/player_layout")->isVisible();
            default: return xOf("bigscreen_layout") == 0;
        }
    }
    // For the moved pages this is more than not being open: a page left halfway, at neither 0 nor
    // kParkedOffset, is neither open nor parked.
    static bool parked(int page) {
        switch (page) {
            case 1: return xOf("bottom_layout/layout/chat_layout") == chat::kParkedOffset;
            case 2: return xOf("game_layout") == chat::kParkedOffset;
            case 5: return xOf("bigscreen_layout") == chat::kParkedOffset;
            default: return !areaOpen(page);
        }
    }
};

TEST_F(chat_pages, aPressSwitchesBeforeTheReleaseAndTheOpenPagesControlDoesNothing) {
    enterRoom();
    takeSent();
    // The point is kept so that the press and the release land on the same spot.
    const platform::engine::Vec2 third = ui::testing::centreOf(*at("middle_layout/selected_3"));
    ui::touchBegan(third);
    EXPECT_EQ(chat::state().selectedPage, 3) << "switched on the press";
    // Page 3 asks for the album again on opening, although the entry has already asked once.
    EXPECT_EQ(takeSent(), std::vector<Json>{call("getAlbumPhotoList", Json::array({kOwner}))});
    ui::touchEnded(third);
    EXPECT_TRUE(takeSent().empty()) << "the release finds page 3 open";
    scene::loadingMin::destroy();  // the album request's spinner holds every touch
    ui::testing::tap(*at("middle_layout/selected_3"));
    EXPECT_EQ(chat::state().selectedPage, 3);
    EXPECT_TRUE(takeSent().empty());
    // The tap lands on the title rather than on a tab, and has to switch just the same.
    ui::testing::tap(*at("middle_layout/title_2"));
    EXPECT_EQ(chat::state().selectedPage, 2) << "the game page's title is a page control too";
}

TEST_F(chat_pages, eachPageClosesAndOpensItsArea) {
    struct Row {
        int page;
        std::vector<Json> sent;
        const char* bottom;  // the floating bars' last call
    };
    const Json tables = call("roomAction", Json::array({kOwner, "getGameList", "{}"}));
    // The rows form one walk, 1 to 2, 3, 4, 5, 1, 4 and 2, and each starts on the page where the
    // previous one ended. Pages 2 and 5 send the same table list request, and page 1 sends
    // nothing. Only pages 1 and 2 show the floating bars.
    const std::vector<Row> rows = {
        {2, {tables}, "showBottom"},
        {3, {call("getAlbumPhotoList", Json::array({kOwner}))}, "hideBottom"},
        {4, {call("roomAction", Json::array({kOwner, "getRoomMember", "{}"}))}, "hideBottom"},
        {5, {tables}, "hideBottom"},
        {1, {}, "showBottom"},
        {4, {call("roomAction", Json::array({kOwner, "getRoomMember", "{}"}))}, "hideBottom"},
        {2, {tables}, "showBottom"},
    };
    enterRoom();
    takeSent();
    int open = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(open) + " to " + std::to_string(row.page));
        // Cleared before each switch, so the last call found below belongs to this switch.
        chat::state().log.calls.clear();
        chat::onSelected(row.page);
        EXPECT_EQ(chat::state().selectedPage, row.page);
        for (int page = 1; page <= 5; ++page) {
            if (page != row.page) {
                // Pages 3 and 4 are left out because no answer arrives in this test, so their
                // areas stay hidden even while they are selected.
                EXPECT_TRUE(parked(page)) << page;
            } else if (page != 3 && page != 4) {
                EXPECT_TRUE(areaOpen(page)) << page;
            }
        }
        EXPECT_EQ(takeSent(), row.sent);
        ASSERT_FALSE(chat::state().log.calls.empty());
        EXPECT_EQ(chat::state().log.calls.back(), row.bottom);
        open = row.page;
    }
    // The walk has visited both areas and ended on page 2, so neither may go on taking touches
    // meant for the page now shown.
    EXPECT_FALSE(at("bottom_layout/album_layout")->isTouchEnabled());
    EXPECT_FALSE(at("bottom_layout/player_layout")->isTouchEnabled());
}

TEST_F(chat_pages, theGamePageHoldsTheBarsHiddenInADungeonLobbyAndPushesItsTabStep) {
    enterRoom();
    int clicks = 0;
    event::listen("CLICK_OPEN_FUNCTION_606", [&clicks](const std::vector<Json>&) { ++clicks; });
    // Being in a dungeon game turns the showBottom that page 2 otherwise ends with into
    // hideBottom. The tab's guide event is pushed all the same.
    data().isInMultiBattleGame = true;
    chat::state().log.calls.clear();
    chat::onSelected(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(chat::state().log.calls.back(), "hideBottom");
}

// ---- Gift count -------------------------------------------------------------------------------

class chat_gifts : public ChatFixture {
protected:
    // Gifts 1 (charm 10) and 2 (no charm), a stock gift 4 (charm 5) and a drink 3.
    static void installItems() {
        // The types decide what counts as a gift: 1 and 2 do, 3 does not. Item 99, used in a case
        // below, has no row here.
        tmpl::data::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::item::schema()),
            Json::array({{{"id", 1}, {"type", 1}, {"charm_exp", 10}},
                         {{"id", 2}, {"type", 1}, {"charm_exp", 0}},
                         {{"id", 3}, {"type", 3}, {"charm_exp", 10}},
                         {{"id", 4}, {"type", 2}, {"charm_exp", 5}}})));
        tmpl::data::gametemplate::adopt(std::move(registry));
    }
};

TEST_F(chat_gifts, theBadgeCountsGiftsUpTo99AndTheOwnRoomOnlyThoseWithCharm) {
    installItems();
    struct Case {
        const char* what;
        std::map<std::int64_t, std::int64_t> bag;
        bool ownRoom;
        const char* shown;  // none: the badge is hidden
    };
    // The second case adds 2, 3 and 1 to 6, leaving out 40 drinks and the 5 of item 99. In the own
    // room gift 2 has no charm, so 2 and 1 make 3 and its 30 are ignored; alone, they leave
    // nothing to show. A sum of 150 is cut to 99.
    const std::vector<Case> cases = {
        {"150 gifts", {{1, 100}, {2, 50}}, false, "99"},
        {"gifts, a drink and an id without a row", {{1, 2}, {2, 3}, {3, 40}, {99, 5}, {4, 1}}, false, "6"},
        {"own room: charm gifts only", {{1, 2}, {2, 30}, {4, 1}}, true, "3"},
        {"own room without charm gifts", {{2, 30}}, true, nullptr},
        {"an empty bag", {}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inRoom(c.ownRoom ? kMe : kOwner);
        // The scene is entered once. Later cases swap the room and the bag beneath it, and the
        // event makes the badge count again from the new data.
        if (!chat::isOpen()) enterRoom();
        data().itemList = c.bag;
        event::pushEvent("BAG_GIFT_NUM_CHANGE");
        const ui::WidgetPtr badge = at("float_main_layout/present_btn/num_bg");
        EXPECT_EQ(badge->isVisible(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(text("float_main_layout/present_btn/num_bg/num_atlas"), c.shown);
            EXPECT_TRUE(chat::state().giftPulse) << "the badge pulses";
        } else {
            // A hidden badge must also have stopped the pulse that an earlier case may have
            // started.
            EXPECT_FALSE(chat::state().giftPulse);
        }
    }
}

// ---- Panel slot -------------------------------------------------------------------------------

class chat_slot : public ChatFixture {
protected:
    // Makes a panel that only records its calls under the given tag, so the tests can read the
    // order in which panels open and close.
    sceneManager::SubWidgetModule panel(const std::string& tag) {
        sceneManager::SubWidgetModule m;
        m.create = [this, tag](const sceneManager::NodePtr& parent, const std::any& parentModule,
                               const std::vector<std::any>&) {
            calls.push_back(tag + ".create");
            // The panel is handed the scene's root as its parent and the scene's module as an any.
            // The cast throws if the any holds another type.
            EXPECT_EQ(parent, chat::state().this_);
            EXPECT_EQ(std::any_cast<sceneManager::SceneModule*>(parentModule),
                      sceneManager::Scene(SceneType::chatScene));
            const sceneManager::NodePtr root = platform::engine::Node::create();
            parent->addChild(root);
            return root;
        };
        m.exit = [this, tag] { calls.push_back(tag + ".exit"); };
        return m;
    }
};

TEST_F(chat_slot, aPanelOpensOverTheSceneASecondDoesNotCloseTheFirstAndNoneCloses) {
    enterRoom();
    sceneManager::SubWidgetModule first = panel("first");
    sceneManager::SubWidgetModule second = panel("second");
    // The slot keeps the address it is given, so a panel has to live until it is closed or
    // replaced.
    chat::createSubWidget(&first);
    EXPECT_EQ(chat::state().subWidget, &first);
    chat::onSelected(3);
    EXPECT_EQ(chat::state().subWidget, &first) << "a page switch keeps the panel";
    // The second panel takes over the slot without first.exit being called, so from here the slot
    // can close only the second one.
    chat::createSubWidget(&second);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.create", "second.create"}));
    // A call without an argument closes the panel in the slot and empties it.
    chat::createSubWidget();
    EXPECT_EQ(calls.back(), "second.exit");
    EXPECT_EQ(chat::state().subWidget, nullptr);
    // With the slot empty this is a no-op, and the recorded calls stay at two opens and one close.
    chat::createSubWidget();
    EXPECT_EQ(calls.size(), 3u) << "nothing open, nothing closed";
}

TEST_F(chat_slot, theRoomsPanelsAreNamedByKey) {
    for (const char* key : {"present", "charInfoList", "clubSetting", "expression", "coupePveConfirm"}) {
        EXPECT_NE(chat::widgetID(key), nullptr) << key;
    }
    // An unknown key gives null rather than a default panel.
    EXPECT_EQ(chat::widgetID("shop"), nullptr);
}

// ---- Unlock marks -----------------------------------------------------------------------------

class chat_marks : public ChatFixture {};

TEST_F(chat_marks, theRoomsGuidedControlsAreHandedToTheUnlockService) {
    enterRoom();
    // The handler is called directly, so the marks are tested apart from the event that normally
    // leads to it.
    chat::onOpenFunctionChange();
    for (const char* path : {"bottom_layout/layout/chat_layout/tab_layout/private_btn",
                             "float_main_layout/present_btn", "top_bar/function_btn",
                             "middle_layout/title_2", "back_btn"}) {
        EXPECT_NE(guide::openFunction::guideOf(*at(path)), nullptr) << path;
    }
}

// The node itself is tried first and then its children, depth first. The first match is returned,
// or null if the picture is nowhere below.
platform::engine::NodePtr pictureBelow(const platform::engine::NodePtr& node, const std::string& picture) {
    if (node->texture() == picture) return node;
    for (const auto& child : node->children())
        if (platform::engine::NodePtr found = pictureBelow(child, picture)) return found;
    return nullptr;
}

// Each guided control gets its hand when the step before it is finished: the private tab's hand
// 16 below its anchor, the gift button's from above, turned over.
TEST_F(chat_marks, anOpenStepsControlCarriesItsHandWhereTheRoomPlacesIt) {
    struct Case {
        long long finished;  // the step whose finish opens the control's step
        const char* path;
        double fy, rotation;
    };
    // Each case names the finished step, the control that opens next, the hand's offset from its
    // anchor and its turn: after step 809 the private tab's hand stands at -16, unturned.
    for (const Case& c : {Case{809, "bottom_layout/layout/chat_layout/tab_layout/private_btn", -16, 0},
                          Case{810, "float_main_layout/present_btn", 0, 180},
                          Case{903, "top_bar/function_btn", 0, 0}}) {
        SCOPED_TRACE(c.path);
        // The finished steps must be known before the entry, which sets the marks. They are sent
        // with 10000 added, so 809 goes in as 10809.
        guide::core::onGetGuideFinishList(Json::array({10000 + c.finished}));
        enterRoom();
        const ui::WidgetPtr control = at(c.path);
        ASSERT_TRUE(control);
        const guide::openFunction::guideRecord* record = guide::openFunction::guideOf(*control);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->hasHandEffect);
        // The step's tap runs the room's own action, so the hand stands on the guide's overlay.
        const platform::engine::NodePtr overlay = record->touch.lock();
        // The record holds the overlay weakly, so the locked pointer is null if the overlay has
        // already gone.
        ASSERT_TRUE(overlay);
        const platform::engine::NodePtr ring = pictureBelow(overlay, "Image/quan01.png");
        const platform::engine::NodePtr hand = pictureBelow(overlay, "Image/shouzhi01.png");
        ASSERT_TRUE(ring && hand);
        // The expected point is worked out from the ring's own parent, so it holds wherever the
        // control stands on the screen.
        const platform::engine::Vec2 expected = ring->parent()->pointFromAnchor(0, c.fy);
        EXPECT_EQ(ring->position().x, expected.x);
        EXPECT_EQ(ring->position().y, expected.y);
        EXPECT_EQ(hand->rotation(), c.rotation);
        leaveRoom();
    }
}

// The dialogue after the present (809) waits half a second after the marks.
TEST_F(chat_marks, theDialogueAfterThePresentComesHalfASecondAfterTheMarks) {
    // The finish list goes in before the entry, as the marks set during it start the wait for the
    // dialogue.
    guide::core::onGetGuideFinishList(Json::array({10008}));
    enterRoom();
    // By now enterRoom has run 0.1 s past the fade, which is less than the half second the
    // dialogue waits.
    EXPECT_FALSE(scene::guideDialogue::shownGroup()) << "not with the marks";
    advance(0.5);
    EXPECT_EQ(scene::guideDialogue::shownGroup(), std::optional<int>(22));
}

// ---- Entrance ---------------------------------------------------------------------------------

class chat_entrance : public ChatFixture {};

TEST_F(chat_entrance, theTickerComesWithTheEntranceAndGoesAsTheSceneLeaves) {
    enterRoom();
    // The root is kept so that the ticker's parent can be compared with it while the scene is
    // going.
    const platform::engine::NodePtr room = chat::state().this_;
    EXPECT_EQ(scene::announce::tickerParent(), room);
    // leaveRoom would run the whole fade. Changing the scene and stepping a single frame stops in
    // the middle, where the room is still open but its ticker must already be gone.
    sceneManager::change(SceneType::mainScene);
    frames(1);
    EXPECT_TRUE(chat::isOpen()) << "the room is still leaving";
    EXPECT_NE(scene::announce::tickerParent(), room) << "its ticker stopped as it began to leave";
    advance(sceneManager::kFadeSeconds + 0.1);
    EXPECT_FALSE(chat::isOpen());
}

TEST_F(chat_entrance, theEntranceRunsTheStaminaTimerAndMarksTheGuidedControlsOnItsOwn) {
    // The timer is stopped first, so finding it running afterwards shows that the entrance started
    // it.
    logic::cdTimer::closeActiveTimer();
    enterRoom();
    EXPECT_TRUE(logic::cdTimer::state().activeTimer) << "the stamina countdown runs in the room";
    // No handler is called here, unlike in the mark tests: the entrance alone has to set the
    // marks.
    EXPECT_NE(guide::openFunction::guideOf(*at("back_btn")), nullptr)
        << "the unlock marks come with the entrance, one frame after it";
    leaveRoom();
    EXPECT_FALSE(chat::isOpen());
}

TEST_F(chat_entrance, theOneShotHookRunsOnceAndOneSetInsideItWaitsForTheNextEntrance) {
    int first = 0, second = 0;
    sceneManager::SceneModule* module = sceneManager::Scene(SceneType::chatScene);
    // The hook installs a new hook in the same field while it runs. The field therefore has to be
    // emptied before the hook is called; emptying it afterwards would wipe out the new one.
    module->afterLoadingEnd = [&] {
        ++first;
        sceneManager::Scene(SceneType::chatScene)->afterLoadingEnd = [&] { ++second; };
    };
    enterRoom();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(module->afterLoadingEnd) << "waits for the next entrance";
    leaveRoom();
    // The second entrance runs the hook left by the first one and leaves the field empty, as that
    // hook sets no other.
    enterRoom();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(module->afterLoadingEnd);
}

// ---- Teardown ---------------------------------------------------------------------------------

class chat_teardown : public ChatFixture {};

TEST_F(chat_teardown, everyListenerTheBackHandlerAndThePanelGoAndLateAnswersTouchNothing) {
    // Starting from the main scene makes the two counts comparable: both are taken there, so the
    // hub's own listeners are in each.
    leaveRoom();  // the hub the teardown leads to, with its own listeners
    const std::map<std::string, std::size_t> before = listenerCounts();
    enterRoom();
    // The panel closes after the listeners and the back handler are gone, before the root.
    sceneManager::SubWidgetModule panel;
    // This panel returns no root, so the slot holds a panel without a node. It has to be closed
    // through exit all the same.
    panel.create = [](const sceneManager::NodePtr&, const std::any&, const std::vector<std::any>&) {
        return sceneManager::NodePtr();
    };
    bool closed = false;
    // These checks run inside the teardown and pin its order: listeners and back handler first,
    // then the panel, then the scene's root.
    panel.exit = [&] {
        closed = true;
        EXPECT_EQ(event::listenerCount("ON_FOLLOW"), before.at("ON_FOLLOW"));
        EXPECT_FALSE(chat::detail::screen().backOnStack());
        EXPECT_TRUE(chat::isOpen()) << "the root goes after the panel";
    };
    chat::createSubWidget(&panel);
    leaveRoom();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(chat::isOpen());
    // The whole map is compared, so a listener left behind for any of the counted events fails,
    // and so does one removed too often.
    EXPECT_EQ(listenerCounts(), before);
    EXPECT_FALSE(chat::detail::screen().backOnStack());
    EXPECT_EQ(chat::state().subWidget, nullptr);
    EXPECT_EQ(chat::state().selectedPage, 1);
    // Answers after the teardown.
    event::pushEvent("GET_EXTRA_ROOM_LIST",
                     {Json::array({{{"id", kOwner}, {"name", "Ann"}, {"fansCount", 5}}})});
    // With the listeners gone an event no longer reaches the room, so the handlers are also called
    // directly. Each has to notice that the scene is down and leave the state as the teardown set
    // it.
    chat::onGetExtraRoomList(Json::array({{{"id", kOwner}, {"name", "Ann"}}}));
    chat::onFollow();
    chat::setRoomOnline();
    chat::onSelected(2);
    chat::onBagGiftNumChange();
    EXPECT_FALSE(chat::state().roomData);
    EXPECT_EQ(chat::state().selectedPage, 1);
    // Calling exit on a closed scene must do nothing.
    chat::exit();  // a second teardown
    EXPECT_FALSE(chat::isOpen());
}

TEST_F(chat_teardown, theSceneRebuiltFromTheSameStateHasTheSameTree) {
    enterRoom();
    // The tree is written out as text, so the two visits can be compared as a whole. A difference
    // means that something of the first visit leaked into the second.
    const std::string first = platform::engine::ui::writeLayout(*chat::state().widget.obj);
    leaveRoom();
    enterRoom();
    EXPECT_EQ(platform::engine::ui::writeLayout(*chat::state().widget.obj), first);
}

// ---- Picture ----------------------------------------------------------------------------------

class chat_picture : public ChatFixture {};

// Another player's room on the chat page with its header drawn.
TEST_F(chat_picture, anotherPlayersRoomOnTheChatPage) {
    // The experience is set before the entry, so the level bar is drawn from it along with the
    // rest of the scene.
    data().currentRoom->exp = 500;
    enterRoom();
    // The owner's name, charm and fans come only with this answer; until then the header of
    // another player's room has no name.
    event::pushEvent("GET_EXTRA_ROOM_LIST",
                     {Json::array({{{"id", kOwner}, {"name", "Ann"}, {"charmExp", 300}, {"fansCount", 25}}})});
    EXPECT_EQ(text("top_bar/info_btn/name"), "Ann");
    EXPECT_EQ(chat::state().selectedPage, 1);
}

}  // namespace
