#include "widget/scrollList.h"

#include <gtest/gtest.h>

#include "client/globals.h"
#include "platform/engine/console.h"
#include "scrollListFixture.h"

namespace scrollList = widget::scrollList;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

namespace {

class scrollList_heights : public support::ListFixture {
protected:
    std::shared_ptr<scrollList::ScrollList> make(std::string barType = "", int column = 1,
                                                 double blank = 0, double top = 0) {
        return scrollList::create(view, bar, barBg, 100, 0, {}, std::move(barType), column, {},
                                  blank, 100, top);
    }
};

// Rows of 100 over a 500 view: the bottom margin of 30 once the rows fill the view, and the bar
// once the content is taller than the view.
TEST_F(scrollList_heights, plainRowsAndTheBar) {
    const auto list = make();
    EXPECT_EQ(barBg->contentSize().height, 400);  // the view less scrollHeight
    EXPECT_FALSE(barBg->isVisible());
    for (int i = 0; i < 3; ++i) list->pushItem(item());
    EXPECT_EQ(list->contentHeight, 300);
    EXPECT_FALSE(list->barBgDue);
    EXPECT_FALSE(barBg->isVisible());
    list->pushItem(item());
    list->pushItem(item());
    EXPECT_EQ(list->contentHeight, 530);
    EXPECT_EQ(view->innerSize().height, 530);
    EXPECT_TRUE(list->barBgDue);
    EXPECT_DOUBLE_EQ(bar->contentSize().height, std::max(50.0, 400.0 * 500 / 530));
    EXPECT_DOUBLE_EQ(list->travel, 400 - 400.0 * 500 / 530);
    EXPECT_TRUE(barBg->isVisible());
    // Slots from 1, placed from the top.
    EXPECT_EQ(*list->slots[0]->userDataAs<int>(scrollList::kSlot), 1);
    EXPECT_EQ(list->slots[0]->position().y, 530 - 50);
    EXPECT_EQ(list->slots[4]->position().y, 530 - 450);
}

TEST_F(scrollList_heights, aClubListKeepsItsBlankAtTheBottomOnceFull) {
    const auto list = make("club", 1, 160);
    const double expected[] = {260, 520, 620};  // from 160; 360 reaches 500 - 160
    for (double content : expected) {
        list->pushItem(item());
        EXPECT_EQ(list->contentHeight, content);
    }
}

TEST_F(scrollList_heights, columnsOpenAndCloseRows) {
    const auto list = make("", 3);
    for (int i = 0; i < 3; ++i) list->pushItem(item());
    EXPECT_EQ(list->accumulated, 100);
    const NodePtr fourth = item();
    list->pushItem(fourth);
    EXPECT_EQ(list->accumulated, 200);
    // gap (500 - 3 x 100) / 4 = 50: columns at 50, 200, 350
    EXPECT_EQ(list->slots[0]->position().x, 50);
    EXPECT_EQ(list->slots[1]->position().x, 200);
    EXPECT_EQ(list->slots[2]->position().x, 350);
    EXPECT_EQ(fourth->position().x, 50);
    EXPECT_EQ(fourth->position().y, 500 - 200);
    list->removeItem(fourth);
    EXPECT_EQ(list->accumulated, 100);
    EXPECT_EQ(list->count, 3);
    EXPECT_FALSE(fourth->parent());
}

TEST_F(scrollList_heights, chatLines) {
    struct Case {
        const char* what;
        bool message;
        bool head;
        double line;
    };
    const Case cases[] = {
        {"message and head", true, true, 60 + 8},
        {"message without head", true, false, 40 + 8},
        {"no message", false, true, 70},
    };
    for (const Case& c : cases) {
        restart();
        const auto list = make("chat");
        const NodePtr line = item(400, 10);
        const NodePtr message = item(300, 40);
        const NodePtr head = item(60, 60);
        const NodePtr name = item(100, 24);
        message->setVisible(c.message);
        head->setVisible(c.head);
        line->setUserData(scrollList::kChatLabel, message);
        line->setUserData(scrollList::kHeadIcon, head);
        line->setUserData(scrollList::kNameLabel, name);
        list->pushItem(line);
        list->pushItem(item(400, 10));  // no parts: a line without a message
        EXPECT_EQ(list->contentHeight, c.line + 70) << c.what;
        EXPECT_EQ(list->slots[1]->position().y, 500 - 100 - c.line) << c.what;
    }
}

TEST_F(scrollList_heights, bubbles) {
    const auto list = make("privateChat");
    const NodePtr mine = item(300, 10);
    const NodePtr bubble = item(200, 80);
    bubble->setName("chat_bg");
    mine->addChild(bubble);
    mine->setUserData(scrollList::kIsMe, true);
    platform::engine::CapturedLines printed;
    const NodePtr broken = item(300, 10);  // no bubble image
    list->pushItem(mine);
    list->pushItem(broken);
    EXPECT_EQ(list->contentHeight, 110 + 30 + 12);
    EXPECT_TRUE(printed.contains("chat_bg"));
    EXPECT_EQ(mine->position().x, 485);
    EXPECT_EQ(broken->position().x, 14);
    EXPECT_EQ(broken->position().y, 500 - 100 - 12 - 110);
}

// A list refilled after clear gets the content and places it had: the blanks are kept.
TEST_F(scrollList_heights, aRefillAfterClearIsTheSameList) {
    const auto list = make("club", 1, 160, 20);
    std::vector<NodePtr> items;
    for (int i = 0; i < 6; ++i) items.push_back(item());
    for (const NodePtr& entry : items) list->pushItem(entry);
    const double content = list->contentHeight;
    std::vector<double> places;
    for (const NodePtr& entry : items) places.push_back(entry->position().y);
    list->clear();
    EXPECT_EQ(list->count, 0);
    EXPECT_FALSE(items[0]->parent());
    for (const NodePtr& entry : items) list->pushItem(entry);
    EXPECT_EQ(list->contentHeight, content);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->position().y, places[i]);
    EXPECT_EQ(list->contentHeight, 180 + 600 + 160);
    EXPECT_EQ(items[0]->position().y, 940 - 50 - 20);
}

