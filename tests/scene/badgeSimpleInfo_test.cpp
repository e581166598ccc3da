// The badge quick card over the packaged tables on the running hub: what it shows of a badge, the
// first button's image by the opener's name, the order of an action and the close, the entrance,
// and the back key once the card has gone.
#include "scene/badgeSimpleInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/countLv.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "toolFixture.h"

namespace {

namespace card = scene::badgeSimpleInfo;
namespace ui = platform::engine::ui;
namespace sceneManager = scene::sceneManager;

// Template 1 of the packaged badge table: quality 2, fire, cap 50.
Json pageRecord(std::int64_t exp = 0) {
    // The experience is written both here and in the page fields below, so the two views of the
    // badge agree whichever of them is read.
    const Json badge = {{"id", 9},     {"tid", 1},      {"exp", exp},  {"breakTime", 0},
                        {"limitBreak", 0}, {"atkAdd", 10}, {"defAdd", 0}, {"hpAdd", 0},
                        {"equipList", Json::array()}};
    return {{"badgeTid", 1},  {"badgeExp", exp}, {"badgeBreakTime", 0}, {"badgeSkillLv", 1},
            {"badgeId", 9},   {"index", 1},      {"badgeInfo", badge}};
}

// Opens the card on a real running main scene. The card lives behind free functions, so the
// helpers read it through `card::state()`, while the two vectors collect what its callbacks did.
class QuickCardFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        common::system::core::setIsClient(true);
        std::string error;
        // On failure the loader's own message is printed with the assertion. The client flag is
        // set before the load.
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        sceneManager::change(sceneManager::SceneType::mainScene);
        // The scene change is given time to finish, as the card is hung on the running scene's
        // root and cannot open without one.
        advance(0.6);
    }
    // Looks the widget up in the card opened last and follows the result unchecked, so a card must
    // have been created and the path must exist in its layout.
    static ui::WidgetPtr at(const std::string& path) { return card::state().widget.at(path)->obj; }
    static std::string text(const std::string& path) { return at(path)->text(); }
    std::size_t count(const std::string& effect) const {
        const auto list = effects();
        // `rfind(effect, 0) == 0` is true just for names that begin with the text, so "system_08"
        // is found whatever follows it in the recorded name.
        return static_cast<std::size_t>(std::count_if(
            list.begin(), list.end(), [&](const std::string& e) { return e.rfind(effect, 0) == 0; }));
    }
    // Builds a callback that notes its name and whether the card was still open at that moment.
    // The name is captured by copy, since the callback runs after `tag` has returned.
    std::function<void()> tag(const std::string& name) {
        return [this, name] {
            calls.push_back(name);
            openWhenRun.push_back(card::isOpen());
        };
    }
    // Grows in step with `openWhenRun`: the entries at the same index belong to one run of a
    // callback.
    std::vector<std::string> calls;
    std::vector<bool> openWhenRun;
};

using badgeSimpleInfo_show = QuickCardFixture;
using badgeSimpleInfo_buttons = QuickCardFixture;

