// The album unlock effect: where each image enters from and when, the one shake of the right
// image, the common fade and the effect closing itself; one effect at a time, the room's end
// taking a running one, and nothing (of the effect or the level panel) without a running scene.
#include "scene/albumEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chatPageFixture.h"
#include "support/screen.h"
#include "platform/engine/audio.h"
#include "platform/engine/director.h"
#include "scene/kit.h"
#include "scene/roomLevelAlert.h"
#include "support/pictures.h"

namespace {

namespace effect = scene::albumEffect;
namespace ui = platform::engine::ui;
using platform::engine::Director;
using platform::engine::NodePtr;

// Each test starts inside an entered room, so an effect has a running scene to attach to. The
// helpers keep nothing of their own: they read the effect's state, the stage and the audio call
// log afresh at each call.
class albumEffect_play : public support::ChatPageFixture {
protected:
    void SetUp() override {
        ChatPageFixture::SetUp();
        enterRoom();
    }
    // The lookup goes through the effect showing at this moment, so call it only after create(). A
    // pointer taken earlier still belongs to the earlier effect once another has replaced it.
    static ui::WidgetPtr image(const char* name) {
        return scene::kit::need(effect::state().widget, std::string("album_effect_layout/") + name);
    }
    // Counts direct children of the running root by name instead of asking this_(), so a root left
    // on the stage after the effect forgot it would still show up.
    static int effectsOnStage() {
        const NodePtr root = scene::sceneManager::runningRoot();
        return static_cast<int>(std::count_if(
            root->children().begin(), root->children().end(),
            [](const NodePtr& child) { return child->name() == "albumEffect"; }));
    }
    // rfind from position 0 is a prefix test: a logged call matches when it begins with
    // "playEffect " and the sound, whatever follows. A longer sound name with the same beginning
    // matches too.
    static bool played(const std::string& sound) {
        const auto& calls = platform::engine::audio::player().calls;
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind("playEffect " + sound, 0) == 0;
        });
    }
};
using albumEffect_life = albumEffect_play;

TEST_F(albumEffect_play, theImagesSlideInTheRightOneShakesOnceThenBothFadeAndTheEffectCloses) {
    const NodePtr root = effect::create();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parent(), scene::sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), effect::kZOrder);
    EXPECT_TRUE(played(effect::kSound));
    const ui::WidgetPtr left = image("img1");
    const ui::WidgetPtr right = image("img2");
    // Read before the first step, while both images still stand at their entry offset. Where they
    // come to rest is learned later, in the loop.
    const double leftStart = left->position().x;
    const double rightStart = right->position().x;

    Director& director = Director::instance();
    const double start = director.elapsed();
    double leftHome = 0, rightHome = 0;
    double highest = 0, lowest = 0;
    double shakeEnd = -1, fadeStart = -1;
    bool pictured = false;
    // Ends when the effect closes itself, or one second after it should have, so an effect that
    // stays open fails the checks below and does not hang the test.
    while (effect::this_() && director.elapsed() - start < effect::kTotalSeconds + 1) {
        director.step(director.animationInterval());
        const double t = director.elapsed() - start;
        // Overwritten on each frame of the entrance, so the last value kept is the resting place.
        // The 1e-6 lets in the frame that lands on kEnterSeconds when the summed frame times come
        // out slightly above it.
        if (t < effect::kEnterSeconds + 1e-6) {
            leftHome = left->position().x;
            rightHome = right->position().x;
            EXPECT_DOUBLE_EQ(right->rotation(), 0) << "no shake before it has arrived, " << t;
        }
        highest = std::max(highest, right->rotation());
        lowest = std::min(lowest, right->rotation());
        // The rotation is also 0 before the shake begins, so a zero counts as the end only once a
        // negative swing has been seen.
        if (shakeEnd < 0 && lowest < 0 && right->rotation() == 0) shakeEnd = t;
        if (fadeStart < 0 && left->opacity() < 255) {
            fadeStart = t;
            EXPECT_LT(right->opacity(), 255) << "both fade together";
        }
        if (!pictured && t >= 0.8) {
            pictured = true;
            support::savePicture(*scene::sceneManager::scene(), "midPlay");
        }
    }
    // Changes are noticed only at frame ends, so the measured times may differ from the exact ones
    // by up to two frames.
    const double frame = 2 * director.animationInterval();
    // Left starts kEnterOffset short of its place and right the same distance beyond it, so the
    // two come in from opposite sides.
    EXPECT_DOUBLE_EQ(leftStart, leftHome - effect::kEnterOffset);
    EXPECT_DOUBLE_EQ(rightStart, rightHome + effect::kEnterOffset);
    EXPECT_DOUBLE_EQ(highest, effect::kShakeDegrees);
    EXPECT_DOUBLE_EQ(lowest, -effect::kShakeDegrees);
    EXPECT_NEAR(shakeEnd, effect::kEnterSeconds + 3 * effect::kShakeStepSeconds, frame);
    EXPECT_NEAR(fadeStart, effect::kTotalSeconds - effect::kFadeSeconds, frame);
    EXPECT_FALSE(effect::this_()) << "closed itself after the fade";
    EXPECT_NEAR(director.elapsed() - start, effect::kTotalSeconds, frame);
    // The test still holds the root, so a missing parent shows that the effect took it off the
    // stage.
    EXPECT_FALSE(root->parent());
    EXPECT_EQ(effectsOnStage(), 0);
}

TEST_F(albumEffect_life, aNewEffectReplacesTheShowingOneAndExitOrTheRoomsEndTakesIt) {
    const NodePtr first = effect::create();
    advance(0.5);
    const NodePtr second = effect::create();
    ASSERT_TRUE(second);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(effectsOnStage(), 1);
    // The first effect is now kTotalSeconds + 0.2 old and would have ended by itself; the second
    // is at kTotalSeconds - 0.3 and must still be running. A closing step left over from the first
    // would show here.
    advance(effect::kTotalSeconds - 0.3);
    EXPECT_EQ(effect::this_(), second) << "the first one's end does not close the second";

    effect::exit();
    EXPECT_FALSE(effect::this_());
    EXPECT_FALSE(effect::state().parent.lock());
    EXPECT_EQ(effectsOnStage(), 0);
    // Nothing is showing any more; a repeated exit must do no harm.
    effect::exit();

    ASSERT_TRUE(effect::create());
    leaveRoom();
    EXPECT_FALSE(effect::this_());
}

// Enters no room and changes to no scene, so there is no running root to attach anything to.
class albumEffect_noScene : public support::ScreenPlatform {};

TEST_F(albumEffect_noScene, neitherTheEffectNorTheLevelPanelOpensWithoutARunningScene) {
    EXPECT_FALSE(effect::create());
    EXPECT_FALSE(effect::this_());
    EXPECT_FALSE(scene::roomLevelAlert::create());
    EXPECT_FALSE(scene::roomLevelAlert::isOpen());
}

}  // namespace
