/*
 * Declares the field list of a table and gives it no check of its own, so links such as `finishId`
 * and `plotId` are not tested here.
 */
#include "common/template/data/openFunction.h"

namespace common::template_::data::openFunction {

const Schema& schema() {
    using enum FieldType;
    // Built at the first call and shared by reference afterwards; the entries must keep the order
    // of the table's columns.
    static const Schema table{"openFunction",
                              {{"id", integer},
                               {"name", text},
                               {"FunctionId", integer},
                               {"limitType", integer},
                               {"limitNum", integer},
                               {"arrow", integer},
                               {"plotId", integer},
                               {"finishId", integer},
                               {"giftId", integer},
                               {"prompt", text}}};
    return table;
}

}  // namespace common::template_::data::openFunction
