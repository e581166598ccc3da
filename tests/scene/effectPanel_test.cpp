/*
 * Checks the celebration panel by filling effectPanel::input(), creating a variant with a counting
 * callback and running frames. A show plays its steps and then opens the tap gate; a tap after
 * that closes the panel and runs the callback once. Calling exit, opening a newer panel or
 * replacing the scene drops the panel without its callback. A show that lacks its templates ends
 * by itself but still runs the callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effectPanelFixture.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/armature.h"
#include "platform/engine/director.h"
#include "scene/sceneManager.h"

namespace effectPanel = scene::effectPanel;
namespace engine = platform::engine;
namespace sceneManager = scene::sceneManager;
using engine::NodePtr;

namespace {

using effectPanel_gate = support::EffectPanelFixture;
using effectPanel_recruit = support::EffectPanelFixture;
using effectPanel_life = support::EffectPanelFixture;

TEST_F(effectPanel_gate, variantOneTakesNoTapBeforeTheBurstHasEnded) {
    effectPanel::input().badgeTmpId = 16;
    const NodePtr layer = effectPanel::create(1, counter());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(layer->localZOrder(), 20);
    // The flip is over when the badge is at full width with no action left; scale alone could
    // match while an action still runs.
    const double flipEnd = until([] {
        const NodePtr badge = onStage("badge");
        return badge && badge->scaleX() == 1 && badge->runningActionCount() == 0;
    });
    // until returns 0 if the condition holds at once, so this also proves that a flip was played.
    EXPECT_GT(flipEnd, 0.75);
    tapPanel();  // the burst plays now
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(effectPanel::layer());
    until([] { return effectPanel::tapGateOpen(); });
    ASSERT_TRUE(effectPanel::tapGateOpen());
    advance(0.2);
    EXPECT_TRUE(onStage("sparkle"));
    tapPanel();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(effectPanel::layer());
    EXPECT_FALSE(layer->parent());
}

// There is no show to wait for: the gate is open straight from create, and the layer with opacity
// 0 still takes the tap.
TEST_F(effectPanel_gate, variantZeroIsAnInvisibleCatcherOfTheFirstTap) {
    const NodePtr layer = effectPanel::create(0, counter());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->displayedOpacity(), 0);
    EXPECT_TRUE(effectPanel::tapGateOpen());
    tapPanel();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(effectPanel::layer());
}

TEST_F(effectPanel_gate, aNewPanelClosesTheOldOneWithoutItsCallback) {
    const NodePtr first = effectPanel::create(0, counter());
    int second = 0;
    const NodePtr next = effectPanel::create(0, [&] { ++second; });
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(calls, 0);
    tapPanel();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(calls, 0);
}

// The old panel has to be let go before its callback runs; clearing the state afterwards would
// throw away the panel that the callback has just opened.
TEST_F(effectPanel_gate, aCallbackThatOpensAnotherPanelKeepsIt) {
    int second = 0;
    effectPanel::create(0, [&] { effectPanel::create(0, [&] { ++second; }); });
    tapPanel();
    ASSERT_TRUE(effectPanel::layer());
    tapPanel();
    EXPECT_EQ(second, 1);
}

TEST_F(effectPanel_recruit, theGreetingStandsInForAMissingSignature) {
    struct Case {
        const char* name;
        std::optional<effectPanel::PlayerInfo> player;
        std::string expectedName;
        std::string expectedText;
    };
    // A missing and an empty signature count the same. With no player at all the name is empty,
    // and the greeting keeps its frame with a gap where the name would stand.
    const Case cases[] = {
        {"no signature", effectPanel::PlayerInfo{7, "小明", 0, std::nullopt}, "小明",
         "大家好，我是小明，请多多关照哦！~"},
        {"empty signature", effectPanel::PlayerInfo{7, "小明", 0, std::string()}, "小明",
         "大家好，我是小明，请多多关照哦！~"},
        {"signature", effectPanel::PlayerInfo{7, "小明", 0, std::string("你好")}, "小明", "你好"},
        {"no player", std::nullopt, "", "大家好，我是，请多多关照哦！~"},
    };
    for (const Case& c : cases) {
        // Set anew in each round, since closing clears playerInfo; otherwise the later rows would
        // run without a player.
        effectPanel::input().playerInfo = c.player;
        ASSERT_TRUE(effectPanel::create(3, counter())) << c.name;
        until([] { return onStage("char") != nullptr; });
        const NodePtr card = onStage("char");
        ASSERT_TRUE(card) << c.name;
        const NodePtr layout = card->childByName("char_layout");
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->childByName("name")->text(), c.expectedName) << c.name;
        EXPECT_EQ(card->childByName("desc_layout")->childByName("label")->text(), c.expectedText)
            << c.name;
        until([] { return effectPanel::tapGateOpen(); });
        EXPECT_TRUE(effectPanel::tapGateOpen()) << c.name;
        effectPanel::exit();
        EXPECT_FALSE(effectPanel::input().playerInfo) << c.name;  // closing clears it
    }
}

TEST_F(effectPanel_life, aReplacedSceneTakesThePanelAndNothingOfItRunsLater) {
    effectPanel::input().badgeTmpId = 16;
    const NodePtr layer = effectPanel::create(1, counter());
    advance(1);
    sceneManager::change(sceneManager::SceneType::chatScene);
    advance(1);
    EXPECT_FALSE(layer->isRunning());
    const NodePtr stage = layer->childByName("anim1");
    ASSERT_TRUE(stage);
    // Counted once the scene is gone; ten more seconds leave ample time for the remaining steps,
    // so an unchanged count means that they stopped with the layer.
    const std::size_t children = layer->children().size();
    const std::size_t pieces = stage->children().size();
    advance(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(stage->children().size(), pieces);  // no burst, no sparkles
    effectPanel::exit();
    EXPECT_EQ(layer->children().size(), children);  // the old layer is left alone
    EXPECT_FALSE(effectPanel::layer());
}

TEST_F(effectPanel_life, exitStopsEveryStepAndUnloadsTheArmatures) {
    effectPanel::input().badgeTmpId = 16;
    effectPanel::create(1, counter());
    // Loaded by create and unloaded by exit; a registration left over would outlive the panel.
    EXPECT_TRUE(engine::armatureRegistry().isRegistered("function_12"));
    until([] { return effectPanel::tapGateOpen(); });
    advance(0.2);
    effectPanel::exit();
    EXPECT_FALSE(engine::armatureRegistry().isRegistered("function_12"));
    EXPECT_FALSE(effectPanel::layer());
    // A one-shot step left behind would fire in the next two seconds and change this count.
    const std::size_t timers = engine::Director::instance().scheduler().size();
    advance(2);
    EXPECT_EQ(engine::Director::instance().scheduler().size(), timers);
    EXPECT_EQ(calls, 0);
    effectPanel::exit();  // twice is fine
}

TEST_F(effectPanel_life, equipmentCardShowsItsRowThenTheGateOpens) {
    effectPanel::input().equipTmpId = 1;
    ASSERT_TRUE(effectPanel::create(6, counter()));
    until([] { return onStage("equip_tmp") != nullptr; });
    const NodePtr card = onStage("equip_tmp");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->childByName("lb_name")->text(), "青铜攻击");
    EXPECT_EQ(card->childByName("lb_desc")->text(), "攻击提升10%");
    // The card is on stage before the gate opens, so its appearing must not be taken as leave to
    // tap.
    EXPECT_FALSE(effectPanel::tapGateOpen());
    until([] { return effectPanel::tapGateOpen(); });
    EXPECT_TRUE(effectPanel::tapGateOpen());
    ASSERT_TRUE(onStage("light_img"));
    EXPECT_EQ(onStage("light_img")->opacity(), 255);
}

TEST_F(effectPanel_life, theMedallionShakesThenGivesWayToTheBadge) {
    effectPanel::input().badgeTmpId = 10;
    ASSERT_TRUE(effectPanel::create(4, counter()));
    const NodePtr medallion = onStage("medallion");
    ASSERT_TRUE(medallion);
    EXPECT_EQ(medallion->texture(), "Image/icon_circle_010.png");
    EXPECT_EQ(medallion->children().front()->texture(), "Image/huanshenkuang3.png");
    // The medallion is on stage straight after create, with no wait; once the badge appears the
    // medallion must be gone, so the two do not overlap.
    until([] { return onStage("badge") != nullptr; });
    EXPECT_FALSE(onStage("medallion"));
    EXPECT_TRUE(onStage("title5"));
    until([] { return effectPanel::tapGateOpen(); });
    EXPECT_TRUE(effectPanel::tapGateOpen());
    tapPanel();
    EXPECT_EQ(calls, 1);
}

// With no scene to hang on, create returns null and keeps no layer.
TEST_F(effectPanel_life, noRunningSceneShowsNothing) {
    sceneManager::reset();
    EXPECT_FALSE(effectPanel::create(1, counter()));
    EXPECT_FALSE(effectPanel::layer());
}

}  // namespace

namespace {

// A layout (here from the update folder) without the templates a show needs, or with them of the
// wrong kind: the show prints, ends by itself and runs its callback once, and the full-screen
// panel lets the screen below have its touches again.
TEST_F(effectPanel_life, aMissingTemplateEndsTheShowAndLetsGo) {
    // The first layout has no templates at all. In the second, anim1 is a true layout, so the
    // stage is there, but the templates beside it are a label, a button or an image where the show
    // needs another kind.
    struct Case {
        const char* what;
        const char* json;
        std::vector<int> variants;
    };
    const Case cases[] = {
        {"an empty layout", R"({"_type": "Layout", "name": "effect_panel", "size": [640, 960]})",
         {1, 2, 3, 4, 5, 6}},
        {"templates of the wrong kind",
         R"({"_type": "Layout", "name": "effect_panel", "size": [640, 960], "children": [
             {"_type": "Layout", "name": "anim1", "position": [120, 280], "size": [400, 400]},
             {"_type": "Label", "name": "white_light", "text": "x"},
             {"_type": "Button", "name": "char", "size": [10, 10]},
             {"_type": "Label", "name": "light_img", "text": "x"},
             {"_type": "ImageView", "name": "equip_tmp"}]})",
         {1, 3, 4, 6}},
    };
    for (const Case& c : cases) {
        for (int variant : c.variants) {
            SCOPED_TRACE(std::string(c.what) + ", variant " + std::to_string(variant));
            restart();
            layout("effect_panel", c.json);
            calls = 0;
            // create still succeeds with a broken layout; the failure shows up afterwards, as the
            // panel closing by itself.
            ASSERT_TRUE(effectPanel::create(variant, counter()));
            until([] { return !effectPanel::layer(); });
            EXPECT_FALSE(effectPanel::layer()) << "the panel let go";
            EXPECT_EQ(calls, 1);
            // The ended show must not leave a catcher behind: a tap at the old place may not run
            // the callback a second time.
            tapPanel();
            advance(1);
            EXPECT_EQ(calls, 1) << "once";
        }
    }
}

}  // namespace
