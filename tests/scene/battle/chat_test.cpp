// The battle's chat: which battles get the chat bar and how it is set up, the bar's toggle, what
// sending does in a co-op and a room battle (the move to the partner, the filtered room line), the
// room's lines on the barrage, the video window of the chat bar, and the combat log panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/conf.h"
#include "scene/battle/chatFixture.h"
#include "logic/video.h"
#include "support/video_view.h"
#include "logic/event.h"
#include "logic/setting.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/chat.h"
#include "support/popup_recorder.h"
#include "support/room_state.h"

namespace {

namespace bscene = battle::scene;
namespace ui = platform::engine::ui;
using battle::view::Answer;

// ---- Set-up, the bar and sending ----------------------------------------------------------------

class battleScene_chat : public support::ChatFixture {};

// With neither a co-op sender nor a current room the chat kind stays none. Nothing is hooked up
// then: no text box, no onMessage handler and no USER_CONTEXT listener, so such a battle leaves
// nothing behind that a later room line could reach.
TEST_F(battleScene_chat, aBattleWithoutPartnerOrRoomHasNoChat) {
    show(battle());
    EXPECT_EQ(bscene::chatState().kind, bscene::ChatKind::none);
    EXPECT_FALSE(input());
    EXPECT_FALSE(widget("chat_btn")->isVisible());
    EXPECT_FALSE(widget("chat_bar_layout")->isVisible());
    EXPECT_FALSE(bf->onMessage);
    EXPECT_EQ(logic::event::listenerCount("USER_CONTEXT"), 0u);
}

// Co-op chat arrives through the battle's onMessage hook and not through the room event. That is
// why the hook must be set here while the barrage module stays empty and its layer hidden.
TEST_F(battleScene_chat, aCoopBattleGetsTheBarTheTextBoxAndNoBarrage) {
    coupe();
    EXPECT_EQ(bscene::chatState().kind, bscene::ChatKind::coupe);
    const auto button = widget("chat_btn");
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isTouchEnabled());
    const auto bar = widget("chat_bar_layout");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isTouchEnabled());
    // The bar is 80 high plus 176; the combat log panel grows by the same 176 over its own 700.
    EXPECT_EQ(bar->contentSize().height, 80 + 176);
    // Before the bar is opened the video box and both of its buttons must be deaf to touches as
    // well as unseen, so each touch flag is checked by itself.
    EXPECT_FALSE(widget("chat_bar_layout/video")->isVisible());
    EXPECT_FALSE(widget("chat_bar_layout/video")->isTouchEnabled());
    EXPECT_FALSE(widget("chat_bar_layout/video/play")->isTouchEnabled());
    EXPECT_FALSE(widget("chat_bar_layout/video/close")->isTouchEnabled());
    EXPECT_FALSE(widget("chat_layout")->isVisible());
    EXPECT_FALSE(bscene::chatState().barrageModule);
    EXPECT_TRUE(bf->onMessage);

    const auto& box = input();
    // The box is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(box);
    // parent() is compared as a raw pointer, so this checks for the very same node and not for an
    // equal one.
    EXPECT_EQ(box->parent(), widget("chat_bar_layout/chat_bar/text_input_img").get());
    EXPECT_EQ(box->localZOrder(), 2);
    EXPECT_EQ(box->position().x, 220);
    EXPECT_EQ(box->position().y, 0);
    EXPECT_EQ(box->contentSize().width, 432);
    EXPECT_EQ(box->contentSize().height, 56);
    EXPECT_EQ(box->backgroundImage(), "Image/empty.png");
    EXPECT_EQ(box->fontSize(), 24);
    EXPECT_EQ(box->maxLength(), 40);
    EXPECT_EQ(box->placeholder(), "请输入文字");
    EXPECT_EQ(box->returnType(), ui::KeyboardReturnType::done);
    EXPECT_TRUE(widget("chat_bar_layout/chat_bar/text_input_img")->isTouchEnabled());
}

