// A table's value times a count, checked: the rules that price or reward by count (a sale's gold,
// a gift's intimacy) multiply a number from a data table by a count from the server, and the two
// bounded on their own can still pass 64 bits together. Used by the row readers of data/.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/system/core.h"
#include "common/template/templateRow.h"

namespace common::template_ {

// Past this either way a product is refused: a whole number beyond it is no longer exact as the
// number the server and the screens read.
inline constexpr std::int64_t kLargestProduct = std::int64_t{1} << 53;

// The row's whole-number field times count; none (printed, naming the field) past the bound.
inline std::optional<std::int64_t> checkedProduct(const templateRow& row, std::string_view field,
                                                  std::int64_t count) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(row.integer(field), count, &product) ||
        product > kLargestProduct || product < -kLargestProduct) {
        common::system::core::print(std::string(field) + " " +
                                    std::to_string(row.integer(field)) + " times " +
                                    std::to_string(count) + " passes 2^53; refused");
        return std::nullopt;
    }
    return product;
}

}  // namespace common::template_
