/*
 * Builds test tables by passing the schema and records straight to the shared support helper.
 */
#include "common/template/countLv_fixture.h"

#include "support/table_rows.h"

#include <string>


namespace formulasupport {

using namespace common::template_;

std::unique_ptr<Table> table(const Schema& schema, const Json& rows) {
    return support::tableFromObjects(schema, rows);
}

}  // namespace formulasupport
