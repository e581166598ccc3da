// Table utilities: deep copy, dump and count of records. Records that share parts or refer to
// themselves are tables of shared nodes (Table), which keep their sharing and cycles when copied
// and print each record once; JSON values have no sharing and are plain values. No state.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json.h"

namespace common::util::table {

struct Table;
using TableRef = std::shared_ptr<Table>;

// A value of a record: absent, boolean, number, text or another record.
using Value = std::variant<std::monostate, bool, double, std::string, TableRef>;
// A key of a record: a number or a text.
using Key = std::variant<double, std::string>;

// Records that refer to themselves (or to each other in a ring) keep each other alive until an
// entry of the ring is cleared; whoever builds such a record breaks the ring when done with it.
struct Table {
    std::vector<std::pair<Key, Value>> entries;  // in the order they were set
    // The type behaviour shared by a record and its copies (a data-table row answers its fields).
    std::shared_ptr<const void> behaviour;

    const Value* get(const Key& key) const;
    // Sets or replaces the key's value; an absent value removes the entry.
    void set(const Key& key, Value value);
};

TableRef makeTable();

// A value that is not a record is returned unchanged; a record is copied deeply, a record met
// twice is copied once, so the copy keeps the sharing and the cycles of the original.
Value cloneTable(const Value& value);
TableRef cloneTable(const TableRef& record);
inline Json cloneTable(const Json& value) { return value; }

// One level, without the type behaviour.
TableRef shallowCloneTable(const TableRef& record);

// The number of entries, all keys counted.
std::size_t getTableSize(const TableRef& record);
std::size_t getTableSize(const Json& value);

// Prints a dump of the record: each entry as "+key [value]" or "+key" and the dump of its record,
// a record met again as "+key {path}". A dump whose items pass 20,000 bytes is not printed.
void printTable(const Value& value);
void printTable(const Json& value);

// The dump that printTable prints, or nothing when it is too long.
std::optional<std::string> dumpTable(const TableRef& record);

// A JSON value as a table of nodes (objects and arrays become records; arrays keyed from 1).
Value fromJson(const Json& value);

}  // namespace common::util::table
