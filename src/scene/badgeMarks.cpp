// The marks beside the badge records; see badgeMarks.h.
#include "scene/badgeMarks.h"

#include "logic/userdata.h"
#include "platform/resets.h"

namespace scene::badgeMarks {
namespace {

// The map is a function-local static, so it is built on first use. `std::map` keeps its nodes in
// place, so a reference from `of` stays valid until `prune` or `reset` removes that id.
std::map<std::int64_t, Marks>& store() {
    static std::map<std::int64_t, Marks> marks;
    return marks;
}

}  // namespace

Marks& of(std::int64_t id) { return store()[id]; }

const Marks* find(std::int64_t id) {
    const auto it = store().find(id);
    return it == store().end() ? nullptr : &it->second;
}

bool isDisabled(std::int64_t id) {
    const Marks* m = find(id);
    return m && m->isDisabled;
}

bool isLocked(std::int64_t id) {
    const Marks* m = find(id);
    return m && m->isLocked;
}

bool isExplore(std::int64_t id) {
    const Marks* m = find(id);
    return m && m->isExplore;
}

// Empty both when the badge has no marks and when its marks hold no key.
std::optional<std::int64_t> sortNum(std::int64_t id) {
    const Marks* m = find(id);
    return m ? m->sortNum : std::nullopt;
}

void prune() {
    const auto& owned = logic::userdata::data().BadgeList;
    std::erase_if(store(), [&](const auto& kv) { return !owned.contains(kv.first); });
}

// Entries stay in the map: the sort key, the list places, the cell id and the role survive a
// grid's exit.
void clearFlags() {
    for (auto& [id, m] : store()) {
        m.isDisabled = false;
        m.isExplore = false;
        m.isLocked = false;
        m.isEquip = false;
    }
}

const std::map<std::int64_t, Marks>& all() { return store(); }

void reset() { store().clear(); }

TAVO_RESET(reset);

}  // namespace scene::badgeMarks
