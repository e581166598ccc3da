// The private chat over the running hub: its opening (the intimacy threshold, the history, the
// message center as opener, the input box), the lines it draws, sending through the word filter
// over the fake host's HTTP (what is sent and stored, a failed filter, a chat closed meanwhile),
// the partner's lines, the profile button, and a refused line, with a picture of a conversation.
#include "scene/privateChat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "common/db.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/login.h"
#include "handler/room.h"
#include "logic/event.h"
#include "logic/http.h"
#include "logic/userSummary.h"
#include "logic/userdata.h"
#include "message/privateChat.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/main.h"
#include "scene/pushlist.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "support/popup_recorder.h"
#include "toolFixture.h"

namespace {

namespace chat = scene::privateChat;
namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace userdata = logic::userdata;
namespace sceneManager = scene::sceneManager;
using userdata::data;

// Three distinct ids: the signed-in player, the partner the chat is opened with, and an outsider
// whose lines and profile data must leave this chat untouched.
constexpr std::int64_t kMe = 8001;
constexpr std::int64_t kPartner = 12;
constexpr std::int64_t kThird = 13;

// Builds the target an opener hands to the chat. The default of 100 sits exactly on the threshold,
// so tests that are not about intimacy get an open chat. The parameter is Json so that a case can
// pass the value as text.
Json partner(Json dear = 100) {
    Json target = {{"charId", kPartner}, {"charName", "小红"}};
    // Null leaves the key out instead of storing a null, which is how the "missing" case gets a
    // target without any intimacy value.
    if (!dear.is_null()) target["dear"] = dear;
    return target;
}

// A text of n characters one font size wide each.
std::string wide(int n) {
    // Each character takes three bytes in UTF-8, so wide(200) is 600 bytes long: limits checked
    // with it are counted in characters. At the chat's font size of 28, wide(17) measures 476
    // units and wide(35) measures 980.
    std::string text;
    for (int i = 0; i < n; ++i) text += "字";
    return text;
}

// Shared by the groups below through aliases, which give each group its own suite name over the
// same setup. Tests drive the chat as a player does, by tapping widgets, and read results from
// three places: the drawn lines, the stored data and the frames the fake host recorded.
class ChatFixture : public support::ToolFixture {
protected:
    // The order counts: tables, login address and databases are in place before the player's
    // private store is initialised for kMe, and the main scene is entered last because the chats
    // are opened on its root.
    void SetUp() override {
        ToolFixture::SetUp();
        core::setIsClient(true);
        core::load();
        logic::http::load();
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        globals::state().loginServerUrl = "http://login.test/lg";
        deploy::apply({{"syskey", "tstkey"}});
        ASSERT_TRUE(logic::db::startDatabases());
        data().UserInfo.setId(kMe);
        data().UserInfo.setName("我");
        ASSERT_TRUE(message::privateChat::initPrivate(kMe));
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        // Read after the 0.6 s given to the scene change, so that it is the hub's root the chats
        // and their input boxes are attached to.
        parent = sceneManager::runningRoot();
    }
    // Opens the chat with the partner, the opener's hook counting its calls.
    platform::engine::NodePtr open(const Json& target = partner(), bool infoDisabled = false,
                                   bool fromCenter = false) {
        // The hook captures the fixture and counts in closed, so a test can tell a refusal (1 at
        // once) from an open chat (0 until it is closed).
        const platform::engine::NodePtr layer =
            chat::create(parent, [this] { ++closed; }, target, infoDisabled, false, fromCenter);
        // The hub's bars, drawn above every layer, slide out of the way.
        advance(1);
        // Null when the chat refused to open, which is why tests wrap the call in ASSERT_TRUE
        // before they touch any widget.
        return layer;
    }
    // Looks a widget up by its path in the chat's layout and gives null for an unknown path.
    // Callers dereference the result directly, so they need an open chat and a path that exists.
    static ui::WidgetPtr at(const std::string& path) {
        const scene::tool::WidgetDesc* desc = chat::widget().at(path);
        return desc ? desc->obj : nullptr;
    }
    // The marker text separates "no alert is up" from an alert with an empty label, so one
    // comparison covers both the refused and the opened cases.
    static std::string alertText() {
        if (!scene::alert::this_()) return "<no box>";
        return scene::alert::widget().at("alert_bg/label")->obj->text();
    }
    // The index counts drawn lines from the oldest, starting at 0. The text sits two levels down,
    // in the label of the line's bubble.
    static std::string lineText(std::size_t i) {
        return chat::lines().at(i)->childByName("chat_bg")->childByName("label")->text();
    }
    // Reads the side from the flag attached to the line's node, not from its place on the screen.
    // A line without the flag counts as the partner's; the history test compares the real
    // positions separately.
    static bool ownSide(std::size_t i) {
        const bool* own = chat::lines().at(i)->userDataAs<bool>("isMe");
        return own && *own;
    }
    // The undelivered mark is a child of the bubble that exists just on refused lines, so its
    // presence is the whole test.
    static bool marked(std::size_t i) {
        return chat::lines().at(i)->childByName("chat_bg")->childByName(chat::kUndeliveredMark) !=
               nullptr;
    }
    // One record of a conversation as kept in memory. The side is text, "1" for the player and "0"
    // for the partner, and charId names the speaker, so own lines carry kMe.
    static Json line(const std::string& isMe, const std::string& text, std::int64_t charId) {
        return Json{{"isMe", isMe}, {"context", text}, {"charId", charId}};
    }
    // The messages sent to the game server, by name.
    std::vector<Json> sentNamed(const std::string& name) {
        std::vector<Json> out;
        // Goes through everything recorded since the list was last cleared. Tests that count
        // frames of one name after an earlier phase clear host().sent first.
        for (const auto& frame : host().sent) {
            const Json envelope = Json::parse(frame.text, nullptr, false);
            if (envelope.value("functionName", "") == name) out.push_back(envelope);
        }
        // The envelopes are copies in sending order, so they stay valid when a test clears the
        // host's record afterwards.
        return out;
    }
    // Types the text and sends it; answers the filter's request with the filtered text (none:
    // left pending), or fails the request.
    void type(const std::string& text) { chat::input()->setText(text); }
    // Stops halfway on purpose of the callers: the filter request is left pending and its id
    // returned, so a test can answer it, fail it, or close the chat first.
    std::int64_t sendTyped(const std::string& text) {
        type(text);
        // Counted before the tap so that exactly one new request is proven. Without that check,
        // the id returned below could belong to an earlier line.
        const std::size_t before = host().httpRequests.size();
        ui::testing::tap(*at("bottom_bar/type_layout/send_btn"));
        EXPECT_EQ(host().httpRequests.size(), before + 1) << "the filter asked";
        // The count check above does not stop the test, so an empty list is handled here rather
        // than calling back() on it.
        return host().httpRequests.empty() ? 0 : host().httpRequests.back().id;
    }
    void answerFilter(std::int64_t id, const std::string& filtered) {
        // The filtered text travels in "paras". Tests pass a text that differs from the typed one
        // where they need to show which of the two is sent and stored.
        host().respondHttp(id, {0, "", Json{{"errCode", 0}, {"result", 0}, {"paras", filtered}}.dump()});
        // Lets the answer be processed before the caller looks at frames, lines or stored data.
        frames(2);
    }
    // The whole round trip for one line. Afterwards the line has been sent but the game server has
    // not yet accepted or refused it, so it counts in awaitingAnswer().
    void send(const std::string& text, const std::string& filtered) {
        answerFilter(sendTyped(text), filtered);
    }

