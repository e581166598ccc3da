// A small set of data tables for the battle tests (a few rows per table, values chosen so the
// numbers they give are easy to follow), put in place as the registry. Shared by every battle
// test that builds fighters.
//
// Badges: templates 1-4 are of elements 1-4 and 5 of element 0, all with 1 base HP, no growth and
// a strengthening cap of a million, so a badge record with `hpAdd` h has h + 1 maximum HP; they
// cast skill 101 and from level 10 skill 102 (100 SP less 5 per level on both). Template 6 has
// no second skill, 7 a first skill without a row, 8 an anim row that does not exist, 9 the skills
// 104/105 (30 and 10 SP less 1 per level, level limit 15), 10 the template passive 3.
// Body anim 1: run 6 frames, hurt 2, attack 30 frames with points "6,1|13,1|25", skill 40 frames
// with points "10,1|24" (2 releases); body 2: attack points "7".
// Monsters: templates 2001-2004 of elements 1-4 with 1 base HP and a leader HP of 1, so an entry
// with `lv2` h has h maximum HP; 2005 drops "501,30" and "601,25" (and two drops of 0 %), 2006
// "701,1,44", 2007 "501,0" and "601,0"; 2008 (element 1) has the template passive 9, which a test
// gives a row; all pay 100 gold per hit of full HP.
// Equipment 301 brings passive 4, 302 a passive without a row. Wishes 1 (passives 6000-6009) and
// 3 (6020-6029). Goddess roles 1 and 2 share preference 1 (buffs 3001/3002, double 3006), 3 has
// preference 2 (3003, double 3008), 4 no buffs. Space levels 1-3 from 0, 100 and 300 experience
// with buffs 3011-3013. Magic stones 1 (the burst skill 150, 10 mp) and 2 (skill 151, 20 mp,
// effect 1). Skill 107 is aimed at a board position ("burst"). The revival costs 500 diamonds or
// `revivalCoupons` coupons (-1: coupons not taken).
#pragma once
#include <cstdint>

#include "platform/json.h"

namespace support {

// Puts the tables in place, with extra passive and buff rows (objects of the fields that matter).
void installBattleTables(const Json& extraPassives = Json::array(),
                         const Json& extraBuffs = Json::array(), int64_t revivalCoupons = 1,
                         const Json& extraSkills = Json::array());

// A badge member of template `tid` with `hp` maximum HP (at least 1).
Json badgeEntry(int64_t id, int64_t tid, int64_t hp);
// The same badge as a start record carries it (the "badge" of badgeEntry).
Json badgeRecord(int64_t id, int64_t tid, int64_t hp);
// A monster entry of template `tid` with `hp` maximum HP (at least 1).
Json monsterEntry(int64_t tid, int64_t hp);

}  // namespace support
