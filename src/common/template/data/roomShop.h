// The room shop's goods, read through the data root as "roomShop", and what the shop popup shows:
// a good's name and caption and the purchase question. The server's offer names goods by
// `templateId`; an id without a row is printed and the good left out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::roomShop {

// The table's fields in position order.
const Schema& schema();

// The good of a server record's `templateId`; nothing (printed) without a row.
const templateRow* goodOf(int64_t templateId);

// A good as the popup labels it: the badge's name with "幻神" (type 1), or the equipment's name
// with "装备合成材料" for a composition material (`group` 0) or else the piece's `desc` (type 2).
// Nothing (printed) when the badge or piece has no row or the type is neither.
struct goodLabel {
    std::string name;
    std::string caption;
};
std::optional<goodLabel> labelOf(const templateRow& good);

// A purchase: the chosen counts by good. With nothing chosen, "请选择需要购买的商品"; else
// "是否确认花费" + the sum of `cost` × count + "空间积分购买？" and the two lists the room
// action `roomShopBuy` sends. Goods without a row are printed and left out.
struct choice {
    int64_t templateId = 0;
    int64_t count = 0;
};
struct purchase {
    bool chosen = false;
    int64_t total = 0;
    std::string text;
    std::vector<int64_t> ids;
    std::vector<int64_t> counts;
};
purchase purchaseOf(const std::vector<choice>& choices);

}  // namespace common::template_::data::roomShop
