// The role templates: the goddesses players recruit and the monster envoys, read through the data
// root as "role". Here too: the template of a role id, the card and icon pictures by charm level,
// the personality label, the blessing buffs a team's two blessing roles bring into battle and the
// buff names the team screens show. The load check refuses a personality outside 1 to 5, a buff
// pair with only one half set and an `img` list of other than eight entries.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::role {

// The table's fields in position order.
const Schema& schema();

// The template of a role id: id 0 stands for template 1. For the battle and the buff displays
// (missingAsFirst) an id without a row is template 1 too; elsewhere it gives nothing.
const templateRow* templateOf(const Table& roles, int64_t tid, bool missingAsFirst = false);

// Entry charmLv of `img` (split at "|") as "role/card_role_<entry>.jpg" and
// "role/icon_role_<entry>.jpg"; "" when the list is empty or shorter.
std::string cardPicture(const templateRow& role, int64_t charmLv);
std::string iconPicture(const templateRow& role, int64_t charmLv);

// "外向型", "内向型", "理智型", "混合型", "情绪型" for personalities 1 to 5; "" otherwise.
std::string personalityLabel(int64_t preferenceId);

// The blessing of a team's two blessing roles (either may be absent; an id without a row counts as
// template 1): when both are present, share a personality and the first has buffs, the first's
// `doubleBuff` alone; otherwise the `singleBuff` of each present role that has buffs, first role
// first. name joins the buffs' names with " + ", or is "无技能" for no buff.
struct blessing {
    std::vector<int64_t> buffs;
    std::string name;
};
blessing blessingOf(const Table& roles, std::optional<int64_t> first,
                    std::optional<int64_t> second);

// The team screens' line: the `singleBuff` names of the present blessing roles joined by "+".
std::string singleBuffNames(const Table& roles, std::optional<int64_t> first,
                            std::optional<int64_t> second);

}  // namespace common::template_::data::role
