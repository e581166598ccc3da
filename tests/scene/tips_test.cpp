#include "scene/tips.h"

#include <gtest/gtest.h>

#include "scene/sceneManager.h"
#include "support/fresh_platform.h"

namespace tips = scene::tips;
namespace sceneManager = scene::sceneManager;

namespace {

class TipsTest : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        sceneManager::change(sceneManager::SceneType::mainScene);
    }
};
using tips_toast = TipsTest;

TEST_F(tips_toast, fadesInShowsAndGoesBy) {
    tips::create();
    ASSERT_TRUE(tips::shown());
    EXPECT_EQ(tips::shown()->text, "未知错误");
    EXPECT_EQ(tips::shown()->fontSize, 35);
    EXPECT_FALSE(tips::shown()->visible);
    advance(0.25);
    EXPECT_TRUE(tips::shown()->visible);
    advance(4.0);  // 4.25 s: fading out
    ASSERT_TRUE(tips::shown());
    advance(0.3);  // 4.55 s
    EXPECT_FALSE(tips::shown());
}

TEST_F(tips_toast, newToastReplacesTheShownOneWithItsOwnTimeline) {
    tips::create("first");
    advance(3);
    tips::create("second", 28);
    EXPECT_EQ(tips::shown()->text, "second");
    EXPECT_EQ(tips::shown()->fontSize, 28);
    advance(4.2);  // the first one's timers are gone
    ASSERT_TRUE(tips::shown());
    EXPECT_EQ(tips::shown()->text, "second");
    advance(0.4);
    EXPECT_FALSE(tips::shown());
}

TEST_F(tips_toast, nothingWithoutARunningScene) {
    sceneManager::reset();
    tips::create("x");
    EXPECT_FALSE(tips::shown());
}

}  // namespace
