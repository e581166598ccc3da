#include "handler/battle.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "battle/pk.h"
#include "battle/pve.h"
#include "battle/pvp.h"
#include "handler/args.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "client/popup.h"
#include "scene/arena.h"
#include "scene/arenaConfirm.h"
#include "scene/arenaRankList.h"
#include "scene/arenaResult.h"
#include "scene/badgeStreng.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/buy.h"
#include "scene/campaignEnd.h"
#include "scene/loading.h"
#include "scene/main.h"
#include "scene/teamConfirm.h"
#include "scene/sceneManager.h"

namespace handler::battle {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace sceneManager = scene::sceneManager;
using scene::buy::BuyDialog;
using Action = std::function<void()>;
using logic::userdata::data;
using args::arg;
using args::numberMap;
using args::numberOf;
using args::textOf;

// The number of a field that must hold one; otherwise nothing, with a printed line naming it.
std::optional<std::int64_t> checkedNumber(const Json& value, std::string_view what) {
    const std::optional<std::int64_t> number = numberOf(value);
    if (!number) core::print(std::string(what) + ": not a number, left out", value);
    return number;
}

void alert(const Json& text) { popup::messageBox(textOf(text)); }

void spinnerClosed() { event::pushEvent("LOADINGMIN_CHANGE", {true}); }
void spinnerClosedNow() { event::pushEvent("LOADINGMIN_CHANGE_NOW"); }

// A flag of a server message: true, or a number other than 0.
bool flagOf(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return value.is_number() && value.get<double>() != 0;
}

void openBuyDialog(BuyDialog dialog) { scene::buy::create(std::move(dialog)); }

// A purchase request from the dialog's confirm (the dialog's request record waits for its answer).
Action sendAndWait(std::string_view request) {
    return [request] { core::call(request); };
}

void offerStamina() {
    const logic::userdata::UserInfoRecord& info = data().UserInfo;
    const std::int64_t level = logic::countLv::getActiveLv(info.activeExp()).lv;
    const std::int64_t most = logic::countLv::staminaCap(level).value_or(0);
    BuyDialog dialog;
    dialog.title = "恢复活力";
    dialog.label = "当前活力";
    dialog.value = std::to_string(info.active()) + "/" + std::to_string(most);
    dialog.effect = "此次操作将回复全部活力";
    dialog.priceRow = kStaminaPriceRow;
    dialog.confirm = sendAndWait(logic::interface::literal::buyActive);
    openBuyDialog(std::move(dialog));
}

void offerPvpCnt() {
    BuyDialog dialog;
    dialog.title = "恢复竞技点";
    dialog.label = "当前竞技点";
    dialog.value = std::to_string(data().UserInfo.pvpCnt()) + "/" + std::to_string(kMaxPvpCnt);
    dialog.effect = "此次操作将回复全部竞技点";
    dialog.priceRow = kPvpCntPriceRow;
    dialog.confirm = sendAndWait(logic::interface::buyPvpCnt);
    openBuyDialog(std::move(dialog));
}

void setChecked(std::string_view key, const Json& value) {
    if (const std::optional<std::int64_t> number = checkedNumber(value, key)) {
        data().UserInfo.setNumber(key, *number);
    }
}

// The return from an arena battle, which the battle scene left through the loading scene.
void returnFromArena(const Json& gift) {
    core::performWithDelay(
        [gift] {
            popup::changeScene(popup::SceneType::mainScene);
            // After the switch, which sets the hub's own first sub-screen: the arena result.
            scene::main::state().nextSubWidget = 4;
            scene::arenaResult::setGift(gift);
        },
        kArenaDelaySeconds);
}

}  // namespace

void onNewPveBattleSucceed(const Args& args) {
    scene::teamConfirm::onStartAnswered();
    ::battle::pve::onStartPveBattle(arg(args, 0), flagOf(arg(args, 1)), flagOf(arg(args, 2)),
                                  arg(args, 3));
}

void onNewPveBattleFailed(const Args& args) {
    spinnerClosed();
    scene::teamConfirm::onStartRefused();
    if (arg(args, 0) != "活力不足") {
        alert(arg(args, 0));
        return;
    }
    popup::MessageBox box;
    box.okFunc = offerStamina;
    box.okStr = "补充";
    box.cancelStr = "关闭";
    popup::messageBox("亲！您太操劳~活力不足了也！是否需要补充一点呢？", std::move(box));
}

