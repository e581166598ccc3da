/*
 * Resolves role ids to templates and derives pictures, labels and blessing buffs from them. The
 * blessing functions take optional ids, resolve them through templateOf with the fallback to
 * template 1, collect buff ids and then turn these into names through the "buff" table. The load
 * check keeps the personality range, the paired buff fields and the picture count in order, and
 * the later functions lean on those rules. The role table is passed in by the caller, while buff
 * rows come from gamedata.
 */
#include "common/template/data/role.h"

#include <array>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::role {

namespace {

constexpr std::size_t kPictures = 8;

std::optional<TableFault> checkRoles(const Table& roles) {
    for (const auto& [id, row] : roles.data) {
        const int64_t preference = row.integer("preferenceId");
        if (preference < 1 || preference > 5) {
            return TableFault{id, "preferenceId",
                              std::to_string(preference) + " is no personality"};
        }
        // Either both buffs are set or neither is. hasBuffs looks at `singleBuff` alone and
        // blessingOf then reads `doubleBuff`, so a half-set pair would give a buff id of 0 or hide
        // a buff.
        if ((row.integer("singleBuff") == 0) != (row.integer("doubleBuff") == 0)) {
            return TableFault{id, "doubleBuff", "only one of the two buffs is set"};
        }
        const std::string img = row.text("img");
        const std::size_t entries = listtext::split(img, '|').size();
        // A role without any pictures is allowed; pictureEntry then returns "" for every charm
        // level.
        if (!img.empty() && entries != kPictures) {
            return TableFault{
                id, "img", std::to_string(entries) + " pictures, one per charm level (8) wanted"};
        }
    }
    return std::nullopt;
}

std::string pictureEntry(const templateRow& role, int64_t charmLv) {
    const std::vector<std::string> entries = listtext::split(role.text("img"), '|');
    // Charm levels start at 1, so level 1 takes index 0 and level 8 index 7. Testing for values
    // below 1 first keeps a negative level from becoming a huge unsigned number in the cast.
    if (charmLv < 1 || static_cast<std::size_t>(charmLv) > entries.size()) return "";
    return entries[static_cast<std::size_t>(charmLv - 1)];
}

bool hasBuffs(const templateRow& role) { return role.integer("singleBuff") != 0; }

std::string buffName(int64_t buffId) {
    const templateRow* buff = gamedata::row("buff", buffId);
    if (!buff) {
        // A missing buff is printed and yields "", which joined takes as the sign to leave it out.
        common::system::core::print("buff " + std::to_string(buffId) + " has no row");
        return "";
    }
    return buff->text("name");
}

std::string joined(const std::vector<int64_t>& buffs, const char* separator) {
    std::string text;
    for (const int64_t buffId : buffs) {
        const std::string name = buffName(buffId);
        if (name.empty()) continue;
        // The separator depends on the text so far, not on the position in the list, so a skipped
        // first buff leaves no leading separator.
        if (!text.empty()) text += separator;
        text += name;
    }
    return text;
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"role",
                              {{"id", integer},
                               {"name", text},
                               {"gender", integer},
                               {"charm_lv", integer},
                               {"img", text},
                               {"atk", integer},
                               {"def", integer},
                               {"hp", integer},
                               {"preferenceId", integer},
                               {"passive", text},
                               {"openLv", text},
                               {"Remarks", text},
                               {"singleBuff", integer},
                               {"doubleBuff", integer}},
                              checkRoles};
    return table;
}

const templateRow* templateOf(const Table& roles, int64_t tid, bool missingAsFirst) {
    if (tid == 0) tid = 1;
    const templateRow* row = roles.find(tid);
    // The result can still be null when the table has no row 1, which is why the callers below
    // test it.
    if (!row && missingAsFirst) row = roles.find(1);
    return row;
}

std::string cardPicture(const templateRow& role, int64_t charmLv) {
    const std::string entry = pictureEntry(role, charmLv);
    // The empty entry is tested first so that callers get "" and not a path with a gap in the
    // middle.
    return entry.empty() ? "" : "role/card_role_" + entry + ".jpg";
}

std::string iconPicture(const templateRow& role, int64_t charmLv) {
    const std::string entry = pictureEntry(role, charmLv);
    return entry.empty() ? "" : "role/icon_role_" + entry + ".jpg";
}

std::string personalityLabel(int64_t preferenceId) {
    static const std::array<const char*, 5> words{"外向", "内向", "理智", "混合", "情绪"};
    // Guards the array index, since the id may come from somewhere other than a checked row.
    if (preferenceId < 1 || preferenceId > 5) return "";
    return std::string(words[static_cast<std::size_t>(preferenceId - 1)]) + "型";
}

blessing blessingOf(const Table& roles, std::optional<int64_t> first,
                    std::optional<int64_t> second) {
    const templateRow* one = first ? templateOf(roles, *first, true) : nullptr;
    const templateRow* two = second ? templateOf(roles, *second, true) : nullptr;
    blessing result;
    // Only the first role's buffs are tested. If both have personality 3 and the first has
    // `doubleBuff` 12, the result is {12}; if the first has no buffs, the other branch still gives
    // the second role's `singleBuff`.
    if (one && two && one->integer("preferenceId") == two->integer("preferenceId") &&
        hasBuffs(*one)) {
        result.buffs.push_back(one->integer("doubleBuff"));
    } else {
        for (const templateRow* role : {one, two}) {
            if (role && hasBuffs(*role)) result.buffs.push_back(role->integer("singleBuff"));
        }
    }
    result.name = joined(result.buffs, " + ");
    // This tests the joined name, not the buffs: ids without a row in the buff table stay in
    // result.buffs even when the name falls back to this text.
    if (result.name.empty()) result.name = "无技能";
    return result;
}

std::string singleBuffNames(const Table& roles, std::optional<int64_t> first,
                            std::optional<int64_t> second) {
    std::vector<int64_t> buffs;
    for (const std::optional<int64_t>& id : {first, second}) {
        if (!id) continue;
        const templateRow* role = templateOf(roles, *id, true);
        // Takes `singleBuff` even when both roles share a personality, so this line can differ
        // from the name blessingOf gives for the same pair. Without any buff it yields "", with no
        // substitute text.
        if (role && hasBuffs(*role)) buffs.push_back(role->integer("singleBuff"));
    }
    return joined(buffs, "+");
}

}  // namespace common::template_::data::role
