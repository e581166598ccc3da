// A data table named once and found by name only when the tables have changed since it last
// looked. The battle rules read a row of the same few tables (skill, buff, passive) at every cast,
// buff and passive; a look-up by name hashes the name each time.
//
// The registry counts its changes (a load, a set of tables put in place, a table added, the
// registry emptied): a handle keeps the table it found with the count it found it at, and finds
// it again when the count has moved on. It keeps no row: a row is found in the table at each ask.
#pragma once
#include <cstdint>
#include <string_view>

#include "common/template/templateRow.h"

namespace common::template_::data::gametemplate {

// The number of changes of the registry so far (never 0).
uint64_t generation();

}  // namespace common::template_::data::gametemplate

namespace common::template_::gamedata {

class tableHandle {
public:
    explicit constexpr tableHandle(std::string_view name) : name_(name) {}

    // The table (nothing for a name that is not registered), as gamedata::table(name) gives it.
    const Table* table() const {
        if (seen_ != data::gametemplate::generation()) refind();
        return table_;
    }
    // A row by id, as gamedata::row(name, id) gives it.
    const templateRow* row(int64_t id) const {
        const Table* found = table();
        return found ? found->find(id) : nullptr;
    }
    std::string_view name() const { return name_; }

private:
    void refind() const;

    std::string_view name_;
    mutable const Table* table_ = nullptr;
    mutable uint64_t seen_ = 0;  // 0: not looked yet
};

}  // namespace common::template_::gamedata
