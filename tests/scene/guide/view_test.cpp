// The teaching pages: which requests open a panel, leafing through the pages, the illustrations
// that hold the close until they have played through, the panel's entrance and its close.
#include "scene/guide/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "scene/guide/viewFixture.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/widget.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "support/world.h"

namespace {

namespace view = guide::view;
namespace ui = platform::engine::ui;
using guide::conf::EVENT::openHome;
using guide::conf::EVENT::superRound;

// One loop of an illustration, with a frame to spare.
constexpr double kOneLoop = 1.0 / 1.5 + 0.05;

// Four empty classes over one fixture give the suites their names: requests, pages, closing and
// entrance.
class view_request : public support::TeachingFixture {};
class view_pages : public support::TeachingFixture {};
class view_close : public support::TeachingFixture {};
class view_entrance : public support::TeachingFixture {};

// An unbound path yields a marker text, so a missing widget shows as a failed comparison and not
// as a null access.
std::string textOf(const std::string& path) {
    const ui::WidgetPtr widget = view::bound(path);
    return widget ? widget->text() : "<none>";
}

TEST_F(view_request, onlyAnOnDemandRequestWhoseLimitHoldsOpensItsGroup) {
    struct Case {
        const char* what;
        int event;
        // True for a request made on demand, false for a screen that only announces itself.
        bool normal;
        int64_t activeExp;
        int64_t charmExp;
        std::optional<long long> group;  // the group opened, none: func ran at once
    };
    // The first case would meet its level limit, so only the false flag keeps the panel away. At
    // 150 experience the player is level 2, below the 5 of trigger 4. In the last case 200 player
    // experience does not help, because trigger 5 looks at charm, and 49 is one short of level 2.
    const Case cases[] = {
        {"a screen announcing itself", 1, false, 150, 0, std::nullopt},
        {"trigger 16 at the lowest level", superRound, true, 0, 0, 3},
        {"a trigger without rows", openHome, true, 150, 0, std::nullopt},
        {"the level limit met", 1, true, 0, 0, 1},
        {"a level limit above the player's", 4, true, 150, 0, std::nullopt},
        {"the charm limit met", 5, true, 0, 50, 2},
        {"the charm limit not met", 5, true, 200, 49, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        installTables();
        startScene();
        // The counter is a member of the fixture and keeps its value across restart, so it is
        // cleared by hand.
        calls = 0;
        logic::userdata::data().UserInfo.setActiveExp(c.activeExp);
        logic::userdata::data().UserInfo.setCharmExp(c.charmExp);
        guide::core::checkAndOpenGuide(c.event, counter(), c.normal);
        EXPECT_EQ(view::shownGroup(), c.group);
        // Either the panel holds the continuation until it closes, or there is no panel and it has
        // already run once.
        EXPECT_EQ(calls, c.group ? 0 : 1) << "the continuation waits for the panel, or runs now";
        EXPECT_EQ(sent(), std::vector<std::string>{}) << "nothing is marked before a close";
    }
}

// Each request has its own counter, which shows whose continuation ran. The second request closes
// group 1 in full, with its continuation, its finished mark and its message to the server, and
// only group 3's continuation is left waiting.
TEST_F(view_request, aRequestWhileOpenClosesTheFirstPanelWithItsContinuationAndMark) {
    int first = 0;
    guide::core::checkAndstartGuide(1, [&first] { ++first; }, true);
    ASSERT_EQ(view::shownGroup(), 1);
    guide::core::checkAndOpenGuide(superRound, counter(), true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(guide::core::isFinished(1));
    EXPECT_EQ(sent(), std::vector<std::string>{"setGuideFinish [1]"});
    EXPECT_EQ(view::shownGroup(), 3);
    EXPECT_EQ(view::currentPage(), 1);
    const auto& children = scene::sceneManager::runningRoot()->children();
    // The count proves the new layer is on the scene once, and the size below proves nothing else
    // is.
    EXPECT_EQ(std::count(children.begin(), children.end(), view::layer()), 1);
    EXPECT_EQ(children.size(), 1u) << "the first panel's layer is gone";
}

// Both calls must stay off all three channels: backend messages, new connections and HTTP queries.
// The printed line is the only trace of the report.
TEST_F(view_request, thePageCountReportSendsNothingAndSaysSo) {
    platform::engine::CapturedLines printed;
    guide::core::serverGuideCount(3);
    guide::core::getGuideFinishList();
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(host().connects.size(), 0u);
    EXPECT_EQ(host().httpRequests.size(), 0u) << "no login-server query either";
    EXPECT_TRUE(printed.contains("serverGuideCount: not reported\t3")) << printed.joined();
}

// Two ways to open nothing. A group without pages runs its continuation at once, so the caller's
// flow goes on. Without a running scene there is no root to put a layer on, and create returns an
// empty result.
TEST_F(view_request, aGroupWithoutPagesOrNoSceneOpensNothing) {
    view::create(77, counter(), true);
    EXPECT_FALSE(view::shownGroup());
    EXPECT_EQ(calls, 1) << "the continuation of a group without pages is not lost";
    scene::sceneManager::reset();
    EXPECT_FALSE(scene::sceneManager::runningRoot());
    EXPECT_FALSE(view::create(1, counter(), true));
    EXPECT_FALSE(view::shownGroup());
}

TEST_F(view_pages, aPageShowsItsTitlePortraitTextAndSoundAndThePreviousLabelFromPageTwo) {
    view::create(1, nullptr, true);
    EXPECT_EQ(textOf("panel/text_bg/label"), "选择任务");
    EXPECT_EQ(textOf("panel/talk/label"), "第一页") << "page 1 shows without the change effect";
    EXPECT_EQ(view::bound("panel/image")->texture(), "npc/npc_2.png");
    // The same widget serves all pages, so this one pointer is read again after each page change.
    const ui::WidgetPtr left = view::bound("panel/left");
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(left->isTouchEnabled());
    EXPECT_EQ(effects(), std::vector<std::string>{}) << "page 1 has no sound";

    // The title, portrait, back label and sound change with the tap itself. Only the talk text
    // lags: the old line is still there right after the tap and the new one is in place 0.55 s
    // later.
    tapLayer();
    EXPECT_EQ(view::currentPage(), 2);
    EXPECT_EQ(textOf("panel/text_bg/label"), "击败目标");
    EXPECT_EQ(view::bound("panel/image")->texture(), "npc/npc_3.png");
    EXPECT_EQ(left->text(), "上一条");
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(left->isTouchEnabled());
    EXPECT_EQ(effects(), std::vector<std::string>{"guide_02.wav"});
    EXPECT_EQ(textOf("panel/talk/label"), "第一页") << "the old text fades out first";
    advance(0.55);
    EXPECT_EQ(textOf("panel/talk/label"), "第二页");

    tapBound("panel/left");
    EXPECT_EQ(view::currentPage(), 1);
    EXPECT_FALSE(left->isVisible());
    advance(1.0);  // the text change is over
    support::savePicture(*scene::sceneManager::runningRoot(), "teachingPage");
}

// Group 1 uses "a" on both pages, so the armature must be the very same object, with no action
// running and full opacity. Group 2 goes from "a" to "b", so two armatures overlap during the
// change.
TEST_F(view_pages, theSameIllustrationStaysWithoutAFadeAndAnotherCrossFades) {
    view::create(1, nullptr, true);
    const auto first = view::illustration();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->armatureName(), "new_a");
    EXPECT_DOUBLE_EQ(first->position().x, 230);
    EXPECT_DOUBLE_EQ(first->position().y, 180);
    EXPECT_DOUBLE_EQ(first->getAnimation().speedScale(), 1.5);
    // By now the entrance, which takes 0.4 s, is over and cannot be mistaken for an effect of the
    // page change.
    advance(0.6);
    tapLayer();
    EXPECT_EQ(view::illustration(), first);
    EXPECT_EQ(first->runningActionCount(), 0u);
    EXPECT_DOUBLE_EQ(first->opacity(), 255);

    restart();
    installTables();
    startScene();
    view::create(2, nullptr, true);
    const auto a = view::illustration();
    advance(0.6);
    tapLayer();
    const auto b = view::illustration();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->armatureName(), "new_b");
    // The outgoing illustration stands still while it fades.
    EXPECT_TRUE(a->getAnimation().isPaused());
    // Half of a 0.5 s fade: one falls and the other rises, so both are near 255 / 2 = 127.5. The
    // tolerance of 10 is about 0.02 s of the fade. After another 0.3 s the fade is over.
    advance(0.25);
    EXPECT_NEAR(a->opacity(), 127.5, 10);
    EXPECT_NEAR(b->opacity(), 127.5, 10);
    advance(0.3);
    EXPECT_EQ(a->parent(), nullptr) << "the old illustration is removed after its fade";
    EXPECT_DOUBLE_EQ(b->opacity(), 255);
}

// The checks follow one pulse. It begins after 2/3 s, so the first reading is at most about 0.05 s
// in, near 13 of 255. After 0.95 s more it is at its peak, and 1 s later it is back near 0. At
// about 2.4 s it rests, and at about 3.0 s the second pulse, begun at 2.5 s, is half way up, near
// 127.
TEST_F(view_pages, theArrowPulsesFromTransparentInOneSecondOutInOneAndRestsHalfASecond) {
    view::create(3, nullptr, true);
    advance(kOneLoop);  // the illustration has played through: the pulse starts from transparent
    const ui::WidgetPtr arrow = view::bound("panel/right");
    ASSERT_TRUE(arrow->isVisible());
    EXPECT_LT(arrow->opacity(), 30);
    advance(0.95);
    EXPECT_GT(arrow->opacity(), 230);
    advance(1.0);
    EXPECT_LT(arrow->opacity(), 30);
    advance(0.4);
    EXPECT_LT(arrow->opacity(), 1) << "resting";
    advance(0.6);
    EXPECT_GT(arrow->opacity(), 100) << "the next pulse";
}

TEST_F(view_close, beforeTheIllustrationHasPlayedATapAdvancesButTheLastPageWaits) {
    view::create(2, counter(), true);
    const ui::WidgetPtr arrow = view::bound("panel/right");
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_FALSE(arrow->isTouchEnabled());
    EXPECT_FALSE(view::closeAllowed());
    // This tap comes before "a" has played through, and it starts "b" on the last page.
    tapLayer();
    EXPECT_EQ(view::currentPage(), 2) << "a tap on the layer advances while the arrow is hidden";
    // On the last page the same tap would mean closing, so it has no effect yet. The 0.5 s that
    // follow are less than the 2/3 s "b" needs, and with the next 0.3 s the total of 0.8 s is past
    // it.
    tapLayer();
    advance(0.5);
    EXPECT_EQ(view::shownGroup(), 2) << "the last page waits for its illustration";
    EXPECT_FALSE(view::closing());
    advance(0.3);  // "b" has played through
    EXPECT_TRUE(view::closeAllowed());
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_TRUE(arrow->isTouchEnabled());
    tapBound("panel/right");
    EXPECT_TRUE(view::closing());
    // Touch goes off as soon as the close begins, so taps during the fade do not reach the layer.
    EXPECT_FALSE(view::layer()->isTouchEnabled());
    // The continuation, the server message and the removal of the layer are checked after the
    // fade, once the panel is gone.
    advance(0.35);
    EXPECT_FALSE(view::shownGroup());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sent(), std::vector<std::string>{"setGuideFinish [2]"});
    EXPECT_TRUE(scene::sceneManager::runningRoot()->children().empty());
}