// Hiding the barrage is a matter of visibility only: with chatAllow at "1" the module still exists
// and the room listener is still registered. An unset setting ("") counts as shown, just like "0".
TEST_F(battleScene_chat, aRoomBattleRunsTheBarrageShownUnlessTheSettingHidesIt) {
    const struct {
        const char* chatAllow;
        bool shown;
    } cases[] = {{"", true}, {"0", true}, {"1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chatAllow);
        // The setting has to be stored before room() puts the battle on the screen, because the
        // layer's visibility is checked right after set-up with no further event.
        logic::setting::saveSetting("chatAllow", c.chatAllow);
        room();
        EXPECT_EQ(bscene::chatState().kind, bscene::ChatKind::room);
        EXPECT_EQ(widget("chat_layout")->isVisible(), c.shown);
        ASSERT_TRUE(bscene::chatState().barrageModule);
        EXPECT_EQ(bscene::chatState().barrageModule->pos.size(), 10u);  // a layer 300 high
        EXPECT_EQ(logic::event::listenerCount("USER_CONTEXT"), 1u);
        EXPECT_FALSE(bf->onMessage);
        // Leaving for another scene has to undo the set-up. The loop depends on it: a listener
        // left over from one case would make the next one count 2 instead of 1.
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        advance(1);
        EXPECT_EQ(logic::event::listenerCount("USER_CONTEXT"), 0u);
        EXPECT_FALSE(bscene::chatState().barrageModule);
        EXPECT_FALSE(input());
    }
}

// The bar moves 640 to the right of its closed place when opened and returns to exactly that place
// when closed. The chat button is its counterpart: gone and untouchable while the bar is out, back
// once it is in.
TEST_F(battleScene_chat, theBarSlidesInAndOutAndStopsTheVideo) {
    platform::host::setPlatformName("Android");
    coupe();
    const auto bar = widget("chat_bar_layout");
    const auto button = widget("chat_btn");
    const double closed = bar->position().x;
    // The stream is started directly and not through the bar's play button, so that opening the
    // bar is the thing that has to stop it.
    video::playVideo("s1", "");
    ASSERT_TRUE(video::getVideoPlaying());
    // A bare press without its release; tap() sends both, so this is the one place where the two
    // halves are told apart.
    bscene::onChat(touch("pushDown"));
    EXPECT_EQ(bar->position().x, closed) << "only a release toggles";
    tap(bscene::onChat);
    EXPECT_TRUE(bscene::chatState().isChatBarVisible);
    EXPECT_EQ(bar->position().x, closed + 640);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isTouchEnabled());
    EXPECT_FALSE(video::getVideoPlaying());
    tap(bscene::onChat);
    EXPECT_FALSE(bscene::chatState().isChatBarVisible);
    EXPECT_EQ(bar->position().x, closed);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isTouchEnabled());
}

TEST_F(battleScene_chat, aCoopLineGoesToThePartnerAsABattleMoveWithoutRestartingTheWalk) {
    coupe();
    // Showing the battle may already have sent calls; clearing them lets the counts below cover
    // only the chat lines.
    host().sent.clear();
    // Kept to compare after sending: a chat line travels as a battle move, yet it must not start
    // the walk again as a move in the fight could.
    const int walks = bscene::state().walks;
    say("加油!");
    const std::vector<Json> sent = sentCalls("sendCoupePveAction");
    ASSERT_EQ(sent.size(), 1u);
    // sentCalls(name) gives the parameter list of each matching call, so sent[0] is the first
    // call's list and sent[0][0] its first parameter, the move record.
    const Json& move = sent[0][0];
    EXPECT_EQ(move["type"], battle::conf::code(battle::conf::UserAction::message));
    EXPECT_EQ(move["charId"], kOwnId);
    EXPECT_EQ(move["charName"], "Ann");
    EXPECT_EQ(move["content"], "加油!");
    EXPECT_EQ(bscene::state().walks, walks);
    EXPECT_EQ(input()->text(), "");
    // The move came back to the screen as the own bubble.
    ASSERT_EQ(bscene::chatState().chatRenderList.count(kOwnId), 1u);
    // Co-op text goes straight to the partner; an HTTP request here would mean it had taken the
    // room's way through the word filter.
    EXPECT_TRUE(host().httpRequests.empty());

    // The keyboard's return key sends too.
    input()->openKeyboard();
    input()->typeText("再来");
    input()->pressReturn();
    // The sent list was not cleared in between, so 2 is the first line plus this one. A return key
    // that sent twice would give 3.
    EXPECT_EQ(sentCalls("sendCoupePveAction").size(), 2u);
    EXPECT_EQ(input()->text(), "");
}