TEST_F(scrollList_heights, aBatchIsLaidOutOnce) {
    const auto list = make();
    std::vector<NodePtr> items;
    for (int i = 0; i < 7; ++i) {
        items.push_back(item());
        list->pushItem(items.back(), true);
    }
    EXPECT_EQ(view->innerSize().height, 500);  // not yet
    list->resetAllChildPostion(true);
    EXPECT_EQ(view->innerSize().height, 730);
    EXPECT_EQ(items[6]->position().y, 730 - 650);
}

TEST_F(scrollList_heights, theViewGrowsByTheOffsetHeight) {
    struct Case {
        scrollList::OffsetHeight offset;
        double height;
    };
    globals::state().Screen = {640, 1136};
    const Case cases[] = {{{}, 500}, {40.0, 540}, {true, 676}, {false, 500}};
    for (const Case& c : cases) {
        view->setContentSize(500, 500);
        const auto list = scrollList::create(view, bar, barBg, 100, 0, c.offset);
        EXPECT_EQ(view->contentSize().height, c.height);
        EXPECT_EQ(barBg->contentSize().height, c.height);
    }
}

TEST_F(scrollList_heights, anItemPushedAtAnIndexTakesThatSlot) {
    const auto list = make();
    const NodePtr a = item(), b = item(), c = item();
    list->pushItem(a);
    list->pushItem(b);
    list->pushItemAtIndex(c, 1);
    EXPECT_EQ(list->slots, (std::vector<NodePtr>{c, a, b}));
    EXPECT_EQ(*b->userDataAs<int>(scrollList::kSlot), 3);
    EXPECT_EQ(c->position().y, 450);
    list->setTouchEnabled(true);
    EXPECT_TRUE(a->isTouchEnabled());
    list->removeScorll();
    EXPECT_FALSE(view->parent());
    EXPECT_FALSE(barBg->parent());
    list->pushItem(item());  // not usable any more, and harmless
    EXPECT_EQ(list->count, 3);
}

