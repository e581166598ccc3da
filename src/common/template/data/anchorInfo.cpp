#include "common/template/data/anchorInfo.h"

namespace common::template_::data::anchorInfo {

const Schema& schema() {
    static const Schema table{"anchorInfo", {"id", "name", "height", "weight", "info"}};
    return table;
}

}  // namespace common::template_::data::anchorInfo
