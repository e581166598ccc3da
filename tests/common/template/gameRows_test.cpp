// The readers of the badge, charm, price, calendar and equipment tables, checked against the
// packaged data set: the numbers each reader answers for known rows.
#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/template/checkedProduct.h"
#include "common/template/data/badge.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/consume.h"
#include "common/template/data/dailyGift.h"
#include "common/template/data/equip.h"
#include "common/template/fixture.h"
#include "common/template/gameRows_fixture.h"
#include "common/template/gamedata.h"
#include "platform/engine/console.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
namespace badge = data::badge;
namespace consume = data::consume;
namespace dailyGift = data::dailyGift;
namespace equip = data::equip;

using gameRows = tablesupport::GameRowsTest;

using gameRows_badge = gameRows;

// The expected caps fit a fifth more per break, multiplied in double and cut to a whole number.
// Two breaks make the factor 1.4, which a double holds slightly low, so 360 * 1.4 lands just under
// 504 and gives 503, and 680 * 1.4 gives 951 instead of 952. Whole-number arithmetic or rounding
// to nearest would fail these cases.
TEST_F(gameRows_badge, strengtheningCapsFollowDoublePrecision) {
    struct Case {
        int64_t id;
        const char* field;
        int64_t limit;
        int64_t capAtTwoBreaks;
    };
    // Team badge 1 carries the caps the strengthening rules give for it: 320, 168 and 680.
    for (const Case& c : {Case{1, "atkAddLimit", 320, 448}, Case{1, "defAddLimit", 168, 235},
                          Case{10, "atkAddLimit", 360, 503}, Case{1, "hpAddLimit", 680, 951},
                          Case{3002, "defAddLimit", 680, 951}}) {
        const templateRow& r = row("badge", c.id);
        // Checked first and with ASSERT, so that a changed number in the packaged row stops the
        // test here and is not mistaken for wrong cap arithmetic.
        ASSERT_EQ(r.integer(c.field), c.limit) << c.id;
        EXPECT_EQ(badge::strengtheningCap(r.integer(c.field), 2), c.capAtTwoBreaks) << c.id;
    }
    // No breaks leave the limit as it is. Five breaks double it, 180 to 360.
    EXPECT_EQ(badge::strengtheningCap(180, 0), 180);
    EXPECT_EQ(badge::strengtheningCap(180, 5), 360);
}

TEST_F(gameRows_badge, hiddenRowsAreNeverOfferedForCreation) {
    // Pairs of id and crystals held. The 45 of badge 1 cover its price of 30 once, which is the
    // final 1 in the sum at the end of the test; the 100 held of each hidden badge make up the 5 +
    // 3 + 3.
    const badge::crystalList held{{18, 100}, {21, 100}, {126, 100}, {1, 45}};
    const auto list = badge::creationList(table("badge"), held);
    for (const auto& entry : list) {
        EXPECT_NE(entry.badge->id(), 18);
        EXPECT_NE(entry.badge->id(), 21);
        EXPECT_NE(entry.badge->id(), 126);
        EXPECT_EQ(entry.badge->integer("badgeType"), badge::typeTeam);
        EXPECT_GT(entry.badge->integer("animId"), 0);
        EXPECT_EQ(entry.badge->integer("hide"), 0);
    }
    // The loop above passes without checking anything when the list is empty, and front() on an
    // empty list is undefined, so the test has to stop here in that case.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().badge->id(), 1);
    // Crystals held, then crystals needed.
    EXPECT_EQ(list.front().text, "45:30");
    for (const int64_t id : {18, 21, 126}) {
        EXPECT_NE(row("badge", id).integer("fragment"), 0) << id;  // priced, yet hidden
    }
    // The hub counts every priced row the crystals buy, hidden or not.
    EXPECT_EQ(badge::creatableCount(table("badge"), held), 5 + 3 + 3 + 1);
}

