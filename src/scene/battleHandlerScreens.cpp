#include "scene/battleHandlerScreens.h"

#include <utility>

#include "battle/pk.h"
#include "battle/pvp.h"
#include "handler/battle.h"
#include "scene/loading.h"
#include "scene/main.h"
#include "scene/sceneManager.h"

namespace scene::battleHandlerScreens {

void install() {
    handler::battle::Screens& screens = handler::battle::screens();
    screens.onStartPvpBattle = [](const Json& info) { battle::pvp::onStartPvpBattle(info, Json()); };
    screens.onStartPk = [](const Json& charId, const Json& info) {
        battle::pk::onStartPk(charId, info);
    };
    screens.setMainAfterLoadingEnd = [](handler::battle::Action once) {
        if (sceneManager::SceneModule* hub = sceneManager::Scene(sceneManager::SceneType::mainScene))
            hub->afterLoadingEnd = std::move(once);
    };
    screens.setMainNextSubWidget = [](int subWidget) { main::state().nextSubWidget = subWidget; };
    screens.loadingIsLoaded = [] { return loading::state().isLoaded; };
    screens.setLoadingOkCall = [](handler::battle::Action call) {
        loading::state().okCall = std::move(call);
    };
}

}  // namespace scene::battleHandlerScreens
