// The registry of the 55 data tables, by name, in load order. load() reads every table's file
// (common/template/loader.h) and only when all of them are sound puts the new set in place, so the
// program never runs on half of the tables: a fault prints one line naming the file and the row,
// and the tables stay as they were (empty before the first load). The client's game start and the
// battle server's start call it through the data root (common/template/gamedata.h).
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::gametemplate {

// The tables' schemas in load order.
const std::vector<const Schema*>& schemas();

// The loaded tables: a table by name, or nothing for a name that is not registered.
struct Registry {
    // Hashes a table's name for `byName`: texts and views alike, so a look-up by a view makes no
    // text (the set-up and the rules look tables up by name at every row they read).
    struct nameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::vector<std::unique_ptr<Table>> tables;  // load order
    std::unordered_map<std::string, Table*, nameHash, std::equal_to<>> byName;

    // Adds a table at the end of the load order; a table of the same name is replaced.
    void add(std::unique_ptr<Table> table);
    const Table* operator[](std::string_view name) const;
    Table* find(std::string_view name);
    bool empty() const { return tables.empty(); }
};

Registry& gameTemplate();

// Loads all 55 tables; true when every file was sound. On failure the error (also printed) names
// the file and the row, and the registry keeps what it held.
bool load(std::string* error = nullptr);

// Puts a set of tables in place as they are (tests build small registries of their own).
void adopt(Registry registry);

// Empties the registry.
void reset();

}  // namespace common::template_::data::gametemplate
