#include "common/template/data/quest.h"

namespace common::template_::data::quest {

const Schema& schema() {
    static const Schema table{
        "quest",
        {"id", "name", "timeType", "timeParam", "countType", "countParam", "rewardId", "desc",
         "finishCnt", "showFinishCnt", "preQuest", "activity", "png", "text"}};
    return table;
}

}  // namespace common::template_::data::quest
