/*
 * Drives a carousel of entries by steps, taps, swipes and its own timer, and checks which entries
 * own a widget and where those widgets stand. The fixture hands the carousel a render function
 * that makes numbered squares, so a test can follow an entry by its index, its event name or its
 * x. Time moves only through advance(): reading right after a step shows the animation's start,
 * and a further second shows the row at rest. Selection changes at once with the step, while
 * positions, visibility and touch follow later.
 */
#include "widget/coverFlow.h"

#include <gtest/gtest.h>

#include "logic/event.h"
#include "pickerFixture.h"
#include "platform/engine/touch.h"

namespace coverFlow = widget::coverFlow;
namespace ui = platform::engine::ui;
namespace touch = platform::engine::ui::testing;
using platform::engine::Vec2;

namespace {

class coverFlow_carousel : public support::PickerFixture {
protected:
    // Three slots 140 apart around (285, 225); entry i's widget has the event id "e<i>" and the
    // page given.
    void make(int n, bool wrap, int page = 0) {
        // The page callback only records what was asked, so a test can count requests as well as
        // see their numbers.
        flow = coverFlow::create(panel, {[this](int p) { asked.push_back(p); }}, 285, 225, 140,
                                 3, wrap);
        // Set before the first push, so that whichever entry gets a slot can be built. Entries
        // outside the slots keep a null obj.
        flow->renderFunc = [this, page](coverFlow::Entry& entry) {
            entry.obj = square(100);
            entry.obj->setUserData(coverFlow::kEventId,
                                   std::string("e") + std::to_string(entry.coverFlowIndex));
            // Page 0 leaves the key unset, which keeps paging out of the tests that don't ask for
            // it.
            if (page > 0) entry.obj->setUserData(coverFlow::kPage, page);
            ++built;
        };
        for (int i = 0; i < n; ++i) flow->pushItem(std::make_shared<coverFlow::Entry>());
        advance(1);
    }
    // Indexes are 1-based like middleIndex: widgetOf(1) reads list[0]. The result is null for an
    // entry that has no widget at the moment.
    ui::WidgetPtr widgetOf(int index) { return flow->list[index - 1]->obj; }
    // Entry index -> x of its widget, for the built ones.
    std::vector<std::pair<int, double>> shown() {
        std::vector<std::pair<int, double>> xs;
        for (const auto& entry : flow->list)
            if (entry->obj) xs.emplace_back(entry->coverFlowIndex, entry->obj->position().x);
        return xs;
    }
    // Listeners for different names share the one counter, so a test that needs separate counts
    // must not listen twice.
    void events(const std::string& name) {
        logic::event::listen(name, [this](const std::vector<Json>&) { ++heard; });
    }

    std::shared_ptr<coverFlow::CoverFlow> flow;
    std::vector<int> asked;
    // restart() does not reset the counters or asked; they start at zero because gtest constructs
    // a new fixture for each test.
    int built = 0;
    int heard = 0;
};

using Shown = std::vector<std::pair<int, double>>;

TEST_F(coverFlow_carousel, threeSlotsAroundTheCentre) {
    make(3, false);
    EXPECT_EQ(flow->middleIndex, 2);
    // The centre is 285 and the spacing 140, so the slots are 285 - 140 = 145, 285 and 285 + 140 =
    // 425. The middle one is full size and drawn above its neighbours.
    const double xs[] = {145, 285, 425};
    const double scales[] = {0.85, 1, 0.85};
    const int zs[] = {1, 2, 1};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(widgetOf(i)->position().x, xs[i - 1]);
        EXPECT_EQ(widgetOf(i)->position().y, 225);
        EXPECT_DOUBLE_EQ(widgetOf(i)->scaleX(), scales[i - 1]);
        EXPECT_EQ(widgetOf(i)->localZOrder(), zs[i - 1]);
        EXPECT_TRUE(widgetOf(i)->isVisible());
        EXPECT_TRUE(widgetOf(i)->isTouchEnabled());
    }
}

