/*
 * Builds the texts of a room task from its row and the numbers of the server's record. The type
 * decides both the title and, in requirementText, which table or word list require_id points into;
 * descriptionOf then puts the count in front. A requirement that cannot be resolved is printed and
 * comes back as nullopt, so the caller gets no half-finished sentence.
 */
#include "common/template/data/roomTask.h"

#include <array>

#include "common/system/core.h"
#include "common/template/gamedata.h"

namespace common::template_::data::roomTask {
namespace {

// Shared by the cases whose require_id resolves to nothing, so each message carries the task id
// and the failing value.
void unnamed(const templateRow& task, const std::string& what) {
    common::system::core::print("roomTask " + std::to_string(task.id()) + " require_id " +
                                std::to_string(task.integer("require_id")) + ": " + what);
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"roomTask",
                              {{"id", integer},
                               {"name", text},
                               {"type", integer},
                               {"require_num", integer},
                               {"require_id", integer},
                               {"time", integer},
                               {"reward_type", integer},
                               {"reward_num", integer},
                               {"exp", integer}}};
    return table;
}

const templateRow* taskOf(int64_t templateId) {
    const templateRow* task = gamedata::row("roomTask", templateId);
    if (!task) {
        common::system::core::print("roomTask has no task " + std::to_string(templateId) +
                                    "; left out");
    }
    return task;
}

std::string titleOf(const templateRow& task) {
    const int64_t type = task.integer("type");
    if (type == 1) return "赠送任务";
    if (type >= 2 && type <= 4) return "攻打任务";
    // An unknown type yields an empty title silently; requirementText is where it gets printed.
    return "";
}

std::optional<std::string> requirementText(const templateRow& task) {
    const int64_t named = task.integer("require_id");
    switch (task.integer("type")) {
        case 1:
            if (const templateRow* item = gamedata::row("item", named))
                return " 个 " + item->text("name");
            unnamed(task, "no item row");
            return std::nullopt;
        case 2: {
            // Two steps: require_id finds the point, and the point's groupId finds its chapter.
            // Without a point the second lookup is skipped, and the message below tells which step
            // failed.
            const templateRow* point = gamedata::row("battlePoint", named);
            const templateRow* chapter =
                point ? gamedata::row("battleChapter", point->integer("groupId")) : nullptr;
            if (chapter) return " 次 " + chapter->text("name") + "-" + point->text("name");
            unnamed(task, point ? "the point's chapter has no row" : "no point row");
            return std::nullopt;
        }
        case 3: {
            static const std::array<const char*, 5> factions{"无", "水", "火", "木", "雷"};
            // Tested before the cast to an index, since a negative value would become a huge one.
            // Faction 2 gives " 次 火属性关卡".
            if (named >= 0 && named <= 4)
                return std::string(" 次 ") + factions[static_cast<std::size_t>(named)] + "属性关卡";
            unnamed(task, "no faction");
            return std::nullopt;
        }
        case 4:
            if (const templateRow* chapter = gamedata::row("battleChapter", named))
                return " 次 " + chapter->text("name") + " 章节关卡";
            unnamed(task, "no chapter row");
            return std::nullopt;
        default:
            common::system::core::print("roomTask " + std::to_string(task.id()) + ": type " +
                                        std::to_string(task.integer("type")) + " is unknown");
            return std::nullopt;
    }
}

// requireNum comes from the caller; the row's own require_num is not read. With 3 and a type 3
// task of faction 2 the result is "3 次 火属性关卡".
std::optional<std::string> descriptionOf(const templateRow& task, int64_t requireNum) {
    const auto rest = requirementText(task);
    if (!rest) return std::nullopt;
    return std::to_string(requireNum) + *rest;
}

std::string rewardWord(int64_t rewardType) {
    static const std::array<const char*, 4> words{"活力", "亲密度", "金币", "空间积分"};
    // Types start at 1 and the array at 0: type 3 reads index 2, "金币". The check keeps type 0 from
    // becoming index -1.
    if (rewardType < 1 || rewardType > 4) return "";
    return words[static_cast<std::size_t>(rewardType - 1)];
}

std::string rewardText(int64_t rewardType, int64_t rewardNum) {
    return std::to_string(rewardNum) + " " + rewardWord(rewardType);
}

std::string fameText(const templateRow& task) {
    return std::to_string(task.integer("exp")) + "名望值";
}

}  // namespace common::template_::data::roomTask
