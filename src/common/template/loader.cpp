/*
 * Turns the JSON text of a data file into a Table, or into a null pointer with a reason. loadTable
 * picks the file, readTable fetches its text, and parseTable checks the layout, then each value
 * through fitted, then the finished table through the schema's own check. The fault functions
 * further down are building blocks for such checks: they walk the rows in ascending id order and
 * return the first disagreement they meet. Faults carry row ids, which parseTable translates back
 * into row numbers of the file.
 */
#include "common/template/loader.h"

#include <sys/stat.h>

#include <cmath>
#include <map>

#include "common/system/core.h"
#include "common/template/listtext.h"
#include "platform/engine/fileutils.h"

namespace common::template_ {
namespace {

// Returns the null table itself, so a caller can refuse in one statement. A null error pointer
// merely loses the reason.
std::unique_ptr<Table> fail(std::string* error, std::string_view file, const std::string& what) {
    if (error) *error = "data file " + std::string(file) + ": " + what;
    return nullptr;
}

// A number as printed lines show it ("12.7", "1e+23").
std::string shown(const Json& number) {
    // An integer is printed from its own digits, as going through a double could change those
    // beyond 2^53.
    if (number.is_number_integer()) return number.dump();
    return common::system::core::numberText(number.get<double>());
}

// The value of one field checked against the field's type, or nothing with the reason. An integer
// field's whole number comes back as a JSON integer (12.0 as 12), so every reader sees one kind.
// Only numbers are shown in a reason (a scalar's text is short); a text never is.
std::optional<Json> fitted(FieldType type, const Json& value, std::string& why) {
    // Booleans, nulls, lists and objects stop here, so the code below has just numbers and texts
    // to tell apart.
    if (!value.is_number() && !value.is_string()) {
        why = "neither a number nor a text";
        return std::nullopt;
    }
    // The reader keeps whole-number literals of any size so that they are refused here, by row and
    // field.
    if (!platform::integerFits(value)) {
        why = shown(value) + " is a whole number beyond 2^53";
        return std::nullopt;
    }
    switch (type) {
        case FieldType::text:
            if (value.is_string()) return value;
            why = "the number " + shown(value) + " where a text belongs";
            return std::nullopt;
        case FieldType::number:
            if (value.is_number()) return value;
            why = "a text where a number belongs";
            return std::nullopt;
        // Leaves the switch for the whole-number steps below; the other two types have returned by
        // then.
        case FieldType::integer:
            break;
    }
    if (value.is_string()) {
        why = "a text where a whole number belongs";
        return std::nullopt;
    }
    if (value.is_number_integer()) return value;
    const double number = value.get<double>();
    // 12.0 becomes the integer 12. For a refused number the floor picks the wording: 12.5 differs
    // from its floor and is not whole, while 1e23 equals its floor and is therefore too large.
    if (const std::optional<int64_t> whole = listtext::wholeOf(number)) return Json(*whole);
    why = shown(value) + (std::floor(number) == number ? " is a whole number beyond 2^53"
                                                       : " is not a whole number");
    return std::nullopt;
}

}  // namespace

std::string dataFileName(std::string_view table) { return "data/" + std::string(table) + ".json"; }

std::unique_ptr<Table> emptyTable(const Schema& schema) {
    auto table = std::make_unique<Table>();
    table->name = std::string(schema.name);
    for (const Field& field : schema.fields) table->indexList.add(field.name);
    return table;
}

// Works from the outside in: top-level members, field list, rows, whole-table check. Each stage
// relies on the one before, and every refusal returns before the table is handed over, so the
// caller gets a complete table or none.
std::unique_ptr<Table> parseTable(const Schema& schema, std::string_view text,
                                  std::string_view fileLabel, std::string* error) {
    // The reader bounds the depth and the whole numbers; what it gives back is at most a few
    // levels deep, so nothing below copies or prints an unbounded value.
    std::string why;
    const std::optional<Json> read =
        platform::readJson(text, why, platform::kMaxJsonDepth, platform::BigIntegers::keep);
    if (!read) return fail(error, fileLabel, why);
    const Json& document = *read;
    if (!document.is_object()) return fail(error, fileLabel, "not a JSON object");
    std::size_t member = 0;
    for (auto entry = document.begin(); entry != document.end(); ++entry) {
        ++member;
        // The stray member is reported by its number in this walk, which keeps its key, a text of
        // any length, out of the message.
        if (entry.key() != "fields" && entry.key() != "rows") {
            return fail(error, fileLabel,
                        "top-level member " + std::to_string(member) +
                            " is neither \"fields\" nor \"rows\"");
        }
    }

    const auto fields = document.find("fields");
    if (fields == document.end() || !fields->is_array()) {
        return fail(error, fileLabel, "no \"fields\" list");
    }
    // Compared before the names, so that indexing the list by the schema's positions below stays
    // in range.
    if (fields->size() != schema.fields.size()) {
        return fail(error, fileLabel,
                    "declares " + std::to_string(fields->size()) + " fields, the table has " +
                        std::to_string(schema.fields.size()));
    }
    for (std::size_t i = 0; i < schema.fields.size(); ++i) {
        const Json& name = (*fields)[i];
        // The string test has to come first, since get_ref throws on a value of another type.
        // Equal order matters as well: row values are later matched to schema fields by position
        // alone.
        if (!name.is_string() || name.get_ref<const std::string&>() != schema.fields[i].name) {
            return fail(error, fileLabel,
                        "field " + std::to_string(i + 1) + " is not \"" +
                            std::string(schema.fields[i].name) + "\"");
        }
    }
    const auto rows = document.find("rows");
    if (rows == document.end() || !rows->is_array()) {
        return fail(error, fileLabel, "no \"rows\" list");
    }

    std::unique_ptr<Table> table = emptyTable(schema);
    std::map<int64_t, std::size_t> rowOfId;  // id -> row number, to name the first holder
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const std::string where = "row " + std::to_string(i + 1);
        const Json& values = (*rows)[i];
        if (!values.is_array()) return fail(error, fileLabel, where + ": not a list of values");
        // Tested ahead of the count, so an empty row is reported as having no id and not as having
        // 0 values.
        if (values.empty()) return fail(error, fileLabel, where + ": no id");
        if (values.size() != schema.fields.size()) {
            return fail(error, fileLabel,
                        where + ": has " + std::to_string(values.size()) +
                            " values, the table declares " + std::to_string(schema.fields.size()) +
                            " fields");
        }
        std::vector<Json> checked;
        checked.reserve(values.size());
        for (std::size_t j = 0; j < values.size(); ++j) {
            // values[j] belongs to schema.fields[j] because the field list and the row length have
            // both been matched to the schema.
            std::optional<Json> value = fitted(schema.fields[j].type, values[j], why);
            if (!value) {
                return fail(error, fileLabel,
                            where + ", field " + std::string(schema.fields[j].name) + ": " + why);
            }
            checked.push_back(std::move(*value));
        }
        // The values are moved into the row, so checked must not be read after this. newRow can
        // still refuse them, with its reason in why.
        std::optional<templateRow> row = newRow(*table, std::move(checked), &why);
        if (!row) return fail(error, fileLabel, where + ": " + why);
        const int64_t id = row->id();
        // Without this test emplace would keep the first row and silently drop the second. If rows
        // 3 and 7 both hold id 12, the reason reads "row 7: id 12 repeats row 3".
        if (const auto first = rowOfId.find(id); first != rowOfId.end()) {
            return fail(error, fileLabel,
                        where + ": id " + std::to_string(id) + " repeats row " +
                            std::to_string(first->second));
        }
        rowOfId.emplace(id, i + 1);
        table->data.emplace(id, std::move(*row));
    }
    // Runs once all rows are in, as the check may compare any row with any other.
    if (schema.check) {
        if (const std::optional<TableFault> fault = schema.check(*table)) {
            std::string where;
            // The check knows ids, whereas someone editing the file looks for rows, so the id is
            // looked up here. An id that no row holds, such as 0, leaves just the field name, or
            // nothing, before the reason.
            if (const auto row = rowOfId.find(fault->id); row != rowOfId.end()) {
                where = "row " + std::to_string(row->second) + " (id " + std::to_string(fault->id) +
                        ")";
                if (!fault->field.empty()) where += ", field " + fault->field;
                where += ": ";
            } else if (!fault->field.empty()) {
                where = "field " + fault->field + ": ";
            }
            return fail(error, fileLabel, where + fault->why);
        }
    }
    return table;
}

