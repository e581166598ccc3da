/*
 * Works out which campaign chapters a list shows, how long side chapters stay open and which
 * screen follows a battle. Both list builders walk the battleChapter table backwards and hand out
 * entries that point into it, so an entry must not outlive the loaded rows. sideChapters turns now
 * into calendar fields once and judges each chapter by the key or the timed rule. mainLineChapters
 * and afterResult read the row with id pvePointClear + 1 as the player's next point. No open state
 * is kept between calls, so the caller passes the time and the key openings each time.
 */
#include "common/template/data/battleChapter.h"

#include <cmath>
#include <ctime>

#include "common/system/core.h"
#include "common/template/data/battlePoint.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::battleChapter {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"battleChapter",
                              {{"id", integer},
                               {"type", integer},
                               {"zodiac", integer},
                               {"name", text},
                               {"description", text},
                               {"icon", text},
                               {"sceneMap", text},
                               {"openType", integer},
                               {"openDay", text},
                               {"duration", integer},
                               {"useItem", integer},
                               {"limt", integer},
                               {"nature", integer},
                               {"desc", text}}};
    return table;
}

namespace {

constexpr double secondsPerHour = 3600.0;

// Nothing is remembered about a faulty text, so its fault is reported at each ask; timedOpen
// therefore calls this last.
std::optional<openDayValue> openDayOf(const templateRow& chapter) {
    std::string why;
    const auto day = decodeOpenDay(chapter.text("openDay"), chapter.integer("openType"), &why);
    if (!day) fieldFault("battleChapter", chapter, "openDay", why);
    return day;
}

}  // namespace

// The fields are those of the process's local time zone. The floor matters for times before 1970,
// which a plain cast would move towards zero: -0.5 must become -1, not 0.
calendarTime calendarOf(double seconds) {
    const std::time_t time = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    localtime_r(&time, &parts);
    calendarTime calendar;
    calendar.month = parts.tm_mon + 1;
    calendar.day = parts.tm_mday;
    // tm_wday runs from 0 for Sunday to 6 for Saturday, so only Sunday has to move.
    calendar.weekday = parts.tm_wday == 0 ? 7 : parts.tm_wday;
    calendar.hour = parts.tm_hour;
    return calendar;
}

// The type picks both the separator and the number of values: type 1 with "10;1" gives first 10
// and second 1, type 3 with "6" gives first 6 and second 0. Ranges are not tested here, so a month
// of 13 decodes and then matches no date.
std::optional<openDayValue> decodeOpenDay(std::string_view text, int64_t openType,
                                          std::string* why) {
    const std::optional<std::vector<int64_t>> values =
        listtext::wholes(text, openType == openOnDate ? ';' : ',');
    const std::size_t wanted = openType == openOnDate ? 2 : 1;
    if (!values || values->size() != wanted) {
        if (why) {
            *why = "\"" + std::string(text) + "\" is not " +
                   (wanted == 2 ? "a month and a day joined by \";\"" : "one whole number");
        }
        return std::nullopt;
    }
    return openDayValue{(*values)[0], wanted == 2 ? (*values)[1] : 0};
}

bool timedOpen(const templateRow& chapter, const calendarTime& now) {
    if (chapter.integer("type") != typeTimed) return false;
    const int64_t openType = chapter.integer("openType");
    // Unknown codes have to stop here, because the switch below takes whatever is left in its
    // default as a weekday.
    if (openType != openOnDate && openType != openOnMonthDay && openType != openOnWeekday) {
        return false;
    }
    // Tested before the day is decoded, so a faulty openDay is printed only during hours in which
    // the chapter could be open. With a duration of 12 the last open hour is 11, and the chapter
    // closes at 12:00.
    if (now.hour >= chapter.integer("duration")) return false;
    const std::optional<openDayValue> day = openDayOf(chapter);
    if (!day) return false;
    switch (openType) {
        case openOnDate:
            return now.month == day->first && now.day == day->second;
        case openOnMonthDay:
            return now.day == day->first;
        default:
            // Sunday is 7, and 0 too (the days counted from Sunday).
            return now.weekday == (day->first == 0 ? 7 : day->first);
    }
}

// Does not ask whether the chapter is open; past the window the result is negative. With a
// duration of 12 at 10:30 it is 43200 - 37800 = 5400 seconds.
double timedRemaining(const templateRow& chapter, double now) {
    return common::system::core::timeToDayStart(now) +
           static_cast<double>(chapter.integer("duration")) * secondsPerHour - now;
}

