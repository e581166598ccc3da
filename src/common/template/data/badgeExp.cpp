/*
 * Builds the badgeExp table description on first use, with levelCurveFault judging the exp column
 * over all rows together.
 */
#include "common/template/data/badgeExp.h"

namespace common::template_::data::badgeExp {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"badgeExp",
                              {{"id", integer}, {"exp", integer}},
                              [](const Table& rows) { return levelCurveFault(rows, "exp"); }};
    return table;
}

}  // namespace common::template_::data::badgeExp