// One pass with two memories: the id that must come next and the value of the level before.
// Thresholds 0, 100, 100 fail at id 3 with "100 does not rise above level 2's 100".
std::optional<TableFault> levelCurveFault(const Table& table, std::string_view field) {
    const std::string name(field);
    int64_t expected = 1;
    int64_t previous = 0;
    for (const auto& [id, row] : table.data) {
        // Checked before the values: once it passes, id - 1 is the row just visited and previous
        // holds its value. Ids 1, 2, 4 stop at 4 with level 3 missing.
        if (id != expected) {
            const std::string gap = expected == 1 ? "the first level is " + std::to_string(id)
                                                  : "level " + std::to_string(expected) +
                                                        " is missing before " + std::to_string(id);
            return TableFault{id, "id", gap};
        }
        const int64_t value = row.integer(field);
        if (id == 1 && value != 0) {
            return TableFault{id, name, std::to_string(value) + " where level 1 starts at 0"};
        }
        if (id > 1 && value <= previous) {
            return TableFault{id, name,
                              std::to_string(value) + " does not rise above level " +
                                  std::to_string(id - 1) + "'s " + std::to_string(previous)};
        }
        previous = value;
        ++expected;
    }
    // expected moves on with each row, so 1 here means the table is empty. There is no row to
    // name, hence id 0.
    if (expected == 1) return TableFault{0, "", "no levels"};
    return std::nullopt;
}

// The fault names the row holding the reference, not the absent one. An id of 0 gets no special
// treatment, so a caller whose field uses 0 for "none" must test for that first.
std::optional<TableFault> missingRowFault(const Table& table, const templateRow& row,
                                          std::string_view field, int64_t id) {
    if (table.find(id)) return std::nullopt;
    return TableFault{row.id(), std::string(field), "names no row " + std::to_string(id)};
}

