// The old charm and new-player boards: the pages handed in keep their rows in arrival order with
// their page, an empty page counts nothing, and the charm grade each row shows; then the screen
// on the live hub: the rows drawn with their places across pages, paging by scrolling and its
// end, a row's card, the page view's titles and touch rules, and closing.
#include "scene/rank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/charmExp.h"
#include "common/template/data/gametemplate.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/homepage.h"
#include "scene/homepage2.h"
#include "scene/roleinfo2.h"
#include "support/screen.h"
#include "support/pictures.h"
#include "support/popup_recorder.h"
#include "support/table_rows.h"

namespace {

namespace rank = scene::rank;

// Charm levels 1 to 8 from 0, 300, 600 ... 2100 charm.
void installCharmLevels() {
    Json levels = Json::array();
    for (int lv = 1; lv <= 8; ++lv)
        levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 300 * (lv - 1)}});
    // The levels go into the shared game template, so a test that checks grades has to install
    // them before it asks for one.
    common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(common::template_::data::charmExp::schema()), levels));
}

// Works on the board's data alone: no hub and no widgets are opened in these tests.
class rank_rows : public support::ScreenPlatform {};

TEST_F(rank_rows, pagesKeepTheirRowsInArrivalOrderAndAnEmptyPageCountsNothing) {
    rank::addBtnList(Json::array({{{"charId", 5}}, {{"charId", 3}}}));
    rank::addBtnList(Json::array());
    rank::addBtnList(Json::array({{{"charId", 9}}, 7}));  // a row that is not a record is left out
    rank::addBtnList(Json("nothing"));
    // Four calls were made but two moved the counter: 5 and 3 were stamped page 1 and 9 page 2.
    // The empty array and the string in between used up no page number.
    ASSERT_EQ(rank::state().btnList.size(), 3U);
    EXPECT_EQ(rank::state().charm_page, 2);
    std::vector<int> ids, pages;
    for (const Json& row : rank::state().btnList) {
        ids.push_back(row.at("charId").get<int>());
        pages.push_back(row.at("page").get<int>());
    }
    // Order of arrival, not of id: 5 stays ahead of 3.
    EXPECT_EQ(ids, (std::vector<int>{5, 3, 9}));
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 2}));
    // The new-player board counts on its own.
    rank::addNewUserList(Json::array({{{"charId", 1}}}));
    EXPECT_EQ(rank::state().newuser_page, 1);
    EXPECT_EQ(rank::state().newUserList.at(0).at("page"), 1);
    EXPECT_EQ(rank::state().charm_page, 2);
}

TEST_F(rank_rows, closingEmptiesBothBoardsAndTheirCounters) {
    rank::addBtnList(Json::array({{{"charId", 5}}}));
    rank::addNewUserList(Json::array({{{"charId", 6}}}));
    // The close runs here without the screen having been opened, so it has to manage without
    // widgets.
    rank::subWidget().exit();
    EXPECT_TRUE(rank::state().btnList.empty());
    EXPECT_TRUE(rank::state().newUserList.empty());
    EXPECT_EQ(rank::state().charm_page, 0);
    EXPECT_EQ(rank::state().newuser_page, 0);
    rank::addBtnList(Json::array({{{"charId", 7}}}));
    // Counting starts at 1 again. A counter that outlived the close would stamp this row as page
    // 2.
    EXPECT_EQ(rank::state().btnList.at(0).at("page"), 1);
}