    platform::engine::NodePtr parent;
    // Calls of the opener's hook. It is a plain counter that nothing resets between the cases of a
    // loop.
    int closed = 0;
};

// ---- Opening ---------------------------------------------------------------------------------------

using privateChat_open = ChatFixture;

// Pins the limit from both sides, 100 opening and 99 not, and shows that a missing value counts as
// too low while the text "150" is read as a number.
TEST_F(privateChat_open, theIntimacyThresholdOpensAtOneHundred) {
    struct Case {
        const char* what;
        Json dear;
        bool opens;
    };
    // nullptr becomes a null Json, which partner() turns into a target without the key.
    const Case cases[] = {{"100", 100, true},       {"99", 99, false},
                          {"missing", nullptr, false}, {"as text", "150", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // The first case ends with the counter at 1 after its exit, so it has to go back to 0
        // before the next opening is judged.
        closed = 0;
        const bool opened = open(partner(c.dear)) != nullptr;
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(chat::isOpen(), c.opens);
        EXPECT_EQ(closed, c.opens ? 0 : 1) << "a refusal tells the opener at once";
        EXPECT_EQ(alertText(), c.opens ? "<no box>" : "亲密度达到100之后才能私聊哦~");
        if (!c.opens) {
            EXPECT_FALSE(chat::input()) << "nothing else happens";
            // Takes the refusal's box down, so that "<no box>" in a later case speaks about that
            // case alone.
            scene::alert::exit();
            continue;
        }
        EXPECT_EQ(chat::this_()->localZOrder(), chat::kZOrder);
        EXPECT_EQ(at("top/title_lbl")->text(), "与 小红 对话");
        chat::exit();
        EXPECT_EQ(closed, 1);
    }
}

// Unread lines are kept per player: opening the chat with the partner clears the partner's list
// and leaves the third player's single line unread.
TEST_F(privateChat_open, theOpeningEmptiesTheUnreadListAndTellsTheCounters) {
    data().privateMessageListAche[kPartner].messageList = {line("0", "a", kPartner)};
    data().privateMessageListAche[kThird].messageList = {line("0", "b", kThird)};
    std::vector<std::string> pushed;
    for (const char* name : {"REFRESH_BOTTOM_SOCIAL", "REFRESH_SOCIAL_NUMBER"}) {
        // The name is captured by value because the loop variable changes; the vector is captured
        // by reference so both listeners write into one common order.
        logic::event::listen(name, [&pushed, name](const std::vector<Json>&) {
            pushed.push_back(name);
        });
    }
    ASSERT_TRUE(open());
    EXPECT_TRUE(data().privateMessageListAche[kPartner].messageList.empty());
    EXPECT_EQ(data().privateMessageListAche[kThird].messageList.size(), 1u);
    // Comparing the whole vector checks the order of the two events and also that neither was
    // pushed twice.
    EXPECT_EQ(pushed, (std::vector<std::string>{"REFRESH_BOTTOM_SOCIAL", "REFRESH_SOCIAL_NUMBER"}));
    // This listener brings incoming lines to the chat. It must be gone after the close (checked
    // below), or a reopened chat would be registered twice for the same line.
    EXPECT_EQ(logic::event::listenerCount("ADD_PRIVATE_MESSAGE"), 1u);
    EXPECT_EQ(scene::backList::_list().size(), 1u);
    EXPECT_TRUE(chat::this_()->isTouchEnabled()) << "nothing below the chat reacts";
    // Back: the counters again, the opener told, nothing left behind.
    pushed.clear();
    // The number of sounds so far. Growing past it proves that the last sound in the list was
    // played by this tap and not by something earlier.
    const std::size_t soundsBefore = effects().size();
    ui::testing::tap(*at("top/back_btn"));
    EXPECT_FALSE(chat::isOpen());
    EXPECT_EQ(pushed, (std::vector<std::string>{"REFRESH_BOTTOM_SOCIAL", "REFRESH_SOCIAL_NUMBER"}));
    const std::vector<std::string> played = effects();
    ASSERT_GT(played.size(), soundsBefore);
    EXPECT_EQ(played.back(), "system_02.wav");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(logic::event::listenerCount("ADD_PRIVATE_MESSAGE"), 0u);
    EXPECT_TRUE(scene::backList::_list().empty());
    EXPECT_FALSE(chat::input());
    // The input box hangs on the root and not on the chat's layer, so removing the layer would not
    // take it along. The search by name shows it was removed as well.
    for (const auto& child : parent->children()) {
        EXPECT_NE(child->name(), "chat_input");
    }
}

// Runs the action the chat put on the back list when it opened. It has to leave the list too, or
// the next press of the key would reach a chat that is gone.
TEST_F(privateChat_open, theBackKeyClosesAsTheButtonDoes) {
    ASSERT_TRUE(open());
    scene::backList::goBackScene();
    EXPECT_FALSE(chat::isOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(scene::backList::_list().empty());
}

// The box is a sibling of the chat's layer, so its place, its visibility and its removal have to
// be kept in step with the chat separately. This test covers the place and the way editing begins.
TEST_F(privateChat_open, theInputBoxLiesOnTheRootOverTheInputImage) {
    ASSERT_TRUE(open());
    const auto box = chat::input();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parent(), parent.get());
    EXPECT_EQ(box->placeholder(), "请输入文字");
    EXPECT_FALSE(box->isTouchEnabled()) << "the image below opens the keyboard";
    // The limit is 200 characters and not bytes: 200 of these already take 600 bytes. Setting 201
    // keeps the first 200 instead of rejecting the text.
    box->setText(wide(200));
    EXPECT_EQ(box->text(), wide(200));
    box->setText(wide(201));
    EXPECT_EQ(box->text(), wide(200)) << "no 201st character";
    box->setText("");
    const ui::WidgetPtr image = at("bottom_bar/type_layout/text_input_img");
    const auto place = image->worldBounds();
    const auto boxPlace = box->worldBounds();
    // Compared in world coordinates because the two widgets have different parents, so their local
    // positions say nothing about each other.
    EXPECT_DOUBLE_EQ(boxPlace.x, place.x);
    EXPECT_DOUBLE_EQ(boxPlace.y, place.y);
    EXPECT_FALSE(box->isEditing());
    // The box itself takes no touches, so the tap lands on the image, whose handler must pass the
    // focus on to the box.
    ui::testing::tap(*image);
    EXPECT_TRUE(box->isEditing());
    box->endEditing();
}

// Hiding alone is not enough for this option: the button must also stop taking touches.
TEST_F(privateChat_open, theProfileButtonIsHiddenWhenAsked) {
    ASSERT_TRUE(open(partner(), true));
    EXPECT_FALSE(at("top/info_btn")->isVisible());
    EXPECT_FALSE(at("top/info_btn")->isTouchEnabled());
}

// With a stored conversation the center closes 0.6 s after the chat opens; with none it stays up
// behind the chat. Leaving the chat creates a new center in both cases.
TEST_F(privateChat_open, theMessageCenterClosesBehindAConversationAndOpensAgainAfter) {
    struct Case {
        const char* what;
        bool stored;
    };
    for (const Case c : {Case{"a stored conversation", true}, Case{"none stored", false}}) {
        SCOPED_TRACE(c.what);
        restart();
        // This is the conversation itself, unlike privateMessageListAche, which holds the unread
        // lines. Its being empty or not decides whether the center closes.
        if (c.stored) data().privateMessageList[kPartner].messageList = {line("0", "在吗", kPartner)};
        const platform::engine::NodePtr center = scene::pushlist::create();
        ASSERT_TRUE(center);
        // Calls create directly, because open() advances a full second and would run past the 0.6
        // s this test looks at.
        ASSERT_TRUE(chat::create(parent, {}, partner(), false, false, true));
        EXPECT_EQ(chat::lines().size(), c.stored ? 1u : 0u);
        advance(0.5);
        EXPECT_EQ(scene::pushlist::this_(), center) << "not before 0.6 s";
        // Brings the total to 0.7 s, just past the moment of closing; the 0.5 s before lay just
        // ahead of it.
        advance(0.2);
        EXPECT_EQ(scene::pushlist::this_() == nullptr, c.stored);
        chat::exit();
        ASSERT_TRUE(scene::pushlist::this_());
        // The comparison is sound because center still holds the old node: its address cannot be
        // reused for the new one.
        EXPECT_NE(scene::pushlist::this_(), center) << "opened anew either way";
    }
}

TEST_F(privateChat_open, theMainPanelsHideWhileItIsOpen) {
    scene::main::hideTopPanel();  // the opener hides them too; the chat asks again
    ASSERT_TRUE(open());
    advance(1);
    const auto& hub = scene::main::state();
    // Two requests to hide must not add up: the panel ends 800 above its resting place, not 1600.
    // Without a top panel the left side is 800, which matches a resting y of 0.
    EXPECT_EQ(hub.topWidget.obj ? hub.topWidget.obj->position().y : 800, hub.topRest.y + 800);
}

// ---- Lines -----------------------------------------------------------------------------------------

using privateChat_lines = ChatFixture;

// Up to 476 units a text keeps its own size. Beyond that the box is 491 wide and 35 high per line,
// the lines being the width divided by 476, rounded up: 477 and 952 give 2 lines (70), 953 gives 3
// (105).
TEST_F(privateChat_lines, aTextWrapsBeyondOneLineWidth) {
    struct Case {
        double width;
        double boxWidth;
        double boxHeight;
    };
    const Case cases[] = {{100, 100, 28}, {476, 476, 28}, {477, 491, 70}, {952, 491, 70},
                          {953, 491, 105}};
    for (const Case& c : cases) {
        const platform::engine::Size box = chat::textBox({c.width, 28});
        EXPECT_DOUBLE_EQ(box.width, c.boxWidth) << c.width;
        EXPECT_DOUBLE_EQ(box.height, c.boxHeight) << c.width;
    }
}

// The side must be understood in the forms used here: the texts "1" and "0", the numbers 1 and 0,
// and false.
TEST_F(privateChat_lines, historyIsDrawnInStoredOrderOnTheRightSides) {
    // Times of 900 before 100 show that drawing follows the stored order and does not sort. The
    // fifth record names the partner in charId and still belongs to the player, since isMe decides
    // the side.
    data().privateMessageList[kPartner].messageList = {
        line("1", "早", kMe),
        Json{{"isMe", "0"}, {"context", "one"}, {"charId", kPartner}, {"time", 900}},
        Json{{"isMe", 0}, {"context", "two"}, {"charId", kPartner}, {"time", 100}},
        Json{{"isMe", false}, {"context", "three"}, {"charId", kPartner}},
        Json{{"isMe", 1}, {"context", wide(17)}, {"charId", kPartner}, {"myCharId", kMe}},
        line("1", wide(35), kMe)};
    ASSERT_TRUE(open());
    ASSERT_EQ(chat::lines().size(), 6u);
    const std::vector<std::string> texts = {"早", "one", "two", "three", wide(17), wide(35)};
    const std::vector<bool> own = {true, false, false, false, true, true};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(lineText(i), texts[i]) << i;
        EXPECT_EQ(ownSide(i), own[i]) << i;
    }
    // 476 units stay on one line; 980 wrap into three of 35; the bubble has its margins.
    const auto bubble = [](std::size_t i) {
        return chat::lines().at(i)->childByName("chat_bg")->contentSize();
    };
    // wide(17) is 17 × 28 = 476, the widest single line, and the bubble adds 45 to the width and
    // 30 to the height: 521 by 58.
    EXPECT_DOUBLE_EQ(bubble(4).width, 476 + 45);
    EXPECT_DOUBLE_EQ(bubble(4).height, 28 + 30);
    // wide(35) is 35 × 28 = 980, more than two lines of 476, so the text box is 491 by 105 and the
    // bubble 536 by 135.
    EXPECT_DOUBLE_EQ(bubble(5).width, 491 + 45);
    EXPECT_DOUBLE_EQ(bubble(5).height, 105 + 30);
    // Stacked from the top, each its bubble plus 30 below the one before; own on the right.
    for (std::size_t i = 1; i < 6; ++i) {
        // Positions grow upwards, so an older line has the larger y. After a bubble of one line,
        // 58 high, the next line starts 88 lower; a fixed step would let wrapped bubbles overlap
        // their neighbours.
        EXPECT_DOUBLE_EQ(chat::lines()[i - 1]->position().y - chat::lines()[i]->position().y,
                         bubble(i - 1).height + 30) << i;
    }
    EXPECT_GT(chat::lines()[0]->worldBounds().x, chat::lines()[1]->worldBounds().x);
    // The newest line comes into view.
    advance(1);
    // The list has had a second to scroll. The newest bubble must lie wholly inside the view, with
    // half a unit allowed at both ends for rounding.
    const auto view = at("scroll")->worldBounds();
    const auto newest = chat::lines().back()->childByName("chat_bg")->worldBounds();
    EXPECT_GE(newest.y, view.y - 0.5);
    EXPECT_LE(newest.y + newest.height, view.y + view.height + 0.5);
}

// Uses wrapped bubbles, the widest there are: 40 × 28 = 1120 wraps into three lines and gives 536
// units. One line per side tests the right edge of the 640 wide screen as well as the left.
TEST_F(privateChat_lines, everyBubbleStaysOnTheScreen) {
    data().privateMessageList[kPartner].messageList = {line("1", wide(40), kMe),
                                                       line("0", wide(40), kPartner)};
    ASSERT_TRUE(open());
    advance(1);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto box = chat::lines()[i]->childByName("chat_bg")->worldBounds();
        EXPECT_GE(box.x, 0) << i;
        EXPECT_LE(box.x + box.width, 640) << i;
    }
}

