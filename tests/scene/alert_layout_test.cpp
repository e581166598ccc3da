// The message box as the player meets it: its layout tree, buttons, back key, sounds and entrance.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/globals.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "logic/userdata.h"
#include "scene/buyDiamond.h"
#include "scene/storeRequests.h"
#include "scene/contacts.h"
#include "scene/inviteAlert.h"
#include "scene/sceneManager.h"
#include "support/world.h"
#include "toolFixture.h"

namespace alert = scene::alert;
namespace sceneManager = scene::sceneManager;
namespace ui = platform::engine::ui;

namespace {

// Starts in the main scene, with 0.6 s for the change to finish. The button helpers build paths
// below "alert_bg", the panel of the layout, and calls gathers the names of the actions that ran,
// in order.
class alert_layout : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
    }
    alert::Action tag(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
    // Null when the layout has no such path. Take the widget again after each create, since the
    // pointer does not keep it alive.
    static ui::Widget* at(const std::string& path) {
        const auto* node = alert::widget().at(path);
        return node ? node->obj.get() : nullptr;
    }
    static ui::Label* label(const std::string& button) {
        return dynamic_cast<ui::Label*>(at("alert_bg/" + button + "/label"));
    }
    // The caption's copy is not found by a path of its own: the label's layout node keeps a weak
    // link to it. The button's label must therefore exist, and the result is null once the copy is
    // gone.
    static ui::Label* shadow(const std::string& button) {
        return dynamic_cast<ui::Label*>(
            alert::widget().at("alert_bg/" + button + "/label")->shadow.lock().get());
    }
    // The entrance is over: the panel has its full size again.
    void tapButton(const std::string& button) {
        advance(0.2);
        ui::testing::tap(*at("alert_bg/" + button));
    }
    static void backKey() { scene::backList::goBackScene(); }
    // Looks through every effect since the test began and matches by prefix, so it tells that a
    // sound was played but not when.
    bool played(const std::string& name) const {
        const auto list = effects();
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    }
    std::vector<std::string> calls;
};

TEST_F(alert_layout, oneButtonBoxesCentreTheirButton) {
    struct Case {
        const char* what;
        alert::Options options;
        const char* shown;
        const char* hidden;
        const char* caption;
        std::vector<std::string> afterTap;
    };
    // Only the cancel action is set, which makes the cancel button the single one shown. With no
    // action at all it is the OK button.
    alert::Options cancelOnly;
    cancelOnly.cancelFunc = tag("f");
    const std::vector<Case> cases = {
        {"text alone", {}, "ok_btn", "cancel_btn", "关 闭", {}},
        {"a cancel action alone", cancelOnly, "cancel_btn", "ok_btn", "关 闭", {"f"}},
    };
    for (const Case& c : cases) {
        // Each case runs once by tap and once by back key and must end the same way: for the
        // cancel action that is {"f"} both times, so the back key counts as pressing cancel.
        for (bool byBackKey : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byBackKey ? ", back key" : ", tap"));
            // The log is shared by all four rounds; without this the second round of the cancel
            // case would find "f" twice.
            calls.clear();
            ASSERT_TRUE(alert::create("message", c.options));
            EXPECT_EQ(at("alert_bg/label")->text(), "message");
            const ui::Widget* hidden = at(std::string("alert_bg/") + c.hidden);
            EXPECT_FALSE(hidden->isVisible());
            // Hidden alone is not enough to ask for: the button must also be set to take no
            // touches, since the shown one now stands between the two places.
            EXPECT_FALSE(hidden->isTouchEnabled());
            // Drawn halfway between the two buttons' places, (170 + 470) / 2.
            EXPECT_EQ(support::worldAnchor(*at(std::string("alert_bg/") + c.shown)).x, 320);
            EXPECT_EQ(label(c.shown)->text(), c.caption);
            EXPECT_EQ(shadow(c.shown)->text(), c.caption);
            if (byBackKey) {
                backKey();
            } else {
                tapButton(c.shown);
            }
            EXPECT_FALSE(alert::this_());
            EXPECT_EQ(calls, c.afterTap);
        }
    }
}

TEST_F(alert_layout, anOkActionGetsConfirmAndBackAndTheCancelOnlyCloses) {
    alert::Options options;
    // The OK action alone changes both captions: the cancel button reads "返 回" here, not the "关 闭"
    // of a box without an OK action. With two buttons shown, OK stays at its own place, 170, and
    // is not moved to 320.
    options.okFunc = tag("ok");
    alert::create("sure?", options);
    EXPECT_EQ(label("ok_btn")->text(), "确 认");
    EXPECT_EQ(label("cancel_btn")->text(), "返 回");
    EXPECT_EQ(support::worldAnchor(*at("alert_bg/ok_btn")).x, 170);
    EXPECT_FALSE(at("alert_bg/ok_btn/img")->isVisible());
    EXPECT_FALSE(at("alert_bg/tital")->isVisible()) << "no title";
    EXPECT_FALSE(at("alert_bg/warn")->isVisible());
    EXPECT_FALSE(at("alert_bg/text_input")->isVisible());
    tapButton("cancel_btn");
    EXPECT_FALSE(alert::this_());
    // The cancel button had no action of its own, and closing through it must not run the OK one.
    EXPECT_TRUE(calls.empty());
    alert::create("sure?", options);
    tapButton("ok_btn");
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
    EXPECT_FALSE(alert::this_());
}

