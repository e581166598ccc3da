// The packaged sample data set: it loads whole, and every cross reference between its tables
// names a row that exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/template/data/anim.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/buff.h"
#include "common/template/data/skill.h"
#include "common/template/data/wish.h"
#include "common/template/equipSources.h"
#include "common/template/fixture.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace {

using namespace common::template_;
namespace lt = common::template_::listtext;

// Fixture that loads the whole data set before each test and gathers broken references. GoogleTest
// builds a new object per test, so missing starts empty, and a failed ASSERT in this SetUp keeps
// the test body from running. Rows are reached by id through gamedata::row, which gives null for
// an absent one; expect turns that null into a line in missing, and a test that calls expect has
// to check at its end that missing is empty.
class sampledata_rules : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        std::string error;
        ASSERT_TRUE(gamedata::load(&error)) << error;
    }

    // Records a missing row: "battlePoint 3 monsterList -> battleMonster 99".
    void expect(const std::string& table, int64_t id, const std::string& from, int64_t fromId,
                const std::string& field) {
        // Only notes the absence and returns, so one run can report many broken references.
        if (!gamedata::row(table, id)) {
            missing.push_back(from + " " + std::to_string(fromId) + " " + field + " -> " + table +
                              " " + std::to_string(id));
        }
    }
    // Calls visit for each row of a table. A failed ASSERT inside a visitor leaves only the
    // visitor, so that row's remaining checks are skipped and the next row is still visited; an
    // unknown table fails here and visits nothing.
    void forEach(const std::string& table, const std::function<void(const templateRow&)>& visit) {
        const Table* found = gamedata::table(table);
        ASSERT_NE(found, nullptr) << table;
        for (const auto& [id, row] : found->data) visit(row);
    }
    // The first value of every record of a list text.
    static std::vector<int64_t> firstValues(const std::string& text, char separator) {
        // "5,1;19,10" split at ';' gives the records "5,1" and "19,10", hence 5 and 19. A first
        // value that is not a whole number becomes -1, which no row can have as its id, so expect
        // reports it; a record of nothing but commas yields no value and is skipped.
        std::vector<int64_t> ids;
        for (const std::string& record : lt::split(text, separator)) {
            const auto values = lt::split(record, ',');
            if (!values.empty()) ids.push_back(lt::toWhole(values[0]).value_or(-1));
        }
        return ids;
    }

    std::vector<std::string> missing;
};

// The rows the rules write out are held as written: the item and stone rows they give whole (a
// few fields each here, those a reader shows), the count of every reward code, and the ids of
// the older step table.
TEST_F(sampledata_rules, theRowsTheRulesFixAreHeldAsWritten) {
    struct Field {
        const char* table;
        int64_t id;
        const char* field;
        Json value;
    };
    // A string value is compared through text() and any other through integer(). The icon "024"
    // has to be a string: as a number it would lose its leading zero.
    const Field fields[] = {
        {"item", 1, "quality", 1},           {"item", 1, "gold", 10000},
        {"item", 1, "dear", 2},              {"item", 9, "quality", 1},
        {"item", 41, "quality", 3},          {"item", 41, "dear", 5660},
        {"item", 501, "quality", 1},         {"item", 1001, "stack", 10},
        {"item", 1003, "icon", "024"},       {"magicStone", 1, "name", "玄冥精魄"},
        {"magicStone", 2, "name", "玄冥精魄"},
        {"magicStone", 1, "compose", "5009,2;5001,3;5008,3;5040,1"},
        {"magicStone", 2, "mp", 22},         {"magicStone", 161, "name", "冰晶之心·木逆转"},
        {"magicStone", 241, "limit", "117;0"}, {"magicStone", 255, "compose", ""},
        {"magicStone", 5001, "name", "绿壮叶"}, {"magicStone", 5040, "gold", 300},
    };
    for (const Field& f : fields) {
        const templateRow* r = gamedata::row(f.table, f.id);
        ASSERT_NE(r, nullptr) << f.table << " " << f.id;
        if (f.value.is_string()) {
            EXPECT_EQ(r->text(f.field), f.value.get<std::string>()) << f.table << " " << f.id;
        } else {
            EXPECT_EQ(r->integer(f.field), f.value.get<int64_t>()) << f.table << " " << f.id;
        }
    }
    // Every level of line 1 carries the line's name.
    forEach("magicStone", [&](const templateRow& r) {
        if (r.integer("group") == 1) {
            EXPECT_EQ(r.text("name"), "玄冥精魄") << r.id();
        }
    });

    // Counts entries, not rows: an itemList of "6,501,1;1,0,50" adds one to code 6 and one to code
    // 1. Whole maps are compared, so a code outside the list, such as 3 or the -1 given to an
    // unreadable one, fails just as a wrong count does.
    std::map<int64_t, int> codes;
    forEach("reward", [&](const templateRow& r) {
        for (const std::string& entry : lt::split(r.text("itemList"), ';'))
            ++codes[lt::toWhole(lt::split(entry, ',').at(0)).value_or(-1)];
    });
    EXPECT_EQ(codes, (std::map<int64_t, int>{{1, 84}, {2, 70}, {4, 1}, {5, 1}, {6, 127}, {7, 183},
                                             {8, 28}, {9, 8}, {10, 54}, {11, 6}}));

    std::vector<int64_t> oldSteps;
    forEach("openFunction", [&](const templateRow& r) { oldSteps.push_back(r.id()); });
    // Expected ids: 1 to 17, then 101, then 14 groups of six steps, then 9999, which makes 17 + 1
    // + 84 + 1 = 103. Step 3 of group 2 is 2 * 100 + 3 = 203. Group 11 is left out and group 1 has
    // just the one step. The comparison goes element by element, so it also needs the rows to be
    // visited in rising id order.
    std::vector<int64_t> wanted;
    for (int64_t id = 1; id <= 17; ++id) wanted.push_back(id);
    wanted.push_back(101);
    for (int64_t group : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16})
        for (int64_t step = 1; step <= 6; ++step) wanted.push_back(group * 100 + step);
    wanted.push_back(9999);
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(oldSteps.size(), 103u);
    EXPECT_EQ(oldSteps, wanted);
    forEach("openFunction", [&](const templateRow& r) {
        EXPECT_GE(r.integer("FunctionId"), 0) << r.id();
        EXPECT_LE(r.integer("FunctionId"), 2) << r.id();
    });
}

