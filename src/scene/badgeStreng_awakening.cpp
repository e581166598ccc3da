// The awakening of the badge workshop (view 2): the main badge's listed materials and the owned
// badges claimed for them, the material cells (a long press shows the template), the request
// breakThroughBadge and the answer played on the detail page. The workshop's grid and buttons and
// the badge handler drive it.
#include "scene/badgeStreng.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "client/AudioEngine.h"
#include "common/template/countLv.h"
#include "common/template/data/growUp.h"
#include "logic/badgeRequests.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "scene/alert.h"
#include "scene/badgeMarks.h"
#include "scene/badgeStreng_shared.h"
#include "scene/badge_info.h"
#include "scene/effectPanel.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/tool_utils.h"

namespace scene::badgeStreng {

using namespace detail;

// ---- Awakening ----------------------------------------------------------------------------------

std::vector<std::int64_t> listedMaterials(const templateRow& row) {
    // The path runs from the badge to its grow entry, then to that growUp row and its evolution
    // list. A gap on the way gives an empty list, which onUpdateSelect must skip because its
    // all_of test would pass on no claims.
    const std::optional<badgeData::growId> grow = badgeData::growIdOf(row);
    const templateRow* line = grow ? gd::row("growUp", grow->line) : nullptr;
    return line ? common::template_::data::growUp::evolutionOf(*line) : std::vector<std::int64_t>{};
}

// A lock or a team keeps a badge out of every material use, awakening included.
std::vector<std::optional<std::int64_t>> claimsFor(std::int64_t main,
                                                   const std::vector<std::int64_t>& listed) {
    // The result runs parallel to listed: claims[k] answers listed[k], and an empty entry means no
    // owned badge fits. Callers index both with the same k.
    const std::vector<std::int64_t> exploring = grid::exploringIds();
    std::vector<std::int64_t> taken;
    std::vector<std::optional<std::int64_t>> claims;
    for (const std::int64_t tid : listed) {
        std::optional<std::int64_t> claim;
        for (const auto& [owned, record] : data().BadgeList) {
            if (owned == main || whole(record, "tid") != tid) continue;
            // A template may be listed twice, but one badge can fill only one place: with a single
            // owned copy, {101, 101} gives one claim and one empty entry.
            if (std::find(taken.begin(), taken.end(), owned) != taken.end()) continue;
            if (std::find(exploring.begin(), exploring.end(), owned) != exploring.end()) continue;
            if (data().badgeLockHash.count(owned) || sort::inTeam(owned)) continue;
            claim = owned;
            break;
        }
        if (claim) taken.push_back(*claim);
        claims.push_back(claim);
    }
    return claims;
}

namespace {

// The template page of a listed material: a record of that template with nothing gained.
void showTemplate(std::int64_t tid) {
    grid::showTemplatePage(tid, state().parent, &state().this_, true, state().onlyWidget);
}

// A material cell of the awakening view: a long press shows the template, a release where it is
// won.
void armMaterialCell(const ui::WidgetPtr& cell, std::int64_t tid) {
    cell->setTouchEnabled(true);
    // The listener and the delayed action both need this flag after the function has returned, so
    // they share it through a pointer.
    const auto longDone = std::make_shared<bool>(false);
    const auto start = std::make_shared<platform::engine::Vec2>();
    // The cell stores the listener, so a strong pointer captured there would keep the cell alive
    // through itself.
    const std::weak_ptr<ui::Widget> weak = cell;
    cell->addTouchEventListener([longDone, start, weak, tid](ui::TouchEvent event,
                                                           const ui::Touch& touch) {
        const ui::WidgetPtr held = weak.lock();
        if (!held || !state().touchFlag) return;
        if (event == ui::TouchEvent::pushDown) {
            *longDone = false;
            *start = touch.location;
            // Ends a timer left from an earlier push, so that one press opens the template page at
            // most once.
            held->stopAllActions();
            held->runAction(action::sequence(
                {action::delay(kLongPressSeconds), action::callFunc([longDone, tid] {
                     *longDone = true;
                     showTemplate(tid);
                 })}));
        } else if (event == ui::TouchEvent::move) {
            // Moving further than the slop on either axis stops the pending long press; longDone
            // is left as it is.
            if (std::abs(touch.location.x - start->x) > kLongPressSlop ||
                std::abs(touch.location.y - start->y) > kLongPressSlop)
                held->stopAllActions();
        } else if (event == ui::TouchEvent::releaseUp) {
            held->stopAllActions();
            // A release after a completed long press does nothing more; otherwise the page and the
            // chapter question would both open.
            if (!*longDone) recommendFor(tid);
        } else {
            held->stopAllActions();
        }
    });
}

}  // namespace

// Makes the given badge the main one and lays out a cell for each listed material, claimed or not.
// onUpdateSelect ends here too once it finds a badge with every claim filled.
void badgetClickUpdate(std::int64_t id) {
    State& s = state();
    const Json* record = recordOf(id);
    const templateRow* row = templateOf(id);
    if (!s.this_ || !record || !row) return;
    // Tested before anything is removed, so a refused badge leaves the current selection
    // untouched.
    if (row->integer("nextBadge") == 0) {
        alert::create("该幻神不能觉醒或已觉醒至顶级");
        return;
    }
    showAlert(false);
    if (hasMain()) removeAll();
    s.claims.clear();
    const ui::WidgetPtr cell = makeCell(id);
    if (const ui::WidgetPtr holder = at("info/main"); cell && holder) {
        holder->addChild(cell);
        cell->setPosition(kCellInHolder);
    }
    badgeMarks::of(id).isDisabled = true;
    // The main badge has to be the first slot: onEvolution reads it with front(), and the
    // materials are taken from index 1 onward.
    s.list.push_back(Slot{id, row->id(), cell});

    const std::int64_t mainExp = whole(*record, "exp");
    const std::vector<std::int64_t> listed = listedMaterials(*row);
    const std::vector<std::optional<std::int64_t>> claimed = claimsFor(id, listed);
    for (std::size_t k = 0; k < listed.size(); ++k) {
        const std::int64_t tid = listed[k];
        const std::optional<std::int64_t> claim = claimed[k];
        // Holds just the claims that were found, so its indexes do not match those of listed or of
        // the slots.
        if (claim) s.claims.push_back(*claim);
        const templateRow* material = gd::row("badge", tid);
        ui::WidgetPtr materialCell;
        if (const ui::WidgetPtr templ = at("badge_tmp"); templ && material) {
            materialCell = templ->clone();
            materialCell->setName("material_" + std::to_string(tid));
            materialCell->setVisible(true);
            // The level shown is the one the material's template has at the main badge's
            // experience, not the level of the claimed badge.
            const auto lv = logic::countLv::getBadgeLv(tid, mainExp);
            if (const auto atlas = std::dynamic_pointer_cast<ui::LabelAtlas>(
                    tool::findChild(materialCell, "lv", "LabelAtlas")))
                tool::setAtlasLvPos(tool::findChild(materialCell, "lv_Image"), atlas, lv.lv);
            if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(
                    tool::findChild(materialCell, "nature_icon")))
                frame->loadTexture(badgeData::elementFrame(material->integer("factions")));
            if (const auto stars = std::dynamic_pointer_cast<ui::LabelAtlas>(
                    tool::findChild(materialCell, "quality_num", "LabelAtlas")))
                stars->setString(std::to_string(material->integer("quality")));
            if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(
                    tool::findChild(materialCell, "badge_tmp")))
                picture->loadTexture(badgeData::circleIcon(*material));
            // The grey layer marks a material for which no owned badge could be claimed.
            if (const ui::WidgetPtr grey = tool::findChild(materialCell, "disable_layout"))
                grey->setVisible(!claim);
            armMaterialCell(materialCell, tid);
            if (const ui::WidgetPtr row = at("info/m")) row->addChild(materialCell);
        } else if (!material) {
            core::print("badgeStreng: an awakening material without a template row", tid);
        }
        // Added even without a claim or a cell, so slot k + 1 stands for listed[k]. With 101 and
        // 102 listed and only 102 owned, the slots after the main one are {0, 101} and {owned id,
        // 102}, while s.claims has one entry.
        s.list.push_back(Slot{claim.value_or(0), tid, materialCell});
    }
    // Runs after the loop, when the slots and claims are complete.
    refreshGrid(false);
    updateInfo();
    layoutRow();
    logic::event::pushEvent("STRENG_GUIDE_CHANGE");
}

