#include "common/template/data/vip.h"

namespace common::template_::data::vip {

const Schema& schema() {
    static const Schema table{
        "vip",
        {"id", "lv", "exp", "title", "deductExp", "consumption", "effect", "reward", "firstRandom",
         "colorType", "goldBuyCnt", "srteng", "copyUp", "rewardForOne"}};
    return table;
}

}  // namespace common::template_::data::vip
