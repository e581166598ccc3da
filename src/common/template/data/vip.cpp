/*
 * Turns rows of the VIP table into the texts and pictures shown for a level, its gift pack and the
 * day's remaining gold exchanges. The load check ties each id to its level plus one, and both the
 * row lookup and the search for the next gift lean on that offset. Callers pass in the table or
 * row and the clock; only the gift lookup goes to the data root by itself, to see whether a bundle
 * exists.
 */
#include "common/template/data/vip.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "common/system/core.h"
#include "common/template/gamedata.h"

namespace common::template_::data::vip {

namespace {

// Stops at the first row whose level is not its id less one (id 5 must hold level 4), and only
// then hands the table to the check of the experience curve.
std::optional<TableFault> checkLevels(const Table& levels) {
    for (const auto& [id, row] : levels.data) {
        if (row.integer("lv") != id - 1) {
            return TableFault{id, "lv",
                              std::to_string(row.integer("lv")) + " where the row holds level " +
                                  std::to_string(id - 1)};
        }
    }
    return levelCurveFault(levels, "exp");
}

// The local calendar date of a time in seconds.
std::pair<int, int> localDate(double seconds) {
    // Rounds down, where a bare cast would move a fractional time before 1970 toward zero and so
    // into the next second.
    const std::time_t when = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    localtime_r(&when, &parts);
    // The year goes with the day of the year, or the same day one year later would count as today.
    return {parts.tm_year, parts.tm_yday};
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"vip",
                              {{"id", integer},
                               {"lv", integer},
                               {"exp", integer},
                               {"title", text},
                               {"deductExp", integer},
                               {"consumption", integer},
                               {"effect", text},
                               {"reward", integer},
                               {"firstRandom", integer},
                               {"colorType", integer},
                               {"goldBuyCnt", integer},
                               {"srteng", text},
                               {"copyUp", integer},
                               {"rewardForOne", integer}},
                              checkLevels};
    return table;
}

const templateRow* rowOfLevel(const Table& levels, int64_t lv) { return levels.find(lv + 1); }

std::string badgeImage(const templateRow& level) {
    return "tvUI/vipIcon0" + std::to_string(level.integer("colorType")) + ".png";
}

std::string entryEffect(const templateRow& level) {
    const std::string effect = level.text("effect");
    return effect.empty() ? "" : "ruchang_" + effect;
}

std::optional<std::string> firstDrawDiscount(const templateRow& level) {
    const int64_t percent = level.integer("firstRandom");
    if (percent >= 100) return std::nullopt;
    // Divides as a double to keep the half step: 85 becomes 8.5, where whole-number division would
    // give 8.
    return common::system::core::numberText(static_cast<double>(percent) / 10) + "折";
}

std::optional<privilegePack> privilegePackOf(const Table& levels, int64_t lv) {
    if (const templateRow* own = rowOfLevel(levels, lv)) {
        // A level whose gift names no bundle shows the next level's, as one without a gift.
        const int64_t pack = own->integer("rewardForOne");
        // A gift of 0 and a gift the reward table lacks both fall through to the search below.
        if (pack != 0 && gamedata::row("reward", pack)) return privilegePack{pack, ""};
    }
    if (const templateRow* next = getNextPrivilege(levels, lv)) {
        return privilegePack{next->integer("rewardForOne"),
                             "下一特权礼包(" + next->text("title") + "可获得)"};
    }
    return std::nullopt;
}

const templateRow* getNextPrivilege(const Table& levels, int64_t lv) {
    for (const auto& [id, row] : levels.data) {
        // The level's own row has id lv + 1, so for level 3 the search skips ids up to 4 and
        // starts at 5.
        if (id > lv + 1 && row.integer("rewardForOne") != 0) return &row;
    }
    return nullptr;
}

int64_t goldExchangesLeft(int64_t allowed, int64_t goldExchangeCnt, double goldExchangeTime,
                          double now) {
    allowed = std::max<int64_t>(0, allowed);
    // 0 is the server's "never exchanged", whatever day the clock shows.
    if (goldExchangeTime <= 0 || localDate(goldExchangeTime / 1000) != localDate(now))
        return allowed;
    // The clamp covers a count above the allowance: 5 allowed and 7 used gives 0, not -2.
    return std::max<int64_t>(0, allowed - goldExchangeCnt);
}

int64_t goldExchangesLeft(const templateRow& level, int64_t goldExchangeCnt,
                          double goldExchangeTime, double now) {
    return goldExchangesLeft(level.integer("goldBuyCnt"), goldExchangeCnt, goldExchangeTime, now);
}

}  // namespace common::template_::data::vip