TEST_F(gameRows_badge, awakeningsLeftGiveTheStars) {
    struct Case {
        int64_t id;
        // The row's own quality, then that quality plus the awakenings still ahead. Badge 1 starts
        // at 2 and has four steps (to 2, 3, 39 and 40), giving 6. Badge 3 starts at 5 with two
        // steps left, giving 7. The second number is thus counted along the chain, not read from
        // the last row, and 501 with no step left repeats its own.
        badge::stars expected;
    };
    // 1 (two stars) leads to 2 and 3, which the awakening guide turns into 39, which leads to 40.
    for (const Case& c : {Case{1, {2, 6}}, Case{2, {4, 7}}, Case{3, {5, 7}}, Case{39, {4, 5}},
                          Case{7, {3, 7}}, Case{3002, {8, 9}}, Case{1001, {1, 5}},
                          Case{501, {1, 1}}}) {
        EXPECT_EQ(badge::starsOf(table("badge"), row("badge", c.id)), c.expected) << c.id;
    }
    // The chains of 1, 2 and 3 all pass through this link; without it their second numbers would
    // each be two lower.
    EXPECT_EQ(row("badge", 3).integer("nextBadge"), 39);
}

TEST_F(gameRows_badge, theRowsHoldToTheirClasses) {
    // Indexed directly by badgeType, 1 to 3, so place 0 stays unused.
    int64_t counts[4] = {0, 0, 0, 0};
    for (const auto& [id, r] : table("badge").data) {
        const int64_t type = r.integer("badgeType");
        // This has to be an ASSERT ahead of the increment: a type outside 1 to 3 would be
        // miscounted or would write outside the array.
        ASSERT_TRUE(type >= 1 && type <= 3) << id;
        ++counts[type];
        const auto grow = badge::growIdOf(r);
        // The optional is dereferenced on the next line and again below, so a row whose growID
        // can't be read must end the test here.
        ASSERT_TRUE(grow) << id;
        // The first number of growID has to name an existing growUp row; a badge pointing at a
        // missing one is reported by its id.
        EXPECT_NE(gamedata::row("growUp", grow->line), nullptr) << id;
        if (type == badge::typeTeam) {
            EXPECT_GT(r.integer("animId"), 0) << id;
        } else {
            // Rows of the other two types carry -1 here, not 0, and their growth cap is 1.
            EXPECT_EQ(r.integer("animId"), -1) << id;
            EXPECT_EQ(grow->cap, 1) << id;
        }
    }
    // The three class counts below add up to this total: 162 + 67 + 40 = 269. Adding or removing a
    // badge in the packaged data means changing the total and the count of its class together.
    EXPECT_EQ(table("badge").size(), 269u);
    EXPECT_EQ(counts[1], 162);
    EXPECT_EQ(counts[2], 67);
    EXPECT_EQ(counts[3], 40);
    // Dereferenced without a check of its own: the loop above has already stopped the test if a
    // row's growID could not be read.
    EXPECT_EQ(badge::growIdOf(row("badge", 1001))->line, 3001);
    EXPECT_EQ(badge::growIdOf(row("badge", 1068))->line, 3016);
    EXPECT_EQ(row("badge", 1060).integer("hpAdd"), 40);
    EXPECT_EQ(row("badge", 1063).integer("skillPercent"), -1);
}

