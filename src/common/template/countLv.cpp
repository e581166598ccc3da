// The level and attribute formulas over the data tables alone (see countLv.h). They build into
// the tables library, so that the battle rules, which stand on the tables only, can use them; the
// counts over the player state are in countLv_player.cpp, with the player state.
#include "common/template/countLv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/growUp.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "common/template/tableHandle.h"
#include "common/util/fields.h"
#include "common/template/growUpFunc.h"

namespace logic::countLv {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace listtext = common::template_::listtext;
using common::template_::Table;
using common::template_::templateRow;

// Stands in for a name when a stone list or a wish list yields nothing to show;
// getStoneListNameAndMp also uses it to fill the second entry beside a lone stone.
const char* const kNoBlessing = "未启用魔力祝福";

// The tables every fighter's set-up reads a row of, found by name once per load.
gd::tableHandle badgeTable{"badge"};
gd::tableHandle badgeExpTable{"badgeExp"};
gd::tableHandle growUpTable{"growUp"};

// Prints and returns, it does not throw: after a fault the caller still has to choose its own
// fallback (a default result, step 0, nullptr or a skipped slot).
void fault(std::string_view operation, const std::string& what) {
    core::print("countLv." + std::string(operation) + ": " + what);
}

std::string idText(int64_t id) { return std::to_string(id); }

using common::util::fields::fieldOf;
using common::util::fields::fieldsOf;

// A reference to a value that outlives the call, so that slotAt can return a reference even when
// there is no slot to refer to.
const Json& nothing() { return common::util::fields::absent(); }

// Accepts a number or a text that reads as one. Null, booleans, lists and records give nothing,
// which checkNil then replaces by its fallback.
std::optional<double> numberOf(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return listtext::toNumber(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<int64_t> wholeOf(const Json& value) { return common::template_::wholeNumber(value); }

// Rounded results as whole numbers. A value that is not finite (only corrupt table data gives
// one) becomes 0 instead of an undefined conversion.
int64_t wholeOrZero(double value) {
    // Kept a little under 2^63 (about 9.223e18), so that whatever passes the test below fits
    // int64_t and the cast is defined. NaN and the infinities are caught by isfinite first.
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(value) || std::fabs(value) > kLimit) return 0;
    return static_cast<int64_t>(value);
}
int64_t up(double value) { return wholeOrZero(std::ceil(value)); }
int64_t down(double value) { return wholeOrZero(std::floor(value)); }

// Slot i (from 1) of a slot list: entry i of a list, key "i" of an object.
const Json& slotAt(const Json& list, int64_t i) {
    // Position 0, a negative one or one past the end gives the absent value, so callers can walk
    // fixed slot numbers 1 to 4 over a shorter list.
    if (list.is_array()) {
        if (i >= 1 && static_cast<std::size_t>(i) <= list.size()) {
            return list[static_cast<std::size_t>(i - 1)];
        }
        return nothing();
    }
    return fieldOf(list, std::to_string(i));
}

// A missing table is printed here once for the caller, which gets nullptr and must return its own
// default.
const Table* levelTable(std::string_view operation, std::string_view name) {
    const Table* table = gd::table(name);
    if (!table) fault(operation, "no table " + std::string(name));
    return table;
}

// The row of a template id in its table, or nullptr with a printed fault.
const templateRow* ownRow(std::string_view operation, const char* table, int64_t tid) {
    const templateRow* row = gd::row(table, tid);
    if (!row) fault(operation, std::string(table) + " " + idText(tid) + " has no row");
    return row;
}

// The threshold lookup shared by every level table. The row of level L has id L + offset (1 for
// `vip`, whose levels start at 0 and are read from `lv`; 0 elsewhere, where the level is the id).
levelResult thresholdLevel(std::string_view operation, std::string_view name, int64_t total,
                           bool vip = false) {
    // The `vip` rows are shifted by one against their levels: level 0 is row 1 and level 3 is row
    // 4. Look-ups by level below therefore add the offset, while the scan reads `lv` instead of
    // the id.
    const int64_t lowest = vip ? 0 : 1;
    const int64_t offset = vip ? 1 : 0;
    const Table* table = levelTable(operation, name);
    // Without the table the answer is the lowest level with 0 of 1; the last value stays 1 so that
    // a progress share can still be divided by it.
    if (!table) return {lowest, 0, 1};
    int64_t level = lowest;
    int64_t into = 0;
    // Scans the whole table and keeps the highest level whose threshold is reached. With
    // thresholds 0, 100 and 250 for levels 1 to 3, a total of 130 gives level 2 and 30 into it. A
    // total below the first threshold leaves the lowest level and 0.
    for (const auto& [id, row] : table->data) {
        const int64_t rowLevel = vip ? row.integer("lv") : id;
        const int64_t threshold = row.integer("exp");
        if (threshold <= total && rowLevel >= level) {
            level = rowLevel;
            into = total - threshold;
        }
    }
    const templateRow* next = table->find(level + offset + 1);
    // No row above means the top level is reached: 1 of 1 reads as a full bar, and the experience
    // beyond the top threshold is not reported.
    if (!next) return {level, 1, 1};
    const templateRow* self = table->find(level + offset);
    if (!self) {
        fault(operation, std::string(name) + " has no row " + idText(level + offset));
        return {level, into, 1};
    }
    // The last value is the width of the level, not what is still missing: with thresholds 100 and
    // 250, a total of 130 gives 30 of 150.
    return {level, into, next->integer("exp") - self->integer("exp")};
}

// `growID`: the level cap before limit breaks and the growth line id.
std::optional<common::template_::data::badge::growId> decodeGrowId(std::string_view operation,
                                                                   const templateRow& badge) {
    std::string why;
    const auto decoded = common::template_::data::badge::decodeGrowId(badge.text("growID"), &why);
    if (!decoded) fault(operation, "badge " + idText(badge.id()) + " growID " + why);
    return decoded;
}

// Limit breaks done, 0 to 5: a value outside is printed and counted at the nearer end, so that a
// broken record neither lowers the caps below the template's nor overflows them.
int64_t breaksOf(const Json& limitBreak, std::string_view operation) {
    // The floor comes before the range test, so 2.9 counts as 2 breaks and -0.5 becomes -1 and is
    // refused. A missing value counts as 0 breaks without a fault. The result feeds 5 levels of
    // cap per break in cappedBadgeLevel.
    constexpr double kMostBreaks = 5;
    const double breaks = std::floor(checkNil(limitBreak, 0));
    if (breaks >= 0 && breaks <= kMostBreaks) return static_cast<int64_t>(breaks);
    fault(operation, "limitBreak out of 0-5, counted as the nearer end: " + limitBreak.dump());
    return breaks < 0 ? 0 : static_cast<int64_t>(kMostBreaks);
}

// Finds the highest reached row as thresholdLevel does, but reports the row's `lv` and
// `open_slot`. The comparison sets the row id against the last `lv` taken, so it relies on ids and
// levels running together in these tables.
openSlotResult openSlots(std::string_view operation, std::string_view name, int64_t total) {
    const Table* table = levelTable(operation, name);
    if (!table) return {};
    openSlotResult result;
    for (const auto& [id, row] : table->data) {
        if (row.integer("exp") <= total && id >= result.lv) {
            result.lv = row.integer("lv");
            result.slots = row.integer("open_slot");
        }
    }
    // At the last level of the table four slots are open whatever its `open_slot` says. The
    // look-up by lv + 1 is how the last level is recognised.
    if (!table->find(result.lv + 1)) result.slots = 4;
    return result;
}

// Hit points, attack and defence before rounding.
struct triple {
    double hp = 0;
    double atk = 0;
    double def = 0;
};

triple templateValues(const templateRow& row, const char* hp, const char* atk, const char* def) {
    return {row.number(hp), row.number(atk), row.number(def)};
}

// The growth step of a line at a level, by the function the line's `func` names. A line naming
// no known function is printed and grows nothing, so the fighter keeps its template values.
// The line's fields are read from its kept decode: every fighter's set-up asks.
int64_t growthStep(std::string_view operation, const templateRow& line, int64_t lv) {
    // Decoded fields are used here instead of named reads from the row, and `functionBase` is
    // handed to the function together with the level.
    const common::template_::data::growUp::lineFields& fields =
        common::template_::data::growUp::lineFieldsOf(line);
    const growUpFunc::growthFunction function = growUpFunc::byName(fields.functionName);
    if (!function) {
        fault(operation, "growUp " + idText(line.id()) + " names no growth function " +
                             fields.functionName + ", step 0");
        return 0;
    }
    return function(lv, fields.functionBase);
}

triple grown(const triple& base, const templateRow& line, int64_t step) {
    const common::template_::data::growUp::lineFields& fields =
        common::template_::data::growUp::lineFieldsOf(line);
    const double s = static_cast<double>(step);
    return {base.hp + s * fields.hpBase, base.atk + s * fields.atkBase,
            base.def + s * fields.defBase};
}

// The owner (a row of `ownerTable`) is named only in the fault: every fighter's set-up asks.
const templateRow* growthLine(std::string_view operation, int64_t id, const char* ownerTable,
                              int64_t ownerId) {
    // Looks the line up by its id, for owners that name their line directly. Roles go through
    // getGrowUpLineForRole instead, which searches by preference.
    const templateRow* line = growUpTable.row(id);
    if (!line)
        fault(operation, std::string(ownerTable) + " " + idText(ownerId) + " names growUp " +
                             idText(id) + ", which has no row");
    return line;
}

// The tests run from the highest bound down, since 200 also passes the lower ones. Bounds are
// inclusive: 99 gives 1, 100 gives 0.75, 160 gives 0.5 and 200 gives 0.2.
double tirednessFactor(int64_t tired) {
    if (tired >= 200) return 0.2;
    if (tired >= 160) return 0.5;
    if (tired >= 100) return 0.75;
    return 1;
}

// A number of a record for a text: whole numbers without a fraction, a text as it is.
std::string levelText(const Json& value) {
    // The whole-number test comes first so that 3.0 prints as "3"; a text that is not a number is
    // shown unchanged, and null or a record gives an empty text.
    if (const auto whole = wholeOf(value)) return std::to_string(*whole);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return core::numberText(value.get<double>());
    return "";
}

// The separator goes between parts, not before the first. Text already present counts as a part,
// so in getDescFromWish the buff's name is followed by the separator too.
void appendPart(std::string& text, const std::string& part, std::string_view separator) {
    if (!text.empty()) text += separator;
    text += part;
}

}  // namespace

// The pointers refer into `list`, so the list must outlive the result and stay unchanged while it
// is used. Anything but a list or an object gives no slots.
std::vector<const Json*> slotsInOrder(const Json& list) {
    std::vector<const Json*> slots;
    if (list.is_array()) {
        for (const Json& value : list) slots.push_back(&value);
    } else if (list.is_object()) {
        std::vector<std::pair<int64_t, const Json*>> keyed;
        for (auto it = list.begin(); it != list.end(); ++it) {
            // Keys that do not read as whole numbers are left out, so stray members of a slot
            // object are not taken for slots.
            if (const auto slot = listtext::toWhole(it.key())) keyed.emplace_back(*slot, &*it);
        }
        // Sorted by number because the keys are texts, and in text order "10" would come before
        // "2". Callers join names in this order, so it decides what the player reads.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : keyed) slots.push_back(entry.second);
    }
    return slots;
}


// The highest id in `exp`, read from the last entry of the id-ordered data. A missing or empty
// table gives 1, so the clamp in getRoleBaseAttributeWithDear still has a usable upper end.
int64_t maxLv() {
    const Table* table = levelTable("maxLv", "exp");
    if (!table || table->data.empty()) return 1;
    return table->data.rbegin()->first;
}

// Reads `exp`, while getRoleLv reads `roleExp`: the same experience can give different levels in
// the two. getRoleBaseAttribute uses this one; getOtherRoleBaseAttribute and
// getHeldRoleBaseAttribute use getRoleLv.
levelResult getActiveLv(int64_t exp) { return thresholdLevel("getActiveLv", "exp", exp); }
levelResult getRoleLv(int64_t exp) { return thresholdLevel("getRoleLv", "roleExp", exp); }
// A role without recorded charm experience counts as having 0.
levelResult getCharmLv(std::optional<int64_t> exp) {
    return thresholdLevel("getCharmLv", "charmExp", exp.value_or(0));
}
levelResult getPvpLv(int64_t exp) { return thresholdLevel("getPvpLv", "pvpExp", exp); }
levelResult getClubLv(int64_t exp) { return thresholdLevel("getClubLv", "clubLv", exp); }
levelResult getMultiBattleShopLv(int64_t exp) {
    return thresholdLevel("getMultiBattleShopLv", "multiBattleShopLv", exp);
}
levelResult getDearLv(int64_t dear) { return thresholdLevel("getDearLv", "dear", dear); }
// The flag makes the lookup start at level 0 and take levels from the `lv` field.
levelResult getVipLv(int64_t exp) { return thresholdLevel("getVipLv", "vip", exp, true); }

// Gives the fallback for null, a missing field or a text that is no number; a text such as "12"
// counts as 12.
double checkNil(const Json& value, double fallback) { return numberOf(value).value_or(fallback); }

namespace {

// A badge's walk of the `badgeExp` thresholds: the highest level its experience reaches before any
// cap, what it is into that level, and what the cap and the bar then read.
struct badgeWalk {
    // This pointer and `levels` borrow from the loaded tables and own nothing, so a walk is for
    // use within the call that made it and must not be kept across a reload of the tables.
    const templateRow* badge = nullptr;
    common::template_::data::badge::growId grow;  // the cap before limit breaks, the line
    const Table* levels = nullptr;
    double factor = 1;
    int64_t level = 1;
    // Still unrounded, because the scaled thresholds can have fractions; cappedBadgeLevel rounds
    // it down when it reports it.
    double into = 0;
};

// Nothing, with a printed fault, when the badge, its growID or the table is missing.
std::optional<badgeWalk> walkBadgeLevels(int64_t tid, int64_t exp) {
    // Faults carry the name getBadgeLv even when the walk was started by getBadgeSetUpByInfo.
    constexpr std::string_view op = "getBadgeLv";
    const templateRow* badge = badgeTable.row(tid);
    if (!badge) {
        fault(op, "badge " + idText(tid) + " has no row");
        return std::nullopt;
    }
    // The row's fields as a fighter's set-up keeps them (the same named reads, made once a row).
    const common::template_::data::badge::setUpFields& fields =
        common::template_::data::badge::setUpFieldsOf(*badge);
    // The decode of growID is kept with the row together with its failure reason, so a broken text
    // is decoded once but reported at each walk.
    if (!fields.grow) {
        fault(op, "badge " + idText(badge->id()) + " growID " + fields.growFault);
        return std::nullopt;
    }
    const Table* levels = badgeExpTable.table();
    if (!levels) {
        fault(op, "no table badgeExp");
        return std::nullopt;
    }

    // 14 means 1.4 times the plain thresholds.
    badgeWalk walk{badge, *fields.grow, levels, fields.expchange / 10};
    // Taken before the loop because the loop's own `exp`, a threshold, hides the parameter of that
    // name.
    const double total = static_cast<double>(exp);
    // Thresholds are scaled by the badge's factor before they are compared: with factor 1.4 a
    // threshold of 100 becomes 140, so experience 150 passes it and is 10 into that level. The cap
    // is not applied yet, which lets one walk serve different numbers of limit breaks.
    for (const auto& [id, exp] : levels->numbers("exp")) {
        const double threshold = exp * walk.factor;
        if (threshold <= total && id >= walk.level) {
            walk.level = id;
            walk.into = total - threshold;
        }
    }
    return walk;
}

// A `badgeExp` row's `exp` from the table's kept column (ascending ids); nothing when no row has
// the id. Each badge's level reads four of them: by field name they cost more than the walk.
const double* expOfLevel(const std::vector<Table::numberEntry>& column, int64_t id) {
    // The binary search needs the column in ascending id order. It stops at the first id not below
    // the wanted one, so a gap in the ids is told apart by the comparison that follows.
    const auto found = std::lower_bound(
        column.begin(), column.end(), id,
        [](const Table::numberEntry& entry, int64_t wanted) { return entry.id < wanted; });
    return found != column.end() && found->id == id ? &found->value : nullptr;
}

// Applies the cap to a finished walk and works out the bar. It does not change the walk, so
// getBadgeSetUpByInfo can call it for the plain cap and badgeBaseAttribute again with the record's
// breaks.
levelResult cappedBadgeLevel(const badgeWalk& walk, int64_t breaks) {
    constexpr std::string_view op = "getBadgeLv";
    const std::vector<Table::numberEntry>& levels = walk.levels->numbers("exp");
    const double factor = walk.factor;
    const int64_t level = walk.level;
    // A line cap of 40 with 2 breaks gives 50.
    const int64_t cap = walk.grow.cap + 5 * breaks;
    // Equality belongs to this branch: a badge exactly at its cap shows a full bar too, although
    // its experience may have only just reached the level.
    if (cap <= level) {
        // The full bar at the cap is as wide as the last step climbed. A cap with no row below it,
        // such as 1, has no such step and reports 1 of 1.
        const double* below = expOfLevel(levels, cap - 1);
        if (!below) return {cap, 1, 1};
        const double* capExp = expOfLevel(levels, cap);
        if (!capExp) {
            fault(op, "badgeExp has no row " + idText(cap));
            return {cap, 1, 1};
        }
        // Current and needed are the same number, so the bar is full: rows of 1000 and 1200 with
        // factor 1.4 give 280 of 280. Experience beyond the cap is not shown.
        const int64_t full = down((*capExp - *below) * factor);
        return {cap, full, full};
    }
    const double* next = expOfLevel(levels, level + 1);
    // The table ends before the cap does, so the level is the highest there is and the bar is
    // reported full.
    if (!next) return {level, 1, 1};
    const double* self = expOfLevel(levels, level);
    if (!self) {
        fault(op, "badgeExp has no row " + idText(level));
        return {level, down(walk.into), 1};
    }
    // Progress within a level below the cap: both numbers are scaled by the factor and rounded
    // down, since the walk's `into` was already taken from scaled thresholds.
    return {level, down(walk.into), down((*next - *self) * factor)};
}

// getBadgeBaseAttribute, with the walk of the same badge and experience when one is at hand.
badgeAttribute badgeBaseAttribute(int64_t tid, int64_t exp, const Json& limitBreak,
                                  const Json& atkAdd, const Json& defAdd, const Json& hpAdd,
                                  const Json& equipList, const badgeWalk* walked);

}  // namespace

// The break time plays no part in the level; it is accepted and ignored. When the walk fails, the
// fault is already printed and a default levelResult comes back.
levelResult getBadgeLv(int64_t tid, int64_t exp, const Json& /*breakTime*/,
                       const Json& limitBreak) {
    const std::optional<badgeWalk> walk = walkBadgeLevels(tid, exp);
    if (!walk) return {};
    return cappedBadgeLevel(*walk, breaksOf(limitBreak, "getBadgeLv"));
}

openSlotResult getOpenSlotFromDear(int64_t dear) {
    return openSlots("getOpenSlotFromDear", "dear", dear);
}
openSlotResult getOpenSlotFromExp(int64_t exp) {
    return openSlots("getOpenSlotFromExp", "exp", exp);
}

namespace {

// An empty result tells a missing level row from a field that really holds 0; staminaCheck and
// friendLimit treat the two cases in their own ways.
std::optional<int64_t> levelField(std::string_view operation, int64_t lv, const char* field) {
    const templateRow* row = gd::row("exp", lv);
    if (!row) {
        fault(operation, "exp has no row " + idText(lv));
        return std::nullopt;
    }
    return row->integer(field);
}

}  // namespace

std::optional<int64_t> staminaCap(int64_t lv) { return levelField("staminaCap", lv, "active"); }

// Decides in three steps. Cost 30 with stamina 30 goes; with stamina 20 and cap 100 a purchase is
// offered; with cap 25 even full stamina could not pay, so a higher level is asked for. An absent
// cap counts as 0, so a positive cost above the stamina then asks for a level.
staminaDecision staminaCheck(double cost, int64_t stamina, std::optional<int64_t> cap) {
    if (cost <= static_cast<double>(stamina)) return {staminaStep::go, ""};
    if (static_cast<double>(cap.value_or(0)) < cost) {
        return {staminaStep::levelUp, kStaminaLevelUpText};
    }
    return {staminaStep::offerPurchase, kStaminaPurchaseText};
}

// Halving keeps the fraction: a loss of 5 costs 2.5, which staminaCheck compares unrounded, so 2
// stamina is not enough and 3 is.
double staminaCost(int64_t loss, bool halved) {
    return halved ? static_cast<double>(loss) / 2.0 : static_cast<double>(loss);
}

// An extra count that is missing or not a whole number adds 0, but a level without a row gives no
// limit at all instead of the extra alone.
std::optional<int64_t> friendLimit(int64_t lv, const Json& moreUserCnt) {
    const std::optional<int64_t> slots = levelField("friendLimit", lv, "friendsNum");
    if (!slots) return std::nullopt;
    return *slots + wholeOf(moreUserCnt).value_or(0);
}

std::optional<int64_t> insightBudget(int64_t lv) { return levelField("insightBudget", lv, "cost"); }

// The first level in id order whose `open_slot` equals the slot exactly. A number the column skips
// gives nothing, and the four slots that openSlots grants at the last level are not considered
// here.
std::optional<int64_t> stoneSlotLevel(int64_t slot) {
    const Table* levels = levelTable("stoneSlotLevel", "exp");
    if (!levels) return std::nullopt;
    for (const auto& [id, row] : levels->data) {
        if (row.integer("open_slot") == slot) return id;
    }
    return std::nullopt;
}


// Searches the whole `skill` table for the pair and returns the first match, a pointer into the
// table. No match gives nullptr without a printed fault; only a missing table is reported.
const templateRow* getSkillTemplate(int64_t group, int64_t skillLv) {
    const Table* skills = levelTable("getSkillTemplate", "skill");
    if (!skills) return nullptr;
    for (const auto& [id, row] : skills->data) {
        if (row.integer("group") == group && row.integer("level") == skillLv) return &row;
    }
    return nullptr;
}

stoneBlessing getStoneListNameAndMp(const Json& stoneList, std::optional<int64_t> limit) {
    // The mean of the stones' mp is worth more the more stones bless together.
    static constexpr std::array<double, 5> kShare{0, 1, 1.5, 2.3, 3.2};
    // The limit can lower the slot count but not raise it above 4. That bound also keeps `count`
    // inside the five entries of kShare; a new slot needs a new entry there. A limit of 0 or less
    // visits no slot.
    const int64_t slots = std::min<int64_t>(limit.value_or(4), 4);
    stoneBlessing blessing;
    double sum = 0;
    std::size_t count = 0;
    for (int64_t i = 1; i <= slots; ++i) {
        const std::optional<int64_t> id = wholeOf(slotAt(stoneList, i));
        // An empty slot is passed over and does not end the walk, so stones in slots 1 and 3 bless
        // together as two.
        if (!id || *id <= 0) continue;
        const templateRow* stone = ownRow("getStoneListNameAndMp", "magicStone", *id);
        // A stone without a row counts neither in the sum nor in the count, so it does not pull
        // the mean down.
        if (!stone) continue;
        sum += stone->number("mp");
        ++count;
        appendPart(blessing.name, stone->text("name"), "&");
        blessing.nameList.push_back({stone->text("name"), stone->text("desc")});
    }
    // Leaves before the division by `count` below. The blessing then has the placeholder name and
    // an empty nameList.
    if (count == 0) {
        blessing.name = kNoBlessing;
        return blessing;
    }
    // Two stones of mp 10 and 15 have the mean 12.5; times the share 1.5 that is 18.75, rounded up
    // to 19.
    blessing.mp = up(sum / static_cast<double>(count) * kShare[count]);
    // With one stone the list is filled up to two entries, the second with an empty description;
    // with two or more it stays as it is.
    if (blessing.nameList.size() == 1) blessing.nameList.push_back({kNoBlessing, ""});
    return blessing;
}

int64_t getCurrentTired(const Json& /*roleInfo*/) { return 0; }

// Sums the effects of the worn items. The "Up" properties are percentages and the "Add" ones flat
// amounts, which badgeBaseAttribute applies at different points. The entries here are equip ids
// themselves, not records; an id worn twice counts twice, and a property name not listed adds
// nothing and prints nothing.
equipEffect getEquipListEffect(const Json& equipList) {
    equipEffect effect;
    for (const Json* slot : slotsInOrder(equipList)) {
        const std::optional<int64_t> id = wholeOf(*slot);
        if (!id || *id <= 0) continue;
        const templateRow* equip = ownRow("getEquipListEffect", "equip", *id);
        if (!equip) continue;
        const std::string prop = equip->text("propName");
        const double amount = equip->number("propNum");
        if (prop == "AtkUp") {
            effect.atkUp += amount;
        } else if (prop == "DefUp") {
            effect.defUp += amount;
        } else if (prop == "HpUp") {
            effect.hpUp += amount;
        } else if (prop == "CritUp") {
            effect.critUp += amount;
        } else if (prop == "AtkAdd") {
            effect.atkNum += amount;
        } else if (prop == "DefAdd") {
            effect.defNum += amount;
        } else if (prop == "HpAdd") {
            effect.hpNum += amount;
        }
    }
    return effect;
}

// Unpacks a badge record for getBadgeBaseAttribute. Missing fields are tolerated: a missing `tid`
// becomes 0 and is then looked up like another id, and a missing `exp` is 0. Experience with a
// fraction is rounded down, so 99.9 does not reach a threshold of 100.
badgeAttribute getBadgeBaseAttributeByInfo(const Json& info) {
    if (!info.is_object()) {
        fault("getBadgeBaseAttributeByInfo", "the badge record is not a record");
        return {};
    }
    const int64_t tid = wholeOf(fieldOf(info, "tid")).value_or(0);
    const int64_t exp = down(checkNil(fieldOf(info, "exp"), 0));
    return getBadgeBaseAttribute(tid, fieldOf(info, "breakTime"), exp, fieldOf(info, "limitBreak"),
                                 fieldOf(info, "atkAdd"), fieldOf(info, "defAdd"),
                                 fieldOf(info, "hpAdd"), fieldOf(info, "equipList"));
}

// Gives the level and the attributes of a badge with one walk of the thresholds where possible.
// The two count breaks differently: `lv` is taken with 0 breaks, at the template's own cap, while
// the attributes use the record's `limitBreak`.
badgeSetUp getBadgeSetUpByInfo(const Json& info, int64_t tid, int64_t exp) {
    badgeSetUp setUp;
    const std::optional<badgeWalk> walk = walkBadgeLevels(tid, exp);
    setUp.lv = walk ? cappedBadgeLevel(*walk, 0).lv : levelResult{}.lv;
    // The attributes read the record's own `tid` and `exp` (a text of a number counts, and `exp`
    // is rounded down): the walk serves them only when they read the badge and experience walked.
    // Every field the attributes read, in one pass over the record: a fighter's set-up reads them
    // all, and a look-up a name walked the members again for each.
    const auto [tidField, expField, limitBreak, atkAdd, defAdd, hpAdd, equipList] =
        fieldsOf(info, std::array<std::string_view, 7>{"tid", "exp", "limitBreak", "atkAdd",
                                                       "defAdd", "hpAdd", "equipList"});
    // A missing walk or an `info` that is no object also counts as different, which sends it to
    // getBadgeBaseAttributeByInfo, where the default result and the printed fault for a bad record
    // are made.
    const bool same = walk && info.is_object() &&
                      tid == wholeOf(*tidField).value_or(0) &&
                      exp == down(checkNil(*expField, 0));
    if (!same) {
        setUp.attribute = getBadgeBaseAttributeByInfo(info);
        return setUp;
    }
    setUp.attribute = badgeBaseAttribute(tid, exp, *limitBreak, *atkAdd, *defAdd, *hpAdd,
                                         *equipList, &*walk);
    return setUp;
}

// Passes no walk, so the row, its growID and the level are found from `tid` and `exp`. The break
// time is ignored, as in getBadgeLv.
badgeAttribute getBadgeBaseAttribute(int64_t tid, const Json& /*breakTime*/, int64_t exp,
                                     const Json& limitBreak, const Json& atkAdd, const Json& defAdd,
                                     const Json& hpAdd, const Json& equipList) {
    return badgeBaseAttribute(tid, exp, limitBreak, atkAdd, defAdd, hpAdd, equipList, nullptr);
}

namespace {

// Builds the values in a fixed order: template value, growth at the capped level, capped
// strengthening bonus, then equipment, with one rounding at the end. A given walk must be of the
// same `tid` and `exp`, because row, growID and level are then taken from it and `exp` is not
// looked at.
badgeAttribute badgeBaseAttribute(int64_t tid, int64_t exp, const Json& limitBreak,
                                  const Json& atkAdd, const Json& defAdd, const Json& hpAdd,
                                  const Json& equipList, const badgeWalk* walked) {
    constexpr std::string_view op = "getBadgeBaseAttribute";
    // A walk has found the row and decoded its growID already.
    const templateRow* badge = walked ? walked->badge : ownRow(op, "badge", tid);
    if (!badge) return {};
    const auto growId = walked ? std::optional(walked->grow) : decodeGrowId(op, *badge);
    if (!growId) return {};
    const templateRow* line = growthLine(op, growId->line, "badge", tid);
    if (!line) return {};

    // Bounded once and passed on as a plain count, so getBadgeLv finds it in range and the fault
    // of a broken record is not printed a second time.
    const int64_t breaks = breaksOf(limitBreak, op);
    const int64_t lv = walked ? cappedBadgeLevel(*walked, breaks).lv
                              : getBadgeLv(tid, exp, nullptr, breaks).lv;
    const common::template_::data::badge::setUpFields& fields =
        common::template_::data::badge::setUpFieldsOf(*badge);
    // Limits one strengthening bonus to what the template allows at these breaks: with a cap of
    // 60, a bonus of 80 counts 60 and a bonus of 45 counts 45. A missing bonus is 0. The field's
    // name is passed along just for the fault text.
    const auto capped = [&](const Json& add, int64_t limit, const char* limitField) {
        const int64_t cap = common::template_::data::badge::strengtheningCap(limit, breaks);
        // A bonus below 0 is a broken record, not a penalty: it counts nothing (printed).
        double bonus = checkNil(add, 0);
        if (bonus < 0) {
            fault(op, std::string(limitField) + "'s bonus below 0, counted as 0: " + add.dump());
            bonus = 0;
        }
        return std::min(bonus, static_cast<double>(cap));
    };
    const double atkBonus = capped(atkAdd, fields.atkAddLimit, "atkAddLimit");
    const double defBonus = capped(defAdd, fields.defAddLimit, "defAddLimit");
    const double hpBonus = capped(hpAdd, fields.hpAddLimit, "hpAddLimit");

    const triple base =
        grown({fields.shp, fields.satk, fields.sdef}, *line, growthStep(op, *line, lv));
    const double atk = base.atk + atkBonus;
    const double def = base.def + defBonus;
    const double hp = base.hp + hpBonus;

    // Flat equipment amounts first, then the percentages over the sum.
    const equipEffect worn = getEquipListEffect(equipList);
    // The product is taken before the division by 100 because the result is rounded up: 110 with
    // 10 percent gives 110 * 110 / 100 = 121 exactly, while 110 * 1.1 lands slightly above 121 in
    // floating point and would become 122. Critical is passed on as summed, without rounding.
    return {up((hp + worn.hpNum) * (worn.hpUp + 100) / 100),
            up((atk + worn.atkNum) * (worn.atkUp + 100) / 100),
            up((def + worn.defNum) * (worn.defUp + 100) / 100), worn.critUp};
}

}  // namespace

// Finds a role's line by preference, not by id: the first line in table order with the role's
// `preferenceId`. The order of lines sharing a preference therefore matters. A template id of 0
// stands for role 1.
const templateRow* getGrowUpLineForRole(int64_t tid) {
    constexpr std::string_view op = "getGrowUpLineForRole";
    if (tid == 0) tid = 1;
    const templateRow* role = ownRow(op, "role", tid);
    if (!role) return nullptr;
    const Table* lines = levelTable(op, "growUp");
    if (!lines) return nullptr;
    const int64_t preference = role->integer("preferenceId");
    for (const auto& [id, line] : lines->data) {
        if (line.integer("preference") == preference) return &line;
    }
    fault(op, "no growUp line of preference " + idText(preference) + " (role " + idText(tid) + ")");
    return nullptr;
}

// Looks for the line of type 2 whose `quality` is the charm level and whose preference is the
// role's. No match gives nullptr without a fault, because the caller then simply leaves out the
// blending. Unlike getGrowUpLineForRole, it does not turn id 0 into role 1.
const templateRow* getGrowUpLineForRoleWithCharmLv(int64_t tid, int64_t charmLv) {
    constexpr std::string_view op = "getGrowUpLineForRoleWithCharmLv";
    const templateRow* role = ownRow(op, "role", tid);
    if (!role) return nullptr;
    const Table* lines = levelTable(op, "growUp");
    if (!lines) return nullptr;
    const int64_t preference = role->integer("preferenceId");
    for (const auto& [id, line] : lines->data) {
        if (line.integer("type") == 2 && line.integer("quality") == charmLv &&
            line.integer("preference") == preference) {
            return &line;
        }
    }
    return nullptr;
}

baseAttribute getRoleBaseAttribute(int64_t tid, int64_t exp, int64_t tired) {
    constexpr std::string_view op = "getRoleBaseAttribute";
    // Repeated here although getGrowUpLineForRole does the same, because the template values are
    // read from this row as well.
    if (tid == 0) tid = 1;
    const templateRow* role = ownRow(op, "role", tid);
    if (!role) return {};
    const templateRow* line = getGrowUpLineForRole(tid);
    if (!line) return {};
    const int64_t lv = getActiveLv(exp).lv;
    const triple value =
        grown(templateValues(*role, "hp", "atk", "def"), *line, growthStep(op, *line, lv));
    // Tiredness scales the grown values before the single rounding: 101 at factor 0.75 is 75.75
    // and becomes 76.
    const double factor = tirednessFactor(tired);
    return {up(value.hp * factor), up(value.atk * factor), up(value.def * factor)};
}

// The affection level limits how much of the role's experience counts. Its `open_lv` gives the
// highest usable level, and the experience is cut to that level's threshold before the attributes
// are computed.
roleDearAttribute getRoleBaseAttributeWithDear(int64_t tid, int64_t exp, int64_t dear,
                                               int64_t tired) {
    constexpr std::string_view op = "getRoleBaseAttributeWithDear";
    const int64_t dearLv = getDearLv(dear).lv;
    const templateRow* dearRow = gd::row("dear", dearLv);
    if (!dearRow) {
        fault(op, "dear has no row " + idText(dearLv));
        return {};
    }
    // Held between 1 and the highest `exp` row, so an `open_lv` of 0 or one past the table still
    // finds a row where ids run from 1 without a gap.
    const int64_t lv = std::max<int64_t>(std::min(dearRow->integer("open_lv"), maxLv()), 1);
    const templateRow* levelRow = gd::row("exp", lv);
    if (!levelRow) {
        fault(op, "exp has no row " + idText(lv));
        return {};
    }
    // With `open_lv` 20 and a threshold of 5000 for level 20, experience 9000 counts as 5000 and
    // gives level 20; experience 3000 is used as it is.
    const baseAttribute value =
        getRoleBaseAttribute(tid, std::min(exp, levelRow->integer("exp")), tired);
    return {value.hp, value.atk, value.def, dearRow->integer("open_slot")};
}

// Linear, unlike the steps of tirednessFactor: 0 gives 100, 50 gives 75 and 200 gives 0. It is not
// bounded, so 220 gives -10.
double getRoleTiredPercent(int64_t tired) { return static_cast<double>(200 - tired) / 2; }

// Computes the values on the role's own line, then moves them part of the way towards the line of
// the next charm level, by the share `per`. Tiredness plays no part.
baseAttribute getOtherRoleBaseAttribute(int64_t tid, std::optional<int64_t> charmExp, int64_t exp,
                                        double per) {
    constexpr std::string_view op = "getOtherRoleBaseAttribute";
    const templateRow* role = ownRow(op, "role", tid);
    if (!role) return {};
    const templateRow* line = getGrowUpLineForRole(tid);
    if (!line) return {};
    const int64_t lv = getRoleLv(exp).lv;
    const int64_t charmLv = getCharmLv(charmExp).lv;
    const triple base = templateValues(*role, "hp", "atk", "def");
    triple value = grown(base, *line, growthStep(op, *line, lv));

    // Outside these bounds, or when the next charm level has no line, the values stay on the
    // role's own line. Charm level 7 is the last that blends, towards the line of level 8.
    if (per >= 0.2 && per <= 1 && charmLv <= 7) {
        if (const templateRow* next = getGrowUpLineForRoleWithCharmLv(tid, charmLv + 1)) {
            // per cut down to a multiple of 0.2: 0.59 gives 0.4.
            const double share = std::floor(per * 100 / 20) * 20 / 100;
            // The target starts from the same template values and the same level, so the
            // difference blended below comes from the growth line alone.
            const triple target = grown(base, *next, growthStep(op, *next, lv));
            // With attack 100 on the own line and 150 on the next, a `per` of 0.59 is a share of
            // 0.4 and gives 120.
            value.atk = value.atk + (target.atk - value.atk) * share;
            value.def = value.def + (target.def - value.def) * share;
            value.hp = value.hp + (target.hp - value.hp) * share;
        }
    }
    return {up(value.hp), up(value.atk), up(value.def)};
}

baseAttribute getHeldRoleBaseAttribute(const Json& roleInfo) {
    constexpr std::string_view op = "getHeldRoleBaseAttribute";
    // Stricter than checkNil: a text such as "12" counts as 0 here, as do null and a missing
    // field. Fractions are cut towards zero, so 4.9 is read as 4.
    const auto number = [&roleInfo](const char* key) -> int64_t {
        if (!roleInfo.is_object()) return 0;
        const auto found = roleInfo.find(key);
        if (found == roleInfo.end() || !found->is_number()) return 0;
        return found->is_number_integer() ? found->get<int64_t>()
                                          : static_cast<int64_t>(found->get<double>());
    };
    int64_t tid = number("tid");
    if (tid == 0) tid = 1;
    const templateRow* role = ownRow(op, "role", tid);
    if (!role) return {};
    const templateRow* line = getGrowUpLineForRole(tid);
    if (!line) return {};
    // The level comes from `roleExp`, while getRoleBaseAttribute takes it from `exp`; the rest of
    // the calculation is the same.
    const int64_t lv = getRoleLv(number("exp")).lv;
    const triple value =
        grown(templateValues(*role, "hp", "atk", "def"), *line, growthStep(op, *line, lv));
    const double factor = tirednessFactor(number("tired"));
    return {up(value.hp * factor), up(value.atk * factor), up(value.def * factor)};
}

// Finds the row by id and hands over to the overload below, which a caller already holding the row
// can use without the look-up.
baseAttribute getMonsterBaseAttribute(int64_t tid, int64_t lv) {
    const templateRow* monster = ownRow("getMonsterBaseAttribute", "battleMonster", tid);
    if (!monster) return {};
    return getMonsterBaseAttribute(*monster, lv);
}

baseAttribute getMonsterBaseAttribute(const templateRow& monster, int64_t lv) {
    constexpr std::string_view op = "getMonsterBaseAttribute";
    // The row's fields as its set-up keeps them (the same named reads, made once a row).
    const common::template_::data::battleMonster::setUpFields& fields =
        common::template_::data::battleMonster::setUpFieldsOf(monster);
    const templateRow* line = growthLine(op, fields.growId, "battleMonster", monster.id());
    if (!line) return {};
    const triple value = grown({fields.baseHp, fields.baseAtk, fields.baseDef}, *line,
                               growthStep(op, *line, lv));
    // Monsters are rounded down, where badges and roles are rounded up: 10.9 gives 10.
    return {down(value.hp), down(value.atk), down(value.def)};
}

// The affection needed for the level after `charmLv`. At the top level, which has no next row, it
// is the level's own figure; a fault is printed when neither row exists.
int64_t getNextDear(int64_t charmLv) {
    if (const templateRow* next = gd::row("charmExp", charmLv + 1)) return next->integer("dear");
    if (const templateRow* self = gd::row("charmExp", charmLv)) return self->integer("dear");
    fault("getNextDear", "charmExp has no row " + idText(charmLv) + " or " + idText(charmLv + 1));
    return 0;
}

dearPercent getRoleDearPercent(std::optional<int64_t> charmExp, int64_t dear, double fixRate) {
    const int64_t charmLv = getCharmLv(charmExp).lv;
    // Asking for the level after charmLv - 1 yields the current level's own `dear`, the point from
    // which the bar starts.
    const int64_t base = getNextDear(charmLv - 1);
    const templateRow* next = gd::row("charmExp", charmLv + 1);
    // At the top charm level there is nothing left to climb, so the bar is full.
    if (!next) return {1, 1};
    const double scaled = static_cast<double>(next->integer("dear")) * fixRate / 100;
    // Both values are counted from the current level's `dear`. With 100 at this level, 300 at the
    // next, affection 150 and fixRate 100 the result is 50 of 200; a fixRate of 50 lowers the goal
    // to 150 and gives 50 of 50.
    return {dear - base, down(scaled) - base};
}

// Joins the role's own buff name with the names and levels of the wishes worn. Here the slots of
// `equipList` are records with `tid` and `lv`, unlike the plain ids that getNameFromWish reads.
std::string getDescFromWish(const Json& role) {
    constexpr std::string_view op = "getDescFromWish";
    if (!role.is_object()) return kNoBlessing;
    std::string text;
    const std::optional<int64_t> tid = wholeOf(fieldOf(role, "tid"));
    const templateRow* roleRow = tid ? gd::row("role", *tid) : nullptr;
    if (!roleRow) {
        // A role record without a readable `tid` also falls back to role 1, but without a fault;
        // the fault is for an id that has no row.
        if (tid) fault(op, "role " + idText(*tid) + " has no row, role 1 used");
        roleRow = gd::row("role", 1);
    }
    if (roleRow) {
        const int64_t buffId = roleRow->integer("singleBuff");
        // A `singleBuff` of 0 means the role has none and is not a fault.
        if (buffId != 0) {
            if (const templateRow* buff = gd::row("buff", buffId)) {
                text = "降临技：" + buff->text("name") + " ";
            } else {
                fault(op, "buff " + idText(buffId) + " has no row");
            }
        }
    }
    for (const Json* slot : slotsInOrder(fieldOf(role, "equipList"))) {
        const std::optional<int64_t> wishId = wholeOf(fieldOf(*slot, "tid"));
        if (!wishId || *wishId <= 0) continue;
        const templateRow* wish = ownRow(op, "wish", *wishId);
        if (!wish) continue;
        appendPart(text, wish->text("name") + "lv" + levelText(fieldOf(*slot, "lv")), "  ");
    }
    return text.empty() ? kNoBlessing : text;
}

// Resolves each worn wish in two steps: the number in `equipList` is matched against the `id` of
// an entry in `wishList`, and that entry's `tid` names the row of the `wish` table.
std::string getNameFromWish(const Json& role) {
    if (!role.is_object()) return kNoBlessing;
    const std::vector<const Json*> wishes = slotsInOrder(fieldOf(role, "wishList"));
    std::string text;
    for (const Json* slot : slotsInOrder(fieldOf(role, "equipList"))) {
        const std::optional<int64_t> equipped = wholeOf(*slot);
        if (!equipped || *equipped <= 0) continue;
        // The last wish of that id; none stands for wish 0 at level 1, which names no row.
        int64_t wishTid = 0;
        Json lv = 1;
        for (const Json* wish : wishes) {
            // An entry without a readable `id` cannot match, since `equipped` holds a number here.
            // The loop runs on after a match, which is what lets a later duplicate replace an
            // earlier one.
            if (wholeOf(fieldOf(*wish, "id")) == equipped) {
                wishTid = wholeOf(fieldOf(*wish, "tid")).value_or(0);
                lv = fieldOf(*wish, "lv");
            }
        }
        const templateRow* wish = gd::row("wish", wishTid);
        if (!wish) {
            // Wish 0, the case of no matching entry, is skipped silently; a fault is printed when
            // an entry names a positive id without a row.
            if (wishTid > 0) fault("getNameFromWish", "wish " + idText(wishTid) + " has no row");
            continue;
        }
        appendPart(text, wish->text("name") + "Lv" + levelText(lv), "   ");
    }
    return text.empty() ? kNoBlessing : text;
}

}  // namespace logic::countLv
