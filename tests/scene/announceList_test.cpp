// The world-chat board: the shared list it keeps for the system announcement list, and the board
// itself over a running scene (its rows from a few level rows, the input and its word filter over
// the fake host's HTTP, the pin toggle, the back action), with the message box recorded.
#include "scene/announceList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/globals.h"
#include "client/popup.h"
#include "client/deploy.h"
#include "common/system/core.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/roleExp.h"
#include "logic/event.h"
#include "logic/http.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "othersFixture.h"
#include "sceneManagerFixture.h"
#include "support/pictures.h"
#include "support/table_rows.h"

namespace board = scene::announceList;
namespace core = common::system::core;
namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace ui = platform::engine::ui;
namespace gt = common::template_::data::gametemplate;
using logic::userdata::data;

namespace {


// ---- The shared list and the board closed ---------------------------------------------------

class AnnounceListTest : public support::OthersScreensFixture {};
using announceList_board = AnnounceListTest;

// Once the list holds thirty, one entry goes out for each that comes in. A list that is already
// longer is not trimmed back: 30 stays 30 and 35 stays 35, while 29 becomes 30 with nothing lost.
TEST_F(announceList_board, addToListKeepsThirty) {
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {29, 30}, {30, 30}, {31, 31},
                                                    {35, 35}};
    for (const auto& [before, after] : cases) {
        // numbered(1, before) gives the entries n = 1 up to before, so 0 means an empty list; its
        // front is then the new entry itself, hence the guard below.
        data().announceList = numbered(1, before);
        board::addToList(Json{{"n", 99}});
        EXPECT_EQ(static_cast<int>(data().announceList.size()), after) << before;
        EXPECT_EQ(data().announceList.back(), (Json{{"n", 99}}));
        // From 30 on only the first goes.
        if (before > 0) {
            EXPECT_EQ(data().announceList.front(), (Json{{"n", before >= 30 ? 2 : 1}}));
        }
    }
}

// Closed, the page calls must do nothing at all: no board comes into being, and the unseen lines
// stay counted.
TEST_F(announceList_board, pagesAreDrawnOnlyWhileTheBoardIsOpen) {
    data().announceListAche = {Json{{"n", 1}}};
    board::createTop(Json{{"n", 1}}, false);
    board::createBottom(Json{{"n", 1}});
    EXPECT_FALSE(board::board());
    EXPECT_EQ(data().announceListAche.size(), 1u);
    board::updateTopList();
    EXPECT_FALSE(board::board());

    runMainScene();
    board::create();
    board::createTop(Json{{"n", 1}}, false);
    // The flag tells a list from a single line: one page from the call before plus n = 2 and 3
    // from this one makes three.
    board::createTop(Json(numbered(2, 3)), true);
    ASSERT_EQ(board::board()->topPages.size(), 3u);
    board::updateTopList();
    EXPECT_TRUE(board::board()->topPages.empty());
}

// A line with cost 5 is kept off the lower list and leaves both unseen lines counted; one with
// cost 1 adds a row and clears the count. The unseen lines are set after create, because opening
// the board clears them too.
TEST_F(announceList_board, lowerListSkipsTickerOnlyLinesAndClearsTheUnseenCount) {
    runMainScene();
    board::create();
    data().announceListAche = {Json{{"n", 1}}, Json{{"n", 2}}};
    board::createBottom(Json{{"cost", 5}, {"context", "只在跑马灯"}});
    EXPECT_TRUE(board::board()->bottom.empty());
    EXPECT_EQ(data().announceListAche.size(), 2u);
    board::createBottom(Json{{"cost", 1}, {"context", "普通"}});
    EXPECT_EQ(board::board()->bottom.size(), 1u);
    EXPECT_TRUE(data().announceListAche.empty());
}


// ---- The open board -----------------------------------------------------------------------------

constexpr const char* kLoginServer = "http://login.test/lg";