TEST_F(sampledata_rules, everyTableLoadsWithRowsAndTheGapFreeTablesHaveTheirLength) {
    for (const Schema* schema : data::gametemplate::schemas()) {
        const Table* table = gamedata::table(schema->name);
        ASSERT_NE(table, nullptr) << schema->name;
        EXPECT_GT(table->size(), 0u) << schema->name;
    }
    struct Length {
        const char* table;
        std::size_t rows;
    };
    // These counts are exact, whereas the loop above asks only for more than zero. The tables are
    // used without a null check because that loop has already ended the test if a registered one
    // is absent; a name added here therefore has to be in schemas().
    for (const Length& expected :
         {Length{"battleCount", 20}, Length{"skillUpgrade", 42}, Length{"charmExp", 8},
          Length{"exp", 150}, Length{"badgeExp", 150}, Length{"dear", 150}, Length{"pvpExp", 28},
          Length{"vip", 99}, Length{"roleExp", 106}, Length{"expContainer", 20},
          Length{"summon", 5}, Length{"wish", 29}, Length{"financing", 8}, Length{"invite", 10},
          Length{"clubLv", 20}}) {
        EXPECT_EQ(gamedata::table(expected.table)->length(), expected.rows) << expected.table;
    }
    EXPECT_EQ(gamedata::row("battleCount", 19)->text("desc"), "战斗结束时，所有幻神HP百分比");
    EXPECT_EQ(gamedata::row("battleCount", 20)->integer("type"), 2);
}

TEST_F(sampledata_rules, pointOneHasItsTwoBossGroupsAndTheTutorialRowsExist) {
    const templateRow* first = gamedata::row("battlePoint", 1);
    ASSERT_NE(first, nullptr);
    // Groups are split at '|'. In each, the first value is the wave, the second the number of
    // monsters, and four values per monster follow, so the first group has 2 + 4 * 4 = 18 values
    // and the second 2 + 4 * 1 = 6.
    const auto groups = lt::split(first->text("bossList"), '|');
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(lt::split(groups[0], ',')[0], "1");
    EXPECT_EQ(lt::split(groups[1], ',')[0], "2");
    EXPECT_EQ(first->text("bossList"),
              "1,4,2007,1,1,204,2008,1,1,204,2009,1,1,204,2010,1,1,204|2,1,2006,1,1,204");
    EXPECT_EQ(gamedata::row("battleMonster", 2006)->integer("sdef"), 99999);
    EXPECT_EQ(gamedata::row("battleMonster", 2006)->integer("boss"), 1);
    for (int64_t id : {2001, 2002}) EXPECT_NE(gamedata::row("battleMonster", id), nullptr) << id;
    EXPECT_NE(gamedata::row("badge", 3001), nullptr);
    EXPECT_EQ(gamedata::row("battlePoint", 2)->integer("endPlot"), 10);
}

