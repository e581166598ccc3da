#include "common/template/data/newPlot.h"

namespace common::template_::data::newPlot {

const Schema& schema() {
    static const Schema table{"newPlot", {"id", "groupId", "nextId", "img", "prompt", "name"}};
    return table;
}

}  // namespace common::template_::data::newPlot