void onBattleEndSucceed(const Args& args) {
    const Json& info = arg(args, 0);
    if (!info.is_object()) {
        // The journal stays, so the report goes again at the next login; the player waiting on
        // the loading scene gets a box, then the hub.
        core::print("onBattleEndSucceed: the result is not a record, ignored", info);
        scene::loading::reportUnreadable();
        return;
    }
    if (!::battle::pve::battleUnderway()) {
        // An answer to no report of ours (a second answer, or a stray one): no point to move and
        // no result screen to open.
        core::print("onBattleEndSucceed: no campaign battle is under way, ignored");
        return;
    }
    scene::loading::reportAnswered();
    // The screen line of the way a player goes: the battle's end as the server took it.
    const auto outcome = info.find("result");
    const bool won = outcome != info.end() && outcome->is_number() && outcome->get<double>() == 1;
    core::print(std::string("== battle result: ") + (won ? "won" : "lost") + ", report answered");
    // A second later the progress moves, then the hub or the room opens on what follows.
    ::battle::pve::onBattleEnd(info, arg(args, 1), arg(args, 2), arg(args, 3), arg(args, 4),
                               arg(args, 5), arg(args, 6), arg(args, 7),
                               scene::campaignEnd::afterBattleEnd);
}

void onBattleEndFailed(const Args&) {
    scene::loading::reportAnswered();
    ::battle::pve::noBattleFromServer();
    scene::campaignEnd::afterRefusedReport();
}

void onEndCoupePveBattleSucceed(const Args& args) {
    // The co-op answer carries no star lists; the screens follow at once.
    ::battle::pve::onCoupeBattleEnd(arg(args, 0), arg(args, 1), arg(args, 2), Json(), Json(),
                                    scene::campaignEnd::afterBattleEnd);
}

void onEndCoupePveBattleFailed(const Args& args) {
    popup::MessageBox box;
    // The box's one button.
    box.cancelFunc = scene::campaignEnd::backToChapterList;
    popup::messageBox(textOf(arg(args, 0)), std::move(box));
}

void onNewPvpBattleSucceed(const Args& args) {
    scene::arenaConfirm::onRequestAnswered();
    const std::optional<std::int64_t> pvpCnt = checkedNumber(arg(args, 0), "pvpCnt");
    const std::optional<std::int64_t> restore = checkedNumber(arg(args, 1), "pvpRestoreTime");
    const Json info = arg(args, 2);
    // The points the main scene shows change together with the start of the battle.
    core::performWithDelay(
        [pvpCnt, restore, info] {
            // The battle hands its figures to the result screen when its scene is left.
            ::battle::pvp::setResultCallBack(scene::arenaResult::initResult);
            ::battle::pvp::onStartPvpBattle(info, Json());
            if (pvpCnt) data().UserInfo.setPvpCnt(*pvpCnt);
            if (restore) data().UserInfo.setPvpRestoreTime(*restore);
            event::pushEvent("PVP_CNT_CHANGE");
        },
        kArenaDelaySeconds);
}

void onNewPvpBattleFailed(const Args& args) {
    spinnerClosed();
    scene::arenaConfirm::onRequestRefused();
    if (arg(args, 0) == "竞技点数不足") {
        offerPvpCnt();
        return;
    }
    alert(arg(args, 0));
}

void onPvpBattleEnd(const Args& args) {
    scene::loading::reportAnswered();
    setChecked("pvpExp", arg(args, 1));
    const Json gift = arg(args, 2);
    if (scene::loading::state().isLoaded) {
        returnFromArena(gift);
    } else {
        scene::loading::state().okCall = [gift] { returnFromArena(gift); };
    }
}

void onBuyPvpCntSucceed(const Args&) {
    scene::buy::purchaseSucceeded(kPvpCntPriceRow);
    popup::messageBox("购买成功");
    spinnerClosedNow();
}

void onBuyPvpCntFailed(const Args& args) {
    scene::buy::purchaseRefused();
    alert(arg(args, 0));
    spinnerClosedNow();
}

void onGetRandomBattleSucceed(const Args& args) {
    spinnerClosed();
    scene::arena::onGetRandomBattleSucceed(arg(args, 0), arg(args, 1), arg(args, 2));
}

// The spinner is left to close by its own time limit.
void onGetRandomBattleFailed(const Args& args) {
    alert(arg(args, 0));
    scene::arena::onGetRandomBattleFailed();
}

void onGetPvpRankList(const Args& args) {
    spinnerClosed();
    scene::arenaRankList::onGetPvpRankList(args);
}

void onGetPvpFriendList(const Args& args) {
    spinnerClosed();
    scene::arenaRankList::onGetPvpFriendList(args);
}

void onStartPk(const Args& args) {
    ::battle::pk::onStartPk(arg(args, 0), arg(args, 1));
}