// ---- Sending ---------------------------------------------------------------------------------------

using privateChat_send = ChatFixture;

// Follows one line through its whole course: typed, filtered, sent, then kept in the conversation,
// in the database rows and in the common message list. The filter changes the text, so each place
// shows that it got the filtered version.
TEST_F(privateChat_send, aLineGoesThroughTheFilterAndIsStoredAtOnce) {
    // One time far in the past and one far in the future, the second as text, so the new entry has
    // to land between them at index 1 and mixed forms of time must sort together.
    data().allMessageList = {Json{{"time", 1}}, Json{{"time", "99999999999999"}}};
    ASSERT_TRUE(open());
    // Drops what was sent while the chat opened, so that the frames seen below come from this
    // line.
    host().sent.clear();
    // The ampersand is there to test the encoding: left bare in the address, it would end the
    // parameter and cut the text short after "a".
    const std::int64_t request = sendTyped("你好 a&b");
    const std::string url = host().httpRequests.back().url;
    EXPECT_NE(url.find("?type=99&"), std::string::npos) << "the account service's filter";
    EXPECT_NE(url.find("paras=%E4%BD%A0%E5%A5%BD+a%26b"), std::string::npos)
        << "the text form-encoded";
    EXPECT_TRUE(sentNamed("sendMessage").empty()) << "the filter answers first";
    answerFilter(request, "你好 a*b");

    const std::vector<Json> sent = sentNamed("sendMessage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["parameters"], (Json::array({kPartner, 1, "你好 a*b"})));
    // In the conversation charId is the speaker, here the player. The database row below uses it
    // for the partner and keeps the player in myCharId, so the two records must not be mixed up.
    const auto& conversation = data().privateMessageList[kPartner].messageList;
    ASSERT_EQ(conversation.size(), 1u);
    EXPECT_EQ(conversation[0], (Json{{"isMe", "1"}, {"context", "你好 a*b"}, {"charId", kMe}}));
    const auto& stored = message::privateChat::UserPrivateChat();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].messageId, "0");
    EXPECT_EQ(stored[0].charId, std::to_string(kPartner));
    EXPECT_EQ(stored[0].myCharId, std::to_string(kMe));
    EXPECT_EQ(stored[0].title, "私聊");
    EXPECT_EQ(stored[0].type, "2");
    EXPECT_EQ(stored[0].isMe, "1");
    EXPECT_EQ(stored[0].context, "你好 a*b");
    // The row holds its time as text. The number is reused below, so the entry in the message list
    // must carry the very same moment.
    const std::int64_t time = std::stoll(stored[0].time);
    EXPECT_EQ(time % 1000, 0) << "whole seconds in milliseconds";
    ASSERT_EQ(data().allMessageList.size(), 3u);
    const Json& entry = data().allMessageList[1];
    // Json equality ignores the order of keys but not the types: time and both ids are numbers
    // here, while the database row has them as text.
    EXPECT_EQ(entry, (Json{{"announctType", 1}, {"myCharId", kMe}, {"context", "你好 a*b"},
                           {"charId", kPartner}, {"title", "私聊"}, {"charName", ""},
                           {"chatType", ""}, {"time", time}, {"messageId", "0"},
                           {"mType", "2"}, {"isMe", "1"}}))
        << "sorted by time among the others";
    ASSERT_EQ(chat::lines().size(), 1u);
    EXPECT_TRUE(ownSide(0));
    EXPECT_EQ(lineText(0), "你好 a*b");
    EXPECT_EQ(chat::input()->text(), "") << "emptied";

    // The next login gives the line back as sent.
    ASSERT_TRUE(message::privateChat::initPrivate(kMe));
    // Initialising again must give back one row, neither losing the line nor doubling it.
    ASSERT_EQ(message::privateChat::UserPrivateChat().size(), 1u);
    EXPECT_EQ(message::privateChat::UserPrivateChat()[0].context, "你好 a*b");
}

