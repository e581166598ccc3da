/*
 * Implements a record type that keeps its entries as an ordered list of key and value pairs, with
 * deep and shallow copies, conversion from JSON and a text dump as a tree. Records are held by
 * shared pointers and may refer to each other or to themselves, so the deep copy and the dump each
 * carry a map of the records already met. Storing nil through Table::set removes the key, and
 * fromJson relies on this for nulls.
 */
#include "common/util/table.h"

#include <map>

#include "common/system/core.h"

namespace common::util::table {
namespace {

namespace core = common::system::core;

// Counted in characters of item text, for each record with everything nested in it.
constexpr std::size_t kDumpLimit = 20'000;

std::string keyText(const Key& key) {
    if (const double* number = std::get_if<double>(&key)) return core::numberText(*number);
    return std::get<std::string>(key);
}

std::string valueText(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return "nil";
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const double* number = std::get_if<double>(&value)) return core::numberText(*number);
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    // In a dump this is reached only for a null record reference, since other records are written
    // out as branches.
    return "table";
}

TableRef cloneRecord(const TableRef& record, std::map<const Table*, TableRef>& copies) {
    if (!record) return nullptr;
    auto found = copies.find(record.get());
    // A record reached by two ways is copied once, so entries that shared it in the source share
    // one copy in the result.
    if (found != copies.end()) return found->second;
    TableRef copy = makeTable();
    copies[record.get()] = copy;  // before the entries, so that a cycle finds the copy
    // Taken over as it is, without passing through cloneRecord.
    copy->behaviour = record->behaviour;
    copy->entries.reserve(record->entries.size());
    for (const auto& [key, value] : record->entries) {
        if (const TableRef* child = std::get_if<TableRef>(&value)) {
            // Appended directly, not through set, which keeps the order and avoids a search
            // through the entries for each key.
            copy->entries.emplace_back(key, cloneRecord(*child, copies));
        } else {
            copy->entries.emplace_back(key, value);
        }
    }
    return copy;
}

// Builds the items of one record; false when the items pass the limit.
bool dumpRecord(const Table& record, const std::string& path, const std::string& indent,
                std::map<const Table*, std::string>& paths, std::string& out) {
    std::size_t sum = 0;
    const std::string separator = "\n" + std::string(13, ' ') + indent;
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        const auto& [key, value] = record.entries[i];
        const std::string name = keyText(key);
        std::string item = "+" + name;
        const TableRef* child = std::get_if<TableRef>(&value);
        if (child && *child) {
            auto seen = paths.find(child->get());
            if (seen != paths.end()) {
                // Covers cycles and shared records alike: the second meeting prints only the path
                // of the first, such as {.b}, or {.} for the root.
                item += " {" + seen->second + "}";
            } else {
                const std::string childPath = (path == "." ? "." : path + ".") + name;
                // Recorded before descending, so that a child leading back to itself ends in a
                // path instead of endless recursion.
                paths[child->get()] = childPath;
                const bool more = i + 1 < record.entries.size();
                // As wide as "+" and the name, so the child's later items line up under its first
                // one. The bar links to the next item of this record, and the last item gets a
                // space.
                const std::string childIndent =
                    indent + (more ? "|" : " ") + std::string(name.size(), ' ');
                // The child writes into item, so its first entry continues the same line: b
                // holding c = "y" gives "+b+c [y]". Its text then counts towards this record's sum
                // too.
                if (!dumpRecord(**child, childPath, childIndent, paths, item)) return false;
            }
        } else {
            item += " [" + valueText(value) + "]";
        }
        sum += item.size();
        if (sum > kDumpLimit) return false;
        if (i > 0) out += separator;
        out += item;
    }
    return true;
}

}  // namespace

const Value* Table::get(const Key& key) const {
    for (const auto& [k, v] : entries) {
        // Keys of different kinds never match: the number 1 and the text "1" are two entries. The
        // pointer is good only until the entries change.
        if (k == key) return &v;
    }
    return nullptr;
}

void Table::set(const Key& key, Value value) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->first != key) continue;
        if (std::holds_alternative<std::monostate>(value)) {
            // The erase invalidates the iterator, so the loop must not go on; the return below
            // ends it.
            entries.erase(it);
        } else {
            // Overwriting keeps the entry's place in the order, while a new key goes to the end.
            it->second = std::move(value);
        }
        return;
    }
    if (!std::holds_alternative<std::monostate>(value)) entries.emplace_back(key, std::move(value));
}

TableRef makeTable() { return std::make_shared<Table>(); }

TableRef cloneTable(const TableRef& record) {
    // The map lives for one call, so a second call makes separate copies.
    std::map<const Table*, TableRef> copies;
    return cloneRecord(record, copies);
}

Value cloneTable(const Value& value) {
    if (const TableRef* record = std::get_if<TableRef>(&value)) return cloneTable(*record);
    return value;
}

TableRef shallowCloneTable(const TableRef& record) {
    if (!record) return nullptr;
    TableRef copy = makeTable();
    // Nested records stay shared with the source, so a change inside one shows in both. Only the
    // entries are taken, not behaviour.
    copy->entries = record->entries;
    return copy;
}

std::size_t getTableSize(const TableRef& record) { return record ? record->entries.size() : 0; }

std::size_t getTableSize(const Json& value) {
    // JSON gives a single number or text the size 1, so the kind is tested first to count those as
    // 0.
    return value.is_object() || value.is_array() ? value.size() : 0;
}

std::optional<std::string> dumpTable(const TableRef& record) {
    if (!record) return std::nullopt;
    // The root is entered beforehand, so an entry leading back to it prints {.}. An empty record
    // gives an empty text, not nothing.
    std::map<const Table*, std::string> paths{{record.get(), "."}};
    std::string out;
    if (!dumpRecord(*record, ".", "", paths, out)) return std::nullopt;
    return out;
}

void printTable(const Value& value) {
    const TableRef* record = std::get_if<TableRef>(&value);
    if (!record || !*record) {
        core::print("value is not  a Table");
        return;
    }
    std::optional<std::string> dump = dumpTable(*record);
    if (!dump) {
        core::print(std::string(16, '@') + "table dump String is too long,not print here!",
                    core::traceback());
        return;
    }
    core::print(*dump);
}

void printTable(const Json& value) { printTable(fromJson(value)); }

Value fromJson(const Json& value) {
    if (value.is_null()) return std::monostate{};
    if (value.is_boolean()) return value.get<bool>();
    // All numbers become doubles, so whole numbers beyond 2^53 may lose their last digits.
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return value.get<std::string>();
    TableRef record = makeTable();
    if (value.is_array()) {
        double index = 1;
        // Keys count from 1, and a null element uses up its index without being stored: [5, null,
        // 7] gives the keys 1 and 3.
        for (const Json& element : value) record->set(Key(index++), fromJson(element));
    } else {
        for (const auto& [key, element] : value.items()) record->set(Key(key), fromJson(element));
    }
    return record;
}

}  // namespace common::util::table