TEST_F(rank_rows, theCharmGradeOfARow) {
    installCharmLevels();
    struct Case {
        const char* what;
        Json row;
        std::int64_t level;
        std::string letter;
    };
    // A missing or non-numeric charmExp counts as the lowest level. 300 is exactly where level 2
    // starts and already belongs to it, and anything beyond 2100 stays at level 8.
    const Case cases[] = {
        {"no charmExp", Json::object(), 1, "F"},
        {"not a whole number", {{"charmExp", "lots"}}, 1, "F"},
        {"level 2", {{"charmExp", 300}}, 2, "E"},
        {"the top level", {{"charmExp", 2100}}, 8, "SS"},
        {"past the top", {{"charmExp", 99999}}, 8, "SS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rank::charmLevelOf(c.row), c.level);
        EXPECT_EQ(rank::gradeLetter(rank::charmLevelOf(c.row)), c.letter);
    }
    // The second argument is the row's index from zero, so 2 gives place 3 although the row itself
    // says rank 9. The charm picture is the level less one: level 8 gives 7, and the empty row
    // below, at level 1, gives 0.
    const rank::RowTexts texts =
        rank::rowTexts({{"charName", "阿"}, {"charmExp", 2100}, {"score", 42}, {"rank", 9}}, 2);
    EXPECT_EQ(texts.name, "阿");
    EXPECT_EQ(texts.grade, "SS");
    EXPECT_EQ(texts.charmImg, "7");
    EXPECT_EQ(texts.score, "42");
    EXPECT_EQ(texts.caption, "魅力值增长");
    EXPECT_EQ(texts.place, "3") << "the place by arrival, not the server's rank";
    EXPECT_EQ(rank::rowTexts(Json::object(), 0).charmImg, "0");
    EXPECT_EQ(rank::gradeLetter(7), "S");
    // The letters cover levels 1 to 8; a level on either side of that gives an empty text.
    EXPECT_EQ(rank::gradeLetter(0), "");
    EXPECT_EQ(rank::gradeLetter(9), "");
}

// ---- The screen --------------------------------------------------------------------------

using namespace hubTest;
namespace kit = scene::kit;

// Adds to the hub fixture the charm levels, a known player id and the helpers for finding rows,
// lists and requests on the open board.
class RankScreen : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        installCharmLevels();
        // The ids that the tests hand to rows() stay well below 900, so a row is the player's own
        // just where a test gives it this id.
        info().setCharId(900);
    }
    void open() {
        openHub();
        hub::createSubWidget(hub::widgetModule("rank"));
        advance(0.6);
        ASSERT_TRUE(rank::isOpen());
    }
    // Each row carries rank 50, which differs from its real place, so a board that printed the
    // server's rank would fail the place checks. Scores go up in tens, so row 2 shows 20.
    static Json rows(int n, int firstId, Json charmExp = 0) {
        Json all = Json::array();
        for (int i = 0; i < n; ++i) {
            all.push_back({{"charId", firstId + i}, {"charName", "玩家" + std::to_string(i)},
                           {"charmExp", charmExp}, {"score", 10 * i}, {"rank", 50}});
        }
        return all;
    }
    // Image list requests are left out, so the counts and the last entry speak of the board's own
    // traffic.
    static std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const auto& message : platform::host::fakeBackend().sent)
            if (message.text.find("getImageFileList") == std::string::npos)
                out.push_back(message.text);
        return out;
    }
    // Compares whole messages, so a different page number, board name or key order counts as
    // another request.
    static long count(const std::string& envelope) {
        const std::vector<std::string> all = requests();
        return std::count(all.begin(), all.end(), envelope);
    }
    static std::string text(const ui::WidgetPtr& row, const char* name) {
        return kit::findDescendant(row, name)->text();
    }
    static ui::WidgetPtr on(const std::string& path) {
        return kit::need(rank::state().widget, path);
    }
    // The page here is the board's place in the page view, 1 for charm and 2 for new players, not
    // a page of rows from the server.
    static std::shared_ptr<ui::ScrollView> list(int page) {
        return std::dynamic_pointer_cast<ui::ScrollView>(
            on(std::string("pageview/layout_") + std::to_string(page) + "/scroll"));
    }
    // At inner position zero the bottom edge of the content meets the bottom of the view, which
    // brings the last row in sight.
    static void scrollToBottom(int page) { list(page)->setInnerPosition({0, 0}); }
    static void scrollToTop(int page) {
        const auto view = list(page);
        // The top is the view height less the content height: a view of 800 over content of 1000
        // gives -200, which lines up the two upper edges.
        view->setInnerPosition(
            {0, view->contentSize().height - view->innerContainer()->contentSize().height});
    }
    static std::vector<std::string> places(const std::vector<ui::WidgetPtr>& drawn) {
        std::vector<std::string> out;
        for (const ui::WidgetPtr& row : drawn) out.push_back(text(row, "rank_atlas"));
        return out;
    }
    static constexpr const char* kCharm2 =
        R"({"functionName":"getRankList","parameters":["charm",2]})";
    static constexpr const char* kCharm3 =
        R"({"functionName":"getRankList","parameters":["charm",3]})";
};