// The rows the battle rules name by id, and the two the rules give in full.
TEST_F(sampledata_rules, theRowsTheBattleRulesNameExist) {
    const std::vector<std::pair<std::string, std::vector<int64_t>>> named = {
        {"badge", {3, 3001}},
        {"battleMonster", {2001, 2002, 2006, 2007, 2008, 2009, 2010}},
        {"anim", {2035, 2036, 2038}},
        {"buff", {119, 1001}},
        {"consume", {1, 2, 6}},
        {"badgeExp", {1}},
    };
    // A miss shows up as, for example, "rules 0 named row -> badge 3001"; the 0 fills the place of
    // a row id because the reference comes from no table.
    for (const auto& [table, ids] : named)
        for (const int64_t id : ids) expect(table, id, "rules", 0, "named row");
    // Level 0 lives in row 1 and level 14 in row 15, since the loader accepts no id below 1.
    for (int64_t level = 0; level <= 14; ++level) expect("vip", level + 1, "rules", 0, "vip level");
    for (int64_t id = 1; id <= 20; ++id) expect("battleCount", id, "rules", 0, "star counter");
    for (int64_t id = 1; id <= 29; ++id) expect("wish", id, "rules", 0, "wish");
    // 6000 to 6289 is 290 ids, ten for each of the 29 wishes.
    for (int64_t id = 6000; id <= 6289; ++id) expect("passive", id, "rules", 0, "wish passive");
    for (const int64_t badge : {3, 3001}) {
        const templateRow* row = gamedata::row("badge", badge);
        // Absence was already noted by the named-row loop above, so a null is passed over here
        // rather than dereferenced.
        if (row) {
            EXPECT_GT(row->integer("expchange"), 0) << badge;
        }
    }
    const Table* clubLv = gamedata::table("clubLv");
    ASSERT_NE(clubLv, nullptr);
    EXPECT_FALSE(clubLv->data.empty());
    // The lambda is called on the spot to build the failure text, and the streamed part runs only
    // if the check fails.
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string all;
        for (const std::string& line : missing) all += line + "\n";
        return all;
    }();

    EXPECT_EQ(gamedata::row("battlePoint", 1)->text("starJudge"), "5,1;19,10");
    const templateRow* marker = gamedata::row("buff", 1001);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text("propName"), "");
    EXPECT_EQ(marker->text("buffRemoveCond"), "");
}

