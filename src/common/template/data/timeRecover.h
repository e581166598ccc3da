// The regeneration of the two chapter tickets, read through the data root as "timeRecover"
// (row 1 the first ticket, row 2 the second), and the projection of a ticket's count between the
// server's messages: the chapter list and the material sources both use it. The texts of a locked
// chapter that needs a ticket are here too.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "common/template/loader.h"

namespace common::template_::data::timeRecover {

// The table's fields in position order.
const Schema& schema();

// A ticket's projected count and, while no period has passed, the whole seconds to the next unit.
struct projection {
    int64_t count = 0;
    std::optional<int64_t> secondsToNext;
    bool operator==(const projection&) const = default;
};
// elapsed = now - the ticket's `itemRecover` / 1000 (missing entries of itemList and itemRecover
// read as 0 and are not written). Past a period the count gains `num` per whole period up to
// `limit`; a count already above `limit` (rewards grant tickets too) is never projected lower.
projection project(const templateRow& ticket, const std::map<int64_t, int64_t>& itemList,
                   const std::map<int64_t, int64_t>& itemRecover, double now);

// The wait as "30秒" under 60 s, "2分钟" under 3600 s, else "2小时"; a part minute or hour counts
// whole.
std::string waitText(int64_t seconds);
// "需要" + name + "开启".
std::string lockedText(const std::string& ticketName);
// "关卡开启失败," + name + "将在" + wait + "后生产。请耐心等待！".
std::string notYetText(const std::string& ticketName, int64_t seconds);
// "需要消耗1个" + name + ",是否确认开启？".
std::string confirmText(const std::string& ticketName);

}  // namespace common::template_::data::timeRecover
