// The opening picture story: the pictures in the view, the button's 31 s timer and what a touch or
// a scroll does to it, the three passes of the two hands, the button's start of the tutorial
// battle, and what the screen leaves behind when it closes.
#include "scene/gamePlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "support/pictures.h"
#include "toolFixture.h"

namespace {

namespace plot = scene::gamePlot;
namespace ui = platform::engine::ui;
using platform::engine::Vec2;

// Opens the story on a staged root and reads its widgets through the screen's own state, so at()
// and view() can be used only while that state holds them.
class PlotFixture : public support::ToolFixture {
protected:
    // The screen size is set before the root is staged and the story created, because the layout
    // is worked out from the height. The root stays with the fixture, so a test can look at what
    // is left under it after the story closes.
    void open(double height = support::realScreen().height) {
        screen(height);
        root = stagedRoot();
        plot::create(root);
        ASSERT_TRUE(plot::isOpen());
    }
    static ui::WidgetPtr at(const std::string& path) { return plot::state().widget.at(path)->obj; }
    // The visible and touch flags are compared on every call, so each look at the button also
    // checks that a hidden one takes no touches.
    static bool buttonShown() {
        const ui::WidgetPtr button = at("btnNext");
        EXPECT_EQ(button->isVisible(), button->isTouchEnabled()) << "shown means it takes touches";
        return button->isVisible();
    }
    static std::shared_ptr<ui::ScrollView> view() {
        return plot::state().widget.at("scroll")->objAs<ui::ScrollView>();
    }
    platform::engine::NodePtr root;
};

class gamePlot_pictures : public PlotFixture {};

TEST_F(gamePlot_pictures, theFourPicturesStandInOneColumnFromTheTop) {
    open(1136);
    const auto scroll = view();
    EXPECT_DOUBLE_EQ(scroll->contentSize().height, 1136) << "grown by the extra height";
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const ui::WidgetPtr picture = at("scroll/img" + std::to_string(n));
        EXPECT_EQ(picture->texture(), "new_img/new_img_0" + std::to_string(n) + ".jpg");
        // Each 960 high, the first at the top of the view.
        const auto bounds = picture->worldBounds();
        // On a 1136 high screen the tops stand at 1136, 176, -784 and -1744 for pictures 1 to 4,
        // each one picture height below the last with no gap between them.
        EXPECT_DOUBLE_EQ(bounds.y + bounds.height, 1136 - 960.0 * (n - 1));
    }
    // Scrolling is what could bring the bar up, so the content is moved before the bar is looked
    // at. An opacity of up to 1 counts as hidden.
    scroll->setInnerPosition({0, -1500});
    const ui::WidgetPtr bar = at("scroll_bg");
    EXPECT_TRUE(!bar->isVisible() || bar->opacity() <= 1)
        << "the view's own handler never shows the list's bar";
    const auto button = std::dynamic_pointer_cast<ui::Button>(at("btnNext"));
    EXPECT_DOUBLE_EQ(button->titleOffset().y, 2);
}

class gamePlot_button : public PlotFixture {};

TEST_F(gamePlot_button, untouchedItShowsAfter31Seconds) {
    open();
    EXPECT_FALSE(buttonShown());
    // The two steps bracket the limit: 30.9 s is just short of it and 31.1 s just past it.
    advance(30.9);
    EXPECT_FALSE(buttonShown());
    advance(0.2);
    EXPECT_TRUE(buttonShown());
}

