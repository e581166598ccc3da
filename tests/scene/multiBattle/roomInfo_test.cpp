// The dungeon lobby standing alone on a blank scene: its two states, the handlers' events, the
// bottom bar and its sends, the player rows, the squad cards with their badges, the team editor's
// way in and back, the kick, and pages 2 and 3 (chapters and stages by the player's progress, the
// stage card, the table settings and the password). Ten stages in two chapters: 1-8 in chapter 1,
// 9 and 10 in chapter 2, chained by next_id.
#include "scene/multiBattle/roomInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/multiBattle.h"
#include "common/template/data/multiBattleChapter.h"
#include "handler/multiBattle.h"
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/chat.h"
#include "scene/multiBattle/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "scene/teamGroup2.h"
#include "support/screen.h"
#include "support/table_rows.h"

namespace {

namespace lobby = scene::multiBattle::roomInfo;
namespace mb = logic::multiBattle;
namespace ui = platform::engine::ui;
namespace core = common::system::core;
namespace gt = common::template_::data::gametemplate;
namespace tables = common::template_::data;
using logic::userdata::data;
using Strings = std::vector<std::string>;

// Opens the lobby on a blank scene with no server: requests pile up in host().sent, where sent()
// reads them, and answers are played in with deliver(). Message boxes and spinners are caught in
// boxes instead of being shown. The using aliases further down are this same class, so the groups
// get their own suite names while sharing one setup.
class roomInfo : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        scene::popupScreens::install();
        // Starting from the installed screens and replacing three entries keeps the other popups
        // working as they were.
        popup::Screens screens = popup::installedScreens();
        // The box is kept whole, so a test can check that nothing happens until it calls
        // lastBox.okFunc() itself, as a player pressing OK would.
        screens.messageBox = [this](const std::string& text, popup::MessageBox box) {
            boxes.push_back(text);
            lastBox = std::move(box);
        };
        // Spinners go into the same list as the messages, so one comparison shows both what
        // appeared and in which order.
        screens.openSpinner = [this](bool) { boxes.push_back("spinner"); };
        screens.closeSpinner = [this](bool) { boxes.push_back("spinner closed"); };
        popup::install(std::move(screens));
        core::setIsClient(true);
        // deliver() names its handler by text, so the handlers have to be registered under their
        // names before a test plays in an answer.
        for (const auto& named : handler::multiBattle::exports()) core::regListner(named.name, named.function);
        // The player is 5 throughout, the id that waiting() seats and that the own row is
        // recognised by. The 10 diamonds are what the header label is checked against.
        data().UserInfo.record = {{"id", 5}, {"charId", 5}, {"diamonds", 10}};
        data().currentRoom.emplace();
        data().currentRoom->id = 77;
        gt::Registry registry;
        Json maps = Json::array();
        // The chain decides what is unlocked: stage 8 leads to 9 in the other chapter, and stage
        // 10 has next_id 0, which ends it. A player who cleared 3 therefore reaches 4, while one
        // who cleared 10 stays at 10.
        for (int id = 1; id <= 10; ++id) {
            maps.push_back({{"id", id}, {"chapter_id", id <= 8 ? 1 : 2}, {"next_id", id < 10 ? id + 1 : 0},
                            {"name", "地宫" + std::to_string(id)}, {"desc", "说明"}, {"finish_desc", "击败首领"},
                            {"time_limit", 30}, {"ico", std::to_string(id)}, {"map_size", "6,6"}});
        }
        registry.add(support::tableFromObjects(support::withoutCheck(tables::multiBattle::schema()), maps));
        // The tests see these values as text: quality 2 shows as the stars "11" and quality 3 as
        // "111", and lv_limit 10 becomes "10级及以上".
        registry.add(support::tableFromObjects(
            support::withoutCheck(tables::multiBattleChapter::schema()),
            Json::array({{{"id", 1}, {"quality", 2}, {"lv_limit", 10}}, {{"id", 2}, {"quality", 3}, {"lv_limit", 30}}})));
        // Badge 300 below points here through its tid 40. The img "7" ends up in the icon path
        // Image/icon_circle_7.png.
        registry.add(support::tableFromObjects(
            support::withoutCheck(tables::badge::schema()),
            Json::array({{{"id", 40}, {"factions", 2}, {"img", "7"}, {"quality", 4}}})));
        gt::adopt(std::move(registry));
        data().BadgeList = {{300, Json{{"id", 300}, {"tid", 40}, {"exp", 0}}}};
        for (std::int64_t team = 1; team <= 5; ++team) {
            // Squad 2 carries badge 300 in slots 1 and 3, the other four in slot 3 alone. The
            // empty slot between two filled ones lets a test see that badges are not pushed
            // together.
            data().newTeamList[team] = Json{{"roleList", {0, 0}}, {"badgeList", {team == 2 ? 300 : 0, 0, 300, 0}}};
        }
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        // The scene change has to finish first, because open() adds the lobby to whatever scene is
        // running.
        advance(1);
    }
    static mb::Player player(std::int64_t charId, int seat, bool ready = false, std::int64_t teamId = 1) {
        mb::Player p;
        p.charId = charId;
        p.charName = "P" + std::to_string(charId);
        p.seat = seat;
        p.isReady = ready;
        p.teamId = teamId;
        return p;
    }
    // A waiting table with stage 3: the owner, the player (5, squad 2) and more at seats 1 up.
    static mb::Room waiting(std::int64_t owner, int players = 3) {
        mb::Room room;
        room.roomId = 7;
        room.status = 0;
        room.ownerId = owner;
        room.battleTmpId = 3;
        // The owner takes seat 1. With owner 5 the second seat goes to player 9; with any other
        // owner it goes to player 5. Either way player 5 uses squad 2 and the other of the two
        // squad 1, so a test can change the role without changing the own squad.
        const std::vector<mb::Player> all = {player(owner == 5 ? 5 : owner, 1, false, owner == 5 ? 2 : 1),
                                             player(owner == 5 ? 9 : 5, 2, false, owner == 5 ? 1 : 2),
                                             player(11, 3, true), player(12, 4)};
        // playerList is keyed by seat, not by player: at(2) is player 9 under owner 5, but player
        // 5 under owner 9. The count may not exceed the four players listed above.
        for (int i = 0; i < players; ++i) room.playerList[all[static_cast<std::size_t>(i)].seat] = all[static_cast<std::size_t>(i)];
        return room;
    }
    // A default room names no owner, players or stage, and the lobby takes it as a table still
    // being created.
    static mb::Room creating() { return mb::Room{}; }
    // Shows the lobby at rest: the root must be on the running scene before time passes, then one
    // frame lets the delayed page turn happen and half a second ends the row slides. Tests about
    // the slides themselves call lobby::create directly. A failed ASSERT here returns from open()
    // only, and the test goes on.
    void open(const mb::Room& room) {
        const auto root = lobby::create(room);
        ASSERT_TRUE(root);
        platform::engine::Director::instance().runningScene()->addChild(root);
        frames(1);
        advance(0.5);  // the slides
    }
    // Looks a widget up by its path in the layout, such as "bottom/confirm_btn". An unknown path
    // gives null, so callers that dereference the result directly rely on the path being there.
    static ui::WidgetPtr at(const std::string& path) {
        const auto* node = lobby::widget().at(path);
        return node ? node->obj : nullptr;
    }
    // Finds a direct child by name, for rows that are built at run time. A null parent gives null,
    // so calls can be nested and the failure shows up in tapNode().
    static ui::WidgetPtr child(const ui::WidgetPtr& of, const std::string& name) {
        return of ? std::dynamic_pointer_cast<ui::Widget>(of->childByName(name)) : nullptr;
    }
    // Fails when the widget does not take the touch, for example because it is disabled. A test
    // that expects a refused tap calls ui::testing::tap itself and checks for false.
    static void tap(const std::string& path) {
        const auto widget = at(path);
        ASSERT_TRUE(widget) << path;
        ASSERT_TRUE(ui::testing::tap(*widget)) << path;
    }
    static void tapNode(const ui::WidgetPtr& widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(ui::testing::tap(*widget));
    }
    // A widget that does not exist counts as hidden, so a false result does not tell the two
    // apart.
    static bool shown(const std::string& path) {
        const auto w = at(path);
        return w && w->isVisible();
    }
    static bool confirmEnabled() { return at("bottom/confirm_btn")->isEnabled(); }
    // The room actions sent since the last look: a table move by its action (with its fields but
    // the action), another operation by its name and arguments.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& s : host().sent) {
            // With exceptions off, text that is not JSON parses to a discarded value. That is no
            // object, so the next line skips it.
            const Json call = Json::parse(s.text, nullptr, false);
            if (!call.is_object()) continue;
            const std::string fn = call.value("functionName", "");
            const Json& parameters = call["parameters"];
            if (fn == "roomAction" && parameters.size() >= 3 && parameters[1] == "onGameAction") {
                // The move is JSON inside JSON: the third parameter is text holding an array, and
                // its first element is the move. A move {"action":"kickOff","targetCharId":9} is
                // returned as kickOff {"targetCharId":9}, and one with nothing but its action as
                // the bare word startGame.
                Json move = Json::parse(parameters[2].get<std::string>())[0];
                const std::string action = move["action"];
                move.erase("action");
                out.push_back(move.empty() ? action : action + " " + move.dump());
            } else if (fn == "roomAction" && parameters.size() >= 3) {
                // Here the argument text is passed on unparsed, so an empty object stays visible,
                // as in "exitGame {}".
                out.push_back(parameters[1].get<std::string>() + " " + parameters[2].get<std::string>());
            } else {
                out.push_back(fn + " " + parameters.dump());
            }
        }
        // Reading empties the record. Tests call sent() without using its result to drop what
        // opening the lobby or earlier taps have sent.
        host().sent.clear();
        return out;
    }
    static std::vector<std::string> roomCalls() {
        std::vector<std::string> out;
        for (const auto& call : scene::chat::state().log.received) out.push_back(call.name);
        return out;
    }
    // Wraps the call as the text envelope the client receives and sends it through the normal
    // dispatch, so the registered handler runs with its own parsing of the parameters.
    static void deliver(const std::string& name, std::vector<Json> parameters) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", Json(parameters)}}.dump());
    }
    // The names come in child order, which the tests compare with the expected order of the
    // chapters or stages.
    static std::vector<std::string> listNames() {
        std::vector<std::string> out;
        for (const auto& node : at("pages/page2/list")->children()) out.push_back(node->name());
        return out;
    }
    // Page 2 through the chapter and stage rows to a stage.
    void pickStage(std::int64_t chapter, std::int64_t stage) {
        tapNode(child(at("pages/page2/list"), "chapter_" + std::to_string(chapter)));
        // The old rows slide out before the new ones are built and slide in. 0.7 seconds covers
        // both; a shorter wait could find no stage row, or one that takes no touch yet.
        advance(0.7);
        tapNode(child(at("pages/page2/list"), "stage_" + std::to_string(stage)));
        advance(0.7);
    }

    std::vector<std::string> boxes;
    popup::MessageBox lastBox;
};

