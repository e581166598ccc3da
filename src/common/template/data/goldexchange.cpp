#include "common/template/data/goldexchange.h"

namespace common::template_::data::goldexchange {

const Schema& schema() {
    static const Schema table{"goldexchange", {"id", "diamond", "gold"}};
    return table;
}

}  // namespace common::template_::data::goldexchange
