#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "support/fresh_platform.h"

namespace {

namespace act = platform::engine::action;
using platform::engine::Action;
using platform::engine::ActionPtr;
using platform::engine::Director;
using platform::engine::Node;
using platform::engine::NodePtr;

constexpr double kFrame = 1.0 / 60.0;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return std::string(text) == "-0.00" ? "0.00" : text;
}

// The animated properties of a node in one line.
std::string look(const Node& node) {
    return "pos=(" + number(node.position().x) + "," + number(node.position().y) + ") scale=(" +
           number(node.scaleX()) + "," + number(node.scaleY()) + ") rot=" +
           number(node.rotation()) + " skew=(" + number(node.skewX()) + "," +
           number(node.skewY()) + ") opacity=" + number(node.opacity()) +
           (node.isVisible() ? " shown" : " hidden");
}

std::string at(double x, double y, const std::string& rest = "") {
    return "pos=(" + number(x) + "," + number(y) + ") scale=(1.00,1.00) rot=0.00 skew=(0.00,0.00)" +
           (rest.empty() ? " opacity=255.00 shown" : rest);
}

class action_timing : public support::FreshPlatform {};

struct TimedCase {
    const char* name;
    std::function<void(Node&)> before;  // sets the node up; may be empty
    std::function<ActionPtr()> make;
    double probe;  // seconds after the start
    std::string atProbe;
    double duration;
    std::string atEnd;
};

