/*
 * Describes the roleExp columns in a table built at the first call and has levelCurveFault check
 * the exp column.
 */
#include "common/template/data/roleExp.h"

namespace common::template_::data::roleExp {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"roleExp", {{"id", integer}, {"level", integer}, {"exp", integer}},
                              [](const Table& rows) { return levelCurveFault(rows, "exp"); }};
    return table;
}

}  // namespace common::template_::data::roleExp
