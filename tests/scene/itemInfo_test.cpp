// The explanation popup of a top-bar resource: one at a time, its entrance on the host clock, the
// confirm button, the backdrop over tall screens, and the hub's handlers that open it.
#include "scene/itemInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "client/globals.h"
#include "hubFixture.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/touch.h"
#include "support/pictures.h"
#include "support/screen.h"

namespace {

using namespace hubTest;
namespace itemInfo = scene::itemInfo;

// Opens the hub for each test and reads the popup through its module state, so at() and backdrop()
// follow whichever popup is open now. Both need one to be open.
class itemInfo_popup : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        openHub();
    }
    static ui::WidgetPtr at(const char* path) { return itemInfo::state().widget.at(path)->obj; }
    static std::shared_ptr<ui::Layout> backdrop() {
        return std::dynamic_pointer_cast<ui::Layout>(at("layout"));
    }
};

TEST_F(itemInfo_popup, aSecondKeyReplacesTheFirstWithAFreshEntrance) {
    const platform::engine::NodePtr first = itemInfo::create("exp");
    ASSERT_TRUE(first);
    // Long enough for the first popup to finish its entrance, so the half scale and the clear
    // backdrop found later can only belong to the second one.
    advance(0.6);
    EXPECT_DOUBLE_EQ(at("alert_bg")->scaleX(), 1);
    EXPECT_DOUBLE_EQ(backdrop()->backgroundOpacity(), 125);
    const platform::engine::NodePtr second = itemInfo::create("gold");
    ASSERT_TRUE(second);
    // The test still holds the first root, which is why its parent can be asked for after it has
    // left the scene.
    EXPECT_FALSE(first->parent()) << "one popup at a time";
    EXPECT_TRUE(second->parent());
    EXPECT_EQ(at("alert_bg/name")->text(), "金币");
    EXPECT_DOUBLE_EQ(at("alert_bg")->scaleX(), 0.5) << "the entrance starts again";
    EXPECT_DOUBLE_EQ(backdrop()->backgroundOpacity(), 0);
    advance(0.1);
    EXPECT_DOUBLE_EQ(backdrop()->backgroundOpacity(), 0) << "the backdrop waits 0.2 s";
    // 0.35 s after opening lies midway between the start at 0.2 s and the end at 0.5 s, so the
    // opacity must be strictly between 0 and 125. The next step, to 0.65 s, is past the end.
    advance(0.25);
    EXPECT_GT(backdrop()->backgroundOpacity(), 0);
    EXPECT_LT(backdrop()->backgroundOpacity(), 125);
    advance(0.3);
    EXPECT_DOUBLE_EQ(backdrop()->backgroundOpacity(), 125);
    EXPECT_FALSE(itemInfo::state().backdropTimer) << "the timer stops at 0.5 s";
    EXPECT_EQ(at("alert_bg/ok_btn")->text(), "确认");
    support::savePicture(*scene::sceneManager::scene(), "gold");
}

TEST_F(itemInfo_popup, confirmDuringTheEntranceClosesAtOnceAndStopsTheTimer) {
    const platform::engine::NodePtr root = itemInfo::create("diam");
    ASSERT_TRUE(root);
    advance(0.1);
    // Counted while the backdrop's timer is still running. The tap must take exactly that one
    // away, or it would go on working on a closed popup.
    const std::size_t timers = platform::engine::Director::instance().scheduler().size();
    ASSERT_TRUE(ui::testing::tap(*at("alert_bg/ok_btn")));
    EXPECT_FALSE(itemInfo::state().this_);
    EXPECT_FALSE(root->parent());
    EXPECT_EQ(platform::engine::Director::instance().scheduler().size(), timers - 1);
    itemInfo::exit();  // closed: nothing
}

TEST_F(itemInfo_popup, theBackdropCoversATallScreen) {
    ASSERT_TRUE(itemInfo::create("lv"));
    // Taken from a popup made on the fixture's usual screen. The second is created after the
    // change of screen, so the two heights show that the size is worked out at each opening.
    const double tall = backdrop()->contentSize().height;
    itemInfo::exit();
    support::useScreen(960);  // a short phone's screen: the backdrop is 176 lower
    ASSERT_TRUE(itemInfo::create("lv"));
    EXPECT_DOUBLE_EQ(tall - backdrop()->contentSize().height, 176);
    EXPECT_TRUE(backdrop()->isTouchEnabled());
}

TEST_F(itemInfo_popup, theHubsHandlersOpenTheirKeysAndAnUnknownKeyNothing) {
    struct Case {
        void (*handler)(const std::string&);
        int mode;
        const char* name;
    };
    // The battle entry appears twice because its handler depends on the progress type: 1 opens 竞技点
    // and 2 opens 机缘点.
    const Case cases[] = {
        {scene::main::onExpTop, 1, "神力"},      {scene::main::ongoldTop, 1, "金币"},
        {scene::main::onNameTop, 1, "魅力"},     {scene::main::onDiamTop, 1, "钻石"},
        {scene::main::onBattleTop, 1, "竞技点"}, {scene::main::onBattleTop, 2, "机缘点"},
        {scene::main::onActiveTop, 1, "体力"},   {scene::main::onLvTop, 1, "等级"},
    };
    for (const Case& c : cases) {
        // Clears the popup of the case before, without which the check after the press would find
        // that one still open.
        itemInfo::exit();
        scene::main::changeProgressType(c.mode);
        c.handler("pushDown");
        EXPECT_FALSE(itemInfo::state().this_) << "only a release opens it";
        c.handler("releaseUp");
        ASSERT_TRUE(itemInfo::state().this_) << c.name;
        EXPECT_EQ(at("alert_bg/name")->text(), c.name);
        EXPECT_FALSE(at("alert_bg/label")->text().empty());
    }
    platform::engine::CapturedLines printed;
    // The popup of the loop's last case is still open here. An unknown key returns null, yet it
    // closes that popup before it gives up.
    EXPECT_FALSE(itemInfo::create("stone"));
    EXPECT_FALSE(itemInfo::state().this_) << "the open one was closed first";
    EXPECT_TRUE(printed.contains("no explanation for")) << printed.joined();
}

}  // namespace
