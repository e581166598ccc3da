/*
 * Turns a material's comma-separated chapter list into either one chapter to go to or a message
 * saying why none is available now. `recommend` walks the ids in list order and returns at the
 * first available chapter, while closed timed chapters compete by a numeric rank, where the lower
 * one supplies the message. The helpers parse the list and work out how far the campaign reaches.
 * Nothing is kept between calls, so the result depends only on the arguments and the template
 * tables.
 */
#include "scene/badgeMaterialSource.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"

namespace scene::badgeMaterialSource {
namespace {

namespace chapterData = common::template_::data::battleChapter;
namespace gd = common::template_::gamedata;
using common::template_::templateRow;

constexpr const char* kNone = "该材料没有关卡可推荐";
// Above the ranks built on `kBase` below, so the first closed chapter offered replaces the default
// message.
constexpr std::int64_t kNoneRank = 10'000'000;
constexpr std::int64_t kBase = 1'000'000;

// The chapter ids of the list; none at all when a piece is not a whole number.
std::optional<std::vector<std::int64_t>> chapterIds(const std::string& text) {
    std::vector<std::int64_t> ids;
    std::stringstream pieces(text);
    std::string piece;
    // One unreadable piece rejects the whole list rather than being dropped. A trailing comma is
    // harmless: "3,4," yields just "3" and "4".
    while (std::getline(pieces, piece, ',')) {
        const std::optional<std::int64_t> id = common::template_::wholeNumber(Json(piece));
        if (!id) return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

// The highest campaign chapter among the points up to the one after the last cleared, at least 1.
std::int64_t reachableChapter(std::int64_t pvePointClear) {
    std::int64_t reach = 1;
    if (const common::template_::Table* points = gd::table("battlePoint")) {
        for (const auto& [id, row] : points->data) {
            // The point after the last cleared one counts as reachable: with point 12 cleared, the
            // `groupId` of point 13 is still considered. Without the table the answer stays 1.
            if (id <= pvePointClear + 1) reach = std::max(reach, row.integer("groupId"));
        }
    }
    return reach;
}

}  // namespace

Recommendation recommend(const templateRow& material, std::int64_t pvePointClear,
                         const chapterData::calendarTime& now) {
    const std::string list = material.text("chapter");
    if (list.empty()) return {nullptr, kNone};
    const std::optional<std::vector<std::int64_t>> ids = chapterIds(list);
    if (!ids) {
        common::system::core::print("badgeMaterialSource: a chapter list that does not read",
                                    material.id(), list);
        return {nullptr, kNone};
    }
    const std::int64_t reach = reachableChapter(pvePointClear);
    std::string message = kNone;
    std::int64_t rank = kNoneRank;
    const auto offer = [&](std::int64_t candidate, const std::string& text) {
        // Strictly lower, so on a tie the chapter named earlier in the list keeps its message.
        if (candidate < rank) {
            rank = candidate;
            message = text;
        }
    };
    for (const std::int64_t id : *ids) {
        const templateRow* chapter = gd::row("battleChapter", id);
        if (!chapter) continue;
        const std::int64_t type = chapter->integer("type");
        if (type == chapterData::typeMainLine) {
            if (id <= reach) return {chapter, ""};
            rank = kBase + id;
            message = "推荐关卡未达到攻打需求，请先通关战场上的关卡";
        } else if (type == chapterData::typeTimed) {
            if (chapterData::timedOpen(*chapter, now)) return {chapter, ""};
            const std::int64_t openType = chapter->integer("openType");
            const auto day = chapterData::decodeOpenDay(chapter->text("openDay"), openType);
            // An opening day that cannot be decoded leaves the chapter without a say in the
            // message.
            if (!day) continue;
            if (openType == chapterData::openOnDate) {
                const std::int64_t month = day->first, date = day->second;
                if (now.month < month || (now.month == month && now.day <= date)) {
                    // A month weighs 10,000 and a day 100, so nearer dates rank lower. On 28 March
                    // an opening on 2 April gives 10,000 - 2,600 = 7,400 above `kBase`. Dates
                    // already past offer nothing.
                    offer(kBase + 10'000 * (month - now.month) + 100 * (date - now.day),
                          "推荐关卡开放时间为 " + std::to_string(month) + "月" +
                              std::to_string(date) + "日，目前暂时未开放");
                }
            } else if (openType == chapterData::openOnMonthDay) {
                offer(
                    kBase + 10'000 * (now.day > day->first ? 1 : 0) + 100 * (day->first - now.day),
                    "推荐关卡开放时间为 每月" + std::to_string(day->first) + "日，目前暂时未开放");
            } else if (openType == chapterData::openOnWeekday) {
                // Days to the next opening, with the week counted from Sunday as 1.
                const std::int64_t weekday = now.weekday % 7 + 1;
                std::int64_t days = day->first - weekday + 1;
                // Wraps into next week. With `now.weekday` 6 and opening day 1, `weekday` is 7 and
                // 1 - 7 + 1 = -5 becomes 2 days. If today is the opening day the sum is 0 and
                // becomes 7, because `timedOpen` has already refused today.
                if (days <= 0) days += 7;
                offer(kBase + 100 * days, "推荐关卡开放时间为 每周" + std::to_string(day->first) +
                                              "，目前暂时未开放");
            }
        } else if (type == chapterData::typeKey) {
            return {chapter, ""};
        }
    }
    return {nullptr, message};
}

std::string askText(const templateRow& chapter) {
    return "推荐关卡为【" + chapter.text("name") + "】,立刻前往？";
}

}  // namespace scene::badgeMaterialSource