// What reaches the room is the text from the filter's reply, not the text typed: "now" is typed,
// the reply has "*" in its place, and the "*" is sent. The reply may carry the text as the first
// entry of a list or as a bare string, and both must come out the same.
TEST_F(battleScene_chat, aRoomLineIsFilteredThenSentAsTheWritersTextOfItsArguments) {
    const struct {
        const char* what;
        Json paras;
        std::string sent;
    } cases[] = {
        {"a list", Json::array({"say \"hi\" \\ *"}), "say \"hi\" \\ *"},
        {"a text", "line\nbreak", "line\nbreak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // SetUp made these settings once for the whole test; they are made again after restart()
        // so that each case begins with the same key, server address and player name.
        deploy::apply({{"syskey", "tstkey"}});
        globals::state().loginServerUrl = "http://login.test/";
        logic::userdata::data().UserInfo.setName("Ann");
        room();
        host().sent.clear();
        say("say \"hi\" \\ now");
        ASSERT_EQ(host().httpRequests.size(), 1u);
        EXPECT_NE(host().httpRequests[0].url.find("type=99"), std::string::npos);
        EXPECT_EQ(input()->text(), "") << "emptied before the filter answers";
        // The line must wait for the reply: nothing goes to the room while the filter request is
        // still open.
        EXPECT_TRUE(sentCalls("roomAction").empty());
        answerFilter(Json{{"errCode", 1}, {"result", "false"}, {"paras", c.paras}}.dump());
        const std::vector<Json> sent = sentCalls("roomAction");
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].size(), 3u);
        EXPECT_EQ(sent[0][0], kRoomId);
        EXPECT_EQ(sent[0][1], "sendContextToRoom");
        ASSERT_TRUE(sent[0][2].is_string());
        EXPECT_EQ(Json::parse(sent[0][2].get<std::string>()), Json::array({1, c.sent, ""}));
    }
}

// The typed text is gone as soon as send is pressed, so a failure does not bring it back and the
// player has to type the line again.
TEST_F(battleScene_chat, aFailedFilterSendsNothingAndTheBoxIsEmptiedAllTheSame) {
    support::PopupRecord seen;
    support::recordPopups(seen);
    room();
    host().sent.clear();
    say("hello");
    EXPECT_EQ(input()->text(), "");
    // A result of -1 stands for a request that failed on the way, in contrast to the reply below,
    // which arrives but has an empty paras list. Only the number of popups after the first is
    // checked.
    answerFilter("", -1);
    EXPECT_TRUE(sentCalls("roomAction").empty());
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "服务器连接失败");
    // A reply without a text is not sent either.
    say("hello");
    answerFilter(R"({"errCode":0,"paras":[]})");
    EXPECT_TRUE(sentCalls("roomAction").empty());
}

