/*
 * Lays out the player level table and hands its cumulative `exp` column to levelCurveFault for the
 * load check.
 */
#include "common/template/data/exp.h"

namespace common::template_::data::exp {

const Schema& schema() {
    using enum FieldType;
    // Built once on the first call; later calls return the same object.
    static const Schema table{"exp",
                              {{"id", integer},
                               {"lv", integer},
                               {"exp", integer},
                               {"active", integer},
                               {"friendsNum", integer},
                               {"open_slot", integer},
                               {"cost", integer}},
                              [](const Table& rows) { return levelCurveFault(rows, "exp"); }};
    return table;
}

}  // namespace common::template_::data::exp
