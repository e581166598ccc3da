// The level and attribute formulas. The server keeps experience totals, never levels, and never
// sends combat attributes: every level the client shows or uses (player, VIP, charm, arena, role,
// intimacy, badge, room, dungeon shop) is derived here from a total through its level table, and
// every fighter's hit points, attack and defence from its template, a growth line and its level.
// Also a team's magic-stone blessing, the goddess's intimacy progress and the texts naming her
// wishes. The counts over the player's collections are in countLv_player.h.
//
// Owns no state: every call reads the data tables afresh, so an installed table update counts at
// once. The battle rules, the regeneration timers and nearly every screen call it; it builds with
// the data tables, below the player state. A missing table, an unknown id or a missing row is
// printed and gives a neutral result (level 1 with an empty bar, zero attributes); the caller goes
// on.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/json.h"

namespace logic::countLv {

// A level with the experience gained within it (into) and the experience from it to the next
// level (span). At a table's last level into and span are both 1, so a bar of into / span shows
// full; the neutral result of a failed lookup is (lowest level, 0, 1), an empty bar.
struct levelResult {
    int64_t lv = 1;
    int64_t into = 0;
    int64_t span = 1;
    bool operator==(const levelResult&) const = default;
};

// The highest player level (the highest row id of the player level table); 1 without that table.
int64_t maxLv();

// Levels from experience totals, each over its own table.
levelResult getActiveLv(int64_t exp);                               // player level, `exp`
levelResult getRoleLv(int64_t exp);                                 // `roleExp`
levelResult getCharmLv(std::optional<int64_t> exp = std::nullopt);  // `charmExp`; none counts 0
levelResult getPvpLv(int64_t exp);                                  // arena, `pvpExp`
levelResult getClubLv(int64_t exp);                                 // room, `clubLv`
levelResult getMultiBattleShopLv(int64_t exp);                      // `multiBattleShopLv`
levelResult getDearLv(int64_t dear);                                // intimacy, `dear`
levelResult getVipLv(int64_t exp);  // `vip`: from level 0, the row of level L is id L + 1

// The values of a slot list (equipment, stones by slot) in slot order: a list as it is, an object
// by its numeric keys ("1", "2", ...; other keys are no slots).
std::vector<const Json*> slotsInOrder(const Json& list);

// A value that may be missing or not a number (a field of a server record): the number (a text
// holding one counts), or the fallback.
double checkNil(const Json& value, double fallback);

// The level of a badge of template tid with experience exp: the `badgeExp` thresholds scaled by
// the template's `expchange` / 10, never above the cap (the first number of `growID` plus 5 per
// limit break); at the cap the bar shows full. limitBreak counts 0 when missing or not a number,
// and a value outside 0-5 counts the nearer end (printed);
// breakTime does not enter the result.
levelResult getBadgeLv(int64_t tid, int64_t exp, const Json& breakTime = nullptr,
                       const Json& limitBreak = nullptr);

// A level with the slots open at it.
struct openSlotResult {
    int64_t lv = 1;
    int64_t slots = 0;
    bool operator==(const openSlotResult&) const = default;
};
// The intimacy level and its `open_slot`; 4 at the table's last level.
openSlotResult getOpenSlotFromDear(int64_t dear);
// The player level and its `open_slot`; 4 at the table's last level.
openSlotResult getOpenSlotFromExp(int64_t exp);

// What a player level grants, from its `exp` row; nothing (printed) when the table lacks the row.
std::optional<int64_t> staminaCap(int64_t lv);  // `active`, the regeneration's ceiling
// The stamina check before a campaign or co-op battle. The cost is exact (a halved odd cost keeps
// its half: 2.5 needs 3 stamina), so a truncated cost must not be passed in. A cost at most the
// stamina goes on; else a cap below the cost (a missing cap counts 0: buying could fill nothing)
// asks for a higher level; else the player is offered the stamina purchase.
enum class staminaStep { go, levelUp, offerPurchase };
struct staminaDecision {
    staminaStep step = staminaStep::go;
    std::string text;  // the message box's text; empty for go
    bool operator==(const staminaDecision&) const = default;
};
inline constexpr const char* kStaminaLevelUpText = "亲！您的活力值不足，请提升等级后再试~";
inline constexpr const char* kStaminaPurchaseText =
    "亲！您太操劳~活力不足了也！是否需要补充一点呢？";
staminaDecision staminaCheck(double cost, int64_t stamina, std::optional<int64_t> cap);
// A point's stamina cost: its `loss`, halved exactly when a half-cost bonus applies.
double staminaCost(int64_t loss, bool halved);

// `friendsNum` of the level plus the bought places (`moreUserCnt`, absent or not a number 0).
std::optional<int64_t> friendLimit(int64_t lv, const Json& moreUserCnt);
// `cost`: the highest sum of the stones' `cost` that may be equipped together.
std::optional<int64_t> insightBudget(int64_t lv);
// The lowest player level whose `open_slot` is slot (a locked stone slot names it); nothing when
// no level opens it.
std::optional<int64_t> stoneSlotLevel(int64_t slot);

// A `skill` row of the group at the level, or nothing. When several rows share the pair, the one
// with the lowest id.
const common::template_::templateRow* getSkillTemplate(int64_t group, int64_t skillLv);

// A team's magic-stone blessing.
struct stoneName {
    std::string name;
    std::string desc;
    bool operator==(const stoneName&) const = default;
};
struct stoneBlessing {
    std::string name;  // the stones' names joined by "&", or "未启用魔力祝福"
    int64_t mp = 0;
    std::vector<stoneName> nameList;
};
// stoneList holds stone ids by slot (a list, or an object keyed "1".."4"); slots 1 to limit are
// read (4 when none, never more than 4). Empty slots are skipped; an id without a `magicStone`
// row is printed and skipped. mp is the mean of the stones' `mp` times 1, 1.5, 2.3 or 3.2 for one
// to four stones, rounded up.
stoneBlessing getStoneListNameAndMp(const Json& stoneList,
                                    std::optional<int64_t> limit = std::nullopt);

// The tiredness of a role: always 0.
int64_t getCurrentTired(const Json& roleInfo);

// ---- Attributes ---------------------------------------------------------------------------------

struct badgeAttribute {
    int64_t hp = 0;
    int64_t atk = 0;
    int64_t def = 0;
    double crit = 0;  // the equipment's critical bonus, passed through
    bool operator==(const badgeAttribute&) const = default;
};

struct baseAttribute {
    int64_t hp = 0;
    int64_t atk = 0;
    int64_t def = 0;
    bool operator==(const baseAttribute&) const = default;
};

struct roleDearAttribute {
    int64_t hp = 0;
    int64_t atk = 0;
    int64_t def = 0;
    int64_t openSlot = 0;
    bool operator==(const roleDearAttribute&) const = default;
};

// The summed effects of worn equipment: percentages (atkUp, defUp, hpUp), the critical bonus and
// flat amounts (atkNum, defNum, hpNum).
struct equipEffect {
    double atkUp = 0;
    double defUp = 0;
    double hpUp = 0;
    double critUp = 0;
    double atkNum = 0;
    double defNum = 0;
    double hpNum = 0;
    bool operator==(const equipEffect&) const = default;
};

// equipList holds equipment template ids by slot (an object of slot to id, or a list); 0 is an
// empty slot, an id without an `equip` row is printed and adds nothing, as does a `propName` other
// than "AtkUp", "DefUp", "HpUp", "CritUp", "AtkAdd", "DefAdd", "HpAdd".
equipEffect getEquipListEffect(const Json& equipList);

// An owned badge record (`tid`, `breakTime`, `exp`, `limitBreak`, `atkAdd`, `defAdd`, `hpAdd`,
// `equipList`).
badgeAttribute getBadgeBaseAttributeByInfo(const Json& info);
// A fighter's badge: getBadgeLv(tid, exp) (no limit breaks) beside
// getBadgeBaseAttributeByInfo(info), with one walk of the level table when the record reads the
// same tid and exp.
struct badgeSetUp {
    int64_t lv = 1;
    badgeAttribute attribute;
};
badgeSetUp getBadgeSetUpByInfo(const Json& info, int64_t tid, int64_t exp);
// Level by getBadgeLv; the strengthening bonuses capped at the template's limits times
// (1 + limitBreak * 0.2), rounded down; template values plus the growth step times the line's
// gains plus the bonuses; then flat equipment amounts, then the percentages, rounded up. Missing
// bonuses and limit breaks count 0; limitBreak outside 0-5 counts the nearer end and a bonus below
// 0 counts 0 (both printed).
badgeAttribute getBadgeBaseAttribute(int64_t tid, const Json& breakTime, int64_t exp,
                                     const Json& limitBreak, const Json& atkAdd, const Json& defAdd,
                                     const Json& hpAdd, const Json& equipList);

// The growth line of a goddess: the first `growUp` row whose `preference` is the role's
// `preferenceId` (role 1 when tid is 0); nothing (printed) when there is none.
const common::template_::templateRow* getGrowUpLineForRole(int64_t tid);
// The goddess line (`type` 2) of the role's preference for a charm level (`quality`), or nothing.
const common::template_::templateRow* getGrowUpLineForRoleWithCharmLv(int64_t tid, int64_t charmLv);

// A goddess of role tid (0 counts as 1) at the player level of activity experience exp, lowered
// by tiredness: factor 0.2 from 200, 0.5 from 160, 0.75 from 100, else 1; rounded up.
baseAttribute getRoleBaseAttribute(int64_t tid, int64_t exp, int64_t tired = 0);
// The same with the player level held to what the goddess's intimacy dear opens, and the slots
// her intimacy level opens.
roleDearAttribute getRoleBaseAttributeWithDear(int64_t tid, int64_t exp, int64_t dear,
                                               int64_t tired = 0);
// The condition shown for a tiredness: (200 - tired) / 2.
double getRoleTiredPercent(int64_t tired);
// Another player's goddess at her own role level (role experience exp), with no tiredness; with
// per (progress to her next charm level, 0 to 1) from 0.2 and a charm level up to 7, each value
// moves toward the next charm level's line by per cut down to a multiple of 0.2. Rounded up.
baseAttribute getOtherRoleBaseAttribute(int64_t tid, std::optional<int64_t> charmExp, int64_t exp,
                                        double per);

// A held role's own figures (a role record: `tid`, `exp`, `tired`): the same sum at the role
// level its `exp` gives on `roleExp`, lowered by its tiredness (`tired`, none counts 0); tid 0
// counts as 1. Rounded up.
baseAttribute getHeldRoleBaseAttribute(const Json& role);

// A `battleMonster` row at level lv; rounded down (where badges and goddesses round up).
baseAttribute getMonsterBaseAttribute(int64_t tid, int64_t lv);
// The same for a `battleMonster` row the caller has already found.
baseAttribute getMonsterBaseAttribute(const common::template_::templateRow& monster, int64_t lv);

// The intimacy the next charm level asks for: `dear` of `charmExp` row charmLv + 1, or of row
// charmLv at the last level; 0 (printed) when neither row exists.
int64_t getNextDear(int64_t charmLv);

// The intimacy gained within the current charm level (now) and the intimacy the level spans
// (all), the next level's requirement scaled by fixRate percent; (1, 1) at the last charm level.
struct dearPercent {
    int64_t now = 1;
    int64_t all = 1;
    bool operator==(const dearPercent&) const = default;
};
dearPercent getRoleDearPercent(std::optional<int64_t> charmExp, int64_t dear, double fixRate);

// A goddess record {`tid`, `equipList` of four wish slots, each {`tid`, `lv`} or 0}: "降临技：" +
// the descent buff's name + " " when her role has one, then each wish's name + "lv" + level,
// two blanks apart; "未启用魔力祝福" for no record or nothing to name.
std::string getDescFromWish(const Json& role);
// A goddess record {`equipList` of wish ids (0 empty), `wishList` of {`id`, `tid`, `lv`}}: each
// equipped wish's name + "Lv" + level, three blanks apart; "未启用魔力祝福" for no record or
// nothing to name.
std::string getNameFromWish(const Json& role);

}  // namespace logic::countLv