// ---- States ------------------------------------------------------------------------------------

using roomInfo_states = roomInfo;

// A new table has no players or settings to visit yet, so the lobby starts on page 2 and hides the
// three tabs. The game flag and the timer are checked on both sides of exit(), which has to undo
// what opening set.
TEST_F(roomInfo_states, creatingOpensOnTheStagePageWithoutTabs) {
    open(creating());
    EXPECT_TRUE(lobby::isCreating());
    EXPECT_EQ(lobby::currentPage(), 2);
    EXPECT_TRUE(data().isInMultiBattleGame);
    EXPECT_TRUE(logic::cdTimer::state().multiBattleCntTimer);
    for (int tab = 1; tab <= 3; ++tab) EXPECT_FALSE(shown("selected_" + std::to_string(tab))) << tab;
    EXPECT_FALSE(shown("pages/page1/list"));
    EXPECT_EQ(lobby::stageView(), lobby::StageView::chapters);
    EXPECT_EQ(at("header/diamond_lbl")->text(), "10");
    lobby::exit();
    EXPECT_FALSE(data().isInMultiBattleGame);
    EXPECT_FALSE(logic::cdTimer::state().multiBattleCntTimer);
}

TEST_F(roomInfo_states, waitingOpensOnThePlayersAndOnlyTheTabsTurnThePages) {
    open(waiting(5));
    EXPECT_EQ(lobby::currentPage(), 1);
    for (int tab = 1; tab <= 3; ++tab) EXPECT_TRUE(shown("selected_" + std::to_string(tab))) << tab;
    EXPECT_TRUE(at("selected_1")->isFocused());
    // The drag is long enough that a page view open to swiping would turn, and thirty frames give
    // it time to settle.
    ui::testing::drag(*at("pages"), {-500, 0});
    frames(30);
    EXPECT_EQ(lobby::currentPage(), 1) << "a swipe turns nothing";
    tap("selected_3");
    frames(2);
    EXPECT_EQ(lobby::currentPage(), 3);
    EXPECT_TRUE(at("selected_3")->isFocused());
    EXPECT_FALSE(at("selected_1")->isFocused());
}

