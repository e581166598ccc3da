// The battle's star counters by counter id, in ascending ids (the report writes them in that
// order). The counters are a std::map; the place of each counter below `placesKept` (every
// counter the rules count) is kept once found, so that the add at every hit, heal and link reads
// one pointer instead of descending through the tree. The map's own nodes never move, and
// anything that empties or replaces the map forgets the places.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>

namespace battle::core {

class starCountMap {
public:
    using map_type = std::map<int64_t, int64_t>;
    using key_type = map_type::key_type;
    using mapped_type = map_type::mapped_type;
    using value_type = map_type::value_type;
    using const_iterator = map_type::const_iterator;
    using iterator = const_iterator;  // the counters change through operator[] only
    static constexpr std::size_t placesKept = 64;

    starCountMap() = default;
    starCountMap(std::initializer_list<value_type> entries) : counters_(entries) {}
    starCountMap(const starCountMap& other) : counters_(other.counters_) {}
    starCountMap& operator=(const starCountMap& other) {
        if (this != &other) *this = other.counters_;
        return *this;
    }
    starCountMap& operator=(map_type counters) {
        counters_ = std::move(counters);
        places_ = {};
        return *this;
    }
    starCountMap& operator=(std::initializer_list<value_type> entries) {
        return *this = map_type(entries);
    }

    operator const map_type&() const { return counters_; }
    const map_type& counters() const { return counters_; }

    const_iterator begin() const { return counters_.begin(); }
    const_iterator end() const { return counters_.end(); }
    std::size_t size() const { return counters_.size(); }
    bool empty() const { return counters_.empty(); }
    const_iterator find(int64_t id) const { return counters_.find(id); }
    int64_t at(int64_t id) const { return counters_.at(id); }
    void clear() {
        counters_.clear();
        places_ = {};
    }

    // The counter of `id`, made 0 when it was not counted yet.
    int64_t& operator[](int64_t id) {
        if (static_cast<uint64_t>(id) >= placesKept) return counters_[id];
        int64_t*& place = places_[static_cast<std::size_t>(id)];
        if (place == nullptr) place = &counters_[id];
        return *place;
    }
    // The counter of `id`, or nullptr when it was not counted yet.
    int64_t* counted(int64_t id) {
        const bool kept = static_cast<uint64_t>(id) < placesKept;
        if (kept && places_[static_cast<std::size_t>(id)] != nullptr)
            return places_[static_cast<std::size_t>(id)];
        const auto found = counters_.find(id);
        if (found == counters_.end()) return nullptr;
        if (kept) places_[static_cast<std::size_t>(id)] = &found->second;
        return &found->second;
    }

    friend bool operator==(const starCountMap& a, const starCountMap& b) {
        return a.counters_ == b.counters_;
    }
    friend bool operator==(const starCountMap& a, const map_type& b) { return a.counters_ == b; }

private:
    map_type counters_;
    std::array<int64_t*, placesKept> places_{};
};

}  // namespace battle::core
