/*
 * Turns badge rows into what callers show or reckon with: picture paths, growth figures, the list
 * of creatable badges, stars and the strengthening previews. The schema carries checkBadges as its
 * load check, and the readers further down still cope with rows that would fail it. Fields are
 * read from the row by name at every call, except that setUpFieldsOf keeps its decoded record on
 * the row itself. One chain walk, chainRepeat, serves both the check and the star count. The skill
 * previews also fetch rows through gamedata, so they depend on the skill table as well as on the
 * rows passed in.
 */
#include "common/template/data/badge.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "common/system/core.h"
#include "common/template/data/skill.h"
#include "common/template/data/skillUpgrade.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::badge {

namespace {

// Declared ahead because schema names it as the load check before its body appears.
std::optional<TableFault> checkBadges(const Table& badges);

}  // namespace

const Schema& schema() {
    using enum FieldType;
    // Built once, at the first call, and shared by every later one. The entries stand in position
    // order, so a new field has to go where its column stands, not simply at the end.
    static const Schema table{"badge",
                              {{"id", integer},
                               {"name", text},
                               {"describe", text},
                               {"quality", integer},
                               {"firstGift", integer},
                               {"expchange", integer},
                               {"fragment", integer},
                               {"img", text},
                               {"type", integer},
                               {"badgeType", integer},
                               {"factions", integer},
                               {"skill", integer},
                               {"satk", integer},
                               {"sdef", integer},
                               {"shp", integer},
                               {"nextBadge", integer},
                               {"growID", text},
                               {"exp", integer},
                               {"gold", integer},
                               {"effects1", text},
                               {"effects2", text},
                               {"remarks", text},
                               {"animId", integer},
                               {"hurtAnimId", integer},
                               {"skillHurtAnimId", integer},
                               {"hurtAnimId2", integer},
                               {"skillHurtAnimId2", integer},
                               {"dialogue01", text},
                               {"dialogue02", text},
                               {"dialogue03", text},
                               {"skillUpgradeGroup", integer},
                               {"exploreType", integer},
                               {"atkAddLimit", integer},
                               {"defAddLimit", integer},
                               {"hpAddLimit", integer},
                               {"skill2", integer},
                               {"atkAdd", integer},
                               {"defAdd", integer},
                               {"hpAdd", integer},
                               {"groupId", integer},
                               {"skillPercent", integer},
                               {"passive", text},
                               {"hide", integer},
                               {"imgOffsetX", integer},
                               {"chapter", text}},
                              checkBadges};
    return table;
}