TEST_F(battleScene_chat, sendingAnEmptyBoxOnlyEndsTheFlipAndSendingBeforeEditingLeavesTheLayer) {
    room();
    const auto layer = widget("chat_layout");
    // The resting height is read before anything moves the layer; both later checks measure from
    // it.
    const double rest = layer->position().y;
    host().sent.clear();
    // Sending without the keyboard ever having been opened. The lift was not applied, so undoing
    // it here would shift the layer away from its rest.
    tap(bscene::onSendMessage);
    EXPECT_EQ(layer->position().y, rest);
    EXPECT_TRUE(host().httpRequests.empty());

    // Opening the keyboard sets chatFlipY and moves the layer, and the flag is what tells the send
    // handler that there is a move to undo. For a screen 1136 high the shift would be 450 + (1136
    // - 960) / 2 = 538.
    input()->openKeyboard();
    EXPECT_TRUE(bscene::chatState().chatFlipY);
    // Lifted 450, and half the screen's height above 960 more.
    EXPECT_EQ(layer->position().y, rest - 450 - (globals::state().Screen.height - 960) / 2);
    tap(bscene::onSendMessage);
    EXPECT_FALSE(bscene::chatState().chatFlipY);
    EXPECT_EQ(layer->position().y, rest);
    EXPECT_TRUE(host().httpRequests.empty());
    EXPECT_TRUE(sentCalls().empty());
}

// A line is shown only if it is a record of type 1 with a sender name and a non-empty string as
// text. "exp:" followed by digits is dropped, while "exp:ab" is ordinary text. Exactly one "@"
// splits addressee from message, so "Cat@hello" becomes a line said to Cat, and the player's own
// name turns into 你. With two "@" the text stays whole.
TEST_F(battleScene_chat, roomTextLinesOfANamedSenderRunOnTheBarrage) {
    const struct {
        const char* what;
        Json line;
        std::vector<std::string> shown;
    } cases[] = {
        {"an expression", {{"type", 1}, {"charName", "Bob"}, {"context", "exp:12"}}, {}},
        {"exp with letters", {{"type", 1}, {"charName", "Bob"}, {"context", "exp:ab"}},
         {"Bob「exp:ab」"}},
        {"addressed", {{"type", 1}, {"charName", "Bob"}, {"context", "Cat@hello"}},
         {"Bob对Cat说「hello」"}},
        {"addressed to the player", {{"type", 1}, {"charName", "Bob"}, {"context", "Ann@hi"}},
         {"Bob对你说「hi」"}},
        {"two at signs", {{"type", 1}, {"charName", "Bob"}, {"context", "a@b@c"}},
         {"Bob「a@b@c」"}},
        {"a room comment (type 5)", {{"type", 5}, {"charName", "Bob"}, {"context", "hey"}}, {}},
        {"no sender name", {{"type", 1}, {"context", "hey"}}, {}},
        {"a text that is a number", {{"type", 1}, {"charName", "Bob"}, {"context", 12}}, {}},
        {"an empty text", {{"type", 1}, {"charName", "Bob"}, {"context", ""}}, {}},
        {"not a record", Json::array({1, "Bob", "hey"}), {}},
    };
    room();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& line : widget("chat_layout")->children()) line->removeFromParent();
        // Earlier cases may have used up rows, so the module is put back to one known position;
        // whether a line appears then depends on the line alone.
        bscene::chatState().barrageModule->pos = {20};
        logic::event::pushEvent("USER_CONTEXT", {c.line});
        // The whole list is compared, so a rejected line must leave the layer empty and an
        // accepted one must appear exactly once.
        EXPECT_EQ(barrageLines(), c.shown);
    }
}

// The chat rewrites "Cat@hello" for display. It must do so on its own copy, since this second
// listener, registered after the chat's, still has to see the record with its raw text and its
// extra vipExp field.
TEST_F(battleScene_chat, otherListenersGetTheRoomLineAsItCame) {
    room();
    Json seen;
    logic::event::listen("USER_CONTEXT",
                         [&seen](const std::vector<Json>& args) { seen = args.at(0); });
    const Json line = {{"type", 1}, {"charName", "Bob"}, {"context", "Cat@hello"}, {"vipExp", 0}};
    logic::event::pushEvent("USER_CONTEXT", {line});
    EXPECT_EQ(barrageLines(), (std::vector<std::string>{"Bob对Cat说「hello」"}));
    EXPECT_EQ(seen, line);
}