// Slides and the first frame's turn belong to one opening: what ends after its exit changes
// nothing of the next.
TEST_F(roomInfo_states, aLateSlideOrTurnLeavesTheNextOpeningAlone) {
    open(creating());
    tapNode(child(at("pages/page2/list"), "chapter_1"));
    // The rows are still sliding out here, so the step that would build the stage list is pending
    // when the lobby closes.
    advance(0.1);
    lobby::exit();
    const auto root = lobby::create(waiting(5));
    ASSERT_TRUE(root);
    platform::engine::Director::instance().runningScene()->addChild(root);
    // One second is longer than the old slide needed. Had its ending survived, it would fill the
    // list with stages and replace the card of stage 3.
    advance(1);
    EXPECT_EQ(lobby::currentPage(), 1);
    EXPECT_EQ(lobby::stageView(), lobby::StageView::card);
    EXPECT_TRUE(listNames().empty());

    lobby::exit();
    // This root is never put on a scene and no frame passes, so its turn to page 2 is still
    // outstanding at the exit.
    lobby::create(creating());
    lobby::exit();  // before the frame that turns to page 2
    const auto again = lobby::create(waiting(5));
    platform::engine::Director::instance().runningScene()->addChild(again);
    frames(2);
    EXPECT_EQ(lobby::currentPage(), 1);
}

// ---- The handlers' events ----------------------------------------------------------------------

using roomInfo_handlers = roomInfo;

// The answer brings the full record, and the open lobby changes state in place: the tabs appear,
// page 1 comes up and the rows are built from the one seated player. The stage picked beforehand
// stays on its card.
TEST_F(roomInfo_handlers, theCreationAnswerTurnsTheLobbyToWaiting) {
    open(creating());
    pickStage(1, 1);
    mb::Room answer = waiting(5, 1);
    // waiting() names stage 3, so the answer is set to the stage that was really picked.
    answer.battleTmpId = 1;
    deliver("onCreateMultiBattleSucceed", {mb::toJson(answer, true)});
    frames(2);
    advance(0.5);
    EXPECT_FALSE(lobby::isCreating());
    EXPECT_EQ(lobby::currentPage(), 1);
    EXPECT_TRUE(shown("selected_2"));
    EXPECT_EQ(lobby::rowCharIds(), (std::vector<std::int64_t>{5}));
    EXPECT_EQ(lobby::stageView(), lobby::StageView::card) << "page 2 keeps its card";
}

// The message carries nine fields, but playerList, status and ownerId are not settings. Taking
// them over would empty the table, mark it as started and hand it to player 9.
TEST_F(roomInfo_handlers, aSettingsAnswerTakesOnlyTheSixFields) {
    open(waiting(5));
    // This has to be a copy, because the record behind roomData() changes with the next message.
    const mb::Room before = lobby::roomData();
    deliver("onUserChangeMultiBattleSetting",
            {{{"teamType", 2}, {"psw", "42"}, {"lvLimit", 30}, {"battleTmpId", 4}, {"exitType", 2},
              {"joinType", 1}, {"playerList", Json::array()}, {"status", 1}, {"ownerId", 9}}});
    EXPECT_EQ(boxes, Strings{"房间设置已更改"});
    EXPECT_EQ(lastBox.okStr, "关闭");
    const mb::Room& now = lobby::roomData();
    EXPECT_EQ(now.setting, (mb::Setting{2, 2, 1, "42", 30}));
    EXPECT_EQ(now.battleTmpId, 4);
    EXPECT_EQ(now.playerList, before.playerList);
    EXPECT_EQ(now.status, 0);
    EXPECT_EQ(now.ownerId, 5);
    // A field of the wrong kind is left alone.
    platform::engine::CapturedLines printed;
    // The level limit is a number, so the text "x" is refused: the 30 from the message before
    // stays, and the printed line names the field.
    deliver("onChangeMultiBattleSettingSucceed", {{{"lvLimit", "x"}}});
    EXPECT_EQ(lobby::roomData().setting.lvLimit, 30);
    EXPECT_TRUE(printed.contains("lvLimit")) << printed.joined();
}

