/*
 * Checks which chapters a player is shown and where a finished battle leads, using chapter and
 * point rows installed afresh for each fixture test. Timed chapters are judged from a calendar
 * time. Key chapters are judged from the server's opening time in milliseconds against a "now" in
 * seconds, and the side list combines both. The two fixed instants are built in local time, so
 * their weekday and hour come out the same in whatever time zone the tests run. The main-line and
 * result tests follow points to chapters through `groupId`.
 */
#include "common/template/data/battleChapter.h"

#include <gtest/gtest.h>

#include <ctime>

#include "common/template/data/battlePoint.h"
#include "common/template/fixture.h"
#include "platform/engine/console.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::battleChapter;
using tablesupport::makeRows;

// Local time of a calendar day (month 1-12) and hour, in seconds.
double localSeconds(int year, int month, int day, int hour, int minute = 0) {
    // `tm` counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // -1 lets `mktime` work out daylight saving for the date. The 0 left by the initialiser would
    // claim standard time and move a summer date by an hour where clocks change.
    parts.tm_isdst = -1;
    return static_cast<double>(std::mktime(&parts));
}

// 2026-12-27 is a Sunday, 2026-12-28 a Monday.
const double sundayNoon = localSeconds(2026, 12, 27, 12);
const double mondayTen = localSeconds(2026, 12, 28, 10);

// Points 1-3 lie in chapter 1, points 4-5 in chapter 2 and point 1001 in timed chapter 1007. Type
// 1 rows are the main line, type 2 open by the calendar and type 3 open with a key. `openType` 1
// reads `openDay` as month and day, 2 as a day of the month and 3 as a weekday.
class battleChapter_opening : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeRows(schema(), Json::parse(R"([
                    {"id": 1, "type": 1, "zodiac": 1, "nature": 1},
                    {"id": 2, "type": 1, "zodiac": 2, "nature": 2},
                    {"id": 1001, "type": 3, "openType": 0, "openDay": "0", "duration": 1,
                     "useItem": 1001},
                    {"id": 1006, "type": 3, "openType": 3, "openDay": "5", "duration": 24,
                     "useItem": 1002},
                    {"id": 1007, "type": 2, "openType": 3, "openDay": "1", "duration": 24},
                    {"id": 1015, "type": 2, "openType": 3, "openDay": "7", "duration": 24},
                    {"id": 1016, "type": 2, "openType": 3, "openDay": "0", "duration": 24},
                    {"id": 1020, "type": 2, "openType": 3, "openDay": "1", "duration": 0},
                    {"id": 1021, "type": 2, "openType": 1, "openDay": "12;28", "duration": 12},
                    {"id": 1022, "type": 2, "openType": 2, "openDay": "27", "duration": 24},
                    {"id": 1023, "type": 2, "openType": 0, "openDay": "1", "duration": 24},
                    {"id": 1024, "type": 2, "openType": 1, "openDay": "12", "duration": 24}
                ])")),
                makeRows(data::battlePoint::schema(), Json::parse(R"([
                    {"id": 1, "groupId": 1}, {"id": 2, "groupId": 1}, {"id": 3, "groupId": 1},
                    {"id": 4, "groupId": 2}, {"id": 5, "groupId": 2},
                    {"id": 1001, "groupId": 1007}
                ])")));
    }
    // The lookup is dereferenced unchecked, so the id must be one of the rows installed above.
    const templateRow& chapter(int64_t id) { return *gamedata::row("battleChapter", id); }
};

// The C library numbers Sunday 0 and December 11. `calendarOf` must give 7 and 12, the numbering
// the `openDay` values are written in.
TEST(battleChapter_calendar, calendarWeekRunsFromMondayOneToSundaySeven) {
    EXPECT_EQ(calendarOf(sundayNoon).weekday, 7);
    EXPECT_EQ(calendarOf(mondayTen).weekday, 1);
    const calendarTime monday = calendarOf(mondayTen);
    EXPECT_EQ(monday.month, 12);
    EXPECT_EQ(monday.day, 28);
    EXPECT_EQ(monday.hour, 10);
}