class rank_screen : public RankScreen {};

TEST_F(rank_screen, theRowsHandedInShowTheirGradeAndTheirPlaceInArrivalOrderAcrossPages) {
    Json first = rows(8, 100);
    first[0]["charmExp"] = 2100;     // the top level
    first[1].erase("charmExp");      // none
    rank::addBtnList(first);
    // Taken before the board opens, so the closing of the loading spinner is counted from the
    // start.
    int& spinnerClosed = counter("LOADINGMIN_CHANGE");
    open();
    // A reference to the live list, so rows drawn for later pages appear in it without fetching it
    // again.
    const std::vector<ui::WidgetPtr>& charm = rank::state().charm.drawn;
    ASSERT_EQ(charm.size(), 8U);
    EXPECT_EQ(text(charm[0], "label_1"), "SS");
    EXPECT_EQ(text(charm[0], "charm_img"), "7");
    EXPECT_EQ(text(charm[1], "label_1"), "F");
    EXPECT_EQ(text(charm[1], "charm_img"), "0");
    EXPECT_EQ(text(charm[2], "btn_name"), "玩家2");
    EXPECT_EQ(text(charm[2], "label_3"), "20");
    EXPECT_EQ(text(charm[2], "label_2"), "魅力值增长");
    EXPECT_TRUE(rank::state().charm.topSpacer) << "the board held rows at opening";
    // The new-player board was empty at opening: it gets its bottom spacer but no top one.
    EXPECT_TRUE(rank::state().newUser.bottomSpacer);
    EXPECT_FALSE(rank::state().newUser.topSpacer);

    // Scrolling the last row of page 1 into view asks for page 2, once.
    scrollToBottom(1);
    // One page has been handed in, so the next one asked for is charm_page plus one, 2.
    EXPECT_EQ(count(kCharm2), 1);
    scrollToTop(1);
    scrollToBottom(1);
    // Leaving the last row and coming back while the answer is still awaited sends no second
    // request.
    EXPECT_EQ(count(kCharm2), 1);
    logic::event::pushEvent("GET_RANK_LIST_charm", {rows(3, 200)});
    EXPECT_EQ(spinnerClosed, 1);
    ASSERT_EQ(charm.size(), 11U);
    // Places run on across pages: eight rows came first, so the three new ones stand at 9, 10 and
    // 11.
    EXPECT_EQ(places(charm),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}))
        << "whatever rank the server gives";
    EXPECT_EQ(rank::state().charm_page, 2);
    // The board listens for one answer per request. A repeated event must not add rows or move the
    // page counter.
    logic::event::pushEvent("GET_RANK_LIST_charm", {rows(3, 300)});
    EXPECT_EQ(charm.size(), 11U) << "no longer listened for";

    // Page 3 is empty: the board asks for nothing more.
    scrollToTop(1);
    scrollToBottom(1);
    ASSERT_EQ(count(kCharm3), 1);
    logic::event::pushEvent("GET_RANK_LIST_charm", {Json::array()});
    // An empty page leaves the counter at 2, yet page 3 is not asked for again either: the empty
    // answer itself marks the end of the board.
    EXPECT_EQ(rank::state().charm_page, 2);
    scrollToTop(1);
    scrollToBottom(1);
    EXPECT_EQ(count(R"({"functionName":"getRankList","parameters":["charm",4]})"), 0);
    EXPECT_EQ(count(kCharm3), 1);
    // The spacer stays after the last row.
    const auto& items = rank::state().charm.list->slots;
    EXPECT_EQ(items.back(), rank::state().charm.bottomSpacer);
    scrollToTop(1);
    advance(0.5);  // the rows back in view have faded in
    support::savePicture(*scene::sceneManager::scene(), "charmBoard");
}

