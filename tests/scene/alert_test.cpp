/*
 * Drives the message box and the notice of the alert module through their public calls and reads
 * back what they show: buttons, captions, positions and which actions ran. The fixture starts a
 * main scene, since the message box needs a running scene to open on, while the notice opens
 * without one. Button actions are small closures that append a name to a shared list, so a test
 * sees both that an action ran and in which order. Opening a box or a notice replaces the one
 * before, which lets the table tests loop without closing anything.
 */
#include "scene/alert.h"

#include <gtest/gtest.h>

#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "support/screen.h"

namespace alert = scene::alert;
namespace sceneManager = scene::sceneManager;

namespace {

// Captions left as nullopt are passed on unset, so the box falls back to its own labels; whether
// an action is null decides which buttons appear.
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

class AlertTest : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        // The box refuses to open without a running scene, so one is started before the test body.
        sceneManager::change(sceneManager::SceneType::mainScene);
    }
    // The closure copies the name but points back at the fixture, so it must not outlive the test.
    alert::Action tag(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
    std::vector<std::string> calls;
};
using alert_box = AlertTest;
using alert_notice = AlertTest;

// An ok button without an action appears when there is no cancel action either, so a plain text
// can be closed. The cancel label is "返 回" once an ok action stands alone and "关 闭" for the cases
// without one. A two-character caption is spread with a space, "算了" to "算 了", while the three
// characters of "去充值" stay as given.
TEST_F(alert_box, buttonRules) {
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

TEST_F(alert_box, buttonsRunTheirActionsAndClose) {
    alert::create("a", makeOptions(tag("ok"), tag("cancel")));
    alert::onOk();
    EXPECT_FALSE(alert::box());
    alert::create("b", makeOptions(tag("ok"), tag("cancel")));
    alert::onCancel();
    EXPECT_FALSE(alert::box());
    // The last argument sets myExit; the action still runs, which gives the third entry in calls.
    alert::create("c", makeOptions(tag("ok"), tag("cancel"), std::nullopt, std::nullopt, true));
    alert::onOk();  // keep-open: stays until its action closes it
    EXPECT_TRUE(alert::box());
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "cancel", "ok"}));
}

TEST_F(alert_box, openingReplacesWithoutCallingTheOldActions) {
    alert::create("first", makeOptions(tag("ok"), tag("cancel")));
    alert::create("second");
    EXPECT_EQ(alert::box()->text, "second");
    EXPECT_TRUE(calls.empty());
    // The scene holds one popup entry for the box, not one per box it ever showed.
    const auto& popups = sceneManager::Scene(sceneManager::SceneType::mainScene)->subScene;
    ASSERT_TRUE(popups);
    ASSERT_EQ(popups->size(), 1u);
    EXPECT_EQ((*popups)[0].attached.lock()->name(), "alert");
    EXPECT_EQ(sceneManager::runningRoot()->childByName("alert")->localZOrder(), alert::kBoxZOrder);
    EXPECT_EQ(scene::backList::_list().size(), 1u) << "only the new box's cancel";
}

TEST_F(alert_box, closesWithItsSceneAndNeedsOne) {
    alert::create("x");
    sceneManager::change(sceneManager::SceneType::serverScene);
    // The wait covers the scene change; afterwards both the box and its back entry must be gone.
    advance(0.6);
    EXPECT_FALSE(alert::box());
    EXPECT_TRUE(scene::backList::_list().empty());
    alert::exit();  // twice is safe
    sceneManager::reset();
    EXPECT_FALSE(alert::create("y"));
}

// ---- The game start's notice ----

TEST_F(alert_notice, captionsDefaultToTheLayoutsAndOneButtonMovesToTheMiddle) {
    struct Case {
        const char* what;
        bool cancelAction;
        std::optional<std::string> okStr;
        std::optional<std::string> cancelStr;
        bool cancelShown;
        std::string okCaption;
        std::string cancelCaption;
        double okX;
    };
    // A lone ok button stands halfway between the two layout places. A cancel caption without an
    // action is enough to keep both buttons where the layout has them.
    const double middle = (alert::kLayoutOkX + alert::kLayoutCancelX) / 2;
    const std::vector<Case> cases = {
        {"both actions", true, {}, {}, true, "确定", "取消", alert::kLayoutOkX},
        {"ok action only", false, {}, {}, false, "确定", "取消", middle},
        {"a cancel caption alone keeps the second button", false, {}, "关闭", true, "确定", "关闭",
         alert::kLayoutOkX},
        {"captions given", true, "重试", "关闭", true, "重试", "关闭", alert::kLayoutOkX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alert::createNotice("text", tag("ok"), c.cancelAction ? tag("cancel") : nullptr, c.okStr,
                            c.cancelStr);
        ASSERT_TRUE(alert::notice());
        const alert::Notice& notice = *alert::notice();
        EXPECT_EQ(notice.title, "公告");
        EXPECT_EQ(notice.text, "text");
        EXPECT_EQ(notice.cancelShown, c.cancelShown);
        EXPECT_EQ(notice.okCaption, c.okCaption);
        EXPECT_EQ(notice.cancelCaption, c.cancelCaption);
        EXPECT_DOUBLE_EQ(notice.okX, c.okX);
        EXPECT_FALSE(notice.inputShown);
        EXPECT_FALSE(notice.warnShown);
    }
}

// The first notice has neither a cancel action nor a cancel caption, so its cancel press must
// leave calls empty; the second has both, and its press adds "close" without removing the notice.
TEST_F(alert_notice, buttonsRunTheirActionsAndAHiddenCancelTakesNoTouch) {
    alert::createNotice("closed", tag("quit"));
    alert::pressNoticeCancel();
    EXPECT_TRUE(calls.empty());
    alert::pressNoticeOk();
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});
    alert::createNotice("retry", tag("again"), tag("close"), "重试", "关闭");
    alert::pressNoticeCancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"quit", "close"}));
    // The notice stays until its action or a scene change leaves it.
    EXPECT_TRUE(alert::notice());
}

TEST_F(alert_notice, showsWithoutARunningSceneAndTheNextSceneChangeLeavesIt) {
    sceneManager::reset();
    alert::createNotice("before any screen", tag("ok"));
    ASSERT_TRUE(alert::notice());
    EXPECT_FALSE(alert::box()) << "the message box is a different box";
    sceneManager::change(sceneManager::SceneType::serverScene);
    EXPECT_FALSE(alert::notice());
    // Pressing ok after the notice has left must not reach the action that was handed over with
    // it.
    alert::pressNoticeOk();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
