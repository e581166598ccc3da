// The battle handlers with the client's screens and campaign hooks, through the real scene switch: the arena
// return waits for the loading scene and opens the arena result in the main scene, the campaign's
// and co-op's ends open the hub or the room on what follows, and a refused co-op end opens the
// chapter list once the main scene has loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "handler/battle.h"
#include "battle/pve.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "scene/alert.h"
#include "scene/campaignHooks.h"
#include "scene/kit_request.h"
#include "scene/chat.h"
#include "scene/loading.h"
#include "scene/main.h"
#include "scene/pveResult.h"
#include "scene/popupScreens.h"
#include "scene/pveJudgeResult.h"
#include "platform/engine/console.h"
#include "scene/battlequest.h"
#include "scene/sceneManagerFixture.h"
#include "support/room_state.h"

namespace {

namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace handlers = handler::battle;

class BattleHandlerScreensTest : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene::popupScreens::install();
        scene::campaignHooks::install();
    }
};
using battleScreens_client = BattleHandlerScreensTest;

TEST_F(battleScreens_client, arenaReturnOpensTheResultAfterTheLoadingSceneAndAFifth) {
    sceneManager::change(SceneType::loading);
    handlers::onPvpBattleEnd({1, 20, Json{{"gift", 1}}});
    advance(0.5);  // the fade into the loading scene
    frames(1);     // its completion call
    EXPECT_EQ(sceneManager::currentScene(), SceneType::loading);
    advance(0.25);
    EXPECT_EQ(sceneManager::currentScene(), SceneType::mainScene);
    advance(0.6);
    EXPECT_EQ(scene::main::state().openedFirst, 4);
}

TEST_F(battleScreens_client, arenaReturnGoesOnAtOnceWhenTheLoadingSceneIsIn) {
    sceneManager::change(SceneType::loading);
    advance(0.6);
    ASSERT_TRUE(scene::loading::state().isLoaded);
    handlers::onPvpBattleEnd({1, 20, Json::object()});
    advance(0.25);
    EXPECT_EQ(sceneManager::currentScene(), SceneType::mainScene);
}

TEST_F(battleScreens_client, refusedCoopEndOpensTheChapterListOnceTheMainSceneIsIn) {
    sceneManager::change(SceneType::black);
    advance(0.6);
    handlers::onEndCoupePveBattleFailed({"结算失败"});
    ASSERT_TRUE(scene::alert::this_());
    scene::alert::onCancel();
    EXPECT_EQ(sceneManager::currentScene(), SceneType::mainScene);
    EXPECT_EQ(scene::main::state().subWidget, nullptr);
    advance(0.6);
    EXPECT_EQ(scene::main::state().subWidget, &scene::battlequest::subWidget());
    EXPECT_TRUE(scene::battlequest::isOpen());
    EXPECT_FALSE(scene::main::state().openedFirst);  // the one-shot stood in for the default
}

// A start record the mode refuses shows that the handler's hand-over reached the mode.
TEST_F(battleScreens_client, arenaAndDuelStartsReachTheirModes) {
    platform::engine::CapturedLines out;
    handlers::onNewPvpBattleSucceed({4, 0, Json::object()});
    EXPECT_FALSE(out.contains("arena battle refused"));
    advance(0.25);
    EXPECT_TRUE(out.contains("arena battle refused: the start record has no pvpId"));
    handlers::onStartPk({42, "start"});
    EXPECT_TRUE(out.contains("duel refused"));
}

// What the hub opens once it has come in, by the stand-ins' records and the real screens.
std::string openedAfterTheEnd() {
    const std::vector<std::string>& room = scene::chat::state().log.calls;
    const auto called = [&room](const char* name) {
        return std::find(room.begin(), room.end(), name) != room.end();
    };
    if (sceneManager::currentScene() == SceneType::chatScene) {
        if (called("enterPveResult")) return "room result";
        if (called("showTable") && called("enterPve")) return "room chapter list";
        return "room, nothing";
    }
    if (sceneManager::currentScene() != SceneType::mainScene) return "no hub";
    if (scene::pveJudgeResult::isOpen()) return "star popup";
    const auto* opened = scene::main::state().subWidget;
    if (opened == &scene::battlequest::subWidget()) return "chapter list";
    if (opened == scene::main::widgetModule("homepage")) return "home page";
    // The star popup goes on to the result at once when the battle earned no new star.
    if (opened == scene::main::widgetModule("pveResult")) return "result";
    return opened ? "another sub-screen" : "nothing";
}

// A campaign battle under way, as its start leaves it: its end answer applies.
void startBattle() { ::battle::pve::startBattleStores(Json{{"pveId", 2}}, false, false, 0); }

