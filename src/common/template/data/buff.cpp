/*
 * Decodes the text columns of a buff row and answers the battle's questions about buffs. The
 * removal test on a held buff and the rounds left go through condsOf, which decodes the conditions
 * at each call and prints a row that fails; heldFieldsOf decodes the same column silently and
 * keeps the result with the row. Stacking and combining work from what a row's rule() gives, and
 * combine hands the arithmetic to rowStack. Round numbers, the holder's list and the roll come
 * from the caller.
 */
#include "common/template/data/buff.h"

#include <algorithm>
#include <memory>

#include "common/template/listtext.h"
#include "common/template/rowStack.h"

namespace common::template_::data::buff {

const Schema& schema() {
    using enum FieldType;
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const Schema table{"buff",
                              {{"id", integer},
                               {"name", text},
                               {"group", integer},
                               {"level", integer},
                               {"description", text},
                               {"type", integer},
                               {"propName", text},
                               {"propNum", text},
                               {"round", integer},
                               {"vaiety", integer},
                               {"icon", text},
                               {"effects", text},
                               {"buffRemoveCond", text},
                               {"typeList", text}}};
    return table;
}

std::optional<std::vector<removeCond>> decodeRemoveCond(std::string_view text, std::string* why) {
    std::vector<removeCond> conds;
    const std::vector<std::string> parts = listtext::split(text, ';');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<std::vector<double>> values = listtext::entryNumbers(parts[i], i, why);
        if (!values) return std::nullopt;
        // An entry without numbers has no code to take, so this test must stay ahead of the [0]
        // below.
        if (values->empty()) {  // "," between conditions
            if (why) *why = listtext::countFault(i, 0, "at least 1");
            return std::nullopt;
        }
        const std::optional<int64_t> code = listtext::wholeOf((*values)[0]);
        // An empty code compares unequal to condRounds, so it falls through to the !code test.
        // Only a round condition has its parameter checked: "0,2.5" is refused, "3,2.5" keeps 2.5,
        // and "0" alone passes with no parameters.
        const bool rounds = code == condRounds && values->size() > 1;
        if (!code || (rounds && !listtext::wholeOf((*values)[1]))) {
            if (why) {
                *why = "entry " + std::to_string(i + 1) + ": the " +
                       (code ? "round count" : "code") + " is not a whole number within 2^53";
            }
            return std::nullopt;
        }
        removeCond cond;
        cond.code = *code;
        // The code itself is left out, so params[0] is the first argument: "0,3" gives code 0 and
        // params {3}.
        cond.params.assign(values->begin() + 1, values->end());
        conds.push_back(std::move(cond));
    }
    return conds;
}

namespace {

// The holder's buff row's conditions; nothing, printed, when they do not decode.
std::optional<std::vector<removeCond>> condsOf(const templateRow& row) {
    std::string why;
    auto conds = decodeRemoveCond(row.text("buffRemoveCond"), &why);
    if (!conds) fieldFault("buff", row, "buffRemoveCond", why);
    return conds;
}

}  // namespace

std::vector<int64_t> decodeTypeList(std::string_view text) {
    return listtext::wholePieces(text, ',');
}

const heldFields& heldFieldsOf(const templateRow& buff) {
    if (!buff.held) {
        auto fields = std::make_shared<heldFields>();
        // No reason is asked for here. A column that fails is kept as an empty optional, which is
        // not the same as an empty list, the sign of a buff without conditions.
        fields->removeConds = decodeRemoveCond(buff.text("buffRemoveCond"));
        fields->kinds = decodeTypeList(buff.text("typeList"));
        // Read as a list whatever the row's property is; heldElement reads the same column as one
        // integer.
        fields->propKinds = decodeTypeList(buff.text("propNum"));
        // Stored only once all three columns are decoded, so an exception on the way leaves held
        // unset and the next call starts afresh.
        buff.held = std::move(fields);
    }
    return *buff.held;
}