// Having played through is remembered for each illustration. Going back to "a" allows the close at
// once, with no frames in between and no second wait.
TEST_F(view_close, leafingBackToAPlayedIllustrationLetsThePlayerCloseAgain) {
    view::create(2, nullptr, true);
    advance(kOneLoop);
    tapLayer();  // "b" holds the arrow
    EXPECT_FALSE(view::closeAllowed());
    tapBound("panel/left");
    EXPECT_TRUE(view::closeAllowed()) << "\"a\" has played through already";
    EXPECT_TRUE(view::bound("panel/right")->isVisible());
}

TEST_F(view_close, skipClosesAtOnceAndStopsTheBackdropFade) {
    view::create(3, counter(), true);
    // The backdrop takes 0.5 s to reach 200 and starts when the panel has arrived at 0.4 s. At 0.6
    // s it is 0.2 s in, about 80, well inside the bounds checked below.
    advance(0.6);  // slid in at 0.4 s; the backdrop is fading in
    const ui::WidgetPtr backdrop = scene::kit::findDescendant(view::layer(), "Image_12");
    ASSERT_TRUE(backdrop);
    EXPECT_GT(backdrop->opacity(), 20);
    EXPECT_LT(backdrop->opacity(), 180);
    EXPECT_FALSE(view::closeAllowed()) << "the illustration has not played through";
    // Skip does not wait for the illustration, unlike the arrow and the tap on the last page.
    tapBound("panel/skip");
    // Taken right after the tap. The same value 0.15 s later shows that the backdrop's fade was
    // stopped and not just slowed.
    const double stopped = backdrop->opacity();
    const auto layer = std::dynamic_pointer_cast<ui::Layout>(view::layer());
    EXPECT_DOUBLE_EQ(layer->backgroundOpacity(), 125);
    advance(0.15);
    EXPECT_DOUBLE_EQ(backdrop->opacity(), stopped);
    // The layer's background goes from 125 to 0 in 0.3 s, so it is at half, 62.5, after 0.15 s.
    EXPECT_NEAR(layer->backgroundOpacity(), 62.5, 6);
    // If this tap began the close anew, the panel would still be fading 0.2 s later and the check
    // that no group is shown would fail.
    tapBound("panel/skip");  // a second request to close is ignored
    advance(0.2);
    EXPECT_FALSE(view::shownGroup());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sent(), std::vector<std::string>{"setGuideFinish [3]"});
    EXPECT_TRUE(guide::core::isFinished(3));
}

