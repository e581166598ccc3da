/*
 * Declares the table of dungeon goods and answers the shop's and the room's questions about them:
 * what is for sale, whether a purchase can be paid, which icons stand for the running effects and
 * how many goods a room level has opened. The lists point into the tables' rows, so they are valid
 * only as long as those rows are.
 */
#include "common/template/data/multiBattleItem.h"

#include <algorithm>

#include "common/system/core.h"
#include "common/template/gamedata.h"

namespace common::template_::data::multiBattleItem {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattleItem",
                              {{"id", integer},
                               {"name", text},
                               {"shop_lv_limit", integer},
                               {"cost", integer},
                               {"desc", text},
                               {"cd", integer},
                               {"prop", text},
                               {"num", integer},
                               {"ico", text},
                               {"buffId", integer}}};
    return table;
}

std::vector<const templateRow*> shopList(const Table& items, int64_t shopLv) {
    std::vector<const templateRow*> list;
    for (const auto& [id, row] : items.data) {
        // A good without a positive cost is not for sale. The level limit is inclusive, so a limit
        // of 3 is met at shop level 3.
        if (row.integer("cost") > 0 && row.integer("shop_lv_limit") <= shopLv) list.push_back(&row);
    }
    // The table is walked by ascending id and a stable sort keeps that order among equal costs; a
    // plain sort would not promise it.
    std::stable_sort(list.begin(), list.end(), [](const templateRow* a, const templateRow* b) {
        return a->integer("cost") < b->integer("cost");  // ids ascend within a cost
    });
    return list;
}

buyPrompt buyPromptOf(const templateRow& good, int64_t roomScore) {
    const int64_t cost = good.integer("cost");
    // A score equal to the cost is enough: 50 buys a good for 50, 49 does not.
    if (cost > roomScore) return {false, "空间积分不足(可通过开宝箱，给主播送礼获得)"};
    return {true, "是否确认消耗" + std::to_string(cost) + "空间积分购买？"};
}

std::vector<runningEffect> runningStrip(const std::vector<int64_t>& running) {
    struct held {
        const templateRow* good;
        const templateRow* buff;
    };
    // All goods are collected first, because whether one is outranked depends on the others,
    // including those later in `running`.
    std::vector<held> goods;
    for (const int64_t id : running) {
        const templateRow* good = gamedata::row("multiBattleItem", id);
        if (!good) {
            common::system::core::print("multiBattleItem has no good " + std::to_string(id) +
                                        " of a running effect; left out");
            continue;
        }
        const int64_t buffId = good->integer("buffId");
        // A good with `buffId` 0, or whose buff has no row, stays in the list without a buff and
        // is shown by its own item icon.
        goods.push_back({good, buffId ? gamedata::row("buff", buffId) : nullptr});
    }
    std::vector<runningEffect> strip;
    for (const held& entry : goods) {
        if (entry.buff) {
            // Within a buff group only the highest level shows: levels 1 and 3 leave the 3. The
            // comparison is strict, so equal levels all stay and an entry never outranks itself.
            const bool outranked = std::any_of(goods.begin(), goods.end(), [&](const held& other) {
                return other.buff && other.buff->integer("group") == entry.buff->integer("group") &&
                       other.buff->integer("level") > entry.buff->integer("level");
            });
            if (outranked) continue;
            strip.push_back(
                {entry.good, "buff_icon/iocn_buff_" + entry.buff->text("icon") + ".png"});
        } else {
            strip.push_back({entry.good, "item/icon_item_" + entry.good->text("ico") + ".png"});
        }
    }
    return strip;
}

int64_t goodsAtLevel(const Table& items, int64_t roomLv) {
    int64_t count = 0;
    for (const auto& [id, row] : items.data) {
        const int64_t limit = row.integer("shop_lv_limit");
        // Goods with limit 0 are not counted, though shopList may offer them, and the cost plays
        // no part. Limits 0, 1, 2 and 5 at room level 2 count as 2.
        if (limit > 0 && limit <= roomLv) ++count;
    }
    return count;
}

}  // namespace common::template_::data::multiBattleItem