TEST_F(coverFlow_carousel, aStepForwardsSendsTheLeftOneThroughTheCentreAndBuildsTheArrival) {
    make(5, false);
    events("COVER_FLOW_ADDEDe4");
    // Kept here because the entry drops its pointer as soon as the step starts, while the widget
    // itself still has to travel out.
    const ui::WidgetPtr leaving = widgetOf(1);
    flow->next();
    EXPECT_EQ(flow->middleIndex, 3);
    EXPECT_EQ(flow->list[0]->obj, nullptr);
    EXPECT_EQ(leaving->localZOrder(), 0);
    EXPECT_EQ(heard, 1);
    // Entry 4 is built at the start of the step but stays hidden at half size until the leaving
    // widget has reached the centre and been removed.
    const ui::WidgetPtr arriving = widgetOf(4);
    ASSERT_TRUE(arriving);
    EXPECT_FALSE(arriving->isVisible());
    EXPECT_DOUBLE_EQ(arriving->scaleX(), 0.5);
    advance(0.28);
    EXPECT_EQ(arriving->position().x, 285);  // still waiting at the centre
    EXPECT_FALSE(arriving->isVisible());
    EXPECT_NEAR(leaving->position().x, 285, 25);
    advance(0.05);
    EXPECT_EQ(leaving->parent(), nullptr);
    EXPECT_TRUE(arriving->isVisible());
    advance(0.5);
    EXPECT_EQ(shown(), (Shown{{2, 145}, {3, 285}, {4, 425}}));
    // Entries 1 to 3 were built by make() and entry 4 by the step; entry 5 never came into a slot.
    EXPECT_EQ(built, 4);
}

TEST_F(coverFlow_carousel, theMovingWidgetTakesTouchesFromItsSecondLeg) {
    make(5, false);
    flow->next();
    // Entry 3 travels from 425 to 285 in two legs that meet at 285 + 40 = 325. Touch comes back
    // once it is past that point, before the move has ended.
    const ui::WidgetPtr middle = widgetOf(3);
    EXPECT_FALSE(middle->isTouchEnabled());
    advance(0.2);
    EXPECT_FALSE(middle->isTouchEnabled());
    EXPECT_GT(middle->position().x, 325);  // first leg: from the right to 40 px short
    advance(0.15);
    EXPECT_TRUE(middle->isTouchEnabled());
    EXPECT_NEAR(middle->position().x, 318, 4);
}

// Without wrapping no step goes past an end; with it the row runs round.
TEST_F(coverFlow_carousel, endsOfTheRow) {
    make(4, false);
    // The steps follow each other with no time between them, so the second one also meets a row
    // that is still moving.
    flow->previous();
    flow->previous();
    EXPECT_EQ(flow->middleIndex, 1);
    flow->previous();
    EXPECT_EQ(flow->middleIndex, 1);
    advance(1);
    EXPECT_EQ(shown(), (Shown{{1, 285}, {2, 425}}));

    restart();
    make(4, true);
    // From 2 back to 1, whose left neighbour is now the last entry: 4 at 145. The next step back
    // makes 4 the middle, with 3 on its left and 1 on its right.
    flow->previous();
    advance(1);
    EXPECT_EQ(flow->middleIndex, 1);
    EXPECT_EQ(shown(), (Shown{{1, 285}, {2, 425}, {4, 145}}));
    flow->previous();
    advance(1);
    EXPECT_EQ(flow->middleIndex, 4);
    EXPECT_EQ(shown(), (Shown{{1, 425}, {3, 145}, {4, 285}}));
    // Two steps in a row across the seam, 4 to 1 to 2, must settle just as single steps do.
    flow->next();
    flow->next();
    advance(1);
    EXPECT_EQ(flow->middleIndex, 2);
    EXPECT_EQ(shown(), (Shown{{1, 145}, {2, 285}, {3, 425}}));
}

TEST_F(coverFlow_carousel, aShortWrappingRowShowsEachEntryOnce) {
    struct Case {
        int entries;
        int steps;  // forwards; negative: backwards
    };
    // With two entries the same one is both left and right neighbour, and with three the entry
    // leaving on one side is the one arriving on the other. Both directions are covered, as is a
    // lone entry that is its own neighbour.
    const Case cases[] = {{1, 3}, {2, 1}, {2, 3}, {2, -2}, {3, 4}, {3, -1}};
    for (const Case& c : cases) {
        restart();
        make(c.entries, true);
        for (int i = 0; i < std::abs(c.steps); ++i) {
            if (c.steps > 0)
                flow->next();
            else
                flow->previous();
            advance(1);
        }
        const Shown xs = shown();
        EXPECT_EQ(static_cast<int>(xs.size()), c.entries) << c.entries << " " << c.steps;
        // Counting the panel's children catches a leaving widget that was never removed, which
        // shown() can't see because its entry no longer points to it.
        EXPECT_EQ(panel->children().size(), static_cast<std::size_t>(c.entries));
        for (const auto& [index, x] : xs) {
            EXPECT_TRUE(x == 145 || x == 285 || x == 425) << index << " at " << x;
            for (const auto& [other, otherX] : xs) {
                if (other == index) continue;
                EXPECT_NE(x, otherX) << c.entries << " " << c.steps;
            }
        }
        EXPECT_EQ(widgetOf(flow->middleIndex)->position().x, 285);
    }
}

