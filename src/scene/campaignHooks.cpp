/*
 * Connects the campaign rules to the player record through small callbacks that capture nothing.
 * Each reads or writes `data()` when it is called, not when it is installed, so balances, progress
 * and the local player's id are always the current ones. A battle reaches these callbacks only
 * after `install` has run.
 */
#include "scene/campaignHooks.h"

#include <utility>

#include "battle/core.h"
#include "battle/pk.h"
#include "battle/pve.h"
#include "scene/battle/scene.h"
#include "common/template/data/battlePoint.h"
#include "logic/userdata.h"
#include "client/umeng.h"

namespace scene::campaignHooks {
namespace {

using logic::userdata::data;

void installHooks() {
    battle::pve::pveHooks hooks;
    hooks.wallet.coupons = [] { return data().UserInfo.coupons(); };
    hooks.wallet.diamonds = [] { return data().UserInfo.diamonds(); };
    // `coupons` picks the purse and the other balance stays untouched: with 100 coupons, spending
    // 30 leaves 70.
    hooks.wallet.spend = [](bool coupons, int64_t amount) {
        logic::userdata::UserInfoRecord& info = data().UserInfo;
        if (coupons) {
            info.setCoupons(info.coupons() - amount);
        } else {
            info.setDiamonds(info.diamonds() - amount);
        }
    };
    hooks.getProgress = [] {
        common::template_::data::battlePoint::campaignProgress progress;
        progress.pvePointClear = data().UserInfo.pvePointClear();
        progress.pvePointBattle = data().UserInfo.pvePointBattle();
        progress.pveClear = data().pveClear;
        return progress;
    };
    // Overwrites all three parts, so a caller changing one should start from `getProgress` and
    // hand the whole record back. `pveClear` sits beside `UserInfo`, not in it, and has to be
    // copied separately in both directions.
    hooks.setProgress = [](const common::template_::data::battlePoint::campaignProgress& progress) {
        data().UserInfo.setPvePointClear(progress.pvePointClear);
        data().UserInfo.setPvePointBattle(progress.pvePointBattle);
        data().pveClear = progress.pveClear;
    };
    hooks.umengFinishLevel = [](int64_t pveId) { umeng::umengFinishLevel(Json(pveId)); };
    hooks.umengFailLevel = [](int64_t pveId) { umeng::umengFailLevel(Json(pveId)); };
    battle::pve::setHooks(std::move(hooks));
}

}  // namespace

void install() {
    installHooks();
    // A battle that is to be shown goes through the battle loading scene to the battle scene.
    battle::core::setBattleView(
        [](const std::shared_ptr<battle::core::battleField>& bf) { battle::scene::prepareView(bf); });
    // A duel is played for the player of the character record.
    battle::pk::setLocalCharId([] { return data().UserInfo.numberIf("id"); });
}

}  // namespace scene::campaignHooks