// Both ways of sending share the same path through the filter. The empty case is tried first, so
// the count taken before it also serves the return key.
TEST_F(privateChat_send, theKeyboardsReturnKeySendsAndAnEmptyInputNothing) {
    ASSERT_TRUE(open());
    const std::size_t before = host().httpRequests.size();
    ui::testing::tap(*at("bottom_bar/type_layout/send_btn"));
    EXPECT_EQ(host().httpRequests.size(), before) << "an empty input sends nothing";
    type("hi");
    // The return key belongs to an editing session, so the keyboard is opened before it is
    // pressed.
    chat::input()->openKeyboard();
    chat::input()->pressReturn();
    ASSERT_EQ(host().httpRequests.size(), before + 1);
    answerFilter(host().httpRequests.back().id, "hi");
    EXPECT_EQ(sentNamed("sendMessage").size(), 1u);
}

// Without a filter answer there is no approved text, so the line must leave no trace in any of the
// stores. The typed text stays, and the player can send it again.
TEST_F(privateChat_send, aFailedFilterSendsAndStoresNothingAndKeepsTheText) {
    support::PopupRecord seen;
    // Installed before the failure, since the popup it should catch appears while the answer is
    // processed.
    support::recordPopups(seen);
    ASSERT_TRUE(open());
    const std::int64_t request = sendTyped("hello");
    host().respondHttp(request, {-1, "", ""});
    frames(2);
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "服务器连接失败");
    EXPECT_TRUE(sentNamed("sendMessage").empty());
    EXPECT_TRUE(data().privateMessageList[kPartner].messageList.empty());
    EXPECT_TRUE(message::privateChat::UserPrivateChat().empty());
    EXPECT_TRUE(chat::lines().empty());
    EXPECT_EQ(chat::input()->text(), "hello");
    // A line that was not sent must not be counted as awaiting an answer: refusals are matched by
    // order, and a stale entry would shift the mark onto the wrong line.
    EXPECT_EQ(chat::awaitingAnswer(), 0u);
}

