// A data table named once and found by name only when the tables have changed since it last
// looked. The battle rules read a row of the same few tables (skill, buff, passive) at every cast,
// buff and passive; a look-up by name hashes the name each time.
//
// The registry counts its changes (a load, a set of tables put in place, a table added, the
// registry emptied): a handle keeps the table it found with the count it found it at, and finds
// it again when the count has moved on. It keeps its table's rows by id in a small hash table of
// its own, made again when it finds a table and when the table's row count changes (the start
// and the tests add rows to a table in place; no one takes rows out of a registered table): a
// look-up in the table's tree walked several nodes apart in memory, at every cast, buff and
// passive of a battle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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
        if (!found) return nullptr;
        if (indexed_ != found->size()) reindex();
        // An id starts at its hash's place; a place held by another id sends it to the next.
        std::size_t at = placeOf(id);
        while (const templateRow* held = places_[at].row) {
            if (places_[at].id == id) return held;
            at = (at + 1) & mask_;
        }
        return nullptr;
    }
    std::string_view name() const { return name_; }

private:
    void refind() const;
    void reindex() const;

    struct place {
        int64_t id = 0;
        const templateRow* row = nullptr;  // nullptr: a free place
    };
    // The id's bits mixed into the top ones, which pick the place: ids run in blocks (1 to 99,
    // 1001 to 1099, ...), and their own low bits would pile the blocks onto one run of places.
    std::size_t placeOf(int64_t id) const {
        return static_cast<std::size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15u) >>
                                        shift_);
    }

    std::string_view name_;
    mutable const Table* table_ = nullptr;
    mutable uint64_t seen_ = 0;  // 0: not looked yet
    // Four places or more a row, a power of two; the rows' count they were made for.
    mutable std::vector<place> places_;
    mutable std::size_t mask_ = 0;
    mutable unsigned shift_ = 63;
    mutable std::size_t indexed_ = notIndexed;
    static constexpr std::size_t notIndexed = ~std::size_t{0};
};

}  // namespace common::template_::gamedata
