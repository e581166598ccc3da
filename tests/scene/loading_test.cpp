/*
 * Drives the two loading scenes on a virtual clock: each test changes scene, lets time or single
 * frames pass, then reads back the node tree or the scene's state. Callbacks go into that state
 * after the change that opens the scene, and a local counter shows how often they ran. Tests that
 * open a scene twice pass through the black scene first and wait 0.6 s.
 */
#include "scene/loading.h"

#include <gtest/gtest.h>

#include "client/globals.h"
#include "logic/userdata.h"
#include "platform/engine/armature.h"
#include "platform/engine/widget.h"
#include "scene/tool.h"
#include "scene/battleLoadingScene.h"
#include "sceneManagerFixture.h"

namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace loading = scene::loading;
namespace battleLoading = scene::battleLoadingScene;

namespace {

using loading_scene = support::SceneFixture;

TEST_F(loading_scene, showsTheSmallAnimationAtTheCentre) {
    // Loads the armature by hand before the change, so it is already registered when the scene
    // builds its only child.
    scene::tool::loadAnim(loading::kArmature, 1);
    sceneManager::change(SceneType::loading);
    const platform::engine::NodePtr root = sceneManager::runningRoot();
    ASSERT_EQ(root->children().size(), 1u);
    const platform::engine::NodePtr armature = root->children()[0];
    EXPECT_EQ(armature->kind(), platform::engine::NodeKind::Armature);
    EXPECT_EQ(armature->position().x, 320);
    EXPECT_EQ(armature->position().y, 568);
    const auto* played = dynamic_cast<platform::engine::Armature*>(armature.get());
    ASSERT_TRUE(played);
    EXPECT_EQ(played->armatureName(), "loadingmini2");
    EXPECT_EQ(played->getAnimation().currentMovementID(), "loading");  // its first movement
}

// okCall set in the frame of the change runs one frame after the fade has finished; isLoaded is
// then true and stays true after the scene is left, until the next create.
TEST_F(loading_scene, okCallRunsTheFrameAfterTheFade) {
    sceneManager::change(SceneType::loading);
    int ran = 0;
    loading::state().okCall = [&] { ++ran; };
    EXPECT_FALSE(loading::state().isLoaded);
    advance(0.5);
    EXPECT_TRUE(loading::state().isLoaded);
    EXPECT_EQ(ran, 0);
    // The slot is empty while ran is still 0: the callback has been taken out of the state and
    // waits for the next frame.
    EXPECT_FALSE(loading::state().okCall);
    frames(1);
    EXPECT_EQ(ran, 1);
    sceneManager::change(SceneType::black);
    advance(0.6);
    EXPECT_TRUE(loading::state().isLoaded);
    EXPECT_EQ(ran, 1);
    sceneManager::change(SceneType::loading);
    // The flag drops within change() itself, with no frame run in between.
    EXPECT_FALSE(loading::state().isLoaded);
}

TEST_F(loading_scene, theBattleLoadingLineShowsOnlyWithLowMemory) {
    globals::state().DEFAULT_FONT = "Droid Sans Fallback";
    // The flag is set before the change, as the scene adds its label while it is built: the layer
    // has 0 children in the first pass and 1 in the second.
    for (bool low : {false, true}) {
        logic::userdata::data().lowMemory = low;
        sceneManager::change(SceneType::battleLoadingScene);
        const platform::engine::NodePtr root = sceneManager::runningRoot();
        ASSERT_EQ(root->children().size(), 1u);  // the layer
        const auto& layer = root->children()[0];
        ASSERT_EQ(layer->children().size(), low ? 1u : 0u);
        if (low) {
            const auto* label = dynamic_cast<platform::engine::ui::Label*>(layer->children()[0].get());
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), "由于内存不足，当前处于低特效模式");
            EXPECT_EQ(label->fontSize(), 30);
            EXPECT_EQ(label->fontName(), "Droid Sans Fallback");
            EXPECT_EQ(label->anchorPoint().x, 0.5);
            EXPECT_EQ(label->anchorPoint().y, 0.5);
            EXPECT_EQ(label->position().x, 320);
            EXPECT_EQ(label->position().y, globals::state().Screen.height / 2);
        }
        sceneManager::change(SceneType::black);
        advance(0.6);
    }
}

TEST_F(loading_scene, endCallRunsOnceOnTheNextFrame) {
    sceneManager::change(SceneType::battleLoadingScene);
    int ran = 0;
    battleLoading::state().endCall = [&] { ++ran; };
    advance(0.5);
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 1);
    sceneManager::change(SceneType::black);
    advance(0.6);
    // The second visit sets no endCall, so a count still at 1 shows that the first visit's
    // callback was not kept.
    sceneManager::change(SceneType::battleLoadingScene);
    advance(0.6);
    EXPECT_EQ(ran, 1);
}

}  // namespace
