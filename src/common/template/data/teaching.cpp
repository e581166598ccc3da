#include "common/template/data/teaching.h"

namespace common::template_::data::teaching {

const Schema& schema() {
    static const Schema table{
        "teaching",
        {"id", "name", "groupId", "pageId", "courseRes", "pngNum", "img", "content", "sound"}};
    return table;
}

}  // namespace common::template_::data::teaching
