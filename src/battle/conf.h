// The battle's named values: elements and their advantage, fighter kinds and states, player move
// kinds, view command kinds, condition and stage codes, the 6 x 6 hex board and its neighbour
// directions, the tile kinds, the tuning numbers, and four small formulas. Every part of the battle
// rules reads them, on the client and on the battle server alike; nothing here changes while a
// battle runs.
//
// Usage:
//   using namespace battle::conf;
//   if (hasAdvantage(attacker.factions, target.factions)) ...
//   auto next = neighbour(row, col, 3);           // std::nullopt when it falls off the board
//   for (auto [r, c] : boardCells()) ...          // row by row, by rising column: the walk order
//   const SwapAction& a = swapList(type)->action; // nullptr for a type outside 1 to 6
//   int64_t m = floorMod(-5, 3);                  // 1: the remainder takes the divisor's sign
//   actionName(BATTLE_ACTION_TYPE::battleEndCallBack) == "BattleEndCallBack"
//
// The board's size lives in `conf::swap` (a namespace): code that says `using namespace
// battle::conf` must call std::swap qualified.
//
// Values marked "our choice" were free to pick; they are fixed here once, and the battle journal,
// the moves sent to partners and opponents, and the battle server all read them from this unit.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace battle::conf {

// ---- Numeric helpers ----------------------------------------------------------------------------

// Division rounded towards minus infinity, and the remainder that goes with it (its sign is the
// divisor's, so floorMod(-5, 3) is 1). A zero divisor gives 0 rather than a crash; callers that
// can meet one check for it first.
int64_t floorDiv(int64_t a, int64_t b);
int64_t floorMod(int64_t a, int64_t b);

// ---- Elements -----------------------------------------------------------------------------------

// Element 1 is called water on every screen and in every text; every identifier names it wind.
namespace NATURE {
inline constexpr int wind = 1;
inline constexpr int fire = 2;
inline constexpr int wood = 3;
inline constexpr int thunder = 4;
inline constexpr int god = -2;
}  // namespace NATURE

// The element that `element` beats, or nothing (goddesses carry element 0, which has no entry).
// Defined here with the two tests below: every hit asks them, and as calls they cost more than
// they do.
inline std::optional<int> ADD(int element) {
    switch (element) {
    case NATURE::wind: return NATURE::fire;
    case NATURE::fire: return NATURE::wood;
    case NATURE::wood: return NATURE::thunder;
    case NATURE::thunder: return NATURE::wind;
    case NATURE::god: return NATURE::god;
    default: return std::nullopt;
    }
}
// The attacker beats the target: ADD of the attacker's element is the target's element.
inline bool hasAdvantage(int attackerElement, int targetElement) {
    const auto beaten = ADD(attackerElement);
    return beaten && *beaten == targetElement;
}
// The target beats the attacker: ADD of the target's element is the attacker's element.
inline bool hasDisadvantage(int attackerElement, int targetElement) {
    const auto beaten = ADD(targetElement);
    return beaten && *beaten == attackerElement;
}

// The buff property that keeps a fighter from being chosen or hurt by attackers of that element;
// thunder and god have none, so no buff shields against them.
std::optional<std::string_view> factionsUnSelectBuff(int element);

// ---- Fighters -----------------------------------------------------------------------------------

namespace ROLE_TYPE {
inline constexpr int player = 1;  // a badge fighter of a player
inline constexpr int pve = 2;     // a monster
inline constexpr int slave = 3;   // a goddess of a team
}  // namespace ROLE_TYPE

// A fighter's `status`. Our choice of values: they stay inside the engine and are never stored or
// sent. `alive` and `dead` are declared with the set and read by no rule.
enum class ROLE_STATUS : int {
    dead = -1,
    STAND = 0,
    alive = 1,
    CAN_ACTION = 2,
    SKILL = 3,
    HURT = 4,
    PREDEAD = 5,
    DEAD = 6,
    BATTLE_START_SKILL = 7,
    MONSTER_SKILL_CHECK = 8,
    AFTER_USER_SKILL = 9,
};

