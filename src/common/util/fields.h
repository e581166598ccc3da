// The fields of a JSON record read by name, for the rules that read many fields of every entry
// (the badges' set-up, the side checks): the members are looked through by length first, since a
// record's names mostly differ in length. No state.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/json.h"

namespace common::util::fields {

// The null value a missing field reads as.
inline const Json& absent() {
    static const Json none;
    return none;
}

// The member `name` of a record; none when the record is no object or has no member of that name.
inline const Json* memberOf(const Json& record, std::string_view name) {
    const Json::object_t* members = record.get_ptr<const Json::object_t*>();
    if (!members) return nullptr;
    for (const auto& [key, value] : *members)
        if (key.size() == name.size() && key == name) return &value;
    return nullptr;
}

// The same, with the null value for a missing member.
inline const Json& fieldOf(const Json& record, std::string_view name) {
    const Json* value = memberOf(record, name);
    return value != nullptr ? *value : absent();
}

// The fields `names` of a record, each as `fieldOf` gives it, found in one pass over the members:
// a look-up by name walks the members again for each. A member matches the first of the names
// still wanted, so each name keeps the first member of its name.
template <std::size_t N>
std::array<const Json*, N> fieldsOf(const Json& record,
                                    const std::array<std::string_view, N>& names) {
    std::array<const Json*, N> found{};
    if (const Json::object_t* members = record.get_ptr<const Json::object_t*>()) {
        std::size_t wanted = N;
        for (const auto& [key, value] : *members) {
            for (std::size_t i = 0; i < N; ++i) {
                if (found[i] == nullptr && key.size() == names[i].size() && key == names[i]) {
                    found[i] = &value;
                    --wanted;
                    break;
                }
            }
            if (wanted == 0) break;
        }
    }
    for (const Json*& field : found)
        if (field == nullptr) field = &absent();
    return found;
}

}  // namespace common::util::fields