// The campaign's end answers through the client's scenes: the room only while the player is in
// one, the room's strip and pane at once after a defeat there, the chapter list after a defeat
// elsewhere, the result after a win, the hub's own first sub-screen after a refusal.
TEST_F(battleScreens_client, campaignEndAnswersOpenTheClientsScenes) {
    struct Case {
        const char* name;
        std::vector<Json> message;  // empty: the refusal
        bool inRoom;
        const char* opened;
    };
    const Json lost = {{"pveId", 2}, {"result", 0}};
    const Json won = {{"pveId", 2}, {"result", 1}};
    const std::vector<Case> cases = {
        {"lost in the room it came from", {lost, 0, nullptr, 5}, true, "room chapter list"},
        {"won in the room it came from", {won, 0, nullptr, 5}, true, "room result"},
        {"won from a room since left", {won, 0, nullptr, 5}, false, "result"},
        {"lost, not from a room", {lost, 0, nullptr, 0}, true, "chapter list"},
        {"lost from a room since left", {lost, 0, nullptr, 5}, false, "chapter list"},
        {"refused", {}, false, "home page"},
    };
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    for (const Case& c : cases) {
        sceneManager::change(SceneType::black);
        advance(0.6);
        scene::pveJudgeResult::exit();
        scene::chat::state().log.calls.clear();
        if (c.inRoom) {
            logic::userdata::data().currentRoom = support::roomWithId(5);
        } else {
            logic::userdata::data().currentRoom.reset();
        }
        if (c.message.empty()) {
            handlers::onBattleEndFailed({"x"});
        } else {
            startBattle();
            handlers::onBattleEndSucceed(c.message);
            advance(0.9);
            EXPECT_EQ(sceneManager::currentScene(), SceneType::black) << c.name;
            advance(0.2);
        }
        advance(0.6);  // the hub's entrance
        EXPECT_EQ(openedAfterTheEnd(), c.opened) << c.name;
    }
}

// The campaign's report waits on the loading scene: no answer within the request limit, or an answer
// that is no record, gives a box, and its button the hub's home page; the journal stays for the
// next login. An answer that comes after the box still opens the result, in full.
TEST_F(battleScreens_client, aCampaignEndUnansweredOrUnreadableGivesABoxThenTheHub) {
    struct Case {
        const char* name;
        bool unreadable;  // else no answer at all
        const char* box;
    };
    const Case cases[] = {
        {"no answer in the limit", false, scene::kit::kNoAnswerText},
        {"a result that is no record", true, scene::kit::kBadAnswerText},
    };
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    logic::userdata::data().currentRoom.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sceneManager::change(SceneType::loading);
        advance(0.6);
        int reports = 0;
        scene::loading::sendReport("endPveBattle", [&] { ++reports; });
        EXPECT_EQ(reports, 1);
        if (c.unreadable) {
            startBattle();
            handlers::onBattleEndSucceed({"结果"});
        } else {
            advance(scene::kit::kRequestLimit - 0.1);
            EXPECT_FALSE(scene::alert::this_()) << "nothing before the limit";
            advance(0.2);
        }
        ASSERT_TRUE(scene::alert::box());
        EXPECT_EQ(scene::alert::box()->text, c.box);
        EXPECT_EQ(sceneManager::currentScene(), SceneType::loading);
        scene::alert::onCancel();
        EXPECT_EQ(sceneManager::currentScene(), SceneType::mainScene);
        advance(0.6);
        EXPECT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));
    }

    // Late: the result the server sends after the box opens the result screen as in time.
    sceneManager::change(SceneType::loading);
    advance(0.6);
    startBattle();
    scene::loading::sendReport("endPveBattle", [] {});
    advance(scene::kit::kRequestLimit + 0.1);
    ASSERT_TRUE(scene::alert::box());
    handlers::onBattleEndSucceed({Json{{"pveId", 2}, {"result", 1}}, 0, nullptr, 0});
    advance(1.1);
    EXPECT_EQ(sceneManager::currentScene(), SceneType::mainScene);
    EXPECT_EQ(scene::pveResult::state().info.value("pveId", 0), 2) << "the result the screen shows";
}

// The co-op end answer goes on as the campaign's does, without its wait; a result that is not a
// record changes nothing; a refusal's box returns to the chapter list.
TEST_F(battleScreens_client, coopEndAnswersOpenTheMainSceneOutsideARoom) {
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    logic::userdata::data().currentRoom.reset();
    sceneManager::change(SceneType::black);
    advance(0.6);
    handlers::onEndCoupePveBattleSucceed({"not a record", 0, 0});
    advance(0.6);
    EXPECT_EQ(sceneManager::currentScene(), SceneType::black);
    handlers::onEndCoupePveBattleSucceed({Json{{"pveId", 2}, {"result", 1}}, 0, 0});
    advance(0.6);
    EXPECT_EQ(openedAfterTheEnd(), "result");

    sceneManager::change(SceneType::black);
    advance(0.6);
    handlers::onEndCoupePveBattleSucceed({Json{{"pveId", 2}, {"result", 0}}, 0, 0});
    advance(0.6);
    EXPECT_EQ(openedAfterTheEnd(), "chapter list");
}

}  // namespace