// Our choice of values: two distinct codes taken by the hit and damage operations.
enum class ATTACK_TYPE : int { normal = 1, skill = 2 };

// ---- Player moves -------------------------------------------------------------------------------

// The kinds of player move. Our choice of codes; they are stored as numbers in the battle journal
// and in the JSON of each move and travel to partners, opponents and the battle server, so they
// must never change.
enum class UserAction : int {
    swap = 1,        // a link path; an empty path passes or ends a burst
    skill = 2,       // a fighter's active skill
    endBattle = 3,   // end of battle; accepted and without effect
    target = 4,      // choose or clear the enemy to attack
    reborn = 5,      // revival after a defeat
    message = 6,     // a chat line to the partner
    actionSwap = 7,  // start the burst
    selectSwap = 8,  // the board position that a skill asks for
};
// The kind of a stored or received code, or nothing for a code no client sends.
std::optional<UserAction> userActionFromCode(int64_t code);
inline constexpr int64_t code(UserAction a) { return static_cast<int64_t>(a); }
// The kind's name in log lines ("swap"); "kind N" for a code that is no kind.
const char* userActionName(UserAction a);
std::string userActionName(int64_t code);

// ---- View command kinds -------------------------------------------------------------------------

// Every kind of view command. The text a play-list entry carries in `action` equals the key's
// name, except `battleEndCallBack`, which is "BattleEndCallBack".
enum class BATTLE_ACTION_TYPE : int {
    // flow, rounds and waiting
    getNextAction, nextActionDelay, endRound, roundChange, syncEvent, waitAllAction, waitForSwap,
    waitPlayerSkill, waitForOppoFinish, roundActionStart, stopRoundTimeCount, showLoseSelect,
    bossComming, updatePvePrecent, battleEnd, missionCompleted, missionFailed, log, playEffect,
    // fighters, hits and damage
    run, preAttack, endAttack, beHurt, redeceHp, die, revive, dodge, parry, damageEffect,
    hitEffect, hpChangeEffect, damDesEffect, bloodEffect, changeSp, addMp, actionRoundChange,
    selectTarget, lastKillEffect, VictoryEffect, loseEffect,
    // skills
    preSkill, endSkill, skillNameEffect, skillStartEffect, onSkillActionEffect, skillHurtAnim,
    specialPng, stopUserSkill, selectSwapPos, endSelectSwapPos, markOne, hostSkill,
    startHostSkillShow, playerSkillEnd,
    // board, links and super action
    panelVisable, swapTouchStatus, updateSwapData, swapChangeEffect, startMoveEffect,
    startSuperMoveEffect, swapComing, clearSwapEffect, cpuSelectEffect, setSwapCnt, swapCntManual,
    startSuperAction, superTimeCounter, afterSuperSwap, endSuperSwap, updateSuperChainCount,
    setSpBtnStatus,
    // buffs
    addBuff, removeBuff, buffEffect, buffRoundChange,
    // drops and results
    addGoldNoMove, collectGold, dropItem, collectItem, collectMagicPoint, onFinishStarQuest,
    // tutorial and guidance
    guideTips, pointAnim, pointRoleAndClick, swapAndConnect, spMaxManual, userTalk, leaveScene,
    runToScene,
    // kinds that no rule pushes
    addCyl, addExpNoMove, addGold, answerView, battleEndCallBack, bomb, can_lottery, canDouble,
    changeLottery, checkAndStopLottery, checkAutoLottery, collectExp, comboDamageEffect,
    comboHitEffect, connectSwap, dropExp, dropMagicPoint, drug, endPveEvent, endSuperAttack,
    goldChangeEffect, hideDoubleBtn, hidePointAndGuideTip, hit, initOppo, lottery,
    LotteryEndEffect, monsterSkillAnimCmd, needMoreDiamonds, needMoreGold, next_pve, no_Lottery,
    notSync, onSelectEnd, onSuperConnectSwap, onSuperSwapAction, openGuide, playerSkillLimit,
    playerSkillStart, playerSkillStartEffect, preSuperAttack, pve_result, pvpBattleAddEffect,
    removeDouble, resetSkillPoint, resultGoldOver, resultGoldShow, selfPlayerSkillEffect,
    startBattle, startEvent, startFriend, startLotteryForVictory, startNewBattle, startPreLottery,
    startUserBattleLottery, startUserPveLottery, stopSwapTimeCount, superRoundClickEffect,
    totalHurtEffect, updateSuperRoundCnt, wait, waitForLottery, waitForPressStop, waitSwap,
};
inline constexpr int actionKindCount = static_cast<int>(BATTLE_ACTION_TYPE::waitSwap) + 1;

