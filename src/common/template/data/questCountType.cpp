#include "common/template/data/questCountType.h"

namespace common::template_::data::questCountType {

const Schema& schema() {
    static const Schema table{"questCountType", {"id", "desc", "cnt", "png", "showInfo"}};
    return table;
}

}  // namespace common::template_::data::questCountType
