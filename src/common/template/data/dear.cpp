/*
 * Lays out the intimacy table and leaves the check of its `exp` thresholds to levelCurveFault.
 */
#include "common/template/data/dear.h"

namespace common::template_::data::dear {

const Schema& schema() {
    using enum FieldType;
    // Built on the first call and kept for the whole run, so callers may hold on to the returned
    // reference.
    static const Schema table{"dear",
                              {{"id", integer},
                               {"lv", integer},
                               {"exp", integer},
                               {"open_lv", integer},
                               {"open_slot", integer},
                               {"tired_add", integer},
                               {"open_skill", integer}},
                              [](const Table& rows) { return levelCurveFault(rows, "exp"); }};
    return table;
}

}  // namespace common::template_::data::dear
