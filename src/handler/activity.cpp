/*
 * Keeps the operations activities in the player state up to date from two server messages. The
 * first replaces the whole map, the second sets one record by id; both turn the id into a number
 * with activityId and print what they refuse.
 */
#include "handler/activity.h"

#include <optional>
#include <vector>

#include "common/template/listtext.h"
#include "logic/userdata.h"

namespace handler::activity {

namespace {

namespace core = common::system::core;
using Args = std::vector<Json>;

// An activity id: a number, or a map key that arrives as text.
std::optional<std::int64_t> activityId(const Json& value) {
    // Whole numbers only: a JSON number stored as floating point is of another kind and gives
    // nullopt.
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) return common::template_::listtext::toWhole(value.get<std::string>());
    return std::nullopt;
}

void onGetAllActivityInfo(const Args& args) {
    const Json list = args.empty() ? Json() : args[0];
    core::print("onGetAllActivityInfo", list);
    // The server's encoder sends an empty map as [].
    if (!list.is_object() && !(list.is_array() && list.empty())) {
        core::print("onGetAllActivityInfo", "refused activities (not a map)");
        return;
    }
    logic::userdata::IdRecordMap activities;
    if (list.is_object()) {
        for (const auto& [key, record] : list.items()) {
            const auto id = activityId(Json(key));
            if (!id) {
                core::print("onGetAllActivityInfo", "refused activity id", key);
                continue;
            }
            activities[*id] = record;
        }
    }
    // Replaced in one step after the loop, so a refused message leaves the former records, and ids
    // absent from an accepted one disappear.
    logic::userdata::data().operatingActivities = std::move(activities);
}

void onUpdateActivityInfo(const Args& args) {
    const auto id = args.empty() ? std::nullopt : activityId(args[0]);
    if (!id) {
        core::print("onUpdateActivityInfo",
                    "refused activity id:", args.empty() ? Json() : args[0]);
        return;
    }
    // An id without a record stores null under it; the entry is not removed.
    logic::userdata::data().operatingActivities[*id] = args.size() > 1 ? args[1] : Json();
}

}  // namespace

const core::HandlerTable& exports() {
    static const core::HandlerTable table = {
        {"onGetAllActivityInfo", onGetAllActivityInfo},
        {"onUpdateActivityInfo", onUpdateActivityInfo},
    };
    return table;
}

}  // namespace handler::activity