// Messages can still arrive after the lobby has closed. The record outlives exit() and can be
// read, but these four handlers must neither change it nor open a box.
TEST_F(roomInfo_handlers, withoutALobbyTheRecordIsLeftAlone) {
    open(waiting(5));
    lobby::exit();
    const mb::Room before = lobby::roomData();
    deliver("onUserChangeMultiBattleSetting", {{{"teamType", 2}}});
    deliver("onChangeReadyState", {9, true});
    deliver("onUserResetTeam", {9, 4});
    deliver("onUserEnterMultiBattleRoom", {mb::toJson(player(12, 4)), 0});
    EXPECT_EQ(lobby::roomData(), before);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(roomInfo_handlers, joiningAndStartingGoThroughTheRoomAndTheMap) {
    // Joining fills the record even though no lobby is open, unlike the updates of a table, which
    // need one. The open() that follows then shows that very record.
    deliver("onEnterMultiBattleRoomSucceed", {mb::toJson(waiting(9), true)});
    EXPECT_EQ(lobby::roomData().ownerId, 9);
    EXPECT_FALSE(lobby::isOpen()) << "the room puts the lobby on its game page; it is not up here";
    open(lobby::roomData());
    deliver("onUserResetTeam", {9, 4});
    // Player 9 owns this table and so sits at seat 1.
    EXPECT_EQ(lobby::roomData().playerList.at(1).teamId, 4);
    // Leaving marks the dungeon room list for a refresh and must not touch the flag of the other
    // list.
    deliver("onExitMultiBattleSucceed", {0});
    EXPECT_TRUE(scene::chat::tables().needRefreshMultiBattleRoomList) << "the dungeon list asked for";
    EXPECT_FALSE(scene::chat::tables().needRefreshBigScreenRoomList);
    mb::Room started = waiting(9);
    started.status = 1;
    deliver("onStartMultiBattle", {mb::toJson(started, true)});
    EXPECT_EQ(scene::multiBattle::main::roomData().status, 1);
    // The start reaches the map's record at once, while the change of scene needs time to finish.
    advance(1);
    EXPECT_EQ(scene::sceneManager::currentScene(), scene::sceneManager::SceneType::multiBattleScene);
    // The map's record lives outside the fixture and would otherwise carry the started table into
    // the next test.
    scene::multiBattle::main::reset();
}

// ---- Bottom bar --------------------------------------------------------------------------------

using roomInfo_bar = roomInfo;

// The cancel picture depends only on whether the table is still being created. The confirm picture
// has four forms: create, start for the owner, and two for a member that follow his own ready
// mark.
TEST_F(roomInfo_bar, theLabelsFollowTheStateAndTheRole) {
    struct Case {
        const char* what;
        mb::Room room;
        const char* cancel;
        const char* confirm;
    };
    mb::Room ready = waiting(9);
    // Seat 2 is player 5 here, since player 9 owns the table.
    ready.playerList.at(2).isReady = true;
    const std::vector<Case> cases = {
        {"creating", creating(), "bigScreen/text003.png", "bigScreen/text010.png"},
        {"owner", waiting(5), "bigScreen/text007.png", "bigScreen/text005.png"},
        {"member not ready", waiting(9), "bigScreen/text007.png", "bigScreen/text006.png"},
        {"member ready", ready, "bigScreen/text007.png", "bigScreen/text008.png"},
    };
    for (const Case& c : cases) {
        open(c.room);
        EXPECT_EQ(at("bottom/cancel_btn/img")->texture(), c.cancel) << c.what;
        EXPECT_EQ(at("bottom/confirm_btn/img")->texture(), c.confirm) << c.what;
        // Closing between the cases makes the next open() build the bar anew instead of inheriting
        // the pictures of the last case.
        lobby::exit();
    }
}

TEST_F(roomInfo_bar, creatingNeedsAStageAndSendsTheSettingsWithIt) {
    open(creating());
    EXPECT_FALSE(confirmEnabled());
    // A disabled button refuses the touch, so the tap itself reports false.
    EXPECT_FALSE(ui::testing::tap(*at("bottom/confirm_btn")));
    pickStage(1, 1);
    EXPECT_EQ(lobby::roomData().battleTmpId, 1);
    EXPECT_TRUE(confirmEnabled());
    // Drops whatever opening and picking have sent, so the comparison below sees the creation
    // request alone.
    sent();
    tap("bottom/confirm_btn");
    EXPECT_EQ(boxes, Strings{"spinner"});
    // The untouched settings go along with the stage: teamType 1, exitType 1, joinType 2, no
    // password and level 0. The text is compared as a whole, so the order of the fields matters
    // too.
    EXPECT_EQ(sent(), Strings{"createGame [2,{\"teamType\":1,\"exitType\":1,\"joinType\":2,\"psw\":\"\","
                              "\"lvLimit\":0,\"battleTmpId\":1}]"});
    // A refusal keeps the creating state and its stage.
    deliver("onCreateMultiBattleFailed", {"名额已满"});
    // The lobby stays as it was after a refusal, so the player can send again without picking the
    // stage anew.
    EXPECT_TRUE(lobby::isCreating());
    EXPECT_EQ(lobby::roomData().battleTmpId, 1);
    EXPECT_TRUE(confirmEnabled());
    // Without a stage (its reset) the button is off again; the box says why when it is reached.
    tap("pages/page2/card/reset_btn");
    advance(0.7);
    EXPECT_FALSE(confirmEnabled());
    // The click handler checks the stage once more behind the disabled button. Clearing the stage
    // and switching the button on by hand is the way to reach that check.
    lobby::roomData().battleTmpId = 0;
    at("bottom/confirm_btn")->setEnabled(true);
    at("bottom/confirm_btn")->setTouchEnabled(true);
    boxes.clear();
    tap("bottom/confirm_btn");
    EXPECT_EQ(boxes, Strings{"请选择要挑战的副本"});
    EXPECT_TRUE(sent().empty());
    // Cancel goes back to the wizard (the room swaps it in) and asks the server nothing.
    tap("bottom/cancel_btn");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(boxes, Strings{"请选择要挑战的副本"}) << "no leaving question while creating";
}

TEST_F(roomInfo_bar, theOwnerStartsAfterAskingAMemberTogglesReady) {
    open(waiting(5));
    sent();
    tap("bottom/confirm_btn");
    EXPECT_EQ(boxes, Strings{"是否确认开始？"});
    // Nothing may be sent before the question is answered; the request goes out when okFunc runs.
    EXPECT_TRUE(sent().empty());
    lastBox.okFunc();
    EXPECT_EQ(sent(), Strings{"startGame"});
    EXPECT_EQ(boxes.back(), "spinner");
    lobby::exit();

    open(waiting(9));
    sent();
    // The same readyToBattle is sent in both directions. Whether the player is ready is decided by
    // the server's answer, so the row and the picture are checked after it is delivered: true
    // gives 准备完毕, false goes back to 未准备.
    for (const bool answer : {true, false}) {
        tap("bottom/confirm_btn");
        EXPECT_EQ(sent(), Strings{"readyToBattle"});
        deliver("onChangeReadyState", {5, answer});
        EXPECT_EQ(child(lobby::rowOf(5), "state")->text(), answer ? "准备完毕" : "未准备");
        EXPECT_EQ(at("bottom/confirm_btn/img")->texture(),
                  answer ? "bigScreen/text008.png" : "bigScreen/text006.png");
    }
    boxes.clear();
    tap("bottom/cancel_btn");
    EXPECT_EQ(boxes, Strings{"是否确认退出房间?"});
    // Leaving a waiting table also asks first, and exitGame goes out only after the OK.
    lastBox.okFunc();
    EXPECT_EQ(sent(), Strings{"exitGame {}"});
}

TEST_F(roomInfo_bar, theFloatingChatHidesTheBarAndItsCloseKeepsTheRule) {
    open(creating());
    tap("bottom/chat_btn");
    frames(1);
    EXPECT_FALSE(shown("bottom")) << "the room's chat bar opened over the lobby";
    // The event repeats what the tap already did, and the bar has to stay hidden with its buttons
    // taking no touch.
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {true});
    frames(1);
    EXPECT_FALSE(shown("bottom"));
    EXPECT_FALSE(at("bottom/cancel_btn")->isTouchEnabled());
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {false});
    frames(1);
    EXPECT_TRUE(shown("bottom"));
    // Bringing the bar back must not simply switch all its buttons on. Confirm follows its own
    // rule again, and without a stage it stays off for both enabling and touch.
    EXPECT_FALSE(confirmEnabled()) << "no stage chosen yet";
    EXPECT_FALSE(at("bottom/confirm_btn")->isTouchEnabled());
}

// ---- Page 1 ------------------------------------------------------------------------------------

using roomInfo_rows = roomInfo;

