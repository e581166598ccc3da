#include "scene/alert.h"

#include <gtest/gtest.h>

#include "common/system/core.h"
#include "scene/sceneManager.h"
#include "support/fresh_platform.h"

namespace alert = scene::alert;
namespace sceneManager = scene::sceneManager;

namespace {

alert::Options makeOptions(alert::Action ok, alert::Action cancel = nullptr,
                           std::optional<std::string> okStr = std::nullopt,
                           std::optional<std::string> cancelStr = std::nullopt,
                           bool myExit = false) {
    alert::Options made;
    made.okFunc = std::move(ok);
    made.cancelFunc = std::move(cancel);
    made.okStr = std::move(okStr);
    made.cancelStr = std::move(cancelStr);
    made.myExit = myExit;
    return made;
}

class AlertTest : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        common::system::core::reset();
        sceneManager::reset();
        alert::reset();
        sceneManager::change(sceneManager::SceneType::mainScene);
    }
    void TearDown() override {
        alert::reset();
        sceneManager::reset();
        FreshPlatform::TearDown();
    }
    alert::Action tag(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
    std::vector<std::string> calls;
};

TEST_F(AlertTest, alert_buttonRules) {
    struct Case {
        const char* what;
        alert::Options options;
        bool okShown;
        bool cancelShown;
        std::string okLabel;
        std::string cancelLabel;
    };
    const std::vector<Case> cases = {
        {"text alone", alert::Options(), true, false, "关 闭", "关 闭"},
        {"cancel action only", makeOptions(nullptr, tag("cancel")), false, true, "确 认", "关 闭"},
        {"ok action", makeOptions(tag("ok")), true, true, "确 认", "返 回"},
        {"labels given", makeOptions(tag("ok"), nullptr, "去充值", "算了"), true, true, "去充值",
         "算 了"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(alert::create("text", c.options)) << c.what;
        ASSERT_TRUE(alert::box()) << c.what;
        EXPECT_EQ(alert::box()->okShown, c.okShown) << c.what;
        EXPECT_EQ(alert::box()->cancelShown, c.cancelShown) << c.what;
        EXPECT_EQ(alert::box()->okLabel, c.okLabel) << c.what;
        EXPECT_EQ(alert::box()->cancelLabel, c.cancelLabel) << c.what;
    }
}

TEST_F(AlertTest, alert_buttonsRunTheirActionsAndClose) {
    alert::create("a", makeOptions(tag("ok"), tag("cancel")));
    alert::onOk();
    EXPECT_FALSE(alert::box());
    alert::create("b", makeOptions(tag("ok"), tag("cancel")));
    alert::onCancel();
    EXPECT_FALSE(alert::box());
    alert::create("c", makeOptions(tag("ok"), tag("cancel"), std::nullopt, std::nullopt, true));
    alert::onOk();  // keep-open: stays until its action closes it
    EXPECT_TRUE(alert::box());
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "cancel", "ok"}));
}

TEST_F(AlertTest, alert_openingReplacesWithoutCallingTheOldActions) {
    alert::create("first", makeOptions(tag("ok"), tag("cancel")));
    alert::create("second");
    EXPECT_EQ(alert::box()->text, "second");
    EXPECT_TRUE(calls.empty());
    // The scene holds one popup entry for the box, not one per box it ever showed.
    const auto& popups = sceneManager::Scene(sceneManager::SceneType::mainScene)->subScene;
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].module, "alert");
}

TEST_F(AlertTest, alert_diamondShortageBecomesTheStoreOffer) {
    alert::setDiamondStoreOpener(tag("store"));
    alert::create("钻石不足", makeOptions(tag("caller ok"), tag("caller cancel")));
    EXPECT_EQ(alert::box()->text, "老板！钻石不足了呢！需不需要去屯点货?");
    EXPECT_EQ(alert::box()->okLabel, "购买钻石");
    EXPECT_EQ(alert::box()->cancelLabel, "关 闭");
    alert::onOk();
    EXPECT_EQ(calls, (std::vector<std::string>{"store"}));
    EXPECT_FALSE(alert::box());
}

TEST_F(AlertTest, alert_closesWithItsSceneAndNeedsOne) {
    alert::create("x");
    sceneManager::change(sceneManager::SceneType::serverScene);
    advance(0.6);
    EXPECT_FALSE(alert::box());
    sceneManager::reset();
    EXPECT_FALSE(alert::create("y"));
}

}  // namespace
