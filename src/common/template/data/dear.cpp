#include "common/template/data/dear.h"

namespace common::template_::data::dear {

const Schema& schema() {
    static const Schema table{
        "dear", {"id", "lv", "exp", "open_lv", "open_slot", "tired_add", "open_skill"}};
    return table;
}

}  // namespace common::template_::data::dear
