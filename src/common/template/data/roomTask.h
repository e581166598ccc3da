// The room tasks, read through the data root as "roomTask", and what the task popup shows of one:
// its title, what the members do, what it pays and its fame value. The server's task records name
// tasks by `templateId`; an id without a row is printed and the task left out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/template/loader.h"

namespace common::template_::data::roomTask {

// The table's fields in position order.
const Schema& schema();

// The task of a server record's `templateId`; nothing (printed) without a row.
const templateRow* taskOf(int64_t templateId);

// The type word ("赠送" for type 1, "攻打" for 2-4) + "任务"; "" for another type.
std::string titleOf(const templateRow& task);
// What follows the required count: " 个 " + the gift item's name (type 1), " 次 " + the point's
// chapter name + "-" + the point's name (2), " 次 " + the faction word + "属性关卡" (3, factions
// 0-4: "无", "水", "火", "木", "雷"), " 次 " + the chapter's name + " 章节关卡" (4). Nothing
// (printed) when what it names has no row or the type or faction is unknown.
std::optional<std::string> requirementText(const templateRow& task);
// The count of the server's record + requirementText.
std::optional<std::string> descriptionOf(const templateRow& task, int64_t requireNum);
// "活力", "亲密度", "金币", "空间积分" for `reward_type` 1-4; "" for another.
std::string rewardWord(int64_t rewardType);
// The amount of the server's record, a blank and the reward word.
std::string rewardText(int64_t rewardType, int64_t rewardNum);
// `exp` + "名望值".
std::string fameText(const templateRow& task);

}  // namespace common::template_::data::roomTask
