/*
 * Sends fingers at a running scene and checks which widget takes each touch and what its listener
 * hears. The fixture puts a touch group on the scene and the scene on the shared director; a test
 * adds widgets, plays a gesture and compares the log of events. The helpers aim at a place on the
 * screen and return the widget that took the touch, which may be another than the one aimed at, or
 * null. One touch is followed at a time, so a press has to be released before the next one can
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/touch.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::engine;
using namespace platform::engine::ui;
namespace t = platform::engine::ui::testing;

// A running scene with one full-screen touch group, and widgets that record what they hear.
class touch_dispatch : public support::FreshPlatform {
protected:
    // An override replaces the base SetUp, so that one has to be called by hand. It goes first,
    // before the scene is handed to the shared Director.
    void SetUp() override {
        FreshPlatform::SetUp();
        scene = Node::create(NodeKind::Scene, "scene");
        group = TouchGroup::create("group");
        scene->addChild(group);
        Director::instance().replaceScene(scene, 0);
    }

    // Builds a widget with touch on whose listener adds "name:event" to heard. The area's x and y
    // are the position in the parent, so a recorder put inside a panel moves with it.
    WidgetPtr recorder(NodeKind kind, const std::string& name, Rect area) {
        WidgetPtr widget = Widget::create(kind, name);
        widget->setContentSize(area.width, area.height);
        widget->setPosition(area.x, area.y);
        widget->setTouchEnabled(true);
        // The name is captured by value because the parameter is a reference that may be gone when
        // a touch arrives. Capturing this ties the listener to the fixture, which owns both the
        // log and the scene.
        widget->addTouchEventListener([this, name](TouchEvent event, const Touch&) {
            heard.push_back(name + ":" + touchEventName(event));
        });
        return widget;
    }

    NodePtr scene;
    std::shared_ptr<TouchGroup> group;
    // Events of all recorders in the order they were delivered. A test that plays more than one
    // gesture clears it between them if it compares the whole list.
    std::vector<std::string> heard;
};

TEST_F(touch_dispatch, dimmerOverAButtonTakesTheTapUntilItsTouchIsOff) {
    WidgetPtr button = recorder(NodeKind::Button, "button", {100, 100, 100, 50});
    WidgetPtr dimmer = recorder(NodeKind::Layout, "dimmer", {0, 0, 640, 960});
    group->addWidget(button);
    group->addWidget(dimmer, 1);
    // The tap lands where the button is, but the dimmer covers that spot and was added with the
    // higher order 1, so it takes the touch and the button hears nothing.
    EXPECT_EQ(t::tap(*button), dimmer.get());
    EXPECT_EQ(heard, (std::vector<std::string>{"dimmer:pushDown", "dimmer:releaseUp"}));
    heard.clear();
    // With its touch off the dimmer is still there and still in front, but the touch passes
    // through it to the button.
    dimmer->setTouchEnabled(false);
    EXPECT_EQ(t::tap(*button), button.get());
    EXPECT_EQ(heard, (std::vector<std::string>{"button:pushDown", "button:releaseUp"}));
}

TEST_F(touch_dispatch, hiddenParentsOffGroupsAndDisabledWidgetsTakeNothing) {
    auto panel = Layout::create("panel");
    panel->setContentSize(640, 960);
    WidgetPtr button = recorder(NodeKind::Button, "button", {100, 100, 100, 50});
    panel->addChild(button);
    group->addWidget(panel);

    // Each switch is turned back on before the next is turned off, so every null below has a
    // single cause. The last tap proves that the button works once all of them are on.
    panel->setVisible(false);
    EXPECT_EQ(t::tap(*button), nullptr);
    panel->setVisible(true);
    group->setTouchEnabled(false);
    EXPECT_EQ(t::tap(*button), nullptr);
    group->setTouchEnabled(true);
    button->setEnabled(false);
    EXPECT_EQ(t::tap(*button), nullptr);
    button->setEnabled(true);
    EXPECT_EQ(t::tap(*button), button.get());
    // Widgets straight on the scene take touches too.
    WidgetPtr loose = recorder(NodeKind::Widget, "loose", {400, 400, 50, 50});
    scene->addChild(loose, 5);
    EXPECT_EQ(t::tap(*loose), loose.get());
}

TEST_F(touch_dispatch, clippingAncestorHidesWhatLiesOutsideIt) {
    auto clip = Layout::create("clip");
    clip->setContentSize(100, 100);
    clip->setClippingEnabled(true);
    WidgetPtr wide = recorder(NodeKind::Widget, "wide", {0, 0, 300, 100});
    clip->addChild(wide);
    group->addWidget(clip);
    // The point lies inside both the clipping layout and the widget, so this press shows that the
    // widget can be touched at all.
    EXPECT_EQ(t::press(Vec2{50, 50}), wide.get());
    // The finger must be lifted here: a second press while one is down gives null anyway, and the
    // check below would then prove nothing.
    t::release();
    // At x 250 the point is inside the widget, which is 300 wide, but outside its clipping parent,
    // which ends at 100.
    EXPECT_EQ(t::press(Vec2{250, 50}), nullptr);
}

TEST_F(touch_dispatch, releaseOutsideIsCancelUpAndMovesAreDelivered) {
    WidgetPtr button = recorder(NodeKind::Button, "button", {100, 100, 100, 50});
    group->addWidget(button);
    t::press(*button);
    touchMoved({160, 130});
    // The button spans 100 to 200 across and 100 to 150 up, so the finger is lifted well outside
    // it. The widget that took the press still gets the end of the touch, as a cancelUp.
    t::release(Vec2{500, 500});
    EXPECT_EQ(heard, (std::vector<std::string>{"button:pushDown", "button:move", "button:cancelUp"}));
}

TEST_F(touch_dispatch, everyEventCarriesWhereTheFingerIsAndWhereItStarted) {
    // The recorder leaves out the touch itself, so this test sets up its own listener to write
    // down both positions.
    WidgetPtr button = Widget::create(NodeKind::Button, "button");
    button->setContentSize(100, 50);
    button->setPosition(100, 100);
    button->setTouchEnabled(true);
    std::vector<std::string> seen;
    button->addTouchEventListener([&seen](TouchEvent event, const Touch& touch) {
        const auto at = [](Vec2 p) {
            return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
        };
        seen.push_back(std::string(touchEventName(event)) + " at " + at(touch.location) +
                       " from " + at(touch.startLocation));
    });
    group->addWidget(button);
    touchBegan({110, 120});
    touchMoved({150, 130});
    touchEnded({160, 140});
    // The second gesture has no move between press and lift and still ends in cancelUp: where the
    // finger is lifted decides it. The start has to be the new press, not something kept from the
    // first gesture.
    touchBegan({110, 120});
    touchEnded({500, 500});
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "pushDown at 110,120 from 110,120", "move at 150,130 from 110,120",
                        "releaseUp at 160,140 from 110,120", "pushDown at 110,120 from 110,120",
                        "cancelUp at 500,500 from 110,120"}));
}

TEST_F(touch_dispatch, rowDraggedInAScrollViewEndsCancelUpWhileTheViewScrolls) {
    auto view = ScrollView::create("list");
    view->setContentSize(300, 400);
    view->setTouchEnabled(true);
    view->setInnerSize({300, 1000});
    view->jumpToTop();
    // The view shows 400 of 1000, so at the top the inner container stands at 400 - 1000 = -600.
    // The row at 900 then appears at 300 inside the view, where a finger can reach it.
    WidgetPtr row = recorder(NodeKind::Layout, "row", {0, 900, 300, 100});
    view->addChild(row);
    group->addWidget(view);
    std::vector<std::string> viewEvents;
    view->addEventListener(
        [&](const std::string& event, ScrollView&) { viewEvents.push_back(event); });
    const double before = view->innerContainer()->position().y;

    // Finger up 31 px: the content follows it from where the finger went down.
    EXPECT_EQ(t::drag(*row, {0, 31}, 4), row.get());
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "row:pushDown");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "row:move"), 4);
    // The row moves by the same 31 as the finger, so the finger has not left it. It is the
    // scrolling that turns the end of the touch into cancelUp, which keeps a drag from counting as
    // a tap.
    EXPECT_EQ(heard.back(), "row:cancelUp");
    // The container goes from -600 to -569, the full 31, with no part of the way lost before
    // scrolling sets in.
    EXPECT_DOUBLE_EQ(view->innerContainer()->position().y, before + 31);
    EXPECT_NE(std::find(viewEvents.begin(), viewEvents.end(), "onScroll"), viewEvents.end());
    EXPECT_EQ(viewEvents.front(), "pushDown");
    EXPECT_EQ(viewEvents.back(), "onStopScroll");
    // Down past the top edge: clamped there.
    t::drag(*row, {0, -100}, 4);
    // The drag alone would lead to -569 - 100 = -669, which is past the top; the container stops
    // at -600, where it began.
    EXPECT_DOUBLE_EQ(view->innerContainer()->position().y, before);
}

TEST_F(touch_dispatch, smallMoveInAScrollViewStillReleasesUp) {
    auto view = ScrollView::create("list");
    view->setContentSize(300, 400);
    view->setTouchEnabled(true);
    view->setInnerSize({300, 1000});
    // A new view shows the top of its content.
    WidgetPtr row = recorder(NodeKind::Layout, "row", {0, 900, 300, 100});
    view->addChild(row);
    group->addWidget(view);
    // A total of 9 is small enough to remain a tap, while the 31 of the test above scrolls. The
    // limit lies somewhere between, and neither test fixes it.
    EXPECT_EQ(t::drag(*row, {0, 9}, 3), row.get());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "row:releaseUp");
    EXPECT_DOUBLE_EQ(view->innerContainer()->position().y, -600);  // unchanged
}

TEST_F(touch_dispatch, secondFingerWhileOneIsDownIsNotSeen) {
    WidgetPtr a = recorder(NodeKind::Button, "a", {0, 0, 100, 100});
    WidgetPtr b = recorder(NodeKind::Button, "b", {200, 0, 100, 100});
    group->addWidget(a);
    group->addWidget(b);
    EXPECT_EQ(t::press(*a), a.get());
    // The second press is in the clear over b, so the null comes from the first finger still being
    // down. The release that follows belongs to a.
    EXPECT_EQ(t::press(*b), nullptr);
    EXPECT_EQ(t::release(), a.get());
    EXPECT_EQ(heard, (std::vector<std::string>{"a:pushDown", "a:releaseUp"}));
}

TEST_F(touch_dispatch, widgetRemovedByItsListenerGetsNothingMore) {
    // The group holds the only reference: the listener frees the widget it runs for.
    WidgetPtr button = Widget::create(NodeKind::Button, "button");
    button->setContentSize(100, 100);
    button->setTouchEnabled(true);
    int calls = 0;
    // The listener holds a plain pointer on purpose. A shared one would make the widget own itself
    // through its own listener, and it could not be freed.
    Widget* raw = button.get();
    button->addTouchEventListener([&calls, raw](TouchEvent, const Touch&) {
        // Counting comes first and the removal last, since nothing may be read through raw once
        // the widget may be gone.
        ++calls;
        raw->removeFromParent();
    });
    group->addWidget(button);
    // The weak pointer watches the widget without keeping it alive. The test gives up its own
    // reference next, so whatever still holds the widget shows in the last check.
    const std::weak_ptr<Node> weak = button;
    button.reset();
    EXPECT_EQ(touchBegan({50, 50}), nullptr);  // it left the scene during its own "pushDown"
    touchEnded({50, 50});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(touch_dispatch, throwingListenerIsGuarded) {
    std::vector<std::string> errors;
    // The hook refers to a local list, so the previous hook has to be put back before this test
    // ends.
    const ErrorHook previous = setErrorHook([&](const std::string& message) {
        errors.push_back(message);
    });
    WidgetPtr button = Widget::create(NodeKind::Button, "button");
    button->setContentSize(100, 100);
    button->setTouchEnabled(true);
    button->addTouchEventListener([](TouchEvent, const Touch&) { throw std::runtime_error("boom"); });
    group->addWidget(button);
    EXPECT_EQ(t::tap(*button), button.get());
    // The tap makes two calls, pushDown and releaseUp, and both throw. Two errors show that the
    // first one did not stop the second event, and the next check that the touch did not remain
    // open.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(touchActive());
    setErrorHook(previous);
}

TEST_F(touch_dispatch, holdKeepsTheFingerDownForTheTime) {
    WidgetPtr button = recorder(NodeKind::Button, "button", {0, 0, 100, 100});
    group->addWidget(button);
    const double start = Director::instance().elapsed();
    EXPECT_EQ(t::hold(*button, 1.0), button.get());
    // The time is the director's own, not that of the wall clock. The small tolerance allows for
    // rounding when time is added up in steps.
    EXPECT_NEAR(Director::instance().elapsed() - start, 1.0, 1e-9);
    EXPECT_EQ(heard.back(), "button:releaseUp");
    heard.clear();
    // Hands the event straight to the widget, with no finger and no search for a target, so the
    // cleared log holds this one entry.
    t::fire(*dynamic_cast<Widget*>(button.get()), TouchEvent::cancelUp);
    EXPECT_EQ(heard, (std::vector<std::string>{"button:cancelUp"}));
}

}  // namespace
