/*
 * Fills a registry with small template tables for the battle tests and hands it over in one step.
 * The rows refer to each other by id across tables: badges name skills, animations and passives,
 * and roles and clubs name buffs, so a changed id has to be followed through the other tables. The
 * entry builders at the end make the records that point at these rows and choose a fighter's HP.
 */
#include "battle/battleTables.h"

#include "common/template/data/anim.h"
#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/buff.h"
#include "common/template/data/clubLv.h"
#include "common/template/data/consume.h"
#include "common/template/data/equip.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/growUp.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/passive.h"
#include "common/template/data/role.h"
#include "common/template/data/skill.h"
#include "common/template/data/wish.h"
#include "support/table_rows.h"

namespace support {

namespace data = common::template_::data;

namespace {

// The base HP of 1 lets badgeEntry set the total through hpAdd, and the high add limits keep large
// test values from being cut. The defence of 20 is what the damage sums in the tests subtract.
Json badgeRow(int64_t id, int64_t factions, int64_t skill, int64_t skill2, int64_t anim = 1,
              const char* passive = "") {
    return Json{{"id", id},
                {"name", "badge" + std::to_string(id)},
                {"img", "00" + std::to_string(id)},
                {"factions", factions},
                {"skill", skill},
                {"skill2", skill2},
                {"growID", "60,1"},
                {"shp", 1},
                {"satk", 50},
                {"sdef", 20},
                {"expchange", 10},
                {"animId", anim},
                {"hurtAnimId", 2035},
                {"hurtAnimId2", 2036},
                {"skillHurtAnimId", 2036},
                {"hpAddLimit", 1000000},
                {"atkAddLimit", 1000000},
                {"defAddLimit", 1000000},
                {"passive", passive}};
}

// Base HP is 1 because the wanted HP comes from the entry's lv2. The gold of 100 is the base of
// the amounts the gold tests expect, so changing it changes their numbers.
Json monsterRow(int64_t id, int64_t factions) {
    return Json{{"id", id},
                {"name", "monster" + std::to_string(id)},
                {"img", "073"},
                {"scale", "0.8"},
                {"shp", 1},
                {"satk", 40},
                {"sdef", 10},
                {"hp", 1},
                {"atk", 0},
                {"def", 0},
                {"factions", factions},
                {"growId", 1},
                {"attack_round", 2},
                {"gold", 100},
                {"hrtanimid", "2035"},
                {"skillhurtanimid", "2036"},
                {"skill_list", "201,9999,1,1,30"}};
}

// Fills only the fields that all the skills here need; anything more is added through with().
Json skillRow(int64_t id, int64_t group, int64_t level, int64_t needSp, int64_t reduceSp,
              int64_t lvLimit) {
    return Json{{"id", id},          {"name", "skill" + std::to_string(id)},
                {"group", group},    {"level", level},
                {"needSp", needSp},  {"reduceSp", reduceSp},
                {"lvLimit", lvLimit}};
}

// Takes the row by value and returns the changed copy, so calls can be nested to set several
// fields.
Json with(Json row, const char* field, Json value) {
    row[field] = std::move(value);
    return row;
}

// Lists ten passive ids in a row, joined by commas: a first id of 6000 gives 6000 to 6009. Those
// passives need rows of their own.
Json wishRow(int64_t id, int64_t firstPassive) {
    std::string list;
    for (int64_t i = 0; i < 10; ++i) list += (i ? "," : "") + std::to_string(firstPassive + i);
    return Json{{"id", id}, {"name", "wish" + std::to_string(id)}, {"passiveList", list}};
}

}  // namespace

void installBattleTables(const Json& extraPassives, const Json& extraBuffs,
                         int64_t revivalCoupons, const Json& extraSkills) {
    // Starts from an empty registry on each call, so rows added by an earlier call do not carry
    // over into this one.
    data::gametemplate::Registry registry;
    registry.add(tableFromObjects(
        withoutCheck(data::consume::schema()),  // the revival's price only
        Json::array({Json{{"id", 1}, {"coupons", revivalCoupons}, {"diamond", 500}}})));

    Json badges = Json::array();
    // Badges 1 to 4 differ only in their faction, which equals the id; the rows after them each
    // vary one thing or two.
    for (int64_t tid = 1; tid <= 4; ++tid) badges.push_back(badgeRow(tid, tid, 101, 102));
    badges.push_back(badgeRow(5, 0, 101, 102));
    badges.push_back(badgeRow(6, 1, 103, 0));
    // Skill 9999 has no row in the table below, so this badge names a skill that cannot be found
    // unless the caller adds it. Badge 8 does the same with animation 777.
    badges.push_back(badgeRow(7, 1, 9999, 0));
    badges.push_back(badgeRow(8, 1, 101, 102, 777));
    badges.push_back(badgeRow(9, 1, 104, 105));
    badges.push_back(badgeRow(10, 2, 101, 102, 1, "3"));
    registry.add(tableFromObjects(data::badge::schema(), badges));

    // Animation 1 has several attack and skill points, animation 2 a single one of each. Rows 2035
    // and 2036 are the hurt effects that the badge and monster rows name.
    registry.add(tableFromObjects(
        data::anim::schema(),
        Json::array(
            {Json{{"id", 1},
                  {"name", "animation_b_001"},
                  {"runFrame", 6},
                  {"hurtFrame", 2},
                  {"atkFrame", 30},
                  {"atkPoint", "6,1|13,1|25"},
                  {"skillFrame", 40},
                  {"skillPoint", "10,1|24"},
                  {"skillReleaseNum", 2}},
             Json{{"id", 2},
                  {"name", "animation_b_002"},
                  {"runFrame", 0},
                  {"hurtFrame", 2},
                  {"atkFrame", 12},
                  {"atkPoint", "7"},
                  {"skillFrame", 12},
                  {"skillPoint", "7"},
                  {"skillReleaseNum", 1}},
             Json{{"id", 2035}, {"name", "effects_a035"}, {"atkPoint", "1"}, {"skillPoint", "1"}},
             Json{{"id", 2036},
                  {"name", "effects_a036"},
                  {"atkPoint", "1"},
                  {"skillPoint", "1"}}})));

    // Skills 101 and 102 are levels 1 and 2 of one group, as are 104 and 105 of another with lower
    // SP needs. Skill 201 is for the monsters, and 150 and 151 belong to the magic stones.
    Json skills = Json::array(
            {skillRow(101, 10, 1, 100, 5, 10), skillRow(102, 10, 2, 100, 5, 10),
             skillRow(103, 11, 1, 100, 5, 10), skillRow(104, 12, 1, 30, 1, 15),
             skillRow(105, 12, 2, 10, 1, 15), skillRow(201, 20, 1, 0, 0, 1),
             with(skillRow(150, 30, 1, 0, 0, 1), "propName", "superChain"),
             skillRow(151, 31, 1, 0, 0, 1),
             with(skillRow(107, 14, 1, 100, 5, 10), "propName", "burst"),
             with(with(skillRow(106, 13, 1, 100, 5, 10), "targetClass", 1), "noMove", 1)});
    for (const Json& row : extraSkills) skills.push_back(row);
    registry.add(tableFromObjects(data::skill::schema(), skills));

    Json monsters = Json::array();
    // The faction is the id less 2000, so 2001 to 2004 cover factions 1 to 4.
    for (int64_t tid = 2001; tid <= 2004; ++tid) monsters.push_back(monsterRow(tid, tid - 2000));
    // The one monster with all four kinds of drop; 2006 has equipment only.
    Json dropping = monsterRow(2005, 1);
    dropping["dropBadge"] = "501,30";
    dropping["dropItem"] = "601,25";
    dropping["dropFragment"] = "801,3,0";
    dropping["dropEquip"] = "701,1,0";
    monsters.push_back(dropping);
    Json single = monsterRow(2006, 2);
    single["dropEquip"] = "701,1,44";
    monsters.push_back(single);
    // Names the same badge and item as 2005, but with 0 as the second number where that one has 30
    // and 25.
    Json nothingLikely = monsterRow(2007, 3);
    nothingLikely["dropBadge"] = "501,0";
    nothingLikely["dropItem"] = "601,0";
    monsters.push_back(nothingLikely);
    // Passive 9 is not among the rows built here, so a test that needs its effect must pass it in
    // extraPassives.
    Json strong = monsterRow(2008, 1);
    strong["passive"] = "9";
    monsters.push_back(strong);
    registry.add(tableFromObjects(data::battleMonster::schema(), monsters));

    // All the bases are 0, so growth adds none of its own and the stats stay easy to work out by
    // hand.
    registry.add(tableFromObjects(
        withoutCheck(data::growUp::schema()),  // one growth line is enough here
        Json::array(
            {Json{{"id", 1}, {"func", 0}, {"hpbase", 0}, {"atkbase", 0}, {"defbase", 0}}})));
    registry.add(
        tableFromObjects(data::badgeExp::schema(),
                         Json::array({Json{{"id", 1}, {"exp", 0}}, Json{{"id", 2}, {"exp", 100}},
                                      Json{{"id", 3}, {"exp", 300}}})));
    // Equipment 301 leads to passive 4, which has a row; 302 names 9998, which has none here.
    registry.add(tableFromObjects(
        data::equip::schema(),
        Json::array({Json{{"id", 301}, {"passive", 4}}, Json{{"id", 302}, {"passive", 9998}}})));

    // Passive 3 is held by badge 10 and passive 4 by equipment 301.
    Json passives = Json::array({Json{{"id", 3}, {"name", "p3"}}, Json{{"id", 4}, {"name", "p4"}}});
    // These two runs of ten match the lists of wishes 1 and 3. Ids 6010 to 6019 are left out, and
    // there is no wish 2.
    for (int64_t id = 6000; id <= 6009; ++id)
        passives.push_back(Json{{"id", id}, {"description", "power " + std::to_string(id)}});
    for (int64_t id = 6020; id <= 6029; ++id)
        passives.push_back(Json{{"id", id}, {"description", "power " + std::to_string(id)}});
    for (const Json& row : extraPassives) passives.push_back(row);
    registry.add(tableFromObjects(data::passive::schema(), passives));
    registry.add(
        tableFromObjects(data::wish::schema(), Json::array({wishRow(1, 6000), wishRow(3, 6020)})));

    // Roles 1 and 2 share a preference while the others have their own, and role 4 has no buffs at
    // all.
    registry.add(tableFromObjects(
        data::role::schema(),
        Json::array(
            {Json{{"id", 1}, {"preferenceId", 1}, {"singleBuff", 3001}, {"doubleBuff", 3006}},
             Json{{"id", 2}, {"preferenceId", 1}, {"singleBuff", 3002}, {"doubleBuff", 3007}},
             Json{{"id", 3}, {"preferenceId", 2}, {"singleBuff", 3003}, {"doubleBuff", 3008}},
             Json{{"id", 4}, {"preferenceId", 3}}})));
    registry.add(tableFromObjects(data::clubLv::schema(),
                                  Json::array({Json{{"id", 1}, {"exp", 0}, {"buff", 3011}},
                                               Json{{"id", 2}, {"exp", 100}, {"buff", 3012}},
                                               Json{{"id", 3}, {"exp", 300}, {"buff", 3013}}})));
    Json buffs = Json::array();
    // These are the buffs named by the role and club rows above; a new id there needs adding here
    // too.
    for (int64_t id : {3001, 3002, 3003, 3006, 3007, 3008, 3011, 3012, 3013})
        buffs.push_back(Json{{"id", id}, {"name", "buff" + std::to_string(id)}});
    buffs.push_back(Json{{"id", 1001}, {"name", "linkStreak"}});  // the link-streak marker
    for (const Json& row : extraBuffs) buffs.push_back(row);
    registry.add(tableFromObjects(data::buff::schema(), buffs));

    // The stones' skills, 150 and 151, are rows of the skill table above.
    registry.add(tableFromObjects(
        withoutCheck(data::magicStone::schema()),  // two stones, no lines
        Json::array(
            {Json{{"id", 1}, {"name", "stoneA"}, {"skillId", 150}, {"mp", 10}, {"factions", 2}},
             Json{{"id", 2},
                  {"name", "stoneB"},
                  {"skillId", 151},
                  {"mp", 20},
                  {"factions", 3},
                  {"effect", 1}}})));

    // Must come last: the registry is moved from here, so a table added afterwards would not reach
    // the templates in use.
    data::gametemplate::adopt(std::move(registry));
}

// The template gives 1 HP and hpAdd the rest: for 100 HP, hpAdd is 99. With exp 0 the badge meets
// only the first row of the experience table.
Json badgeEntry(int64_t id, int64_t tid, int64_t hp) {
    return Json{{"badge", Json{{"id", id}, {"tid", tid}, {"exp", 0}, {"hpAdd", hp - 1}}}};
}

// The same badge without the wrapping object, for callers that need the bare record.
Json badgeRecord(int64_t id, int64_t tid, int64_t hp) { return badgeEntry(id, tid, hp)["badge"]; }

// The level is 1 and the gold cap 0, so such a monster pays no gold for hits until a test raises
// limitGod.
Json monsterEntry(int64_t tid, int64_t hp) {
    return Json{{"isMonster", true}, {"tid", tid}, {"lv", 1}, {"lv2", hp}, {"limitGod", 0}};
}

}  // namespace support
