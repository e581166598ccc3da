#include "common/template/data/reward.h"

namespace common::template_::data::reward {

const Schema& schema() {
    static const Schema table{"reward", {"id", "name", "info", "itemList", "icon"}};
    return table;
}

}  // namespace common::template_::data::reward
