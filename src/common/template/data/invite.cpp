#include "common/template/data/invite.h"

namespace common::template_::data::invite {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"invite",
                              {{"id", integer},
                               {"type", integer},
                               {"limitTime", integer},
                               {"lv", integer},
                               {"rewardList", text}}};
    return table;
}

}  // namespace common::template_::data::invite
