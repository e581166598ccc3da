/*
 * Checks the nodes that show pictures and text, the effects around them, and how they appear in
 * the text dump and the SVG picture. Sizes are read back from the nodes after each change, while
 * drawing is checked through what is recorded: the render texture's list of draws, the dump's
 * lines and the picture's markup. Refused input gives a null node or leaves the node as it was,
 * often with a printed line that CapturedLines collects. The texture cache is shared, so marking a
 * name as missing affects later loads in the same test.
 */
#include "platform/engine/effectNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/engine/sprite.h"
#include "platform/engine/texture.h"
#include "platform/engine/treeDump.h"
#include "support/fresh_platform.h"
#include "support/pictures.h"

namespace {

using namespace platform::engine;

class sprite_texture : public support::FreshPlatform {};
class effectNode_renderTexture : public support::FreshPlatform {};
class effectNode_dump : public support::FreshPlatform {};
class node_shader : public support::FreshPlatform {};

// Depth 0 keeps the dump to the node itself and leaves out the world bounds, so a test can compare
// the complete output with one line.
DumpOptions lineOnly() {
    DumpOptions options;
    options.maxDepth = 0;
    options.worldBounds = false;
    return options;
}

TEST_F(sprite_texture, aSpriteTakesItsTexturesSizeAndFollowsItsRectangle) {
    SpritePtr sprite = Sprite::create("role/man.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize().width, 320);
    EXPECT_EQ(sprite->contentSize().height, 480);
    // The rectangle is x, y, width and height, and the content size follows its last two: 30 by
    // 40, no longer the whole 320 by 480.
    sprite->setTextureRect({10, 20, 30, 40});
    EXPECT_EQ(sprite->contentSize().width, 30);
    sprite->setFlippedY(true);
    EXPECT_EQ(dumpTree(*sprite, lineOnly()),
              "\"\" Sprite z=0 pos=(0.00,0.00) anchor=(0.50,0.50) size=(30.00,40.00) "
              "texture=\"role/man.png\" rect=(10.00,20.00,30.00,40.00) flipY\n");
    // A new texture is shown whole; one that cannot be loaded leaves the sprite as it was.
    sprite->setTexture(std::string("role/man_head.png"));
    EXPECT_EQ(sprite->contentSize().width, 120);
    // Makes the cache treat this name as one that cannot be loaded, so the failing paths below are
    // reached.
    textureCache().markMissing("gone.png");
    CapturedLines printed;
    sprite->setTexture(std::string("gone.png"));
    EXPECT_EQ(sprite->texture(), "role/man_head.png");
    EXPECT_EQ(sprite->contentSize().width, 120);
    EXPECT_EQ(Sprite::create("gone.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(sprite_texture, aTextNodeMeasuresLikeTheLabelWidgetAndWrapsInItsArea) {
    auto text = TextNode::create("abcd", "font", 20);
    EXPECT_EQ(text->contentSize().width, 40);  // four narrow characters of half the size
    EXPECT_EQ(text->contentSize().height, 20);
    // At 10 units a character, two fit into a width of 25 and a third would need 30, so the text
    // breaks after "ab".
    text->setDimensions({25, 60});
    EXPECT_EQ(text->contentSize().width, 25);
    EXPECT_EQ(text->lines(), (std::vector<std::string>{"ab", "cd"}));
    // An empty area turns wrapping off, and the size is measured from the text again. The two wide
    // characters count with the full font size: 2 * 20 = 40.
    text->setDimensions({});
    text->setString("中文");
    EXPECT_EQ(text->contentSize().width, 40);
}

// A draw keeps the label's state at the moment of the visit, so the same label can be changed and
// visited again without altering the earlier entry. Visits count just between begin and end.
TEST_F(effectNode_renderTexture, eachVisitLogsOneDrawInOrderWithItsColourAndPosition) {
    auto target = RenderTexture::create(60, 30);
    ASSERT_NE(target, nullptr);
    auto label = TextNode::create("Go", "", 20);
    target->begin();
    label->setColor({0, 0, 255});
    label->setPosition(31, 15);
    target->visit(*label);
    label->setColor({255, 255, 0});
    label->setPosition(30, 15);
    target->visit(*label);
    label->setVisible(false);
    target->visit(*label);  // hidden: nothing drawn
    target->end();
    CapturedLines printed;
    // This visit comes after end, so it is reported and the list stays at two draws.
    target->visit(*label);
    EXPECT_TRUE(printed.contains("visit outside begin and end"));

    const std::vector<RenderDraw>& draws = target->draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].text, "Go");
    EXPECT_EQ(draws[0].colour.b, 255);
    EXPECT_EQ(draws[0].position.x, 31);
    EXPECT_EQ(draws[1].colour.r, 255);
    EXPECT_EQ(draws[1].colour.b, 0);
    EXPECT_EQ(draws[1].position.x, 30);
}

TEST_F(effectNode_renderTexture, itsSpriteShowsItsOwnPictureOutsideTheCache) {
    auto target = RenderTexture::create(60, 30);
    target->setAliasTexParameters();
    const SpritePtr& sprite = target->sprite();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->spriteTexture(), nullptr);
    // The setting was made on the target and is read from its sprite's texture, so both refer to
    // the same picture.
    EXPECT_TRUE(sprite->spriteTexture()->aliased);
    EXPECT_EQ(sprite->contentSize().width, 60);
    EXPECT_EQ(sprite->parent(), target.get());
    // The sprite still uses its picture, so a cached one would survive this call. A size of 0
    // therefore shows that the picture never was in the cache.
    textureCache().removeUnusedTextures();
    EXPECT_EQ(textureCache().size(), 0u);
    CapturedLines printed;
    // A width of 0 gives no target, just a printed refusal.
    EXPECT_EQ(RenderTexture::create(0, 30), nullptr);
    EXPECT_TRUE(printed.contains("RenderTexture refused"));
}

TEST_F(effectNode_dump, dumpsAndPicturesShowStencilsPercentagesAndEffects) {
    auto scene = Node::create(NodeKind::Scene, "scene");
    auto bar = ProgressTimer::create(Sprite::create("tvUI/hp.png"));
    bar->setType(ProgressType::bar);
    // A value above the range is cut to its end: 140 appears as 100.00 in the dump and in the
    // picture.
    bar->setPercentage(140);
    bar->setReverseDirection(true);
    scene->addChild(bar, 0, "hp");
    auto clip = ClippingNode::create(Sprite::create("tvUI/mask.png"));
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5);
    scene->addChild(clip, 0, "clip");
    auto particles = ParticleSystem::create("particle/star.plist");
    // Just the start colour is set; the end colour in the dump below, (1,1,1,0), is what the
    // system has without a call.
    particles->setStartColor({1, 0.5, 0, 1});
    particles->stopSystem();
    scene->addChild(particles, 0, "stars");
    // The numbers are the fade time, the shortest segment and the stroke width, in the order the
    // dump prints them.
    auto streak = MotionStreak::create(0.3, 2, 16, {255, 0, 0}, "Image/trail.png");
    scene->addChild(streak, 0, "trail");

