// The reader of the data-table files: one JSON file per table, "data/<table>.json", looked up in
// the writable folder first (installed updates) and then in the packaged resources. A file is
//   {"fields": ["id", ...], "rows": [[1, ...], ...]}
// with numbers as JSON numbers and texts as JSON strings. The file's field list must be the
// table's own, in the same order; every row holds exactly one value per field, the first a
// positive whole id that no other row repeats. Anything else refuses the whole file with an error
// that names the file and the row, so no table is ever half-read.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/templateRow.h"

namespace common::template_ {

// What a table unit declares: the table's name and its field names in position order.
struct Schema {
    std::string_view name;
    std::vector<std::string_view> fields;
};

// "data/" + table + ".json", relative to the writable folder or the resources.
std::string dataFileName(std::string_view table);

// A new, empty table of the schema (field map filled, no rows).
std::unique_ptr<Table> emptyTable(const Schema& schema);

// Reads the text of one data file. fileLabel names the file in errors.
std::unique_ptr<Table> parseTable(const Schema& schema, std::string_view text,
                                  std::string_view fileLabel, std::string* error);

// Finds and reads the table's file. On any fault: nothing, and the error says why.
std::unique_ptr<Table> loadTable(const Schema& schema, std::string* error);

}  // namespace common::template_
