/*
 * Checks the tier table for gap-free ids and builds the invitation list by joining each listed
 * tier with the player's claim count. The lines point into the table given, so that table must
 * outlive them.
 */
#include "common/template/data/invite.h"

#include "common/template/listtext.h"

namespace common::template_::data::invite {

namespace {
// The readers walk the rows by position from 1 (the screens' lines, buttons and tickets).
constexpr int64_t rowCount = 10;
}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"invite",
                              {{"id", integer},
                               {"type", integer},
                               {"limitTime", integer},
                               {"lv", integer},
                               {"rewardList", text}},
        [](const Table& rows) { return gapFreeIdsFault(rows, rowCount); }};
    return table;
}

std::vector<tierLine> tierList(const Table& tiers, const std::map<std::string, int64_t>& claims) {
    std::vector<tierLine> lines;
    for (const auto& [id, tier] : tiers.data) {
        const int64_t type = tier.integer("type");
        // Type 0, like every type besides 1 and 2, leaves no line.
        if (type != 1 && type != 2) continue;
        tierLine line;
        line.tier = &tier;
        line.title = type == 1 ? "邀请好友并成功输入邀请码" : "使用您邀请码的好友";
        if (type == 2) line.levelText = "达到" + std::to_string(tier.integer("lv")) + "级";
        const int64_t limit = tier.integer("limitTime");
        line.limitText = "(限定领取" + std::to_string(limit) + "次)";
        // The claims are keyed by the id as text, so tier 3 is looked up as "3".
        const auto found = claims.find(std::to_string(id));
        const int64_t claimed = found == claims.end() ? 0 : found->second;
        // With a limit of 3, two claims give "已领取2次", while a third sets allClaimed and leaves
        // claimedText empty. A limit of 0 counts as all claimed from the start.
        line.allClaimed = claimed >= limit;
        if (!line.allClaimed) line.claimedText = "已领取" + std::to_string(claimed) + "次";
        line.rewards = listtext::wholePieces(tier.text("rewardList"), ';');
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace common::template_::data::invite