void onEvolution() {
    State& s = state();
    if (!s.this_ || !s.touchFlag || s.view != 2) return;
    if (!hasMain()) {
        alert::create("亲！请至少选择一个需要觉醒的幻神哦！");
        return;
    }
    // Claimed badges that left the list meanwhile are not sent.
    std::erase_if(s.claims, [](std::int64_t id) { return !recordOf(id); });
    if (s.claims.empty()) {
        alert::Options options;
        options.okStr = "打怪去";
        options.cancelStr = "关闭";
        options.okFunc = [] { main::onBattle("releaseUp"); };
        alert::create("亲！该幻神觉醒所需的材料不足哦~是否要去收集材料！", std::move(options));
        return;
    }
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kEvolutionStartBtn));
    Json ids = Json::array();
    for (const std::int64_t id : s.claims) ids.push_back(id);
    const std::int64_t main = s.list.front().id;
    // Cleared before the request goes out, so a second tap stops at the guard above; the result
    // page's closing callback sets it again.
    s.touchFlag = false;
    // The lambda captures main and ids by reference, so it has to run before this function
    // returns. The claims are noted before the call is made.
    sendRequest(true, [&] {
        logic::badgeRequests::noteBreakThrough(main, s.claims);
        core::call(logic::interface::breakThroughBadge, main, ids);
    });
}