bool hasKind(const templateRow& buff, int64_t kind) {
    // Decodes at each call and does not use or fill the kinds that heldFieldsOf keeps.
    const std::vector<int64_t> kinds = decodeTypeList(buff.text("typeList"));
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool shouldRemove(const std::vector<removeCond>& conds, int64_t startRound, int64_t currentRound,
                  int64_t livingTeam) {
    for (const removeCond& cond : conds) {
        // A condition without parameters cannot hold, and skipping it here keeps params[0] valid
        // below.
        if (cond.params.empty()) continue;
        const double n = cond.params[0];
        // The end round itself counts: with "0,3" and start round 2 the buff stays in round 4 and
        // goes in round 5.
        if (cond.code == condRounds && static_cast<double>(currentRound) >= startRound + n) {
            return true;
        }
        // Strictly fewer: "3,2" holds with one member alive but not with two.
        if (cond.code == condFewAllies && static_cast<double>(livingTeam) < n) return true;
    }
    return false;
}

bool shouldRemove(const buffInstance& buff, int64_t currentRound, int64_t livingTeam) {
    if (!buff.row) return false;
    const auto conds = condsOf(*buff.row);
    return conds && shouldRemove(*conds, buff.startRound, currentRound, livingTeam);
}

std::optional<int64_t> remainingRounds(const buffInstance& buff, int64_t currentRound) {
    if (!buff.row) return std::nullopt;
    const auto conds = condsOf(*buff.row);
    if (!conds) return std::nullopt;
    // The first round condition that has a parameter decides, even if a later one would end
    // sooner. With "0,3" and start round 2, round 4 gives 1; the result is not held at 0, so round
    // 6 gives -1.
    for (const removeCond& cond : *conds) {
        if (cond.code == condRounds && !cond.params.empty()) {
            // The decoder holds the count to a whole number within 2^53.
            return static_cast<int64_t>(cond.params[0]) + buff.startRound - currentRound;
        }
    }
    return std::nullopt;
}

stackDecision decideStacking(const std::vector<buffInstance>& holderBuffs,
                             const templateRow& newBuff) {
    const ruleFields& fields = newBuff.rule();
    const int64_t type = fields.type;
    // The default decision is to add, so the other types leave before the holder's list is read.
    if (type != 2 && type != 3) return {};
    const int64_t group = fields.group;
    for (std::size_t i = 0; i < holderBuffs.size(); ++i) {
        const templateRow* held = holderBuffs[i].row;
        if (!held || held->rule().group != group) continue;
        // An equal level refuses too: a new level 3 is refused by a held level 3 and replaces a
        // held level 2.
        if (type == 2 && held->rule().level >= fields.level) {
            return {stacking::refuse, i};
        }
        // Returning at the first match leaves later buffs of the group unread. The index counts
        // skipped entries as well, so it fits holderBuffs as passed in, until that list changes.
        return {stacking::replace, i};
    }
    return {};
}

std::optional<double> combine(const std::vector<const templateRow*>& buffsOfProperty) {
    // A list with null rows is read without them; the lists the battle collects have none, and
    // are read where they are, without a copy.
    for (const templateRow* row : buffsOfProperty)
        if (row == nullptr) return combine(rowStack::present(buffsOfProperty));
    const std::vector<const templateRow*>& rows = buffsOfProperty;
    // Must come before rows.front(), since a list of nothing but null rows also arrives here
    // empty.
    if (rows.empty()) return std::nullopt;
    return rowStack::combine(wayOf(rows.front()->rule().type), rows);
}

rowStack::way wayOf(int64_t type) {
    if (type == 1 || type == 3) return rowStack::way::highestLevel;
    if (type == 2) return rowStack::way::sum;
    if (type == 4) return rowStack::way::compounded;
    return rowStack::way::none;
}

bool lands(int64_t roll, int64_t chance, bool isHarmful, std::optional<double> resistance) {
    if (!isHarmful || !resistance) return roll <= chance;
    // Compared as fractions, so no part of the resistance is lost: chance 50 less 10.5 is 39.5,
    // where a roll of 39 lands and 40 does not.
    return static_cast<double>(roll) <= static_cast<double>(chance) - *resistance;
}

std::optional<int64_t> shieldElement(std::string_view propName) {
    // 0 is a real answer here, so callers must test whether there is a value, not whether it is
    // non-zero.
    if (propName == "unselected") return 0;
    if (propName == "windUnselected") return 1;
    if (propName == "fireUnselected") return 2;
    if (propName == "woodUnselected") return 3;
    return std::nullopt;
}

std::optional<int64_t> heldElement(const templateRow& buff) {
    const std::string& property = buff.rule().propName;
    if (property == "frozen") return 1;
    if (property == "restriction") return 2;
    if (property == "petrifaction") return 3;
    if (property == "factionsChange") return buff.integer("propNum");
    return std::nullopt;
}

bool isGoddessTeamProperty(std::string_view propName) {
    return propName == "changToColor" || propName == "addSpRandom" || propName == "hostHurt";
}

bool isSkillTeamProperty(std::string_view propName) { return propName == "addTypeRate"; }

}  // namespace common::template_::data::buff
