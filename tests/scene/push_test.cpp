// The notification banner over a running scene: one at a time, its display time, the event every
// request pushes, the slide in, the scroll of a text wider than the screen, the tap that opens the
// message center for a banner given data, and its close.
#include "scene/push.h"

#include <gtest/gtest.h>

#include "platform/engine/touch.h"
#include "scene/kit.h"
#include "scene/othersFixture.h"
#include "scene/pushlist.h"
#include "support/pictures.h"

namespace push = scene::push;
namespace others = handler::others;
namespace ui = platform::engine::ui;

namespace {

// Each test starts on the running main scene, since a banner needs a scene's root to stand on, and
// with kEvent recorded in events. push_noScene takes the base fixture directly, so that no scene
// runs there.
class PushTest : public support::OthersScreensFixture {
protected:
    void SetUp() override {
        OthersScreensFixture::SetUp();
        runMainScene();
        record({push::kEvent});
    }
    // Gives null while no banner is up. labelX() does not look for that, so it may be called only
    // with a banner showing.
    static ui::WidgetPtr part(const char* name) {
        const auto node = push::this_();
        return node ? scene::kit::findDescendant(node, name) : nullptr;
    }
    static double labelX() { return part("label")->position().x; }
    // A text of that many units at the banner's font (32: a wide character is 32 units, a
    // narrow one 16).
    static std::string textOf(int units) {
        std::string text;
        // Wide characters are taken first, then at most one narrow one, and a rest below 16 is
        // dropped: 656 gives 20 wide and 1 narrow, exactly 656, while 700 gives 21 and 1, which is
        // 688.
        for (; units >= 32; units -= 32) text += "宽";
        for (; units >= 16; units -= 16) text += "n";
        return text;
    }
};
using push_banner = PushTest;
using push_scroll = PushTest;
using push_tap = PushTest;

// The second request comes 2 s after the first. At 6.8 s the first would have been up far longer
// than its time, while the second is only 4.8 s old and must still show; 0.3 s later, at 5.1 s, it
// must be gone. A timer left over from the first would close the second early.
TEST_F(push_banner, aLaterRequestReplacesTheBannerAndStaysItsFullTime) {
    EXPECT_TRUE(push::create("一"));
    advance(2);
    EXPECT_TRUE(push::create("二"));
    EXPECT_EQ(events.size(), 1u);
    advance(0.3);
    EXPECT_EQ(events, (std::vector<std::string>{push::kEvent, push::kEvent}))
        << "each request is announced 0.25 s after it";
    advance(4.5);  // 6.8 s from the start: the first banner's time is long over
    EXPECT_EQ(push::shown(), "二");
    advance(0.3);
    EXPECT_FALSE(push::shown());
    EXPECT_FALSE(push::this_());
}

TEST_F(push_banner, theBannerStandsOnTheRunningScenesRootAndSlidesInFromTheRight) {
    const auto layer = push::create("阿花在你的房间充值啦！");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->parent(), scene::sceneManager::runningRoot().get());
    EXPECT_EQ(layer->localZOrder(), push::kZOrder);
    const auto root = part("panel")->parent();
    EXPECT_EQ(root->position().x, 640);
    advance(0.25);
    EXPECT_GT(root->position().x, 0);
    EXPECT_LT(root->position().x, 640);
    advance(0.3);
    EXPECT_EQ(root->position().x, 0);
    EXPECT_EQ(part("label")->text(), "阿花在你的房间充值啦！");
}

TEST_F(push_banner, aGivenDisplayTimeClosesItAndExitStopsEverythingAtOnce) {
    push::create("三", std::nullopt, 2);
    advance(1.9);
    EXPECT_TRUE(push::shown());
    advance(0.2);
    EXPECT_FALSE(push::shown());

    // 688 units are wider than the screen, so the text scrolls, and 30 s keep the display time
    // from ending the banner before exit() does.
    push::create(textOf(700), Json(""), 30);
    advance(2);  // scrolling by now
    const auto label = part("label");
    const auto layer = push::this_();
    push::exit();
    EXPECT_FALSE(push::shown());
    EXPECT_FALSE(push::shownData());
    EXPECT_FALSE(layer->parent()) << "removed at once, without an exit movement";
    const double x = label->position().x;
    advance(1);
    EXPECT_EQ(label->position().x, x) << "the scroll stopped";
}

TEST_F(push_banner, nothingShowsWhileTheMessageCenterIsOpenButTheEventComes) {
    push::create("四");
    ASSERT_TRUE(scene::pushlist::create());
    EXPECT_FALSE(push::shown()) << "the message center closed the shown banner";
    EXPECT_FALSE(push::create("五"));
    EXPECT_FALSE(push::shown());
    advance(0.3);
    EXPECT_EQ(events, (std::vector<std::string>{push::kEvent, push::kEvent}));
}

class push_noScene : public support::OthersScreensFixture {};

TEST_F(push_noScene, aRequestShowsNothingButTheEventComes) {
    record({push::kEvent});
    EXPECT_FALSE(push::create("五"));
    EXPECT_FALSE(push::shown());
    advance(0.3);
    EXPECT_EQ(events, std::vector<std::string>{push::kEvent});
}

