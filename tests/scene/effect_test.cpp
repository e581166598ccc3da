/*
 * Checks two effects on a bare parent node, with no scene around it: an icon with a number that
 * pops up, rises and removes itself, and a follower particle system that its owner stops and
 * removes.
 */
#include "scene/effect.h"

#include <gtest/gtest.h>

#include "platform/engine/widget.h"
#include "support/screen.h"

namespace effect = scene::effect;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
using engine::NodePtr;

namespace {

class EffectTest : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        // The icon's scale follows from its image size, so the lookup must know 48 x 64 before an
        // effect is made. It outlives the test object, hence the reset in TearDown.
        ui::setImageSizeLookup([](const std::string& path) {
            return path == "text/text_e_001.png" ? engine::Size{48, 64} : engine::Size{};
        });
    }
    void TearDown() override {
        ui::setImageSizeLookup({});
        FreshPlatform::TearDown();
    }
};
using effect_textRise = EffectTest;
using effect_follower = EffectTest;

TEST_F(effect_textRise, theIconAndNumberAreShownAtTheAskedHeightAndRiseAway) {
    const NodePtr parent = engine::Node::create();
    effect::createTextEffect(parent, 32, {100, 200}, {100, 300}, 0.5, "text/text_e_001.png",
                             "wood_num.png", 25, 32, ":12");
    ASSERT_EQ(parent->children().size(), 1u);
    const NodePtr icon = parent->children()[0];
    ASSERT_EQ(icon->children().size(), 1u);
    const NodePtr label = icon->children()[0];
    EXPECT_EQ(label->kind(), engine::NodeKind::LabelAtlas);
    EXPECT_EQ(label->text(), ":12");
    EXPECT_DOUBLE_EQ(label->scaleX(), 2);  // 32 on screen inside an icon at half size
    EXPECT_DOUBLE_EQ(label->position().x, 24);
    EXPECT_DOUBLE_EQ(label->position().y, 0);
    EXPECT_DOUBLE_EQ(label->anchorPoint().x, 0);
    EXPECT_DOUBLE_EQ(label->anchorPoint().y, 0.5);
    EXPECT_DOUBLE_EQ(icon->scaleX(), 0.2);
    // 37.5 is half the number's width: three characters of 25 each.
    EXPECT_DOUBLE_EQ(icon->position().x, 100 - 37.5);
    EXPECT_DOUBLE_EQ(icon->position().y, 200);
    // The icon is 64 high and asked to be 32, so it grows to 0.5 in the first half of the 0.5 s;
    // one extra frame lets it arrive.
    advance(0.25 + 1.0 / 60);
    EXPECT_NEAR(icon->scaleX(), 0.5, 1e-9);
    advance(0.35);
    EXPECT_EQ(icon->parent(), parent.get());
    EXPECT_NEAR(icon->position().y, 300, 2);
    advance(0.05);
    EXPECT_TRUE(parent->children().empty());  // gone after 1.25 x time
}

TEST_F(effect_follower, stopsEmittingThenRemoves) {
    const NodePtr parent = engine::Node::create();
    effect::Follower f = effect::follower("effect/follower.plist", parent, {10, 20}, 7);
    ASSERT_TRUE(f.obj);
    EXPECT_EQ(f.obj->parent(), parent.get());
    EXPECT_EQ(f.obj->localZOrder(), 7);
    EXPECT_EQ(f.obj->position().x, 10);
    EXPECT_EQ(f.obj->definitionFile(), "effect/follower.plist");
    f.stop();
    EXPECT_FALSE(f.obj->isActive());
    EXPECT_EQ(f.obj->parent(), parent.get());
    f.remove();
    EXPECT_TRUE(parent->children().empty());
    // A path that climbs out with .. gives a follower with an empty obj, on which stop and remove
    // must still be callable.
    const effect::Follower refused = effect::follower("../x.plist", parent, {0, 0}, 0);
    EXPECT_FALSE(refused.obj);
    refused.stop();
    refused.remove();
}

}  // namespace