class scrollList_scrolling : public support::ListFixture {
protected:
    std::shared_ptr<scrollList::ScrollList> make() {
        scrollList::Host host;
        host.nextPage = [this](int page) { asked.push_back(page); };
        host.releasePageAndScroll = [this] { events.push_back("release"); };
        host.onScrollTouched = [this](const std::string& event, ui::ScrollView&) {
            events.push_back(event);
        };
        return scrollList::create(view, bar, barBg, 100, 0, {}, "", 1, std::move(host));
    }
    std::vector<int> asked;
    std::vector<std::string> events;
};

TEST_F(scrollList_scrolling, theBarFollowsTheViewAndFades) {
    const auto list = make();
    for (int i = 0; i < 10; ++i) list->pushItem(item());  // content 1030, travel 400 - 194.17
    const double travel = list->travel;
    scrollTo(0);
    EXPECT_DOUBLE_EQ(bar->position().y, 0);
    scrollTo(265);
    EXPECT_NEAR(bar->position().y, -0.5 * travel, 1e-9);
    scrollTo(530);
    EXPECT_NEAR(bar->position().y, -travel, 1e-9);
    EXPECT_EQ(barBg->opacity(), 255);
    advance(0.5);
    EXPECT_EQ(barBg->opacity(), 255);
    advance(0.25);
    EXPECT_NEAR(barBg->opacity(), 127.5, 5);
    scrollTo(100);  // restarts the wait
    EXPECT_EQ(barBg->opacity(), 255);
    advance(1.1);
    EXPECT_EQ(barBg->opacity(), 0);
}

TEST_F(scrollList_scrolling, withoutScrollDistanceTheBarStaysAtTheTop) {
    const auto list = make();
    bar->setPosition(0, -40);
    list->pushItem(item());
    EXPECT_EQ(bar->position().y, 0);
}

TEST_F(scrollList_scrolling, theViewsOtherEventsReachTheScreen) {
    const auto list = make();
    view->sendScrollEvent("onStopScroll");
    view->sendScrollEvent("pushDown");
    view->sendScrollEvent("forbid_pageview");
    EXPECT_EQ(events, (std::vector<std::string>{"release", "pushDown", "forbid_pageview"}));
}

// Items of pages 1 and 2: a page-2 item scrolled back into view asks for page 3 once.
TEST_F(scrollList_scrolling, thePageAfterTheLastIsAskedOnce) {
    const auto list = make();
    list->setIsOutDisplayEnabled(true);
    list->setPageEnabled(true);
    std::vector<NodePtr> items;
    for (int i = 0; i < 12; ++i) {
        items.push_back(item());
        items.back()->setUserData(scrollList::kPage, i < 6 ? 1 : 2);
        list->pushItem(items.back());
    }
    EXPECT_EQ(list->maxPage, 2);
    EXPECT_TRUE(asked.empty());  // layouts never ask
    EXPECT_FALSE(items[8]->isVisible());
    scrollTo(300);  // items 4 to 8 in view: 7 and 8 are page 2 and come back
    EXPECT_EQ(asked, (std::vector<int>{3}));
    EXPECT_TRUE(items[7]->isVisible());
    EXPECT_EQ(items[7]->opacity(), 0);  // fading in
    scrollTo(730);
    EXPECT_EQ(asked, (std::vector<int>{3}));
    advance(0.3);
    EXPECT_EQ(items[11]->opacity(), 255);
}

TEST_F(scrollList_scrolling, anItemPushedAtTheTopOfAnEmptyListSlidesInAtOnce) {
    const auto list = make();
    const NodePtr first = item();
    bool done = false;
    list->pushItemToTopWithCreateEffect(first, 0.2, 0.2, 0.07, [&] { done = true; });
    EXPECT_EQ(first->parent(), view->innerContainer().get());
    EXPECT_EQ(first->position().x, 640);
    EXPECT_EQ(first->position().y, 450);
    advance(0.2);
    EXPECT_EQ(first->position().x, 0);
    advance(0.07);
    EXPECT_NEAR(first->rotation(), 5, 1e-9);
    advance(0.07);
    EXPECT_NEAR(first->rotation(), -5, 1e-9);
    EXPECT_FALSE(done);
    advance(0.08);
    EXPECT_NEAR(first->rotation(), 0, 1e-9);
    EXPECT_TRUE(done);
}