bool keyOpen(const templateRow& chapter, std::optional<double> openedMilliseconds, double now) {
    if (!openedMilliseconds) return false;
    // The last instant still counts as open. Opened at 1000000 ms with a duration of 1, the window
    // ends at second 1000 + 3600 = 4600; there 0 seconds remain and the chapter is open, at 4601
    // it is closed.
    return keyRemaining(chapter, *openedMilliseconds, now) >= 0;
}

double keyRemaining(const templateRow& chapter, double openedMilliseconds, double now) {
    return openedMilliseconds / 1000.0 +
           static_cast<double>(chapter.integer("duration")) * secondsPerHour - now;
}

std::string iconFile(const templateRow& chapter) {
    return "battle/icon_map_" + chapter.text("icon") + ".png";
}

std::string elementIconFile(int64_t nature) {
    static const char* const names[] = {"shui", "huo", "mu", "lei"};
    // Guards the array index below: nature counts from 1 and the names from 0, so 3 gives
    // "dispel/mu.png".
    if (nature < 1 || nature > 4) return "";
    return std::string("dispel/") + names[nature - 1] + ".png";
}

std::vector<mainLineEntry> mainLineChapters(int64_t pvePointClear,
                                            std::optional<int64_t> bonusZodiac) {
    std::vector<mainLineEntry> list;
    const Table* chapters = gamedata::table("battleChapter");
    if (!chapters) return list;
    const int64_t furthest = battlePoint::furthestChapter(pvePointClear);
    const templateRow* next = gamedata::row("battlePoint", pvePointClear + 1);
    // With furthest at 3, chapter 3 is new if the next point's groupId is 3 or more. Without a
    // next point, when the last one is cleared, no chapter is new.
    const bool furthestIsNew = next && next->integer("groupId") >= furthest;
    for (auto it = chapters->data.rbegin(); it != chapters->data.rend(); ++it) {
        const templateRow& chapter = it->second;
        if (chapter.integer("type") != typeMainLine || chapter.id() > furthest) continue;
        mainLineEntry entry;
        entry.row = &chapter;
        entry.points = battlePoint::pointCount(chapter.id());
        entry.nature = chapter.integer("nature");
        entry.isNew = chapter.id() == furthest && furthestIsNew;
        entry.special = bonusZodiac && chapter.integer("zodiac") == *bonusZodiac;
        list.push_back(entry);
    }
    return list;
}

std::vector<sideEntry> sideChapters(double now, const std::map<int64_t, int64_t>& keyOpenings) {
    std::vector<sideEntry> list;
    const Table* chapters = gamedata::table("battleChapter");
    if (!chapters) return list;
    const calendarTime calendar = calendarOf(now);
    for (auto it = chapters->data.rbegin(); it != chapters->data.rend(); ++it) {
        const templateRow& chapter = it->second;
        const int64_t type = chapter.integer("type");
        if (type == typeMainLine) continue;
        sideEntry entry;
        entry.row = &chapter;
        if (type == typeKey) {
            const auto opened = keyOpenings.find(chapter.id());
            const std::optional<double> openedAt =
                opened == keyOpenings.end() ? std::nullopt : std::optional<double>(opened->second);
            // keyOpen answers false without an opening time, so an open entry proves that openedAt
            // holds a value and may be dereferenced on the next line. A closed entry keeps
            // remaining at 0.
            entry.open = keyOpen(chapter, openedAt, now);
            if (entry.open) entry.remaining = keyRemaining(chapter, *openedAt, now);
            entry.keyItem = chapter.integer("useItem");
        } else {
            // Chapters of an unknown type are dropped here as well, since timedOpen refuses every
            // type but its own.
            if (!timedOpen(chapter, calendar)) continue;
            entry.open = true;
            entry.remaining = timedRemaining(chapter, now);
        }
        list.push_back(entry);
    }
    return list;
}

// inRoom counts only for a lost battle; a won one is judged by its point whether or not it was
// fought in a room.
std::optional<returnTo> afterResult(int64_t pointId, bool won, bool inRoom, int64_t pvePointClear) {
    if (!won) return inRoom ? std::nullopt : std::optional<returnTo>(returnTo::chapterList);
    const templateRow* point = gamedata::row("battlePoint", pointId);
    if (!point) return returnTo::chapterList;
    const templateRow* chapter = gamedata::row("battleChapter", point->integer("groupId"));
    if (chapter && chapter->integer("type") == typeMainLine) {
        const templateRow* next = gamedata::row("battlePoint", pvePointClear + 1);
        // Compares with the progress and not with the point just fought, so winning an old chapter
        // again also leads to the chapter list: a point of chapter 3 while the next one lies in
        // chapter 7.
        if (!next || next->integer("groupId") != point->integer("groupId")) {
            return returnTo::chapterList;
        }
    }
    return returnTo::pointList;
}

}  // namespace common::template_::data::battleChapter