// Closing does not cancel a line already handed to the filter. Its partner and its stores have to
// be reachable without an open chat; only the drawing is left out.
TEST_F(privateChat_send, aLineWhoseFilterAnswersAfterTheCloseIsStillSentAndStored) {
    ASSERT_TRUE(open());
    const std::int64_t request = sendTyped("bye");
    chat::exit();
    answerFilter(request, "bye");
    EXPECT_EQ(sentNamed("sendMessage").size(), 1u);
    EXPECT_EQ(data().privateMessageList[kPartner].messageList.size(), 1u);
    EXPECT_EQ(message::privateChat::UserPrivateChat().size(), 1u);
    EXPECT_EQ(data().allMessageList.size(), 1u);
    EXPECT_FALSE(chat::isOpen()) << "nothing drawn";
    // Reopened, the stored line is in the history.
    ASSERT_TRUE(open());
    // Exactly one line: the history supplies it, and the late answer has not queued a second
    // drawing.
    ASSERT_EQ(chat::lines().size(), 1u);
    EXPECT_TRUE(ownSide(0));
}

// Covers the three ways a text passes through: a line sent, a line received, and an answer that
// lacks the filtered text. The capture starts before the chat opens, so nothing printed on the way
// is missed.
TEST_F(privateChat_send, noChatTextIsPrinted) {
    platform::engine::CapturedLines printed;
    ASSERT_TRUE(open());
    send("秘密的话", "秘密的话");
    chat::onAddPrivateMessage(kPartner, "小红", 2, 0, "悄悄话");
    // An answer without a filtered text sends nothing and says so without the text.
    const std::int64_t request = sendTyped("秘密二");
    // A successful answer without "paras". The chat must not fall back to the unfiltered text, so
    // the count of sent messages stays at the 1 from the first line.
    host().respondHttp(request, {0, "", R"({"errCode":0,"result":0})"});
    frames(2);
    EXPECT_EQ(sentNamed("sendMessage").size(), 1u);
    EXPECT_EQ(chat::input()->text(), "秘密二") << "the text stays";
    for (const std::string& l : printed.lines()) {
        // The last pattern is the first character of the secret texts in its encoded form, so
        // printing the request's address would be caught too.
        for (const char* secret : {"秘密", "悄悄话", "%E7%A7%98"}) {
            EXPECT_EQ(l.find(secret), std::string::npos) << l;
        }
    }
}

