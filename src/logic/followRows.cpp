/*
 * Turns loosely typed server rows into plain structs and works out the friend limit from the
 * player's own record. Both readers insist on a whole charId first and give nothing without it;
 * the other fields fall back to defaults, so a flawed field never costs the row.
 */
#include "logic/followRows.h"

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/templateRow.h"
#include "logic/userdata.h"

namespace logic::followRows {
namespace {

using common::template_::wholeField;

// A field that is there but not whole also reads 0, so callers cannot tell it from a real 0.
std::int64_t numberField(const Json& row, const char* key) {
    return wholeField(row, key).value_or(0);
}

// A name as the server wrote it: a text as it is, a number in its shortest form, none "".
std::string textField(const Json& row, const char* key) {
    const Json& value = row.is_object() ? row.value(key, Json()) : Json();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return common::system::core::numberText(value.get<double>());
    if (value.is_null()) return "";
    return value.dump();
}

}  // namespace

std::optional<followEntry> readFollowEntry(const Json& row) {
    const std::optional<std::int64_t> id = wholeField(row, "charId");
    if (!id) return std::nullopt;
    followEntry entry;
    entry.charId = *id;
    entry.charName = textField(row, "charName");
    entry.activeExp = numberField(row, "activeExp");
    entry.charmExp = numberField(row, "charmExp");
    entry.dear = numberField(row, "dear");
    entry.pvpExp = numberField(row, "pvpExp");
    entry.lastLoginTime = numberField(row, "lastLoginTime");
    // The two flags read differently: a 1 in both fields gives isLogin true but isFriend false,
    // since only a boolean true counts there.
    const Json& login = row.value("isLogin", Json());
    entry.isLogin = !login.is_null() && !(login.is_boolean() && !login.get<bool>());
    const Json& isFriend = row.value("isFriend", Json());
    entry.isFriend = isFriend.is_boolean() && isFriend.get<bool>();
    return entry;
}

std::optional<beFollowEntry> readBeFollowEntry(const Json& row) {
    const std::optional<std::int64_t> id = wholeField(row, "charId");
    if (!id) return std::nullopt;
    // The values follow the declaration order of beFollowEntry. The last three share a type, so a
    // swap would compile unnoticed.
    return beFollowEntry{*id, textField(row, "charName"), numberField(row, "activeExp"),
                         numberField(row, "charmExp"), numberField(row, "dear")};
}

std::optional<std::int64_t> friendLimit() {
    const userdata::UserInfoRecord& info = userdata::data().UserInfo;
    const std::int64_t level = countLv::getActiveLv(info.activeExp()).lv;
    return countLv::friendLimit(level, info.moreUserCnt());
}

}  // namespace logic::followRows
