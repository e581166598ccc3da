#include "common/template/data/event.h"

namespace common::template_::data::event {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"event",
                              {{"id", integer},
                               {"groupId", integer},
                               {"start", integer},
                               {"name", text},
                               {"badgeId", integer},
                               {"lv1", integer},
                               {"roleId", integer},
                               {"lv2", integer},
                               {"fragmentDrop", integer},
                               {"description", text},
                               {"optionsA", text},
                               {"answerA", text},
                               {"eventA", text},
                               {"optionsB", text},
                               {"answerB", text},
                               {"eventB", text}}};
    return table;
}

}  // namespace common::template_::data::event
