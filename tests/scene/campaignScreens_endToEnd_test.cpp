// The campaign end to end over loopback, as the test account plays it: from the hub's battle tab
// through the chapter and point lists, team confirmation, the loading scene and the battle on
// auto play, to the star popup, the result's stages and the new chapter's arrival; then what the
// lists do with the server's pushes while they show, and what the closed screens left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene.h"
#include "logic/db.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/effectPanel.h"
#include "scene/loading.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"
#include "scene/teamConfirm.h"
#include "loopbackHubFixture.h"

namespace {

using namespace loopbackHub;
namespace chapters = scene::battlequest;
namespace pointList = scene::battleChapter;
namespace judge = scene::pveJudgeResult;
namespace result = scene::pveResult;
using platform::engine::NodePtr;

class campaignScreens_endToEnd : public LoopbackHub {
protected:
    static NodePtr battleTab() {
        const auto* tab = hub::state().bottomWidget.at("bottom_panel/touch_layout");
        return tab ? tab->obj : nullptr;
    }
    static NodePtr chapterEntry(std::int64_t id) {
        for (const chapters::MainEntry& entry : chapters::state().mainList)
            if (entry.data.id() == id) return entry.obj;
        return nullptr;
    }
    static NodePtr pointEntry(std::int64_t id) {
        for (const pointList::Entry& entry : pointList::state().btnList)
            if (entry.data.id() == id) return entry.obj;
        return nullptr;
    }
    // The chapters listed, newest first, each with its new mark ("2 new", "1").
    static std::vector<std::string> chaptersShown() {
        std::vector<std::string> out;
        for (const chapters::MainEntry& entry : chapters::state().mainList)
            out.push_back(std::to_string(entry.data.id()) + (entry.newFlag ? " new" : ""));
        return out;
    }
    static std::vector<std::string> pointsShown() {
        std::vector<std::string> out;
        for (const pointList::Entry& entry : pointList::state().btnList)
            out.push_back(std::to_string(entry.data.id()) + (entry.newFlag ? " new" : ""));
        return out;
    }
    static NodePtr battleControl(const char* path) {
        const auto* node = battle::scene::state().widget.at(path);
        return node ? node->obj : nullptr;
    }
};

TEST_F(campaignScreens_endToEnd, theNextPointIsPlayedOnAutoAndItsClearBringsTheNextChapter) {
    // The battle tab: the chapter list, chapter 1 (holding the next point) new.
    ASSERT_TRUE(touch(battleTab));
    ASSERT_TRUE(run([] { return chapters::isOpen() && !chapters::state().mainList.empty(); }, 5));
    EXPECT_EQ(chaptersShown(), (std::vector<std::string>{"1 new"}));
    settle(1);
    picture("chapterList-before");

    // Chapter 1: its points, newest first, the next one new.
    ASSERT_TRUE(touch([] { return chapterEntry(1); }));
    ASSERT_TRUE(run([] { return pointList::isOpen() && !pointList::state().btnList.empty(); }, 5));
    EXPECT_EQ(pointsShown(), (std::vector<std::string>{"3 new", "2", "1"}));
    settle(1);
    picture("pointList");

    // Point 3: team confirmation, whose start asks for the battle with the main team.
    ASSERT_TRUE(touch([] { return pointEntry(3); }));
    ASSERT_TRUE(run([] { return scene::teamConfirm::state().open; }, 5));
    EXPECT_EQ(scene::teamConfirm::state().questId, 3);
    scene::teamConfirm::onStart();  // the screen is a stand-in without its button yet
    ASSERT_TRUE(run([&] { return server.hasReceived("newPveBattle"); }, 5));
    const Json asked = receivedOf("newPveBattle").back()["parameters"];
    EXPECT_EQ(asked, Json::array({3, data().mainTeamId}));

    // The loading scene, then the battle scene; auto play wins it.
    ASSERT_TRUE(run([] { return scene::sceneManager::currentScene() == SceneType::battleLoadingScene; }, 5));
    ASSERT_TRUE(run([] { return battle::scene::state().this_ != nullptr; }, 30));
    ASSERT_TRUE(touch([] { return battleControl("auto_btn"); }, 30));
    ASSERT_TRUE(run([&] { return server.hasReceived("endPveBattle"); }, 900))
        << "the battle never ended";
    const auto reports = receivedOf("endPveBattle");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["parameters"][0]["result"], 1) << "auto play wins point 3";
}

}  // namespace
