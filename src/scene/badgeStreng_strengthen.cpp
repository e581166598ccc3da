// The strengthening and limit break of the badge workshop (views 1 and 3): the checks and
// confirmations before the start, the request strengthBadge with its materials, and the answer
// written into the main badge and played on its detail page. The workshop's buttons and the
// badge handler drive it.
#include "scene/badgeStreng.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/template/countLv.h"
#include "common/template/data/consume.h"
#include "common/template/data/vip.h"
#include "logic/badgeRequests.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "scene/alert.h"
#include "scene/badgeMarks.h"
#include "scene/badgeStreng_shared.h"
#include "scene/badge_info.h"
#include "scene/effectPanel.h"
#include "scene/goldExchange.h"
#include "scene/loadingMin.h"
#include "scene/main.h"

namespace scene::badgeStreng {

using namespace detail;

namespace {

// ---- Start --------------------------------------------------------------------------------------

void cancelStart() {
    state().touchFlag = true;
    logic::event::pushEvent("LOADINGMIN_CHANGE", {true});
}

void send() {
    State& s = state();
    if (!s.this_ || !hasMain()) {
        cancelStart();
        return;
    }
    const std::int64_t main = s.list.front().id;
    const std::vector<std::int64_t> ids = materialIds();
    Json list = Json::array();
    for (const std::int64_t id : ids) list.push_back(id);
    sendRequest(false, [&] {
        logic::badgeRequests::noteStrength(main, ids);
        core::call(logic::interface::strengthBadge, main, list);
    });
}

void askAwakeningMaterial() {
    life().once(
        [] {
            alert::Options options;
            options.okFunc = [] { send(); };
            options.cancelFunc = [] { cancelStart(); };
            options.okStr = "确认";
            options.cancelStr = "返回";
            alert::create("强化素材中包含觉醒素材确认继续强化吗？", std::move(options));
        },
        kSecondAskDelay);
}

void afterStartDelay() {
    State& s = state();
    if (!s.this_) return;
    bool highTeam = false;
    bool awakening = false;
    for (const std::int64_t id : materialIds()) {
        const templateRow* row = templateOf(id);
        if (!row) continue;
        const std::int64_t type = row->integer("badgeType");
        if (type == badgeData::typeTeam && row->integer("quality") >= 3) highTeam = true;
        if (type == badgeData::typeAwaken) awakening = true;
    }
    const auto next = [awakening] {
        if (awakening) {
            askAwakeningMaterial();
        } else {
            send();
        }
    };
    if (s.view == 1 && highTeam) {
        alert::Options options;
        options.okFunc = next;
        options.cancelFunc = [] { cancelStart(); };
        options.okStr = "确认";
        options.cancelStr = "返回";
        alert::create("强化素材中包含高级幻神确认继续强化吗？", std::move(options));
        return;
    }
    next();
}

// The day's exchanges are counted against the fixed daily number of the price table, whatever the
// VIP level.
std::int64_t goldExchangesLeft() {
    return common::template_::data::vip::goldExchangesLeft(
        common::template_::data::consume::dailyGoldExchanges(), data().UserInfo.goldExchangeCnt(),
        static_cast<double>(data().UserInfo.goldExchangeTime()), core::getSyncedTime());
}

// The checks in order; false with the refusal shown.
bool startChecks() {
    State& s = state();
    const std::string word = textOf(s.view).word;
    if (!hasMain()) {
        alert::create("亲！请选择一个需要" + word + "的幻神哦！");
        return false;
    }
    if (s.list.size() < 2) {
        alert::create("亲！请至少放入一个" + word + "材料哦！");
        return false;
    }
    if (const auto shortage = preview::goldShort(s.needGold, data().UserInfo.gold(),
                                                 goldExchangesLeft())) {
        alert::Options options;
        options.okStr = shortage->button;
        options.cancelStr = "关闭";
        if (shortage->button == "兑换") {
            options.okFunc = [] { goldExchange::create(); };
        } else {
            options.okFunc = [] { main::onBattle("releaseUp"); };
        }
        alert::create(shortage->text, std::move(options));
        return false;
    }
    if (s.view == 1) {
        const Json& main = *recordOf(s.list.front().id);
        const templateRow* row = templateOf(s.list.front().id);
        std::vector<const templateRow*> rows;
        for (const std::int64_t id : materialIds()) rows.push_back(templateOf(id));
        if (row) {
            const std::int64_t breaks = std::clamp<std::int64_t>(whole(main, "limitBreak"), 0, 5);
            const preview::Bonuses current{whole(main, "atkAdd"), whole(main, "defAdd"),
                                           whole(main, "hpAdd")};
            const preview::Bonuses caps{
                badgeData::strengtheningCap(row->integer("atkAddLimit"), breaks),
                badgeData::strengtheningCap(row->integer("defAddLimit"), breaks),
                badgeData::strengtheningCap(row->integer("hpAddLimit"), breaks)};
            const std::string full = preview::fullBonusAlert(current, caps, rows);
            if (!full.empty()) {
                alert::create(full);
                return false;
            }
        }
    }
    if (!of::isGuideFinished(kStrengFinish) && !(s.list.size() == 2 && guidedSetup())) {
        alert::create("请先完成强化引导");
        return false;
    }
    return true;
}

}  // namespace

// ---- Strengthening ------------------------------------------------------------------------------

void onStart() {
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    if (s.view == 2) {
        onEvolution();
        return;
    }
    dropVanished();
    if (!startChecks()) return;
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kStrengStartBtn));
    loadingMin::create();
    s.touchFlag = false;
    life().once([] { afterStartDelay(); }, kStartDelay);
}

