// The growth fund's steps, read through the data root as "financing", and the fund list built
// from them: the player's `financing` is 0 while the fund is not bought, then the step to claim
// next. Claims go in step order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::financing {

// The table's fields in position order.
const Schema& schema();

// What a step's line carries: no button (fund not bought, or the level not reached), "已领取"
// (steps below `financing`) or the claim button.
enum class button { none, claimed, claim };
struct stepLine {
    const templateRow* step = nullptr;
    std::string need;      // "玩家达到" + `lvNeed` + "级"
    std::string diamonds;  // "×" + `diamond`
    std::string crystals;  // "×" + `coupe`
    button shown = button::none;
};
std::vector<stepLine> fundList(const Table& steps, int64_t financing, int64_t playerLv);

// Pressing the claim button of a step: nothing when the step is the one to claim (the caller
// sends `getFinancingReward`), else "请先领取之前的奖励".
std::optional<std::string> claimRefusal(int64_t stepId, int64_t financing);

}  // namespace common::template_::data::financing