TEST_F(battleChapter_opening, timedChaptersOpenOnTheirDayWhileTheHourIsBelowTheDuration) {
    struct Case {
        int64_t chapter;
        calendarTime now;  // month, day, weekday, hour
        bool open;
    };
    // Both the day and the hour must fit. Chapter 1021 lasts 12 hours, so it is open at hour 11
    // and closed at hour 12; a duration of 24 covers the whole day because the hour stops at 23.
    const Case cases[] = {
        {1007, {12, 28, 1, 0}, true},                                   // Monday from midnight
        {1007, {12, 28, 1, 23}, true},                                  // to the day's end
        {1007, {12, 27, 7, 12}, false}, {1015, {12, 27, 7, 12}, true},  // Sunday is 7
        {1015, {12, 28, 1, 0}, false},  {1020, {12, 28, 1, 0}, false},  // duration 0 never opens
        {1016, {12, 27, 7, 12}, true},  {1016, {12, 28, 1, 0}, false},  // Sunday is 0 too
        {1021, {12, 28, 1, 11}, true},  // a calendar date, for 12 hours
        {1021, {12, 28, 1, 12}, false}, {1021, {11, 28, 6, 0}, false},
        {1022, {12, 27, 7, 5}, true},  // a day of the month
        {1022, {11, 27, 5, 5}, true},   {1022, {12, 28, 1, 5}, false},
        {1023, {12, 28, 1, 5}, false},  // no known kind of day
        {1001, {12, 28, 1, 0}, false},  // key chapters are never open by the calendar
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timedOpen(chapter(c.chapter), c.now), c.open)
            << c.chapter << " " << c.now.month << "-" << c.now.day << " " << c.now.hour;
    }
}

TEST_F(battleChapter_opening, aDayThatDoesNotDecodeKeepsTheChapterClosed) {
    // The capture has to exist before `timedOpen` runs, or the printed fault would not be
    // collected.
    platform::engine::CapturedLines lines;
    EXPECT_FALSE(timedOpen(chapter(1024), {12, 28, 1, 0}));
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{"battleChapter 1024 openDay: \"12\" is not a month and a "
                                        "day joined by \";\""}));
    EXPECT_FALSE(decodeOpenDay("x", openOnWeekday));
    // The pair is month first, then day, so "5;1" is the first of May.
    EXPECT_EQ(decodeOpenDay("5;1", openOnDate)->second, 1);
}

TEST_F(battleChapter_opening, aKeyChapterStaysOpenItsDurationAfterTheServersTime) {
    const double opened = mondayTen;  // the server's answer, in milliseconds below
    // The opening time is passed in milliseconds and "now" in seconds; mixing them up would put
    // the end of the opening a thousandfold off.
    const double openedMs = opened * 1000;
    EXPECT_FALSE(keyOpen(chapter(1001), std::nullopt, opened));  // never opened
    EXPECT_TRUE(keyOpen(chapter(1001), openedMs, opened));
    // Duration 1 is 3600 seconds and the end itself still counts as open; one second later the
    // chapter is closed.
    EXPECT_TRUE(keyOpen(chapter(1001), openedMs, opened + 3600));  // not earlier than now
    EXPECT_FALSE(keyOpen(chapter(1001), openedMs, opened + 3601));
    EXPECT_DOUBLE_EQ(keyRemaining(chapter(1001), openedMs, opened + 600), 3000);
    // Chapter 1006 names weekday 5, yet a key opened on a Monday holds for its full 24 hours: the
    // weekday plays no part here.
    EXPECT_TRUE(keyOpen(chapter(1006), openedMs, opened + 23 * 3600));
}