void onGetHelpList(const Args& args) {
    spinnerClosed();
    const Json& list = arg(args, 0);
    if (!list.is_array()) {
        core::print("onGetHelpList: the lenders are not a list, ignored", list);
        return;
    }
    scene::battleChapter::onGetNotFriendUser(list);
}

void onFreshHelpCnt(const Args&) {}

void onGetPveSpecialInfo(const Args& args) {
    const Json& received = arg(args, 0);
    if (!received.is_object()) {
        core::print("onGetPveSpecialInfo: not a record, ignored", received);
        return;
    }
    logic::userdata::PveSpecialInfo info;
    if (received.contains("zodiac")) info.zodiac = checkedNumber(received["zodiac"], "zodiac");
    if (received.contains("expireTime")) {
        info.expireTime = checkedNumber(received["expireTime"], "expireTime");
    }
    const Json point = received.value("point", Json());
    info.point = numberMap(point, "pveSpecialInfo point").value_or(logic::userdata::IdCountMap{});
    data().pveSpecialInfo = std::move(info);
    if (scene::battlequest::isOpen()) scene::battlequest::onGetPveSpecialInfo(received);
}

void getBuyPveChapter(const Args& args) {
    std::optional<logic::userdata::IdCountMap> chapters =
        numberMap(arg(args, 0), "getBuyPveChapter");
    if (!chapters) return;
    // A chapter missing from the message is no longer open.
    data().pveChapterInfo = std::move(*chapters);
    if (scene::battlequest::isOpen()) scene::battlequest::onGetBuyPveChapter();
}

void onBuyPveChapterSucceed(const Args& args) {
    scene::buy::purchaseAnswered();
    const Json& id = arg(args, 0);
    const Json& time = arg(args, 1);
    if (!id.is_null() && !time.is_null()) {
        const std::optional<std::int64_t> chapter = checkedNumber(id, "onBuyPveChapterSucceed id");
        const std::optional<std::int64_t> opened =
            checkedNumber(time, "onBuyPveChapterSucceed time");
        if (chapter && opened) data().pveChapterInfo[*chapter] = *opened;
    }
    // The open screen refreshes even when nothing was recorded.
    if (scene::battlequest::isOpen()) {
        scene::battlequest::onBuyPvpCntSucceed(id);
    } else if (scene::badgeStreng::isOpen()) {
        scene::badgeStreng::onBuyPvpCntSucceed(id);
    }
}

void onBuyPveChapterFailed(const Args& args) {
    scene::buy::purchaseRefused();
    alert(arg(args, 0));
}

void onPullBattleKeySucceed(const Args& args) {
    setChecked("battleKey1Time", arg(args, 0));
    setChecked("battleKey2Time", arg(args, 1));
}

void onPullBattleKeyFailed(const Args& args) { alert(arg(args, 0)); }

const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        {"onNewPveBattleSucceed", onNewPveBattleSucceed},
        {"onNewPveBattleFailed", onNewPveBattleFailed},
        {"onBattleEndSucceed", onBattleEndSucceed},
        {"onBattleEndFailed", onBattleEndFailed},
        {"onEndCoupePveBattleSucceed", onEndCoupePveBattleSucceed},
        {"onEndCoupePveBattleFailed", onEndCoupePveBattleFailed},
        {"onNewPvpBattleSucceed", onNewPvpBattleSucceed},
        {"onNewPvpBattleFailed", onNewPvpBattleFailed},
        {"onPvpBattleEnd", onPvpBattleEnd},
        {"onBuyPvpCntSucceed", onBuyPvpCntSucceed},
        {"onBuyPvpCntFailed", onBuyPvpCntFailed},
        {"onGetRandomBattleSucceed", onGetRandomBattleSucceed},
        {"onGetRandomBattleFailed", onGetRandomBattleFailed},
        {"onGetPvpRankList", onGetPvpRankList},
        {"onGetPvpFriendList", onGetPvpFriendList},
        {"onStartPk", onStartPk},
        {"onGetHelpList", onGetHelpList},
        {"onFreshHelpCnt", onFreshHelpCnt},
        {"onGetPveSpecialInfo", onGetPveSpecialInfo},
        {"getBuyPveChapter", getBuyPveChapter},
        {"onBuyPveChapterSucceed", onBuyPveChapterSucceed},
        {"onBuyPveChapterFailed", onBuyPveChapterFailed},
        {"onPullBattleKeySucceed", onPullBattleKeySucceed},
        {"onPullBattleKeyFailed", onPullBattleKeyFailed},
    };
    return table;
}

}  // namespace handler::battle