// The `action` text of a kind, and the kind of an `action` text (nothing for an unknown text).
std::string_view actionName(BATTLE_ACTION_TYPE kind);
std::optional<BATTLE_ACTION_TYPE> actionFromName(std::string_view name);

// ---- Conditions and monster skill stages --------------------------------------------------------

namespace COND_TYPE {
inline constexpr int buff_round = 0;
inline constexpr int random = 1;
inline constexpr int blood_less = 2;
inline constexpr int self_team_less = 3;
inline constexpr int oppo_team_more = 4;  // our choice
}  // namespace COND_TYPE
// Our choice, distinct from the other condition codes. The monster data also carries a code 40 in
// two entries without a number; it is left unassigned, so those entries name no known condition.
inline constexpr int atkTime = 5;

namespace MONSTER_SKILL_RELEASE {
inline constexpr int atkRound = 1;
inline constexpr int beforeMonsterRound = 2;  // our choice between 2 and 3; no flow starts it
inline constexpr int afterSkill = 3;          // our choice between 2 and 3; no flow starts it
inline constexpr int battleStart = 4;
}  // namespace MONSTER_SKILL_RELEASE

// ---- Board geometry -----------------------------------------------------------------------------

// Rows 1 to 6; odd rows hold columns 1 to 6, even rows columns 2 to 6 (33 tiles).
namespace swap {
inline constexpr int lineNum = 6;
inline constexpr int column = 6;
}  // namespace swap

