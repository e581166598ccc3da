// The arena ranks 1 to 28 with their thresholds, titles and gifts, read through the data root as
// "pvpExp". Here too: the `gift` decoder, the arena reward list and the points still needed for
// the next rank. The load check refuses ranks with a gap, a first rank that does not start at 0,
// or a threshold that does not rise.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::pvpExp {

// The table's fields in position order.
const Schema& schema();

// Gift types of the arena reward list.
inline constexpr int64_t giftGold = 1;       // a: the amount
inline constexpr int64_t giftCrystals = 2;   // a: the amount
inline constexpr int64_t giftBadge = 3;      // a: a badge template
inline constexpr int64_t giftItems = 4;      // a: an item template, b: the count
inline constexpr int64_t giftFragments = 5;  // a: a badge template, b: the crystal count

struct gift {
    int64_t type = 0;
    int64_t a = 0;
    int64_t b = 0;  // 0 for the types without a count
    bool operator==(const gift&) const = default;
};
// `gift`: "type,a" for types 1 to 3, "type,a,b" for 4 and 5. "" gives none with no reason; a text
// of another form gives none with the reason in why.
std::optional<gift> decodeGift(std::string_view text, std::string* why = nullptr);
// The rank's gift; a malformed one is printed and gives none.
std::optional<gift> giftOf(const templateRow& rank);

// The arena reward list: every rank with a gift, in rank order, beside its title.
struct rewardRank {
    const templateRow* rank = nullptr;
    gift listed;
};
std::vector<rewardRank> rewardList(const Table& ranks);

// The arena points still needed for the next rank; 0 at the last rank.
int64_t pointsToNextRank(const Table& ranks, int64_t points);

}  // namespace common::template_::data::pvpExp