// When both conditions hold, the co-op sender wins over the room: the typed line skips the filter,
// and room lines are not drawn even when the event is fired.
TEST_F(battleScene_chat, aCoopBattleStartedFromARoomChatsAsCoop) {
    logic::userdata::data().currentRoom = support::roomWithId(kRoomId);
    coupe();
    EXPECT_EQ(bscene::chatState().kind, bscene::ChatKind::coupe);
    EXPECT_FALSE(widget("chat_layout")->isVisible());
    EXPECT_FALSE(bscene::chatState().barrageModule);
    host().sent.clear();
    say("hi");
    EXPECT_EQ(sentCalls("sendCoupePveAction").size(), 1u);
    EXPECT_TRUE(host().httpRequests.empty());
    logic::event::pushEvent("USER_CONTEXT",
                            {Json{{"type", 1}, {"charName", "Bob"}, {"context", "hey"}}});
    EXPECT_TRUE(barrageLines().empty());
    // The single entry is the player's own "hi" that came back as a bubble; the room's line must
    // not add a second one.
    EXPECT_EQ(bscene::chatState().chatRenderList.size(), 1u);
}

// ---- The video window ---------------------------------------------------------------------------

class battleScene_video : public support::ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        video::setVideoURI("rtmp://live/");
    }
    // Flattens each recorded call to "platform method arguments" with the arguments as compact
    // JSON. Comparing these texts checks the order of the calls, the order of the keys, and
    // whether a number was passed as a string ("92") or as a number (92).
    static std::vector<std::string> bridgeMethods() {
        std::vector<std::string> names;
        for (const auto& call : platform::host::bridgeCalls())
            names.push_back(call.platform + " " + call.methodName + " " + call.args.dump());
        return names;
    }
};

