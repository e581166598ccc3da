/*
 * Keeps the game's data tables in one registry and replaces them as a whole. load builds a local
 * registry, checks the guide tables against each other and only then moves it into place, so a
 * failed load leaves the tables in use as they were. Tables are owned by the registry and found by
 * name through plain pointers. Replacing a table ends the life of the old one, and the generation
 * number moves on so that readers can notice and look it up again.
 */
#include "common/template/data/gametemplate.h"
#include "platform/resets.h"

#include <algorithm>
#include <iterator>

#include "common/system/core.h"
#include "common/template/tableHandle.h"
#include "common/template/data/anchorInfo.h"
#include "common/template/data/anim.h"
#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/battleCount.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/buff.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/clipGuide.h"
#include "common/template/data/clubLv.h"
#include "common/template/data/consume.h"
#include "common/template/data/dailyGift.h"
#include "common/template/data/dear.h"
#include "common/template/data/equip.h"
#include "common/template/data/event.h"
#include "common/template/data/exp.h"
#include "common/template/data/expContainer.h"
#include "common/template/data/financing.h"
#include "common/template/data/goldexchange.h"
#include "common/template/data/growUp.h"
#include "common/template/data/invite.h"
#include "common/template/data/item.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/multiBattle.h"
#include "common/template/data/multiBattleChapter.h"
#include "common/template/data/multiBattleChest.h"
#include "common/template/data/multiBattleItem.h"
#include "common/template/data/multiBattlePoint.h"
#include "common/template/data/multiBattleShopLv.h"
#include "common/template/data/newPlot.h"
#include "common/template/data/openFunction.h"
#include "common/template/data/openFunction_new.h"
#include "common/template/data/passive.h"
#include "common/template/data/personality.h"
#include "common/template/data/plot.h"
#include "common/template/data/pvpExp.h"
#include "common/template/data/quest.h"
#include "common/template/data/questCountType.h"
#include "common/template/data/randomGift.h"
#include "common/template/data/reward.h"
#include "common/template/data/role.h"
#include "common/template/data/roleExp.h"
#include "common/template/data/roomShop.h"
#include "common/template/data/roomTask.h"
#include "common/template/data/skill.h"
#include "common/template/data/skillUpgrade.h"
#include "common/template/data/summon.h"
#include "common/template/data/teaching.h"
#include "common/template/data/teachingEvent.h"
#include "common/template/data/timeRecover.h"
#include "common/template/data/tips.h"
#include "common/template/data/vip.h"
#include "common/template/data/wish.h"