// ---- Receiving -------------------------------------------------------------------------------------

using privateChat_receive = ChatFixture;

TEST_F(privateChat_receive, onlyThePartnersLinesAreDrawn) {
    ASSERT_TRUE(open());
    // The event reaches the chat whoever wrote the line, so the chat itself compares the first
    // argument, the writer's id, with its partner.
    logic::event::pushEvent("ADD_PRIVATE_MESSAGE", {kThird, "别人", 2, 0, "不是你"});
    EXPECT_TRUE(chat::lines().empty()) << "a third player's line";
    logic::event::pushEvent("ADD_PRIVATE_MESSAGE", {kPartner, "小红", 2, 0, "你好"});
    ASSERT_EQ(chat::lines().size(), 1u);
    EXPECT_FALSE(ownSide(0));
    EXPECT_EQ(lineText(0), "你好");
    // The event is pushed by hand here, so an entry in the conversation could come from the chat
    // alone, and the line would then be stored twice in normal running.
    EXPECT_TRUE(data().privateMessageList[kPartner].messageList.empty())
        << "storing is the sender's work";
}

// ---- Profile -----------------------------------------------------------------------------------

using privateChat_profile = ChatFixture;

// The page opens in two steps: the button asks the server for the summary, and the answering event
// opens the page. Meanwhile the chat is hidden, not closed, so its lines and partner survive.
TEST_F(privateChat_profile, thePartnersSummaryOpensThePageAndItsCloseBringsTheChatBack) {
    ASSERT_TRUE(open());
    host().sent.clear();
    ui::testing::tap(*at("top/info_btn"));
    ASSERT_EQ(sentNamed("getSimpleUserInfo").size(), 1u);
    EXPECT_EQ(sentNamed("getSimpleUserInfo")[0]["parameters"], Json::array({kPartner}));
    // Another screen's summary arrives first: the chat waits for its own.
    logic::event::pushEvent("simple_user_info", {Json{{"charId", kThird}, {"charName", "x"}}});
    EXPECT_FALSE(scene::roleinfo2::isOpen());
    EXPECT_TRUE(chat::this_()->isVisible());
    logic::event::pushEvent("simple_user_info",
                            {Json{{"charId", kPartner}, {"charName", "小红"}, {"dear", 100}}});
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_EQ(scene::roleinfo2::state().data,
              (Json{{"masterId", kPartner}, {"needGetSimpleUserInfo", true}}));
    EXPECT_FALSE(chat::this_()->isVisible());
    // Checked apart from the layer: as a child of the root, the box would otherwise stay visible
    // over the profile page.
    EXPECT_FALSE(chat::input()->isVisible());

    scene::roleinfo2::exit();
    EXPECT_TRUE(chat::this_()->isVisible());
    EXPECT_TRUE(chat::input()->isVisible());
    host().sent.clear();
    // The frames were cleared after the page closed, so the one message counted next was sent by
    // the chat that came back.
    send("回来了", "回来了");
    EXPECT_EQ(sentNamed("sendMessage").size(), 1u) << "sending works after the profile";
    EXPECT_EQ(chat::lines().size(), 1u);
}

