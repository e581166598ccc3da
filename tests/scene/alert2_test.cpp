// The two- and three-button box and the scrolling text box.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "scene/alert2.h"
#include "scene/backList.h"
#include "scene/scroll_alert.h"
#include "scene/sceneManager.h"
#include "support/world.h"
#include "toolFixture.h"

namespace alert2 = scene::alert2;
namespace scroll_alert = scene::scroll_alert;
namespace sceneManager = scene::sceneManager;
namespace ui = platform::engine::ui;

namespace {

// The boxes need a running scene, so the setup changes to the main scene and lets 0.6 s pass for
// the change. Every function made by tag() adds one entry to calls and one to open, so the same
// index in both describes the same run.
class alert2_box : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
    }
    // Gives null for a path the layout does not have. The pointer owns nothing, so look the widget
    // up again after the box was closed or rebuilt.
    static ui::Widget* at(const std::string& path) {
        const auto* node = alert2::widget().at(path);
        return node ? node->obj.get() : nullptr;
    }
    // Where the button is drawn, from where the panel's centre is drawn.
    static double xOf(const std::string& button) {
        // Measured from the panel's centre as drawn, so the numbers do not depend on where the
        // panel stands on the screen. They do depend on its scale, so the entrance has to be over
        // first.
        return support::worldAnchor(*at("alert_bg/" + button)).x -
               support::worldCentre(*at("alert_bg")).x;
    }
    static double yOf(const std::string& button) {
        return support::worldAnchor(*at("alert_bg/" + button)).y -
               support::worldCentre(*at("alert_bg")).y;
    }
    // The name is captured by value because the function runs long after this call. Whether the
    // box is still open is asked when the function runs, not when it is made.
    std::function<void()> tag(const std::string& name) {
        return [this, name] {
            calls.push_back(name);
            open.push_back(alert2::this_() != nullptr);
        };
    }
    // Counts by prefix over all effects since the test began, so compare with an earlier count or
    // know how many came before.
    std::size_t count(const std::string& effect) const {
        const auto list = effects();
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const std::string& e) {
            return e.rfind(effect, 0) == 0;
        }));
    }
    std::vector<std::string> calls;
    std::vector<bool> open;  // whether the box was open when each function ran
};
using scrollAlert_box = alert2_box;

TEST_F(alert2_box, threeButtonsStandInARowAndATapClosesBeforeItsFunction) {
    alert2::create("标题", "消息", {{"一", tag("1")}, {"二", tag("2")}, {"三", tag("3")}});
    advance(0.2);  // the panel settles from its entrance
    EXPECT_EQ(at("alert_bg/tital")->text(), "标题");
    EXPECT_EQ(at("alert_bg/label")->text(), "消息");
    EXPECT_EQ(xOf("btn_1"), -168);
    EXPECT_EQ(xOf("btn_2"), 0);
    EXPECT_EQ(xOf("btn_3"), 168);
    EXPECT_EQ(yOf("btn_1"), -128);
    EXPECT_EQ(at("alert_bg/btn_2/label")->text(), "二");
    EXPECT_TRUE(at("alert_bg/btn_3")->isVisible());
    // Taken after the box opened, so only a sound made by the tap could change it.
    const std::size_t clicks = count("system_01");
    ui::testing::tap(*at("alert_bg/btn_2"));
    EXPECT_EQ(calls, std::vector<std::string>{"2"});
    // With the box closed first, a function that opens another box does not have that one closed
    // behind it.
    EXPECT_EQ(open, std::vector<bool>{false}) << "closed when its function runs";
    EXPECT_EQ(count("system_01"), clicks) << "no click sound of its own";
}

TEST_F(alert2_box, twoButtonsHideTheThirdAndTheBackKeyRunsNothing) {
    alert2::create(std::nullopt, std::nullopt, {{"是", tag("yes")}, {"否", tag("no")}});
    EXPECT_EQ(at("alert_bg/tital")->text(), "提示") << "the layout's title stays";
    // The pair has places of its own, -126 and 129, which are not quite symmetric about the
    // centre; they are not the outer two of the three-button row at -168 and 168.
    EXPECT_EQ(xOf("btn_1"), -126);
    EXPECT_EQ(xOf("btn_2"), 129);
    EXPECT_FALSE(at("alert_bg/btn_3")->isVisible());
    EXPECT_FALSE(at("alert_bg/btn_3")->isTouchEnabled());
    // The back key closes the box like a dismissal: neither function runs, the closing sound plays
    // once and the box's entry leaves the back list.
    scene::backList::goBackScene();
    EXPECT_FALSE(alert2::this_());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(count("system_08"), 1u);
    EXPECT_TRUE(scene::backList::_list().empty());
}

TEST_F(alert2_box, otherListsAreRefusedAndLeaveTheOpenBox) {
    alert2::create("t", "s", {{"是", tag("yes")}, {"否", tag("no")}});
    const auto open = alert2::this_();
    // One and four lie just outside the accepted two and three. The captured lines are new in each
    // round, so the refusal of one cannot stand in for that of four.
    for (std::size_t n : {1u, 4u}) {
        std::vector<alert2::Entry> list(n, alert2::Entry{"x", tag("x")});
        platform::engine::CapturedLines lines;
        EXPECT_FALSE(alert2::create("t", "s", list)) << n;
        EXPECT_TRUE(lines.contains("refused")) << n;
    }
    // The same pointer as before: a refused list neither closes the open box nor rebuilds it.
    EXPECT_EQ(alert2::this_(), open);
}

TEST_F(scrollAlert_box, showsItsTextAndClosesByButtonOrBackKey) {
    scroll_alert::create();
    EXPECT_EQ(scroll_alert::widget().at("alert_bg/list/label")->obj->text(), "");
    scroll_alert::create("a long text");
    EXPECT_EQ(scroll_alert::widget().at("alert_bg/list/label")->obj->text(), "a long text");
    // The second create came without an exit between, yet there is one entry: a new box replaces
    // the old one on the back list too.
    EXPECT_EQ(scene::backList::_list().size(), 1u);
    advance(0.2);
    ui::testing::tap(*scroll_alert::widget().at("alert_bg/cancel_btn")->obj);
    EXPECT_FALSE(scroll_alert::this_());
    EXPECT_EQ(count("system_08"), 1u);
    scroll_alert::create("again");
    scene::backList::goBackScene();
    EXPECT_FALSE(scroll_alert::this_());
    // The count runs on through the test: one closing sound from the button, the second from the
    // back key.
    EXPECT_EQ(count("system_08"), 2u);
}

TEST_F(scrollAlert_box, boxesCloseWithTheirSceneAndExitTwiceIsSafe) {
    scroll_alert::create("x");
    alert2::create("t", "s", {{"是", tag("yes")}, {"否", tag("no")}});
    sceneManager::change(sceneManager::SceneType::black);
    advance(0.6);
    EXPECT_FALSE(scroll_alert::this_());
    EXPECT_FALSE(alert2::this_());
    // Both boxes were on the back list when the scene changed. An entry left behind would let a
    // later back key act on a box that is gone.
    EXPECT_TRUE(scene::backList::_list().empty());
    scroll_alert::exit();
    alert2::exit();
    // Neither the scene change nor the extra exits count as an answer, so no button function ran.
    EXPECT_TRUE(calls.empty());
}

}  // namespace