TEST_F(battleChapter_opening, theSideListHoldsOpenTimedChaptersAndEveryKeyChapter) {
    // Reduces the entries to their ids, so one comparison covers both membership and order.
    auto listed = [](const std::vector<sideEntry>& list) {
        std::vector<int64_t> ids;
        for (const sideEntry& entry : list) ids.push_back(entry.row->id());
        return ids;
    };
    // Monday 10:00 with chapter 1006 opened an hour ago: 1006 names weekday 5 and is listed anyway.
    const std::map<int64_t, int64_t> openings{
        {1006, static_cast<int64_t>((mondayTen - 3600) * 1000)}};
    // On Monday the 28th at 10:00 the calendar admits only 1021 and 1007. The Sunday chapters, the
    // one for the 27th, the zero duration, the unknown kind and the undecodable day all drop out.
    // Higher ids come first.
    const auto monday = sideChapters(mondayTen, openings);
    EXPECT_EQ(listed(monday), (std::vector<int64_t>{1021, 1007, 1006, 1001}));
    EXPECT_DOUBLE_EQ(monday[1].remaining, 14 * 3600);  // to midnight
    EXPECT_TRUE(monday[2].open);
    EXPECT_DOUBLE_EQ(monday[2].remaining, 23 * 3600);
    EXPECT_FALSE(monday[3].open);  // never opened: closed, naming its key
    EXPECT_EQ(monday[3].keyItem, 1001);

    // With no openings recorded both key chapters are still listed. Chapter 1021 is gone because
    // its date is the 28th.
    const auto sunday = sideChapters(sundayNoon, {});
    EXPECT_EQ(listed(sunday), (std::vector<int64_t>{1022, 1016, 1015, 1006, 1001}));
}

TEST_F(battleChapter_opening, theMainLineListReachesTheFurthestChapter) {
    struct Case {
        int64_t pvePointClear;
        std::vector<int64_t> chapters;  // listed, the new one negative
    };
    // The point after the last cleared one decides how far the list reaches. With 2 cleared, point
    // 3 is still in chapter 1; with 3 cleared, point 4 brings in chapter 2 as the new one.
    const Case cases[] = {
        {0, {-1}},  // before any clear: chapter 1 alone
        {2, {-1}},
        {3, {-2, 1}},  // point 4 opens chapter 2
        {5, {2, 1}},   // after the last point nothing is new
    };
    for (const Case& c : cases) {
        std::vector<int64_t> ids;
        for (const mainLineEntry& entry : mainLineChapters(c.pvePointClear, std::nullopt)) {
            ids.push_back(entry.row->id() * (entry.isNew ? -1 : 1));
        }
        EXPECT_EQ(ids, c.chapters) << c.pvePointClear;
    }
    // The second argument names the chapter to mark as special, here chapter 2, which heads the
    // list.
    const auto list = mainLineChapters(3, 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].special);
    EXPECT_FALSE(list[1].special);
    // `points` counts the chapter's point rows, not the cleared ones: chapter 2 shows 2 although
    // neither point 4 nor point 5 is cleared yet.
    EXPECT_EQ(list[0].points, 2u);
    EXPECT_EQ(list[1].points, 3u);
    EXPECT_EQ(list[1].nature, 1);
}

TEST_F(battleChapter_opening, theResultReturnsToThePointListOrTheChapterList) {
    struct Case {
        int64_t point;
        bool won;
        bool inRoom;
        int64_t pvePointClear;
        std::optional<returnTo> to;
    };
    // For a won main-line battle the next point is the one after `pvePointClear`, not after the
    // point just fought. Replaying point 1 with 3 cleared looks at point 4 in chapter 2, hence the
    // chapter list. A loss goes to the chapter list too, except in a room, where no destination is
    // given.
    const Case cases[] = {
        {2, true, false, 2, returnTo::pointList},     // the next point is in the same chapter
        {3, true, false, 3, returnTo::chapterList},   // it lies in the next chapter
        {5, true, false, 5, returnTo::chapterList},   // there is none
        {1, true, false, 3, returnTo::chapterList},   // an old point, the next one elsewhere
        {1001, true, false, 0, returnTo::pointList},  // side chapters keep their list
        {2, false, false, 1, returnTo::chapterList}, {2, false, true, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(afterResult(c.point, c.won, c.inRoom, c.pvePointClear), c.to)
            << c.point << " " << c.won << " " << c.inRoom;
    }
}

TEST(battleChapter_calendar, elementIcons) {
    EXPECT_EQ(elementIconFile(1), "dispel/shui.png");
    EXPECT_EQ(elementIconFile(4), "dispel/lei.png");
    EXPECT_EQ(elementIconFile(0), "");
}

}  // namespace
