// The material aids of the badge workshop: the automatic choice behind each panel's select button
// (materials for strengthening and limit break, a badge ready to awaken), and where a listed
// awakening material is won, leading to its chapter (a ticket chapter opened or bought first).
// The workshop's buttons, its awakening cells and the chapter purchase answer drive it.
#include "scene/badgeStreng.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/template/data/battleChapter.h"
#include "common/template/data/timeRecover.h"
#include "logic/interface.h"
#include "scene/alert.h"
#include "scene/badgeMarks.h"
#include "scene/badgeMaterialSource.h"
#include "scene/badgeStreng_shared.h"
#include "scene/sort.h"
#include "scene/switch.h"

namespace scene::badgeStreng {

using namespace detail;

namespace {

// The ticket chapter asked for: its ticket's stock decides between the wait and the purchase.
void openTicketChapter(const templateRow& chapter) {
    const std::int64_t ticket = chapter.integer("useItem");
    const templateRow* item = gd::row("item", ticket);
    const std::string name = item ? item->text("name") : "";
    for (const std::int64_t rowId : {1, 2}) {
        const templateRow* recover = gd::row("timeRecover", rowId);
        if (!recover || recover->integer("tid") != ticket) continue;
        const auto stock = common::template_::data::timeRecover::project(
            *recover, data().itemList, data().itemRecover, core::getSyncedTime());
        if (stock.count <= 0) {
            alert::create(common::template_::data::timeRecover::notYetText(
                name, stock.secondsToNext.value_or(0)));
            return;
        }
    }
    const std::int64_t id = chapter.id();
    alert::Options options;
    options.okStr = "确认";
    options.cancelStr = "返回";
    options.okFunc = [id] { core::call(logic::interface::buyPveChapter, id); };
    alert::create(common::template_::data::timeRecover::confirmText(name), std::move(options));
}

void goToChapter(std::int64_t id) {
    namespace chapters = common::template_::data::battleChapter;
    const templateRow* chapter = gd::row("battleChapter", id);
    if (!chapter) return;
    if (chapter->integer("type") != chapters::typeKey) {
        onBuyPvpCntSucceed(id);
        return;
    }
    const auto opened = data().pveChapterInfo.find(id);
    const std::optional<double> openedMs =
        opened == data().pveChapterInfo.end() ? std::nullopt
                                              : std::optional<double>(opened->second);
    if (chapters::keyOpen(*chapter, openedMs, core::getSyncedTime())) {
        onBuyPvpCntSucceed(id);
        return;
    }
    openTicketChapter(*chapter);
}

}  // namespace

namespace detail {

void recommendFor(std::int64_t tid) {
    const templateRow* material = gd::row("badge", tid);
    if (!material) return;
    const badgeMaterialSource::Recommendation found = badgeMaterialSource::recommend(
        *material, data().UserInfo.pvePointClear(),
        common::template_::data::battleChapter::calendarOf(core::getSyncedTime()));
    if (!found.chapter) {
        alert::create(found.message);
        return;
    }
    const std::int64_t id = found.chapter->id();
    alert::Options options;
    options.okStr = "前往";
    options.cancelStr = "取消";
    options.okFunc = [id] { life().once([id] { goToChapter(id); }, 0); };
    alert::create(badgeMaterialSource::askText(*found.chapter), std::move(options));
}

}  // namespace detail

void onBuyPvpCntSucceed(const Json& chapterId) {
    const std::optional<std::int64_t> id = common::template_::wholeNumber(chapterId);
    if (!id) return;
    // To the chapter: the battle tab (in a room its battle view) replaces the workshop and the
    // chapter's point list opens from the chapter list.
    switch_::gotoBattleChapterScene(*id);
}

// ---- Automatic choice ---------------------------------------------------------------------------

namespace {

// The materials go; the main badge stays.
void takeMaterialsOut() {
    State& s = state();
    for (std::size_t k = s.list.size(); k-- > 1;) {
        if (s.list[k].obj) s.list[k].obj->removeFromParent();
        badgeMarks::of(s.list[k].id).isDisabled = false;
        s.list.erase(s.list.begin() + static_cast<std::ptrdiff_t>(k));
    }
    refreshGrid(true);
}

// Places the candidates in order as materials, six at most, without the shake.
void placeAll(const std::vector<std::int64_t>& ids) {
    for (const std::int64_t id : ids) {
        if (state().list.size() >= kMaxStrengNum + 1) break;
        place(id, true);
    }
}

// A badge the automatic choice may take: owned, not the main badge, not exploring, not locked.
bool choosable(std::int64_t id) {
    return mainId() != id && !badgeMarks::isExplore(id) && !data().badgeLockHash.count(id);
}

}  // namespace

void onUpdateSelect() {
    State& s = state();
    if (!s.this_ || !s.touchFlag || s.view != 2) return;
    const std::vector<std::int64_t> exploring = grid::exploringIds();
    for (const auto& [id, record] : data().BadgeList) {
        const templateRow* row = templateOf(record);
        if (!row || row->integer("nextBadge") == 0) continue;
        if (std::find(exploring.begin(), exploring.end(), id) != exploring.end()) continue;
        const auto lv = levelOf(record);
        if (lv.lv < baseCapOf(*row)) continue;
        const std::vector<std::int64_t> listed = listedMaterials(*row);
        if (listed.empty()) continue;
        const auto claims = claimsFor(id, listed);
        if (std::all_of(claims.begin(), claims.end(),
                        [](const auto& c) { return c.has_value(); })) {
            badgetClickUpdate(id);
            return;
        }
    }
    alert::create("没有找到符合条件的幻神");
}

void onStrengSelect() {
    State& s = state();
    if (!s.this_ || !s.touchFlag || s.view != 1 || !hasMain()) return;
    const templateRow* main = templateOf(s.list.front().id);
    if (!main) return;
    takeMaterialsOut();
    std::vector<std::int64_t> own, other;
    for (const auto& [id, record] : data().BadgeList) {
        const templateRow* row = templateOf(record);
        if (!row || !choosable(id) || row->integer("badgeType") != badgeData::typeStrengthen)
            continue;
        (row->integer("factions") == main->integer("factions") ? own : other).push_back(id);
    }
    own.insert(own.end(), other.begin(), other.end());
    placeAll(own);
}

void onBreakSelect() {
    State& s = state();
    if (!s.this_ || !s.touchFlag || s.view != 3 || !hasMain()) return;
    const templateRow* main = templateOf(s.list.front().id);
    if (!main) return;
    takeMaterialsOut();
    std::vector<std::int64_t> found;
    for (const auto& [id, record] : data().BadgeList) {
        const templateRow* row = templateOf(record);
        if (!row || !choosable(id) || sort::inTeam(id)) continue;
        if (row->integer("groupId") != main->integer("groupId")) continue;
        found.push_back(id);
    }
    placeAll(found);
}

}  // namespace scene::badgeStreng
