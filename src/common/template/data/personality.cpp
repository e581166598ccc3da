#include "common/template/data/personality.h"

namespace common::template_::data::personality {

const Schema& schema() {
    static const Schema table{"personality", {"id", "name", "desc"}};
    return table;
}

}  // namespace common::template_::data::personality
