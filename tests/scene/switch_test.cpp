// The campaign's screen jumps from the hub and from the room: to the main-line chapter list, to a
// chapter's point list (as the badge workshop's bought chapter does), to the lottery; and the
// room's pane button they press.
#include "scene/switch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/guide/core.h"
#include "logic/event.h"
#include "pointsFixture.h"
#include "scene/badgeStreng.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/chat.h"
#include "support/room_state.h"

namespace {

using namespace pointsTest;
namespace bq = scene::battlequest;
namespace bc = scene::battleChapter;

class Jumps : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        // The main-line chapters, a key-item chapter and a Monday chapter.
        tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::battleChapter::schema()), Json::parse(R"([
                {"id": 1, "type": 1, "name": "第一章", "icon": "1"},
                {"id": 2, "type": 1, "name": "第二章", "icon": "2"},
                {"id": 1001, "type": 3, "useItem": 1001, "duration": 1, "name": "物资关", "icon": "1001"},
                {"id": 1007, "type": 2, "openType": 3, "openDay": "1", "duration": 24,
                 "name": "周一试炼", "icon": "1007"}
            ])")));
        logic::event::listen("CLICK_OPEN_FUNCTION_601",
                             [this](const std::vector<Json>&) { ++paneClicks; });
    }
    static void unlockPaneButton() { guide::core::onGetGuideFinishList(Json::array({10601})); }
    void enterRoom() {
        data().currentRoom = support::roomWithId(77);
        scene::sceneManager::change(SceneType::chatScene);
        advance(0.6);
    }
    static int roomCalls(const std::string& name) {
        const auto& calls = scene::chat::state().log.calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    static bool inPane() {
        return bq::isOpen() && scene::chat::state().pane &&
               bq::state().this_->parent() == scene::chat::state().pane.get();
    }
    int paneClicks = 0;
};

// ---- From the hub ------------------------------------------------------------------------------

class switch_hub : public Jumps {};

TEST_F(switch_hub, aChapterBoughtAtTheWorkshopOpensItsPointListOverTheMainLineList) {
    openHub();
    hub::createSubWidget(hub::widgetModule("Club"));  // any other sub-screen of the hub
    advance(0.5);
    scene::badgeStreng::onBuyPvpCntSucceed(1007);
    EXPECT_EQ(hub::state().subWidget, &bq::subWidget());
    ASSERT_TRUE(bq::isOpen());
    EXPECT_TRUE(bq::state().mainLineShown);
    EXPECT_EQ(bq::state().slot.child, &bc::subWidget());
    advance(0.1);
    EXPECT_FALSE(bc::isOpen()) << "the list's entries leave first";
    advance(0.4);
    ASSERT_TRUE(bc::isOpen());
    EXPECT_EQ(bc::fields().groupId, 1007);
    // Back from the point list: the main-line list.
    bc::onBack("releaseUp");
    advance(1.2);
    EXPECT_FALSE(bc::isOpen());
    EXPECT_FALSE(bq::state().slot.child);
    EXPECT_TRUE(bq::state().this_->isVisible());
    EXPECT_TRUE(bq::state().mainLineShown);
}

TEST_F(switch_hub, theBattleJumpShowsTheMainLineListAndTheLotteryJumpTheLottery) {
    openHub();
    bq::setZhuxian(false);
    scene::switch_::gotoBattleScene();
    EXPECT_EQ(hub::state().subWidget, &bq::subWidget());
    EXPECT_TRUE(bq::state().mainLineShown);
    EXPECT_EQ(hub::state().nowTab, 2);
    scene::switch_::gotoGift();
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("random"));
}

// ---- From the room -----------------------------------------------------------------------------

class switch_room : public Jumps {};

TEST_F(switch_room, thePaneButtonOpensTogglesOrEmptiesOnceUnlocked) {
    enterRoom();
    // Locked: only its click.
    scene::chat::battleTouch();
    EXPECT_EQ(paneClicks, 1);
    EXPECT_FALSE(bq::isOpen());
    unlockPaneButton();
    // No list: the pane on the main line.
    scene::chat::battleTouch();
    ASSERT_TRUE(inPane());
    EXPECT_TRUE(bq::state().mainLineShown);
    advance(1.1);
    // An empty slot: the other view, and back.
    scene::chat::battleTouch();
    ASSERT_TRUE(inPane());
    EXPECT_FALSE(bq::state().mainLineShown);
    scene::chat::battleTouch();
    EXPECT_TRUE(bq::state().mainLineShown);
    advance(1.1);
    // A full slot: emptied.
    bq::onChapter(1);
    advance(0.5);
    ASSERT_TRUE(bc::isOpen());
    scene::chat::battleTouch();
    advance(1.2);
    EXPECT_FALSE(bq::state().slot.child);
    EXPECT_FALSE(bc::isOpen());
    EXPECT_EQ(paneClicks, 5);
}

TEST_F(switch_room, theBattleJumpReopensThePaneOnTheMainLine) {
    enterRoom();
    unlockPaneButton();
    scene::chat::battleTouch();
    advance(1.1);
    scene::chat::battleTouch();  // the limited view
    ASSERT_FALSE(bq::state().mainLineShown);
    advance(1.1);
    scene::chat::state().log.calls.clear();
    scene::switch_::gotoBattleScene();
    EXPECT_EQ(roomCalls("onExitPve"), 1);
    ASSERT_TRUE(inPane());
    EXPECT_TRUE(bq::state().mainLineShown);
    // The chapter jump also hides the pane's tabs and opens the point list.
    scene::switch_::gotoBattleChapterScene(1007);
    EXPECT_EQ(roomCalls("hideTable"), 1);
    advance(0.6);
    ASSERT_TRUE(bc::isOpen());
    EXPECT_EQ(bc::fields().groupId, 1007);
    // The lottery is the hub's only.
    scene::switch_::gotoGift();
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::chatScene);
}

TEST_F(switch_room, withThePaneButtonLockedTheJumpsOnlyCloseThePane) {
    enterRoom();
    scene::chat::enterPve();
    ASSERT_TRUE(inPane());
    scene::switch_::gotoBattleScene();
    EXPECT_FALSE(bq::isOpen());
    EXPECT_FALSE(scene::chat::state().pane);
    scene::switch_::gotoBattleChapterScene(1007);
    advance(1);
    EXPECT_FALSE(bq::isOpen());
    EXPECT_FALSE(bc::isOpen());
}

}  // namespace