TEST_F(scrollList_scrolling, anItemPushedAtTheTopTakesSlotOneAfterTheOthersMove) {
    const auto list = make();
    const NodePtr a = item();
    const NodePtr b = item();
    list->pushItem(a);
    list->pushItem(b);
    const NodePtr top = item();
    view->addChild(top);
    list->pushItemToTopWithCreateEffect(top, 0.1, 0.2, 0.07);
    advance(0.1);
    EXPECT_EQ(a->position().y, 350);  // one slot further down
    EXPECT_EQ(b->position().y, 250);
    EXPECT_EQ(list->count, 2);
    advance(0.12);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(list->slots[0], top);
    EXPECT_EQ(*a->userDataAs<int>(scrollList::kSlot), 2);
    EXPECT_EQ(*b->userDataAs<int>(scrollList::kSlot), 3);
    EXPECT_GT(top->position().x, 0);  // sliding in from the right
    advance(0.3);
    EXPECT_EQ(top->position().x, 0);
    EXPECT_EQ(top->position().y, 450);
    EXPECT_EQ(a->position().y, 350);
}

}  // namespace

namespace {

// The invitation list asks for its next page while the visibility pass walks the rows, and the
// answer comes at once: rows added (the row list grows and moves in memory) or the list cleared
// under the pass. The pass finishes on the rows it started with.
TEST_F(scrollList_scrolling, rowsAddedOrClearedByTheNextPageDuringThePassAreSafe) {
    for (bool clearInstead : {false, true}) {
        SCOPED_TRACE(clearInstead ? "cleared" : "rows added");
        restart();
        std::shared_ptr<scrollList::ScrollList> list;
        scrollList::Host host;
        host.nextPage = [&](int page) {
            asked.push_back(page);
            if (clearInstead) return list->clear();
            for (int i = 0; i < 40; ++i) {
                const NodePtr row = item();
                row->setUserData(scrollList::kPage, page);
                list->pushItem(row);
            }
        };
        list = scrollList::create(view, bar, barBg, 100, 0, {}, "", 1, std::move(host));
        list->setIsOutDisplayEnabled(true);
        list->setPageEnabled(true);
        for (int i = 0; i < 12; ++i) {
            const NodePtr row = item();
            row->setUserData(scrollList::kPage, i < 6 ? 1 : 2);
            list->pushItem(row);
        }
        asked.clear();
        scrollTo(300);  // page-2 rows come back into view: page 3 is asked for
        EXPECT_EQ(asked, std::vector<int>{3});
        EXPECT_EQ(list->count, clearInstead ? 0 : 52);
    }
}

// A list made without its view, bar or bar background says so and works without it.
TEST_F(scrollList_scrolling, aMissingViewBarOrBackgroundIsPrintedAndLeftOut) {
    struct Case {
        const char* missing;
        bool view, bar, barBg;
        const char* printed;
    };
    const Case cases[] = {
        {"view", false, true, true, "without a scroll view"},
        {"bar", true, false, true, "without its bar"},
        {"bar background", true, true, false, "without its bar background"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        restart();
        platform::engine::CapturedLines printed;
        const auto list = scrollList::create(c.view ? view : nullptr, c.bar ? bar : nullptr,
                                             c.barBg ? barBg : nullptr, 100, 0, {}, "", 1, {});
        ASSERT_TRUE(list);
        EXPECT_TRUE(printed.contains(c.printed)) << printed.joined();
        for (int i = 0; i < 10; ++i) list->pushItem(item());
        if (c.view) scrollTo(300);
        EXPECT_EQ(list->count, c.view ? 10 : 0);
    }
}

}  // namespace
