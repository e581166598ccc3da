// The invitation program's reward tiers, read through the data root as "invite", and the
// invitation list built from them with the player's claims (`inviteList`, by the tier id's text).
// Tiers of type 0 are not listed; the server grants the rewards.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::invite {

// The table's fields in position order.
const Schema& schema();

struct tierLine {
    const templateRow* tier = nullptr;
    std::string title;  // "邀请好友并成功输入邀请码" (type 1), "使用您邀请码的好友" (type 2)
    std::string levelText;  // "达到" + `lv` + "级" on type 2, else ""
    std::string limitText;  // "(限定领取" + `limitTime` + "次)"
    bool allClaimed = false;
    std::string claimedText;       // "已领取" + n + "次" while not all claimed
    std::vector<int64_t> rewards;  // the bundles of `rewardList`
};
// Tiers of type 1 and 2 in id order; n is the claims of the tier, 0 when absent.
std::vector<tierLine> tierList(const Table& tiers, const std::map<std::string, int64_t>& claims);

}  // namespace common::template_::data::invite
