#include "common/template/data/teachingEvent.h"

namespace common::template_::data::teachingEvent {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"teachingEvent",
                              {{"id", integer},
                               {"name", text},
                               {"trigger", integer},
                               {"limitType", integer},
                               {"limitNum", integer},
                               {"group", integer},
                               {"endEvent", integer}}};
    return table;
}

}  // namespace common::template_::data::teachingEvent