TEST_F(gamePlot_button, aTouchOrScrollBeforeThenShowsItOnlyAtTheBottom) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; view() can be
        // called in them since it is static.
        void (*act)();
    };
    const Case cases[] = {
        {"a touch",
         [] {
             // Press and release come without a move between them, so this case shows that a touch
             // cancels the timer even when nothing scrolls.
             ui::testing::press(Vec2{320, 480});
             ui::testing::release();
         }},
        {"a scroll",
         [] {
             view()->setInnerPosition({0, -2000});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh start, or the cancelled timer of the first would carry over into
        // the second.
        restart();
        open();
        advance(5);
        c.act();
        // 45 s have passed since the opening, well beyond the 31 s at which an untouched button
        // shows. From here on only the scroll position decides: shown at the bottom, hidden away
        // from it, shown again on return.
        advance(40);
        EXPECT_FALSE(buttonShown()) << "the timer was cancelled";
        view()->jumpToBottom();
        EXPECT_TRUE(buttonShown());
        view()->setInnerPosition({0, -300});
        EXPECT_FALSE(buttonShown());
        view()->jumpToBottom();
        EXPECT_TRUE(buttonShown());
    }
}

TEST_F(gamePlot_button, itsReleaseStartsTheTutorialBattle) {
    open();
    advance(31.1);
    // Capturing begins after the opening and just before the tap, so the lines looked at are those
    // the tap and the two frames after it produce.
    platform::engine::CapturedLines lines;
    ASSERT_TRUE(ui::testing::tap(*at("btnNext")));
    frames(2);
    // The packaged tables hold the tutorial's badge and monsters: the battle is built and, on the
    // next tick, asks for its view, which this fixture has not installed.
    EXPECT_FALSE(lines.contains("tutorial battle refused"));
    EXPECT_TRUE(lines.contains("no battle view is installed")) << lines.joined();
}

class gamePlot_hands : public PlotFixture {};

TEST_F(gamePlot_hands, twoHandsRestBesideEachOtherTurnedOverTheScreen) {
    for (const double height : {960.0, 1136.0}) {
        SCOPED_TRACE(height);
        restart();
        open(height);
        // The hands keep to the middle of the extra height: y is 280 on a 960 high screen and 368
        // on one of 1136, where half of the extra 176 is added.
        const double y0 = 280 + (height - 960) / 2;
        const auto& s = plot::state();
        ASSERT_TRUE(s.pressHand && s.swipeHand);
        EXPECT_EQ(s.pressHand->texture(), "Image/shouzhi01.png");
        EXPECT_EQ(s.swipeHand->texture(), "Image/shouzhi02.png");
        for (const auto& [hand, x] :
             {std::pair{s.pressHand, 380.0}, std::pair{s.swipeHand, 320.0}}) {
            // The centre comes from the world bounds, so the check holds whatever anchor the
            // turned hand has.
            const auto bounds = hand->worldBounds();
            EXPECT_DOUBLE_EQ(bounds.x + bounds.width / 2, x);
            EXPECT_DOUBLE_EQ(bounds.y + bounds.height / 2, y0);
            EXPECT_DOUBLE_EQ(hand->rotation(), -90);
            EXPECT_EQ(hand->localZOrder(), plot::kHandZ);
        }
    }
}

TEST_F(gamePlot_hands, eachPassPressesThenSwipesUpAndAfterTheThirdTheHandsAreGone) {
    open();
    const double rest = 280 + (globals::state().Screen.height - 960) / 2;  // the swipe's start
    // The state drops its hands after the third pass. These pointers keep the nodes alive so that
    // their missing parents can still be checked.
    const auto press = plot::state().pressHand;
    const auto swipe = plot::state().swipeHand;
    advance(0.25);
    EXPECT_GT(press->opacity(), 0);
    EXPECT_LT(press->position().x, 380);
    EXPECT_DOUBLE_EQ(swipe->opacity(), 0);
    support::savePicture(*root->parent(), "pressing");
    advance(0.5);  // the press ended at 0.5 s: the swipe runs
    EXPECT_DOUBLE_EQ(press->opacity(), 0);
    EXPECT_DOUBLE_EQ(press->position().x, 380);
    EXPECT_DOUBLE_EQ(swipe->opacity(), 255);
    EXPECT_GT(swipe->position().y, rest);
    // This stands at 1.95 s. A pass takes 1.8 s (0.5 s press, 1 s up, 0.3 s out), so the second
    // one is pressing and the swiping hand is back at its start.
    advance(1.2);  // 1 s up and 0.3 s out from 0.5 s: the second pass has begun
    EXPECT_EQ(plot::state().passes, 1);
    EXPECT_DOUBLE_EQ(swipe->position().y, rest);
    // 1.95 s and 3.6 s make 5.55 s, just past the end of the third pass at 5.4 s.
    advance(2 * 1.8);
    EXPECT_EQ(plot::state().passes, 3);
    EXPECT_FALSE(plot::state().pressHand);
    EXPECT_FALSE(press->parent());
    EXPECT_FALSE(swipe->parent());
}

class gamePlot_exit : public PlotFixture {};

TEST_F(gamePlot_exit, closedItLeavesNoHandTimerOrRoot) {
    open();
    const auto press = plot::state().pressHand;
    const platform::engine::NodePtr screenRoot = plot::state().this_;
    plot::exit();
    EXPECT_FALSE(plot::isOpen());
    EXPECT_FALSE(screenRoot->parent());
    EXPECT_FALSE(press->parent());
    // The test's own pointer keeps the hand alive after exit, so an action not stopped would still
    // be counted on it.
    EXPECT_EQ(press->runningActionCount(), 0u);
    EXPECT_FALSE(plot::state().timerRunning);
    EXPECT_FALSE(plot::state().list);
    // Long enough for the 31 s timer and the three passes of the hands to have run out, had any of
    // them outlived the exit; whatever they put under the root would be found below.
    advance(40);
    EXPECT_TRUE(root->children().empty());
}

}  // namespace
