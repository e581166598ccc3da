// The reader of the data-table files: one JSON file per table, "data/<table>.json", looked up in
// the writable folder first (installed updates) and then in the packaged resources; an installed
// copy that is refused is set aside and the packaged one read instead. A file is
//   {"fields": ["id", ...], "rows": [[1, ...], ...]}
// with numbers as JSON numbers and texts as JSON strings, and no other top-level member. The file's
// field list must be the table's own, in the same order; every row holds exactly one value per
// field, each of the field's declared type, the first a positive whole id that no other row
// repeats. The whole file is checked before a table is built from it: anything else refuses the
// file with an error that names the file, and the row and field where there is one, so no table
// is ever half-read.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/templateRow.h"

namespace common::template_ {

// What a field holds. integer: a JSON number that is a whole number within ±2^53 (12.0 is the
// whole number 12; 12.5 and 1e23 are refused); number: any JSON number; text: a JSON string,
// which is also the type of every list-valued or id text ("1,2|3", "2028").
enum class FieldType { integer, number, text };

struct Field {
    std::string_view name;
    FieldType type;
    // A field reads as its name, so code that walks a schema's fields as names keeps doing so.
    operator std::string_view() const { return name; }
};

// What a whole-table check found wrong: the row by its id (0: no one row, such as a missing first
// row), the field and why.
struct TableFault {
    int64_t id = 0;
    std::string field;
    std::string why;
};
// A check of the rows together (a curve that must rise, a reference to another row of the same
// table). It runs after every value has passed its field's type, on the table about to be
// installed; a fault refuses the file like any other.
using TableCheck = std::function<std::optional<TableFault>(const Table&)>;

// What a table unit declares: the table's name, its fields in position order and, where the rows
// must agree with each other, the check of the whole table.
struct Schema {
    std::string_view name;
    std::vector<Field> fields;
    TableCheck check = nullptr;
};

// The common check of a level curve: ids run 1, 2, 3 ... without a gap, the threshold field is 0
// in row 1 and strictly higher in every later row.
std::optional<TableFault> levelCurveFault(const Table& table, std::string_view field);
// The fault "field: names no row id" when id has no row of the table, else nothing.
std::optional<TableFault> missingRowFault(const Table& table, const templateRow& row,
                                          std::string_view field, int64_t id);
// The rows whose whole-number field equals value, in ascending id order.
std::vector<const templateRow*> rowsWhere(const Table& table, std::string_view field,
                                          int64_t value);
// The fault when the ids do not run 1, 2, 3 ... without a gap (a reader that picks a row by a
// position from 1 to the row count needs every one); with `count`, the ids must be 1 to count.
std::optional<TableFault> gapFreeIdsFault(const Table& table, int64_t count = 0);
// The fault when a group's `nextId` chain does not follow its ids: in every group of `group`, each
// row's `nextId` is the group's next id, and 0 on its last row (readers play a group in id order
// and never follow the chain, so a chain that disagrees would mislead whoever edits the rows).
std::optional<TableFault> chainOrderFault(const Table& table, std::string_view group);

// "data/" + table + ".json", relative to the writable folder or the resources.
std::string dataFileName(std::string_view table);

// A new, empty table of the schema (field map filled, no rows).
std::unique_ptr<Table> emptyTable(const Schema& schema);

// Reads the text of one data file. fileLabel names the file in errors.
std::unique_ptr<Table> parseTable(const Schema& schema, std::string_view text,
                                  std::string_view fileLabel, std::string* error);

// Finds and reads the table's file: the installed copy (the writable folder's update files)
// first; when that copy is refused it is set aside (printed) and the packaged copy is read. On any
// fault of the packaged copy: nothing, and the error says why.
std::unique_ptr<Table> loadTable(const Schema& schema, std::string* error);

// Where an installed copy of the table would stand.
std::string installedCopyPath(std::string_view table);
// Sets the installed copy of the table aside (renamed with the time), printing why it is refused;
// false when there is no installed copy.
bool setAsideInstalledCopy(std::string_view table, const std::string& why);

}  // namespace common::template_