TEST_F(alert_layout, wideLabelsDropToThirtyAndOnlyTwoChineseCharactersAreSpaced) {
    struct Case {
        const char* given;
        const char* shown;
        double size;
    };
    // Four characters at size 34 make 136 px and drop to 30, while three make 102 px and stay.
    // "Cancel" stays at 34 with six letters, so the number of characters is not what decides. The
    // space goes in for "关闭" but not for the three-character or the Latin caption.
    const Case cases[] = {{"购买钻石", "购买钻石", 30},  // 4 x 34 = 136 px
                          {"关闭", "关 闭", 34},
                          {"去充值", "去充值", 34},
                          {"Cancel", "Cancel", 34}};
    for (const Case& c : cases) {
        alert::Options options;
        options.okFunc = tag("ok");
        options.okStr = c.given;
        alert::create("x", options);
        EXPECT_EQ(label("ok_btn")->text(), c.shown) << c.given;
        EXPECT_EQ(label("ok_btn")->fontSize(), c.size) << c.given;
        // The copy must shrink with its caption, or the two would no longer lie over each other.
        EXPECT_EQ(shadow("ok_btn")->fontSize(), c.size) << c.given;
    }
}

TEST_F(alert_layout, theDiamondShortageOffersTheStoreAndOkOpensIt) {
    alert::Options options;
    options.okFunc = tag("caller ok");
    // This exact message is a special case: the box swaps in its own text, captions and OK action.
    // The caller's action is passed only to show that it is dropped.
    alert::create("钻石不足", options);
    EXPECT_EQ(at("alert_bg/label")->text(), "老板！钻石不足了呢！需不需要去屯点货?");
    EXPECT_EQ(label("ok_btn")->text(), "购买钻石");
    EXPECT_EQ(label("cancel_btn")->text(), "关 闭");
    logic::userdata::data().sdkplatform = "mi";
    tapButton("ok_btn");
    EXPECT_TRUE(calls.empty()) << "the caller's OK is not used";
    EXPECT_FALSE(alert::this_());
    advance(0.25);
    // One query shows that the store was opened, and opened once, by the box's own OK action.
    EXPECT_EQ(storeRequests::listQueries(host()), 1u) << "the store asks for its products";
}

TEST_F(alert_layout, anInputBoxTakesFortyCharactersAndCanStayOpenWithAWarning) {
    alert::Options options;
    options.okFunc = tag("ok");
    options.input = true;
    // With this set, pressing OK runs the action but leaves the box up, so the caller can check
    // what was typed, show the warning and close the box itself with exit().
    options.myExit = true;
    alert::create("name?", options);
    // An input box shows the field in place of the message, so the text passed to create is not
    // seen.
    EXPECT_FALSE(at("alert_bg/label")->isVisible());
    EXPECT_TRUE(at("alert_bg/text_input")->isVisible());
    EXPECT_EQ(at("alert_bg/text_input/nameTxt")->text(), "");
    EXPECT_TRUE(alert::input());
    const auto box = alert::textInput();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->maxLength(), 40);
    EXPECT_EQ(box->contentSize().width, 360);
    EXPECT_EQ(box->fontSize(), 30);
    EXPECT_EQ(box->returnType(), ui::KeyboardReturnType::done);
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(box->isEditing());
    advance(0.2);
    // The tap goes to the layout's field, yet it is the text box that starts editing: the layout
    // part passes the touch on. Before the tap nothing is being edited.
    ui::testing::tap(*at("alert_bg/text_input"));
    EXPECT_TRUE(box->isEditing());
    box->typeText("tester");
    tapButton("ok_btn");
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
    EXPECT_TRUE(alert::this_()) << "keep-open";
    alert::setWarn(true);
    EXPECT_TRUE(at("alert_bg/warn")->isVisible());
    alert::exit();
    // Closing also clears the text box link, so a later caller does not get the field of a closed
    // box.
    EXPECT_FALSE(alert::textInput());
}

// The pressed box closes; a box its action opened stays open, whichever way the action ran.
TEST_F(alert_layout, anActionThatOpensABoxLeavesItOpen) {
    enum class Press { ok, cancel, backKey };
    // The three ways to leave a box are tried in turn. For cancel and the back key the same
    // function is set, as the back key runs the cancel action.
    for (Press press : {Press::ok, Press::cancel, Press::backKey}) {
        SCOPED_TRACE(press == Press::ok ? "OK" : press == Press::cancel ? "cancel" : "back key");
        alert::Options options;
        const auto opensNext = [] { alert::create("next"); };
        if (press == Press::ok) options.okFunc = opensNext;
        else options.cancelFunc = opensNext;
        alert::create("first", options);
        if (press == Press::ok) tapButton("ok_btn");
        else if (press == Press::cancel) tapButton("cancel_btn");
        else backKey();
        ASSERT_TRUE(alert::this_());
        // Closing has to come before the action. If it came after, it would take whatever box is
        // open by then, which is "next", and this_() would be null.
        EXPECT_EQ(at("alert_bg/label")->text(), "next");
        // One entry, that of "next": the pressed box took its own off the back list.
        EXPECT_EQ(scene::backList::_list().size(), 1u);
        // Closes "next" so that the following round starts with no box and an empty back list.
        alert::exit();
    }
}

