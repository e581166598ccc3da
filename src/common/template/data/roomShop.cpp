/*
 * Turns room shop rows into what the popup shows. labelOf follows a good's type and value into the
 * badge or equip table, while purchaseOf finds each chosen good through goodOf, adds up the cost
 * and composes the question. A missing row is printed and skipped, so one unknown id does not stop
 * the rest of a purchase.
 */
#include "common/template/data/roomShop.h"

#include "common/system/core.h"
#include "common/template/gamedata.h"

namespace common::template_::data::roomShop {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"roomShop",
                              {{"id", integer},
                               {"type", integer},
                               {"value", integer},
                               {"openLv", integer},
                               {"cost", integer},
                               {"count", text},
                               {"perference", integer},
                               {"desc", text}}};
    return table;
}

const templateRow* goodOf(int64_t templateId) {
    const templateRow* good = gamedata::row("roomShop", templateId);
    if (!good) {
        common::system::core::print("roomShop has no good " + std::to_string(templateId) +
                                    "; left out");
    }
    return good;
}

std::optional<goodLabel> labelOf(const templateRow& good) {
    const int64_t type = good.integer("type");
    // Any other type leaves table null, which skips the lookup and gives the message its second
    // form.
    const char* table = type == 1 ? "badge" : type == 2 ? "equip" : nullptr;
    const templateRow* named = table ? gamedata::row(table, good.integer("value")) : nullptr;
    if (!named) {
        common::system::core::print(
            "roomShop " + std::to_string(good.id()) + " names no " +
            (table ? std::string(table) : "table of type " + std::to_string(type)) + " row " +
            std::to_string(good.integer("value")));
        return std::nullopt;
    }
    if (type == 1) return goodLabel{named->text("name"), "幻神"};
    return goodLabel{named->text("name"),
                     named->integer("group") == 0 ? "装备合成材料" : named->text("desc")};
}

purchase purchaseOf(const std::vector<choice>& choices) {
    purchase bought;
    for (const choice& entry : choices) {
        // Skipped before the lookup, so a good left at 0 prints nothing even if its row is
        // missing.
        if (entry.count <= 0) continue;
        const templateRow* good = goodOf(entry.templateId);
        if (!good) continue;
        // Two at cost 30 and one at cost 50 make 110. ids and counts grow together, so equal
        // indexes belong to one good.
        bought.total += good->integer("cost") * entry.count;
        bought.ids.push_back(entry.templateId);
        bought.counts.push_back(entry.count);
    }
    // Judged by what survived: a selection whose rows are all missing asks the player to choose.
    bought.chosen = !bought.ids.empty();
    bought.text = bought.chosen ? "是否确认花费" + std::to_string(bought.total) + "空间积分购买？"
                                : "请选择需要购买的商品";
    return bought;
}

}  // namespace common::template_::data::roomShop
