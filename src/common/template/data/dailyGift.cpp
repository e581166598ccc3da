#include "common/template/data/dailyGift.h"

namespace common::template_::data::dailyGift {

const Schema& schema() {
    static const Schema table{"dailyGift", {"id", "month", "day", "rewardId"}};
    return table;
}

}  // namespace common::template_::data::dailyGift
