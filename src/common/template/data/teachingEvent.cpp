#include "common/template/data/teachingEvent.h"

namespace common::template_::data::teachingEvent {

const Schema& schema() {
    static const Schema table{
        "teachingEvent", {"id", "name", "trigger", "limitType", "limitNum", "group", "endEvent"}};
    return table;
}

}  // namespace common::template_::data::teachingEvent
