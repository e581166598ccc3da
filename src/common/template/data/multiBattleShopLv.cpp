/*
 * Declares a two-column level table and hands its load check to the shared `levelCurveFault`,
 * pointed at the `exp` column.
 */
#include "common/template/data/multiBattleShopLv.h"

namespace common::template_::data::multiBattleShopLv {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattleShopLv",
                              {{"id", integer}, {"exp", integer}},
                              [](const Table& rows) { return levelCurveFault(rows, "exp"); }};
    return table;
}

}  // namespace common::template_::data::multiBattleShopLv