TEST_F(roomInfo_rows, aJoiningPlayerSeesEveryPlayerWithTheLeaderAndHisOwnEdit) {
    // open() would let the slides end, so the lobby is built by hand and looked at before any time
    // passes.
    const auto root = lobby::create(waiting(9));
    platform::engine::Director::instance().runningScene()->addChild(root);
    // The rows slide in from the left, each farther, and take no touch before they arrive.
    const double listTop = at("pages/page1/list")->contentSize().height;
    EXPECT_EQ(lobby::rowOf(9)->position().x, -640);
    // The first row starts at -640 and the second 100 farther left, so they arrive one after the
    // other.
    EXPECT_EQ(lobby::rowOf(5)->position().x, -740);
    EXPECT_FALSE(lobby::rowOf(5)->isTouchEnabled());
    advance(0.3);
    // The rows stand in seat order: 9 at seat 1, 5 at seat 2 and 11 at seat 3.
    EXPECT_EQ(lobby::rowCharIds(), (std::vector<std::int64_t>{9, 5, 11}));
    for (std::size_t i = 0; i < 3; ++i) {
        const auto row = lobby::rowOf(lobby::rowCharIds()[i]);
        EXPECT_EQ(row->position().x, 0) << i;
        // Rows are 130 high and placed by their lower edge from the top of the list. In a list 520
        // high the three would stand at 390, 260 and 130.
        EXPECT_EQ(row->position().y, listTop - 130.0 * static_cast<double>(i + 1)) << i;
    }
    const auto owner = lobby::rowOf(9);
    EXPECT_TRUE(child(owner, "leader")->isVisible());
    // The owner does not ready up, so his state stays blank and the leader mark is shown instead.
    EXPECT_EQ(child(owner, "state")->text(), "");
    EXPECT_EQ(child(owner, "seat_img")->texture(), "tvUI/biaoqian01.png");
    EXPECT_FALSE(child(lobby::rowOf(5), "leader")->isVisible());
    EXPECT_EQ(child(lobby::rowOf(5), "state")->text(), "未准备");
    EXPECT_EQ(child(lobby::rowOf(11), "state")->text(), "准备完毕");
    for (const std::int64_t charId : {9, 5, 11}) {
        // The own row offers editing and the others offer a look. Exactly one of the two buttons
        // is visible in a row.
        const bool own = charId == 5;
        EXPECT_EQ(child(lobby::rowOf(charId), "team_edit")->isVisible(), own) << charId;
        EXPECT_EQ(child(lobby::rowOf(charId), "team_info")->isVisible(), !own) << charId;
    }
    // Another's squad button asks the server.
    sent();
    tapNode(child(lobby::rowOf(11), "team_info"));
    EXPECT_EQ(boxes, Strings{"spinner"});
    EXPECT_EQ(sent(), Strings{"getTeamInfo [11,1]"});
}

TEST_F(roomInfo_rows, leavingTakesExactlyHisRowAndAComerIsAddedUnslid) {
    open(waiting(5));
    // Both heights are noted before anyone leaves, because the later checks compare the moved rows
    // with these places.
    const double secondY = lobby::rowOf(9)->position().y;
    const double thirdY = lobby::rowOf(11)->position().y;
    // The leaving player is taken out of the record by his seat and out of the list by his id.
    // Player 11 then moves up to the height that was 9's.
    deliver("onUserExitMultiBattle", {mb::toJson(player(9, 2)), 0});
    EXPECT_EQ(lobby::rowCharIds(), (std::vector<std::int64_t>{5, 11}));
    EXPECT_FALSE(lobby::roomData().playerList.count(2));
    EXPECT_EQ(lobby::rowOf(11)->position().y, secondY) << "the rows below close up";
    deliver("onUserEnterMultiBattleRoom", {mb::toJson(player(12, 2)), 0});
    // The newcomer takes the freed seat 2, yet his row goes to the end of the list. After a change
    // the rows are therefore no longer in seat order.
    EXPECT_EQ(lobby::rowCharIds(), (std::vector<std::int64_t>{5, 11, 12}));
    EXPECT_EQ(lobby::rowOf(12)->position().x, 0) << "no slide";
    EXPECT_EQ(lobby::rowOf(12)->position().y, thirdY);
    EXPECT_EQ(lobby::roomData().playerList.at(2).charId, 12);
}

// ---- Squad cards -------------------------------------------------------------------------------

using roomInfo_squads = roomInfo;

// Page index and squad number differ by one: squad 2 is page 1. The marker has a 0 at the place of
// the current squad, so squad 2 reads 10111 and squad 3 reads 11011.
TEST_F(roomInfo_squads, theOwnCardOpensOnHisSquadAndAPageTurnResetsIt) {
    open(waiting(5));
    tapNode(child(lobby::rowOf(5), "team_edit"));
    ASSERT_EQ(lobby::openCard(), lobby::Card::own);
    ASSERT_EQ(lobby::cardPages()->pages().size(), 5u);
    EXPECT_EQ(lobby::cardPages()->currentPageIndex(), 1);
    EXPECT_EQ(at("team_group/marker")->text(), "10111");
    EXPECT_TRUE(shown("team_group/edit_btn"));
    EXPECT_FALSE(shown("team_group/kick_off"));
    sent();
    // A swipe that springs back sends nothing; one that turns sends the new squad.
    ui::testing::drag(*lobby::cardPages(), {-40, 0});
    frames(30);
    EXPECT_TRUE(sent().empty());
    ui::testing::drag(*lobby::cardPages(), {-400, 0});
    frames(30);
    EXPECT_EQ(lobby::cardPages()->currentPageIndex(), 2);
    EXPECT_EQ(at("team_group/marker")->text(), "11011");
    EXPECT_EQ(sent(), Strings{"resetTeam {\"newTeamId\":3}"});
    // The own record takes the new squad with the turn itself; no answer has been delivered at
    // this point.
    EXPECT_EQ(lobby::roomData().playerList.at(1).teamId, 3);
    tap("team_group/back_btn");
    EXPECT_EQ(lobby::openCard(), lobby::Card::none);
    EXPECT_FALSE(shown("team_group"));
}

