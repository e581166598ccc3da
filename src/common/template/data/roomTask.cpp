#include "common/template/data/roomTask.h"

namespace common::template_::data::roomTask {

const Schema& schema() {
    static const Schema table{"roomTask",
                              {"id", "name", "type", "require_num", "require_id", "time",
                               "reward_type", "reward_num", "exp"}};
    return table;
}

}  // namespace common::template_::data::roomTask
