// The campaign chapters: main line, timed and key chapters.
// Rows are read through the data root (common/template/gamedata.h) as "battleChapter". Here too:
// when a side chapter is open (timed chapters by their day and hours, key chapters for some hours
// after the server confirmed a `buyPveChapter`), the main-line and side chapter lists, and where
// the result screen returns. The campaign screens call these every second with the synced clock
// (common/system/core.h `getSyncedTime`); every rule takes the time as an argument.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::battleChapter {

// The table's fields in position order.
const Schema& schema();

// Kinds of chapter (`type`).
inline constexpr int64_t typeMainLine = 1;
inline constexpr int64_t typeTimed = 2;
inline constexpr int64_t typeKey = 3;

// How a timed chapter's day is given (`openType`).
inline constexpr int64_t openOnDate = 1;      // `openDay` "month;day"
inline constexpr int64_t openOnMonthDay = 2;  // `openDay` the day of the month
inline constexpr int64_t openOnWeekday = 3;   // `openDay` 1 (Monday) to 7 (Sunday); 0 is Sunday too

// The local calendar fields of a time. weekday counts from 1 (Monday) to 7 (Sunday), although
// the calendar's own week starts on Sunday.
struct calendarTime {
    int month = 1;  // 1-12
    int day = 1;    // day of the month
    int weekday = 1;
    int hour = 0;
};
calendarTime calendarOf(double seconds);

// The day a timed chapter names, decoded by its `openType`: one number, or month and day.
struct openDayValue {
    int64_t first = 0;   // month (type 1), day of the month (2), weekday (3)
    int64_t second = 0;  // day of the month (type 1 only)
};
std::optional<openDayValue> decodeOpenDay(std::string_view text, int64_t openType,
                                          std::string* why = nullptr);

// A timed chapter is open on its day from midnight while the hour is below `duration`; a
// `duration` of 0 never opens, 24 is the whole day. Chapters of other types are never "timed
// open". A day that does not decode keeps the chapter closed (printed).
bool timedOpen(const templateRow& chapter, const calendarTime& now);
// Seconds left of a timed chapter's window at now (seconds): the start of now's day plus
// `duration` hours minus now.
double timedRemaining(const templateRow& chapter, double now);

// A key chapter is open while its opening time (the server's answer to `buyPveChapter`, in
// milliseconds) plus `duration` hours is not earlier than now (seconds). Never opened: closed.
bool keyOpen(const templateRow& chapter, std::optional<double> openedMilliseconds, double now);
double keyRemaining(const templateRow& chapter, double openedMilliseconds, double now);

// The chapter picture "battle/icon_map_" + icon + ".png" and the element icon "dispel/shui.png"
// (water), "huo" (fire), "mu" (wood), "lei" (thunder); "" for no element.
std::string iconFile(const templateRow& chapter);
std::string elementIconFile(int64_t nature);

// One line of the main-line chapter list.
struct mainLineEntry {
    const templateRow* row = nullptr;
    std::size_t points = 0;
    int64_t nature = 0;
    bool isNew = false;
    bool special = false;  // its `zodiac` is that of the campaign bonus record
};
// Every main-line chapter up to the furthest one the player reached, highest id first. The
// furthest chapter is new while the next main-line point exists in it or beyond.
std::vector<mainLineEntry> mainLineChapters(int64_t pvePointClear,
                                            std::optional<int64_t> bonusZodiac);

// One line of the side chapter list.
struct sideEntry {
    const templateRow* row = nullptr;
    bool open = false;     // a key chapter is always listed, open or closed
    double remaining = 0;  // seconds, while open
    int64_t keyItem = 0;   // the `useItem` a closed key chapter needs
};
// Every chapter not of the main line that is listed now, highest id first: timed chapters while
// open, key chapters always. keyOpenings is the opening time (ms) per key chapter
// (`pveChapterInfo`).
std::vector<sideEntry> sideChapters(double now, const std::map<int64_t, int64_t>& keyOpenings);

// Where the result screen returns after a campaign battle at pointId; pvePointClear is the
// progress after the battle. A won battle returns to the chapter's point list, except in a
// main-line chapter whose next point lies in another chapter or does not exist; a lost battle
// outside a room returns to the chapter list; in a room the room's screen decides (nothing).
enum class returnTo { pointList, chapterList };
std::optional<returnTo> afterResult(int64_t pointId, bool won, bool inRoom, int64_t pvePointClear);

}  // namespace common::template_::data::battleChapter
