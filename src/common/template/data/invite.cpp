#include "common/template/data/invite.h"

namespace common::template_::data::invite {

const Schema& schema() {
    static const Schema table{"invite", {"id", "type", "limitTime", "lv", "rewardList"}};
    return table;
}

}  // namespace common::template_::data::invite