// Opens the board on a plain host scene with the pieces it reaches for in place: level tables, a
// login server address for the word filter, and a message box that is recorded instead of shown.
// HTTP requests and sent messages stay in the fake host, so a test answers the filter by hand and
// decides when the answer arrives.
class BoardTest : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        core::setIsClient(true);
        core::load();
        deploy::apply({{"syskey", "tstkey"}});
        logic::http::load();
        globals::state().loginServerUrl = kLoginServer;
        popup::Screens popups;
        popups.messageBox = [this](const std::string& text, const popup::MessageBox&) {
            boxes.push_back(text);
        };
        popup::install(std::move(popups));
        // Levels: role 2 from 100, 3 from 300; charm 2 from 50, 3 from 200.
        gt::Registry registry;
        // Experience picks the highest row whose exp is reached, so 150 gives level 2 and exactly
        // 300 gives level 3.
        registry.add(support::tableFromObjects(
            common::template_::data::roleExp::schema(),
            Json::array({{{"id", 1}, {"level", 1}, {"exp", 0}},
                         {{"id", 2}, {"level", 2}, {"exp", 100}},
                         {{"id", 3}, {"level", 3}, {"exp", 300}}})));
        registry.add(support::tableFromObjects(
            common::template_::data::charmExp::schema(),
            Json::array({{{"id", 1}, {"exp", 0}}, {{"id", 2}, {"exp", 50}},
                         {{"id", 3}, {"exp", 200}}})));
        gt::adopt(std::move(registry));
        // Row times are printed in local time. A fixed zone keeps the expected text the same on
        // any machine, and tzset makes the C library read the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        install(SceneType::black, "host");
        sceneManager::change(SceneType::black);
        advance(0.6);
    }
    // The zone belongs to the whole process, so it is taken back here and read again; otherwise
    // later tests in the same process would run in UTC.
    void TearDown() override {
        SceneFixture::TearDown();
        unsetenv("TZ");
        tzset();
    }
    // Looks a widget up by its layout path and gives null when the board is closed or the path is
    // not found, so tests that dereference the result rely on an open board. The cast is there
    // because the lookup needs a description that is not const.
    static ui::WidgetPtr at(const std::string& path) {
        const scene::tool::WidgetDesc* node =
            board::board() ? const_cast<scene::tool::WidgetDesc&>(board::board()->widget).at(path)
                           : nullptr;
        return node ? node->obj : nullptr;
    }
    static std::string labelOf(const platform::engine::NodePtr& row, const std::string& name) {
        const platform::engine::NodePtr child = row->childByName(name);
        return child ? child->text() : "<none>";
    }
    static std::shared_ptr<ui::EditBox> input() { return board::board()->input; }
    // The word filter's request, answered with paras.
    void answerFilter(const Json& paras) {
        // Answers the newest request and runs one frame so that the reply reaches its callback. A
        // failed assertion here ends this helper, not the calling test.
        ASSERT_FALSE(host().httpRequests.empty());
        const auto& request = host().httpRequests.back();
        EXPECT_NE(request.url.find("?type=99&"), std::string::npos) << request.url;
        host().respondHttp(request.id, {0, "", Json{{"result", "true"}, {"paras", paras}}.dump()});
        frames(1);
    }
    // Parses what the fake host has taken so far; tests clear host().sent first, so that messages
    // from opening the board do not count.
    std::vector<Json> sent() const {
        std::vector<Json> envelopes;
        for (const auto& message : platform::host::fakeBackend().sent)
            envelopes.push_back(Json::parse(message.text));
        return envelopes;
    }
    std::vector<std::string> boxes;
};

using announceList_open = BoardTest;

