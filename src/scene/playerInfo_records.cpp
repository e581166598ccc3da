// The profile records the player cards open with: the own record from UserInfo, another player's
// record from the server's summary (with its leader role, or ready for the small card), and the
// recruited role of a player.
#include "scene/playerInfo.h"

#include <string>
#include <string_view>

#include "common/system/core.h"
#include "logic/userdata.h"

namespace scene::playerInfo {

namespace {

// Copies a field that the source has; a missing one stays unset in the record, as readers test
// for it.
void copyField(Json& to, std::string_view toKey, const Json& from, std::string_view fromKey) {
    if (!from.is_object()) return;
    const auto it = from.find(fromKey);
    if (it != from.end()) to[std::string(toKey)] = *it;
}

bool isZero(const Json& v) { return v.is_number() && v.get<double>() == 0; }

}  // namespace

Json initSimpleUserInfo() {
    const Json& me = logic::userdata::data().UserInfo.record;
    Json r = Json::object();
    copyField(r, "charName", me, "name");
    copyField(r, "charId", me, "id");
    for (const char* key : {"charmExp", "activeExp", "fansCount", "believer"}) copyField(r, key, me, key);
    r["isLogin"] = 1;
    for (const char* key : {"roomId", "sign", "sex", "createTime", "recruitOpen", "voiceFile",
                            "vipExp"})
        copyField(r, key, me, key);
    return r;
}

Json initSimpleUserInfo(Json& s) {
    if (!s.is_object()) {
        common::system::core::print("playerInfo: a player summary that is no record; the own record "
                                    "instead");
        return initSimpleUserInfo();
    }
    if (const auto it = s.find("tid"); it != s.end() && isZero(*it)) *it = 1;
    Json r = Json::object();
    copyField(r, "charName", s, "charName");
    copyField(r, "charId", s, "charId");
    r["charmExp"] = 0;
    for (const char* key : {"activeExp", "fansCount", "isLogin", "roomId", "sign", "sex",
                            "createTime", "voiceFile", "vipExp"})
        copyField(r, key, s, key);
    copyField(r, "roleName", s, "charName");
    r["roleExp"] = 0;
    copyField(r, "roleTid", s, "tid");
    copyField(r, "dear", s, "dear");
    copyField(r, "recruitCnt", s, "recruitCnt");
    r["badgeTid"] = 0;
    return r;
}

Json initSimpleUserInfoWithLeader(Json& s) {
    Json r = initSimpleUserInfo(s);
    const Json* leader = s.is_object() && s.contains("leaderRole") ? &s["leaderRole"] : nullptr;
    if (!leader || !leader->is_object()) {
        common::system::core::print("playerInfo: a player summary without a leader role; the "
                                    "record without it");
        return r;
    }
    const Json& badge = leader->contains("badge") ? (*leader)["badge"] : Json();
    if (badge.is_object()) {
        copyField(r, "badgeTid", badge, "tid");
        copyField(r, "badgeExp", badge, "exp");
        copyField(r, "badgeBreakTime", badge, "breakTime");
        copyField(r, "badgeSkillLv", badge, "skillLv");
        r["badgeInfo"] = badge;
    } else {
        r["badgeTid"] = 0;
    }
    r["parentCharmExp"] = 0;
    copyField(r, "roleName", *leader, "name");
    copyField(r, "roleExp", *leader, "exp");
    copyField(r, "roleTid", *leader, "tid");
    copyField(r, "rolePassiveSkill", *leader, "passiveSkillList");
    const Json leaderId = leader->value("charId", Json());
    if (leader->contains("charId") && !isZero(leaderId))
        r["leaderCharId"] = leaderId;
    else
        copyField(r, "leaderCharId", r, "charId");
    // Last, so the leader's charm replaces the 0 of the base record.
    copyField(r, "charmExp", *leader, "charmExp");
    return r;
}

Json initSimpleUserInfoWithInit(Json& s) {
    Json r = initSimpleUserInfo(s);
    if (!s.is_object()) return r;
    r["badgeTid"] = 0;
    copyField(r, "roleName", s, "charName");
    copyField(r, "roleTid", s, "tid");
    r["parentCharmExp"] = 0;
    return r;
}

std::optional<std::int64_t> checkIfInMyTeam(std::int64_t charId) {
    for (const auto& [key, role] : logic::userdata::data().RoleList) {
        if (!role.is_object()) continue;
        const Json id = role.value("charId", Json());
        if (id.is_number_integer() && id.get<std::int64_t>() == charId) return charId;
    }
    return std::nullopt;
}

}  // namespace scene::playerInfo
