#include "scene/roleinfo2.h"

#include <algorithm>
#include <utility>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/countLv.h"
#include "logic/userdata.h"
#include "platform/resets.h"

namespace scene::roleinfo2 {

namespace {

// The own-record fields copied from UserInfo when it has them.
void copyOwnFields(Json& record) {
    const auto& user = logic::userdata::data().UserInfo;
    for (const char* field : {"activeExp", "fansCount", "believer", "roomId", "sign", "sex",
                              "createTime", "recruitOpen", "voiceFile"}) {
        const auto found = user.record.find(field);
        if (found != user.record.end()) record[field] = *found;
    }
}

std::optional<std::int64_t> numberIf(const Json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    return common::template_::wholeNumber(record.value(key, Json()));
}

// A guard list holds character ids, or records that carry one as `charId`.
bool guards(const Json& list, std::int64_t charId) {
    if (!list.is_array()) return false;
    for (const Json& entry : list) {
        const std::optional<std::int64_t> id =
            entry.is_object() ? numberIf(entry, "charId") : common::template_::wholeNumber(entry);
        if (id == charId) return true;
    }
    return false;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const platform::engine::NodePtr&, const Json& record, bool paged, bool isChat) {
    ::scene::stubModule::record(log(), "create", {record, paged, isChat});
    // The hook is taken when the card opens, so that a later card does not run it again.
    if (std::function<void()> once = std::exchange(state().afterEnter, {})) {
        common::system::core::performWithDelay(std::move(once), 0);
    }
}

Json getRoleInfoByIndex(int) {
    const auto& user = logic::userdata::data().UserInfo;
    Json record{{"roleName", user.name()}, {"roleTid", user.tid()},   {"tid", user.tid()},
                {"masterId", user.id()},   {"index", 1},              {"isLogin", 1},
                {"needGetSimpleUserInfo", false}};
    copyOwnFields(record);
    record["badgeTid"] = 0;
    if (const std::int64_t badgeId = user.badgeId(); badgeId > 0) {
        const auto& badges = logic::userdata::data().BadgeList;
        const auto found = badges.find(badgeId);
        if (found != badges.end() && found->second.is_object()) {
            const Json& badge = found->second;
            record["badgeTid"] = badge.value("tid", Json(0));
            if (badge.contains("exp")) record["badgeExp"] = badge["exp"];
            if (badge.contains("breakTime")) record["badgeBreakTime"] = badge["breakTime"];
            record["badgeInfo"] = badge;
        }
    }
    return record;
}

Json getRoleInfoByIndex2(std::int64_t charId) {
    const auto& user = logic::userdata::data().UserInfo;
    // 0 is no character: a stray RoleList entry under it is no recruited role.
    const Json* role = charId != 0 ? logic::userdata::roleByCharId(charId) : nullptr;
    if (charId != 0 && charId == user.id()) {
        Json record{{"index", charId},  {"roleTid", user.tid()},    {"isLogin", 1},
                    {"masterId", charId}, {"roleName", user.name()}, {"badgeTid", 0}};
        copyOwnFields(record);
        return record;
    }
    if (!role) return Json{{"masterId", charId}, {"needGetSimpleUserInfo", true}};
    Json record{{"index", charId}, {"masterId", charId}, {"charId", charId},
                {"needGetSimpleUserInfo", true}, {"badgeTid", 0}};
    if (role->is_object()) {
        record["roleTid"] = role->value("tid", Json());
        record["roleId"] = role->value("id", Json());
    }
    return record;
}

PersonKind personKind(const Json& record) {
    std::optional<std::int64_t> id = numberIf(record, "masterId");
    if (!id) id = numberIf(record, "charId");
    if (id && *id != 0) {
        for (const auto& [charId, role] : logic::userdata::data().RoleList) {
            if (role.is_object() && numberIf(role, "charId") == *id) {
                return PersonKind::recruitedRole;
            }
        }
    }
    if (id && *id == logic::userdata::data().UserInfo.id()) return PersonKind::own;
    return PersonKind::other;
}

int showHeight(PersonKind kind) {
    switch (kind) {
        case PersonKind::recruitedRole: return 260;
        case PersonKind::own: return 110;
        case PersonKind::other: return 100;
    }
    return 100;
}

std::int64_t giftDear(const Json& gift) {
    const std::optional<std::int64_t> giftId = numberIf(gift, "giftId");
    const common::template_::templateRow* item =
        giftId ? common::template_::gamedata::row("item", *giftId) : nullptr;
    if (!item) {
        common::system::core::print("roleinfo2: no item row for the gift",
                                    gift.is_object() ? gift.value("giftId", Json()) : Json());
        return 0;
    }
    const std::int64_t base = item->integer("dear") * numberIf(gift, "num").value_or(0);
    const std::optional<Json>& room = logic::userdata::data().currentRoom;
    const std::optional<std::int64_t> giver = numberIf(gift, "charId");
    const std::optional<std::int64_t> target = numberIf(gift, "targetCharId");
    const bool guarded = room && room->is_object() && giver &&
                         guards(room->value("guardList", Json()), *giver) &&
                         (!target || target == numberIf(*room, "id"));
    // 1.2 in whole numbers, so that 3 x 7 gives 25 and not a rounding below it.
    return guarded ? base * 12 / 10 : base;
}

bool giftGoesTo(const Json& gift, std::int64_t shownId, std::optional<std::int64_t> panelTarget) {
    if (const std::optional<std::int64_t> target = numberIf(gift, "targetCharId")) {
        return *target == shownId;
    }
    return panelTarget == shownId;
}

DearPanel dearPanel(std::int64_t dear) {
    const logic::countLv::levelResult level = logic::countLv::getDearLv(dear);
    const common::template_::Table* table = common::template_::gamedata::table("dear");
    DearPanel panel;
    panel.lv = level.lv;
    panel.percent = level.span > 0 ? std::min(100.0, 100.0 * static_cast<double>(level.into) /
                                                         static_cast<double>(level.span))
                                   : 100.0;
    panel.limit = "/" + std::to_string(table ? table->size() : 0);
    return panel;
}

std::string shownName(const Json& record) {
    if (!record.is_object()) return "";
    for (const char* key : {"name", "charName", "roleName"}) {
        const Json& value = record.value(key, Json());
        if (value.is_string()) return value.get<std::string>();
    }
    return "";
}

std::string nameWithId(const std::string& name, const Json& record) {
    std::optional<std::int64_t> id = numberIf(record, "charId");
    if (!id) id = numberIf(record, "masterId");
    return name + "  [id:" + (id ? std::to_string(*id) : std::string()) + "]";
}

std::optional<std::string> blessingText(const Json& record) {
    const std::optional<std::int64_t> tid = numberIf(record, "tid");
    if (!tid) return "";
    const common::template_::templateRow* role = common::template_::gamedata::row("role", *tid);
    if (!role) {
        common::system::core::print("roleinfo2: no role template", *tid, "; template 1 is read");
        role = common::template_::gamedata::row("role", 1);
    }
    if (!role || role->integer("singleBuff") == 0) return std::nullopt;
    const common::template_::templateRow* buff =
        common::template_::gamedata::row("buff", role->integer("singleBuff"));
    if (!buff) return "";
    return buff->text("name") + "：" + buff->text("description");
}

double rollStep(double x, double labelWidth, double frameWidth) {
    if (x >= -labelWidth && x <= frameWidth) return x - 2;
    return frameWidth;
}

void onPresent(const std::string& event) {
    if (event != "releaseUp") return;
    ::scene::stubModule::record(log(), "onPresent", {event});
}

void reset() {
    log() = {};
    state() = {};
}

TAVO_RESET(reset);

}  // namespace scene::roleinfo2