TEST_F(announceList_open, opensOverTheSceneFromBelowWithItsInputReady) {
    data().announceListAche = {Json{{"n", 1}}};
    const std::size_t backs = scene::backList::_list().size();
    const platform::engine::NodePtr root = board::create();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), board::kZOrder);
    const double below = -globals::state().Screen.height;  // a screen's height under it
    EXPECT_DOUBLE_EQ(root->position().y, below);
    // The slide is over within 0.25 s: after 0.1 s the root is between its start and 0, and 0.15 s
    // later it rests at exactly 0.
    advance(0.1);
    EXPECT_GT(root->position().y, below);
    EXPECT_LT(root->position().y, 0);
    advance(0.15);
    EXPECT_DOUBLE_EQ(root->position().y, 0);

    EXPECT_EQ(input()->placeholder(), "请输入文字");
    EXPECT_EQ(at("input_panel/price_type")->text(), "活力");
    EXPECT_EQ(at("input_panel/price_num")->text(), "1");
    EXPECT_TRUE(data().announceListAche.empty());
    EXPECT_FALSE(at("input_panel/expression_btn")->isVisible());
    // 40 wider on each side: the fixture's 320 around the same centre.
    const ui::WidgetPtr area = at("input_panel/input_bg");
    EXPECT_DOUBLE_EQ(area->contentSize().width, 400);
    EXPECT_DOUBLE_EQ(area->position().x, 300);
    EXPECT_EQ(scene::backList::_list().size(), backs + 1);
    EXPECT_FALSE(board::board()->isTop);

    // Opened again: one board.
    board::create();
    // Counted by node name on the running root, because board() alone would not show an older root
    // left behind.
    int boards = 0;
    for (const platform::engine::NodePtr& child : sceneManager::runningRoot()->children())
        boards += child->name() == "announce_list" ? 1 : 0;
    EXPECT_EQ(boards, 1);
}

TEST_F(announceList_open, nothingOpensWithoutARunningScene) {
    sceneManager::reset();
    EXPECT_FALSE(board::create());
    EXPECT_FALSE(board::board());
}

// Text goes to the filter first and to the server from the filter's answer, so what is sent is the
// filtered text: "坏话好" leaves as "**好". The first parameter is 1 for a normal line and 2 for a
// pinned one. The answer may be a bare string or an array that starts with the text; a number
// carries no text and stops the line.
TEST_F(announceList_open, sendingGoesThroughTheWordFilterAsNormalOrPinned) {
    struct Case {
        std::string typed;
        bool pinned;
        Json paras;            // the filter's answer
        std::vector<Json> out; // the sendChatContext parameters, none when nothing goes out
    };
    const Case cases[] = {
        {"你好", false, "你好", {1, "你好"}},
        {"坏话好", true, Json::array({"**好", 1}), {2, "**好"}},
        {"坏", false, 17, {}},  // no text came back: nothing sent
    };
    for (const Case& c : cases) {
        restart();
        board::create();
        input()->typeText(c.typed);
        if (c.pinned) ui::testing::tap(*at("input_panel/top_normal"));
        EXPECT_EQ(at("input_panel/price_type")->text(), c.pinned ? "钻石" : "活力") << c.typed;
        EXPECT_EQ(at("input_panel/price_num")->text(), c.pinned ? "5" : "1") << c.typed;
        host().sent.clear();
        ui::testing::tap(*at("input_panel/send_btn"));
        EXPECT_TRUE(host().sent.empty());  // the filter answers first
        answerFilter(c.paras);
        if (c.out.empty()) {
            EXPECT_TRUE(host().sent.empty()) << c.typed;
            // A line that was not sent stays in the input; a sent one clears both the input and
            // the label that mirrors it.
            EXPECT_EQ(input()->text(), c.typed);
            continue;
        }
        ASSERT_EQ(sent().size(), 1u) << c.typed;
        EXPECT_EQ(sent()[0]["functionName"], "sendChatContext");
        EXPECT_EQ(sent()[0]["parameters"], Json(c.out)) << c.typed;
        EXPECT_EQ(input()->text(), "");
        EXPECT_EQ(at("input_panel/input_lbl")->text(), "");
    }
}

// The pending request outlives the board, so its callback must not assume one: the line still goes
// out as kind 1, and the answer does not open a board again.
TEST_F(announceList_open, aFilterAnswerAfterTheBoardClosedStillSendsAndTouchesNothing) {
    board::create();
    input()->typeText("再见");
    ui::testing::tap(*at("input_panel/send_btn"));
    board::exit();
    host().sent.clear();
    answerFilter("再见");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0]["parameters"], Json::array({1, "再见"}));
    EXPECT_FALSE(board::board());
}

