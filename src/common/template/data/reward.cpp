#include "common/template/data/reward.h"

namespace common::template_::data::reward {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "reward",
        {{"id", integer}, {"name", text}, {"info", text}, {"itemList", text}, {"icon", text}}};
    return table;
}

}  // namespace common::template_::data::reward
