#include "common/template/data/clubLv.h"

namespace common::template_::data::clubLv {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"clubLv",
                              {{"id", integer},
                               {"exp", integer},
                               {"peopleNum", integer},
                               {"vipNum", integer},
                               {"pveTime", integer},
                               {"buff", integer}}};
    return table;
}

}  // namespace common::template_::data::clubLv