namespace common::template_::data::gametemplate {
namespace {

// Created on first use, so code that runs during static initialisation can already reach it.
Registry& registry() {
    static Registry state;
    return state;
}

// Moved on by every change of a registry's tables (tableHandle.h).
uint64_t changes = 1;

}  // namespace

// load reads the tables in this order and stops at the first failure, so the order decides which
// fault is reported. A schema left out here is never loaded by load.
const std::vector<const Schema*>& schemas() {
    static const std::vector<const Schema*> order{
        &badge::schema(),
        &buff::schema(),
        &charmExp::schema(),
        &exp::schema(),
        &expContainer::schema(),
        &growUp::schema(),
        &passive::schema(),
        &role::schema(),
        &roleExp::schema(),
        &skill::schema(),
        &plot::schema(),
        &item::schema(),
        &battlePoint::schema(),
        &battleMonster::schema(),
        &event::schema(),
        &anim::schema(),
        &badgeExp::schema(),
        &reward::schema(),
        &dailyGift::schema(),
        &pvpExp::schema(),
        &teaching::schema(),
        &teachingEvent::schema(),
        &battleChapter::schema(),
        &openFunction::schema(),
        &randomGift::schema(),
        &newPlot::schema(),
        &clubLv::schema(),
        &summon::schema(),
        &vip::schema(),
        &consume::schema(),
        &timeRecover::schema(),
        &invite::schema(),
        &goldexchange::schema(),
        &skillUpgrade::schema(),
        &quest::schema(),
        &questCountType::schema(),
        &tips::schema(),
        &magicStone::schema(),
        &dear::schema(),
        &multiBattle::schema(),
        &multiBattleChapter::schema(),
        &multiBattleChest::schema(),
        &multiBattlePoint::schema(),
        &multiBattleItem::schema(),
        &multiBattleShopLv::schema(),
        &equip::schema(),
        &openFunction_new::schema(),
        &wish::schema(),
        &roomTask::schema(),
        &anchorInfo::schema(),
        &roomShop::schema(),
        &battleCount::schema(),
        &personality::schema(),
        &clipGuide::schema(),
        &financing::schema(),
    };
    return order;
}

// Takes ownership; null is ignored. A table of a known name takes over the slot of the old one,
// which is destroyed, so pointers to the old table must not be used afterwards.
void Registry::add(std::unique_ptr<Table> table) {
    if (!table) return;
    // Taken before the move below, which leaves `table` empty.
    Table* added = table.get();
    if (const auto known = byName.find(added->name); known != byName.end()) {
        for (auto& held : tables) {
            if (held.get() == known->second) held = std::move(table);
        }
    } else {
        tables.push_back(std::move(table));
    }
    byName[added->name] = added;
    // Counts for every registry, also the local one in load, so a load that fails part way can
    // move the number too.
    ++changes;
}

const Table* Registry::operator[](std::string_view name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

Table* Registry::find(std::string_view name) {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

Registry& gameTemplate() { return registry(); }

// On failure the reason is printed and, when error is given, stored there as well.
bool load(std::string* error) {
    Registry loaded;
    for (const Schema* schema : schemas()) {
        std::string why;
        std::unique_ptr<Table> table = loadTable(*schema, &why);
        if (!table) {
            common::system::core::print("data tables not loaded: " + why);
            if (error) *error = why;
            return false;
        }
        loaded.add(std::move(table));
    }
    // The guide steps name groups of the dialogue and clip tables, so they are checked together.
    // When they disagree and one of them is an installed copy, the installed copies of the three
    // are set aside and the packaged ones, which agree, are checked instead.
    constexpr std::string_view kGuideTables[] = {"openFunction_new", "newPlot", "clipGuide"};
    // Runs at most twice: the first round may set copies aside and reload, while a fault in the
    // second round finds nothing set aside and fails the load.
    for (int attempt = 0;; ++attempt) {
        // The three pointers are used unchecked, which holds because schemas() lists these tables
        // and a failed one has already ended the load. Dropping one from that list would break
        // this line.
        const auto fault = openFunction_new::groupFault(*loaded["openFunction_new"],
                                                        *loaded["newPlot"], *loaded["clipGuide"]);
        if (!fault) break;
        const std::string why = "data file " + dataFileName("openFunction_new") + ": id " +
                                std::to_string(fault->id) + ", field " + fault->field + ": " +
                                fault->why;
        bool setAside = false;
        if (attempt == 0) {
            // The call stands before the `||` so that it runs for all three names; the other way
            // round, the first success would skip the rest.
            for (const std::string_view name : kGuideTables)
                setAside = setAsideInstalledCopy(name, why) || setAside;
        }
        // Without a copy set aside, a reload would read the same files and meet the same fault.
        if (!setAside) {
            common::system::core::print("data tables not loaded: " + why);
            if (error) *error = why;
            return false;
        }
        // Only the three guide tables are read again; add swaps them in by name and the other
        // tables stay.
        for (const Schema* schema : schemas()) {
            if (std::find(std::begin(kGuideTables), std::end(kGuideTables), schema->name) ==
                std::end(kGuideTables))
                continue;
            std::string reloadWhy;
            std::unique_ptr<Table> table = loadTable(*schema, &reloadWhy);
            if (!table) {
                common::system::core::print("data tables not loaded: " + reloadWhy);
                if (error) *error = reloadWhy;
                return false;
            }
            loaded.add(std::move(table));
        }
    }
    // Moves the owning pointers and not the tables, so the addresses kept by name remain right.
    // The previous tables are freed here, while references from gameTemplate() stay valid and now
    // show the new tables.
    registry() = std::move(loaded);
    // The adds above counted before the swap, so this step marks the moment the new tables can be
    // seen.
    ++changes;
    return true;
}

// Puts the given tables in place as they are, without the checks that load makes.
void adopt(Registry tables) {
    registry() = std::move(tables);
    ++changes;
}

// Leaves an empty registry: lookups by name give null until tables are loaded, adopted or added.
void reset() {
    registry() = Registry{};
    ++changes;
}

// Starts at 1 and only grows, so a reader that begins with a remembered 0 looks its table up on
// first use.
uint64_t generation() { return changes; }

TAVO_RESET_LATE(reset);

}  // namespace common::template_::data::gametemplate