TEST_F(push_banner, openingTheMessageCenterClosesTheBanner) {
    push::create("六");
    scene::pushlist::create();
    EXPECT_FALSE(push::shown());
    EXPECT_FALSE(push::this_());
}

// The banner belongs to the scene it came on: that scene's end closes it, and a banner that
// closed during the switch leaves nothing for the scene's end to reach.
TEST_F(push_banner, theSceneItCameOnTakesItAlongWhenItEnds) {
    push::create("七");
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(scene::sceneManager::kFadeSeconds + 0.1);
    EXPECT_FALSE(push::shown());

    // With 0.2 s to live the banner closes by itself while the change of scene is still fading.
    // The old scene's end then comes with no banner left, and a new one must still be possible on
    // the next scene.
    push::create("八", std::nullopt, 0.2);
    scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
    advance(0.3);
    EXPECT_FALSE(push::shown()) << "its time ended during the fade";
    advance(scene::sceneManager::kFadeSeconds);
    EXPECT_TRUE(push::create("九")) << "on the new scene";
}

TEST_F(push_banner, chargeNotificationUsesTheBanner) {
    others::onChargeReturn({Json{{"charName", "小李"}}});  // not storable: only the banner
    EXPECT_EQ(push::shown(), "小李在你的房间充值啦！");
    EXPECT_FALSE(push::shownData());
}

TEST_F(push_scroll, onlyATextWiderThanTheScreenScrollsFromASecondAndAHalfOn) {
    struct Case {
        int units;
        bool scrolls;
    };
    // 656 is the narrowest text wider than 640 at the banner's font size.
    for (const Case& c : {Case{640, false}, Case{656, true}}) {
        SCOPED_TRACE(c.units);
        push::create(textOf(c.units));
        ASSERT_EQ(part("label")->contentSize().width, c.units);
        advance(1.45);
        EXPECT_EQ(labelX(), 0);
        advance(0.1);
        // Comparing the condition with c.scrolls checks both cases in one line: at 1.55 s the 656
        // text has left 0 and the 640 text has not.
        EXPECT_EQ(labelX() < 0, c.scrolls);
        advance(1);
        EXPECT_EQ(labelX() < -50, c.scrolls);
        push::exit();
    }
}

TEST_F(push_scroll, aScrolledOutTextComesBackFromTheRightEdge) {
    push::create("来自小明的私聊:" + textOf(600), Json::object(), 60);
    const double width = part("label")->contentSize().width;
    advance(3);
    support::savePicture(*scene::sceneManager::scene(), "scrolling");
    double before = labelX();
    bool jumped = false;
    // Steps one frame at a time, because the jump back shows only between two neighbouring frames.
    // The limit of 2000 frames is about 33 s, so with the 3 s before it the banner's 60 s are not
    // used up, and a text that never returns fails the test instead of looping for ever.
    for (int frame = 0; frame < 2000 && !jumped; ++frame) {
        advance(1.0 / 60);
        const double now = labelX();
        // The text moves left by kScrollStep a frame, so a growing x can only be the return to
        // 640, and before still holds the last place on the left.
        if (now > before) {
            jumped = true;
            EXPECT_LT(before, -width) << "the whole text had left";
            EXPECT_EQ(now, 640);
        } else {
            EXPECT_EQ(before - now, push::kScrollStep);
        }
        before = now;
    }
    EXPECT_TRUE(jumped);
    advance(0.1);
    EXPECT_LT(labelX(), 640) << "and moves on";
}

TEST_F(push_tap, aTapClosesTheBannerAndOpensTheCenterOnlyForABannerWithData) {
    struct Case {
        const char* name;
        std::optional<Json> earlier;  // a banner with this data shown before, replaced
        std::optional<Json> data;
        bool opens;
    };
    const Case cases[] = {
        {"a follow banner", std::nullopt, std::nullopt, false},
        {"a follow banner after a gift banner", Json(""), std::nullopt, false},
        {"a gift banner", std::nullopt, Json(""), true},
        {"a private line", std::nullopt, Json{{"charId", 3}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that opened the message center leaves it open, and no banner would show over it,
        // so it is closed before the next one.
        scene::pushlist::exit();
        if (c.earlier) push::create("赠送", c.earlier);
        // With an earlier banner, this one replaces it together with its data: left-over data
        // would make the follow banner open the center.
        push::create("玩家小明关注了你", c.data);
        advance(0.6);
        const auto panel = part("panel");
        ASSERT_TRUE(panel);
        EXPECT_EQ(ui::testing::tap(*panel), panel.get());
        EXPECT_FALSE(push::shown());
        EXPECT_FALSE(push::this_());
        EXPECT_EQ(scene::pushlist::this_() != nullptr, c.opens);
        if (c.opens) {
            EXPECT_LT(scene::pushlist::this_()->position().y, 0)
                << "with its enter movement: it starts a screen below its place";
        }
    }
}

}  // namespace