// The check for text comes before the filter, so an empty line costs no request.
TEST_F(announceList_open, anEmptyInputAsksForTextAndSendsNothing) {
    board::create();
    ui::testing::tap(*at("input_panel/send_btn"));
    EXPECT_EQ(boxes, std::vector<std::string>{"请输入文字"});
    EXPECT_TRUE(host().httpRequests.empty());
}

TEST_F(announceList_open, moreThanThirtyCharactersAtTheReturnKeyAreCutToThirty) {
    board::create();
    // Thirty characters but 33 bytes in UTF-8, as the emoji takes four: a limit counted in bytes
    // would already cut here.
    const std::string thirty = "😀" + std::string(29, 'a');
    input()->typeText(thirty);
    input()->pressReturn();
    EXPECT_TRUE(boxes.empty());
    input()->typeText("字");  // the 31st character
    input()->pressReturn();
    EXPECT_EQ(boxes, std::vector<std::string>{"超过最大长度30"});
    EXPECT_EQ(input()->text(), thirty);  // the emoji counted as one
    // The mirror shows the end that fits the widened input.
    EXPECT_EQ(at("input_panel/input_lbl")->text(), thirty);
}

// Both lines go through the same row code. In the first, exp 150 lies between 100 and 300 and
// gives Lv.2, charm 250 passes the 200 of row 3 and shows D and 2, and the time, in milliseconds,
// is 22:13 on 14 November in UTC. In the second the fields have the wrong types and fall back:
// empty texts, Lv.1, F and 0.
TEST_F(announceList_open, pinnedPagesAndListLinesShowTheLineAsTheServerSentIt) {
    board::create();
    const Json line = {{"charId", 7},       {"name", "阿花"}, {"exp", 150}, {"charmExp", 250},
                       {"cost", 5},         {"context", "置顶一"}, {"type", 2},
                       {"time", 1700000000000}};
    const Json broken = {{"charId", "x/../y"}, {"name", 3},        {"exp", "many"},
                         {"charmExp", nullptr}, {"context", 5},    {"time", "soon"}};
    board::createTop(Json::array({line, broken}), true);
    const auto pages = std::dynamic_pointer_cast<ui::PageView>(at("top_panel/top_page"));
    ASSERT_EQ(pages->pages().size(), 2u);
    const platform::engine::NodePtr first = pages->pages()[0]->children().at(0);
    EXPECT_EQ(labelOf(first, "name"), "阿花");
    EXPECT_EQ(labelOf(first, "lv"), "Lv.2");
    EXPECT_EQ(labelOf(first, "qulity"), "D");
    EXPECT_EQ(labelOf(first, "qulity_lv"), "2");
    EXPECT_EQ(labelOf(first, "cost"), "5");
    EXPECT_EQ(labelOf(first, "context"), "置顶一");
    EXPECT_EQ(labelOf(first, "time"), "11月14日 22时13分");
    const platform::engine::NodePtr second = pages->pages()[1]->children().at(0);
    EXPECT_EQ(labelOf(second, "name"), "");
    EXPECT_EQ(labelOf(second, "lv"), "Lv.1");
    EXPECT_EQ(labelOf(second, "qulity"), "F");
    EXPECT_EQ(labelOf(second, "qulity_lv"), "0");
    EXPECT_EQ(labelOf(second, "context"), "");
    EXPECT_EQ(labelOf(second, "time"), "");
    // One dot per page, the shown page's marked.
    std::vector<std::string> dots;
    for (const platform::engine::NodePtr& dot : at("top_panel/dots")->children())
        if (dot->name() == "dot") dots.push_back(dot->texture());
    EXPECT_EQ(dots, (std::vector<std::string>{"tvUI/dot_on.png", "tvUI/dot_off.png"}));

    board::updateTopList();
    EXPECT_TRUE(pages->pages().empty());
    EXPECT_TRUE(board::board()->topPages.empty());

    // The list: system kinds in their colour without name or head, a pinned line left out.
    const auto list = std::dynamic_pointer_cast<ui::ListView>(at("bottom_list"));
    // Four lines in, three rows out, so the last row is 小明, whose exp of 300 just reaches Lv.3.
    // The pinned line is the one with type 2; it belongs to the top pages.
    board::createBottom(Json::array({Json{{"type", 3}, {"context", "停服"}},
                                     Json{{"type", 4}, {"context", "抽中"}}, line,
                                     Json{{"type", 1}, {"name", "小明"}, {"exp", 300},
                                          {"cost", 1}, {"context", "大家好"}}}),
                        true);
    ASSERT_EQ(list->items().size(), 3u);
    const auto lvOf = [&](std::size_t i) {
        return std::dynamic_pointer_cast<ui::Label>(list->items()[i]->childByName("lv"));
    };
    EXPECT_EQ(lvOf(0)->text(), "系统公告");
    const platform::engine::Color3 colour = lvOf(0)->fillColour();
    EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b}), (std::vector<int>{250, 50, 0}));
    EXPECT_FALSE(list->items()[0]->childByName("head_img")->isVisible());
    EXPECT_EQ(labelOf(list->items()[0], "name"), "");
    EXPECT_EQ(lvOf(1)->text(), "系统提示");
    EXPECT_EQ(labelOf(list->items()[2], "name"), "小明");
    EXPECT_EQ(lvOf(2)->text(), "Lv.3");
    EXPECT_TRUE(list->isAutoScrolling());  // to its end in 0.5 s
    // A little more than the scroll's half second, so the check does not hang on frame rounding.
    advance(0.55);
    EXPECT_FALSE(list->isAutoScrolling());
}

