#include "common/template/data/expContainer.h"

namespace common::template_::data::expContainer {

const Schema& schema() {
    static const Schema table{"expContainer", {"id", "lv", "expLimit", "gold"}};
    return table;
}

}  // namespace common::template_::data::expContainer