TEST_F(coverFlow_carousel, tapsAndSwipes) {
    make(5, false);
    events("COVER_FLOW_CLICKe2");
    // a slow drag, every move under 30 px, is a tap on the middle
    const Vec2 middle = touch::centreOf(*widgetOf(2));
    // 40 px in 4 moves is 10 px a move, so it counts as a tap; the same distance in one move
    // further down is a swipe.
    touch::drag(middle, {middle.x + 40, middle.y}, 4);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(flow->middleIndex, 2);
    // a swipe to the left steps forwards, one to the right backwards, also from the background
    touch::drag(middle, {middle.x - 40, middle.y}, 1);
    EXPECT_EQ(flow->middleIndex, 3);
    advance(1);
    // The squares reach from y 175 to 275 at full size, so y 400 touches the panel alone. 80 px in
    // 2 moves gives 40 a move, enough for a swipe.
    touch::drag(Vec2{285, 400}, {365, 400}, 2);
    EXPECT_EQ(flow->middleIndex, 2);
    advance(1);
    EXPECT_EQ(heard, 1);
    // a tap on the background is nothing
    touch::drag(Vec2{285, 400}, {285, 400}, 1);
    EXPECT_EQ(flow->middleIndex, 2);
    // the neighbours step towards themselves
    touch::tap(*widgetOf(1));
    EXPECT_EQ(flow->middleIndex, 1);
    advance(1);
    touch::tap(*widgetOf(2));
    EXPECT_EQ(flow->middleIndex, 2);
}

TEST_F(coverFlow_carousel, theRightNeighbourAsksForTheNextPageOnce) {
    // Every entry carries page 1, so both right-hand taps would ask for page 2; the second must
    // find it already asked.
    make(6, false, 1);
    touch::tap(*widgetOf(3));
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(flow->middleIndex, 3);
    advance(1);
    touch::tap(*widgetOf(4));
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(flow->middleIndex, 4);
    advance(1);
    touch::tap(*widgetOf(3));  // the left neighbour asks nothing
    EXPECT_EQ(asked, std::vector<int>{2});
}

TEST_F(coverFlow_carousel, selfSteppingEveryFiveSecondsInTheLastDirection) {
    make(6, true);
    flow->autoSwitch();
    advance(4.9);
    EXPECT_EQ(flow->middleIndex, 2);
    advance(0.2);
    EXPECT_EQ(flow->middleIndex, 3);
    advance(3);
    // 3.1 s of the current wait have passed here. Were the wait not started again, a step would
    // fall 1.9 s later, inside the 4.9 s that must stay quiet.
    flow->previous();  // by hand: backwards from now on, and the wait starts again
    EXPECT_EQ(flow->middleIndex, 2);
    advance(4.9);
    EXPECT_EQ(flow->middleIndex, 2);
    advance(0.2);
    EXPECT_EQ(flow->middleIndex, 1);
    advance(5);
    EXPECT_EQ(flow->middleIndex, 6);

    // Taken before clear() empties the list, so their parents can still be checked. The last step
    // began about 0.1 s ago, so clear() also has to end a running animation.
    const std::vector<ui::WidgetPtr> widgets = {widgetOf(5), widgetOf(6), widgetOf(1)};
    flow->clear();
    EXPECT_TRUE(flow->list.empty());
    EXPECT_FALSE(flow->renderFunc);
    EXPECT_TRUE(panel->children().empty());
    for (const ui::WidgetPtr& widget : widgets) EXPECT_EQ(widget->parent(), nullptr);
    // Longer than two waits, so a timer that survived clear() would show itself.
    advance(11);
    EXPECT_EQ(flow->middleIndex, 0);
    EXPECT_EQ(panel->runningActionCount(), 0u);
}

}  // namespace
