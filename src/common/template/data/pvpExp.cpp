/*
 * Works out rank gifts and the distance to the next rank from the rows of the rank table. Gift
 * text passes from rewardList through giftOf to decodeGift, and a reason string tells a malformed
 * gift from an absent one. Nothing decoded is kept, so each call reads the rows again.
 */
#include "common/template/data/pvpExp.h"

#include "common/template/listtext.h"

namespace common::template_::data::pvpExp {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"pvpExp",
                              {{"id", integer}, {"exp", integer}, {"name", text}, {"gift", text}},
                              [](const Table& rows) { return levelCurveFault(rows, "exp"); }};
    return table;
}

std::optional<gift> decodeGift(std::string_view text, std::string* why) {
    // Leaves why untouched, which marks an empty gift as normal: giftOf reports a fault only when
    // a reason came back.
    if (listtext::split(text, ',').empty()) return std::nullopt;
    std::string reason;
    const auto values = listtext::wholes(text, ',', &reason);
    if (!values) {
        if (why) *why = reason;
        return std::nullopt;
    }
    const int64_t type = values->front();
    if (type < giftGold || type > giftFragments) {
        if (why) *why = "type " + std::to_string(type) + " is not a gift type";
        return std::nullopt;
    }
    // Relies on the types with a count being numbered last. "4,120,5" gives {4, 120, 5} and
    // "1,500" gives {1, 500, 0}, but "1,500,0" is refused.
    const std::size_t wanted = type >= giftItems ? 3 : 2;
    if (values->size() != wanted) {
        if (why) {
            *why = "type " + std::to_string(type) + " takes " + std::to_string(wanted) +
                   " numbers, not " + std::to_string(values->size());
        }
        return std::nullopt;
    }
    return gift{type, (*values)[1], wanted == 3 ? (*values)[2] : 0};
}

std::optional<gift> giftOf(const templateRow& rank) {
    std::string why;
    const std::optional<gift> decoded = decodeGift(rank.text("gift"), &why);
    if (!decoded && !why.empty()) fieldFault("pvpExp", rank, "gift", why);
    return decoded;
}

std::vector<rewardRank> rewardList(const Table& ranks) {
    std::vector<rewardRank> list;
    for (const auto& [id, rank] : ranks.data) {
        // The entry points into ranks, so the table must outlive the list.
        if (const std::optional<gift> listed = giftOf(rank)) list.push_back({&rank, *listed});
    }
    return list;
}

int64_t pointsToNextRank(const Table& ranks, int64_t points) {
    int64_t reached = 1;
    for (const auto& [id, rank] : ranks.data) {
        // With thresholds 0, 100 and 250, 120 points reach rank 2 and leave 250 - 120 = 130.
        if (rank.integer("exp") <= points && id >= reached) reached = id;
    }
    const templateRow* next = ranks.find(reached + 1);
    return next ? next->integer("exp") - points : 0;
}

}  // namespace common::template_::data::pvpExp