void onUpgradeBadgeLV(const Json& before, const Json& values, const Json& per,
                      const Json& isSkillChange) {
    State& s = state();
    if (!s.this_) return;
    const kit::Arrival arrival = arrivalOf(false, values.is_object());
    const std::optional<std::int64_t> id = mainId();
    const std::optional<std::int64_t> answered =
        values.is_object() ? common::template_::wholeNumber(values.value("id", Json()))
                           : std::nullopt;
    // Played only in time and for the slots' badge. A late answer comes after the box told the
    // player the server did not answer, who may be doing something else by now: it is applied
    // without the celebration, the consumed badges leaving the slots as they left the bag.
    if (arrival != kit::Arrival::inTime || !id || (answered && *answered != *id) ||
        !before.is_object()) {
        showRecordsAsTheyAre(arrival);
        return;
    }
    showAlert(true, s.view == 3 ? "请点击放入突破材料" : "请点击放入强化材料");
    s.successType = preview::successType(logic::countLv::checkNil(per, 1));
    s.oldBadgeInfo = before;
    s.oldBadgeExp = whole(before, "exp");
    s.oldBadgeSkillLv = whole(before, "skillLv");
    s.isSkillChange = isSkillChange.is_boolean() ? isSkillChange.get<bool>()
                                                 : logic::countLv::checkNil(isSkillChange, 0) != 0;
    s.consumed = materialIds();

    onSlotCompleted();
}

void onSlotCompleted() {
    State& s = state();
    if (!s.this_ || s.list.empty()) return;
    of::checkAndShowFunction(kStrengFinish);
    effectPanel::input().badgeTmpId = whole(s.oldBadgeInfo, "tid");
    effectPanel::input().materialList.clear();
    // The handler has taken the consumed badges out already: their templates are the slots'.
    for (std::size_t k = 1; k < s.list.size(); ++k)
        effectPanel::input().materialList.push_back(s.list[k].tid);
    effectPanel::create(5, [] {
        State& st = state();
        if (!st.this_) return;
        const std::optional<std::int64_t> main = mainId();
        const Json* record = main ? recordOf(*main) : nullptr;
        if (!record) {
            // The badge left the list while the celebration played: nothing to show on a page.
            dropVanished();
            st.touchFlag = true;
            return;
        }
        const Json extra{{"needPlayStrengEffect", true},
                         {"oldBadgeExp", st.oldBadgeExp},
                         {"oldBadgeSkillLv", st.oldBadgeSkillLv},
                         {"isSkillChange", st.isSkillChange},
                         {"successType", st.successType},
                         {"oldBadgeInfo", st.oldBadgeInfo}};
        openResultPage(resultPage(*record, *main, extra), [] {
            // Closing steps: the cells of the used materials go; the records left with the answer.
            State& now = state();
            for (std::size_t k = now.list.size(); k-- > 1;) {
                if (now.list[k].obj) now.list[k].obj->removeFromParent();
                badgeMarks::of(now.list[k].id).isDisabled = false;
                now.list.erase(now.list.begin() + static_cast<std::ptrdiff_t>(k));
            }
            badgeMarks::prune();
            if (!now.list.empty()) drawCell(now.list.front().obj, now.list.front().id);
            of::checkAndShowFunction(kStrengAfterDialog);
            refreshGrid(true);
            updateInfo();
            layoutRow();
            now.touchFlag = true;
            main::refreshBadgeStateNum();
        });
    });
}

void stopSlot() {}
void onCloseSlotMachine() {}

}  // namespace scene::badgeStreng