// After a refusal no page may open later, and the request must be given up: one left open could
// still react to a summary meant for another screen.
TEST_F(privateChat_profile, aRefusedSummaryLeavesTheChatAsItWas) {
    ASSERT_TRUE(open());
    ui::testing::tap(*at("top/info_btn"));
    logic::userSummary::onRefused();
    advance(6);
    EXPECT_FALSE(scene::roleinfo2::isOpen());
    EXPECT_TRUE(chat::this_()->isVisible());
    EXPECT_TRUE(chat::input()->isVisible());
    EXPECT_EQ(logic::userSummary::openRequests(), 0u);
}

TEST_F(privateChat_profile, thePlayerPagesCloseShowsTheInputAgain) {
    ASSERT_TRUE(open());
    // Hidden by hand to stand for the state while a player page covers the chat; the call below is
    // the hook that page's close would use.
    chat::input()->setVisible(false);
    chat::onClosePlayerInfo();
    EXPECT_TRUE(chat::input()->isVisible());
}

// ---- Refused lines -------------------------------------------------------------------------------

using privateChat_refused = ChatFixture;

// The room handlers' answers to sendMessage, as the dispatcher calls them.
void answerSend(const char* name, const std::vector<Json>& args = {}) {
    // Finds the handler by name in the exported table, so the test also covers the registration. A
    // name missing there calls nothing, and the expectations after it fail.
    for (const auto& handler : handler::room::exports()) {
        if (handler.name == name) handler.function(args);
    }
}

