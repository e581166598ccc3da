#include "common/template/data/randomGift.h"

namespace common::template_::data::randomGift {

const Schema& schema() {
    static const Schema table{"randomGift", {"id", "groupId", "start", "name", "itemId", "num"}};
    return table;
}

}  // namespace common::template_::data::randomGift
