/*
 * Checks the formulas that turn experience, bonuses and equipment into fighting values for badges,
 * goddesses and monsters, and the texts that name a goddess's wishes. Each fixture installs small
 * tables before a formula is asked, with numbers plain enough to work out by hand: base value plus
 * growth per level step, then bonuses, then percentages or tiredness. The badge, goddess and
 * monster fixtures share one set of growth lines, so a changed row there can alter expected values
 * in all three. Broken references are expected to give zeros or no growth and a printed line, not
 * an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/buff.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/dear.h"
#include "common/template/data/equip.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/growUp.h"
#include "common/template/data/role.h"
#include "common/template/data/roleExp.h"
#include "common/template/data/wish.h"
#include "common/template/countLv.h"
#include "support/table_rows.h"
#include "common/template/countLv_fixture.h"
#include "platform/engine/console.h"

namespace {

namespace countLv = logic::countLv;
namespace data = common::template_::data;
using countLv::badgeAttribute;
using countLv::baseAttribute;
using countLv::roleDearAttribute;
using formulasupport::linearLevels;
using formulasupport::rowsFor;
using formulasupport::table;
using platform::engine::CapturedLines;
// The lines and roles below break the tables' load checks on purpose (a personality without a
// line, lines of further charm levels, a growth function that does not exist, roles without a
// personality), to show what the formulas do with them.
using support::withoutCheck;
// Used for the growUp and role rows; the other tables here keep their load checks.
common::template_::Schema unchecked(const common::template_::Schema& schema) {
    return withoutCheck(schema);
}

// Growth lines: 1 and 2 for badges and monsters (2 grows by func1, two per level), 3 names no
// function, 10 to 13 are goddess lines (preference 1 at charm levels 1, 2 and 9; preference 2).
Json growthLines() {
    return Json::array({
        Json{{"id", 1}, {"type", 1}, {"atkbase", 10}, {"defbase", 5}, {"hpbase", 40}},
        Json{{"id", 2},
             {"type", 1},
             {"atkbase", 10},
             {"defbase", 5},
             {"hpbase", 40},
             {"func", 1},
             {"funcBase", "2.9996;0;1"}},
        Json{{"id", 3}, {"type", 1}, {"atkbase", 10}, {"defbase", 5}, {"hpbase", 40}, {"func", 7}},
        Json{{"id", 10},
             {"type", 2},
             {"preference", 1},
             {"quality", 1},
             {"atkbase", 10},
             {"defbase", 5},
             {"hpbase", 100}},
        Json{{"id", 11},
             {"type", 2},
             {"preference", 1},
             {"quality", 2},
             {"atkbase", 20},
             {"defbase", 10},
             {"hpbase", 200}},
        Json{{"id", 12},
             {"type", 2},
             {"preference", 1},
             {"quality", 9},
             {"atkbase", 900},
             {"defbase", 900},
             {"hpbase", 900}},
        Json{{"id", 13},
             {"type", 2},
             {"preference", 2},
             {"quality", 1},
             {"atkbase", 1},
             {"defbase", 1},
             {"hpbase", 1}},
    });
}

class countLv_badgeAttribute : public formulasupport::FormulasTest {
protected:
    void SetUp() override {
        FormulasTest::SetUp();
        install(table(data::badgeExp::schema(), linearLevels(150, 100)),
                table(unchecked(data::growUp::schema()), growthLines()),
                table(data::badge::schema(), Json::array({
                                                 Json{{"id", 1},
                                                      {"expchange", 10},
                                                      {"growID", "30,1"},
                                                      {"satk", 100},
                                                      {"sdef", 50},
                                                      {"shp", 400},
                                                      {"atkAddLimit", 320},
                                                      {"defAddLimit", 680},
                                                      {"hpAddLimit", 1000}},
                                                 Json{{"id", 2}, {"growID", "30,99"}},
                                             })),
                table(data::equip::schema(),
                      Json::array({
                          Json{{"id", 501}, {"propName", "AtkUp"}, {"propNum", 10}},
                          Json{{"id", 502}, {"propName", "AtkAdd"}, {"propNum", 50}},
                          Json{{"id", 503}, {"propName", "CritUp"}, {"propNum", 5}},
                          Json{{"id", 504}, {"propName", "HpUp"}, {"propNum", 20}},
                          Json{{"id", 505}, {"propName", "HpAdd"}, {"propNum", 100}},
                          Json{{"id", 506}, {"propName", "DefUp"}, {"propNum", 10}},
                          Json{{"id", 507}, {"propName", "DefAdd"}, {"propNum", 7}},
                          Json{{"id", 508}, {"propName", "SpeedUp"}, {"propNum", 9}},
                      })));
    }
    static badgeAttribute attribute(int64_t exp, const Json& limitBreak, const Json& atkAdd,
                                    const Json& defAdd, const Json& hpAdd, const Json& equip) {
        return countLv::getBadgeBaseAttribute(1, nullptr, exp, limitBreak, atkAdd, defAdd, hpAdd,
                                              equip);
    }
};

TEST_F(countLv_badgeAttribute, templateGrowthBonusesAndEquipment) {
    struct Case {
        const char* what;
        int64_t exp;
        Json limitBreak, atkAdd, defAdd, hpAdd, equip;
        // Order: hit points, attack, defence, critical.
        badgeAttribute expected;
    };
    const Json none = nullptr;
    // Level 5 is four steps: 400 + 4 * 40, 100 + 4 * 10, 50 + 4 * 5. The attack cap of 320 grows
    // by 20% per break: two breaks give 448 and five, the most that count, 640. The defence cap of
    // 951.99... is cut to 951 and gives 50 + 951 = 1001. Flat equipment values come before
    // percentages: (100 + 50) * 1.1 = 165, where the other order would give 160.
    const std::vector<Case> cases = {
        {"level 1 is the template", 0, none, none, none, none, none, {400, 100, 50, 0}},
        {"level 5 grows four steps", 400, none, none, none, none, none, {560, 140, 70, 0}},
        {"bonuses under their caps", 0, none, 20, 30, 40, none, {440, 120, 80, 0}},
        {"attack bonus capped", 0, none, 500, none, none, none, {400, 420, 50, 0}},
        {"cap raised by two breaks", 0, 2, 500, none, none, none, {400, 548, 50, 0}},
        // A broken record neither lowers the caps nor takes stats away.
        {"a negative break count counts 0", 0, -10, 500, none, none, none, {400, 420, 50, 0}},
        {"breaks past 5 count 5", 0, 2e18, 5000, none, none, none, {400, 740, 50, 0}},
        {"a negative bonus counts 0", 0, none, -1e9, -5, "-7", none, {400, 100, 50, 0}},
        // 680 * (1 + 2 * 0.2) falls just short of 952 in double precision.
        {"cap 680 with two breaks", 0, 2, none, 1000, none, none, {400, 100, 1001, 0}},
        {"flat before percent",
         0,
         none,
         none,
         none,
         none,
         Json{{"1", 501}, {"2", 502}},
         {400, 165, 50, 0}},
        {"critical passes through",
         0,
         none,
         none,
         none,
         none,
         Json{{"1", 503}, {"2", 502}},
         {400, 150, 50, 5}},
        // (400 + 100) * 1.2 and (50 + 7) * 1.1 = 62.7, rounded up.
        {"hit points and defence",
         0,
         none,
         none,
         none,
         none,
         Json::array({504, 505, 506, 507}),
         {600, 100, 63, 0}},
        {"unknown property adds nothing",
         0,
         none,
         none,
         none,
         none,
         Json::array({508}),
         {400, 100, 50, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attribute(c.exp, c.limitBreak, c.atkAdd, c.defAdd, c.hpAdd, c.equip), c.expected)
            << c.what;
    }
}

TEST_F(countLv_badgeAttribute, ownedRecordPassesItsFields) {
    // defAdd is missing and counts as 0, so defence is 50 + 4 * 5 = 70. Hit points are 400 + 4 *
    // 40 + 10 = 570; the attack bonus of 500 is held at 320 * 1.4 = 448.
    const Json info = {{"tid", 1},
                       {"exp", 400},
                       {"breakTime", 1},
                       {"limitBreak", 2},
                       {"atkAdd", 500},
                       {"hpAdd", 10},
                       {"equipList", Json{{"1", 501}, {"2", 502}}}};
    // Level 5: 100 + 4 * 10 + 448, then (588 + 50) * 1.1 = 701.8, rounded up.
    EXPECT_EQ(countLv::getBadgeBaseAttributeByInfo(info), (badgeAttribute{570, 702, 70, 0}));
    EXPECT_EQ(countLv::getBadgeBaseAttributeByInfo(info),
              countLv::getBadgeBaseAttribute(1, 1, 400, 2, 500, nullptr, 10, info["equipList"]));
}

// A fighter's set-up reads the level without limit breaks and the attributes with them from one
// walk: each must still be what its own reading gives, also where the two read the record apart.
TEST_F(countLv_badgeAttribute, setUpGivesTheLevelAndTheAttributesOfTheRecord) {
    struct Case {
        const char* what;
        Json info;
        // What the caller read from the record itself, with 0 where the field is not a whole
        // number.
        int64_t tid;
        int64_t exp;
    };
    const Json full = {{"tid", 1}, {"exp", 5000}, {"limitBreak", 2}, {"atkAdd", 500}};
    // Experience 5000 is level 51 in the table. The level is held at 30, while the attributes use
    // level 40, because two breaks lift the cap by 10.
    const std::vector<Case> cases{
        {"capped apart: 30 without breaks, 40 with two", full, 1, 5000},
        {"below every cap", {{"tid", 1}, {"exp", 400}, {"limitBreak", 1}}, 1, 400},
        {"experience as a text, walked as none", {{"tid", 1}, {"exp", "5000"}}, 1, 0},
        {"experience with a fraction, walked as none", {{"tid", 1}, {"exp", 400.5}}, 1, 0},
        {"template id as a text, walked as none", {{"tid", "1"}, {"exp", 400}}, 0, 400},
        {"unknown badge", {{"tid", 77}, {"exp", 400}}, 77, 400},
        {"not a record", Json::array({1}), 0, 0},
    };
    CapturedLines printed;
    for (const Case& c : cases) {
        const countLv::badgeSetUp setUp = countLv::getBadgeSetUpByInfo(c.info, c.tid, c.exp);
        // Expected values come from the two separate readings, so the cases prove agreement; the
        // check after the loop pins the level to an actual number.
        EXPECT_EQ(setUp.lv, countLv::getBadgeLv(c.tid, c.exp).lv) << c.what;
        EXPECT_EQ(setUp.attribute, countLv::getBadgeBaseAttributeByInfo(c.info)) << c.what;
    }
    EXPECT_EQ(countLv::getBadgeSetUpByInfo(full, 1, 5000).lv, 30);
}

TEST_F(countLv_badgeAttribute, equipmentEffectsSummedByProperty) {
    EXPECT_EQ(countLv::getEquipListEffect(nullptr), countLv::equipEffect{});
    CapturedLines printed;
    const countLv::equipEffect effect = countLv::getEquipListEffect(
        Json::array({501, 501, 502, 503, 504, 505, 506, 507, 508, 0, 999}));
    // Item 501 is listed twice and counts twice, so the attack percentage is 10 + 10 = 20. The
    // last three sums are the flat values for attack, defence and hit points. SpeedUp (508), the 0
    // and the unknown 999 add nothing.
    EXPECT_EQ(effect, (countLv::equipEffect{20, 10, 20, 5, 50, 7, 100}));
    EXPECT_TRUE(printed.contains("equip 999 has no row"));
}

TEST_F(countLv_badgeAttribute, unknownBadgeOrLineGivesZero) {
    CapturedLines printed;
    EXPECT_EQ(
        countLv::getBadgeBaseAttribute(77, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
        badgeAttribute{});
    EXPECT_TRUE(printed.contains("badge 77 has no row"));
    // Two different breaks end in the same zeros, and the printed line tells them apart: a badge
    // without a row, and a row whose growth line is missing.
    EXPECT_EQ(
        countLv::getBadgeBaseAttribute(2, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
        badgeAttribute{});
    EXPECT_TRUE(printed.contains("growUp 99, which has no row"));
    EXPECT_EQ(countLv::getBadgeBaseAttributeByInfo(nullptr), badgeAttribute{});
}

TEST(countLv_checkNil, missingOrNonNumericTakesTheDefault) {
    EXPECT_EQ(countLv::checkNil(nullptr, 0), 0);
    EXPECT_EQ(countLv::checkNil(Json("x"), 3), 3);
    EXPECT_EQ(countLv::checkNil(Json(12), 0), 12);
    EXPECT_EQ(countLv::checkNil(Json("12"), 0), 12);
}

// Goddesses: player levels at 100 * (L - 1) (150 levels), role levels at 50 * (L - 1), charm
// levels 1 to 8 at 100 * (L - 1).
class countLv_goddess : public formulasupport::FormulasTest {
protected:
    void SetUp() override {
        FormulasTest::SetUp();
        // Role 1's attack of 101 is odd, so scaled values show the rounding. The open_lv values
        // 500 and 0 lie outside the player levels 1 to 150 and exercise both ends. Role 2's
        // preference has a single growth line, for charm level 1.
        install(
            table(data::exp::schema(), linearLevels(150, 100)),
            table(data::roleExp::schema(), linearLevels(20, 50)),
            table(data::charmExp::schema(),
                  rowsFor(
                      1, 8,
                      [](int64_t id) {
                          // Indexed by id - 1, so the list must hold as many numbers as rowsFor
                          // asks for, here ids 1 to 8.
                          static const int64_t dear[] = {30,   130,  730,  1730,
                                                         3000, 5000, 8000, 12000};
                          return Json{{"id", id}, {"exp", 100 * (id - 1)}, {"dear", dear[id - 1]}};
                      })),
            table(data::dear::schema(),
                  Json::array({
                      Json{{"id", 1}, {"lv", 1}, {"exp", 0}, {"open_lv", 2}, {"open_slot", 0}},
                      Json{{"id", 2}, {"lv", 2}, {"exp", 100}, {"open_lv", 3}, {"open_slot", 1}},
                      Json{{"id", 3}, {"lv", 3}, {"exp", 300}, {"open_lv", 500}, {"open_slot", 2}},
                      Json{{"id", 4}, {"lv", 4}, {"exp", 600}, {"open_lv", 0}, {"open_slot", 3}},
                      Json{{"id", 5}, {"lv", 5}, {"exp", 1000}, {"open_lv", 5}, {"open_slot", 3}},
                  })),
            table(unchecked(data::growUp::schema()), growthLines()),
            table(unchecked(data::role::schema()),
                  Json::array({
                      Json{{"id", 1}, {"atk", 101}, {"def", 50}, {"hp", 1000}, {"preferenceId", 1}},
                      Json{{"id", 2}, {"atk", 80}, {"def", 40}, {"hp", 800}, {"preferenceId", 2}},
                  })));
    }
};

TEST_F(countLv_goddess, tirednessLowersTheValues) {
    struct Case {
        int64_t tired;
        baseAttribute expected;
    };
    // Level 3 (two steps): 1200, 121, 60 before tiredness; each product rounded up.
    const std::vector<Case> cases = {
        {0, {1200, 121, 60}}, {99, {1200, 121, 60}}, {100, {900, 91, 45}}, {159, {900, 91, 45}},
        {160, {600, 61, 30}}, {199, {600, 61, 30}},  {200, {240, 25, 12}}, {450, {240, 25, 12}},
    };
    // Tiredness works in steps: below 100 the full value, from 100 three quarters, from 160 half,
    // from 200 a fifth. Attack shows the rounding: 121 * 0.75 = 90.75 gives 91, and 121 * 0.2 =
    // 24.2 gives 25.
    for (const Case& c : cases) {
        EXPECT_EQ(countLv::getRoleBaseAttribute(1, 200, c.tired), c.expected) << c.tired;
    }
    EXPECT_EQ(countLv::getRoleBaseAttribute(1, 200), (baseAttribute{1200, 121, 60}));
}

TEST_F(countLv_goddess, roleZeroCountsAsRoleOne) {
    EXPECT_EQ(countLv::getRoleBaseAttribute(0, 200), countLv::getRoleBaseAttribute(1, 200));
    ASSERT_NE(countLv::getGrowUpLineForRole(0), nullptr);
    EXPECT_EQ(countLv::getGrowUpLineForRole(0)->id(), 10);
    EXPECT_EQ(countLv::getGrowUpLineForRole(2)->id(), 13);
}

TEST_F(countLv_goddess, lineForACharmLevel) {
    EXPECT_EQ(countLv::getGrowUpLineForRoleWithCharmLv(1, 2)->id(), 11);
    EXPECT_EQ(countLv::getGrowUpLineForRoleWithCharmLv(2, 1)->id(), 13);
    // No line for that charm level gives null, not the preference's charm-1 line, so a caller has
    // to check.
    EXPECT_EQ(countLv::getGrowUpLineForRoleWithCharmLv(2, 2), nullptr);
}

TEST_F(countLv_goddess, tiredPercent) {
    EXPECT_EQ(countLv::getRoleTiredPercent(0), 100);
    EXPECT_EQ(countLv::getRoleTiredPercent(100), 50);
    // The percent is 100 minus half the tiredness, with the fraction kept. Unlike the steps used
    // for the attributes, it already moves at a tiredness of 1.
    EXPECT_EQ(countLv::getRoleTiredPercent(1), 99.5);
    // A record holding nothing but tired 150 gives 0: the stored number is not returned as it
    // stands.
    EXPECT_EQ(countLv::getCurrentTired(Json{{"tired", 150}}), 0);
}

TEST_F(countLv_goddess, intimacyHoldsThePlayerLevel) {
    struct Case {
        const char* what;
        int64_t exp;
        int64_t dear;
        roleDearAttribute expected;
    };
    // The intimacy level sets the highest player level that counts and gives the last number, the
    // open slots. Intimacy 150 lies between 100 and 300, so it is level 2: player level at most 3,
    // one slot. Experience 1,000,000 would be level 150 but counts as 3, which gives 1000 + 2 *
    // 100 = 1200 hit points. An open level of 500 is held at the top, so experience 400 keeps its
    // level 5.
    const std::vector<Case> cases = {
        {"held at level 2", 1'000'000, 0, {1100, 111, 55, 0}},
        {"held at level 3", 1'000'000, 150, {1200, 121, 60, 1}},
        {"a lower experience stands", 200, 1000, {1200, 121, 60, 3}},
        {"open level above the top is the top", 400, 300, {1400, 141, 70, 2}},
        {"open level below 1 is 1", 1'000'000, 600, {1000, 101, 50, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countLv::getRoleBaseAttributeWithDear(1, c.exp, c.dear), c.expected) << c.what;
    }
    // Tiredness still applies.
    EXPECT_EQ(countLv::getRoleBaseAttributeWithDear(1, 200, 1000, 200),
              (roleDearAttribute{240, 25, 12, 3}));
}

TEST_F(countLv_goddess, anotherPlayersGoddessBlendsTowardHerNextCharmLevel) {
    struct Case {
        const char* what;
        int64_t charmExp;
        double per;
        baseAttribute expected;
    };
    // Role level 3 (two steps): 1200, 121, 60 on the charm-1 line, 1400, 141, 70 on the next.
    const std::vector<Case> cases = {
        {"below 0.2 no blend", 0, 0.19, {1200, 121, 60}},
        {"0.2", 0, 0.2, {1240, 125, 62}},
        {"0.59 counts as 0.4", 0, 0.59, {1280, 129, 64}},
        {"1 gives the next line", 0, 1, {1400, 141, 70}},
        {"above 1 no blend", 0, 1.01, {1200, 121, 60}},
        {"no line for the next charm level", 100, 1, {1200, 121, 60}},
        {"charm level 8 no blend", 700, 1, {1200, 121, 60}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countLv::getOtherRoleBaseAttribute(1, c.charmExp, 100, c.per), c.expected)
            << c.what;
    }
    // Missing charm experience counts as charm level 1.
    EXPECT_EQ(countLv::getOtherRoleBaseAttribute(1, std::nullopt, 100, 1),
              (baseAttribute{1400, 141, 70}));
}

TEST_F(countLv_goddess, aHeldRoleTakesItsLevelFromItsOwnExperienceAndItsTiredness) {
    // Role experience 100 is role level 3 (player level 2 on the player table); the charm
    // experience plays no part.
    const Json role = {{"tid", 1}, {"exp", 100}, {"charmExp", 700}};
    EXPECT_EQ(countLv::getHeldRoleBaseAttribute(role), (baseAttribute{1200, 121, 60}));
    Json tired = role;
    tired["tired"] = 100;
    EXPECT_EQ(countLv::getHeldRoleBaseAttribute(tired), (baseAttribute{900, 91, 45}));
    EXPECT_EQ(countLv::getHeldRoleBaseAttribute(Json{{"exp", 100}}),
              countLv::getHeldRoleBaseAttribute(role))
        << "no template counts as role 1";
}

TEST_F(countLv_goddess, unknownRoleGivesZero) {
    CapturedLines printed;
    EXPECT_EQ(countLv::getRoleBaseAttribute(9, 200), baseAttribute{});
    EXPECT_EQ(countLv::getOtherRoleBaseAttribute(9, 0, 100, 1), baseAttribute{});
    EXPECT_EQ(countLv::getGrowUpLineForRole(9), nullptr);
    EXPECT_TRUE(printed.contains("role 9 has no row"));
}

TEST_F(countLv_goddess, intimacyProgressWithinTheCharmLevel) {
    using countLv::dearPercent;
    // The argument is a charm level and the answer the intimacy of the next one: 0 gives level 1's
    // 30. At the top, 8, it stays at level 8's 12000.
    EXPECT_EQ(countLv::getNextDear(0), 30);
    EXPECT_EQ(countLv::getNextDear(1), 130);
    EXPECT_EQ(countLv::getNextDear(8), 12000);
    // Charm level 2 spans from 130 to the 730 of level 3, scaled by fixRate percent.
    EXPECT_EQ(countLv::getRoleDearPercent(100, 200, 100), (dearPercent{70, 600}));
    // Only the upper end is scaled: 730 * 0.75 = 547.5, minus 130 is 417.5, cut to 417. Scaling
    // the span of 600 would give 450.
    EXPECT_EQ(countLv::getRoleDearPercent(100, 200, 75), (dearPercent{70, 417}));
    // Missing charm experience is charm level 1: 40 - 30 = 10 out of 130 - 30 = 100.
    EXPECT_EQ(countLv::getRoleDearPercent(std::nullopt, 40, 100), (dearPercent{10, 100}));
    // At charm level 8 there is no next level to count toward, so 1 of 1 stands for full.
    EXPECT_EQ(countLv::getRoleDearPercent(700, 99999, 100), (dearPercent{1, 1}));
}

class countLv_monster : public formulasupport::FormulasTest {
protected:
    void SetUp() override {
        FormulasTest::SetUp();
        const auto monster = [](int64_t id, int64_t line) {
            return Json{{"id", id}, {"satk", 10}, {"growId", line}};
        };
        // Monsters 1 to 3 use the plain, func1 and unknown-function lines; monster 4 names a
        // missing line. The rows are changed before install() takes the table over.
        auto monsters =
            table(data::battleMonster::schema(),
                  Json::array({monster(1, 1), monster(2, 2), monster(3, 3), monster(4, 99)}));
        // A data file holds whole numbers there; fractions set on the rows show the rounding.
        for (auto& [id, row] : monsters->data) {
            row.set("sdef", 5.5);
            row.set("shp", 100.9);
        }
        install(table(unchecked(data::growUp::schema()), growthLines()), std::move(monsters));
    }
};

TEST_F(countLv_monster, valuesRoundedDown) {
    struct Case {
        const char* what;
        int64_t tid;
        int64_t lv;
        baseAttribute expected;
    };
    const std::vector<Case> cases = {
        {"100.9 hit points give 100", 1, 1, {100, 10, 5}},
        {"level 3 on a plain line", 1, 3, {180, 30, 15}},
        {"level 3 on a func1 line", 2, 3, {260, 50, 25}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countLv::getMonsterBaseAttribute(c.tid, c.lv), c.expected) << c.what;
    }
}

TEST_F(countLv_monster, brokenReferencesArePrinted) {
    CapturedLines printed;
    // A line naming no growth function grows nothing.
    EXPECT_EQ(countLv::getMonsterBaseAttribute(3, 10), (baseAttribute{100, 10, 5}));
    EXPECT_TRUE(printed.contains("growUp 3 names no growth function func7"));
    // A missing line or monster gives zeros, while the unknown function above keeps the level-1
    // values.
    EXPECT_EQ(countLv::getMonsterBaseAttribute(4, 10), baseAttribute{});
    EXPECT_EQ(countLv::getMonsterBaseAttribute(5, 10), baseAttribute{});
    EXPECT_TRUE(printed.contains("battleMonster 5 has no row"));
}

// A growth line's fields are kept beside the line after the first fighter reads them: a line
// changed afterwards is read again, and a line naming no growth function prints at every ask.
TEST_F(countLv_monster, aChangedGrowthLineIsReadAgain) {
    EXPECT_EQ(countLv::getMonsterBaseAttribute(1, 3), (baseAttribute{180, 30, 15}));
    auto* line = data::gametemplate::gameTemplate().find("growUp")->find(1);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->set("hpbase", 50));
    // 100.9 + 2 * 50 = 200.9, cut to 200; the old base would still give 180.
    EXPECT_EQ(countLv::getMonsterBaseAttribute(1, 3), (baseAttribute{200, 30, 15}));
    ASSERT_TRUE(line->set("func", 7));
    CapturedLines printed;
    EXPECT_EQ(countLv::getMonsterBaseAttribute(1, 3), (baseAttribute{100, 10, 5}));
    EXPECT_EQ(countLv::getMonsterBaseAttribute(1, 3), (baseAttribute{100, 10, 5}));
    // One line per ask: the second reading must not skip the message because the line is already
    // kept.
    EXPECT_EQ(printed.lines().size(), 2u) << printed.joined();
    EXPECT_TRUE(printed.contains("growUp 1 names no growth function func7"));
    ASSERT_TRUE(line->set("func", 1));
    ASSERT_TRUE(line->set("funcBase", "2.9996;0;1"));
    EXPECT_EQ(countLv::getMonsterBaseAttribute(1, 3), (baseAttribute{300, 50, 25}));
}

class countLv_wish : public formulasupport::FormulasTest {
protected:
    void SetUp() override {
        FormulasTest::SetUp();
        // Role 1 has a buff with a row, role 2 has none, and role 3 a buff number without a row.
        install(table(unchecked(data::role::schema()), Json::array({
                                                Json{{"id", 1}, {"singleBuff", 3001}},
                                                Json{{"id", 2}, {"singleBuff", 0}},
                                                Json{{"id", 3}, {"singleBuff", 3999}},
                                            })),
                table(data::buff::schema(), Json::array({Json{{"id", 3001}, {"name", "圣光"}}})),
                table(data::wish::schema(), Json::array({
                                                Json{{"id", 1}, {"name", "勇气"}},
                                                Json{{"id", 2}, {"name", "智慧"}},
                                            })));
    }
    // One filled slot of an equipList; a plain 0 in its place is an empty slot.
    static Json slot(int64_t tid, int64_t lv) { return Json{{"tid", tid}, {"lv", lv}}; }
};

TEST_F(countLv_wish, descentSkillAndWishes) {
    struct Case {
        const char* what;
        Json role;
        std::string expected;
    };
    // The skill part ends with one space and parts are joined by two, hence three spaces after the
    // skill and two between wishes. In slot(0, 2) the wish id 0 names nothing. Slots keyed by text
    // are read as 1, then 2, whatever order they were written in. The fixed text 未启用魔力祝福 stands
    // where no part is left.
    const std::vector<Case> cases = {
        {"no record", nullptr, "未启用魔力祝福"},
        {"descent skill and wishes",
         Json{{"tid", 1}, {"equipList", Json::array({slot(1, 3), 0, slot(2, 1), slot(0, 2)})}},
         "降临技：圣光   勇气lv3  智慧lv1"},
        {"wishes only", Json{{"tid", 2}, {"equipList", Json::array({0, slot(2, 4)})}}, "智慧lv4"},
        {"slots in slot order",
         Json{{"tid", 2}, {"equipList", Json{{"2", slot(2, 4)}, {"1", slot(1, 1)}}}},
         "勇气lv1  智慧lv4"},
        {"no buff, no wish", Json{{"tid", 2}, {"equipList", Json::array({0, 0, 0, 0})}},
         "未启用魔力祝福"},
        {"role without a row reads role 1", Json{{"tid", 8}}, "降临技：圣光 "},
        {"descent buff without a row", Json{{"tid", 3}}, "未启用魔力祝福"},
        {"wish without a row skipped", Json{{"tid", 2}, {"equipList", Json::array({slot(77, 1)})}},
         "未启用魔力祝福"},
    };
    CapturedLines printed;
    for (const Case& c : cases) EXPECT_EQ(countLv::getDescFromWish(c.role), c.expected) << c.what;
    EXPECT_TRUE(printed.contains("wish 77 has no row"));
    EXPECT_TRUE(printed.contains("buff 3999 has no row"));
}

TEST_F(countLv_wish, equippedWishes) {
    // Here equipList holds entry ids, not slots: 5 leads to the entry with tid 1 and so to 勇气. Id
    // 6 is listed twice and its level 3 entry wins; 7 has no entry.
    const Json wishes =
        Json::array({Json{{"id", 5}, {"tid", 1}, {"lv", 2}}, Json{{"id", 6}, {"tid", 2}, {"lv", 1}},
                     Json{{"id", 6}, {"tid", 2}, {"lv", 3}}});
    struct Case {
        const char* what;
        Json role;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no record", nullptr, "未启用魔力祝福"},
        // The last entry of a repeated id counts; an id without an entry names nothing.
        {"equipped wishes", Json{{"equipList", Json::array({5, 0, 6, 7})}, {"wishList", wishes}},
         "勇气Lv2   智慧Lv3"},
        {"nothing equipped", Json{{"equipList", Json::array({0, 0})}, {"wishList", wishes}},
         "未启用魔力祝福"},
    };
    // The format differs from getDescFromWish: "Lv" with a capital and three spaces between names.
    for (const Case& c : cases) EXPECT_EQ(countLv::getNameFromWish(c.role), c.expected) << c.what;
}

}  // namespace