TEST_F(rank_screen, theNewPlayerPageTitlesItselfAndPagesItsOwnBoard) {
    rank::addBtnList(rows(2, 100));
    open();
    const auto pages = std::dynamic_pointer_cast<ui::PageView>(on("pageview"));
    EXPECT_EQ(text(on("top_bar"), "label"), "排行榜") << "the layout's own title at first";
    EXPECT_FALSE(on("tab_btn")->isVisible());
    EXPECT_TRUE(on("jt/right")->isVisible());
    EXPECT_FALSE(on("jt/left")->isVisible());
    // A drag to the left turns to the new-player page. The title and the arrows follow, each arrow
    // showing just where there is a page on its side.
    pages->releaseDrag(-400);
    EXPECT_EQ(text(on("top_bar"), "label"), "新人榜");
    EXPECT_TRUE(on("jt/left")->isVisible());
    EXPECT_FALSE(on("jt/right")->isVisible());
    rank::addNewUserList(rows(10, 400));
    ASSERT_EQ(rank::state().newUser.drawn.size(), 10U) << "drawn at once while open";
    EXPECT_EQ(text(rank::state().newUser.drawn[9], "rank_atlas"), "10");
    scrollToBottom(2);
    // Each board asks with its own name and counter: the new-player board holds one page and asks
    // for 2, whatever the charm board has reached.
    EXPECT_EQ(count(R"({"functionName":"getRankList","parameters":["newUser",2]})"), 1);
    logic::event::pushEvent("GET_RANK_LIST_newUser", {rows(1, 500)});
    EXPECT_EQ(rank::state().newUser.drawn.size(), 11U);
    EXPECT_EQ(rank::state().charm.drawn.size(), 2U);
    pages->releaseDrag(400);
    // The charm title is set when the page is turned to, so it differs from the layout's title
    // seen before the first turn.
    EXPECT_EQ(text(on("top_bar"), "label"), "魅力排行榜");
}

TEST_F(rank_screen, theTouchesBetweenThePageViewAndTheLists) {
    open();
    // Reads both lists afresh on each call; a touch rule has to treat them alike, though just one
    // of them is in view.
    const auto lists = [] {
        return std::vector<bool>{rank::state().charm.list->obj->isTouchEnabled(),
                                 rank::state().newUser.list->obj->isTouchEnabled()};
    };
    struct Case {
        const char* event;
        bool paging;
        bool listsMove;
    };
    // The cases run in order on one screen. Each forbidding event is followed by one that lifts
    // it, so the three lifting events are each tried with something really switched off. That is
    // why forbid_scrollview stands twice.
    const Case cases[] = {
        {"forbid_pageview", false, true},
        {"releaseUp", true, true},
        {"forbid_scrollview", true, false},
        {"cancelUp", true, true},
        {"forbid_scrollview", true, false},
        {"onStopScroll", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        rank::onTouchRule(c.event);
        EXPECT_EQ(on("pageview")->isTouchEnabled(), c.paging);
        EXPECT_EQ(lists(), (std::vector<bool>{c.listsMove, c.listsMove}));
    }
}

TEST_F(rank_screen, theOwnRowOpensTheOwnCardAtOnceAndAnotherAsksForItsSummary) {
    Json handed = rows(2, 100);
    handed[1]["charId"] = 900;  // the player's own row
    rank::addBtnList(handed);
    open();
    // Opening has already sent requests, so the check compares with this count and not with zero.
    const std::size_t sentBefore = requests().size();
    ASSERT_TRUE(ui::testing::tap(*rank::state().charm.drawn[1]));
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_EQ(requests().size(), sentBefore) << "no request for the own card";
    scene::roleinfo2::exit(true);

    ASSERT_TRUE(ui::testing::tap(*rank::state().charm.drawn[0]));
    EXPECT_EQ(requests().back(), R"({"functionName":"getSimpleUserInfo","parameters":[100]})");
    // The answer is matched by charId. One for 101 is passed over while 100 is awaited, and
    // waiting goes on, since the next answer still opens the card.
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 101}}});
    EXPECT_FALSE(scene::roleinfo2::isOpen()) << "another player's answer";
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 100}}});
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_EQ(scene::roleinfo2::state().data.at("masterId"), 100);
    // Hidden by hand, to show that closing the card brings the board back into view.
    rank::state().this_->setVisible(false);
    rank::onCloseRoleInfo();
    EXPECT_TRUE(rank::state().this_->isVisible());
    scene::roleinfo2::exit(true);

    ASSERT_TRUE(ui::testing::tap(*rank::state().charm.drawn[0]));
    // Closed with the request still open. The late answer must find no listener, or it would open
    // a card over a board that is gone.
    rank::exit();
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 100}}});
    EXPECT_FALSE(scene::roleinfo2::isOpen()) << "never after close";
}

