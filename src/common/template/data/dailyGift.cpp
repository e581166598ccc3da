#include "common/template/data/dailyGift.h"

namespace common::template_::data::dailyGift {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "dailyGift",
        {{"id", integer}, {"month", integer}, {"day", integer}, {"rewardId", integer}}};
    return table;
}

}  // namespace common::template_::data::dailyGift
