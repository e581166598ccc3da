// The rows of the equipment picker: which pieces are listed and in what order, who wears each, the
// requests of each tap and how the answers relabel single rows.
#include "scene/equipRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "common/template/data/equip.h"
#include "platform/engine/console.h"
#include "support/table_rows.h"

namespace scene::equipRows {
// A request as a failing comparison shows it.
void PrintTo(const Request& r, std::ostream* os) {
    *os << r.name << "(" << r.badge << ", " << r.equip << ")";
}
}  // namespace scene::equipRows

namespace {

namespace rows = scene::equipRows;
using logic::userdata::IdCountMap;
using logic::userdata::IdRecordMap;

std::unique_ptr<common::template_::Table> equipTable() {
    return support::tableFromObjects(
        support::withoutCheck(common::template_::data::equip::schema()),
        Json::array({Json{{"id", 1}, {"group", 1}}, Json{{"id", 2}, {"group", 2}},
                     Json{{"id", 5}, {"group", 1}}, Json{{"id", 7}, {"group", 1}},
                     Json{{"id", 90}, {"group", 0}}}));
}

Json badge(std::int64_t id, std::int64_t tid, Json slots) {
    return Json{{"id", id}, {"tid", tid}, {"equipList", std::move(slots)}};
}

// Each row as "equipment" or "equipment:wearer".
std::vector<std::string> shown(const rows::Rows& r) {
    std::vector<std::string> out;
    for (std::int64_t i = 1; i <= r.size; ++i) {
        const std::optional<rows::Row> row = rows::at(r, i);
        std::string line = std::to_string(row->equipId);
        if (row->badge) line += ":" + std::to_string(*row->badge);
        out.push_back(line);
    }
    return out;
}

TEST(equipChoose_rows, wearersComeFirstThenFreePiecesAndOnlyWearableEquipmentIsListed) {
    const auto equip = equipTable();
    struct Case {
        const char* name;
        IdCountMap bag;
        IdRecordMap badges;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"one badge wearing one of three", {{1, 3}}, {{10, badge(10, 20, {{"1", 1}})}},
         {"1:10", "1", "1"}},
        {"materials, counts of none and ids without a row give no rows",
         {{90, 4}, {5, 0}, {404, 2}, {7, 1}}, {}, {"7"}},
        // By equipment id; worn rows by the wearers' template ids.
        {"the sort",
         {{5, 2}, {2, 1}},
         {{8, badge(8, 30, {{"1", 5}})}, {9, badge(9, 10, Json::array({5}))},
          {11, badge(11, 1, {{"1", 2}})}},
         {"2:11", "5:9", "5:8"}},
        // More badges wearing it than pieces (a stale map): each piece is worn once.
        {"more wearers than pieces",
         {{1, 1}},
         {{3, badge(3, 5, {{"1", 1}})}, {4, badge(4, 1, {{"1", 1}})}},
         {"1:3"}},
        {"slot 2 is not looked at", {{1, 1}}, {{3, badge(3, 5, {{"2", 1}})}}, {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::engine::CapturedLines printed;
        const rows::Rows r = rows::build(equip.get(), c.bag, c.badges);
        EXPECT_EQ(shown(r), c.expected);
        EXPECT_EQ(printed.contains("equipment 404 has no row"), c.bag.contains(404));
    }
}

TEST(equipChoose_rows, aMillionPiecesAreOneRunFoundByPosition) {
    const auto equip = equipTable();
    const rows::Rows r =
        rows::build(equip.get(), {{1, 1'000'000}, {2, 1}}, {{3, badge(3, 1, {{"1", 2}})}});
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.size, 1'000'001);
    EXPECT_EQ(rows::at(r, 1'000'000)->equipId, 1);
    EXPECT_EQ(rows::at(r, 1'000'001)->badge, 3);
    EXPECT_FALSE(rows::at(r, 0));
    EXPECT_FALSE(rows::at(r, 1'000'002));
}

using Requests = std::vector<rows::Request>;

// The badge being equipped is 1; badge 2 wears equipment 5.
TEST(equipChoose_taps, eachTapSendsItsRequestsInOrder) {
    const auto equip = equipTable();
    struct Case {
        const char* name;
        Json ownSlots;
        bool onWearer;  // the tap is on the wearer group of the row, else on its equip button
        std::int64_t rowIndex;
        Requests expected;
        std::optional<std::int64_t> remembered;
    };
    // Rows: 1 is worn by badge 2, 2 is free, 3 (equipment 7) is worn by badge 1 when it wears 7.
    const std::vector<Case> cases = {
        {"free row, slot absent", Json::object(), false, 2, {{"badgeEquip", 1, 5}}, 2},
        {"free row, slot of none", {{"1", 0}}, false, 2, {{"badgeEquip", 1, 5}}, 2},
        {"free row while wearing 7",
         {{"1", 7}},
         false,
         2,
         {{"badgeUnEquip", 1, 7}, {"badgeEquip", 1, 5}},
         2},
        {"another badge's row while wearing 7",
         {{"1", 7}},
         true,
         1,
         {{"badgeUnEquip", 2, 5}, {"badgeUnEquip", 1, 7}, {"badgeEquip", 1, 5}},
         1},
        {"another badge's row, own slot empty",
         Json::object(),
         true,
         1,
         {{"badgeUnEquip", 2, 5}, {"badgeEquip", 1, 5}},
         1},
        {"own row", {{"1", 7}}, true, 3, {{"badgeUnEquip", 1, 7}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IdRecordMap badges = {{1, badge(1, 1, c.ownSlots)}, {2, badge(2, 9, {{"1", 5}})}};
        rows::Rows r = rows::build(equip.get(), {{5, 2}, {7, 1}}, badges);
        const rows::Row row = *rows::at(r, c.rowIndex);
        const Requests sent = c.onWearer ? rows::tapWearer(r, row, 1, badges)
                                         : rows::tapEquip(r, row, 1, badges);
        EXPECT_EQ(sent, c.expected);
        EXPECT_EQ(r.toEquipIndex, c.remembered);
    }
}

// A move's three answers in the order of its requests: the other badge's row is freed, the badge's
// old piece's row is freed, then the moved row shows the badge.
TEST(equipChoose_answers, aMovesAnswersRelabelTheirOwnRowsInOrder) {
    const auto equip = equipTable();
    const IdRecordMap badges = {{1, badge(1, 1, {{"1", 7}})}, {2, badge(2, 9, {{"1", 5}})}};
    rows::Rows r = rows::build(equip.get(), {{5, 2}, {7, 1}}, badges);
    ASSERT_EQ(shown(r), (std::vector<std::string>{"5:2", "5", "7:1"}));
    rows::tapWearer(r, *rows::at(r, 1), 1, badges);

    EXPECT_EQ(rows::takenOff(r, 5, 2), 1);
    EXPECT_EQ(shown(r), (std::vector<std::string>{"5", "5", "7:1"}));
    EXPECT_EQ(rows::takenOff(r, 7, 1), 3);
    EXPECT_EQ(shown(r), (std::vector<std::string>{"5", "5", "7"}));
    // An answer for another pair changes nothing and keeps the memory.
    EXPECT_FALSE(rows::putOn(r, 7, 1, 1));
    EXPECT_FALSE(rows::putOn(r, 5, 2, 1));
    EXPECT_EQ(shown(r), (std::vector<std::string>{"5", "5", "7"}));
    EXPECT_EQ(rows::putOn(r, 5, 1, 1), 1);
    EXPECT_EQ(shown(r), (std::vector<std::string>{"5:1", "5", "7"}));
    // The memory is spent: a second answer relabels nothing.
    EXPECT_FALSE(rows::putOn(r, 5, 1, 1));
    // A row put on in place is found again by the next take-off; one that matches nothing is none.
    EXPECT_EQ(rows::takenOff(r, 5, 1), 1);
    EXPECT_FALSE(rows::takenOff(r, 5, 1));
    EXPECT_FALSE(rows::takenOff(r, 404, 1));
}

}  // namespace
