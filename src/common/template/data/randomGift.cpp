#include "common/template/data/randomGift.h"

namespace common::template_::data::randomGift {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"randomGift",
                              {{"id", integer},
                               {"groupId", integer},
                               {"start", integer},
                               {"name", text},
                               {"itemId", integer},
                               {"num", integer}}};
    return table;
}

}  // namespace common::template_::data::randomGift