TEST_F(roomInfo_squads, badgesStandInTheirSlotsAndAMissingOneLeavesItsSlotEmpty) {
    open(waiting(5));
    tapNode(child(lobby::rowOf(5), "team_edit"));
    const auto page = lobby::cardPages()->pages().at(1);  // squad 2: badge 300 in slots 1 and 3
    const auto badges = page->childByName("badges");
    // childByName gives null for an absent node, so both badges are asserted before they are
    // dereferenced below.
    ASSERT_TRUE(badges);
    const auto first = badges->childByName("badge_1");
    const auto third = badges->childByName("badge_3");
    ASSERT_TRUE(first);
    ASSERT_TRUE(third);
    EXPECT_FALSE(badges->childByName("badge_2"));
    EXPECT_EQ(first->position().x, 0);
    // The badge of slot 3 keeps its place at 210 although slot 2 is empty; it is not moved up.
    EXPECT_EQ(third->position().x, 210);
    EXPECT_EQ(first->childByName("frame")->texture(), "Image/huanshenkuang2.png");
    EXPECT_EQ(first->childByName("icon")->texture(), "Image/icon_circle_7.png");
    // The badge has exp 0, which shows as level 1. The quality 4 below comes from template 40, not
    // from the badge.
    EXPECT_EQ(first->childByName("lv")->text(), "1");
    EXPECT_EQ(first->childByName("quality")->text(), "4");
    tap("team_group/back_btn");

    // Another's squad: the badge map's keys arrive as text; a key that is no number and a badge
    // without its template are printed and leave empty slots.
    platform::engine::CapturedLines printed;
    // The badge map travels with the answer, because another player's badges are not in the own
    // BadgeList. Badge 301 has a known template, 302 names template 99, which the table does not
    // hold, and the key "x" is no number.
    deliver("onGetTeamInfo", {9, 21, 0, {{"badgeList", {301, 302, 0, 0}}},
                              {{"301", {{"tid", 40}, {"exp", 0}}}, {"302", {{"tid", 99}}}, {"x", {{"tid", 40}}}}});
    ASSERT_EQ(lobby::openCard(), lobby::Card::other);
    // Another player's card shows the one squad that was sent, so it has a single page and neither
    // marker nor edit button.
    ASSERT_EQ(lobby::cardPages()->pages().size(), 1u);
    const auto other = lobby::cardPages()->pages().at(0)->childByName("badges");
    EXPECT_TRUE(other->childByName("badge_1"));
    EXPECT_FALSE(other->childByName("badge_2"));
    EXPECT_TRUE(printed.contains("badge key x")) << printed.joined();
    EXPECT_TRUE(printed.contains("badge 302")) << printed.joined();
    EXPECT_FALSE(shown("team_group/edit_btn"));
    EXPECT_FALSE(shown("team_group/marker"));
}

// The squad number comes from the record and picks one of five pages. With 9 there is no such
// page, so the card falls back to index 0, where the marker reads 01111, and prints the number it
// was given.
TEST_F(roomInfo_squads, aSquadOutsideOneToFiveOpensSquadOne) {
    mb::Room room = waiting(5);
    room.playerList.at(1).teamId = 9;
    open(room);
    platform::engine::CapturedLines printed;
    tapNode(child(lobby::rowOf(5), "team_edit"));
    EXPECT_EQ(lobby::cardPages()->currentPageIndex(), 0);
    EXPECT_EQ(at("team_group/marker")->text(), "01111");
    EXPECT_TRUE(printed.contains("squad 9")) << printed.joined();
}

// ---- The team editor ---------------------------------------------------------------------------

using roomInfo_editor = roomInfo;

TEST_F(roomInfo_editor, theEditorOpensOnTheOwnSquadAndItsBackShowsTheCardAgain) {
    open(waiting(5));
    const auto root = at("pages")->parent();
    // The place is noted before the editor opens, because the lobby is moved aside rather than
    // closed and has to return to exactly this spot.
    const double rootX = root->position().x;
    tapNode(child(lobby::rowOf(5), "team_edit"));
    tap("team_group/edit_btn");
    ASSERT_TRUE(scene::teamGroup2::isOpen());
    EXPECT_TRUE(scene::teamGroup2::state().multiBattleTeamEdit);
    EXPECT_EQ(scene::teamGroup2::state().currentTeam, 2);
    // The root stays alive 6400 to the right, so its state is still there when the editor closes.
    EXPECT_EQ(root->position().x, rootX + 6400);
    EXPECT_EQ(lobby::openCard(), lobby::Card::none);
    advance(1);
    // The squads change in the editor; back shows the card built from them.
    data().newTeamList[4] = Json{{"roleList", {0, 0}}, {"badgeList", {300, 300, 0, 0}}};
    scene::teamGroup2::onBack("releaseUp");
    advance(2);
    EXPECT_FALSE(scene::teamGroup2::isOpen());
    EXPECT_EQ(root->position().x, rootX);
    ASSERT_EQ(lobby::openCard(), lobby::Card::own);
    ASSERT_EQ(lobby::cardPages()->pages().size(), 5u);
    EXPECT_TRUE(lobby::cardPages()->pages().at(3)->childByName("badges")->childByName("badge_2"));
}

// ---- The kick ----------------------------------------------------------------------------------

using roomInfo_kick = roomInfo;

TEST_F(roomInfo_kick, theOwnersKickClosesTheCardAndTheRowWaitsForTheServer) {
    open(waiting(5));
    // The card of player 9 opens when his squad arrives, without a tap here. That is why boxes
    // holds only the closing of the spinner.
    deliver("onGetTeamInfo", {9, 0, 0, {{"badgeList", Json::array()}}, Json::object()});
    EXPECT_EQ(boxes, Strings{"spinner closed"});
    ASSERT_TRUE(shown("team_group/kick_off"));
    sent();
    tap("team_group/kick_off");
    EXPECT_EQ(sent(), Strings{"kickOff {\"targetCharId\":9}"});
    // The card goes at once, but the row and the seat stay. The server has the last word, and its
    // onUserExitMultiBattle removes the player as if he had left himself.
    EXPECT_EQ(lobby::openCard(), lobby::Card::none);
    EXPECT_TRUE(lobby::rowOf(9));
    deliver("onUserExitMultiBattle", {mb::toJson(player(9, 2)), 0});
    EXPECT_FALSE(lobby::rowOf(9));
    lobby::exit();

    open(waiting(9));
    // The same answer is delivered to a member, so the absent kick button can only come from the
    // role.
    deliver("onGetTeamInfo", {11, 0, 0, {{"badgeList", Json::array()}}, Json::object()});
    EXPECT_FALSE(shown("team_group/kick_off")) << "a member kicks no one";
}

// ---- Page 2 ------------------------------------------------------------------------------------

using roomInfoStage_chapters = roomInfo;

