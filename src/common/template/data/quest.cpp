#include "common/template/data/quest.h"

namespace common::template_::data::quest {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"quest",
                              {{"id", integer},
                               {"name", text},
                               {"timeType", integer},
                               {"timeParam", text},
                               {"countType", integer},
                               {"countParam", text},
                               {"rewardId", integer},
                               {"desc", text},
                               {"finishCnt", integer},
                               {"showFinishCnt", integer},
                               {"preQuest", text},
                               {"activity", integer},
                               {"png", text},
                               {"text", text}}};
    return table;
}

}  // namespace common::template_::data::quest
