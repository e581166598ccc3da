#include "common/template/data/event.h"

namespace common::template_::data::event {

const Schema& schema() {
    static const Schema table{
        "event",
        {"id", "groupId", "start", "name", "badgeId", "lv1", "roleId", "lv2", "fragmentDrop",
         "description", "optionsA", "answerA", "eventA", "optionsB", "answerB", "eventB"}};
    return table;
}

}  // namespace common::template_::data::event
