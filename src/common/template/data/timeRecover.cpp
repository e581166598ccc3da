/*
 * Projects how many tickets a player holds at a given moment and words the messages about waiting
 * and opening. project combines a ticket's row with the held counts and recovery times by item id,
 * and returns the count with either a wait in seconds or none. notYetText phrases such a wait
 * through waitText.
 */
#include "common/template/data/timeRecover.h"

#include <algorithm>
#include <cmath>

namespace common::template_::data::timeRecover {

namespace {

int64_t countOf(const std::map<int64_t, int64_t>& list, int64_t id) {
    const auto found = list.find(id);
    return found == list.end() ? 0 : found->second;
}

}  // namespace

namespace {
// The readers walk the rows by position from 1 (the screens' lines, buttons and tickets).
constexpr int64_t rowCount = 2;
}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"timeRecover",
                              {{"id", integer},
                               {"second", integer},
                               {"num", integer},
                               {"desc", text},
                               {"tid", integer},
                               {"limit", integer},
                               {"initCnt", integer}},
        [](const Table& rows) { return gapFreeIdsFault(rows, rowCount); }};
    return table;
}

projection project(const templateRow& ticket, const std::map<int64_t, int64_t>& itemList,
                   const std::map<int64_t, int64_t>& itemRecover, double now) {
    const int64_t tid = ticket.integer("tid");
    const int64_t held = countOf(itemList, tid);
    // itemRecover is in milliseconds and now in seconds, hence the division. An item without an
    // entry counts from 0.
    const double elapsed = now - static_cast<double>(countOf(itemRecover, tid)) / 1000;
    const double period = static_cast<double>(ticket.integer("second"));
    // A period of 0 or less also ends here, which keeps it out of the division below.
    if (period <= 0 || elapsed <= period) {
        const double left = std::max(0.0, period - elapsed);
        return {held, static_cast<int64_t>(std::ceil(left))};
    }
    // Whole periods count: 9000 seconds at 3600 each make 2, so with num 1 and 2 held the
    // projection is 4, if limit allows.
    const double gained = std::floor(elapsed / period) * static_cast<double>(ticket.integer("num"));
    const int64_t limit = ticket.integer("limit");
    const double reached = static_cast<double>(held) + gained;
    // Compared as doubles first, so a huge gain becomes limit before the cast could overflow.
    const int64_t projected =
        reached >= static_cast<double>(limit) ? limit : static_cast<int64_t>(reached);
    // A count already above limit is not cut: 7 held with limit 5 stays 7.
    return {std::max(held, projected), std::nullopt};
}

std::string waitText(int64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + "秒";
    // Rounded up, so the wait is not understated: 61 seconds give 2 minutes, and 3601 give 2 hours
    // below.
    if (seconds < 3600) return std::to_string((seconds + 59) / 60) + "分钟";
    return std::to_string((seconds + 3599) / 3600) + "小时";
}

std::string lockedText(const std::string& ticketName) { return "需要" + ticketName + "开启"; }

std::string notYetText(const std::string& ticketName, int64_t seconds) {
    return "关卡开启失败," + ticketName + "将在" + waitText(seconds) + "后生产。请耐心等待！";
}

std::string confirmText(const std::string& ticketName) {
    return "需要消耗1个" + ticketName + ",是否确认开启？";
}

}  // namespace common::template_::data::timeRecover
