// The room's text input: the edit box, the send button by platform, typed lines through the word
// filter to the room or to one player, the lookup of a player by name, expressions and their
// panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chatPageFixture.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "logic/event.h"
#include "logic/http.h"
#include "platform/engine/touch.h"
#include "scene/expression.h"
#include "support/popup_recorder.h"

namespace {

namespace chat = scene::chat;
namespace event = logic::event;
namespace ui = platform::engine::ui;
using logic::userdata::data;

class ChatInputFixture : public support::ChatPageFixture {
protected:
    // Typed lines go through an HTTP request to the word filter, so this set-up loads the client
    // core and the http module and fills in a key and a login server address on top of the room's
    // own.
    void SetUp() override {
        ChatPageFixture::SetUp();
        common::system::core::setIsClient(true);
        common::system::core::load();
        logic::http::load();
        deploy::apply({{"syskey", "tstkey"}});
        globals::state().loginServerUrl = "http://login.test/";
    }
    // The edit box belongs to the chat page, so this is used after enterRoom. It looks the box up
    // on each call and stays right after a restart inside a loop.
    ui::EditBox& box() { return *chat::chatPage().textInput; }
    // Types the text into the empty box and presses the return key.
    void say(const std::string& text) {
        // Typing adds to what the box holds, so an earlier text would be sent along without this.
        // The keyboard is opened before typing, as a player would do it.
        box().setText("");
        box().openKeyboard();
        box().typeText(text);
        box().pressReturn();
    }
    // Answers the last word-filter request with the filtered text.
    void answerFilter(const Json& paras) {
        // A failed ASSERT ends this helper but not the test that called it, so the checks after
        // the call still run.
        ASSERT_FALSE(host().httpRequests.empty());
        // The first field is the result of the request itself, 0 for success; the filter's own
        // verdict is in the body. `paras` carries the filtered text, in an array for a public line
        // and as a plain string for a private one.
        host().respondHttp(host().httpRequests.back().id,
                           {0, "", Json{{"errCode", 0}, {"result", "true"}, {"paras", paras}}.dump()});
        frames(2);
    }
    // The expected frame of a line to the whole room; expressions sent to the room take the same
    // form.
    static Json publicLine(const std::string& text) {
        return Json::array({"sendContextToRoom", Json::array({1, text, ""})});
    }
    static Json privateLine(std::int64_t charId, const std::string& text) {
        return Json::array({"sendContextToRoomMember", Json::array({charId, text})});
    }
};

class chat_input : public ChatInputFixture {};

// 41 characters are typed and 40 stay. The return key and the send button are then both tried on
// the empty box, since either of them could start a request.
TEST_F(chat_input, theBoxTakesFortyCharactersAndAnEmptyBoxSendsNothing) {
    enterRoom();
    EXPECT_EQ(box().parent(), at("float_chat_layout/type_layout/text_input_img").get());
    EXPECT_EQ(box().placeholder(), "请输入文字");
    box().openKeyboard();
    box().typeText(std::string(41, 'a'));
    EXPECT_EQ(box().text(), std::string(40, 'a'));
    box().setText("");
    host().sent.clear();
    box().pressReturn();
    chat::onSend();
    EXPECT_TRUE(host().httpRequests.empty());
    EXPECT_TRUE(roomActions().empty());
}

// Two slashes do not make a private line: "a/b/c" goes to the room as a whole. What is sent is the
// filter's answer and not the typed text, and the box is emptied after that.
TEST_F(chat_input, aPublicLineIsTheFiltersTextAndEmptiesTheBox) {
    enterRoom();
    host().sent.clear();
    say("a/b/c");
    EXPECT_TRUE(roomActions().empty()) << "waits for the filter";
    answerFilter(Json::array({"a/*/c"}));
    EXPECT_EQ(roomActions(), std::vector<Json>{publicLine("a/*/c")});
    EXPECT_EQ(box().text(), "");
    EXPECT_EQ(box().placeholder(), "请输入文字");
}

TEST_F(chat_input, aFailedFilterKeepsTheTextAndSendsNothing) {
    support::PopupRecord seen;
    support::recordPopups(seen);
    enterRoom();
    host().sent.clear();
    say("hello");
    // The request itself fails here, with -1 and no body. Nothing may go out unfiltered, and the
    // player's text stays in the box.
    host().respondHttp(host().httpRequests.back().id, {-1, "", ""});
    frames(2);
    EXPECT_TRUE(roomActions().empty());
    EXPECT_EQ(box().text(), "hello");
}

TEST_F(chat_input, aPrivateLineGoesToThePlayerFoundFirstAndTheBoxKeepsTheName) {
    struct Case {
        const char* what;
        std::vector<logic::userdata::RoomMember> members;
        std::vector<Json> lines;
        std::vector<logic::userdata::ClubPrivateMessage> whispers;
        std::int64_t to;  // 0: nobody
    };
    using PM = logic::userdata::ClubPrivateMessage;
    // The rows follow the order of the search: members in the room, public lines, then old private
    // lines by receiver or sender. In the first row member 21 wins over the line from 22. The name
    // has to match in full, so "Anna" is not found for "Ann".
    const std::vector<Case> cases = {
        {"a member before a line", {{21, "Ann", 0, 0, 0}}, {line(22, "Ann", "hi")}, {}, 21},
        {"a public line", {}, {line(22, "Ann", "hi")}, {}, 22},
        {"an old private line's receiver",
         {}, {}, {PM{kOwner, kMe, "Me", 23, "Ann", "x", 0, 0, std::nullopt}}, 23},
        {"an old private line's sender",
         {}, {}, {PM{kOwner, 24, "Ann", kMe, "Me", "x", 0, 0, std::nullopt}}, 24},
        {"nobody of that name", {{21, "Bob", 0, 0, 0}}, {line(22, "Anna", "hi")}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        support::PopupRecord seen;
        support::recordPopups(seen);
        // The three places to search are filled before the room is entered. Private lines are
        // stored by the room's owner, hence the key kOwner.
        data().currentRoom->onlineList = c.members;
        data().messageList = c.lines;
        data().clubPmList[kOwner] = c.whispers;
        enterRoom();
        host().sent.clear();
        say("Ann/hello");
        // Without a receiver the line stops before the filter: no request, one message, and the
        // text left as typed.
        if (c.to == 0) {
            EXPECT_TRUE(host().httpRequests.empty());
            ASSERT_EQ(seen.messages.size(), 1u);
            EXPECT_EQ(seen.messages[0].text, "未找到私聊对象");
            EXPECT_EQ(box().text(), "Ann/hello");
            continue;
        }
        // The answer stands for the part after the slash. Once it is sent, the box and its
        // placeholder keep "Ann/", so the next private line needs no name typed again.
        answerFilter("hel*o");
        EXPECT_EQ(roomActions(), std::vector<Json>{privateLine(c.to, "hel*o")});
        EXPECT_EQ(box().text(), "Ann/");
        EXPECT_EQ(box().placeholder(), "Ann/");
    }
}

// Half a private form is neither sent nor taken for a public line. Both texts contain one slash,
// with the line missing in the first and the name in the second.
TEST_F(chat_input, aPrivateFormWithoutNameOrTextSendsNothingAndKeepsTheBox) {
    data().currentRoom->onlineList = {{21, "Ann", 0, 0, 0}};
    enterRoom();
    for (const char* text : {"Ann/", "/hello"}) {
        SCOPED_TRACE(text);
        say(text);
        EXPECT_TRUE(host().httpRequests.empty());
        EXPECT_EQ(box().text(), text);
    }
}

// Two players are called Ann: member 21 and the writer of the line, 22. A search by name would
// find 21 first, so a frame to 22 proves that the menu's choice is remembered and used.
TEST_F(chat_input, theMenusPrivateEntryKeepsThatLinesPlayerWhileTheBoxNamesHim) {
    data().currentRoom->onlineList = {{21, "Ann", 0, 0, 0}};
    enterRoom();
    event::pushEvent("USER_CONTEXT", {line(22, "Ann", "hi")});
    ui::testing::fire(*part(chat::chatPage().lineObjs.back(), "name_lbl"), ui::TouchEvent::releaseUp);
    ui::testing::fire(*at("chat_type_layout/pm_btn"), ui::TouchEvent::releaseUp);
    host().sent.clear();
    // The menu has put "Ann/" into the box, so this makes it "Ann/hi". The helper `say` would
    // empty the box first and lose the name the choice depends on.
    box().typeText("hi");
    box().pressReturn();
    answerFilter("hi");
    EXPECT_EQ(roomActions(), std::vector<Json>{privateLine(22, "hi")}) << "the line's Ann, not the member";
    event::pushEvent("SEND_EXPRESSION", {"exp:3"});
    EXPECT_EQ(roomActions(), std::vector<Json>{privateLine(22, "exp:3")});
}

TEST_F(chat_input, theSendButtonShowsOnAndroidAsTypedOnWindowsAsEditingBeginsOnIosNever) {
    struct Case {
        const char* platform;
        bool afterBegin, afterTyping;
    };
    // Android shows the button with the first character, Windows as soon as the keyboard opens,
    // iOS not at all. With text in the box the function and expression buttons make room for it,
    // and on iOS they stay.
    for (const Case& c : {Case{"Android", false, true}, Case{"Windows", true, true}, Case{"IOS", false, false}}) {
        SCOPED_TRACE(c.platform);
        restart();
        globals::state().platform = c.platform;
        enterRoom();
        const auto send = at("float_chat_layout/type_layout/send_btn");
        const auto functions = at("float_chat_layout/function_btn");
        EXPECT_FALSE(send->isVisible());
        box().openKeyboard();
        EXPECT_EQ(send->isVisible(), c.afterBegin);
        box().typeText("a");
        EXPECT_EQ(send->isVisible(), c.afterTyping);
        EXPECT_EQ(send->isTouchEnabled(), c.afterTyping);
        EXPECT_EQ(functions->isVisible(), !c.afterTyping);
        EXPECT_EQ(at("float_chat_layout/type_layout/expression_btn")->isVisible(), !c.afterTyping);
        box().setText("");
        box().typeText("");
        chat::textInputChanged(false);
        EXPECT_FALSE(send->isVisible());
    }
}

TEST_F(chat_input, anExpressionGoesToThePlayerTheBoxNamesElseToTheRoomUnfiltered) {
    data().currentRoom->onlineList = {{21, "Ann", 0, 0, 0}};
    enterRoom();
    struct Case {
        const char* box;
        Json sent;
    };
    // The receiver is what stands before the first slash, or the whole text when there is none, so
    // "Ann", "Ann/" and "Ann/a/b" all reach 21. An empty box or an unknown name sends to the room,
    // without the message that a typed line would get.
    const std::vector<Case> cases = {
        {"Ann/", privateLine(21, "exp:7")},
        {"Ann", privateLine(21, "exp:7")},
        {"Ann/a/b", privateLine(21, "exp:7")},
        {"", publicLine("exp:7")},
        {"Zed/hi", publicLine("exp:7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        box().setText(c.box);
        host().sent.clear();
        event::pushEvent("SEND_EXPRESSION", {"exp:7"});
        EXPECT_EQ(roomActions(), std::vector<Json>{c.sent});
        // A pick leaves a half-typed line as it was, and it skips the word filter.
        EXPECT_EQ(box().text(), c.box);
        EXPECT_TRUE(host().httpRequests.empty());
    }
}

// ---- The expression panel -------------------------------------------------------------------------

class expression_panel : public ChatInputFixture {};

TEST_F(expression_panel, fortyPicturesSixToARowAboveTheBarAndAPickSendsAndCloses) {
    enterRoom();
    chat::createSubWidget(chat::widgetID("expression"));
    namespace expression = scene::expression;
    ASSERT_TRUE(expression::isOpen());
    const auto& s = expression::state();
    // Over the room's layout, in the room's touch group.
    const auto group = std::dynamic_pointer_cast<ui::TouchGroup>(chat::state().this_);
    ASSERT_TRUE(group);
    EXPECT_EQ(s.this_->parent(), group->rootWidget().get());
    EXPECT_EQ(s.this_->localZOrder(), 10);
    EXPECT_EQ(s.this_->worldBounds().y, 70);
    EXPECT_EQ(s.this_->worldBounds().x, 0);
    const auto view = s.list->obj;
    // The list grows with screens taller than 960: at a height of 1136 it would be 320 + 176 =
    // 496.
    EXPECT_EQ(view->contentSize().height, 320 + (globals::state().Screen.height - 960));
    std::vector<platform::engine::NodePtr> pictures;
    for (const auto& item : s.list->slots) pictures.push_back(item);
    ASSERT_EQ(pictures.size(), 40u);
    // The file name puts one "0" before the number whatever its length, so picture 1 ends in 01
    // and picture 40 in 040.
    EXPECT_EQ(pictures[0]->texture(), "expression/expression_a_01.png");
    EXPECT_EQ(pictures[39]->texture(), "expression/expression_a_040.png");
    EXPECT_EQ(pictures[0]->position().y, pictures[5]->position().y) << "six to a row";
    // Index 6 is the first picture of the second row, 78 points below the first row.
    EXPECT_EQ(pictures[0]->position().y - pictures[6]->position().y, 78);
    EXPECT_LT(pictures[0]->position().x, pictures[5]->position().x);

    host().sent.clear();
    // Indexes count from 0 and expressions from 1, so the picture at index 6 sends "exp:7". The
    // press goes to the room because the box names nobody.
    ui::testing::fire(*std::dynamic_pointer_cast<ui::Widget>(pictures[6]), ui::TouchEvent::releaseUp);
    EXPECT_EQ(roomActions(), std::vector<Json>{publicLine("exp:7")});
    EXPECT_FALSE(expression::isOpen()) << "closed at once";
    EXPECT_EQ(chat::state().subWidget, nullptr);
}

TEST_F(expression_panel, theScenesTeardownClosesIt) {
    enterRoom();
    chat::createSubWidget(chat::widgetID("expression"));
    leaveRoom();
    EXPECT_FALSE(scene::expression::isOpen());
}

}  // namespace
