#include "scene/battleChapter.h"
#include "platform/resets.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"

namespace scene::battleChapter {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

Fields& fields() {
    static Fields f;
    return f;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/battleChapter", log());
    return module;
}

namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace badges = common::template_::data::badge;

bool isFriend(const Json& entry) {
    const Json* flag = entry.contains("isFriend") ? &entry["isFriend"] : nullptr;
    return flag && flag->is_boolean() && flag->get<bool>();
}

// A helper who may lend: a leader role and a team badge whose template is known.
bool mayHelp(const Json& entry, std::size_t index) {
    if (!entry.is_object() || !entry.contains("leader") || entry["leader"].is_null()) return false;
    const Json* badge = entry.contains("badge") ? &entry["badge"] : nullptr;
    if (!badge || !badge->is_object() || !badge->contains("tid") ||
        !(*badge)["tid"].is_number_integer()) {
        return false;
    }
    const std::int64_t tid = (*badge)["tid"].get<std::int64_t>();
    const common::template_::templateRow* row = gamedata::row("badge", tid);
    if (!row) {
        core::print("battleChapter: helper " + std::to_string(index + 1) + " lends badge " +
                    std::to_string(tid) + ", which has no row; dropped");
        return false;
    }
    return row->integer("badgeType") == badges::typeTeam;
}

}  // namespace

Json orderHelpers(const Json& list) {
    Json friends = Json::array();
    Json others = Json::array();
    if (!list.is_array()) return friends;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        if (!mayHelp(entry, i)) continue;
        (isFriend(entry) ? friends : others).push_back(entry);
    }
    for (const Json& entry : others) friends.push_back(entry);
    return friends;
}

std::string costText(double cost) {
    const double whole = std::floor(cost);
    if (whole == cost) return std::to_string(static_cast<std::int64_t>(whole));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", cost);
    return text;
}

void onGetNotFriendUser(const Json& list) { ::scene::stubModule::record(log(), "onGetNotFriendUser", {list}); }

void reset() {
    log() = {};
    fields() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::battleChapter
