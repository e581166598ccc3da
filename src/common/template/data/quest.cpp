/*
 * Turns the text fields of quest rows into values the screens can use: times, predecessor ids,
 * progress lines and counter words. The load check and decodeWindow share one parser, so a dated
 * quest that loads also decodes later, while spans after creation are first parsed in timeLeft.
 * Times come from the machine's local time zone through mktime, whereas the age and the time left
 * are computed from clock values the caller passes in. Counter words need the questCountType and
 * battlePoint tables, which are looked up through gamedata.
 */
#include "common/template/data/quest.h"

#include <cmath>
#include <ctime>

#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::quest {

namespace {

std::optional<TableFault> checkQuests(const Table& quests) {
    for (const auto& [id, row] : quests.data) {
        // Other time types pass unchecked here; a span that does not read shows up later as an
        // empty result from timeLeft.
        if (row.integer("timeType") != timeWindow) continue;
        std::string why;
        if (!decodeWindow(row.text("timeParam"), &why)) return TableFault{id, "timeParam", why};
    }
    return std::nullopt;
}

void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contained the
    // pattern would not be replaced again and the loop ends. The pattern must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"quest",
                              {{"id", integer},
                               {"name", text},
                               {"timeType", integer},
                               {"timeParam", text},
                               {"countType", integer},
                               {"countParam", text},
                               {"rewardId", integer},
                               {"desc", text},
                               {"finishCnt", integer},
                               {"showFinishCnt", integer},
                               {"preQuest", text},
                               {"activity", integer},
                               {"png", text},
                               {"text", text}},
                              checkQuests};
    return table;
}

std::vector<int64_t> preQuestIds(const templateRow& quest) {
    return listtext::wholePieces(quest.text("preQuest"), ',');
}

std::optional<double> localTimeOf(std::string_view text) {
    const std::vector<std::string> parts = listtext::split(text, ' ');
    if (parts.size() != 2) return std::nullopt;
    const auto date = listtext::wholes(parts[0], '-');
    const auto time = listtext::wholes(parts[1], ':');
    if (!date || date->size() != 3 || !time || time->size() != 2) return std::nullopt;
    for (const int64_t value : {(*date)[0], (*date)[1], (*date)[2], (*time)[0], (*time)[1]}) {
        // This bound keeps the casts to int and the year and month offsets in range; it is no
        // calendar check. "2024-02-30 10:00" passes and mktime turns it into 1 March, 10:00.
        if (value < 0 || value > 100000) return std::nullopt;
    }
    std::tm parts_{};
    // The tm structure counts years from 1900 and months from 0, while the day of the month starts
    // at 1 as in the text.
    parts_.tm_year = static_cast<int>((*date)[0]) - 1900;
    parts_.tm_mon = static_cast<int>((*date)[1]) - 1;
    parts_.tm_mday = static_cast<int>((*date)[2]);
    parts_.tm_hour = static_cast<int>((*time)[0]);
    parts_.tm_min = static_cast<int>((*time)[1]);
    // A negative value makes mktime decide whether daylight saving time applies on that date; the
    // 0 left by the initialiser would claim that it does not.
    parts_.tm_isdst = -1;
    const std::time_t when = std::mktime(&parts_);  // carries hour 24 into the next day
    if (when == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<double>(when);
}

std::optional<window> decodeWindow(std::string_view text, std::string* why) {
    const std::vector<std::string> ends = listtext::split(text, ';');
    // The count is tested before ends is indexed, so a text without exactly two parts leaves both
    // times empty and meets the same refusal as an unreadable date.
    const std::optional<double> start = ends.size() == 2 ? localTimeOf(ends[0]) : std::nullopt;
    const std::optional<double> end = ends.size() == 2 ? localTimeOf(ends[1]) : std::nullopt;
    if (!start || !end) {
        if (why) {
            *why =
                listtext::inQuotes(text) + " is not two dates \"YYYY-MM-DD HH:MM\" joined by \";\"";
        }
        return std::nullopt;
    }
    return window{*start, *end};
}

int64_t accountAge(double syncedSeconds, double createTimeMs) {
    // Both roundings make the account younger, never older: a clock of 1000.9 s and a creation at
    // 400500 ms give 1000 - 401 = 599.
    return static_cast<int64_t>(std::floor(syncedSeconds) - std::ceil(createTimeMs / 1000));
}

std::optional<int64_t> timeLeft(const templateRow& quest, double syncedSeconds,
                                double createTimeMs) {
    if (quest.integer("timeType") != timeAfterCreation) return std::nullopt;
    const std::optional<int64_t> span = listtext::toWhole(quest.text("timeParam"));
    if (!span) return std::nullopt;
    // Not clamped: a span of 600 at age 599 leaves 1, and at age 650 it leaves -50, so callers can
    // see that the time has run out.
    return *span - accountAge(syncedSeconds, createTimeMs);
}

bool finished(const templateRow& quest, int64_t count) {
    return count >= quest.integer("finishCnt");
}

std::string activityText(const templateRow& quest, int64_t count) {
    std::string text = quest.text("text");
    replaceAll(text, "#finisCount", std::to_string(quest.integer("finishCnt")));
    replaceAll(text, "#count", std::to_string(count));
    return text;
}

std::optional<words> wordsOf(const templateRow& quest) {
    const templateRow* kind = gamedata::row("questCountType", quest.integer("countType"));
    if (!kind) return std::nullopt;
    words shown{kind->text("desc"), kind->text("cnt")};
    if (quest.integer("countType") == 2) {
        const auto point = listtext::toWhole(quest.text("countParam"));
        // An unreadable `countParam` or a battle point without a row keeps the general `desc` word
        // set above. The unit stays that of the counter kind in either case.
        if (const templateRow* target = point ? gamedata::row("battlePoint", *point) : nullptr) {
            shown.kind = target->text("name");
        }
    }
    return shown;
}

}  // namespace common::template_::data::quest
