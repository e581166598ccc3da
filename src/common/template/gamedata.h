// The data root and the secondary index. Every unit reaches the data tables through here: a
// table by name (nothing for a name that is not registered), a row by table and id. The first ask
// loads the 55 tables (common/template/data/gametemplate.h) and then builds the index; the starts
// of the client and of the battle server call load() themselves and refuse to go on when it fails.
//
// The secondary index groups a table's rows by the value of one field, per index group 1, 2 or 3
// as the configuration units dataindex1conf..dataindex3conf name them. Its failures are loud: an
// invalid group, a configured field missing from a row, or a query for a pair no group indexes
// stop the operation, print the error and give it back.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/data/gametemplate.h"
#include "common/template/templateRow.h"

namespace common::template_::gamedata {

// The root: data()["badge"] is the badge table (or nothing), data()["badge"]->find(12) a row.
struct DataRoot {
    const Table* operator[](std::string_view name) const;
};
const DataRoot& data();

const Table* table(std::string_view name);
const templateRow* row(std::string_view tableName, int64_t id);

// Loads the tables and builds the index; false (printed) when a data file is unsound.
bool load(std::string* error = nullptr);

// The secondary index.
bool checkIndex(const Json& group, std::string* error = nullptr);
bool createSingleTableIndex(std::string_view tableName, const Json& group,
                            std::string_view fieldName, std::string* error = nullptr);
bool createDataIndex(const Json& group, std::string* error = nullptr);
bool createAllIndex(std::string* error = nullptr);
// The rows of tableName whose fieldName equals value, in ascending id order (empty when none);
// nothing when no group indexes that pair.
std::optional<std::vector<const templateRow*>> getIndexedData(std::string_view tableName,
                                                              std::string_view fieldName,
                                                              const Json& value,
                                                              std::string* error = nullptr);

// Replaces one group's configuration (tests); reset() restores the shipped ones.
void setIndexConf(int group, std::map<std::string, std::string, std::less<>> conf);

// Drops the built indexes, restores the configuration and empties the tables, so that the next
// ask loads again.
void reset();

}  // namespace common::template_::gamedata