// The pointers lead into the table's own rows, so they are valid no longer than the table and
// those rows are.
std::vector<const templateRow*> rowsWhere(const Table& table, std::string_view field,
                                          int64_t value) {
    std::vector<const templateRow*> found;
    for (const auto& [id, row] : table.data) {
        if (row.integer(field) == value) found.push_back(&row);
    }
    return found;
}

std::optional<TableFault> gapFreeIdsFault(const Table& table, int64_t count) {
    int64_t expected = 1;
    for (const auto& [id, row] : table.data) {
        // Comes before the gap test, so with count 3 the ids 1, 2, 3, 5 are reported as "5 is
        // beyond 3" and not as a missing 4.
        if (count > 0 && id > count) {
            return TableFault{id, "id", std::to_string(id) + " is beyond " + std::to_string(count)};
        }
        if (id != expected) {
            return TableFault{
                id, "id",
                "id " + std::to_string(expected) + " is missing before " + std::to_string(id)};
        }
        ++expected;
    }
    // Catches ids that stop early: 1 and 2 with count 3 leave expected at 3, giving "ids end at 2,
    // 3 wanted". With count 0 an empty table passes.
    if (count > 0 && expected <= count) {
        return TableFault{0, "id",
                          "ids end at " + std::to_string(expected - 1) + ", " +
                              std::to_string(count) + " wanted"};
    }
    return std::nullopt;
}

std::optional<TableFault> chainOrderFault(const Table& table, std::string_view group) {
    std::map<int64_t, const templateRow*> lastOfGroup;  // rows come in ascending ids
    for (const auto& [id, row] : table.data) {
        const int64_t key = row.integer(group);
        // The map holds the latest row seen of each group, so groups may be interleaved. If one
        // group has ids 1, 2 and 5, row 1 must point to 2 and row 2 to 5.
        if (const auto last = lastOfGroup.find(key); last != lastOfGroup.end()) {
            if (last->second->integer("nextId") != id) {
                return TableFault{last->second->id(), "nextId",
                                  std::to_string(last->second->integer("nextId")) +
                                      " where the group's next line is " + std::to_string(id)};
            }
        }
        lastOfGroup[key] = &row;
    }
    // Which row is a group's last is known only after the full walk, so the closing 0 is checked
    // separately.
    for (const auto& [key, last] : lastOfGroup) {
        if (last->integer("nextId") != 0) {
            return TableFault{
                last->id(), "nextId",
                std::to_string(last->integer("nextId")) + " on the group's last line, 0 wanted"};
        }
    }
    return std::nullopt;
}

namespace {

std::unique_ptr<Table> readTable(const Schema& schema, const std::string& path,
                                 std::string* error) {
    const std::optional<std::string> text = platform::engine::readFile(path);
    if (!text) return fail(error, path, "cannot be read");
    return parseTable(schema, *text, path, error);
}

}  // namespace

// Only looked at: a start without an update folder makes no writable folder for it.
std::string installedCopyPath(std::string_view table) {
    // Nothing is put between the two parts, so the folder name has to end in its own separator.
    return platform::engine::writableFolderName() + "update/" + dataFileName(table);
}

bool setAsideInstalledCopy(std::string_view table, const std::string& why) {
    const std::string installed = installedCopyPath(table);
    struct stat info {};
    // lstat looks at the entry itself and does not follow a link, so a link whose target is gone
    // still counts as an installed copy.
    if (::lstat(installed.c_str(), &info) != 0) return false;
    const std::optional<std::string> aside = platform::engine::setAside(installed);
    // Not moved, it is refused again at the next start; the packaged copy serves this one.
    common::system::core::print("the installed copy of the data table " + std::string(table) +
                                " is refused (" + why + "); " +
                                (aside ? "set aside as " + *aside
                                       : std::string("it cannot be moved aside")) +
                                "; the packaged copy is loaded");
    // True says that a copy was there and was refused, even when it could not be moved.
    return true;
}

std::unique_ptr<Table> loadTable(const Schema& schema, std::string* error) {
    const std::string name = dataFileName(schema.name);
    // An installed copy that is refused must not stop every later start: the packaged copy of the
    // table serves instead, and the refused file is kept aside for whoever looks into it.
    if (const std::string installed = installedCopyPath(schema.name);
        platform::engine::isFileExist(installed)) {
        // The installed copy's reason goes to its own string and is printed, so error describes
        // nothing but a fault of the packaged copy.
        std::string why;
        // The first table that parses is returned at once; a refused copy falls through to the
        // packaged file, as does an absent one.
        if (std::unique_ptr<Table> table = readTable(schema, installed, &why)) return table;
        setAsideInstalledCopy(schema.name, why);
    }
    const std::string packaged = platform::engine::resourceRoot() + name;
    // Tested apart from reading, so an absent file is reported as "missing" under its short name
    // and an unreadable one as "cannot be read" under its full path.
    if (!platform::engine::isFileExist(packaged)) return fail(error, name, "missing");
    return readTable(schema, packaged, error);
}

}  // namespace common::template_
