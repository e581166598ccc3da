#include "common/template/data/vip.h"

namespace common::template_::data::vip {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"vip",
                              {{"id", integer},
                               {"lv", integer},
                               {"exp", integer},
                               {"title", text},
                               {"deductExp", integer},
                               {"consumption", integer},
                               {"effect", text},
                               {"reward", integer},
                               {"firstRandom", integer},
                               {"colorType", integer},
                               {"goldBuyCnt", integer},
                               {"srteng", text},
                               {"copyUp", integer},
                               {"rewardForOne", integer}}};
    return table;
}

}  // namespace common::template_::data::vip
