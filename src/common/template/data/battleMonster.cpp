/*
 * Decodes the list texts of battleMonster rows and does the arithmetic of drops, monster skills,
 * second-level bonuses and hit gold. The text decoders work on a plain string and give nothing at
 * the first fault; the row decoders wrap them and report through rowFault. decodeDropList gathers
 * the four drop fields into one list, whose weightTotal is the range of the draw that pickDrop
 * resolves. dropListOf and setUpFieldsOf keep their result in the row itself, so what they hand
 * out belongs to the row and must not be held across a change of it.
 */
#include "common/template/data/battleMonster.h"

#include <algorithm>
#include <memory>

#include "common/template/listtext.h"

namespace common::template_::data::battleMonster {

const Schema& schema() {
    using enum FieldType;
    // The readers below ask for fields by these names, so a spelling such as shdow_x has to stay
    // the same here and there.
    static const Schema table{
        "battleMonster",
        {{"id", integer},       {"remarks", text},         {"name", text},
         {"scale", text},       {"quality", integer},      {"satk", integer},
         {"sdef", integer},     {"shp", integer},          {"atk", integer},
         {"def", integer},      {"hp", integer},           {"factions", integer},
         {"growId", integer},   {"skill", text},           {"passive", text},
         {"gold", integer},     {"godPower", integer},     {"type", integer},
         {"animType", integer}, {"hrtanimid", text},       {"skillhurtanimid", text},
         {"img", text},         {"dropBadge", text},       {"shdow_x", integer},
         {"shdow_y", integer},  {"attack_round", integer}, {"skill_percnet", integer},
         {"dropItem", text},    {"boss", integer},         {"dropFragment", text},
         {"skill_list", text},  {"mpDrop", text},          {"dropEquip", text}}};
    return table;
}

namespace {

using listtext::countFault;

// Records the fault of a row decoder, prints it and gives nothing.
template <typename T>
std::optional<T> rowFault(const templateRow& monster, std::string_view field,
                          const std::string& why, std::string* error) {
    fieldFault("battleMonster", monster, field, why, error);
    return std::nullopt;
}

// img is read as text, which keeps the leading zero of a name such as 073.
std::string imageOf(const templateRow& monster, std::string_view prefix) {
    return std::string(prefix) + monster.text("img") + ".png";
}

}  // namespace

// One bad entry refuses the whole text, so a caller never gets a partial list. As a fragment,
// "501,1,25" gives id 501, count 1 and percent 25; as a badge, "501,25" gives id 501, percent 25
// and the fixed count 1.
std::optional<std::vector<dropEntry>> decodeDrops(std::string_view text, int64_t type,
                                                  std::string* why) {
    const bool withCount = type == dropFragment || type == dropEquip;
    const std::size_t wanted = withCount ? 3 : 2;
    std::vector<dropEntry> entries;
    const std::vector<std::string> parts = listtext::split(text, '|');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto values = listtext::entryWholes(parts[i], i, why);
        if (!values) return std::nullopt;
        if (values->size() != wanted) {
            if (why) *why = countFault(i, values->size(), std::to_string(wanted));
            return std::nullopt;
        }
        dropEntry entry;
        entry.type = type;
        entry.id = (*values)[0];
        entry.count = withCount ? (*values)[1] : 1;
        // The percent is the last value in both forms, the second of two or the third of three.
        entry.percent = values->back();
        if (entry.percent < 0 || entry.percent > 100) {
            if (why) {
                *why = "entry " + std::to_string(i + 1) + ": percent " +
                       std::to_string(entry.percent) + " is outside 0-100";
            }
            return std::nullopt;
        }
        entries.push_back(entry);
    }
    return entries;
}

