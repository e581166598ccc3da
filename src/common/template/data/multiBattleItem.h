// The team dungeon's collectables (1, 2) and shop goods (100-117), read through the data root as
// "multiBattleItem". Here too: the dungeon shop's list and its two texts, the strip of running
// effects and the count of goods the room level popup names. Ids of bought effects without a row
// are printed and left out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::multiBattleItem {

// The table's fields in position order.
const Schema& schema();

// The goods offered at a shop level: `cost` > 0 and `shop_lv_limit` at most the level, by cost
// and then by id.
std::vector<const templateRow*> shopList(const Table& items, int64_t shopLv);
// A tap on a good: "空间积分不足(可通过开宝箱，给主播送礼获得)" when its cost exceeds the room
// score held, else the question "是否确认消耗" + cost + "空间积分购买？"; affordable says which.
struct buyPrompt {
    bool affordable = false;
    std::string text;
};
buyPrompt buyPromptOf(const templateRow& good, int64_t roomScore);

// The strip of running effects, from the ids of the running goods in the order given: a good with
// a buff is left out while another running good has a buff of the same `group` at a higher
// `level`. Each shown good's icon: the buff's "buff_icon/iocn_buff_<icon>.png", else the good's
// "item/icon_item_<ico>.png".
struct runningEffect {
    const templateRow* good = nullptr;
    std::string icon;
};
std::vector<runningEffect> runningStrip(const std::vector<int64_t>& running);

// The goods the room level popup counts: 0 < `shop_lv_limit` <= the room level.
int64_t goodsAtLevel(const Table& items, int64_t roomLv);

}  // namespace common::template_::data::multiBattleItem