TEST_F(action_timing, actionsPassTheirMiddleAndEndOnTargetAtTheirDuration) {
    const std::string plain = " opacity=255.00 shown";
    const std::vector<TimedCase> cases = {
        {"moveTo", {}, [] { return act::moveTo(0.5, {100, 50}); }, 0.25, at(50, 25), 0.5,
         at(100, 50)},
        {"moveBy", [](Node& n) { n.setPosition(5, 5); },
         [] { return act::moveBy(0.5, {10, -10}); }, 0.25, at(10, 0), 0.5, at(15, -5)},
        {"bezierTo", {}, [] { return act::bezierTo(1, {0, 50}, {100, 50}, {100, -50}); }, 0.5,
         at(50, 31.25), 1, at(100, -50)},
        {"scaleTo uniform", {}, [] { return act::scaleTo(0.4, 2); }, 0.2,
         "pos=(0.00,0.00) scale=(1.50,1.50) rot=0.00 skew=(0.00,0.00)" + plain, 0.4,
         "pos=(0.00,0.00) scale=(2.00,2.00) rot=0.00 skew=(0.00,0.00)" + plain},
        {"scaleTo x y, mirrored", {}, [] { return act::scaleTo(0.4, -1, 3); }, 0.2,
         "pos=(0.00,0.00) scale=(0.00,2.00) rot=0.00 skew=(0.00,0.00)" + plain, 0.4,
         "pos=(0.00,0.00) scale=(-1.00,3.00) rot=0.00 skew=(0.00,0.00)" + plain},
        {"rotateTo", {}, [] { return act::rotateTo(0.2, 90); }, 0.1,
         "pos=(0.00,0.00) scale=(1.00,1.00) rot=45.00 skew=(0.00,0.00)" + plain, 0.2,
         "pos=(0.00,0.00) scale=(1.00,1.00) rot=90.00 skew=(0.00,0.00)" + plain},
        {"skewTo", {}, [] { return act::skewTo(0.2, 10, -20); }, 0.1,
         "pos=(0.00,0.00) scale=(1.00,1.00) rot=0.00 skew=(5.00,-10.00)" + plain, 0.2,
         "pos=(0.00,0.00) scale=(1.00,1.00) rot=0.00 skew=(10.00,-20.00)" + plain},
        {"fadeIn", [](Node& n) { n.setOpacity(0); }, [] { return act::fadeIn(0.5); }, 0.25,
         at(0, 0, " opacity=127.50 shown"), 0.5, at(0, 0)},
        {"fadeOut", {}, [] { return act::fadeOut(0.5); }, 0.25, at(0, 0, " opacity=127.50 shown"),
         0.5, at(0, 0, " opacity=0.00 shown")},
        {"fadeTo", {}, [] { return act::fadeTo(1, 55); }, 0.5, at(0, 0, " opacity=155.00 shown"),
         1, at(0, 0, " opacity=55.00 shown")},
        {"blink", {}, [] { return act::blink(1, 5); }, 0.05, at(0, 0, " opacity=255.00 hidden"),
         1, at(0, 0)},
        {"delay", [](Node& n) { n.setPosition(3, 4); }, [] { return act::delay(0.3); }, 0.15,
         at(3, 4), 0.3, at(3, 4)},
        {"grid effect", {}, [] { return act::gridEffect("ripple3D", 0.3); }, 0.15, at(0, 0), 0.3,
         at(0, 0)},
        {"easeIn rate 2", {}, [] { return act::easeIn(act::moveTo(1, {100, 0}), 2); }, 0.5,
         at(25, 0), 1, at(100, 0)},
        {"easeIn rate 1 is linear", {}, [] { return act::easeIn(act::moveTo(1, {100, 0}), 1); },
         0.5, at(50, 0), 1, at(100, 0)},
        {"easeOut rate 2", {}, [] { return act::easeOut(act::moveTo(1, {100, 0}), 2); }, 0.5,
         at(70.71, 0), 1, at(100, 0)},
        {"easeInOut rate 2", {}, [] { return act::easeInOut(act::moveTo(1, {100, 0}), 2); }, 0.25,
         at(12.5, 0), 1, at(100, 0)},
        // The bounce reaches the end at 4/11 of its time, then dips back and touches it again.
        {"bounceOut rising", {}, [] { return act::bounceOut(act::moveTo(1, {100, 0})); }, 0.25,
         at(47.27, 0), 1, at(100, 0)},
        {"bounceOut first dip", {}, [] { return act::bounceOut(act::moveTo(1, {100, 0})); },
         0.5, at(76.56, 0), 1, at(100, 0)},
        {"bounceOut second dip", {}, [] { return act::bounceOut(act::moveTo(1, {100, 0})); },
         0.8, at(94, 0), 1, at(100, 0)},
        {"bounceOut last dip", {}, [] { return act::bounceOut(act::moveTo(1, {100, 0})); },
         0.95, at(98.45, 0), 1, at(100, 0)},
        {"sequence", {},
         [] { return act::sequence({act::moveTo(0.2, {20, 0}), act::moveTo(0.2, {20, 20})}); },
         0.3, at(20, 10), 0.4, at(20, 20)},
        {"spawn", {},
         [] { return act::spawn({act::moveTo(0.4, {40, 0}), act::rotateTo(0.2, 90)}); }, 0.2,
         "pos=(20.00,0.00) scale=(1.00,1.00) rot=90.00 skew=(0.00,0.00)" + plain, 0.4,
         "pos=(40.00,0.00) scale=(1.00,1.00) rot=90.00 skew=(0.00,0.00)" + plain},
        {"repeat", {}, [] { return act::repeat(act::moveBy(0.1, {10, 0}), 3); }, 0.25,
         at(25, 0), 0.3, at(30, 0)},
        {"eased sequence", {},
         [] {
             return act::easeIn(
                 act::sequence({act::moveTo(0.5, {50, 0}), act::moveTo(0.5, {50, 50})}), 2);
         },
         0.5, at(25, 0), 1, at(50, 50)},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NodePtr node = Node::create();
        if (c.before) c.before(*node);
        node->runAction(c.make());
        advance(c.probe);
        EXPECT_EQ(look(*node), c.atProbe);
        advance(c.duration - c.probe - kFrame);
        EXPECT_EQ(node->runningActionCount(), 1u) << "ended before its duration";
        advance(kFrame);
        EXPECT_EQ(node->runningActionCount(), 0u) << "still running at its duration";
        EXPECT_EQ(look(*node), c.atEnd);
    }
}