// With 15, 10 and 25 the hundredths go 100, 85, 77 (from 76.5) and 58 (from 57.75), which leaves
// 42. Rounding up keeps them at 1 or more until an entry of 100 percent comes, so a list without
// one never reaches a chance of 100.
int64_t combinedChance(const std::vector<dropEntry>& entries) {
    if (entries.empty()) return 0;
    int64_t hundredths = 100;  // P x 100
    for (const dropEntry& entry : entries) {
        // decodeDrops already keeps percents within 0-100; the clamp holds the same range for
        // entries built in another way, so that the product cannot turn negative.
        const int64_t keep = 100 - std::clamp<int64_t>(entry.percent, 0, 100);
        hundredths = (hundredths * keep + 99) / 100;  // rounded up to two decimals of P
    }
    return 100 - hundredths;
}

// The percents serve as weights here, not as separate chances. With 15, 10 and 25, draws 1-15 give
// index 0, 16-25 index 1 and 26-50 index 2.
std::optional<std::size_t> pickDrop(const std::vector<dropEntry>& entries, int64_t r) {
    if (entries.empty()) return std::nullopt;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        r -= entries[i].percent;
        if (r <= 0) return i;
    }
    // Reached when r is above the sum of the percents; the last entry is taken, so a list with
    // entries always yields one.
    return entries.size() - 1;
}

std::optional<dropList> decodeDropList(const templateRow& monster, std::string* error) {
    struct Field {
        const char* name;
        int64_t type;
    };
    dropList list;
    // The order of the fields is part of the result: pickDrop goes by position in the list, and
    // combinedChance rounds after each entry.
    for (const Field field : {Field{"dropBadge", dropBadge}, Field{"dropItem", dropItem},
                              Field{"dropFragment", dropFragment}, Field{"dropEquip", dropEquip}}) {
        std::string why;
        const auto entries = decodeDrops(monster.text(field.name), field.type, &why);
        // A fault in one field gives up the whole list, including fields that were already
        // decoded.
        if (!entries) return rowFault<dropList>(monster, field.name, why, error);
        list.entries.insert(list.entries.end(), entries->begin(), entries->end());
    }
    for (const dropEntry& entry : list.entries) list.weightTotal += entry.percent;
    list.combinedChance = combinedChance(list.entries);
    return list;
}

const dropList* dropListOf(const templateRow& monster) {
    // The list is stored only when it decodes. A faulty row leaves the cache empty, which is why
    // it is decoded and reported again at the next ask.
    if (!monster.drops) {
        auto list = decodeDropList(monster);
        if (!list) return nullptr;
        monster.drops = std::make_shared<const dropList>(std::move(*list));
    }
    return monster.drops.get();
}