struct Offset {
    int row = 0;
    int col = 0;
    friend bool operator==(const Offset&, const Offset&) = default;
};
struct Cell {
    int row = 0;
    int col = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Neighbour offsets by direction 1 to 6, stored at index direction - 1. Directions d and d + 3
// are opposite; 3 and 6 lie in the tile's own row. `nextPos` is for a tile in an even row,
// `nextPos2` for one in an odd row.
inline constexpr std::array<Offset, 6> nextPos{
    {{+1, -1}, {+1, 0}, {0, +1}, {-1, 0}, {-1, -1}, {0, -1}}};
inline constexpr std::array<Offset, 6> nextPos2{
    {{+1, 0}, {+1, +1}, {0, +1}, {-1, +1}, {-1, 0}, {0, -1}}};

// Whether (row, col) is a tile of the board.
bool onBoard(int row, int col);
// The offset of direction `direction` (1 to 6) for a tile in `row`; nothing for any other number
// (a direction list of "0" names no neighbour).
std::optional<Offset> directionOffset(int row, int direction);
// The neighbour of (row, col) in that direction, or nothing when it falls off the board.
std::optional<Cell> neighbour(int row, int col, int direction);
// The 33 tiles row by row and by rising column: the order of every walk over the board.
const std::vector<Cell>& boardCells();

// ---- Tile kinds ---------------------------------------------------------------------------------

// `effect` of a tile kind's action: the element codes 1 to 4, or `all`.
namespace swapActionEffect {
inline constexpr int wind = NATURE::wind;
inline constexpr int fire = NATURE::fire;
inline constexpr int wood = NATURE::wood;
inline constexpr int thunder = NATURE::thunder;
inline constexpr int all = 0;  // any value other than the element codes
}  // namespace swapActionEffect

// `use` of a tile kind's action.
namespace swapActionUse {
inline constexpr int normal = 1;  // the side's living fighters of the element gain hits and SP
inline constexpr int blood = 2;   // every living fighter of the side is healed
inline constexpr int skill = 3;   // counts like normal in SP previews; no effect when applied
}  // namespace swapActionUse

struct SwapAction {
    int effect = swapActionEffect::all;
    int use = swapActionUse::normal;
};

// One tile kind: its link effect and the battle scene's pictures and particle colour.
struct SwapKind {
    SwapAction action;
    std::string_view path;       // the tile
    std::string_view path2;      // the tile while selected
    std::string_view path3;      // a bonus tile
    std::string_view bombPath;   // bomb overlay
    std::string_view bombPath2;  // bomb overlay while selected
    std::string_view path4;      // bomb overlay of a bonus tile
    std::string_view line;       // the link line
    int r = 255;
    int g = 255;
    int b = 255;
};

inline constexpr int tileTypeCount = 6;  // 1 to 4 elements, 5 heal, 6 wildcard
inline constexpr int healTileType = 5;
inline constexpr int wildcardTileType = 6;

// The kind of tile type 1 to 6; nothing for any other type.
const SwapKind* swapList(int type);

// Default weights of tile types 1 to 5 for a battle that brings none. Our choice: equal weights.
inline constexpr std::array<int, 5> swapPercent{{20, 20, 20, 20, 20}};

// ---- Tile production ----------------------------------------------------------------------------

inline constexpr int goodGroupCount = 8;
inline constexpr int goodGroupCountFactor = 1;
inline constexpr int goodTwoCount = 7;
inline constexpr int goodTwoCountFactor = 1;
inline constexpr int goodThreeCount = 6;
inline constexpr int goodThreeCountFactor = 1;
inline constexpr int goodRandomFactor = 1;
inline constexpr int bonusChainCellMax = 5;
inline constexpr int bonusChainCellMin = 1;
inline constexpr int bonusChainCellCreateRate = 20;
inline constexpr int specialChainCellMin = 0;
inline constexpr int specialChainCellMax = 2;
inline constexpr int sepcialChainCellCreateRate = 15;

// ---- Clock --------------------------------------------------------------------------------------

// Our choice: the resume time of a fighter that is not due, far above any battle's time.
inline constexpr double timeMax = 1.0e9;
// Our choice: the divisor of a fighter's run time into its run step. The animation table's run
// times are already seconds at normal speed, so runs play at their table time.
inline constexpr double AnimSpeed = 1.0;

// The most rule steps (clock steps, input steps, wave ends and fed moves) a headless walk runs
// before it gives up on a battle that loops; our choice, far above any battle's length.
inline constexpr int64_t walkStepMax = 100000;

// ---- SP and gauges ------------------------------------------------------------------------------

inline constexpr int spAddForLink = 1;
inline constexpr int deadSpAdd = 5;  // our choice: SP of a badge fighter whose hit kills
inline constexpr int initPveSp = 0;
inline constexpr int initSuperChainCount = 50;
inline constexpr int superChainMax = 150;  // the burst gauge runs from 0 to 150
inline constexpr int superChainAddByAtk = 100;
inline constexpr int superChainAddByHurt = 120;
inline constexpr int superChainBattlePercent = 10;
inline constexpr int atkToSkillEffectCnt = 10;
inline constexpr int hostSkillNeed = 15;
inline constexpr int PVPAutoSwapPoint = 150;
inline constexpr int MaxPoint = 9;

// A bonus tile counts 5 wherever tiles are counted (link weight, SP, heal count), a plain tile 1.
inline constexpr int bonusTileCount = 5;
// The weight of a link of that many plain and bonus tiles; the goddess skill needs `hostSkillNeed`.
int linkWeight(int plainTiles, int bonusTiles);

// ---- Battle modes -------------------------------------------------------------------------------

inline constexpr int pkRound = 15;
inline constexpr int pkExtend = 2;
inline constexpr int CoupleRound = 15;
inline constexpr int CoupleExtend = 2;
// How long the side that waits for the other player's move waits past the turn's own seconds
// before it takes the other player as gone (co-op and duel).
inline constexpr int turnWatchdogSlackSeconds = 10;
inline constexpr int superChainOpen = 0;
inline constexpr int hostSkillOpen = 2;
inline constexpr int swapLeftTime = 1;
// Our choice: arena fights last longer, so every fighter's HP percentage is doubled there.
inline constexpr double pvpHpMaxPercent = 2.0;

// ---- Constants read by the battle scene only (our choice of values) -----------------------------

namespace guidePointType {
inline constexpr int none = 0;
inline constexpr int player = 1;
inline constexpr int playerSkill = 2;
inline constexpr int nature = 3;
inline constexpr int swap = 4;
inline constexpr int swapCnt = 5;
inline constexpr int skillPanel = 6;
inline constexpr int auto_ = 7;
}  // namespace guidePointType
inline constexpr double cpuConnectTime = 0.5;     // longest step of a drawn computer link, seconds
inline constexpr double pveCpuConnectTime = 0.3;  // step of the older selection animation
inline constexpr std::string_view noMoveA = "battle/noMoveA.png";
inline constexpr std::string_view noMoveB = "battle/noMoveB.png";
inline constexpr std::string_view swapShake = "battle/swapShake.png";
// The arena's element icon (field `image`) of element 1 to 4; empty for any other element.
std::string_view laohujiIconPvp(int element);
namespace LotteryType {
inline constexpr int Battle = 1;
}
namespace ActionType {
inline constexpr int swapPostion = 1;
inline constexpr int dropSuperConnectSwap = 2;
}  // namespace ActionType

// ---- Constants that no rule reads ---------------------------------------------------------------

inline constexpr double initSuperTime = 0;  // our choice; copied into the battle field only
inline constexpr int strengMinLink = 3;     // our choice; copied into the battle field only
inline constexpr int ReLotteryCnt = 1;      // our choice; copied into the battle field only
namespace ACTION_ROUND {
inline constexpr int ALL = 1;
inline constexpr int SINGLE = 2;
inline constexpr int DOUBLE = 3;
}  // namespace ACTION_ROUND
namespace FIELD_TYPE {
inline constexpr int init = 0;
inline constexpr int battleing = 1;
inline constexpr int endl = 2;
}  // namespace FIELD_TYPE
namespace BATTLE_TYPE {
inline constexpr int point = 1;
}
inline constexpr int InitSwapPoint = 0;
inline constexpr int RecoverPoint = 0;
inline constexpr int pkSwapInterval = 3;
inline constexpr int CoupleSwapInterval = 3;
// A shared dungeon fight waits this long for the answer to its round report before it sends the
// same report again, and as long again before it fails the fight.
inline constexpr double bossSyncResendSeconds = 5;
inline constexpr double bossSyncFailSeconds = 5;

// ---- Formulas -----------------------------------------------------------------------------------

struct HitAndPercent {
    int hits = 0;
    double percent = 0;  // share of the computed damage that each hit deals
};
// The normal attack's hits: unchanged, each dealing all of the damage for a monster, 0.3 otherwise.
HitAndPercent battleHitAndPercent(int hits, bool attackerIsMonster);

// Share of each fighter's maximum HP that a heal link of `count` heal tiles restores (a bonus
// tile counts 5): 0.05 per tile, and 0.004 per tile on a battle field marked as an arena battle.
double bloodHitFunc(int count);
double pvpBloodHitFunc(int count);

struct AngleHit {
    int count = 0;
    double damage = 0;
};
// The tile count, and count x 200 + fans x 3 + `positionHurt`. The caller reads `positionHurt`
// from the summon table's row of the level; the battle constants do not reach into the tables.
AngleHit angleHitFunc(int count, int fans, double positionHurt);

}  // namespace battle::conf
