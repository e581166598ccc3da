/*
 * Connects battle code to the player's data and the scene modules through two sets of callbacks,
 * the campaign's hooks and the handlers' screen fields. install() hands over the campaign hooks
 * first and then assigns the handler fields one by one. The lambdas capture nothing and look up
 * the player's data or a scene's state each time they run, so they follow later changes without a
 * second install.
 */
#include "scene/battleHandlerScreens.h"

#include <utility>

#include "battle/pk.h"
#include "battle/pve.h"
#include "battle/pvp.h"
#include "common/template/data/battlePoint.h"
#include "handler/battle.h"
#include "logic/userdata.h"
#include "scene/chat.h"
#include "scene/loading.h"
#include "scene/main.h"
#include "scene/sceneManager.h"
#include "umeng.h"

namespace scene::battleHandlerScreens {
namespace {

using logic::userdata::data;
namespace SceneType = sceneManager::SceneType;

// A flag of a server message: true, or a number other than 0.
bool flagOf(const Json& value) {
    // A value that is neither boolean nor number, such as null or the string "1", counts as false;
    // 0.5 counts as true.
    if (value.is_boolean()) return value.get<bool>();
    return value.is_number() && value.get<double>() != 0;
}

// Switches to a hub scene with what to run once its entry has finished.
void openHub(int id, std::function<void()> afterLoad) {
    // The callback is stored before the change is requested, so it is in place when the entry
    // ends. An id without a module drops the callback, but the change is still requested.
    if (sceneManager::SceneModule* hub = sceneManager::Scene(id)) hub->afterLoadingEnd = std::move(afterLoad);
    sceneManager::change(id);
}

void installCampaign() {
    battle::pve::pveHooks hooks;
    hooks.wallet.coupons = [] { return data().UserInfo.coupons(); };
    hooks.wallet.diamonds = [] { return data().UserInfo.diamonds(); };
    // The flag picks the purse: spend(false, 30) on 100 diamonds stores 70 and leaves the coupons
    // alone.
    hooks.wallet.spend = [](bool coupons, int64_t amount) {
        logic::userdata::UserInfoRecord& info = data().UserInfo;
        if (coupons) {
            info.setCoupons(info.coupons() - amount);
        } else {
            info.setDiamonds(info.diamonds() - amount);
        }
    };
    // pveClear sits beside UserInfo, not inside it. This getter and the setter below must cover
    // the same three values, or a read followed by a write would lose one.
    hooks.getProgress = [] {
        common::template_::data::battlePoint::campaignProgress progress;
        progress.pvePointClear = data().UserInfo.pvePointClear();
        progress.pvePointBattle = data().UserInfo.pvePointBattle();
        progress.pveClear = data().pveClear;
        return progress;
    };
    hooks.setProgress = [](const common::template_::data::battlePoint::campaignProgress& progress) {
        data().UserInfo.setPvePointClear(progress.pvePointClear);
        data().UserInfo.setPvePointBattle(progress.pvePointBattle);
        data().pveClear = progress.pveClear;
    };
    hooks.inRoom = [] { return data().currentRoom.has_value(); };
    hooks.umengFinishLevel = [](int64_t pveId) { umeng::umengFinishLevel(Json(pveId)); };
    hooks.umengFailLevel = [](int64_t pveId) { umeng::umengFailLevel(Json(pveId)); };
    hooks.openRoomScene = [](std::function<void()> afterLoad) { openHub(SceneType::chatScene, std::move(afterLoad)); };
    hooks.openMainScene = [](std::function<void()> afterLoad) { openHub(SceneType::mainScene, std::move(afterLoad)); };
    hooks.roomShowTable = chat::showTable;
    hooks.roomEnterPve = chat::enterPve;
    battle::pve::setHooks(std::move(hooks));
}

}  // namespace

void install() {
    installCampaign();
    handler::battle::Screens& screens = handler::battle::screens();
    // The animation flags arrive as raw Json and become bool here; info and gold pass through
    // unread.
    screens.onStartPveBattle = [](const Json& info, const Json& startAnim, const Json& endAnim,
                                  const Json& gold) {
        battle::pve::onStartPveBattle(info, flagOf(startAnim), flagOf(endAnim), gold);
    };
    screens.onBattleEnd = battle::pve::onBattleEnd;
    screens.noBattleFromServer = battle::pve::noBattleFromServer;
    screens.onStartPvpBattle = [](const Json& info) { battle::pvp::onStartPvpBattle(info, Json()); };
    screens.onStartPk = [](const Json& charId, const Json& info) {
        battle::pk::onStartPk(charId, info);
    };
    screens.setMainAfterLoadingEnd = [](handler::battle::Action once) {
        // With no main scene module the action is dropped.
        if (sceneManager::SceneModule* hub = sceneManager::Scene(SceneType::mainScene))
            hub->afterLoadingEnd = std::move(once);
    };
    screens.setMainNextSubWidget = [](int subWidget) { main::state().nextSubWidget = subWidget; };
    screens.loadingIsLoaded = [] { return loading::state().isLoaded; };
    screens.setLoadingOkCall = [](handler::battle::Action call) {
        loading::state().okCall = std::move(call);
    };
}

}  // namespace scene::battleHandlerScreens
