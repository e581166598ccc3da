// The battle's star counters by counter id, in ascending ids (the report writes them in that
// order). Every counter the rules count has an id below `placesKept`: those live in a fixed row
// of entries, one per id, with a bit telling which are counted, so that a battle's first add of
// each makes no tree node and the add at every hit, heal and link reads its entry by index. Any
// other id (none that the rules give, but a restart and the tests may store one) goes to a map.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace battle::core {

class starCountMap {
public:
    using map_type = std::map<int64_t, int64_t>;
    using key_type = map_type::key_type;
    using mapped_type = map_type::mapped_type;
    using value_type = map_type::value_type;
    static constexpr std::size_t placesKept = 64;

    // Walks the counted entries in ascending ids: the map's ids below 0, the fixed row's counted
    // ids, then the map's ids from `placesKept` up. `low_` is the row's id being read, -1 while in
    // the map's ids below 0, `placesKept` once past the row; `other_` is the map's next entry.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = starCountMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        reference operator*() const {
            return inRow() ? owner_->row_[static_cast<std::size_t>(low_)] : *other_;
        }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            if (inRow()) {
                low_ = owner_->nextCounted(low_ + 1);
                return *this;
            }
            ++other_;
            // The map's ids below 0 are done when it reaches its ids from `placesKept` up.
            if (low_ < 0 && (other_ == owner_->others_.end() || other_->first >= 0))
                low_ = owner_->nextCounted(0);
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.low_ == b.low_ && a.other_ == b.other_;
        }

    private:
        friend class starCountMap;
        const_iterator(const starCountMap* owner, std::ptrdiff_t low, map_type::const_iterator other)
            : owner_(owner), low_(low), other_(other) {}
        bool inRow() const { return low_ >= 0 && low_ < static_cast<std::ptrdiff_t>(placesKept); }

        const starCountMap* owner_ = nullptr;
        std::ptrdiff_t low_ = 0;
        map_type::const_iterator other_{};
    };
    using iterator = const_iterator;  // the counters change through operator[] only

    starCountMap() = default;
    starCountMap(std::initializer_list<value_type> entries) { *this = entries; }
    starCountMap(const starCountMap& other) { *this = other; }
    starCountMap& operator=(const starCountMap& other) {
        if (this == &other) return *this;
        counted_ = other.counted_;
        for (std::size_t id = 0; id < placesKept; ++id) row_[id].second = other.row_[id].second;
        others_ = other.others_;
        return *this;
    }
    starCountMap& operator=(const map_type& counters) { return assign(counters); }
    starCountMap& operator=(std::initializer_list<value_type> entries) { return assign(entries); }

    operator map_type() const { return counters(); }  // NOLINT: reads as the plain map it was
    map_type counters() const { return map_type(begin(), end()); }

    const_iterator begin() const {
        const auto first = others_.begin();
        if (first != others_.end() && first->first < 0) return {this, -1, first};
        return {this, nextCounted(0), first};
    }
    const_iterator end() const {
        return {this, static_cast<std::ptrdiff_t>(placesKept), others_.end()};
    }
    std::size_t size() const {
        return static_cast<std::size_t>(std::popcount(counted_)) + others_.size();
    }
    bool empty() const { return counted_ == 0 && others_.empty(); }
    const_iterator find(int64_t id) const {
        if (inRow(id))
            return isCounted(id) ? const_iterator{this, id, others_.lower_bound(0)} : end();
        const auto found = others_.find(id);
        if (found == others_.end()) return end();
        return {this, id < 0 ? -1 : static_cast<std::ptrdiff_t>(placesKept), found};
    }
    int64_t at(int64_t id) const {
        if (!inRow(id)) return others_.at(id);
        if (!isCounted(id)) throw std::out_of_range("no star counter " + std::to_string(id));
        return row_[static_cast<std::size_t>(id)].second;
    }
    void clear() {
        counted_ = 0;
        others_.clear();
    }

    // The counter of `id`, made 0 when it was not counted yet.
    int64_t& operator[](int64_t id) {
        if (!inRow(id)) return other(id);
        int64_t& counter = row_[static_cast<std::size_t>(id)].second;
        if (!isCounted(id)) {
            counted_ |= bitOf(id);
            counter = 0;
        }
        return counter;
    }
    // The counter of `id`, or nullptr when it was not counted yet.
    int64_t* counted(int64_t id) {
        if (!inRow(id)) {
            const auto found = others_.find(id);
            return found == others_.end() ? nullptr : &found->second;
        }
        return isCounted(id) ? &row_[static_cast<std::size_t>(id)].second : nullptr;
    }

    friend bool operator==(const starCountMap& a, const starCountMap& b) {
        if (a.counted_ != b.counted_ || a.others_ != b.others_) return false;
        for (uint64_t left = a.counted_; left != 0; left &= left - 1) {
            const auto id = static_cast<std::size_t>(std::countr_zero(left));
            if (a.row_[id].second != b.row_[id].second) return false;
        }
        return true;
    }
    friend bool operator==(const starCountMap& a, const map_type& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    static bool inRow(int64_t id) { return static_cast<uint64_t>(id) < placesKept; }
    // The map's counter of an id outside the row. Out of line: the row's add, made at every hit
    // and link, then saves no registers for the map's insert.
    [[gnu::noinline]] int64_t& other(int64_t id) { return others_[id]; }
    static uint64_t bitOf(int64_t id) { return uint64_t{1} << static_cast<unsigned>(id); }
    bool isCounted(int64_t id) const { return (counted_ & bitOf(id)) != 0; }
    // The first counted id of the row from `id` on; `placesKept` when none.
    std::ptrdiff_t nextCounted(std::ptrdiff_t id) const {
        if (id >= static_cast<std::ptrdiff_t>(placesKept)) return id;
        const uint64_t left = counted_ >> id;
        return left == 0 ? static_cast<std::ptrdiff_t>(placesKept)
                         : id + std::countr_zero(left);
    }
    // As the map's own constructor: the first entry of an id stands.
    template <class Entries>
    starCountMap& assign(const Entries& entries) {
        clear();
        for (const auto& [id, value] : entries) {
            if (!inRow(id)) {
                others_.emplace(id, value);
            } else if (!isCounted(id)) {
                (*this)[id] = value;
            }
        }
        return *this;
    }
    // Each entry of the row holds its own id from the start: only its value and bit change.
    static constexpr std::array<value_type, placesKept> emptyRow() {
        return []<std::size_t... id>(std::index_sequence<id...>) {
            return std::array<value_type, placesKept>{value_type{static_cast<int64_t>(id), 0}...};
        }(std::make_index_sequence<placesKept>{});
    }

    uint64_t counted_ = 0;  // bit i: id i of the row is counted
    std::array<value_type, placesKept> row_ = emptyRow();
    map_type others_;
};

}  // namespace battle::core
