#include "common/template/data/roomTask.h"

namespace common::template_::data::roomTask {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"roomTask",
                              {{"id", integer},
                               {"name", text},
                               {"type", integer},
                               {"require_num", integer},
                               {"require_id", integer},
                               {"time", integer},
                               {"reward_type", integer},
                               {"reward_num", integer},
                               {"exp", integer}}};
    return table;
}

}  // namespace common::template_::data::roomTask