TEST_F(rank_screen, backGoesHomeAndReopenedTheBoardsAreEmptyUntilPagesComeAgain) {
    rank::addBtnList(rows(3, 100));
    rank::addNewUserList(rows(2, 200));
    open();
    ASSERT_TRUE(ui::testing::tap(*on("top_bar")));
    advance(1);
    EXPECT_FALSE(rank::isOpen());
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("homepage"));
    EXPECT_TRUE(rank::state().btnList.empty());
    EXPECT_EQ(rank::state().newuser_page, 0);
    // The closed board's handler has to be off the back list, or a later back press could still
    // reach it.
    for (const auto& handler : scene::backList::_list()) EXPECT_NE(handler, rank::state().back);

    open();
    EXPECT_TRUE(rank::state().charm.drawn.empty());
    EXPECT_TRUE(rank::state().newUser.drawn.empty());
    // Opened without rows this time, so there is no top spacer, unlike a board that was filled
    // beforehand.
    EXPECT_FALSE(rank::state().charm.topSpacer);
    rank::addBtnList(rows(1, 300));
    ASSERT_EQ(rank::state().charm.drawn.size(), 1U);
    EXPECT_EQ(text(rank::state().charm.drawn[0], "rank_atlas"), "1");
    // A row without a page tag reads as 0 and fails the comparison, where following the null
    // pointer would crash the test.
    EXPECT_EQ(rank::state().charm.drawn[0]->userDataAs<int>(widget::scrollList::kPage) == nullptr
                  ? 0
                  : *rank::state().charm.drawn[0]->userDataAs<int>(widget::scrollList::kPage),
              1);
}

TEST_F(rank_screen, leavingSlidesTheVisibleRowsFartherTheHigherTheyStand) {
    rank::addBtnList(rows(3, 100));
    open();
    // Lets the entrance finish, so the positions noted next are the resting ones from which the
    // exit distances are measured.
    advance(2);
    std::vector<double> before;
    for (const ui::WidgetPtr& row : rank::state().charm.drawn) before.push_back(row->position().x);
    const double barX = on("top_bar")->position().x;
    bool done = false;
    // Runs the effect without closing the board, so the drawn rows are still there to be measured
    // afterwards.
    rank::onExit([&done] { done = true; });
    EXPECT_FALSE(on("jt")->isVisible());
    advance(0.31);
    EXPECT_TRUE(done);
    EXPECT_FALSE(rank::state().this_->isVisible());
    // Positions stay where the effect left them; neither the bar nor the rows are put back once
    // the board is hidden.
    EXPECT_DOUBLE_EQ(on("top_bar")->position().x, barX - 400);
    for (std::size_t j = 0; j < before.size(); ++j) {
        SCOPED_TRACE(j);
        // Rows count from 1 at the top: the first moves 640 + 6 * 100 = 1240, the second 1140 and
        // the third 1040.
        const double by = 640 + (7 - static_cast<double>(j + 1)) * 100;
        EXPECT_NEAR(rank::state().charm.drawn[j]->position().x, before[j] - by, 1e-6);
    }
}

TEST_F(rank_screen, theOldHomePagesFirstCharmPageOpensTheBoardWithIt) {
    openHub();
    // The home page's handler both hands these rows to the board and opens it; nothing else in
    // this test asks for the board.
    scene::homepage::onGetRankListCharmSucceed(rows(4, 100));
    advance(0.6);
    ASSERT_TRUE(rank::isOpen());
    EXPECT_EQ(rank::state().charm.drawn.size(), 4U);
    advance(2);  // the entrance: the rows have flown in to their places
    const ui::WidgetPtr& second = rank::state().charm.drawn[1];
    // The y axis points up, so a row lower on the board has the smaller y.
    EXPECT_LT(second->position().y, rank::state().charm.drawn[0]->position().y);
    EXPECT_EQ(second->position().x, rank::kStartX);
}

}  // namespace
