/*
 * Tests the effects that tool::createEffect and its helpers for pairs and groups run on a node. A
 * test fills an effectParam, starts the effect, advances the clock and then checks the node and
 * the recorded callbacks. Checks are made shortly before and after a duration, not exactly on it.
 * They cover fields left unset, nodes without a parent, effects that replace or join each other,
 * and groups that are stopped or cannot go on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/console.h"
#include "scene/tool.h"
#include "support/screen.h"

namespace tool = scene::tool;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;
namespace Effect = scene::tool::Effect;
using tool::effectParam;

namespace {

// A node standing on a parent, with the calls of its effects' callbacks.
class tool_effect : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        parent = Node::create(NodeKind::Node, "parent");
        node = Node::create(NodeKind::Sprite, "node");
        parent->addChild(node);
    }
    // Besides noting the tag, it checks on every call that the callback gets the fixture's node
    // and a non-null action.
    tool::EffectCallback record(const std::string& tag) {
        return [this, tag](const NodePtr& target, platform::engine::Action* action) {
            calls.push_back(tag);
            EXPECT_EQ(target, node);
            EXPECT_NE(action, nullptr);
        };
    }
    // Sets only the time. The other fields keep their defaults, which lets the tests use it as a
    // record that lacks the field an effect needs.
    static effectParam timed(double seconds) {
        effectParam p;
        p.time = seconds;
        return p;
    }
    NodePtr parent;
    NodePtr node;
    std::vector<std::string> calls;
};

TEST_F(tool_effect, withoutAParentNothingRunsAndNothingCallsBack) {
    const NodePtr loose = Node::create(NodeKind::Sprite, "loose");
    // A node off any parent and a null node are treated alike: null is returned, and the callback
    // is dropped rather than called at once.
    EXPECT_EQ(tool::createEffect(Effect::fadeIn, timed(0.3), loose, record("fade")), nullptr);
    EXPECT_EQ(tool::createEffect(Effect::fadeIn, timed(0.3), nullptr, record("fade")), nullptr);
    advance(0.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(loose->runningActionCount(), 0u);
}

TEST_F(tool_effect, aKindMissingAFieldItUsesPrintsAndRunsNothing) {
    struct Case {
        int kind;
        effectParam param;
        const char* field;
    };
    effectParam noOpacity = timed(1);
    effectParam noY = timed(1);
    // x is set so that y is the first field found to be lacking; scaleX and rotate below do the
    // same for scaleY and time.
    noY.x = 3;
    effectParam noScaleY = timed(1);
    noScaleY.scaleX = 2;
    effectParam noTime;
    noTime.rotate = 5;
    const Case cases[] = {{Effect::fadeTo, noOpacity, "opacity"},
                          {Effect::move, noY, "y"},
                          {Effect::scale, noScaleY, "scaleY"},
                          {Effect::rotate, noTime, "time"},
                          {Effect::blink, timed(1), "f"},
                          {Effect::bezier, timed(1), "x1"}};
    // Each case is copied because createEffect can write targets back into the record it is given,
    // and the table is const.
    for (Case c : cases) {
        platform::engine::CapturedLines lines;
        EXPECT_EQ(tool::createEffect(c.kind, c.param, node, record("x")), nullptr) << c.field;
        EXPECT_TRUE(lines.contains(c.field)) << c.field;
    }
    platform::engine::CapturedLines lines;
    EXPECT_EQ(tool::createEffect(99, timed(1), node), nullptr);
    EXPECT_TRUE(lines.contains("unknown effect kind"));
    // Running past the full second shows that none of the refused effects left an action that
    // calls back later.
    advance(1.1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(tool_effect, eachKindReachesItsTargetThenCallsBack) {
    struct Case {
        const char* what;
        int kind;
        effectParam param;
        std::function<bool(const Node&)> reached;
    };
    effectParam fadeTo = timed(0.2);
    fadeTo.opacity = 40;
    effectParam scale = timed(0.2);
    scale.scale = 2;
    effectParam scaleXY = timed(0.2);
    scaleXY.scaleX = 2;
    scaleXY.scaleY = 3;
    effectParam skew = timed(0.2);
    skew.x = 10;
    skew.y = 20;
    effectParam rotate = timed(0.2);
    rotate.rotate = 90;
    rotate.easeOut = true;
    effectParam curve = timed(0.2);
    // The curve ends at its third point, so (10, 0) is what the case below expects.
    curve.x1 = 0, curve.y1 = 10, curve.x2 = 10, curve.y2 = 10, curve.x3 = 10, curve.y3 = 0;
    effectParam blink = timed(0.2);
    blink.f = 3;
    // Each check reads the state after the end. Blink must finish visible, and delay changes
    // nothing, so only its callback tells that it ran.
    const std::vector<Case> cases = {
        {"fadeOut", Effect::fadeOut, timed(0.2), [](const Node& n) { return n.opacity() == 0; }},
        {"fadeTo", Effect::fadeTo, fadeTo, [](const Node& n) { return n.opacity() == 40; }},
        {"scale", Effect::scale, scale,
         [](const Node& n) { return n.scaleX() == 2 && n.scaleY() == 2; }},
        {"scaleXY", Effect::scale, scaleXY,
         [](const Node& n) { return n.scaleX() == 2 && n.scaleY() == 3; }},
        {"SkewTo", Effect::SkewTo, skew,
         [](const Node& n) { return n.skewX() == 10 && n.skewY() == 20; }},
        {"rotate", Effect::rotate, rotate, [](const Node& n) { return n.rotation() == 90; }},
        {"bezier", Effect::bezier, curve,
         [](const Node& n) { return n.position().x == 10 && n.position().y == 0; }},
        {"blink", Effect::blink, blink, [](const Node& n) { return n.isVisible(); }},
        {"delay", Effect::delay, timed(0.2), [](const Node&) { return true; }},
    };
    for (Case c : cases) {
        calls.clear();
        // The node is shared by the cases, and fadeOut leaves it at 0, so the opacity is put back
        // before each one.
        node->setOpacity(255);
        ASSERT_TRUE(tool::createEffect(c.kind, c.param, node, record(c.what))) << c.what;
        // At 0.15 s a 0.2 s effect must still be silent; at 0.25 s it must have reached its target
        // and called back exactly once.
        advance(0.15);
        EXPECT_TRUE(calls.empty()) << c.what;
        advance(0.1);
        EXPECT_TRUE(c.reached(*node)) << c.what;
        EXPECT_EQ(calls, std::vector<std::string>{c.what});
    }
}

TEST_F(tool_effect, aSecondEffectStopsTheFirstUnlessAskedToKeepIt) {
    effectParam first = timed(0.3);
    first.x = 100;
    first.y = 0;
    tool::createEffect(Effect::move, first, node, record("move"));
    advance(0.1);
    // Starting the fade stops the move after about a third of its way, so x stays short of 100.
    tool::createEffect(Effect::fadeOut, timed(0.3), node, record("fade"));
    advance(0.5);
    EXPECT_EQ(calls, std::vector<std::string>{"fade"}) << "the stopped move never calls back";
    EXPECT_LT(node->position().x, 100);

    calls.clear();
    tool::createEffect(Effect::move, first, node, record("move"));
    // The last argument keeps the running move going; the delay below gets the same result from
    // noStop in its record.
    tool::createEffect(Effect::fadeIn, timed(0.1), node, record("fade"), true);
    effectParam kept = timed(0.2);
    kept.noStop = true;
    tool::createEffect(Effect::delay, kept, node, record("delay"));
    advance(0.4);
    // All three run side by side and report by duration: fade at 0.1 s, delay at 0.2 s, move at
    // 0.3 s.
    EXPECT_EQ(calls, (std::vector<std::string>{"fade", "delay", "move"}));
    EXPECT_EQ(node->position().x, 100);
}

TEST_F(tool_effect, shakeSwingsBothWaysAndEndsWhereItBegan) {
    effectParam p = timed(0.1);
    p.roate = 10;
    tool::createEffect(Effect::shake, p, node, record("shake"));
    double highest = 0;
    double lowest = 0;
    // Rotation is sampled after every single frame, because the swing's peaks would be missed by
    // one long advance.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        highest = std::max(highest, node->rotation());
        lowest = std::min(lowest, node->rotation());
    }
    EXPECT_DOUBLE_EQ(highest, 10);
    EXPECT_DOUBLE_EQ(lowest, -10);
    EXPECT_EQ(node->rotation(), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"shake"});
}

TEST_F(tool_effect, aRelativeMoveOfAFreeNodeLeavesTheAbsoluteTargetInTheRecord) {
    node->setPosition(30, 70);
    effectParam p = timed(0.1);
    p.x = 0;
    p.y = 4;
    // With sabs the values are an offset from where the node stands: (30, 70) plus (0, 4) gives
    // the target (30, 74).
    p.sabs = true;
    tool::createEffect(Effect::move, p, node);
    // The caller's own record is changed, so using it again would start from the absolute target
    // and not from the offset.
    EXPECT_EQ(*p.x, 30);
    EXPECT_EQ(*p.y, 74);
    advance(0.2);
    EXPECT_EQ(node->position().y, 74);
}

TEST_F(tool_effect, twoEffectsRunOneAfterTheOther) {
    effectParam grow = timed(0.1);
    grow.scale = 2;
    int done = 0;
    tool::createTwoEffet(Effect::scale, grow, Effect::fadeOut, timed(0.1), node, [&] { ++done; });
    // At 0.12 s the first effect is complete and the second has barely begun, so the node is full
    // size but not yet faded. The callback waits for the second.
    advance(0.12);
    EXPECT_EQ(node->scaleX(), 2);
    EXPECT_GT(node->opacity(), 0);
    EXPECT_EQ(done, 0);
    advance(0.1);
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(done, 1);
}

TEST_F(tool_effect, aGroupRunsItsStepsInOrderAndCanBeStopped) {
    int done = 0;
    tool::createGroupEffect(node, {}, [&] { ++done; });
    EXPECT_EQ(done, 1) << "an empty group calls back at once";

    effectParam right = timed(0.1);
    right.x = 50;
    right.y = 0;
    effectParam up = timed(0.1);
    up.x = 50;
    up.y = 50;
    // Passed in by the caller and filled with stopGroupAction when the group starts, so a running
    // group can be stopped from outside.
    auto info = std::make_shared<tool::GroupInfo>();
    tool::createGroupEffect(node, {{Effect::move, right}, {Effect::move, up}}, [&] { ++done; },
                            false, false, info);
    ASSERT_TRUE(info->stopGroupAction);
    advance(0.12);
    // x has arrived while y is still on its way, which shows that the second move waited for the
    // first.
    EXPECT_EQ(node->position().x, 50);
    EXPECT_LT(node->position().y, 50);
    advance(0.1);
    EXPECT_EQ(node->position().y, 50);
    // One call from the empty group and one from this group.
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(info->stopGroupAction) << "removed once the group has finished";

    node->setPosition(0, 0);
    tool::createGroupEffect(node, {{Effect::move, right}, {Effect::move, up}}, [&] { ++done; },
                            false, false, info);
    // Halfway through the first 0.1 s move, so the stop must freeze x short of 50 and keep the
    // second step from starting.
    advance(0.05);
    info->stopGroupAction();
    advance(0.5);
    EXPECT_LT(node->position().x, 50);
    EXPECT_EQ(node->position().y, 0);
    // A stopped group does not report its end, so the count stays at 2.
    EXPECT_EQ(done, 2);

    // A step that cannot run ends the group silently.
    effectParam broken = timed(0.1);
    // The fade has no opacity, so it cannot run. The move after it is not started either, and the
    // callback is not called.
    tool::createGroupEffect(node, {{Effect::fadeTo, broken}, {Effect::move, up}}, [&] { ++done; });
    advance(0.5);
    EXPECT_EQ(done, 2);
    EXPECT_NE(node->position().y, 50);
}

}  // namespace