TEST_F(sampledata_rules, theCampaignTablesDecodeAndHoldToTheirRules) {
    namespace point = data::battlePoint;
    // Every point decodes; its chapter holds it; its waves and fixed groups fit its wave count.
    forEach("battlePoint", [&](const templateRow& r) {
        std::string error;
        // Turns the list texts of a row into structures and gives the reason in error if it
        // cannot. The assertion guards every use of decoded below, and as it sits in the visitor
        // it gives up only this point.
        const auto decoded = point::decodePoint(r, &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_FALSE(decoded->monsterList.empty()) << r.id();
        EXPECT_EQ(decoded->starJudge.size(), 2u) << r.id();
        EXPECT_EQ(r.integer("loss") % 10, 0) << r.id();  // halving gives a whole number
        const int64_t process = r.integer("process");
        // process is the number of waves, and group.time is the wave a boss group belongs to, so
        // it has to lie between 1 and process. Point 1 has groups at waves 1 and 2, which even the
        // lowest allowed count of 2 can hold.
        EXPECT_TRUE(process >= 2 && process <= 8) << r.id();
        for (const point::bossGroup& group : decoded->bossList) {
            EXPECT_TRUE(group.time >= 1 && group.time <= process) << r.id();
            EXPECT_TRUE(!group.monsters.empty() && group.monsters.size() <= 4) << r.id();
        }
        // Each drop boss must be one of the monsters in this point's own boss groups; an id that
        // exists in battleMonster but is not met in the point still fails here.
        for (const int64_t boss : decoded->boosMonsterList) {
            bool inPoint = false;
            for (const auto& group : decoded->bossList) {
                for (const auto& entry : group.monsters) inPoint = inPoint || entry.tid == boss;
            }
            EXPECT_TRUE(inPoint) << r.id() << " drop boss " << boss;
        }
        int64_t gold = 0;
        // The comparison yields 0 or 1, so this counts the entries with code 1 and not their
        // amount; a point must have exactly one.
        for (const point::rewardEntry& entry : decoded->reward) gold += entry.code == 1;
        EXPECT_EQ(gold, 1) << r.id();
        const templateRow* chapter = gamedata::row("battleChapter", r.integer("groupId"));
        ASSERT_NE(chapter, nullptr) << r.id();
        const bool mainLine = r.id() <= point::lastMainLine;
        // Comparing the two truths checks both directions: a point up to lastMainLine must sit in
        // a main-line chapter, and a later point must not.
        EXPECT_EQ(chapter->integer("type") == data::battleChapter::typeMainLine, mainLine)
            << r.id();
        if (mainLine) {
            // The prerequisite is the point just before: 5 for point 6. Point 1 gets 0, which
            // stands for no prerequisite and is skipped by the cross reference test.
            EXPECT_EQ(r.integer("perPoint"), r.id() - 1) << r.id();
        }
    });
    // The main line is numbered without gaps, points 1 to 5 among them; every chapter holds at
    // least three points.
    for (int64_t id = 1; id <= 5; ++id) EXPECT_NE(gamedata::row("battlePoint", id), nullptr) << id;
    forEach("battlePoint", [&](const templateRow& r) {
        // Asking each point for its predecessor rules out a gap: if 7 were absent and 8 present
        // within the main line, point 8 would fail. Point 1 is exempt.
        if (r.id() > 1 && r.id() <= point::lastMainLine) {
            EXPECT_NE(gamedata::row("battlePoint", r.id() - 1), nullptr) << r.id();
        }
    });
    // Set once a chapter outside the main line has been seen; without such a chapter the timed and
    // key checks in the loop would pass without testing anything.
    bool sideChapter = false;
    forEach("battleChapter", [&](const templateRow& r) {
        EXPECT_GE(point::pointCount(r.id()), 3u) << r.id();
        sideChapter = sideChapter || r.integer("type") != data::battleChapter::typeMainLine;
        EXPECT_EQ(r.integer("zodiac"), r.integer("nature")) << r.id();
        if (r.integer("type") == data::battleChapter::typeTimed) {
            EXPECT_TRUE(
                data::battleChapter::decodeOpenDay(r.text("openDay"), r.integer("openType")))
                << r.id();
        }
        if (r.integer("type") == data::battleChapter::typeKey) {
            EXPECT_GT(r.integer("duration"), 0) << r.id();
            EXPECT_GT(r.integer("useItem"), 0) << r.id();
        }
    });
    EXPECT_TRUE(sideChapter);
    // Monsters: every list decodes.
    forEach("battleMonster", [&](const templateRow& r) {
        EXPECT_TRUE(data::battleMonster::decodeDropList(r)) << r.id();
        EXPECT_TRUE(data::battleMonster::skillList(r)) << r.id();
        EXPECT_TRUE(data::battleMonster::passives(r)) << r.id();
        EXPECT_TRUE(data::battleMonster::mpDrop(r)) << r.id();
    });
    // Badges cost more than nothing at every skill level.
    forEach("badge", [&](const templateRow& r) {
        const int64_t highest = data::skill::highestSkillLevel(r);
        for (int64_t level = 1; level <= highest; ++level) {
            const auto info = data::skill::badgeSkill(r, level);
            ASSERT_TRUE(info) << r.id();
            EXPECT_GT(info->cost, 0) << r.id() << " at " << level;
        }
    });
    // Wishes: ten levels, nine steps, six combat-power entries.
    forEach("wish", [&](const templateRow& r) {
        EXPECT_EQ(data::wish::highestLevel(r), 10) << r.id();
        // Ten levels have nine steps between them, from 1 to 2 up to 9 to 10, hence one spNeed
        // entry per step.
        EXPECT_EQ(data::wish::decodeSpNeed(r.text("spNeed"))->size(), 9u) << r.id();
        const auto power = data::wish::decodeBattleCnt(r.text("battleCnt"));
        ASSERT_TRUE(power) << r.id();
        EXPECT_EQ(power->size(), 6u) << r.id();
    });
}

TEST_F(sampledata_rules, equipmentSourcesOfTheSampleSet) {
    // Has to come before the checks, which read the pointList it works out for the rows of equip
    // and magicStone.
    equipSources::initEquipAndMagicStoneForBattlePoint();
    forEach("equip", [&](const templateRow& r) {
        const Json* list = r.get("pointList");
        ASSERT_NE(list, nullptr) << r.id();
        // Duplicates collapse in the set: the list 1, 2, 2 has size 3 but gives a set of 2, and
        // the row fails.
        const std::set<int64_t> once(list->begin(), list->end());
        EXPECT_EQ(once.size(), list->size()) << r.id();
    });
    forEach("magicStone", [&](const templateRow& r) {
        ASSERT_NE(r.get("pointList"), nullptr) << r.id();
        EXPECT_TRUE(r.get("pointList")->empty()) << r.id();
    });
    // Point 2's waves and its boss both drop 501.
    const Json& sources = *gamedata::row("equip", 501)->get("pointList");
    // The ids are compared as Json values, so they have to be stored as numbers; the text "2"
    // would not be counted.
    EXPECT_EQ(std::count(sources.begin(), sources.end(), Json(2)), 1);
}

TEST_F(sampledata_rules, everyCrossReferenceNamesAnExistingRow) {
    // Points: chapter, prerequisite, monsters of the waves and boss groups, drop bosses, star
    // counters, rewards and plots.
    std::set<int64_t> plotGroups;
    // startPlot and endPlot hold a groupId and not a plot row id, so the groups are collected
    // first and looked up in this set instead of through expect.
    forEach("plot", [&](const templateRow& r) { plotGroups.insert(r.integer("groupId")); });
    // Checks one reward list of a point; the caller passes the separator because reward uses ';'
    // and starReward '|'. The first value of an entry is a code that selects the table the second
    // refers to: "5,501,1" asks for item 501. Codes other than 3, 5, 6 and 7 are not looked up.
    // The codes hold for battlePoint lists alone: in the reward table 6 means an item and 7 a
    // badge.
    auto rewardEntries = [&](const templateRow& r, const std::string& field, char separator) {
        for (const std::string& entry : lt::split(r.text(field), separator)) {
            const auto values = lt::wholes(entry, ',');
            if (!values || values->size() < 2) {
                missing.push_back("battlePoint " + std::to_string(r.id()) + " " + field + " bad");
                continue;
            }
            const int64_t code = (*values)[0], value = (*values)[1];
            if (code == 3) expect("badge", value, "battlePoint", r.id(), field);
            if (code == 5) expect("item", value, "battlePoint", r.id(), field);
            if (code == 6) expect("magicStone", value, "battlePoint", r.id(), field);
            if (code == 7) expect("equip", value, "battlePoint", r.id(), field);
        }
    };
    forEach("battlePoint", [&](const templateRow& r) {
        expect("battleChapter", r.integer("groupId"), "battlePoint", r.id(), "groupId");
        if (r.integer("perPoint") != 0) {
            expect("battlePoint", r.integer("perPoint"), "battlePoint", r.id(), "perPoint");
        }
        for (int64_t id : firstValues(r.text("monsterList"), '|')) {
            expect("battleMonster", id, "battlePoint", r.id(), "monsterList");
        }
        // firstValues would give only the wave of each group, so the groups are taken apart here.
        for (const std::string& group : lt::split(r.text("bossList"), '|')) {
            const auto values = lt::wholes(group, ',');
            // The order of the tests matters: the size is checked before the monster count at
            // index 1 is read. A count of 4 demands exactly 18 values, which keeps the index 2 + 4
            // * j within the list; for j = 1 it is 6, the 2008 of point 1's first group.
            if (!values || values->size() < 2 ||
                static_cast<int64_t>(values->size()) != 2 + 4 * (*values)[1]) {
                missing.push_back("battlePoint " + std::to_string(r.id()) + " bossList bad");
                continue;
            }
            for (int64_t j = 0; j < (*values)[1]; ++j) {
                expect("battleMonster", (*values)[2 + 4 * j], "battlePoint", r.id(), "bossList");
            }
        }
        for (int64_t id : firstValues(r.text("boosMonsterList"), '|')) {
            expect("battleMonster", id, "battlePoint", r.id(), "boosMonsterList");
        }
        for (int64_t id : firstValues(r.text("starJudge"), ';')) {
            expect("battleCount", id, "battlePoint", r.id(), "starJudge");
        }
        rewardEntries(r, "reward", ';');
        rewardEntries(r, "starReward", '|');
        for (const char* field : {"startPlot", "endPlot"}) {
            if (r.integer(field) != 0 && !plotGroups.count(r.integer(field))) {
                missing.push_back("battlePoint " + std::to_string(r.id()) + " " + field);
            }
        }
    });
    forEach("battleChapter", [&](const templateRow& r) {
        if (r.integer("useItem"))
            expect("item", r.integer("useItem"), "battleChapter", r.id(), "useItem");
    });
    // Monsters: growth line, skills, passives, animations and drops.
    forEach("battleMonster", [&](const templateRow& r) {
        expect("growUp", r.integer("growId"), "battleMonster", r.id(), "growId");
        for (int64_t id : firstValues(r.text("skill_list"), ';')) {
            expect("skill", id, "battleMonster", r.id(), "skill_list");
        }
        if (!r.text("skill").empty())
            expect("skill", r.integer("skill"), "battleMonster", r.id(), "skill");
        for (int64_t id : firstValues(r.text("passive"), ';')) {
            expect("passive", id, "battleMonster", r.id(), "passive");
        }
        // Both are looked up without a test for 0, so every monster needs the two animations.
        for (const char* field : {"hrtanimid", "skillhurtanimid"}) {
            expect("anim", r.integer(field), "battleMonster", r.id(), field);
        }
        for (int64_t id : firstValues(r.text("dropBadge"), '|'))
            expect("badge", id, "battleMonster", r.id(), "dropBadge");
        for (int64_t id : firstValues(r.text("dropFragment"), '|'))
            expect("badge", id, "battleMonster", r.id(), "dropFragment");
        for (int64_t id : firstValues(r.text("dropItem"), '|'))
            expect("item", id, "battleMonster", r.id(), "dropItem");
        for (int64_t id : firstValues(r.text("dropEquip"), '|'))
            expect("equip", id, "battleMonster", r.id(), "dropEquip");
    });
    // Badges: skills, talent, next stage, growth line, body.
    forEach("badge", [&](const templateRow& r) {
        expect("skill", r.integer("skill"), "badge", r.id(), "skill");
        // Here 0 and negative values both mean there is no second skill to look up, unlike
        // nextBadge, where just 0 is skipped.
        if (r.integer("skill2") > 0)
            expect("skill", r.integer("skill2"), "badge", r.id(), "skill2");
        if (!r.text("passive").empty())
            expect("passive", r.integer("passive"), "badge", r.id(), "passive");
        if (r.integer("nextBadge"))
            expect("badge", r.integer("nextBadge"), "badge", r.id(), "nextBadge");
        const auto grow = lt::wholes(r.text("growID"), ',');
        // growID must be exactly two whole numbers, the second being the growUp row: "3,12" asks
        // for growUp 12. An unreadable list leaves grow without a value and is recorded as bad.
        if (grow && grow->size() == 2) {
            expect("growUp", (*grow)[1], "badge", r.id(), "growID");
        } else {
            missing.push_back("badge " + std::to_string(r.id()) + " growID bad");
        }
        if (r.integer("animId") > 0) {
            // Existing is not enough for a badge's animation: the row must also be one that
            // isBodyRow accepts, the kind whose point lists are checked further down.
            EXPECT_TRUE(data::anim::isBodyRow(r.integer("animId"))) << r.id();
            expect("anim", r.integer("animId"), "badge", r.id(), "animId");
        }
    });
    forEach("equip", [&](const templateRow& r) {
        if (r.integer("passive"))
            expect("passive", r.integer("passive"), "equip", r.id(), "passive");
    });
    // Skills, passives, goddesses, room levels and dungeon goods name buffs.
    forEach("skill", [&](const templateRow& r) {
        for (const char* field : {"buff1", "buff2", "buff3"}) {
            if (r.integer(field)) expect("buff", r.integer(field), "skill", r.id(), field);
        }
        if (!r.text("skillhurtanimid").empty()) {
            expect("anim", r.integer("skillhurtanimid"), "skill", r.id(), "skillhurtanimid");
        }
        // For this propName the second value of propNum is a buff id: "2;119" asks for buff 119.
        if (r.text("propName") == "addMonsterRoundCnt") {
            const auto values = lt::wholes(r.text("propNum"), ';');
            if (values && values->size() == 2)
                expect("buff", (*values)[1], "skill", r.id(), "propNum");
        }
        const int64_t upgrade = r.integer("skillUpgradeGroup");
        if (upgrade != 0) {
            // skillUpgradeGroup is a value of the group column and not a row id, so the rows of
            // skillUpgrade are searched for one that carries it.
            bool found = false;
            for (const auto& [id, row] : gamedata::table("skillUpgrade")->data) {
                found = found || row.integer("group") == upgrade;
            }
            if (!found) missing.push_back("skill " + std::to_string(r.id()) + " skillUpgradeGroup");
        }
    });
    forEach("passive", [&](const templateRow& r) {
        for (const char* field : {"buff1", "buff2"}) {
            if (r.integer(field)) expect("buff", r.integer(field), "passive", r.id(), field);
        }
    });
    forEach("buff", [&](const templateRow& r) {
        if (r.text("propName") == "atkWithBuff") {
            for (int64_t id : firstValues(r.text("propNum"), ';'))
                expect("buff", id, "buff", r.id(), "propNum");
        }
        EXPECT_TRUE(data::buff::decodeRemoveCond(r.text("buffRemoveCond"))) << r.id();
    });
    forEach("role", [&](const templateRow& r) {
        for (const char* field : {"singleBuff", "doubleBuff"}) {
            if (r.integer(field)) expect("buff", r.integer(field), "role", r.id(), field);
        }
    });
    forEach("clubLv", [&](const templateRow& r) {
        expect("buff", r.integer("buff"), "clubLv", r.id(), "buff");
    });
    forEach("multiBattleItem", [&](const templateRow& r) {
        if (r.integer("buffId"))
            expect("buff", r.integer("buffId"), "multiBattleItem", r.id(), "buffId");
    });
    // Wishes name ten passives of their own family, in level order.
    forEach("wish", [&](const templateRow& r) {
        const auto ids = lt::wholes(r.text("passiveList"), ',');
        ASSERT_TRUE(ids && ids->size() == 10) << r.id();
        for (std::size_t level = 1; level <= ids->size(); ++level) {
            // Levels count from 1 and the list from 0, so level 1 is at index 0. The lookup after
            // this one passes over a null, which expect has already recorded.
            expect("passive", (*ids)[level - 1], "wish", r.id(), "passiveList");
            if (const templateRow* p = gamedata::row("passive", (*ids)[level - 1])) {
                EXPECT_EQ(p->integer("level"), static_cast<int64_t>(level)) << r.id();
            }
        }
    });
    // Stones, regeneration, dungeon, quests, room tasks, invitations, sign-in, animations.
    forEach("magicStone", [&](const templateRow& r) {
        if (r.integer("skillId"))
            expect("skill", r.integer("skillId"), "magicStone", r.id(), "skillId");
    });
    forEach("timeRecover", [&](const templateRow& r) {
        expect("item", r.integer("tid"), "timeRecover", r.id(), "tid");
    });
    forEach("multiBattlePoint", [&](const templateRow& r) {
        for (int64_t id : firstValues(r.text("monster_list"), '|')) {
            expect("battleMonster", id, "multiBattlePoint", r.id(), "monster_list");
        }
    });
    forEach("multiBattle", [&](const templateRow& r) {
        for (int64_t id : firstValues(r.text("monster_lib"), '|')) {
            expect("battleMonster", id, "multiBattle", r.id(), "monster_lib");
        }
        for (const std::string& part : lt::split(r.text("reward_list"), '|')) {
            const auto values = lt::wholes(part, ',');
            if (!values || values->size() < 2) continue;
            // Another set of codes: in this list 3 means magicStone and 4 equip, whereas a
            // battlePoint reward uses 6 and 7 for them.
            if ((*values)[0] == 3)
                expect("magicStone", (*values)[1], "multiBattle", r.id(), "reward_list");
            if ((*values)[0] == 4)
                expect("equip", (*values)[1], "multiBattle", r.id(), "reward_list");
        }
    });
    // Checks a list of goals, each of exactly three whole numbers: a kind, a row id and a value
    // that is not looked at here. "2,7,3" asks for multiBattleItem 7. Any kind other than 1 or 2
    // is taken to name a multiBattlePoint.
    auto goals = [&](const std::string& from, const templateRow& r, const char* field) {
        for (const std::string& entry : lt::split(r.text(field), '|')) {
            const auto values = lt::wholes(entry, ',');
            if (!values || values->size() != 3) {
                missing.push_back(from + " " + std::to_string(r.id()) + " " + field + " bad");
                continue;
            }
            const char* named = (*values)[0] == 1   ? "battleMonster"
                                : (*values)[0] == 2 ? "multiBattleItem"
                                                    : "multiBattlePoint";
            expect(named, (*values)[1], from, r.id(), field);
        }
    };
    forEach("multiBattle", [&](const templateRow& r) {
        for (int64_t id : firstValues(r.text("boss_pos"), '|')) {
            expect("multiBattlePoint", id, "multiBattle", r.id(), "boss_pos");
        }
        for (int64_t id : firstValues(r.text("chest_pos"), '|')) {
            expect("multiBattleChest", id, "multiBattle", r.id(), "chest_pos");
        }
        expect("multiBattleChapter", r.integer("chapter_id"), "multiBattle", r.id(), "chapter_id");
        goals("multiBattle", r, "finish_condition");
    });
    forEach("multiBattlePoint",
            [&](const templateRow& r) { goals("multiBattlePoint", r, "condition"); });
    forEach("multiBattleChest", [&](const templateRow& r) {
        for (int64_t id : firstValues(r.text("reward_list"), '|')) {
            // -1 is a permitted value here that names no item, so it is not looked up.
            if (id != -1) expect("multiBattleItem", id, "multiBattleChest", r.id(), "reward_list");
        }
    });
    forEach("roomShop", [&](const templateRow& r) {
        expect(r.integer("type") == 1 ? "badge" : "equip", r.integer("value"), "roomShop", r.id(),
               "value");
    });
    forEach("quest", [&](const templateRow& r) {
        if (r.integer("countType") == 2)
            expect("battlePoint", r.integer("countParam"), "quest", r.id(), "countParam");
        // The empty row names no counter kind (0) and no reward.
        if (r.integer("countType") != 0)
            expect("questCountType", r.integer("countType"), "quest", r.id(), "countType");
        if (r.integer("rewardId") != 0)
            expect("reward", r.integer("rewardId"), "quest", r.id(), "rewardId");
    });
    forEach("roomTask", [&](const templateRow& r) {
        // require_id changes its table with type: a point for 2, a chapter for 4. Other types are
        // not looked up.
        if (r.integer("type") == 2)
            expect("battlePoint", r.integer("require_id"), "roomTask", r.id(), "require_id");
        if (r.integer("type") == 4)
            expect("battleChapter", r.integer("require_id"), "roomTask", r.id(), "require_id");
    });
    forEach("invite", [&](const templateRow& r) {
        for (int64_t id : firstValues(r.text("rewardList"), ';'))
            expect("reward", id, "invite", r.id(), "rewardList");
    });
    forEach("reward", [&](const templateRow& r) {
        for (const std::string& entry : lt::split(r.text("itemList"), ';')) {
            const auto values = lt::wholes(entry, ',');
            if (!values || values->size() != 3) {
                missing.push_back("reward " + std::to_string(r.id()) + " itemList bad");
                continue;
            }
            const int64_t code = (*values)[0], id = (*values)[1];
            // Code 6 is an item here, and 7 and 8 both name badges; codes such as 1 lead to no
            // lookup.
            if (code == 6) expect("item", id, "reward", r.id(), "itemList");
            if (code == 7 || code == 8) expect("badge", id, "reward", r.id(), "itemList");
            if (code == 10) expect("equip", id, "reward", r.id(), "itemList");
        }
    });
    forEach("dailyGift", [&](const templateRow& r) {
        expect("reward", r.integer("rewardId"), "dailyGift", r.id(), "rewardId");
    });
    forEach("anim", [&](const templateRow& r) {
        // Only body rows are checked. skillPoint must hold as many points as skillReleaseNum says,
        // while atkPoint just has to decode.
        if (data::anim::isBodyRow(r.id())) {
            EXPECT_TRUE(data::anim::decodePointList(r.text("atkPoint"))) << r.id();
            const auto skill = data::anim::decodePointList(r.text("skillPoint"));
            ASSERT_TRUE(skill) << r.id();
            EXPECT_EQ(static_cast<int64_t>(skill->size()), r.integer("skillReleaseNum")) << r.id();
        }
    });
    // Every goddess growth preference has its line.
    for (int64_t preference = 1; preference <= 5; ++preference) {
        bool found = false;
        forEach("growUp", [&](const templateRow& r) {
            // Rows of type 2 are the goddess lines; at least one is needed for each preference
            // from 1 to 5, and several are accepted.
            found = found || (r.integer("type") == 2 && r.integer("preference") == preference);
        });
        if (!found) missing.push_back("growUp goddess line " + std::to_string(preference));
    }

    // Comes last because the lookups above only add to missing; one failure then prints all the
    // lines together.
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string all;
        for (const std::string& line : missing) all += line + "\n";
        return all;
    }();
}

}  // namespace
