#include "scene/campaignEnd.h"

#include <functional>
#include <utility>

#include "logic/userdata.h"
#include "scene/battlequest.h"
#include "scene/chat.h"
#include "scene/main.h"
#include "scene/pveResult.h"
#include "scene/sceneManager.h"

namespace scene::campaignEnd {
namespace {

namespace SceneType = sceneManager::SceneType;

// Switches to a hub scene with what to run once its entry has finished (nothing: the hub's own
// first sub-screen).
void openHub(int id, std::function<void()> afterLoad) {
    if (sceneManager::SceneModule* hub = sceneManager::Scene(id))
        hub->afterLoadingEnd = std::move(afterLoad);
    sceneManager::change(id);
}

}  // namespace

void afterBattleEnd(const Json& result) {
    const auto outcome = result.find("result");
    const bool won =
        outcome != result.end() && outcome->is_number() && outcome->get<double>() == 1;
    // A room the player has left since is no longer there to go back to.
    const auto room = result.find("roomId");
    const bool fromRoom = room != result.end() && room->is_number() && room->get<double>() > 0 &&
                          logic::userdata::data().currentRoom.has_value();
    if (won) {
        pveResult::state().info = result;
        if (fromRoom)
            openHub(SceneType::chatScene, chat::enterPveResult);
        else
            openHub(SceneType::mainScene, main::enterPveResult);
        return;
    }
    if (fromRoom) {
        // The room's strip and pane open at once, as the room comes in.
        openHub(SceneType::chatScene, {});
        chat::showTable();
        chat::enterPve();
    } else {
        backToChapterList();
    }
}

void afterRefusedReport() { openHub(SceneType::mainScene, {}); }

void backToChapterList() {
    openHub(SceneType::mainScene, [] { main::createSubWidget(&battlequest::subWidget()); });
}

}  // namespace scene::campaignEnd