// Values are read as doubles because the parameters may have fractions, while the first four must
// be whole. "7002,2,2,2,50" gives id 7002, limit 2, release 2, condType 2 and the single parameter
// 50.
std::optional<std::vector<skillEntry>> decodeSkillList(std::string_view text, std::string* why) {
    std::vector<skillEntry> entries;
    const std::vector<std::string> parts = listtext::split(text, ';');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto values = listtext::entryNumbers(parts[i], i, why);
        if (!values) return std::nullopt;
        if (values->size() < 4) {
            if (why) *why = countFault(i, values->size(), "at least 4");
            return std::nullopt;
        }
        std::optional<int64_t> wholes[4];
        for (std::size_t k = 0; k < 4; ++k) {
            // Checked without a cast: casting 1e300 to a whole number is undefined.
            wholes[k] = listtext::wholeOf((*values)[k]);
            if (!wholes[k]) {
                if (why) {
                    *why = "entry " + std::to_string(i + 1) + ": value " + std::to_string(k + 1) +
                           " is not a whole number within 2^53";
                }
                return std::nullopt;
            }
        }
        skillEntry entry;
        entry.id = *wholes[0];
        entry.limit = *wholes[1];
        entry.release = *wholes[2];
        entry.condType = *wholes[3];
        // The size test above makes begin() + 4 valid. An entry of exactly four numbers gets no
        // parameters, and conditionHolds then refuses it.
        entry.parms.assign(values->begin() + 4, values->end());
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<skillEntry>> skillList(const templateRow& monster, std::string* error) {
    std::string why;
    auto entries = decodeSkillList(monster.text("skill_list"), &why);
    if (!entries) return rowFault<std::vector<skillEntry>>(monster, "skill_list", why, error);
    return entries;
}

bool eligible(const skillEntry& entry, int64_t stage) {
    // Nothing here raises releaseCnt; whoever releases the skill has to count it, or the limit
    // never takes effect. A limit of 0 is never offered.
    return entry.release == stage && entry.releaseCnt < entry.limit;
}

// All three comparisons are strict. With a parameter of 30 a draw of 29 holds and 30 does not;
// with a parameter of 2 the ally condition holds only when the monster is the last one alive.
bool conditionHolds(const skillEntry& entry, const conditionInputs& inputs) {
    if (entry.parms.empty()) return false;
    const double parameter = entry.parms[0];
    switch (entry.condType) {
        case condChance:
            return static_cast<double>(inputs.draw) < parameter;
        case condLowHp:
            return inputs.hpPercent < parameter;
        case condFewAllies:
            return static_cast<double>(inputs.livingAllies) < parameter;
        default:
            return false;
    }
}

std::optional<std::vector<int64_t>> decodePassive(std::string_view text, std::string* why) {
    return listtext::wholes(text, ';', why);
}

std::optional<std::vector<int64_t>> passives(const templateRow& monster, std::string* error) {
    std::string why;
    auto ids = decodePassive(monster.text("passive"), &why);
    if (!ids) return rowFault<std::vector<int64_t>>(monster, "passive", why, error);
    return ids;
}

std::optional<mpDropValue> decodeMpDrop(std::string_view text, std::string* why) {
    const auto values = listtext::wholes(text, ';', why);
    if (!values) return std::nullopt;
    // Only the number of values is tested: "3;30" gives count 3 and percent 30, while "3" alone is
    // refused.
    if (values->size() != 2) {
        if (why) *why = std::to_string(values->size()) + " numbers, a count and a percent wanted";
        return std::nullopt;
    }
    return mpDropValue{(*values)[0], (*values)[1]};
}

std::optional<mpDropValue> mpDrop(const templateRow& monster, std::string* error) {
    std::string why;
    auto value = decodeMpDrop(monster.text("mpDrop"), &why);
    if (!value) return rowFault<mpDropValue>(monster, "mpDrop", why, error);
    return value;
}

// Decodes dropEquip by itself and not through dropListOf, so a fault in another drop field does
// not cost the equipment ids. An empty result can mean no equipment or a faulty text.
std::vector<int64_t> equipIds(const templateRow& monster) {
    std::string why;
    const auto entries = decodeDrops(monster.text("dropEquip"), dropEquip, &why);
    if (!entries) {
        // Called only to report the fault; the type argument is arbitrary and the empty result is
        // dropped.
        rowFault<int>(monster, "dropEquip", why, nullptr);
        return {};
    }
    std::vector<int64_t> ids;
    for (const dropEntry& entry : *entries) ids.push_back(entry.id);
    return ids;
}

secondLevelBonus bonusOf(const templateRow& monster, int64_t lv2) {
    // A level of 0 or below counts as 1 and gives no bonus. At level 3 there are two steps, so an
    // hp of 100 adds 200.
    const int64_t steps = std::max<int64_t>(lv2 - 1, 0);
    return {monster.integer("hp") * steps, monster.integer("atk") * steps,
            monster.integer("def") * steps};
}

// Must give the same as the overload for a row; it only spares the lookups by field name.
secondLevelBonus bonusOf(const setUpFields& monster, int64_t lv2) {
    const int64_t steps = std::max<int64_t>(lv2 - 1, 0);
    return {monster.hp * steps, monster.atk * steps, monster.def * steps};
}

const setUpFields& setUpFieldsOf(const templateRow& monster) {
    if (!monster.monster) {
        // Filled through a local pointer and moved into the row at the end, so the row never holds
        // half-read fields.
        auto fields = std::make_shared<setUpFields>();
        fields->attackRound = monster.integer("attack_round");
        fields->hp = monster.integer("hp");
        fields->atk = monster.integer("atk");
        fields->def = monster.integer("def");
        fields->gold = monster.number("gold");
        fields->name = monster.text("name");
        fields->circleIcon = circleIconFile(monster);
        fields->figure = figureFile(monster);
        fields->animType = monster.integer("animType");
        fields->scale = monster.text("scale");
        fields->shdowX = monster.integer("shdow_x");
        fields->shdowY = monster.integer("shdow_y");
        fields->boss = monster.integer("boss");
        fields->factions = monster.integer("factions");
        fields->hurtAnim = listtext::toWhole(monster.text("hrtanimid")).value_or(0);
        fields->skillHurtAnim = listtext::toWhole(monster.text("skillhurtanimid")).value_or(0);
        fields->baseHp = monster.number("shp");
        fields->baseAtk = monster.number("satk");
        fields->baseDef = monster.number("sdef");
        fields->growId = monster.integer("growId");
        // No reason is asked for, so a faulty text is kept silently as nothing. Unlike dropListOf,
        // the failure is cached too; skillList and passives decode again and print it.
        fields->skills = decodeSkillList(monster.text("skill_list"));
        fields->passives = decodePassive(monster.text("passive"));
        monster.monster = std::move(fields);
    }
    return *monster.monster;
}

// At level 1 with gold 100, a hit of 50 on 200 HP gives 51 x 100 x 50 = 255000 over 50 x 200 =
// 10000, that is 25.5, and pays 26.
int64_t goldForHit(int64_t level, int64_t gold, int64_t damage, int64_t maxHp, int64_t capLeft) {
    if (capLeft <= 0 || gold <= 0 || damage <= 0 || maxHp <= 0) return 0;
    // (50 + level) / 50 x gold x share, the share damage / maxHp at most 1, rounded up. Worked in
    // 64 bits when every step fits (a whole-number division is exact either way, so the result is
    // the same), as a wider division is a library call at each hit.
    int64_t narrowNumerator = 0, narrowDenominator = 0, narrowSum = 0;
    // Each builtin reports overflow, and the chain stops at the first one; the partly computed
    // values are then left unused and the wide path starts over from the arguments. Adding the
    // denominator less 1 is what rounds the division up.
    if (!__builtin_add_overflow(int64_t{50}, level, &narrowNumerator) &&
        !__builtin_mul_overflow(narrowNumerator, gold, &narrowNumerator) &&
        !__builtin_mul_overflow(narrowNumerator, std::min(damage, maxHp), &narrowNumerator) &&
        !__builtin_mul_overflow(int64_t{50}, maxHp, &narrowDenominator) &&
        !__builtin_add_overflow(narrowNumerator, narrowDenominator - 1, &narrowSum)) {
        // Gold, damage and HP are positive by now, so this catches a level of -50 or below.
        if (narrowNumerator <= 0) return 0;
        const int64_t paid = narrowSum / narrowDenominator;
        return paid >= capLeft ? capLeft : paid;
    }
    const __int128 numerator = static_cast<__int128>(50 + level) * gold * std::min(damage, maxHp);
    const __int128 denominator = static_cast<__int128>(50) * maxHp;
    if (numerator <= 0) return 0;
    const __int128 paid = (numerator + denominator - 1) / denominator;
    // The comparison is made in 128 bits before the cast: an amount below capLeft fits in 64 bits,
    // and a larger one is replaced by the cap.
    return paid >= capLeft ? capLeft : static_cast<int64_t>(paid);
}

std::string figureFile(const templateRow& monster) { return imageOf(monster, "Image/icon_npc_"); }
std::string circleIconFile(const templateRow& monster) {
    return imageOf(monster, "Image/icon_circle_");
}
std::string panelIconFile(const templateRow& monster) {
    return imageOf(monster, "Monster/icon_monster_");
}
std::string gradeFrameFile(const templateRow& monster) {
    return "Image/icon_charm_" + std::to_string(monster.integer("quality")) + ".png";
}

}  // namespace common::template_::data::battleMonster