// `growID` reads as the list texts read everywhere: blanks trimmed, empty pieces dropped, and
// exactly two whole numbers.
TEST(badge_codes, growIdTakesTwoWholeNumbers) {
    struct Case {
        const char* text;
        // Empty when the text must be refused; the loop then also checks the reason given.
        std::optional<badge::growId> read;
    };
    const Case cases[] = {
        {"60,3", badge::growId{60, 3}},   {" 60 ,\t3 ", badge::growId{60, 3}},
        {"60,,3", badge::growId{60, 3}},  {",60,3,", badge::growId{60, 3}},
        {"-5,0", badge::growId{-5, 0}},   {"60", std::nullopt},
        {"60,3,1", std::nullopt},         {"60,x", std::nullopt},
        {"60.5,3", std::nullopt},         {"", std::nullopt},
        {",", std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the text to any failure message below; without it a failing case could not be told
        // from its neighbours.
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(badge::decodeGrowId(c.text, &why), c.read);
        if (!c.read) {
            EXPECT_EQ(why, "\"" + std::string(c.text) +
                               "\" is not two whole numbers joined by \",\"");
        }
    }
}

TEST(badge_codes, elementsAndPictures) {
    struct Case {
        int64_t code;
        const char* name;
        const char* stem;
    };
    // Codes 0 and 5 sit just outside the known range of 1 to 4 and answer with empty strings
    // instead of failing.
    for (const Case& c : {Case{1, "水", "shui"}, Case{2, "火", "huo"}, Case{3, "木", "mu"},
                          Case{4, "雷", "lei"}, Case{0, "", ""}, Case{5, "", ""}}) {
        EXPECT_EQ(badge::elementName(c.code), c.name) << c.code;
        EXPECT_EQ(badge::elementStem(c.code), c.stem) << c.code;
    }
    EXPECT_EQ(badge::dispelMark(3), "dispel/mu.png");
    // An unknown code gives no path at all, not a path with the stem left out such as
    // "dispel/.png".
    EXPECT_EQ(badge::dispelMark(7), "");
    // The frame pictures go one further than the elements: the constant selects picture 5, a code
    // for which elementName answers with an empty string.
    EXPECT_EQ(badge::elementFrame(badge::equipmentFrame), "Image/huanshenkuang5.png");
    EXPECT_EQ(badge::elementMark(4), "Image/icon_nature_4.png");
    EXPECT_EQ(badge::qualityFrame(6), "Image/icon_charm_6.png");
}

TEST(badge_decoders, passiveAndChapters) {
    const auto rows = tablesupport::makeRows(badge::schema(), Json::parse(R"([
            {"id": 1, "growID": "30,1", "passive": "", "chapter": ""},
            {"id": 2, "growID": "30,1", "passive": "5001", "chapter": "1007"},
            {"id": 3, "growID": "30,1", "passive": "x", "chapter": "1007,y,1015"}
        ])"));
    // Has to exist before the decoders run, because the lines they print are looked up in it
    // afterwards.
    platform::engine::CapturedLines printed;
    EXPECT_FALSE(badge::passiveOf(*rows->find(1)));
    EXPECT_EQ(badge::passiveOf(*rows->find(2)), 5001);
    // A passive that is not a number gives no value, just as an empty one does; the printed line
    // is what tells the two apart.
    EXPECT_FALSE(badge::passiveOf(*rows->find(3)));
    EXPECT_TRUE(printed.contains("badge 3 passive: \"x\" is not an id"));
    EXPECT_TRUE(badge::chaptersOf(*rows->find(1)).empty());
    EXPECT_EQ(badge::chaptersOf(*rows->find(2)), (std::vector<int64_t>{1007}));
    // A bad piece is dropped by itself: "y" is printed and the ids on both sides of it are kept in
    // their order.
    EXPECT_EQ(badge::chaptersOf(*rows->find(3)), (std::vector<int64_t>{1007, 1015}));
    EXPECT_TRUE(printed.contains("badge 3 chapter: \"y\" is not an id"));
}

TEST(badge_awakening, aCycleThatEscapedTheLoadCheckStopsAtTheRepeatedId) {
    // Built without the load check, which refuses such a table.
    static const Schema unchecked = support::withoutCheck(badge::schema());
    const auto rows = tablesupport::makeRows(unchecked, Json::parse(R"([
            {"id": 1, "growID": "30,1", "quality": 3, "nextBadge": 2},
            {"id": 2, "growID": "30,1", "quality": 4, "nextBadge": 3},
            {"id": 3, "growID": "30,1", "quality": 5, "nextBadge": 2}
        ])"));
    platform::engine::CapturedLines printed;
    // The walk goes from 1 to 2 to 3 and then meets 2 again. The two steps made before the repeat
    // still count, so quality 3 gives 3 + 2 = 5.
    EXPECT_EQ(badge::starsOf(*rows, *rows->find(1)), (badge::stars{3, 5}));
    // The line names the badge that was asked about, 1, and the id that repeats, 2, not row 3
    // whose link closes the circle.
    EXPECT_TRUE(printed.contains("badge 1 nextBadge: the awakening chain comes back to 2"));
}

using gameRows_charm = gameRows;

TEST_F(gameRows_charm, gradesUpgradesAndRecruitment) {
    EXPECT_EQ(data::charmExp::grade(1), "F");
    EXPECT_EQ(data::charmExp::grade(8), "SS");
    EXPECT_EQ(data::charmExp::grade(9), "");
    const Table& charm = table("charmExp");
    EXPECT_EQ(data::charmExp::recruitUpgrade(charm, 2, 100), (data::charmExp::upgrade{2000, 730}));
    // The last argument acts as a percentage on intimacy: 730 * 150 / 100 = 1095.
    EXPECT_EQ(data::charmExp::recruitUpgrade(charm, 2, 150)->intimacy, 1095);
    // Level 8 holds the highest grade, so there is no upgrade from it and the result is empty.
    EXPECT_FALSE(data::charmExp::recruitUpgrade(charm, 8, 100));
    struct Case {
        bool ownsRole;
        int64_t recruitCnt;
        int64_t room;
        int64_t profile;
    };
    // The room need grows by 2 for each recruitment once the role is owned (100 + 2 * 8 = 116) and
    // stays at 100 when it is not, whatever the count. The profile numbers ignore ownership and
    // fit 30 raised by one percent per recruitment, then cut: 30 * 1.25 = 37.5 gives 37.
    for (const Case& c : {Case{false, 8, 100, 32}, Case{true, 0, 100, 30}, Case{true, 8, 116, 32},
                          Case{true, 25, 150, 37}}) {
        EXPECT_EQ(data::charmExp::roomRecruitNeed(charm, c.ownsRole, c.recruitCnt), c.room)
            << c.recruitCnt;
        EXPECT_EQ(data::charmExp::profileRecruitNeed(charm, c.recruitCnt), c.profile)
            << c.recruitCnt;
    }
}

TEST_F(gameRows_charm, recruitPriceDoublesForEachFullHireLimitPastTheFirst) {
    const auto charm = tablesupport::makeRows(
        data::charmExp::schema(),
        Json::parse(R"([{"id": 1, "worth": 700, "hireLimit": 10},
                        {"id": 2, "exp": 50, "worth": 900, "hireLimit": 0}])"));
    struct Case {
        int64_t level;
        int64_t recruitCnt;
        int64_t price;
    };
    // The number of doublings is (count - 1) / hireLimit in whole numbers, so 10 still costs 700,
    // 11 costs 1400, and 35 gives 34 / 10 = 3 doublings, 5600. A limit of 0 never doubles, a
    // negative count costs the plain worth, and level 3, which has no row, costs 0. From 700 the
    // 54th doubling no longer fits in 64 bits, which the huge count below goes far beyond.
    for (const Case& c : {Case{1, 0, 700}, Case{1, 10, 700}, Case{1, 11, 1400}, Case{1, 20, 1400},
                          Case{1, 21, 2800}, Case{1, 35, 5600}, Case{2, 0, 900}, Case{2, 35, 900},
                          Case{1, -3, 700}, Case{3, 5, 0}}) {
        EXPECT_EQ(data::charmExp::recruitPrice(*charm, c.level, c.recruitCnt), c.price)
            << c.level << " " << c.recruitCnt;
    }
    // A count no price can follow stops at the largest number instead of wrapping round.
    EXPECT_EQ(data::charmExp::recruitPrice(*charm, 1, int64_t{1} << 40),
              std::numeric_limits<int64_t>::max());
    // The packaged level 1 row the hall reads.
    EXPECT_EQ(data::charmExp::recruitPrice(table("charmExp"), 1, 11), 2000);
}

using gameRows_prices = gameRows;

TEST_F(gameRows_prices, spendingConfirmationPicksTheCurrency) {
    using consume::currency;
    using consume::price;
    struct Case {
        const char* what;
        int64_t operation;
        int64_t crystals;
        int64_t remainingSeconds;
        int64_t moreUserCnt;
        price expected;
    };
    // Crystals are used when they cover the whole price; otherwise the whole price is in diamonds
    // and the two are never mixed. With 50 friend places the price doubles to 2 crystals, so
    // holding 1 leads to 1000 diamonds. Stamina and quick exploration ask for diamonds even with
    // 99 crystals held. Exploration costs 40 per started hour, so 3600 seconds cost 40 and 3660
    // cost 80.
    const Case cases[] = {
        {"stamina is diamonds only", consume::stamina, 99, 0, 0, {currency::diamonds, 500}},
        {"quick exploration is diamonds only",
         consume::quickExploration,
         99,
         1800,
         0,
         {currency::diamonds, 40}},
        {"61 minutes are two started hours",
         consume::quickExploration,
         0,
         61 * 60,
         0,
         {currency::diamonds, 80}},
        {"60 minutes are one", consume::quickExploration, 0, 60 * 60, 0, {currency::diamonds, 40}},
        {"crystals when held", consume::bagPlaces, 1, 0, 0, {currency::crystals, 1}},
        {"diamonds without crystals", consume::bagPlaces, 0, 0, 0, {currency::diamonds, 500}},
        {"friend places below 50", consume::friendPlaces, 5, 0, 49, {currency::crystals, 1}},
        {"friend places from 50, crystals",
         consume::friendPlaces,
         2,
         0,
         50,
         {currency::crystals, 2}},
        {"friend places from 50, diamonds",
         consume::friendPlaces,
         1,
         0,
         50,
         {currency::diamonds, 1000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            consume::spendingPrice(c.operation, c.crystals, c.remainingSeconds, c.moreUserCnt),
            c.expected)
            << c.what;
    }
    platform::engine::CapturedLines printed;
    // An operation without a row gives no price, not a price of 0, so a caller can't take it for
    // free.
    EXPECT_FALSE(consume::spendingPrice(13, 0));
    EXPECT_TRUE(printed.contains("consume has no row 13"));
}

TEST_F(gameRows_prices, lotteryPricesOfRowFive) {
    using consume::currency;
    // The 5 is the number of crystals held. It covers a single draw but not ten, so the ten-draw
    // price falls back to diamonds, while with 10 held, below, it is 10 crystals. The gold prices
    // do not depend on crystals, and ten draws cost ten times one.
    const auto some = consume::lotteryPricesOf(row("consume", consume::lottery), 5);
    EXPECT_EQ(some.one, (consume::price{currency::crystals, 1}));
    EXPECT_EQ(some.ten, (consume::price{currency::diamonds, 5000}));
    EXPECT_EQ(some.goldOne, (consume::price{currency::gold, 50000}));
    EXPECT_EQ(some.goldTen, (consume::price{currency::gold, 500000}));
    EXPECT_EQ(consume::lotteryPricesOf(row("consume", consume::lottery), 10).ten,
              (consume::price{currency::crystals, 10}));
}

using gameRows_calendar = gameRows;

std::vector<int64_t> days(const std::vector<dailyGift::slot>& slots) {
    std::vector<int64_t> out;
    for (const auto& s : slots) out.push_back(s.day);
    return out;
}

TEST_F(gameRows_calendar, theMonthsSequencesAndTheNextDay) {
    const Table& calendar = table("dailyGift");
    EXPECT_EQ(calendar.size(), 180u);
    EXPECT_EQ(dailyGift::monthSlots(calendar, 2, 1).front().rewardId, 103);
    EXPECT_EQ(dailyGift::monthSlots(calendar, 2, 1).front().firstEntry, "1,0,100000");
    EXPECT_EQ(dailyGift::monthSlots(calendar, 1, 1).front().rewardId, 116);
    EXPECT_EQ(dailyGift::monthSlots(calendar, 11, 1).size(), 15u);
    // The given day is included and the list runs to the end of the month's sequence, day 15.
    EXPECT_EQ(days(dailyGift::monthSlots(calendar, 3, 14)), (std::vector<int64_t>{14, 15}));
    // Answers with the reward of the day after the given one.
    EXPECT_EQ(dailyGift::nextReward(calendar, 2, 1), 110);
    EXPECT_EQ(dailyGift::nextReward(calendar, 12, 2), 110);
    EXPECT_EQ(dailyGift::nextReward(calendar, 12, 14), 138);
    // Day 15 is the last of the sequence, so nothing follows it; the search does not run on into
    // the next month.
    EXPECT_FALSE(dailyGift::nextReward(calendar, 12, 15));
    // The month comes from the local calendar of the synced clock.
    std::tm february{};
    // std::tm counts years from 1900 and months from 0, so the 1 set below is February.
    february.tm_year = 2027 - 1900;
    february.tm_mon = 1;
    february.tm_mday = 10;
    february.tm_hour = 12;
    // A negative value lets mktime work out for itself whether daylight saving applies on that
    // date; the zero left by the initializer would claim that it does not.
    february.tm_isdst = -1;
    const double when = static_cast<double>(std::mktime(&february));
    // The same reward as February's first day above, while January's is 116, so a month off by one
    // would show. The starting day is the argument 1, not the 10th that the clock gives.
    EXPECT_EQ(dailyGift::slotsAt(calendar, when, 1).front().rewardId, 103);
}

using gameRows_equipment = gameRows;

TEST_F(gameRows_equipment, cellsOfTheBagAndSaleGold) {
    // Each cell's pieces, from the first to one past the last.
    const auto cells = [](int64_t count, int64_t stack) {
        std::vector<int64_t> out;
        // Cells are numbered from 1. The + 1 reads one cell too many on purpose, which is why each
        // expected list ends in 0.
        for (int64_t n = 1; n <= equip::cellCount(count, stack) + 1; ++n)
            out.push_back(equip::piecesOfCell(count, stack, n));
        return out;
    };
    EXPECT_EQ(cells(250, row("equip", 501).integer("stack")), (std::vector<int64_t>{99, 99, 52, 0}));
    EXPECT_EQ(cells(3, row("equip", 1).integer("stack")), (std::vector<int64_t>{1, 1, 1, 0}));
    // An exact multiple fills its last cell and opens no further one, so 198 pieces take two cells
    // of 99.
    EXPECT_EQ(cells(198, 99), (std::vector<int64_t>{99, 99, 0}));
    EXPECT_EQ(cells(99, 99), (std::vector<int64_t>{99, 0}));
    EXPECT_EQ(cells(0, 99), (std::vector<int64_t>{0}));
    // A negative count has no cells, and the stack of 0 beside it must not lead to a division by
    // zero.
    EXPECT_EQ(cells(-4, 0), (std::vector<int64_t>{0}));
    // A count at the bound costs nothing to count or to read.
    EXPECT_EQ(equip::cellCount(1'000'000, 0), 1'000'000);
    // 10101 full cells hold 999999 pieces, and the one left over needs cell 10102.
    EXPECT_EQ(equip::cellCount(1'000'000, 99), 10102);
    EXPECT_EQ(equip::piecesOfCell(1'000'000, 99, 10102), 1'000'000 - 10101 * 99);
    EXPECT_EQ(equip::piecesOfCell(1'000'000, 0, 1'000'000), 1);
    // 250 pieces at 200 gold each.
    EXPECT_EQ(equip::saleGold(row("equip", 501), 250), 50000);
    {
        // Past the bound a sale saturates, printed, in 64 bits and past them.
        platform::engine::CapturedLines printed;
        EXPECT_EQ(equip::saleGold(row("equip", 501), INT64_MAX / 100), kLargestProduct);
        EXPECT_EQ(equip::saleGold(row("equip", 501), INT64_MAX), kLargestProduct);
        // The bound is the same on both sides of zero, so a negative count stops at its negative.
        EXPECT_EQ(equip::saleGold(row("equip", 501), -INT64_MAX), -kLargestProduct);
        // One line for each of the three sales above.
        EXPECT_EQ(printed.lines().size(), 3u);
    }
    EXPECT_EQ(equip::addSaleGold(50000, 200), 50200);
    EXPECT_EQ(equip::addSaleGold(kLargestProduct, 200), kLargestProduct);
    // A plain sum of these two would overflow a signed 64-bit number, which is undefined, so the
    // bound has to be applied before or instead of adding.
    EXPECT_EQ(equip::addSaleGold(INT64_MAX, INT64_MAX), kLargestProduct);

    platform::engine::CapturedLines printed;
    // One entry per held row, not per cell: the 250 pieces of 501 would fill three cells but count
    // once. The unknown id 999 is printed and skipped, and 502 is left out because none are held.
    const auto bag = equip::bagCells(table("equip"), {{1, 3}, {501, 250}, {999, 4}, {502, 0}});
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_EQ(bag[0].row->id(), 1);
    EXPECT_EQ(bag[1].row->id(), 501);
    EXPECT_TRUE(printed.contains("equip has no row 999"));
}

TEST_F(gameRows_equipment, theCompositionListFollowsTheBagAndTheDungeonProgress) {
    const auto ids = [&](int64_t clear, const equip::bagList& bag) {
        std::vector<int64_t> out;
        for (const auto& entry : equip::composeList(table("equip"), bag, clear))
            out.push_back(entry.row->id());
        return out;
    };
    // The own materials of the attack pieces of each tier, held even at a count of 0.
    const equip::bagList bag{{509, 0}, {514, 0}, {519, 0}, {524, 0}, {999, 1}};
    // Only the tier's own material and the dungeon progress decide what is listed: the materials
    // for 11 and 16 are in the bag here too, but those pieces wait for progress 8 and 16. The
    // unknown id 999 adds nothing.
    EXPECT_EQ(ids(7, bag), (std::vector<int64_t>{1, 6}));
    EXPECT_EQ(ids(8, bag), (std::vector<int64_t>{1, 6, 11}));
    EXPECT_EQ(ids(15, bag), (std::vector<int64_t>{1, 6, 11}));
    EXPECT_EQ(ids(16, bag), (std::vector<int64_t>{1, 6, 11, 16}));
    EXPECT_TRUE(ids(16, {{501, 100}}).empty());  // materials are never listed
    // 505 is also in the recipe of piece 1, yet piece 1 is not listed, because its own material
    // 509 is missing from the bag.
    EXPECT_EQ(ids(0, {{505, 1}}), (std::vector<int64_t>{21, 22, 23}));
    EXPECT_EQ(row("equip", 11).text("compose"), "503,25;507,12;519,10;6,1");
    // Pairs of id and count, kept in the order of the text. The last one takes a finished piece,
    // 6, and not a material.
    EXPECT_EQ(equip::composeOf(row("equip", 11)),
              (std::vector<equip::ingredient>{{503, 25}, {507, 12}, {519, 10}, {6, 1}}));
    // Marked when a recipe entry is short: piece 1 takes ten of 501, the flat piece 21 eight.
    const auto marks = [&](const equip::bagList& bag) {
        std::vector<bool> out;
        for (const auto& entry : equip::composeList(table("equip"), bag, 0))
            out.push_back(entry.materialShort);
        return out;
    };
    EXPECT_EQ(marks({{509, 3}, {501, 10}, {505, 6}}),
              (std::vector<bool>{false, false, false, false}));  // 1, 21, 22, 23
    // With 9 of 501 piece 1 falls one short, while piece 21 needs just 8 and stays unmarked.
    // Holding exactly the amount, as with 10 above, counts as enough.
    EXPECT_EQ(marks({{509, 3}, {501, 9}, {505, 6}}), (std::vector<bool>{true, false, false, true}));
}

TEST_F(gameRows_equipment, theCompositionCheckAndItsTexts) {
    const templateRow& piece = row("equip", 1);  // "501,10;505,6;509,3" for 10000 gold
    // Exactly what the recipe asks for, with exactly the gold, so this is the smallest bag and
    // purse that must be accepted.
    const equip::bagList enough{{501, 10}, {505, 6}, {509, 3}};
    const auto ok = equip::checkCompose(table("equip"), piece, enough, 10000);
    EXPECT_EQ(ok.result, equip::verdict::ok);
    // The names are read from the rows, so renaming a material in the data does not break the
    // check; the order and the counts come from the recipe.
    EXPECT_EQ(ok.text, "确认消耗『" + row("equip", 501).text("name") + "×10, " +
                           row("equip", 505).text("name") + "×6, " +
                           row("equip", 509).text("name") + "×3』制作该装备吗？");
    const auto poor = equip::checkCompose(table("equip"), piece, enough, 9999);
    EXPECT_EQ(poor.result, equip::verdict::goldShort);
    EXPECT_EQ(poor.text, "亲～金币不足了，请补充后再来哦～");
    // 509 is missing altogether here, which counts as holding none of it.
    const auto shortOf = equip::checkCompose(table("equip"), piece, {{501, 10}, {505, 6}}, 10000);
    EXPECT_EQ(shortOf.result, equip::verdict::materialShort);
    EXPECT_EQ(shortOf.text, "亲～材料不足了，通过关卡有一定几率获得材料哦～");
    // Both short: only the gold is mentioned.
    EXPECT_EQ(equip::checkCompose(table("equip"), piece, {{501, 10}, {505, 6}}, 9999).result,
              equip::verdict::goldShort);
}

TEST_F(gameRows_equipment, whereToGetShowsTheFirstThreeOfEachSortedList) {
    // Changes the loaded table itself, not a copy. The two fields are added for the table as a
    // whole, but values are set on row 501 alone; row 502 keeps none and serves as the empty case
    // at the end.
    Table* pieces = data::gametemplate::gameTemplate().find("equip");
    pieces->addField("pointList");
    pieces->addField("multiList");
    templateRow* material = pieces->find(501);
    material->set("pointList", Json::array({7, 3, 12, 5}));
    material->set("multiList", Json::array({2, 1}));
    // The last two arguments are the progress in points and in stages. An entry is open up to and
    // including that number: point 5 is open at progress 5, and point 7 is not.
    const equip::sources found = equip::whereToGet(*material, 5, 1);
    // The list 7, 3, 12, 5 is sorted before it is cut to three, so 12 is the one dropped. Cutting
    // first would lose 5 instead.
    EXPECT_EQ(found.points, (std::vector<equip::source>{{3, "前往"}, {5, "前往"}, {7, "未开放"}}));
    EXPECT_EQ(found.stages, (std::vector<equip::source>{{1, "可攻打"}, {2, "未开放"}}));
    // Without lists there is nothing to show, however far the progress has come.
    const equip::sources none = equip::whereToGet(*pieces->find(502), 99, 99);
    EXPECT_TRUE(none.points.empty());
    EXPECT_TRUE(none.stages.empty());
}

}  // namespace
