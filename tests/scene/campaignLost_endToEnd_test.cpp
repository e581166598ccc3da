// A campaign battle lost over loopback, as the test account plays it: point 1 from the hub's
// battle tab, given up from the battle menu, reported lost; the hub comes back on the chapter list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/alert.h"
#include "scene/battle/scene.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/pveJudgeResult.h"
#include "scene/teamConfirm.h"
#include "loopbackHubFixture.h"

namespace {

using namespace loopbackHub;
namespace chapters = scene::battlequest;
namespace pointList = scene::battleChapter;
using platform::engine::NodePtr;

// The lookups read the screens' state at each call and give null while a control or entry is
// absent. The test therefore hands them to touch as functions instead of keeping nodes, which
// would be tied to one moment of a screen.
class campaignLost_endToEnd : public LoopbackHub {
protected:
    static NodePtr battleTab() {
        const auto* tab = hub::state().bottomWidget.at("bottom_panel/touch_layout");
        return tab ? tab->obj : nullptr;
    }
    static NodePtr chapterEntry(std::int64_t id) {
        // Matches on the record's id, not the place in the list, so the order of the entries does
        // not matter.
        for (const chapters::MainEntry& entry : chapters::state().mainList)
            if (entry.data.id() == id) return entry.obj;
        return nullptr;
    }
    static NodePtr pointEntry(std::int64_t id) {
        for (const pointList::Entry& entry : pointList::state().btnList)
            if (entry.data.id() == id) return entry.obj;
        return nullptr;
    }
    static NodePtr menuControl(const char* path) {
        const auto* node = battle::scene::state().widgetSetting.at(path);
        return node ? node->obj : nullptr;
    }
};

TEST_F(campaignLost_endToEnd, pointOneGivenUpReturnsToTheChapterList) {
    ASSERT_TRUE(touch(battleTab));
    // Being open is not enough: the entry looked up next comes from mainList, so the wait also
    // requires that list to be filled.
    ASSERT_TRUE(run([] { return chapters::isOpen() && !chapters::state().mainList.empty(); }, 5));
    settle(1);
    ASSERT_TRUE(touch([] { return chapterEntry(1); }));
    ASSERT_TRUE(run([] { return pointList::isOpen() && !pointList::state().btnList.empty(); }, 5));
    settle(1);
    ASSERT_TRUE(touch([] { return pointEntry(1); }));
    ASSERT_TRUE(run([] { return scene::teamConfirm::state().open; }, 5));
    ASSERT_TRUE(touch([] {
        const auto* begin = scene::teamConfirm::state().widget.at("bottom_bar/begin");
        return begin ? begin->obj : nullptr;
    }));
    ASSERT_TRUE(run([&] { return server.hasReceived("newPveBattle"); }, 5));
    // The first parameter is the point asked for, so pressing entry 1 must give 1 here; back()
    // takes the latest request.
    EXPECT_EQ(receivedOf("newPveBattle").back()["parameters"][0], 1);
    ASSERT_TRUE(run([] { return battle::scene::state().this_ != nullptr; }, 30));
    settle(2);

    // The battle menu's end, confirmed: the battle is lost and reported so.
    ASSERT_TRUE(touch([] { return battleControl("mian_btn"); }, 30)) << battleSummary();
    ASSERT_TRUE(touch([] { return menuControl("panel/end_button"); }));
    ASSERT_TRUE(touch([] {
        // The alert comes up only after the press on the end button, so its widget is searched
        // only once this_() is set.
        return scene::alert::this_() ? scene::kit::need(scene::alert::widget(), "alert_bg/ok_btn")
                                     : nullptr;
    }));
    ASSERT_TRUE(run([&] { return server.hasReceived("endPveBattle"); }, 60))
        << "no report: " << battleSummary();
    const auto reports = receivedOf("endPveBattle");
    // Giving up must report once, not twice. This is an assertion because the checks below index
    // reports[0], which an empty list would not have.
    ASSERT_EQ(reports.size(), 1u);
    // 0 stands for a lost battle; a won one reports 1.
    EXPECT_EQ(reports[0]["parameters"][0]["result"], 0);
    EXPECT_EQ(reports[0]["parameters"][0]["pveId"], 1);

    // The hub, once in, opens its chapter list, not the result.
    ASSERT_TRUE(run([] { return scene::sceneManager::currentScene() == SceneType::mainScene; },
                    10));
    ASSERT_TRUE(run([] { return chapters::isOpen(); }, 5))
        << "the hub opened " << (hub::state().subWidget ? "another sub-screen" : "nothing");
    // Compares addresses: the hub must hold the chapter list itself as its sub-screen, which
    // isOpen() alone does not show.
    EXPECT_EQ(hub::state().subWidget, &chapters::subWidget());
    EXPECT_FALSE(scene::pveJudgeResult::isOpen());
    settle(1);
    picture("chapterList-afterLoss");
}

}  // namespace