// The bound is the stage after the highest cleared one, and the chapters are listed up to the one
// holding it, highest first. Cleared 8 gives bound 9, which opens chapter 2; cleared 3 gives 4 and
// stays in chapter 1. With nothing cleared the bound is 1, and after stage 10 it stays at 10.
TEST_F(roomInfoStage_chapters, theChaptersFollowTheHighestClearedStage) {
    struct Case {
        std::int64_t cleared;
        std::int64_t bound;
        Strings chapters;
    };
    const std::vector<Case> cases = {
        {0, 1, {"chapter_1"}},
        {10, 10, {"chapter_2", "chapter_1"}},
        {8, 9, {"chapter_2", "chapter_1"}},
        {3, 4, {"chapter_1"}},
    };
    for (const Case& c : cases) {
        // Progress is set before opening, since the chapter list is built as the lobby opens.
        data().UserInfo.setMultiBattleClear(c.cleared);
        open(creating());
        EXPECT_EQ(lobby::unlockBound(), c.bound) << c.cleared;
        EXPECT_EQ(listNames(), c.chapters) << c.cleared;
        const auto first = child(at("pages/page2/list"), c.chapters.front());
        EXPECT_EQ(child(first, "lv")->text(), c.chapters.front() == "chapter_1" ? "10级及以上" : "30级及以上");
        EXPECT_EQ(child(first, "stars")->text(), c.chapters.front() == "chapter_1" ? "11" : "111");
        lobby::exit();
    }
}

using roomInfoStage_stages = roomInfo;

// A stage can be listed without being passed: with 8 cleared, stage 9 is open in chapter 2 but has
// no mark, while stages 1 to 8 all have one. With 10 cleared nothing follows, so both stages of
// chapter 2 are passed.
TEST_F(roomInfoStage_stages, theStagesUpToTheBoundHighestFirstWithThePassedMarks) {
    struct Case {
        std::int64_t cleared;
        std::int64_t chapter;
        Strings stages;
        std::vector<bool> passed;
    };
    const std::vector<Case> cases = {
        {0, 1, {"stage_1"}, {false}},
        {10, 2, {"stage_10", "stage_9"}, {true, true}},
        {8, 2, {"stage_9"}, {false}},
        {8, 1, {"stage_8", "stage_7", "stage_6", "stage_5", "stage_4", "stage_3", "stage_2", "stage_1"},
         std::vector<bool>(8, true)},
    };
    for (const Case& c : cases) {
        data().UserInfo.setMultiBattleClear(c.cleared);
        open(creating());
        tapNode(child(at("pages/page2/list"), "chapter_" + std::to_string(c.chapter)));
        // The chosen chapter is known right after the tap, whereas the list changes only once the
        // slides are over.
        EXPECT_EQ(lobby::chapterTmpId(), c.chapter);
        advance(0.7);
        ASSERT_EQ(lobby::stageView(), lobby::StageView::stages);
        EXPECT_EQ(listNames(), c.stages) << c.cleared;
        std::vector<bool> passed;
        for (const auto& row : at("pages/page2/list")->children())
            passed.push_back(row->childByName("passed")->isVisible());
        EXPECT_EQ(passed, c.passed) << c.cleared;
        const auto first = child(at("pages/page2/list"), c.stages.front());
        EXPECT_EQ(child(first, "time")->text(), "30分钟");
        // substr(6) cuts off "stage_", so "stage_10" gives battle/icon_map_10.png.
        EXPECT_EQ(child(first, "icon")->texture(), "battle/icon_map_" + c.stages.front().substr(6) + ".png");
        lobby::exit();
    }
}

TEST_F(roomInfoStage_stages, theRowsSlideOutBeforeTheNextListAndTakeNoTapMeanwhile) {
    open(creating());
    const auto row = child(at("pages/page2/list"), "chapter_1");
    tapNode(row);
    advance(0.15);
    EXPECT_LT(row->position().x, 0);
    // Touch is off from the start of the slide, while the row itself is still on the list.
    EXPECT_FALSE(row->isTouchEnabled());
    EXPECT_EQ(lobby::stageView(), lobby::StageView::chapters);
    advance(0.2);
    EXPECT_EQ(lobby::stageView(), lobby::StageView::stages);
    const auto stage = child(at("pages/page2/list"), "stage_1");
    EXPECT_LT(stage->position().x, 0) << "the stages slide in";
    advance(0.3);
    EXPECT_EQ(stage->position().x, 0);
}

using roomInfoStage_card = roomInfo;

TEST_F(roomInfoStage_card, theOwnersRechoiceSendsAnotherStageOnlyAndAMemberSeesTheCard) {
    // With 8 cleared the bound is 9, so the owner can also pick stage 9 in chapter 2 further down.
    data().UserInfo.setMultiBattleClear(8);
    open(waiting(5));
    tap("selected_2");
    frames(2);
    advance(0.5);
    EXPECT_EQ(lobby::stageView(), lobby::StageView::card);
    EXPECT_EQ(at("pages/page2/card/name")->text(), "地宫3");
    EXPECT_EQ(at("pages/page2/card/stars")->text(), "11");
    EXPECT_EQ(at("pages/page2/card/time")->text(), "30分钟");
    EXPECT_TRUE(shown("pages/page2/card/reset_btn"));
    sent();
    // The stage already set: nothing sent and confirm back on.
    tap("pages/page2/card/reset_btn");
    EXPECT_EQ(lobby::newBattleTmpId(), 0);
    // Confirm is off while the owner is choosing again, so the table cannot be started halfway
    // through.
    EXPECT_FALSE(confirmEnabled());
    advance(0.7);
    EXPECT_EQ(lobby::stageView(), lobby::StageView::chapters);
    pickStage(1, 3);
    // Stage 3 is what the table already has, so the choice ends without a request.
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(confirmEnabled());
    EXPECT_FALSE(lobby::newBattleTmpId());
    // Another stage goes to the server; the record waits for its answer.
    tap("pages/page2/card/reset_btn");
    advance(0.7);
    pickStage(2, 9);
    EXPECT_EQ(sent(), Strings{"changeRoomSetting {\"battleTmpId\":9}"});
    // The card already shows stage 9 while the record still names stage 3. The record follows when
    // the server's answer comes, and this test delivers none.
    EXPECT_EQ(lobby::roomData().battleTmpId, 3);
    EXPECT_EQ(at("pages/page2/card/name")->text(), "地宫9");
    // A re-choice is abandoned by another tab.
    tap("pages/page2/card/reset_btn");
    advance(0.7);
    // Leaving the page in the middle of a choice drops it and switches confirm back on; otherwise
    // the owner could no longer start.
    tap("selected_1");
    EXPECT_FALSE(lobby::newBattleTmpId());
    EXPECT_TRUE(confirmEnabled());
    lobby::exit();

    open(waiting(9));
    tap("selected_2");
    frames(2);
    advance(0.5);
    EXPECT_EQ(lobby::stageView(), lobby::StageView::card);
    // A member sees the stage but gets neither the button to change it nor the list behind it.
    EXPECT_FALSE(shown("pages/page2/card/reset_btn"));
    EXPECT_FALSE(shown("pages/page2/list"));
}