TEST_F(action_timing, movesEndExactlyOnTheirTarget) {
    const NodePtr node = Node::create();
    node->setPosition(0.1, 0.7);
    node->runAction(act::sequence({act::moveTo(0.7, {0.3, 0.1}), act::scaleTo(0.3, 0.3),
                                   act::fadeTo(0.3, 0.3)}));
    advance(1.3);
    EXPECT_EQ(node->position().x, 0.3);
    EXPECT_EQ(node->position().y, 0.1);
    EXPECT_EQ(node->scaleX(), 0.3);
    EXPECT_EQ(node->opacity(), 0.3);
}

TEST_F(action_timing, blinkTogglesTwiceATimeAndEndsAsItBegan) {
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        const NodePtr node = Node::create();
        node->setVisible(visible);
        node->runAction(act::blink(1, 5));
        int toggles = 0;
        bool last = visible;
        for (int frame = 0; frame < 60; ++frame) {
            frames(1);
            if (node->isVisible() != last) ++toggles;
            last = node->isVisible();
        }
        EXPECT_EQ(toggles, 10);
        EXPECT_EQ(node->isVisible(), visible);
        EXPECT_EQ(node->runningActionCount(), 0u);
    }
}

TEST_F(action_timing, blinkStoppedHalfWayLeavesTheNodeAsItBegan) {
    const NodePtr node = Node::create();
    const ActionPtr blink = node->runAction(act::blink(1, 5));
    advance(0.05);
    ASSERT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(action_timing, leftoverTimeOfAStepPassesToTheNext) {
    const NodePtr node = Node::create();
    node->runAction(act::sequence({act::delay(0.01), act::moveBy(0.1, {100, 0})}));
    Director::instance().step(0.06);
    EXPECT_NEAR(node->position().x, 50, 1e-9);

    const NodePtr repeated = Node::create();
    repeated->runAction(act::repeat(act::moveBy(0.1, {10, 0}), 3));
    Director::instance().step(0.25);
    EXPECT_NEAR(repeated->position().x, 25, 1e-9);

    const NodePtr forever = Node::create();
    forever->runAction(act::repeatForever(act::moveBy(0.1, {10, 0})));
    Director::instance().step(0.35);
    EXPECT_NEAR(forever->position().x, 35, 1e-9);
    EXPECT_EQ(forever->runningActionCount(), 1u);
}

TEST_F(action_timing, zeroSecondActionsCompleteInTheNextFrame) {
    const NodePtr node = Node::create();
    int calls = 0;
    node->runAction(act::moveTo(0, {7, 8}));
    node->runAction(act::callFunc([&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->position().x, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->position().x, 7);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(action_timing, repeatForeverOfAnInstantRunsOnceAFrame) {
    const NodePtr node = Node::create();
    int calls = 0;
    node->runAction(act::repeatForever(act::callFunc([&] { ++calls; })));
    frames(4);
    EXPECT_EQ(calls, 4);
}

TEST_F(action_timing, infiniteActionsRunInsideSequencesAndSpawns) {
    const NodePtr node = Node::create();
    node->runAction(act::sequence(
        {act::moveTo(0.1, {10, 0}), act::repeatForever(act::rotateTo(0, 0)), act::moveTo(1, {})}));
    node->runAction(act::spawn({act::repeatForever(act::delay(0.1)), act::fadeOut(0.2)}));
    advance(2);
    EXPECT_EQ(node->position().x, 10);  // the step after the endless one never comes
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(node->runningActionCount(), 2u);
}

class action_order : public support::FreshPlatform {};

TEST_F(action_order, sequenceSpawnAndCallbacksRunInOrderAndNeverInsideRunAction) {
    const NodePtr node = Node::create();
    std::vector<std::string> order;
    auto note = [&](const char* what) {
        return act::callFunc([&order, what] { order.push_back(what); });
    };
    node->runAction(act::sequence(
        {note("a"), act::delay(0.1), note("b"),
         act::spawn({note("c"), act::sequence({act::delay(0.05), note("e")}), note("d")}),
         note("f")}));
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    advance(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
    advance(0.05);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(action_order, callbackGetsTheNodeAndItsAction) {
    const NodePtr node = Node::create();
    NodePtr seen;
    const Action* seenAction = nullptr;
    const ActionPtr call = act::callFunc([&](const NodePtr& n, Action& a) {
        seen = n;
        seenAction = &a;
    });
    node->runAction(call);
    frames(1);
    EXPECT_EQ(seen, node);
    EXPECT_EQ(seenAction, call.get());
}

TEST_F(action_order, actionStartedInAFrameTakesItsFirstStepInTheNext) {
    const NodePtr first = Node::create();
    const NodePtr second = Node::create();
    // second is stepped after first in the same frame: the new move must still wait a frame.
    second->runAction(act::delay(10));
    first->runAction(act::callFunc([&] { second->runAction(act::moveBy(1, {60, 0})); }));
    frames(1);
    EXPECT_EQ(second->position().x, 0);
    frames(1);
    EXPECT_NEAR(second->position().x, 1, 1e-9);
}

TEST_F(action_order, pausingFreezesTheNodesActionsButNotItsChilds) {
    const NodePtr parent = Node::create();
    const NodePtr child = Node::create();
    parent->addChild(child);
    std::vector<std::string> fired;
    parent->runAction(
        act::sequence({act::delay(0.1), act::callFunc([&] { fired.push_back("parent"); })}));
    child->runAction(
        act::sequence({act::delay(0.1), act::callFunc([&] { fired.push_back("child"); })}));
    parent->pauseActions();
    advance(0.5);
    EXPECT_EQ(fired, std::vector<std::string>{"child"});
    EXPECT_EQ(parent->runningActionCount(), 1u);
    parent->resumeActions();
    advance(0.05);
    EXPECT_EQ(fired.size(), 1u) << "the delay went on while paused";
    advance(0.05);
    EXPECT_EQ(fired, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(action_order, throwingCallbackReachesTheErrorHookAndTheRunGoesOn) {
    std::vector<std::string> errors;
    platform::engine::setErrorHook([&](const std::string& message) { errors.push_back(message); });
    const NodePtr node = Node::create();
    const NodePtr other = Node::create();
    int after = 0;
    node->runAction(
        act::sequence({act::callFunc([] { throw std::runtime_error("callback failed"); }),
                       act::callFunc([&] { ++after; })}));
    other->runAction(act::moveTo(kFrame, {5, 0}));
    frames(1);
    EXPECT_EQ(errors, std::vector<std::string>{"callback failed"});
    EXPECT_EQ(after, 1);
    EXPECT_EQ(other->position().x, 5);
}

TEST_F(action_order, anActionRunsOnOneNodeAtATime) {
    const NodePtr a = Node::create();
    const NodePtr b = Node::create();
    const ActionPtr move = act::moveBy(1, {10, 0});
    platform::engine::CapturedLines printed;
    EXPECT_EQ(a->runAction(move), move);
    EXPECT_EQ(b->runAction(move), nullptr);
    EXPECT_EQ(a->runAction(move), nullptr);
    EXPECT_TRUE(printed.contains("runAction refused: the moveBy action is already running"));
    EXPECT_EQ(b->runningActionCount(), 0u);
    // Once it has ended it may run again.
    advance(1);
    EXPECT_EQ(b->runAction(move), move);
    advance(1);
    EXPECT_EQ(b->position().x, 10);
}

class actionManager_stop : public support::FreshPlatform {};

TEST_F(actionManager_stop, removingANodeStopsItsSubtreesActionsWithoutCallbacks) {
    const NodePtr parent = Node::create();
    const NodePtr child = Node::create();
    const NodePtr grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    int callbacks = 0;
    for (const NodePtr& node : {child, grandchild})
        node->runAction(
            act::sequence({act::moveBy(0.2, {10, 0}), act::callFunc([&] { ++callbacks; })}));
    parent->runAction(act::sequence({act::delay(0.2), act::callFunc([&] { ++callbacks; })}));
    advance(0.1);
    child->removeFromParent();
    EXPECT_EQ(child->runningActionCount(), 0u);
    EXPECT_EQ(grandchild->runningActionCount(), 0u);
    advance(0.5);
    EXPECT_EQ(callbacks, 1);  // the parent's own
    EXPECT_NEAR(child->position().x, 5, 1e-9);
}

TEST_F(actionManager_stop, nodeRemovedInsideItsOwnCallbackStopsThereAndIsFreed) {
    const NodePtr parent = Node::create();
    NodePtr child = Node::create();
    parent->addChild(child);
    const NodePtr grandchild = Node::create();
    child->addChild(grandchild);
    int later = 0;
    grandchild->runAction(
        act::sequence({act::delay(2 * kFrame), act::callFunc([&] { ++later; })}));
    child->runAction(
        act::sequence({act::callFunc([](const NodePtr& n, Action&) { n->removeFromParent(); }),
                       act::callFunc([&] { ++later; })}));
    const std::weak_ptr<Node> watch = child;
    child.reset();  // the parent holds the only reference
    frames(3);
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(parent->children().empty());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(grandchild->runningActionCount(), 0u);
}

TEST_F(actionManager_stop, stopAllActionsFromInsideACallbackStopsTheRestOfTheFrame) {
    const NodePtr node = Node::create();
    int later = 0;
    node->runAction(act::callFunc([](const NodePtr& n, Action&) { n->stopAllActions(); }));
    node->runAction(act::callFunc([&] { ++later; }));
    frames(2);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(actionManager_stop, stopAndRestartFromAnotherNodesCallbackStartsAfresh) {
    const NodePtr earlier = Node::create();
    const NodePtr caller = Node::create();
    const NodePtr later = Node::create();
    const ActionPtr earlierMove = earlier->runAction(act::moveBy(1, {60, 0}));
    caller->runAction(act::delay(10));  // nodes are stepped in the order they got their first action
    const ActionPtr laterMove = later->runAction(act::moveBy(1, {60, 0}));
    const ActionPtr other = later->runAction(act::rotateTo(1, 60));
    advance(0.5);
    caller->runAction(act::callFunc([&] {
        for (const ActionPtr& move : {earlierMove, laterMove}) {
            move->target()->stopAction(move);
            move->target()->runAction(move);  // from where the node stands now
        }
    }));
    frames(1);
    EXPECT_EQ(earlier->runningActionCount(), 1u);
    EXPECT_EQ(later->runningActionCount(), 2u);
    // The earlier node had already stepped this frame; the later one must not step the restarted
    // move in the frame it was restarted.
    EXPECT_NEAR(earlier->position().x, 31, 1e-9);
    EXPECT_NEAR(later->position().x, 30, 1e-9);
    advance(1);
    EXPECT_NEAR(earlier->position().x, 91, 1e-9);
    EXPECT_NEAR(later->position().x, 90, 1e-9);
    EXPECT_EQ(later->rotation(), 60);  // the other action was left alone
    EXPECT_EQ(later->runningActionCount(), 0u);
}

TEST_F(actionManager_stop, droppedNodeTakesItsActionsWithIt) {
    NodePtr node = Node::create();
    int calls = 0;
    const ActionPtr kept = node->runAction(act::repeatForever(act::callFunc([&] { ++calls; })));
    frames(1);
    node.reset();
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(kept->isRunning());
    EXPECT_EQ(kept->target(), nullptr);
    EXPECT_EQ(Director::instance().actionManager().targetCount(), 0u);
}

}  // namespace
