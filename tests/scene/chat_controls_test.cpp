// The room scene's controls: back to the city (guides, dice game, leaving), the floating bars and
// the function menu, the top bar by role with the title roll, the page markers and counters, the
// panels' buttons and the backgrounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chatPageFixture.h"
#include "client/deploy.h"
#include "common/template/gamedata.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "platform/engine/touch.h"
#include "scene/bigCity.h"
#include "scene/bigScreen/gameSingle.h"
#include "scene/buyDiamond.h"
#include "scene/expression.h"
#include "scene/guide/core.h"
#include "scene/main.h"
#include "scene/present.h"
#include "support/popup_recorder.h"

namespace {

namespace chat = scene::chat;
namespace event = logic::event;
namespace ui = platform::engine::ui;
using logic::userdata::data;
using Strings = std::vector<std::string>;

// A null parent and a node that is no Widget both give null, so a lookup can be made from an
// uncertain parent; the caller has to check the result before using it, as the counter test does
// with ASSERT_TRUE.
ui::WidgetPtr child(const platform::engine::NodePtr& parent, const std::string& name) {
    return parent ? std::dynamic_pointer_cast<ui::Widget>(parent->childByName(name)) : nullptr;
}

class ControlsFixture : public support::ChatPageFixture {
protected:
    // The base set-up comes first, then the tables, then the recording. recordPopups takes the
    // member `seen` itself, which is why tests can read or clear `seen.messages` at any point and
    // the next box still lands there.
    void SetUp() override {
        ChatPageFixture::SetUp();
        // The shipped tables: the unlock steps of the room's and the city's buttons.
        common::template_::gamedata::reset();
        support::recordPopups(seen);
    }
    // The room guides, the gift and dungeon buttons' steps and the city's room building done.
    static void guidesDone() {
        // Tests call this before enterRoom. 10008 and 10009 lift the first two blocks on the back
        // button; with just these two the adventure guide still blocks, as the first back test
        // shows, so the list has to hold more than them.
        guide::core::onGetGuideFinishList(
            Json::array({10006, 10008, 10009, 10011, 10805, 10803}));
    }
    // The texts of the message boxes shown so far.
    Strings messages() const {
        // Copies the texts in the order shown and leaves the record alone. A test that wants the
        // captions or the callbacks reads `seen.messages` directly, and one that wants a fresh
        // count clears it.
        Strings out;
        for (const auto& m : seen.messages) out.push_back(m.text);
        return out;
    }
    // The room actions by sub-action name, the other calls by function name.
    std::vector<std::string> sentNames() {
        // A frame is an array of name and arguments. The arguments are added for exitGame alone,
        // so ["exitGame", []] reads "exitGame []" while a leave frame reads "leave". Reading goes
        // through roomActions(), which also takes the frames away: a second call returns what was
        // sent since the first.
        std::vector<std::string> out;
        for (const Json& frame : roomActions()) {
            out.push_back(frame[0].get<std::string>() + (frame[0] == "exitGame" ? " " + frame[1].dump() : ""));
        }
        return out;
    }
    static void release(void (*handler)(const std::string&)) { handler("releaseUp"); }
    static double y(const std::string& path) { return at(path)->position().y; }
    support::PopupRecord seen;
};

// ---- Back ----------------------------------------------------------------------------------------

class chat_back : public ControlsFixture {};

// The blocks are checked in a fixed order, and the first unfinished one names the message. {} and
// {10009, 10006} both lack 10008, so both ask for the gift guide; {10008} gets past it and stops
// at recruiting; {10008, 10009} stops at the adventure.
TEST_F(chat_back, anUnfinishedRoomGuideBlocksBackFirstTheGiftThenRecruitingThenTheAdventure) {
    struct Case {
        std::vector<long long> finished;
        const char* text;
    };
    for (const Case& c : {Case{{}, "请先完成「送礼引导」"}, Case{{10009, 10006}, "请先完成「送礼引导」"},
                          Case{{10008}, "请先完成「招募引导」"},
                          Case{{10008, 10009}, "请先完成「空间冒险引导」"}}) {
        SCOPED_TRACE(c.text);
        // Starts each case from a new state, so the guides finished in one case do not count in
        // the next.
        restart();
        guide::core::onGetGuideFinishList(Json(c.finished));
        enterRoom();
        // The result is dropped on purpose: this empties the frames that entering sent, and the
        // emptiness check below then speaks of the press alone.
        roomActions();
        // Both back handlers share the guide check. The record is cleared before each press, since
        // otherwise the second handler's list would hold two texts.
        for (void (*handler)(const std::string&) : {chat::onBack, chat::onBack2}) {
            seen.messages.clear();
            release(handler);
            EXPECT_EQ(messages(), Strings{c.text});
            EXPECT_TRUE(roomActions().empty());
            EXPECT_EQ(data().beforeConnect, "chat") << "nothing else happens";
        }
        // A change of scene takes time to run, so the room is checked again a second later and not
        // just right after the press.
        advance(1);
        EXPECT_TRUE(chat::isOpen());
    }
}

// Follows one release all the way: the click event, the exitGame frame without a leave, the fade,
// the main scene, the city on top of it and at last the request for the room list.
TEST_F(chat_back, backKeepsThePlayerInTheRoomAndLandsInTheCitysDirectory) {
    guidesDone();
    enterRoom();
    roomActions();
    Strings clicks;
    // The lambda writes into the local `clicks`, so it has to be removed before the test returns.
    // Removing it right after the release also keeps anything the city does later out of the
    // count.
    const auto listener = event::listen("CLICK_OPEN_FUNCTION_1211", [&](const std::vector<Json>&) {
        clicks.push_back("1211");
    });
    chat::onBack("pushDown");
    EXPECT_TRUE(roomActions().empty()) << "only the release acts";
    release(chat::onBack);
    event::unListen("CLICK_OPEN_FUNCTION_1211", listener);
    EXPECT_EQ(clicks, Strings{"1211"});
    EXPECT_EQ(data().beforeConnect, "");
    EXPECT_EQ(sentNames(), Strings{"exitGame []"}) << "no leave";
    // The old scene gives way when the fade has run; the extra half second is a margin for the
    // city to open and press its building.
    advance(scene::sceneManager::kFadeSeconds + 0.5);
    EXPECT_FALSE(chat::isOpen());
    EXPECT_EQ(scene::sceneManager::currentScene(), scene::sceneManager::SceneType::mainScene);
    EXPECT_TRUE(scene::bigCity::isOpen()) << "the city opened by the main scene's hook";
    Strings listAsks = sentNames();
    // std::erase drops every equal entry, so the test does not depend on how many head pictures
    // the directory asks for. What remains has to be the one list request.
    std::erase(listAsks, "getImageFileList");  // the directory's heads
    EXPECT_EQ(listAsks, Strings{"getRoomList"}) << "its room building pressed: the directory";
    EXPECT_TRUE(data().currentRoom) << "still in the room";
}

// One box is answered twice here, first with cancel and then with ok. Cancel must leave the room,
// the table and the sent frames as they were; ok must do the whole exit.
TEST_F(chat_back, duringADiceGameBackAsksAndOnlyTheConfirmationLeavesAndClosesTheTable) {
    guidesDone();
    enterRoom();
    chat::onSelected(5);
    chat::enterSingleGameRoom();
    ASSERT_TRUE(scene::bigScreen::gameSingle::isOpen());
    // The flag is set by hand in place of a played game. It is what makes back ask: in the test
    // above the same handler, without a running game, goes straight to the city.
    chat::state().gameStatus = true;
    roomActions();
    release(chat::onBack);
    ASSERT_EQ(messages(), Strings{"您正在玩大话筛，如果退出将承担所有酒钱？"});
    // A copy, so the callbacks stay at hand whatever is added to the record afterwards.
    const popup::MessageBox box = seen.messages.back().box;
    EXPECT_EQ(box.okStr, "确定");
    EXPECT_EQ(box.cancelStr, "取消");
    ASSERT_TRUE(box.okFunc && box.cancelFunc);
    EXPECT_TRUE(roomActions().empty()) << "nothing before the answer";
    box.cancelFunc();
    advance(1);
    EXPECT_TRUE(roomActions().empty());
    EXPECT_TRUE(chat::isOpen());
    EXPECT_TRUE(scene::bigScreen::gameSingle::isOpen());

    box.okFunc();
    // The order counts: exitGame goes out before leave. The frames, the closed table and the
    // emptied big screen are all checked before time advances, so the callback has to do this work
    // at once and not after the fade.
    EXPECT_EQ(sentNames(), (Strings{"exitGame []", "leave"}));
    EXPECT_FALSE(scene::bigScreen::gameSingle::isOpen()) << "the practice table's exit ran";
    EXPECT_EQ(chat::tables().bigScreen.module, chat::TableContent::none);
    advance(scene::sceneManager::kFadeSeconds + 0.5);
    EXPECT_TRUE(scene::bigCity::isOpen());
}

// The handler is called directly, because the button itself is hidden while no game runs. Unlike
// onBack, which sends exitGame alone when nothing is being played, onBack2 adds the leave and asks
// nothing.
TEST_F(chat_back, theExitButtonLeavesTheRoomAlsoWithoutAGame) {
    guidesDone();
    enterRoom();
    roomActions();
    const ui::WidgetPtr exitButton = at("exit_btn");
    EXPECT_FALSE(exitButton->isVisible());
    release(chat::onBack2);
    EXPECT_EQ(sentNames(), (Strings{"exitGame []", "leave"}));
    advance(scene::sceneManager::kFadeSeconds + 0.5);
    EXPECT_TRUE(scene::bigCity::isOpen());
}

// ---- Floating bars and the function menu ---------------------------------------------------------

class chat_bars : public ControlsFixture {
protected:
    // Whether each bar stands where it shows (its bottom edge at its parent's bottom or above).
    static bool chatBarShown() { return y("float_chat_layout") >= 0; }
    // A bar is hidden by moving it down, not by its visible flag, so the position is what tells.
    // The main bar, 110 high, goes to -310 when hidden and back to 0 when shown.
    static bool mainBarShown() { return y("float_main_layout") >= 0; }
};

TEST_F(chat_bars, theChatBarTakesTheMainBarsPlaceAndBackAndSaysSo) {
    enterRoom();
    std::vector<bool> said;
    // The event's first argument is the new state of the chat bar. Collecting the values in order
    // shows both how often the event comes and what it says.
    const auto listener = event::listen("FLOAT_CHAT_SHOW", [&](const std::vector<Json>& args) {
        said.push_back(args.at(0).get<bool>());
    });
    EXPECT_FALSE(chatBarShown());
    EXPECT_TRUE(mainBarShown());
    ASSERT_TRUE(ui::testing::tap(*at("float_main_layout/chat_btn")));
    EXPECT_TRUE(chatBarShown());
    EXPECT_DOUBLE_EQ(y("float_chat_layout"), 0) << "raised by its own height";
    EXPECT_DOUBLE_EQ(y("float_main_layout"), -(110 + 200)) << "its height and 200 more";
    // The second call leaves the bar at 0 but still sends its event, which is why `said` ends as
    // true, true, false: the tap, this call and the close.
    chat::onFloatChat();
    EXPECT_DOUBLE_EQ(y("float_chat_layout"), 0) << "a shown bar is not raised again";
    ASSERT_TRUE(ui::testing::tap(*at("float_chat_layout/back_btn")));
    EXPECT_FALSE(chatBarShown());
    EXPECT_DOUBLE_EQ(y("float_main_layout"), 0);
    EXPECT_EQ(said, (std::vector<bool>{true, true, false}));

    // A page that keeps the bottom hidden keeps the main bar down.
    chat::onFloatChat();
    // With the flag set, closing the chat bar lowers it without raising the main bar. Once the
    // flag is cleared, showOrHideFloatMainLayout(-1) brings the main bar back up from below.
    chat::state().isHideBottom = true;
    chat::onCloseFloatChat();
    EXPECT_FALSE(chatBarShown());
    EXPECT_FALSE(mainBarShown());
    chat::state().isHideBottom = false;
    chat::showOrHideFloatMainLayout(-1);
    EXPECT_TRUE(mainBarShown());
    event::unListen("FLOAT_CHAT_SHOW", listener);
}

// The menu comes up by moving the scene's own node 120 points, so the tests read the position of
// `this_` and not that of the menu. While the node moves, neither a press nor a close is taken.
TEST_F(chat_bars, theFunctionMenuIsTheOwnersAndGuestsAndASecondPressWithinTheMoveDoesNothing) {
    enterRoom();
    release(chat::onFunction);
    EXPECT_EQ(messages(), Strings{"只有主播或嘉宾才能使用此功能！(嘉宾身份通过主播设置获得)"});
    EXPECT_DOUBLE_EQ(chat::state().this_->position().y, 0);

    // Being on the guest list is enough to open the menu without owning the room. The record is
    // cleared first, so the refusal above is not counted again.
    data().currentRoom->guestList = logic::userdata::IdSet{kMe};
    seen.messages.clear();
    release(chat::onFunction);
    EXPECT_TRUE(messages().empty());
    const ui::WidgetPtr media = at("float_media_layout/btn_1");
    EXPECT_FALSE(media->isTouchEnabled()) << "the media buttons wait for the move";
    // The press and the close fall 0.15 s into the move. Had either been taken, the node would not
    // stand at 120 after another 0.2 s; the move is over within these 0.35 s, and then a press
    // lowers the menu again.
    advance(0.15);
    release(chat::onFunction);  // halfway: taken by nobody
    chat::onCloseFloatChat();   // nor does the close lower a menu still rising
    advance(0.2);
    EXPECT_DOUBLE_EQ(chat::state().this_->position().y, 120);
    EXPECT_TRUE(media->isTouchEnabled());
    release(chat::onFunction);
    advance(0.35);
    EXPECT_DOUBLE_EQ(chat::state().this_->position().y, 0);
    // The menu is already down here. A further lowering has to stop at 0, or the whole room would
    // slide below the screen's edge.
    chat::showOrHideBtnLayout(-1);
    advance(0.35);
    EXPECT_DOUBLE_EQ(chat::state().this_->position().y, 0) << "never below 0";
}

TEST_F(chat_bars, theExpressionButtonClosesAnOpenPanelAndOpensNothingThenOpensItsOwn) {
    guidesDone();
    enterRoom();
    chat::onPresent();
    // `subWidget` holds the address of the open panel's module, so comparing pointers tells which
    // panel is open, and null means none.
    ASSERT_EQ(chat::state().subWidget, &scene::present::module());
    EXPECT_EQ(scene::present::state().charId, kOwner) << "the gifts go to the room's owner";
    // The first press finds the gift panel open and just closes it. It takes a second press, with
    // nothing open, to bring up the expressions.
    release(chat::onExpression);
    EXPECT_EQ(chat::state().subWidget, nullptr);
    release(chat::onExpression);
    EXPECT_EQ(chat::state().subWidget, &scene::expression::module());
    chat::onFloatChat();
    chat::onCloseFloatChat();
    EXPECT_EQ(chat::state().subWidget, nullptr) << "the chat bar's close takes the expressions along";
}

// A locked button still sends its CLICK_OPEN_FUNCTION event, with step 805 for gifts and 11 for
// the dungeon, but opens nothing. Both halves are checked in the locked room, then the dungeon
// button again in a room entered with the guides done.
TEST_F(chat_bars, theGiftAndDungeonButtonsSayTheirStepAndActOnlyOnceUnlocked) {
    Strings clicks;
    std::vector<event::ListenerRef> listeners;
    for (const char* step : {"805", "11"}) {
        // `step` is captured by value because the loop variable is gone when the event arrives;
        // `clicks` is captured by reference because the test reads it. The returned listeners are
        // kept in loop order for the removal at the end: 0 is step 805, 1 is step 11.
        listeners.push_back(event::listen(std::string("CLICK_OPEN_FUNCTION_") + step,
                                          [&clicks, step](const std::vector<Json>&) { clicks.push_back(step); }));
    }
    enterRoom();  // nothing finished: both locked
    chat::onPresent();
    release(chat::onMultiBattle);
    EXPECT_EQ(clicks, (Strings{"805", "11"}));
    EXPECT_EQ(chat::state().subWidget, nullptr);
    EXPECT_EQ(chat::tables().scroll1.module, chat::TableContent::none);
    leaveRoom();
    guidesDone();
    enterRoom();
    // The dungeon button is pressed from page 2 here, and its wizard takes the place of the
    // content in `scroll1`.
    chat::onSelected(2);
    release(chat::onMultiBattle);
    EXPECT_EQ(chat::tables().scroll1.module, chat::TableContent::dungeonWizard);
    event::unListen("CLICK_OPEN_FUNCTION_805", listeners[0]);
    event::unListen("CLICK_OPEN_FUNCTION_11", listeners[1]);
}

// ---- The top bar ---------------------------------------------------------------------------------

class chat_topBar : public ControlsFixture {
protected:
    // Drawing and touch are separate switches on a widget, so a button counts as offered when both
    // are on.
    static bool offered(const std::string& path) {
        return at(path)->isVisible() && at(path)->isTouchEnabled();
    }
    static std::string title() { return at("top_bar/title_layout/label")->text(); }
};

TEST_F(chat_topBar, followAndRecharge) {
    enterRoom();
    roomActions();
    release(chat::onAttention);
    EXPECT_EQ(roomActions(), std::vector<Json>{Json::array({"follow", Json::array({kOwner})})});
    // The press reaches the store, which this build's channel does not sell through (the store's
    // own tests follow the owner's id into the order).
    release(chat::onRecharge);
    EXPECT_EQ(messages(), Strings{scene::buyDiamond::kClosedText});
    seen.messages.clear();
    leaveRoom();
    // Makes the player the owner. This stands between leaving and entering, so the second room is
    // built with the new role, and following the owner would then mean following oneself.
    inRoom(kMe);
    enterRoom();
    roomActions();
    release(chat::onAttention);
    EXPECT_EQ(messages(), Strings{"不能关注自己"});
    EXPECT_TRUE(roomActions().empty());
}

TEST_F(chat_topBar, theButtonsAndTheTitleFollowThePlayersRole) {
    struct Case {
        const char* name;
        std::int64_t owner;
        bool recruited, canRecruit;
        const char* roomTitle;
        bool setting, recruit, marker;
        const char* title;
    };
    // The rows show what wins. In the own room the title comes from the club info and no
    // recruiting is offered, even with canRecruit set. Elsewhere the room's title is used, or a
    // stock greeting when it is empty. An owner already recruited hides both the button and the
    // marker, again with canRecruit set.
    const std::vector<Case> cases = {
        {"own room", kMe, false, true, "", true, false, false, "my title"},
        {"another room", kOwner, false, false, "Ann's", false, true, false, "Ann's"},
        {"can recruit", kOwner, false, true, "", false, true, true, "各位亲们~快来我的空间看看！"},
        {"recruited", kOwner, true, true, "Ann's", false, false, false, "Ann's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        data().myClubInfo = Json{{"title", "my title"}};
        inRoom(c.owner);
        data().currentRoom->title = c.roomTitle;
        if (c.recruited) data().RoleList[kOwner] = {{"charId", kOwner}};
        enterRoom();
        // Set after entering and followed by showButton, which draws the bar again from the new
        // value.
        chat::chatPage().canRecruit = c.canRecruit;
        chat::showButton();
        EXPECT_EQ(offered("top_bar/state_layout/setting_btn"), c.setting);
        EXPECT_EQ(offered("top_bar/function_btn"), c.recruit);
        EXPECT_EQ(at("top_bar/can")->isVisible(), c.marker);
        EXPECT_EQ(title(), c.title);
        if (c.marker) {
            // The pulse: 1.2 in 0.15 s, back to 1 in 0.06 s, again.
            advance(0.15);
            // The scale is read at the ends of the pulse's parts: 0.15 s up, 0.06 s down, then
            // 0.15 s up again in the second round. The tolerance of 0.02 allows for time passing
            // in frames.
            EXPECT_NEAR(at("top_bar/can")->scaleX(), 1.2, 0.02);
            advance(0.06);
            EXPECT_NEAR(at("top_bar/can")->scaleX(), 1, 0.02);
            advance(0.15);
            EXPECT_NEAR(at("top_bar/can")->scaleX(), 1.2, 0.02);
        }
    }
}

TEST_F(chat_topBar, theTitleStartsLeft1point5sLaterAndComesBackFromTheRight) {
    data().currentRoom->title = "a long room title that is wider";
    enterRoom();
    chat::showButton();
    const ui::WidgetPtr label = at("top_bar/title_layout/label");
    const double start = label->position().x;
    const double w = label->contentSize().width;
    const double span = at("top_bar/title_layout")->contentSize().width;
    // Still inside the wait of 1.5 s. The next 0.2 s bring the time to 1.65 s, so the roll has
    // begun and the label has gone some whole steps of 2 points to the left.
    advance(1.45);
    EXPECT_DOUBLE_EQ(label->position().x, start) << "still";
    advance(0.2);
    const double moved = start - label->position().x;
    EXPECT_GT(moved, 0);
    EXPECT_EQ(static_cast<int>(moved) % 2, 0) << "2 points a step";
    // Past the area's left edge by its whole width it comes back in at the right.
    label->setPosition(-w / 2 - 1, label->position().y);
    // The label's position is its centre, so at -w/2 - 1 its right edge has just passed the left
    // border. The step puts the centre at w/2 + span, which sets its left edge on the right
    // border. With w 400 and span 300 it goes from -201 to 500, then on to 498.
    chat::rollText();
    EXPECT_DOUBLE_EQ(label->position().x, w / 2 + span);
    chat::rollText();
    EXPECT_DOUBLE_EQ(label->position().x, w / 2 + span - 2);
    // A new title restarts the wait; the teardown stops the roll.
    chat::showLight();
    const double held = label->position().x;
    // One second is less than the wait of 1.5 s, so a label that stands still here proves that
    // showLight started the wait anew; without that the roll would have gone on.
    advance(1);
    EXPECT_DOUBLE_EQ(label->position().x, held);
    leaveRoom();
    EXPECT_FALSE(chat::state().textHandler);
}

// ---- Markers, counters and backgrounds ------------------------------------------------------------

class chat_middle : public ControlsFixture {};

TEST_F(chat_middle, oneMarkerForTheOpenPageAndTheTableCountsWithTheDiceOnesPulsing) {
    enterRoom();
    // Reads the opacity and not the visible flag, since a marker that is not selected is made
    // transparent and goes on taking touches.
    const auto markers = [] {
        std::vector<bool> out;
        for (int i = 1; i <= 4; ++i)
            out.push_back(at("middle_layout/selected_" + std::to_string(i))->opacity() > 0);
        return out;
    };
    EXPECT_EQ(markers(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(at("middle_layout/selected_3")->isTouchEnabled()) << "a hidden marker still switches";
    chat::onSelected(3);
    EXPECT_EQ(markers(), (std::vector<bool>{false, false, true, false}));
    chat::onSelected(5);
    EXPECT_EQ(markers(), (std::vector<bool>{false, false, false, false}));

    // The two badges share the name num_bg and differ by parent: the one in the middle bar counts
    // dungeon rooms, the one on the main bar's button counts dice tables. A count of 0 hides the
    // badge.
    const ui::WidgetPtr dungeon = child(at("middle_layout"), "num_bg");
    const ui::WidgetPtr dice = child(at("float_main_layout/btn_new"), "num_bg");
    ASSERT_TRUE(dungeon && dice);
    chat::tables().multiBattleRoomCount = 0;
    chat::tables().bigScreenRoomCount = 0;
    chat::refreshMiddleLayout();
    EXPECT_FALSE(dungeon->isVisible());
    EXPECT_FALSE(dice->isVisible());
    chat::tables().multiBattleRoomCount = 2;
    chat::tables().bigScreenRoomCount = 3;
    chat::refreshMiddleLayout();
    EXPECT_TRUE(dungeon->isVisible());
    EXPECT_EQ(child(dungeon, "num_atlas")->text(), "2");
    EXPECT_TRUE(dice->isVisible());
    EXPECT_EQ(child(dice, "num_atlas")->text(), "3");
    advance(0.15);
    EXPECT_NEAR(dice->scaleX(), 1.2, 0.02);
    EXPECT_DOUBLE_EQ(dungeon->scaleX(), 1) << "only the dice count pulses";
}

TEST_F(chat_middle, theGamePagesBackgroundsTakeTurnsEvery0point3sWhileTheSceneLives) {
    enterRoom();
    const ui::WidgetPtr panel = child(at("game_layout"), "panel");
    // Joins the names of the visible pictures. A length of 3 therefore means exactly one is shown;
    // none would give 0 and two would give 6.
    const auto shown = [&panel] {
        std::string out;
        for (const char* name : {"bg1", "bg2", "bg3"})
            if (child(panel, name)->isVisible()) out += name;
        return out;
    };
    const std::string first = shown();
    ASSERT_EQ(first.size(), 3u) << "one at a time";
    Strings seenOrder{first};
    // Three steps give four samples. With three pictures in turn the fourth equals the first,
    // whichever picture happened to be showing at the start.
    for (int i = 0; i < 3; ++i) {
        advance(0.3);
        seenOrder.push_back(shown());
    }
    EXPECT_EQ(seenOrder[3], seenOrder[0]) << "after bg3 comes bg1 again";
    EXPECT_NE(seenOrder[1], seenOrder[0]);
    EXPECT_NE(seenOrder[2], seenOrder[1]);
}

// The slashes of an id are replaced by splitURLChar, so "a/b/c.jpg" becomes "a_b_c.jpg". That one
// name is the key in the file hash, the path of the download and the name of the event awaited.
TEST_F(chat_middle, aBackgroundIdBecomesOneLocalNameShownAtOnceWhenCachedElseOnceDownloaded) {
    deploy::apply({{"downloadURL", "http://files.test/"}});
    deploy::state().splitURLChar = "_";
    logic::fileManager::state().hash["a_b_c.jpg"] = true;
    data().currentRoom->background = "a/b/c.jpg";
    enterRoom();
    const std::string cached = at("top_bar/bg")->texture();
    EXPECT_NE(cached.find("a_b_c.jpg"), std::string::npos) << cached;

    event::pushEvent("BACKGROUND_CHANGE", {"x/y.jpg"});
    EXPECT_EQ(at("top_bar/bg")->texture(), cached) << "not yet downloaded";
    EXPECT_EQ(event::listenerCount("x_y.jpg"), 1u);
    ASSERT_FALSE(host().downloads.empty());
    EXPECT_EQ(host().downloads.back().base, "http://files.test/");
    EXPECT_EQ(host().downloads.back().path, "x_y.jpg");
    EXPECT_EQ(host().downloads.back().type, 0);
    // Plays the end of the download by hand: the file is entered in the hash, then the event of
    // its name is pushed. The picture changes and the listener is gone, so a later event of that
    // name finds nobody.
    logic::fileManager::state().hash["x_y.jpg"] = true;
    event::pushEvent("x_y.jpg");
    EXPECT_NE(at("top_bar/bg")->texture().find("x_y.jpg"), std::string::npos);
    EXPECT_EQ(event::listenerCount("x_y.jpg"), 0u);

    // Remembers the count before the two refused ids, one with a backslash path and one empty.
    // Neither may change the picture, and the count shows that neither asked for a download.
    const std::size_t downloads = host().downloads.size();
    event::pushEvent("BACKGROUND_CHANGE", {"..\\up.jpg"});
    event::pushEvent("BACKGROUND_CHANGE", {""});
    EXPECT_NE(at("top_bar/bg")->texture().find("x_y.jpg"), std::string::npos) << "refused: unchanged";
    EXPECT_EQ(event::listenerCount("..\\up.jpg"), 0u);
    EXPECT_EQ(host().downloads.size(), downloads) << "nothing asked";
    // Leaves a download open on purpose, so that the teardown has a waiting listener to remove.
    event::pushEvent("BACKGROUND_CHANGE", {"p/q.jpg"});
    EXPECT_EQ(event::listenerCount("p_q.jpg"), 1u);
    leaveRoom();
    EXPECT_EQ(event::listenerCount("p_q.jpg"), 0u) << "the listener goes with the teardown";
}

}  // namespace
