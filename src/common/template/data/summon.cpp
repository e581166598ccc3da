#include "common/template/data/summon.h"

namespace common::template_::data::summon {

const Schema& schema() {
    static const Schema table{"summon",
                              {"id", "name", "res", "positionHurt", "believer", "sounds"}};
    return table;
}

}  // namespace common::template_::data::summon