// ---- Page 3 ------------------------------------------------------------------------------------

using roomInfoStage_settings = roomInfo;

// Edits go into a working copy, and the record changes only through the server. Applying compares
// the two: equal copies give a message, different ones are sent with all five settings. The stage
// is not among them, as it is changed on page 2.
TEST_F(roomInfoStage_settings, theOwnerEditsAndAppliesAMemberOnlySees) {
    open(waiting(5));
    tap("selected_3");
    frames(2);
    EXPECT_TRUE(shown("pages/page3/reset_btn"));
    // btn1 and btn2 stand for teamType 1 and 2, btn5 and btn6 for joinType 1 and 2. A waiting
    // table starts with teamType 1 and joinType 2, so btn1 and btn6 have the focus.
    EXPECT_TRUE(at("pages/page3/btn1")->isFocused());
    EXPECT_TRUE(at("pages/page3/btn6")->isFocused());
    EXPECT_EQ(at("pages/page3/lv_lbl")->text(), "无限制");
    sent();
    tap("pages/page3/reset_btn");
    EXPECT_EQ(boxes, Strings{"未做任何更改"});
    EXPECT_TRUE(sent().empty());
    tap("pages/page3/btn2");
    tap("pages/page3/btn5");
    tap("pages/page3/down_btn");
    ASSERT_TRUE(shown("pages/page3/level_list"));
    // The level list opens under the down button and is filled with rows named by their level, so
    // the row is found through child().
    tapNode(child(at("pages/page3/level_list"), "lv_30"));
    frames(2);
    EXPECT_TRUE(at("pages/page3/btn2")->isFocused());
    EXPECT_EQ(at("pages/page3/lv_lbl")->text(), "Lv.30及以上");
    tap("pages/page3/reset_btn");
    EXPECT_EQ(sent(), Strings{"changeRoomSetting {\"teamType\":2,\"exitType\":1,\"joinType\":1,\"psw\":\"\","
                              "\"lvLimit\":30}"});
    // Edits not applied are dropped by another tab.
    tap("pages/page3/btn1");
    // No answer has come for the request above, so the record still holds joinType 2 and level 0
    // while the copy holds 1 and 30. Turning to another tab must bring the copy back to the
    // record.
    tap("selected_1");
    frames(2);
    tap("selected_3");
    frames(2);
    EXPECT_EQ(lobby::workingCopy(), lobby::roomData().setting);
    EXPECT_TRUE(at("pages/page3/btn1")->isFocused());
    lobby::exit();

    open(waiting(9));
    tap("selected_3");
    frames(2);
    EXPECT_FALSE(shown("pages/page3/reset_btn"));
    // The button still takes the member's touch, but the choice is not accepted: teamType stays 1,
    // and a frame later the focus is back on btn1.
    tap("pages/page3/btn2");
    frames(1);
    EXPECT_EQ(lobby::workingCopy().teamType, 1);
    EXPECT_TRUE(at("pages/page3/btn1")->isFocused());
    EXPECT_FALSE(lobby::passwordField()) << "no field for a member";
}

using roomInfoStage_password = roomInfo;

// The owner's field holds the real password, while the label beside it shows one star per
// character: "4321" gives four and "77" gives two. A member sees six stars whatever the length, or
// 无密码 when none is set.
TEST_F(roomInfoStage_password, theFieldStartsWithThePasswordAndAMemberSeesAMask) {
    mb::Room room = waiting(5);
    room.setting.psw = "4321";
    open(room);
    tap("selected_3");
    frames(2);
    const auto field = lobby::passwordField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "4321");
    EXPECT_EQ(at("pages/page3/psw_bg/psw_lbl")->text(), "****");
    // The keyboard opens and closes unchanged: applying changes nothing.
    platform::engine::CapturedLines printed;
    tap("pages/page3/psw_bg");
    EXPECT_TRUE(field->isEditing());
    // Closing the keyboard without typing must leave the copy equal to the record, or applying
    // would send a change nobody made.
    field->pressReturn();
    EXPECT_EQ(lobby::workingCopy().psw, "4321");
    tap("pages/page3/reset_btn");
    EXPECT_EQ(boxes, Strings{"未做任何更改"});
    tap("pages/page3/psw_bg");
    // The field is emptied first, so 77 is the whole new password and not an addition to the old
    // one.
    field->setText("");
    field->typeText("77");
    field->pressReturn();
    frames(1);
    EXPECT_EQ(lobby::workingCopy().psw, "77");
    EXPECT_EQ(at("pages/page3/psw_bg/psw_lbl")->text(), "**");
    sent();
    tap("pages/page3/reset_btn");
    EXPECT_EQ(sent(), Strings{"changeRoomSetting {\"teamType\":1,\"exitType\":1,\"joinType\":2,\"psw\":\"77\","
                              "\"lvLimit\":0}"});
    EXPECT_FALSE(printed.contains("4321"));
    lobby::exit();

    for (const auto& [psw, text] : std::vector<std::pair<std::string, std::string>>{{"4321", "******"}, {"", "无密码"}}) {
        // Player 9 owns the table, so player 5 looks at the page as a member.
        mb::Room member = waiting(9);
        member.setting.psw = psw;
        open(member);
        tap("selected_3");
        frames(2);
        EXPECT_EQ(at("pages/page3/psw_bg/psw_lbl")->text(), text) << psw;
        lobby::exit();
    }
}

// ---- Pictures ----------------------------------------------------------------------------------

using roomInfo_pictures = roomInfo;

// The tests of this group state no expectations of their own. They bring the lobby into a typical
// state and leave it standing. With 8 stages cleared, both chapters are on the list.
TEST_F(roomInfo_pictures, creatingOnTheChapterList) {
    data().UserInfo.setMultiBattleClear(8);
    open(creating());
    frames(2);
}

// The fourth player is 12, who is not ready. The usual table of three leaves him out, so this is
// the fullest list of rows.
TEST_F(roomInfo_pictures, waitingWithFourPlayers) { open(waiting(5, 4)); }

// Opened from the own row, the card stands on squad 2, the one with two badges.
TEST_F(roomInfo_pictures, theOwnSquadCard) {
    open(waiting(5, 4));
    tapNode(child(lobby::rowOf(5), "team_edit"));
    frames(2);
}

TEST_F(roomInfo_pictures, theSettingsForTheOwner) {
    mb::Room room = waiting(5, 4);
    // With a password set, the label shows stars instead of the text for an open table.
    room.setting.psw = "4321";
    open(room);
    tap("selected_3");
    frames(30);
}

}  // namespace
