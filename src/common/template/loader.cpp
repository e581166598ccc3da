#include "common/template/loader.h"

#include "platform/engine/fileutils.h"

namespace common::template_ {
namespace {

std::unique_ptr<Table> fail(std::string* error, std::string_view file, const std::string& what) {
    if (error) *error = "data file " + std::string(file) + ": " + what;
    return nullptr;
}

}  // namespace

std::string dataFileName(std::string_view table) { return "data/" + std::string(table) + ".json"; }

std::unique_ptr<Table> emptyTable(const Schema& schema) {
    auto table = std::make_unique<Table>();
    table->name = std::string(schema.name);
    for (const std::string_view field : schema.fields) table->indexList.add(field);
    return table;
}

std::unique_ptr<Table> parseTable(const Schema& schema, std::string_view text,
                                  std::string_view fileLabel, std::string* error) {
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) return fail(error, fileLabel, "not JSON");
    if (!document.is_object()) return fail(error, fileLabel, "not a JSON object");

    const auto fields = document.find("fields");
    if (fields == document.end() || !fields->is_array()) {
        return fail(error, fileLabel, "no \"fields\" list");
    }
    if (fields->size() != schema.fields.size()) {
        return fail(error, fileLabel,
                    "declares " + std::to_string(fields->size()) + " fields, the table has " +
                        std::to_string(schema.fields.size()));
    }
    for (std::size_t i = 0; i < schema.fields.size(); ++i) {
        const Json& name = (*fields)[i];
        if (!name.is_string() || name.get_ref<const std::string&>() != schema.fields[i]) {
            return fail(error, fileLabel,
                        "field " + std::to_string(i + 1) + " is " + name.dump() +
                            ", the table has \"" + std::string(schema.fields[i]) + "\"");
        }
    }
    const auto rows = document.find("rows");
    if (rows == document.end() || !rows->is_array()) {
        return fail(error, fileLabel, "no \"rows\" list");
    }

    std::unique_ptr<Table> table = emptyTable(schema);
    std::map<int64_t, std::size_t> rowOfId;  // id -> row number, to name the first holder
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const std::string where = "row " + std::to_string(i + 1) + ": ";
        const Json& values = (*rows)[i];
        if (!values.is_array()) return fail(error, fileLabel, where + "not a list of values");
        if (values.empty()) return fail(error, fileLabel, where + "no id");
        std::string why;
        std::optional<templateRow> row = newRow(*table, values.get<std::vector<Json>>(), &why);
        if (!row) return fail(error, fileLabel, where + why);
        const int64_t id = row->id();
        if (const auto first = rowOfId.find(id); first != rowOfId.end()) {
            return fail(error, fileLabel,
                        where + "id " + std::to_string(id) + " repeats row " +
                            std::to_string(first->second));
        }
        rowOfId.emplace(id, i + 1);
        table->data.emplace(id, std::move(*row));
    }
    return table;
}

std::unique_ptr<Table> loadTable(const Schema& schema, std::string* error) {
    const std::string name = dataFileName(schema.name);
    const std::optional<std::string> path = platform::engine::fullPathForFilename(name);
    if (!path) return fail(error, name, "missing");
    const std::optional<std::string> text = platform::engine::readFile(*path);
    if (!text) return fail(error, *path, "cannot be read");
    return parseTable(schema, *text, *path, error);
}

}  // namespace common::template_