// Both a room and a non-empty stream id are needed. An id that is absent and one that is "" count
// alike, and a known id does not help a co-op battle outside a room.
TEST_F(battleScene_video, theBarShowsTheVideoBoxOnlyInARoomWithAStream) {
    const struct {
        const char* what;
        bool inRoom;
        std::optional<std::string> stream;
        bool shown;
    } cases[] = {
        {"co-op outside a room, a stream known", false, "s1", false},
        {"a room without a stream", true, std::nullopt, false},
        {"a room with an empty stream id", true, "", false},
        {"a room with a stream", true, "s1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // The stream id has to be in place before the bar is opened, as the box is checked
        // straight after that tap.
        scene::chat::state().videoRealID = c.stream;
        if (c.inRoom) {
            room();
        } else {
            coupe();
        }
        tap(bscene::onChat);
        const auto box = widget("chat_bar_layout/video");
        EXPECT_EQ(box->isVisible(), c.shown);
        EXPECT_EQ(box->isTouchEnabled(), c.shown);
        EXPECT_EQ(widget("chat_bar_layout/video/play")->isTouchEnabled(), c.shown);
        EXPECT_EQ(widget("chat_bar_layout/video/close")->isTouchEnabled(), c.shown);
        if (c.shown) {
            EXPECT_TRUE(widget("chat_bar_layout/video/play")->isVisible());
            EXPECT_FALSE(widget("chat_bar_layout/video/close")->isVisible());
        }
    }
}

// The two platforms need opposite orders: Android gets size and z-order first and then the stream,
// iOS starts the stream and places the window afterwards. The size also differs in form, a list of
// strings on Android and an object of numbers on iOS.
TEST_F(battleScene_video, playingPlacesTheWindowBeforeOnAndroidAndAfterOnIos) {
    const struct {
        const char* platformName;
        std::vector<std::string> calls;
    } cases[] = {
        {"Android",
         {R"(Android setVideoSize ["92","230","446","333"])", R"(Android androidVideoZorder ["1"])",
          R"(Android C_playVideo ["rtmp://live/s1"])"}},
        {"IOS",
         {R"(IOS C_playVideo ["rtmp://live/s1"])", R"(IOS videoZorder {"zorder":"1"})",
          R"(IOS setAutoLockScreen {"flag":false})",
          R"(IOS setVideoSize2 {"x":92,"y":172,"width":222,"height":145})"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platformName);
        restart();
        video::setVideoURI("rtmp://live/");
        platform::host::setPlatformName(c.platformName);
        scene::chat::state().videoRealID = "s1";
        room();
        tap(bscene::onChat);
        // Opening the bar may make bridge calls of its own; they are dropped so that the list
        // holds only what the play button caused.
        platform::host::clearBridgeCalls();
        // The iOS window is placed once the stream plays.
        std::optional<bool> playingWhenPlaced;
        // The responder runs for every iOS call and overwrites the value each time, so what
        // remains is the state at the last call, setVideoSize2. The stream must count as playing
        // by then.
        platform::host::setIosResponder([&](const platform::host::BridgeCall&) {
            playingWhenPlaced = video::getVideoPlaying();
            return platform::host::IosBridgeAnswer{};
        });
        tap(bscene::onOpenViedo);
        EXPECT_EQ(bridgeMethods(), c.calls);
        if (std::string(c.platformName) == "IOS") {
            // The optional also catches a responder that never ran: an empty value is not equal to
            // true.
            EXPECT_EQ(playingWhenPlaced, true);
        }
        EXPECT_TRUE(video::getVideoPlaying());
        EXPECT_EQ(support::lastPlayedAddress(), "rtmp://live/s1");
        EXPECT_EQ(video::state().zorder, 1);
        EXPECT_TRUE(video::state().funcSucc && video::state().funcFail &&
                    video::state().funcFinish);
        EXPECT_FALSE(widget("chat_bar_layout/video/play")->isVisible());
        EXPECT_FALSE(widget("chat_bar_layout/video/play")->isTouchEnabled());
        EXPECT_TRUE(widget("chat_bar_layout/video/close")->isVisible());
        EXPECT_TRUE(widget("chat_bar_layout/video/close")->isTouchEnabled());

        // Closing swaps the buttons back, visibility and touch together, so that the hidden one of
        // the pair can never take the tap meant for the other.
        tap(bscene::onClostVideo);
        EXPECT_FALSE(video::getVideoPlaying());
        EXPECT_TRUE(widget("chat_bar_layout/video/play")->isVisible());
        EXPECT_TRUE(widget("chat_bar_layout/video/play")->isTouchEnabled());
        EXPECT_FALSE(widget("chat_bar_layout/video/close")->isVisible());
        EXPECT_FALSE(widget("chat_bar_layout/video/close")->isTouchEnabled());
    }
}

TEST_F(battleScene_video, onAndroidTheWindowIsPlacedBeforeTheStreamStarts) {
    // Off Wi-Fi the stream waits for the player's OK: the window is in place already.
    support::PopupRecord seen;
    support::recordPopups(seen);
    globals::state().NETWORK_TYPE = 1;
    platform::host::setPlatformName("Android");
    scene::chat::state().videoRealID = "s1";
    room();
    tap(bscene::onChat);
    platform::host::clearBridgeCalls();
    tap(bscene::onOpenViedo);
    // The size is sent at the tap, but the z-order and the play call belong to the start of the
    // stream and wait for the answer.
    EXPECT_EQ(bridgeMethods(),
              (std::vector<std::string>{R"(Android setVideoSize ["92","230","446","333"])"}));
    EXPECT_FALSE(video::getVideoPlaying());
    ASSERT_EQ(seen.messages.size(), 1u);
    // Runs the popup's OK callback by hand, as the player's confirmation would.
    seen.messages[0].box.okFunc();
    EXPECT_TRUE(video::getVideoPlaying());
    EXPECT_EQ(bridgeMethods(),
              (std::vector<std::string>{R"(Android setVideoSize ["92","230","446","333"])",
                                        R"(Android androidVideoZorder ["1"])",
                                        R"(Android C_playVideo ["rtmp://live/s1"])"}))
        << "placed once, before the stream starts";
}

// ---- Combat log ---------------------------------------------------------------------------------

class battleScene_combatLog : public support::ChatFixture {};

// logPos holds the panel's place when open, not where it is now. The panel waits at 320 - 320 = 0
// and moves to 320 when shown.
TEST_F(battleScene_combatLog, thePanelWaits320ToTheLeftHiddenAndTheButtonOpensAndClosesIt) {
    show(battle());
    const auto panel = widget("log_view");
    const auto button = widget("showLog");
    const platform::engine::Vec2 shown = bscene::chatState().logPos;
    EXPECT_EQ(shown.x, 320);
    EXPECT_EQ(panel->position().x, shown.x - 320);
    EXPECT_FALSE(panel->isVisible());
    // The button is hidden at first here too; it is closing the panel that brings it up.
    EXPECT_FALSE(button->isVisible());
    ASSERT_TRUE(bscene::chatState().logView);
    EXPECT_EQ(bscene::chatState().logView->obj->contentSize().height, 700 + 176);

    tap(bscene::showLog);
    EXPECT_EQ(panel->position().x, shown.x);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isTouchEnabled());
    tap(bscene::hideLog);
    EXPECT_EQ(panel->position().x, shown.x - 320);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isTouchEnabled());
}

TEST_F(battleScene_combatLog, aReleaseBuildHidesTheButton) {
    deploy::state().release = true;
    show(battle());
    EXPECT_FALSE(widget("showLog")->isVisible());
    // The panel was never opened here. hideLog shows the button regardless, without looking at the
    // release flag.
    tap(bscene::hideLog);
    EXPECT_TRUE(widget("showLog")->isVisible()) << "only the panel's close shows it again";
}

// The line's colour number picks the text colour, and a line without a number is white.
TEST_F(battleScene_combatLog, aRowShowsTheTimeAndTheLineInItsColour) {
    show(battle());
    const struct {
        std::optional<int64_t> color;
        platform::engine::Color3 colour;
    } cases[] = {{std::nullopt, {255, 255, 255}},
                 {1, {225, 0, 0}},
                 {2, {225, 255, 0}},
                 {3, {0, 0, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color.value_or(0));
        // A clone of the template row is filled, so the template itself stays untouched for the
        // next case.
        const auto row = widget("log_view/log_tmp")->clone();
        std::any line = bscene::LogLine{"本场战斗结束", 12.25, c.color};
        bscene::setLog(row, line);
        // childByName gives a plain widget, and the cast yields null if the child is missing or is
        // no label; both are asserted before use.
        const auto time = std::dynamic_pointer_cast<ui::Label>(row->childByName("time"));
        const auto log = std::dynamic_pointer_cast<ui::Label>(row->childByName("log"));
        ASSERT_TRUE(time && log);
        EXPECT_EQ(time->text(), "12.25");
        EXPECT_EQ(log->text(), "本场战斗结束");
        EXPECT_EQ(log->fillColour().r, c.colour.r);
        EXPECT_EQ(log->fillColour().g, c.colour.g);
        EXPECT_EQ(log->fillColour().b, c.colour.b);
    }
}

// A log command must not hold up the play: the answer is goOn, and no record is added to the
// panel's list.
TEST_F(battleScene_combatLog, aLogCommandGoesOnAndKeepsNothing) {
    show(battle());
    battle::view::ViewCommand command{battle::view::cmd::log{.log = "x", .time = 1, .color = 1},
                                      std::nullopt, 0};
    EXPECT_EQ(bscene::addLog(bf->play, command), Answer::goOn);
    EXPECT_TRUE(bscene::chatState().logView->records.empty());
}

}  // namespace

// ---- Banner -------------------------------------------------------------------------------------

namespace {

class battleScene_banner : public support::ChatFixture {
protected:
    // The banner's letters on the screen root (labels of size 55), in the order they were added.
    static std::vector<std::shared_ptr<ui::Label>> letters() {
        // The size separates the letters from other labels on the root, and full opacity keeps out
        // any that are faded. Only direct children are looked at, so a white copy inside a letter
        // is not counted as a letter.
        std::vector<std::shared_ptr<ui::Label>> found;
        for (const auto& node : bscene::state().this_->children()) {
            auto label = std::dynamic_pointer_cast<ui::Label>(node);
            if (label && label->fontSize() == 55 && label->opacity() == 255) found.push_back(label);
        }
        return found;
    }
};

// Letters start 200 apart (20, 220, 420, 620) and land 75 apart around x = 320: the middle of
// 207.5 and 432.5 is 320. On Windows a letter carries a child copy in place of an outline, on
// Android the outline and no child.
TEST_F(battleScene_banner, theLettersFlyInCentredOneByOneAndTheHookRunsWhenTheFirstHasGone) {
    const struct {
        const char* platformName;
        bool whiteCopy;
    } cases[] = {{"Windows", true}, {"Android", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platformName);
        restart();
        platform::host::setPlatformName(c.platformName);
        show(battle());
        // The hook holds a reference to this counter, so it has to run before the loop body ends;
        // the time advanced below sees to that.
        int calls = 0;
        bscene::TextEffect("胜利ab", [&calls] { ++calls; });
        // Taken once at the start. The shared pointers keep the letters alive after they leave the
        // screen, so parent() can still be asked at the end.
        const auto shown = letters();
        // Four letters from a text of eight bytes: 胜 and 利 take three bytes each in UTF-8, so the
        // text must be split by character and not by byte.
        ASSERT_EQ(shown.size(), 4u);
        const double starts[] = {20, 220, 420, 620};
        const double ends[] = {207.5, 282.5, 357.5, 432.5};
        EXPECT_EQ(shown[0]->text(), "胜");
        EXPECT_EQ(shown[3]->text(), "b");
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->position().x, starts[i]);
            EXPECT_EQ(shown[i]->position().y, globals::state().Screen.height - 200);
            EXPECT_FALSE(shown[i]->isVisible());
            EXPECT_EQ(shown[i]->outlineEnabled(), !c.whiteCopy);
            EXPECT_EQ(!shown[i]->children().empty(), c.whiteCopy);
        }
        // At 0.35 s the first letter has landed and the second is just under way, while the third
        // is still waiting its turn.
        advance(0.35);
        EXPECT_TRUE(shown[0]->isVisible());
        EXPECT_EQ(shown[0]->position().x, ends[0]);
        EXPECT_TRUE(shown[1]->isVisible()) << "the second starts after 0.3 s";
        EXPECT_FALSE(shown[2]->isVisible());
        // The first letter leaves after 0.3 + 0.1 + 1.3 + 0.1 s.
        advance(1.35);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(shown[0]->parent());
        // The clock stood at 0.35 + 1.35 = 1.7 s, just short of the first letter's 1.8 s; this
        // step takes it to 1.9 s.
        advance(0.2);
        EXPECT_FALSE(shown[0]->parent());
        EXPECT_EQ(calls, 1);
        // Now at 2.9 s. With 0.3 s between starts the fourth letter leaves at 0.9 + 1.8 = 2.7 s,
        // so all are gone, and the count must still be 1 because the later letters do not run the
        // hook.
        advance(1);
        EXPECT_EQ(calls, 1);
        for (const auto& letter : shown) EXPECT_FALSE(letter->parent());
    }
}

}  // namespace