TEST_F(badgeSimpleInfo_show, theBadgeInBriefOnTheRunningScene) {
    const Json record = pageRecord(1000);
    // Both actions are left empty, which the card accepts when it is opened. Experience 1000 makes
    // the level and stats depend on more than the starting values.
    ASSERT_TRUE(card::create(record, {}, {}, "选择"));
    EXPECT_EQ(card::state().this_->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(card::state().this_->localZOrder(), 11);
    EXPECT_EQ(at("alert_bg/badge_tmp/badge_icon")->texture(), "Image/icon_circle_001.png");
    EXPECT_EQ(text("alert_bg/badge_tmp/left_name"), "火灵");
    EXPECT_EQ(at("alert_bg/badge_tmp/nature_icon")->texture(), "Image/huanshenkuang2.png");
    EXPECT_EQ(text("alert_bg/badge_tmp/quality_num"), "2");
    EXPECT_EQ(text("alert_bg/quality_img"), "1") << "an owned badge: quality - 1";
    // The expected level is worked out with the game's own rule from template 1 and 1000
    // experience, so the check follows the packaged tables if their numbers change.
    EXPECT_EQ(text("alert_bg/badge_tmp/lv"),
              std::to_string(logic::countLv::getBadgeLv(1, 1000, 0, 0).lv));
    const auto stats = logic::countLv::getBadgeBaseAttributeByInfo(record.at("badgeInfo"));
    EXPECT_EQ(text("alert_bg/panel/lb_g"), std::to_string(stats.atk));
    EXPECT_EQ(text("alert_bg/panel/lb_f"), std::to_string(stats.def));
    EXPECT_EQ(text("alert_bg/panel/lb_t"), std::to_string(stats.hp));
    // Opening plays its sound exactly once.
    EXPECT_EQ(count("system_13"), 1u);
    support::savePicture(*sceneManager::scene(), "card");
}

TEST_F(badgeSimpleInfo_show, nothingWithoutARunningScene) {
    // Removes the running scene the fixture set up. `create` must then report false and leave
    // nothing behind, which `isOpen` confirms.
    sceneManager::reset();
    EXPECT_FALSE(sceneManager::runningRoot());
    EXPECT_FALSE(card::create(pageRecord(), {}, {}, "选择"));
    EXPECT_FALSE(card::isOpen());
}

TEST_F(badgeSimpleInfo_show, theBackdropFadesInLateAndTheCardStretches) {
    ASSERT_TRUE(card::create(pageRecord(), {}, {}, "选择"));
    // The clock adds up over the checks: 0.15 s, 0.35 s and 0.65 s after opening. The card has
    // full height at the first, while the backdrop is still clear, half way at the second and at
    // its final 200 at the third.
    const ui::WidgetPtr backdrop = at("Image_11");
    EXPECT_DOUBLE_EQ(at("alert_bg")->scaleY(), 0.1);
    advance(0.15);
    EXPECT_DOUBLE_EQ(backdrop->opacity(), 0) << "clear for 0.2 s";
    EXPECT_DOUBLE_EQ(at("alert_bg")->scaleY(), 1);
    advance(0.2);
    EXPECT_GT(backdrop->opacity(), 0);
    EXPECT_LT(backdrop->opacity(), 200);
    advance(0.3);
    EXPECT_DOUBLE_EQ(backdrop->opacity(), 200);
}

TEST_F(badgeSimpleInfo_buttons, theFirstButtonByTheOpenersName) {
    ASSERT_TRUE(card::create(pageRecord(), {}, {}, "选择"));
    // Taken while the first button is shown, so it is the resting height from which the raise of
    // 50 is measured.
    const double infoY = at("alert_bg/btn_info")->position().y;
    // Opens the card once as "装备" to read the picture the layout brings along. It must be read
    // before the loop, where other names change the picture.
    const std::string layoutImage = [] {
        card::exit();
        card::create(pageRecord(), {}, {}, "装备");
        return at("alert_bg/btn_up/img_up")->texture();
    }();
    struct Case {
        std::string name1;
        bool shown;
        const char* image;  // null: the layout's own
        double raise;
    };
    // The order matters for the last two cases: they follow names that set a picture of their own,
    // so a picture kept from the card before would be noticed. Without a name the first button is
    // hidden and takes no touch, and the info button moves up by 50.
    const Case cases[] = {{"选择", true, "text/text_c_016.png", 0},
                          {"取消", true, "text/text_c_017.png", 0},
                          {"装备", true, nullptr, 0},
                          {"", false, nullptr, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name1);
        // The card of the turn before is still open here, so this also covers opening a card over
        // an open one.
        ASSERT_TRUE(card::create(pageRecord(), tag("up"), tag("info"), c.name1));
        EXPECT_EQ(at("alert_bg/btn_up")->isVisible(), c.shown);
        EXPECT_EQ(at("alert_bg/btn_up")->isTouchEnabled(), c.shown);
        EXPECT_EQ(at("alert_bg/btn_up/img_up")->texture(), c.image ? c.image : layoutImage);
        EXPECT_DOUBLE_EQ(at("alert_bg/btn_info")->position().y, infoY + c.raise);
    }
}

TEST_F(badgeSimpleInfo_buttons, eachActionRunsWhileTheCardIsStillOpenThenItCloses) {
    for (const char* button : {"alert_bg/btn_up", "alert_bg/btn_info", "alert_bg/btn_close"}) {
        SCOPED_TRACE(button);
        calls.clear();
        openWhenRun.clear();
        // The recorded sounds keep adding up over the three turns, so each turn compares with the
        // count before its own click.
        const std::size_t clicks = count("system_08");
        ASSERT_TRUE(card::create(pageRecord(), tag("up"), tag("info"), "装备"));
        // The release is fired straight at the widget, without a press or a position on the
        // screen.
        ui::testing::fire(*at(button), ui::TouchEvent::releaseUp);
        EXPECT_FALSE(card::isOpen());
        EXPECT_EQ(count("system_08"), clicks + 1);
        // The close button has no action of its own, so no callback may run for it and an empty
        // name stands for that.
        const std::string expected = std::string(button) == "alert_bg/btn_up"     ? "up"
                                     : std::string(button) == "alert_bg/btn_info" ? "info"
                                                                                  : "";
        EXPECT_EQ(calls, expected.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{expected});
        if (!expected.empty()) {
            // One entry, and it is true: the action runs before the card goes, so it can still
            // read the card's state.
            EXPECT_EQ(openWhenRun, std::vector<bool>{true});
        }
    }
}

TEST_F(badgeSimpleInfo_buttons, afterTheCardTheBackKeyReachesTheScreenBelow) {
    int below = 0;
    const scene::backList::backHandler screen = scene::backList::makeHandler(
        [&below](const scene::backList::TouchArgs&) { ++below; });
    // Registered before the card opens, so the card lies above this screen in the order of the
    // back key.
    scene::backList::setBackScene(screen);
    ASSERT_TRUE(card::create(pageRecord(), {}, {}, "选择"));
    // The first back key is used up by the card, which closes with one click sound; the screen
    // below must not hear of it. The second one then reaches the screen.
    scene::backList::goBackScene();
    EXPECT_FALSE(card::isOpen());
    EXPECT_EQ(below, 0);
    EXPECT_EQ(count("system_08"), 1u);
    scene::backList::goBackScene();
    EXPECT_EQ(below, 1);
    // The list outlives the test, and the handler refers to the local `below`, so it has to be
    // taken out before that variable is gone.
    scene::backList::removeList(screen);
}

}  // namespace