// The button and the back key must take the same way out: the refresh event, one exitChatRoom
// message and the back entry gone, all at once, while the board itself stays until its slide has
// ended.
TEST_F(announceList_open, backByButtonOrKeyLeavesTheChatAndSlidesOut) {
    for (const bool byKey : {false, true}) {
        restart();
        std::vector<std::string> events;
        logic::event::listen("REFRESH_SETTING_NUM",
                             [&](const std::vector<Json>&) { events.push_back("refresh"); });
        const std::size_t backs = scene::backList::_list().size();
        const platform::engine::NodePtr root = board::create();
        advance(0.3);
        host().sent.clear();
        if (byKey) {
            scene::backList::goBackScene();
        } else {
            ui::testing::tap(*at("title_bar/back_btn"));
        }
        EXPECT_EQ(events, std::vector<std::string>{"refresh"}) << byKey;
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0]["functionName"], "exitChatRoom");
        EXPECT_EQ(scene::backList::_list().size(), backs);
        advance(0.1);
        // After 0.1 s the root is on its way down and the board still counts as open; at 0.3 s it
        // is closed and its root has left the scene.
        EXPECT_LT(root->position().y, 0);
        EXPECT_TRUE(board::board());
        advance(0.2);
        EXPECT_FALSE(board::board()) << byKey;
        EXPECT_FALSE(root->parent());
    }
}

// Mostly for the eye: the picture is saved here, and the check covers the mirrored input text
// alone.
TEST_F(announceList_open, pictureOfTheOpenBoard) {
    board::create();
    board::createTop(Json::array({Json{{"charId", 7}, {"name", "阿花"}, {"exp", 150},
                                       {"charmExp", 60}, {"cost", 5}, {"context", "今晚一起打本"},
                                       {"time", 1700000000000}}}),
                     true);
    board::createBottom(Json::array({Json{{"type", 3}, {"context", "系统维护"}},
                                     Json{{"name", "小明"}, {"exp", 0}, {"cost", 1},
                                          {"context", "大家好"}, {"time", 1700000060000}}}),
                        true);
    input()->typeText("有人组队吗");
    advance(0.6);
    support::savePicture(*sceneManager::scene(), "board");
    EXPECT_EQ(at("input_panel/input_lbl")->text(), "有人组队吗");
}

}  // namespace
