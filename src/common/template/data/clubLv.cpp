#include "common/template/data/clubLv.h"

namespace common::template_::data::clubLv {

const Schema& schema() {
    static const Schema table{"clubLv", {"id", "exp", "peopleNum", "vipNum", "pveTime", "buff"}};
    return table;
}

}  // namespace common::template_::data::clubLv
