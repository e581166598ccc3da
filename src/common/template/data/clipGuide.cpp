#include "common/template/data/clipGuide.h"

namespace common::template_::data::clipGuide {

const Schema& schema() {
    static const Schema table{"clipGuide",
                              {"id", "groupId", "nextId", "prompt", "posx", "posy", "width",
                               "height", "adaptPos", "adaptSize", "chat"}};
    return table;
}

}  // namespace common::template_::data::clipGuide
