#include "handler/quest.h"

#include <optional>
#include <vector>

#include "common/template/listtext.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "client/popup.h"

namespace handler::quest {

namespace {

namespace core = common::system::core;
using Args = std::vector<Json>;

// A quest id or count as a whole number: the server sends numbers, and map keys arrive as text.
std::optional<std::int64_t> whole(const Json& value) {
    if (value.is_string()) return common::template_::listtext::toWhole(value.get<std::string>());
    return common::template_::wholeNumber(value);
}

// The counters of a map of quest id (text) to count, with ids and counts as numbers. Entries that
// are not whole numbers are printed and left out; the others are kept.
std::optional<logic::userdata::IdCountMap> counters(const char* handler, const Args& args) {
    // An empty map may come as an empty list: no counters.
    if (!args.empty() && args[0].is_array() && args[0].empty()) {
        return logic::userdata::IdCountMap{};
    }
    if (args.empty() || !args[0].is_object()) {
        core::print(handler, "refused counters (not a map):", args.empty() ? Json() : args[0]);
        return std::nullopt;
    }
    logic::userdata::IdCountMap result;
    for (const auto& [key, count] : args[0].items()) {
        const auto id = whole(Json(key));
        const auto value = whole(count);
        if (!id || !value) {
            core::print(handler, "refused counter", key, count);
            continue;
        }
        result[*id] = *value;
    }
    return result;
}

void onGetQuestCountList(const Args& args) {
    const auto counts = counters("onGetQuestCountList", args);
    if (!counts) return;
    // No list, or an empty one in either JSON form (the server's encoder writes an empty list as
    // {}), means no reward claimed.
    logic::userdata::IdSet reached;
    if (args.size() > 1 && args[1].is_array()) {
        for (const Json& id : args[1]) {
            if (const auto quest = whole(id)) {
                reached.insert(*quest);
            } else {
                core::print("onGetQuestCountList", "refused reached quest", id);
            }
        }
    } else if (args.size() > 1 && !args[1].is_null() && !(args[1].is_object() && args[1].empty())) {
        core::print("onGetQuestCountList", "refused reached list:", args[1]);
        return;
    }
    auto& data = logic::userdata::data();
    data.QuestData = *counts;
    data.QuestDataReached = std::move(reached);
}

void onUpdateQuestCount(const Args& args) {
    core::print("onUpdateQuestCount", args.empty() ? Json() : args[0]);
    const auto counts = counters("onUpdateQuestCount", args);
    if (!counts) return;
    for (const auto& [id, count] : *counts) logic::userdata::data().QuestData[id] = count;
    logic::event::pushEvent("ON_UPDATE_QUEST_COUNT");
}

void onFinishQuestSucceed(const Args& args) {
    const auto id = args.empty() ? std::nullopt : whole(args[0]);
    if (!id) {
        core::print("onFinishQuestSucceed", "refused quest id:", args.empty() ? Json() : args[0]);
    } else {
        logic::userdata::data().QuestDataReached.insert(*id);
        logic::event::pushEvent("ON_QUEST_FINISH", {Json(*id)});
    }
    // The board's spinner closes whatever the answer held.
    logic::event::pushEvent("LOADINGMIN_CHANGE", {true});
}

void onFinishQuestFailed(const Args& args) {
    std::string text;
    if (!args.empty() && args[0].is_string()) {
        text = args[0].get<std::string>();
    } else if (!args.empty() && !args[0].is_null()) {
        text = args[0].dump();
    }
    popup::messageBox(text);
    logic::event::pushEvent("LOADINGMIN_CHANGE", {true});
}

}  // namespace

const core::HandlerTable& exports() {
    static const core::HandlerTable table = {
        {"onGetQuestCountList", onGetQuestCountList},
        {"onUpdateQuestCount", onUpdateQuestCount},
        {"onFinishQuestSucceed", onFinishQuestSucceed},
        {"onFinishQuestFailed", onFinishQuestFailed},
    };
    return table;
}

}  // namespace handler::quest