// The server's answers carry no id of the line, so they are matched in sending order. Here "one"
// is refused and "two" accepted, which empties the queue; "three" then gets its own acceptance.
TEST_F(privateChat_refused, theOldestAwaitingLineIsMarkedAndItsRowDeleted) {
    support::PopupRecord seen;
    support::recordPopups(seen);
    ASSERT_TRUE(open());
    send("one", "one");
    send("two", "two");
    ASSERT_EQ(chat::awaitingAnswer(), 2u);
    answerSend("onSendPrivateMessageFailed", {"对方拒收"});
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "对方拒收") << "the server's text";
    // Refers into the map that is cleared further down, so it must not be used after that point;
    // the reloaded conversation is fetched afresh.
    const auto& conversation = data().privateMessageList[kPartner].messageList;
    EXPECT_EQ(conversation[0].value(chat::kUndeliveredField, false), true);
    // An untouched line does not have the field at all, rather than having it set to false.
    EXPECT_FALSE(conversation[1].contains(chat::kUndeliveredField));
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    answerSend("onSendPrivateMessageSucceed");
    EXPECT_EQ(chat::awaitingAnswer(), 0u);
    EXPECT_FALSE(marked(1)) << "the second stays delivered";
    send("three", "three");
    answerSend("onSendPrivateMessageSucceed");
    EXPECT_FALSE(marked(2));

    // The next login brings back only the delivered lines.
    data().privateMessageList.clear();
    // Memory was emptied first, so what comes back can only be read from the database. "one" is
    // missing because its row was deleted on the refusal.
    handler::login::readSQLData(kMe);
    const auto& reloaded = data().privateMessageList[kPartner].messageList;
    ASSERT_EQ(reloaded.size(), 2u);
    EXPECT_EQ(reloaded[0]["context"], "two");
    EXPECT_EQ(reloaded[1]["context"], "three");

}

// The queue of lines awaiting an answer outlives the chat. The refusal marks the stored record,
// and the reopened chat draws the mark from there.
TEST_F(privateChat_refused, aRefusalAfterTheCloseMarksTheStoredConversation) {
    ASSERT_TRUE(open());
    send("one", "one");
    chat::exit();
    // This uses up the single awaiting line; the second call meets an empty queue and must leave
    // the conversation as it is.
    chat::onSendPrivateMessageFailed("对方拒收");
    chat::onSendPrivateMessageFailed("对方拒收");  // nothing awaits: nothing happens
    ASSERT_TRUE(open());
    ASSERT_EQ(chat::lines().size(), 1u);
    EXPECT_TRUE(marked(0));
}

TEST_F(privateChat_refused, aConversationPicture) {
    data().privateMessageList[kPartner].messageList = {
        line("0", "在吗？", kPartner), line("1", "在的", kMe),
        line("0", "今晚一起打副本吗", kPartner),
        line("1", "好啊，不过我要先把昨天没做完的任务做完，大概还要半个小时", kMe)};
    ASSERT_TRUE(open());
    // Added as the fifth line after four from the history, so the refusal that follows marks index
    // 4.
    send("八点见", "八点见");
    chat::onSendPrivateMessageFailed("对方拒收");
    advance(1);
    ASSERT_EQ(chat::lines().size(), 5u);
    EXPECT_TRUE(marked(4));
    // Takes the whole root and not just the chat's layer, since the input box lies on the root and
    // would be missing otherwise.
    support::savePicture(*sceneManager::runningRoot(), "end");
}

}  // namespace
