// The quests and activities, read through the data root as "quest", with the words of their
// counter kinds from "questCountType". Here too: the predecessor ids, the reader of `timeParam`
// (a span after the account's creation, or a window of local dates), the account's age and a
// quest's time left, whether a quest is finished, the activity card's progress line, and the
// kind and unit words a quest row shows. The server counts and judges. The load check refuses a
// dated quest whose window does not read.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::quest {

// The table's fields in position order.
const Schema& schema();

inline constexpr int64_t timeAlways = 0;
inline constexpr int64_t timeAfterCreation = 1;
inline constexpr int64_t timeWindow = 2;

// `preQuest`: ids joined by ","; "" none.
std::vector<int64_t> preQuestIds(const templateRow& quest);

// A type-2 window, "YYYY-MM-DD HH:MM;YYYY-MM-DD HH:MM", as local times in seconds; fields out of
// range carry over (hour 24 is 0:00 of the next day).
struct window {
    double start = 0;
    double end = 0;
};
std::optional<window> decodeWindow(std::string_view text, std::string* why = nullptr);
// One "YYYY-MM-DD HH:MM" as a local time in seconds.
std::optional<double> localTimeOf(std::string_view text);

// The account's age: the synced clock minus `createTime` (milliseconds; a part second counts as a
// whole one).
int64_t accountAge(double syncedSeconds, double createTimeMs);
// A type-1 quest's time left: its span minus the account's age; nothing for other types or a
// span that does not read.
std::optional<int64_t> timeLeft(const templateRow& quest, double syncedSeconds,
                                double createTimeMs);

// Finished once the count reaches `finishCnt`.
bool finished(const templateRow& quest, int64_t count);

// The activity card's line: `text` with every "#count" replaced by count and every "#finisCount"
// by `finishCnt`.
std::string activityText(const templateRow& quest, int64_t count);

// The kind and unit words of the quest's counter (`desc` and `cnt` of its questCountType row);
// for counter kind 2 the kind is the `name` of the battle point `countParam` names. Nothing when
// the counter kind has no row.
struct words {
    std::string kind;
    std::string unit;
};
std::optional<words> wordsOf(const templateRow& quest);

}  // namespace common::template_::data::quest
