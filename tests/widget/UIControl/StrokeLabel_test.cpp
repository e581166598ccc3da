/*
 * Checks how a stroked label is drawn by reading the recorded draws of its render target. The
 * label draws its text 24 times around the centre in the stroke colour and once in the fill colour
 * on top, then shows the result through a sprite. The tests follow size, positions and colours for
 * a normal outline, for none, and after a text change. A last test checks the shader keys against
 * the engine.
 */
#include "widget/UIControl/StrokeLabel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "logic/shader.h"
#include "platform/engine/texture.h"
#include "support/fresh_platform.h"

namespace StrokeLabel = UIControl::StrokeLabel;
using platform::engine::Color3;
using platform::engine::TextNode;

namespace {

using strokeLabel_draw = support::FreshPlatform;

constexpr Color3 kFill{255, 200, 0};
constexpr Color3 kStroke{20, 30, 40};

// Compares the three channels directly, so the tests need no equality operator on the colour type.
bool sameColour(Color3 a, Color3 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(strokeLabel_draw, twentyFourOutlineDrawsAroundTheCentreThenTheFill) {
    const auto text = TextNode::create("abcd", "", 20);  // 40 x 20
    const auto label = StrokeLabel::create(text, kFill, kStroke, 2);
    ASSERT_TRUE(label && label->target);
    const auto& draws = label->target->draws();
    ASSERT_EQ(draws.size(), 25u);
    // The outline adds its width on both sides: 40 + 2*2 = 44 and 20 + 2*2 = 24.
    const double w = 44, h = 24;
    EXPECT_NEAR(draws[0].position.x, w / 2 + std::sin(0.01745329252) * 2, 1e-12);
    EXPECT_NEAR(draws[0].position.y, h / 2 + std::cos(0.01745329252) * 2, 1e-12);
    // The factor is one degree in radians. The first draw is at 1 degree and the 24th at 346,
    // which is 1 + 23*15. Sine goes with x and cosine with y, so the circle starts near the
    // positive y axis.
    const double last = 346 * 0.01745329252;
    EXPECT_NEAR(draws[23].position.x, w / 2 + std::sin(last) * 2, 1e-12);
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_TRUE(sameColour(draws[i].colour, kStroke)) << i;
        EXPECT_EQ(draws[i].text, "abcd");
    }
    // The fill must be the last draw, or the outline would cover it.
    EXPECT_TRUE(sameColour(draws[24].colour, kFill));
    EXPECT_EQ(draws[24].position.x, w / 2);
    EXPECT_EQ(draws[24].position.y, h / 2);

    const auto& sprite = label->sprite;
    EXPECT_EQ(sprite->contentSize().width, w);
    EXPECT_EQ(sprite->contentSize().height, h);
    EXPECT_EQ(sprite->textureRect().width, w);
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_TRUE(sprite->spriteTexture()->aliased);
    // The source text hangs under the sprite but stays hidden; only its drawn copies are seen.
    EXPECT_EQ(text->parent(), sprite.get());
    EXPECT_FALSE(text->isVisible());
}

TEST_F(strokeLabel_draw, withoutAnOutlineAllDrawsAreAtTheCentreOfTheLabelsSize) {
    const auto text = TextNode::create("ab", "", 20);  // 20 x 20
    const auto label = StrokeLabel::create(text, kFill, kStroke, 0);
    ASSERT_TRUE(label && label->target);
    EXPECT_EQ(label->sprite->contentSize().width, 20);
    EXPECT_EQ(label->sprite->contentSize().height, 20);
    // With width 0 the offsets vanish and nothing is added to the size, so every draw lands at
    // 20/2 = 10.
    for (const auto& draw : label->target->draws()) {
        EXPECT_EQ(draw.position.x, 10);
        EXPECT_EQ(draw.position.y, 10);
    }
}

TEST_F(strokeLabel_draw, aLongerTextGrowsTheSprite) {
    const auto label = StrokeLabel::create(TextNode::create("ab", "", 20), kFill, kStroke, 3);
    StrokeLabel::setString(*label, "abcdef");
    // Six characters at 10 each make 60, plus 3 on both sides; "ab" started at 26. The texture
    // rectangle has to grow along, or the longer text would be cut off.
    EXPECT_EQ(label->sprite->contentSize().width, 60 + 6);
    EXPECT_EQ(label->sprite->textureRect().width, 66);
    EXPECT_EQ(label->target->draws().back().text, "abcdef");
    EXPECT_FALSE(label->labelTTF->isVisible());
}

TEST(shader_keys, everyKeyIsOneTheHostKnows) {
    for (const char* key : logic::shader::kAll) EXPECT_TRUE(platform::engine::isShaderKey(key)) << key;
}

}  // namespace