TEST_F(alert_layout, soundsAndTheDimmersRamp) {
    alert::create("x");
    EXPECT_TRUE(played("system_13"));
    const ui::Widget* dimmer = at("layout");
    EXPECT_EQ(dimmer->texture(), "tvUI/chunbai.png");
    // The dimmer takes touches itself, while it is still fully transparent, so a tap beside the
    // panel does not reach the scene below.
    EXPECT_TRUE(dimmer->isTouchEnabled());
    // The panel opens from a tenth of its height, which is why the other tests wait 0.2 s before
    // they tap.
    EXPECT_EQ(at("alert_bg")->scaleY(), 0.1);
    advance(0.15);
    EXPECT_EQ(dimmer->opacity(), 0) << "as the layout made it";
    advance(0.2);  // 0.35 s
    // The readings 0, 75 and 150 at 0.15, 0.35 and 0.55 s fit a straight rise that takes 0.4 s
    // after a wait of 0.15 s: 0.2 / 0.4 of 150 is 75.
    EXPECT_NEAR(dimmer->opacity(), 75, 1e-6);
    EXPECT_EQ(at("alert_bg")->scaleY(), 1);
    advance(0.2);
    EXPECT_EQ(dimmer->opacity(), 150);
    advance(0.5);
    // Half a second later the value is unchanged, so the ramp stops at 150 and does not go on to
    // full opacity.
    EXPECT_EQ(dimmer->opacity(), 150);
    // Only the effects after this index belong to the tap; the opening sound lies before it.
    const std::size_t before = effects().size();
    ui::testing::tap(*at("alert_bg/ok_btn"));
    const std::vector<std::string> all = effects();
    const std::vector<std::string> tapped(all.begin() + static_cast<long>(before), all.end());
    // One tap gives the click sound twice and then the closing sound, in this order. The exact
    // count also catches a sound too many.
    ASSERT_EQ(tapped.size(), 3u);
    EXPECT_EQ(tapped[0].rfind("system_01", 0), 0u);
    EXPECT_EQ(tapped[1].rfind("system_01", 0), 0u);
    EXPECT_EQ(tapped[2].rfind("system_08", 0), 0u);

    alert::Options options;
    options.okFunc = tag("ok");
    alert::create("y", options);
    advance(0.2);
    const std::size_t opened = effects().size();
    ui::testing::tap(*at("alert_bg/cancel_btn"));
    const std::vector<std::string> after = effects();
    // The cancel button of a two-button box gives the same three sounds as OK does in the box
    // above.
    ASSERT_EQ(after.size(), opened + 3);
    EXPECT_EQ(after[opened].rfind("system_01", 0), 0u);
    EXPECT_EQ(after[opened + 1].rfind("system_01", 0), 0u);
    EXPECT_EQ(after[opened + 2].rfind("system_08", 0), 0u);
}

TEST_F(alert_layout, theDimmerCoversATallScreen) {
    // The height is set before the box is created, so the dimmer is sized for the tall screen: the
    // layout's 960 plus the extra 176 make 1136.
    screen(1136);
    alert::create("x");
    EXPECT_EQ(at("layout")->contentSize().height, 960 + 176);
}

// A box opened over the scene's highest popups (the co-op invitation, the contact list) stands
// above them: its button takes the tap, not the popup below.
TEST_F(alert_layout, aBoxOpensAboveThePopupsOfTheScene) {
    for (const int depth : {scene::inviteAlert::kZOrder, scene::contacts::kDepth}) {
        SCOPED_TRACE(depth);
        calls.clear();
        // Stands in for a popup: it covers the whole 640 x 1136 area and takes touches, so it
        // would log "popup" if it lay above the box.
        const auto cover = ui::Layout::create();
        cover->setContentSize(640, 1136);
        cover->setTouchEnabled(true);
        cover->addTouchEventListener([this](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) calls.push_back("popup");
        });
        sceneManager::runningRoot()->addChild(cover, depth);
        alert::Options options;
        options.okFunc = tag("ok");
        alert::create("over the popup", std::move(options));
        tapButton("ok_btn");
        // Exactly "ok": the tap reached the button and did not also pass through to the cover.
        EXPECT_EQ(calls, std::vector<std::string>{"ok"});
        // Without this the first cover would still lie on the root in the second round, and that
        // round would test two popups at once.
        cover->removeFromParent();
    }
}

}  // namespace