    DumpOptions options;
    options.worldBounds = false;
    const std::string dump = dumpTree(*scene, options);
    // The dump is searched for parts and not compared whole, so each effect is checked apart from
    // the lines around it. On failure the full dump is printed.
    EXPECT_NE(dump.find("\"hp\" ProgressTimer z=0 pos=(0.00,0.00) anchor=(0.50,0.50) "
                        "size=(100.00,100.00) bar percent=100.00 reverse of=Sprite "
                        "texture=\"tvUI/hp.png\""),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("stencil=[Sprite texture=\"tvUI/mask.png\"] inverted alpha=0.50"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("particles=\"particle/star.plist\" start=(1.00,0.50,0.00,1.00) "
                        "end=(1.00,1.00,1.00,0.00) stopped"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("texture=\"Image/trail.png\" streak(fade=0.30,minSeg=2.00,stroke=16.00)"),
              std::string::npos)
        << dump;
    const std::string picture = svgPicture(*scene);
    EXPECT_NE(picture.find("percent=100.00"), std::string::npos);
    EXPECT_NE(picture.find("<mask id="), std::string::npos);  // the inverted stencil's hole
    support::savePicture(*scene, "effects");

    CapturedLines printed;
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    // A path that climbs out of the resource folder is refused like the missing sprite above, each
    // with one line.
    EXPECT_EQ(ParticleSystem::create("../star.plist"), nullptr);
    EXPECT_EQ(printed.lines().size(), 2u);
}

TEST_F(node_shader, knownKeysSwitchTheProgramAndUnknownOnesArePrintedAndIgnored) {
    SpritePtr sprite = Sprite::create("card.png");
    sprite->setShaderKey(kShaderGray);
    EXPECT_EQ(sprite->shaderKey(), "ShaderPositionTextureGray");
    CapturedLines printed;
    // The unknown key is set after a known one, so staying on the gray program shows that it was
    // ignored and did not fall back to the normal one.
    sprite->setShaderKey("ShaderGrey");
    EXPECT_EQ(sprite->shaderKey(), "ShaderPositionTextureGray");
    EXPECT_TRUE(printed.contains("setShaderKey ignored: no shader program \"ShaderGrey\""));
    sprite->setShaderKey(kShaderNormal);
    EXPECT_EQ(sprite->shaderKey(), "ShaderPositionTextureColor");
}

}  // namespace