// Leaving the scene is not a close: the group is not marked, nothing is sent and the continuation
// is dropped.
TEST_F(view_close, aPanelLeftWithItsSceneRunsNothingAndTheNextOpensClean) {
    view::create(2, counter(), true);
    view::tipTalk("passing");
    scene::sceneManager::change(scene::sceneManager::SceneType::newCreate);
    // Longer than the 5 s a passing text stays, so a timer left behind by the old panel would have
    // fired within this time.
    advance(6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sent(), std::vector<std::string>{});
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(0.6);
    view::create(3, nullptr, true);
    EXPECT_EQ(view::shownGroup(), 3);
    EXPECT_EQ(view::currentPage(), 1);
    EXPECT_EQ(calls, 0) << "the old screen's continuation went with it";
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

// The passing text is still shown 5.05 s after the call, since the change back needs its fade
// first. At 5.55 s the page's own text has returned.
TEST_F(view_pages, aPassingTextGivesWayToThePageTextAfterFiveSeconds) {
    view::create(3, nullptr, true);
    view::tipTalk("注意");
    advance(0.55);
    EXPECT_EQ(textOf("panel/talk/label"), "注意");
    advance(4.5);
    EXPECT_EQ(textOf("panel/talk/label"), "注意");
    advance(0.5);
    EXPECT_EQ(textOf("panel/talk/label"), "超级回合的说明");
    advance(0.3);  // the bubble's turn is over
    const ui::WidgetPtr talk = view::bound("panel/talk");
    ASSERT_EQ(talk->runningActionCount(), 0u);
    // The bubble has to be at rest before this call, otherwise the zero count after it would prove
    // nothing.
    view::changeText("超级回合的说明", false);
    EXPECT_EQ(talk->runningActionCount(), 0u) << "the text shown already changes nothing";
}

// The panel starts one screen width, 640, to the right of its centred place. At 0.3 s it has
// overshot by 30 to the left, and at 0.4 s it settles. The second height shows the vertical shift:
// 1136 gives (1136 - 960) / 2 = 88 more than the centred position.
TEST_F(view_entrance, thePanelSlidesInFromTheRightAndTheBackdropRisesTo200) {
    for (const double height : {960.0, 1136.0}) {
        SCOPED_TRACE(height);
        restart();
        // The height is set before the scene starts and the panel is created, so both are laid out
        // for it.
        screen(height);
        installTables();
        startScene();
        view::create(3, nullptr, true);
        const ui::WidgetPtr panel = view::bound("panel");
        const double w = panel->contentSize().width;
        const double h = panel->contentSize().height;
        // The engine measures y upwards from the bottom, so the top edge is turned into a distance
        // from the top of the screen.
        const auto topLeft = [&] {
            const auto bounds = panel->worldBounds();
            return platform::engine::Vec2{bounds.x, height - (bounds.y + h)};
        };
        EXPECT_DOUBLE_EQ(topLeft().x, (640 - w) / 2 + 640);
        EXPECT_DOUBLE_EQ(topLeft().y, (height - h) / 2 + (height - 960) / 2);
        advance(0.3);
        EXPECT_NEAR(topLeft().x, (640 - w) / 2 - 30, 0.01);
        advance(0.1);
        EXPECT_NEAR(topLeft().x, (640 - w) / 2, 0.01);
        // The backdrop begins only when the slide ends: almost nothing at 0.4 s, half of 200 at
        // 0.65 s, and the full 200 by 0.95 s.
        const ui::WidgetPtr backdrop = scene::kit::findDescendant(view::layer(), "Image_12");
        EXPECT_LT(backdrop->opacity(), 10);
        advance(0.25);
        EXPECT_NEAR(backdrop->opacity(), 100, 10);
        advance(0.3);
        EXPECT_DOUBLE_EQ(backdrop->opacity(), 200);
        EXPECT_EQ(scene::sceneManager::runningRoot()->children().front()->localZOrder(), 21);
    }
}

}  // namespace