void onBreakThroughBadgeSucceed(const Json& before, const Json& badgeId) {
    State& s = state();
    if (!s.this_) return;
    // Empty when the answer is not a whole number. Two empty optionals compare equal, so the test
    // below asks for hasMain() as well as a match with mainId().
    const std::optional<std::int64_t> answered = common::template_::wholeNumber(badgeId);
    const kit::Arrival arrival = arrivalOf(true, answered.has_value());
    // Played only in time and for the slots' badge; a late awakening is applied as the
    // strengthening's is, without the celebration.
    if (arrival != kit::Arrival::inTime || !hasMain() || answered != mainId() ||
        !before.is_object()) {
        // The main badge awakened: its cells stand for the list of the template it left.
        if (s.view == 2 && hasMain() && answered == mainId()) {
            removeAll();
            s.claims.clear();
            showAlert(true, textOf(2).mainHint);
        }
        showRecordsAsTheyAre(arrival);
        return;
    }
    showAlert(true, textOf(2).mainHint);
    // Taken from the record passed in, since the effect needs the template the badge had before,
    // while the configuration check below uses its present one.
    s.beforeEvoBadgeTid = whole(before, "tid");
    s.claims.clear();
    main::refreshBadgeStateNum();
    refreshGrid(false);
    const Json* record = recordOf(*mainId());
    if (record && of::CONF().BADGE_EVOLUTION_RESULT.contains(whole(*record, "tid")))
        of::checkAndShowFunction(kEvolutionFinish);
    effectPanel::input().badgeTmpId = s.beforeEvoBadgeTid;
    effectPanel::input().materialList.clear();
    // Starts at 1 to skip the main badge. The slots supply the template ids because s.claims is
    // already empty and never held the unclaimed materials.
    for (std::size_t k = 1; k < s.list.size(); ++k)
        effectPanel::input().materialList.push_back(s.list[k].tid);
    // The callback runs on its own terms, so it fetches the state and the record again instead of
    // capturing them; the workshop may have closed or the slots emptied.
    effectPanel::create(2, [] {
        State& st = state();
        if (!st.this_ || !hasMain()) return;
        const Json* now = recordOf(*mainId());
        // Without a record there is no result page whose closing would unlock the workshop, so the
        // slots are emptied and touchFlag is set here.
        if (!now) {
            removeAll();
            st.touchFlag = true;
            return;
        }
        // The slots stay filled while the page is open and are emptied when it closes; touch
        // returns last, after the cleanup.
        openResultPage(resultPage(*now, *mainId(), {{"needPlayEvolutionEffect", true}}), [] {
            removeAll();
            state().claims.clear();
            of::checkAndShowFunction(kEvolutionAfterDialog);
            state().touchFlag = true;
        });
    });
    AudioEngine::playEffect("system_11");
}

}  // namespace scene::badgeStreng