namespace {

// The name is the text shown for an element; the stem is the piece that goes into picture paths.
struct element {
    const char* name;
    const char* stem;
};
// The code less one is the index, so the entries must stay in the order of the constants water to
// thunder, which run from 1 to 4 without a gap. Fire, code 2, takes entry 1. Any other code gives
// null, which callers test before reading.
const element* elementOf(int64_t code) {
    static const element elements[] = {{"水", "shui"}, {"火", "huo"}, {"木", "mu"}, {"雷", "lei"}};
    return code >= water && code <= thunder ? &elements[code - 1] : nullptr;
}

// Where the chain from badge first meets an id it passed, or nothing.
std::optional<int64_t> chainRepeat(const Table& badges, const templateRow& badge, int64_t* length) {
    // The starting badge counts as passed, so a chain leading back to it is caught as well as one
    // that closes further along.
    std::set<int64_t> passed{badge.id()};
    int64_t steps = 0;
    const templateRow* at = &badge;
    // A nextBadge of 0 ends the chain. With A to B to C and 0 at C, the walk takes 2 steps.
    while (const int64_t next = at->integer("nextBadge")) {
        const templateRow* named = badges.find(next);
        // An id without a row ends the walk and is not counted as a step.
        if (!named) break;
        // Insertion fails on an id already passed; without this test a cycle would never end. For
        // A to B to A the result is A, with a length of 1.
        if (!passed.insert(next).second) {
            if (length) *length = steps;
            return next;
        }
        ++steps;
        at = named;
    }
    // The length is written on both ways out, so a caller that passes a pointer gets it with or
    // without a cycle.
    if (length) *length = steps;
    return std::nullopt;
}

// Gives the first fault met in table order, or nothing when the table passes.
std::optional<TableFault> checkBadges(const Table& badges) {
    for (const auto& [id, row] : badges.data) {
        std::string why;
        if (!decodeGrowId(row.text("growID"), &why)) return TableFault{id, "growID", why};
        if (const int64_t next = row.integer("nextBadge")) {
            if (auto fault = missingRowFault(badges, row, "nextBadge", next)) return fault;
        }
    }
    // Runs after the first pass, when every nextBadge is known to name a row, so a chain here ends
    // only at 0 or at a repeat. The fault names the row where the walk started, which may lead
    // into the cycle without being part of it.
    for (const auto& [id, row] : badges.data) {
        if (const auto repeat = chainRepeat(badges, row, nullptr)) {
            return TableFault{id, "nextBadge",
                              "the awakening chain comes back to " + std::to_string(*repeat)};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string elementName(int64_t factions) {
    const element* found = elementOf(factions);
    return found ? found->name : "";
}

std::string elementStem(int64_t factions) {
    const element* found = elementOf(factions);
    return found ? found->stem : "";
}

// The code goes into the path unchecked, which is what lets equipmentFrame, 5, work here although
// it is no element.
std::string elementFrame(int64_t factions) {
    return "Image/huanshenkuang" + std::to_string(factions) + ".png";
}

std::string elementMark(int64_t factions) {
    return "Image/icon_nature_" + std::to_string(factions) + ".png";
}

// Fire gives "dispel/huo.png". The path is built from the stem, not the code, so an unknown code
// has no path to give.
std::string dispelMark(int64_t factions) {
    const element* found = elementOf(factions);
    return found ? "dispel/" + std::string(found->stem) + ".png" : "";
}

std::string qualityFrame(int64_t quality) {
    return "Image/icon_charm_" + std::to_string(quality) + ".png";
}

std::string circleIcon(const templateRow& badge) {
    return "Image/icon_circle_" + badge.text("img") + ".png";
}

std::string figureImage(const templateRow& badge) {
    return "Image/icon_npc_" + badge.text("img") + ".png";
}

std::optional<growId> decodeGrowId(std::string_view text, std::string* why) {
    // The pieces between commas, blanks trimmed and empty ones dropped, as listtext::wholes reads
    // them, taken from the text in place: every badge's level and attributes ask for it.
    int64_t numbers[2] = {0, 0};
    std::size_t count = 0;
    bool whole = true;
    std::size_t start = 0;
    // The test is <= so that an empty piece after a final comma is still visited. At the last
    // piece end equals the text's size, which puts start one past it and ends the loop.
    while (whole && start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
            piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
            piece.remove_suffix(1);
        if (!piece.empty()) {
            const std::optional<int64_t> number = listtext::toWhole(piece);
            whole = number.has_value();
            // Only two numbers are stored, but counting goes on past them, so that a third piece
            // is refused below instead of being written outside the array.
            if (whole && count < 2) numbers[count] = *number;
            ++count;
        }
        start = end + 1;
    }
    if (!whole || count != 2) {
        if (why) {
            *why = listtext::inQuotes(text) + " is not two whole numbers joined by \",\"";
        }
        return std::nullopt;
    }
    return growId{numbers[0], numbers[1]};
}

// Same decoding as decodeGrowId, with the reason passed on to fieldFault so that the message names
// the row and field.
std::optional<growId> growIdOf(const templateRow& badge, std::string* error) {
    std::string why;
    const auto decoded = decodeGrowId(badge.text("growID"), &why);
    if (!decoded) fieldFault("badge", badge, "growID", why, error);
    return decoded;
}

// The first call for a row decodes the fields and hangs the record on the row; later calls return
// that same record. A field added to setUpFields must be filled here too, or it keeps its default.
const setUpFields& setUpFieldsOf(const templateRow& badge) {
    if (!badge.badge) {
        auto fields = std::make_shared<setUpFields>();
        fields->name = badge.text("name");
        fields->img = badge.text("img");
        fields->res = badge.text("res");
        fields->factions = badge.integer("factions");
        fields->hurtAnimId = badge.integer("hurtAnimId");
        fields->hurtAnimId2 = badge.integer("hurtAnimId2");
        fields->skillHurtAnimId = badge.integer("skillHurtAnimId");
        fields->skillHurtAnimId2 = badge.integer("skillHurtAnimId2");
        fields->animId = badge.integer("animId");
        fields->skill = badge.integer("skill");
        fields->skill2 = badge.integer("skill2");
        fields->passive = badge.text("passive");
        // growFault stays empty when the text decodes, so it can be read without a separate flag.
        fields->grow = decodeGrowId(badge.text("growID"), &fields->growFault);
        fields->expchange = badge.number("expchange");
        fields->shp = badge.number("shp");
        fields->satk = badge.number("satk");
        fields->sdef = badge.number("sdef");
        fields->atkAddLimit = badge.integer("atkAddLimit");
        fields->defAddLimit = badge.integer("defAddLimit");
        fields->hpAddLimit = badge.integer("hpAddLimit");
        // Stored only once every field is filled, so the row never holds a half-made record.
        badge.badge = std::move(fields);
    }
    return *badge.badge;
}

// An empty text is the ordinary "no passive" and passes silently; only a text that is not a whole
// number is reported. Both give nothing.
std::optional<int64_t> passiveOf(const templateRow& badge) {
    const std::string text = badge.text("passive");
    if (text.empty()) return std::nullopt;
    const std::optional<int64_t> id = listtext::toWhole(text);
    if (!id) fieldFault("badge", badge, "passive", listtext::inQuotes(text) + " is not an id");
    return id;
}

// The ids keep the order of the text, and one written twice appears twice.
std::vector<int64_t> chaptersOf(const templateRow& badge) {
    std::vector<int64_t> chapters;
    for (const std::string& piece : listtext::split(badge.text("chapter"), ',')) {
        if (const std::optional<int64_t> id = listtext::toWhole(piece)) {
            chapters.push_back(*id);
        } else {
            fieldFault("badge", badge, "chapter", listtext::inQuotes(piece) + " is not an id");
        }
    }
    return chapters;
}

// Each break adds a fifth of the limit, so five breaks double it: 100 becomes 200. The product is
// floored as a double before conversion, and a value that wholeOf cannot convert gives 0.
int64_t strengtheningCap(int64_t limit, int64_t limitBreak) {
    const double scale = 1 + static_cast<double>(limitBreak) * 0.2;
    const double cap = std::floor(static_cast<double>(limit) * scale);
    return listtext::wholeOf(cap).value_or(0);
}

// Badges with no crystals are listed too, with 0 held. Each entry points at the table's own row,
// so the list must not outlive the table.
std::vector<creatable> creationList(const Table& badges, const crystalList& fragmentList,
                                    int64_t element) {
    const crystalList& held = fragmentList;
    std::vector<creatable> list;
    for (const auto& [id, row] : badges.data) {
        if (row.integer("badgeType") != typeTeam || row.integer("animId") <= 0 ||
            row.integer("fragment") == 0 || row.integer("hide") != 0) {
            continue;
        }
        if (element != 0 && row.integer("factions") != element) continue;
        const auto found = held.find(id);
        creatable entry{&row, found == held.end() ? 0 : found->second, row.integer("fragment"), ""};
        // With 3 held and a price of 10 the text is "3:10".
        entry.text = std::to_string(entry.held) + ":" + std::to_string(entry.need);
        list.push_back(std::move(entry));
    }
    return list;
}

// Goes through the crystals, not the badges, and asks only for a row and a price: 25 held at a
// price of 10 adds 2. Kind, body and hide play no part, unlike in creationList.
int64_t creatableCount(const Table& badges, const crystalList& fragmentList) {
    int64_t count = 0;
    for (const auto& [id, held] : fragmentList) {
        const templateRow* row = badges.find(id);
        if (!row) continue;
        const int64_t need = row->integer("fragment");
        // The price test also keeps the division from meeting a zero.
        if (need > 0 && held > 0) count += held / need;
    }
    return count;
}

// A cycle is printed but still gives a usable number: the steps taken before the repeat.
int64_t awakeningsLeft(const Table& badges, const templateRow& badge) {
    int64_t length = 0;
    if (const auto repeat = chainRepeat(badges, badge, &length)) {
        common::system::core::print("badge " + std::to_string(badge.id()) +
                                    " nextBadge: the awakening chain comes back to " +
                                    std::to_string(*repeat));
    }
    return length;
}

// A badge of quality 3 with two awakenings ahead shows 3 lit out of 5.
stars starsOf(const Table& badges, const templateRow& badge) {
    const int64_t quality = badge.integer("quality");
    return {quality, quality + awakeningsLeft(badges, badge)};
}

// One star short gives 75, two 50 and three 25; at four the formula would reach 0 and the floor of
// 20 takes over.
int64_t limitBreakChance(const templateRow& target, int64_t breaks, const templateRow& material) {
    const int64_t group = target.integer("groupId");
    if (group <= 0 || material.integer("groupId") != group || breaks >= 5) return 0;
    const int64_t gap = target.integer("quality") - material.integer("quality");
    if (gap <= 0) return 100;
    return std::max<int64_t>(100 - 25 * gap, 20);
}

// A material with 1000 experience of its own and an exp of 500 gives 800 + 500 = 1300, or 1690
// when the elements match.
double materialExp(const templateRow& target, const templateRow& material, int64_t materialOwnExp) {
    const double given =
        static_cast<double>(materialOwnExp) * 0.8 + static_cast<double>(material.integer("exp"));
    return material.integer("factions") == target.integer("factions") ? given * 1.3 : given;
}

namespace {

// A `lvLimit` below 1 counts as 1, as the skill table's readers count it.
int64_t limitOf(const templateRow& skill) { return std::max<int64_t>(skill.integer("lvLimit"), 1); }

// The skill that strengthening raises next and its level within that skill; nothing when the
// single skill is used up.
struct currentSkill {
    // Never null in a result of currentOf; the absence of a skill is told by the empty optional.
    const templateRow* skill = nullptr;
    int64_t level = 0;
};
// Splits the total level between the two skills. With a first limit of 10, total 9 is the first
// skill at 9, total 10 is already the second at 1, and total 12 the second at 3. Without a second
// skill's row, reaching the first limit gives nothing.
std::optional<currentSkill> currentOf(const templateRow& target, const templateRow& first,
                                      int64_t skillLv) {
    if (skillLv < limitOf(first)) return currentSkill{&first, skillLv};
    const int64_t secondId = target.integer("skill2");
    const templateRow* second = secondId == 0 ? nullptr : gamedata::row("skill", secondId);
    if (!second) return std::nullopt;
    return currentSkill{second, skillLv - limitOf(first) + 1};
}

}  // namespace

// The tests run in order of precedence. A skill at its limit gives 0 before skillPercent is looked
// at, and a positive skillPercent then wins whatever the skill groups are.
int64_t skillChance(const templateRow& target, int64_t skillLv, const templateRow& material) {
    const templateRow* first = gamedata::row("skill", target.integer("skill"));
    const templateRow* theirs = gamedata::row("skill", material.integer("skill"));
    if (!first || !theirs) return 0;
    const auto current = currentOf(target, *first, skillLv);
    if (!current || current->level >= limitOf(*current->skill)) return 0;
    const int64_t percent = material.integer("skillPercent");
    if (percent > 0) return percent;
    // The groups compared are those of the two first skills, even when the second skill is the one
    // being raised. A skillPercent of -1 waives the match.
    if (theirs->integer("group") != first->integer("group") && percent != -1) return 0;
    // Looked up by the current skill's own upgrade group and its level within that skill, not the
    // total level; no entry means 0.
    return skillUpgrade::upgradeChance(current->skill->integer("skillUpgradeGroup"), current->level)
        .value_or(0);
}

// A cascade in which the first matching use sets the price, so the order of the branches matters:
// a material that could serve several uses is charged for the earliest. Each star counted is the
// material's, not the target's.
int64_t materialGold(const templateRow& target, const mainState& main, const templateRow& material,
                     int64_t materialLevel) {
    const int64_t quality = material.integer("quality");
    const int64_t group = target.integer("groupId");
    // The same conditions under which limitBreakChance gives more than 0. A material of quality 4
    // costs 20000.
    if (group > 0 && material.integer("groupId") == group && main.breaks < 5) return 5000 * quality;
    const templateRow* first = gamedata::row("skill", target.integer("skill"));
    const templateRow* theirs = gamedata::row("skill", material.integer("skill"));
    // Both rows are tested first because either skill id may have no row.
    const bool sameSkill = first && theirs && first->integer("group") == theirs->integer("group");
    if ((sameSkill || material.integer("skillPercent") != 0) &&
        main.skillLv < skill::highestSkillLevel(target)) {
        // The level within the skill shown: the second skill's own level once it is awake.
        const auto shown = skill::badgeSkill(target, main.skillLv);
        const int64_t level =
            !shown ? 0 : (shown->secondLevel > 0 ? shown->secondLevel : shown->firstLevel);
        // Quality 3 with a shown level of 4 costs 1500 + 4000 = 5500. When no skill is shown the
        // level counts as 0.
        return 500 * quality + 1000 * level;
    }
    if (material.integer("atkAdd") > 0 || material.integer("defAdd") > 0 ||
        material.integer("hpAdd") > 0) {
        return 5000 + 2000 * quality;
    }
    const auto grow = growIdOf(target);
    // Each break lifts the cap by 5 levels, with breaks held to 0 to 5: a growID cap of 60 at two
    // breaks gives 70. A growID that does not decode leaves only the breaks' share.
    const int64_t cap = (grow ? grow->cap : 0) + 5 * std::clamp<int64_t>(main.breaks, 0, 5);
    // Below the cap, a main badge at level 30 fed a level 10 material costs 30000 + 8000 = 38000;
    // at the cap the levels drop out and only quality counts.
    if (main.level < cap) return 1000 * main.level + 800 * materialLevel;
    return 10000 + 600 * quality;
}

}  // namespace common::template_::data::badge
