// The battle's named values and formulas; see conf.h. Owns no state.
#include "battle/conf.h"

#include <climits>
#include <string>
#include <unordered_map>

namespace battle::conf {

// Answers lookups over the battle's fixed values: codes to names and back, board positions to
// neighbours, tile types to their pictures, along with rounding division and the small damage and
// healing formulas. Lookups test their input and then read a constant table or take a switch case,
// and an unknown value gives an empty result or a placeholder text. The name map and the cell list
// are derived from those constants on first use and kept for the rest of the run. Board queries
// build on onBoard, and neighbour joins it with the direction tables.
int64_t floorDiv(int64_t a, int64_t b) {
    if (b == 0) return 0;
    if (b == -1) return a == INT64_MIN ? INT64_MIN : -a;  // the one quotient that overflows
    int64_t q = a / b;
    // C++ division drops the fraction towards zero, so an inexact quotient with operands of
    // different signs is one too high: -5 / 3 gives -1, corrected to -2.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t floorMod(int64_t a, int64_t b) {
    // A divisor of -1 leaves no remainder, and answering early avoids INT64_MIN % -1, which is
    // undefined in C++.
    if (b == 0 || b == -1) return 0;
    int64_t r = a % b;
    // The C++ remainder takes the dividend's sign. Adding the divisor moves it to the divisor's
    // side: for -5 and 3, -2 becomes 1; for 5 and -3, 2 becomes -1.
    if (r != 0 && ((r < 0) != (b < 0))) r += b;
    return r;
}

std::optional<std::string_view> factionsUnSelectBuff(int element) {
    switch (element) {
    case NATURE::wind: return std::string_view("windUnselected");
    case NATURE::fire: return std::string_view("fireUnselected");
    case NATURE::wood: return std::string_view("woodUnselected");
    default: return std::nullopt;
    }
}

const char* userActionName(UserAction a) {
    switch (a) {
        case UserAction::swap:
            return "swap";
        case UserAction::skill:
            return "skill";
        case UserAction::endBattle:
            return "endBattle";
        case UserAction::target:
            return "target";
        case UserAction::reborn:
            return "reborn";
        case UserAction::message:
            return "message";
        case UserAction::actionSwap:
            return "actionSwap";
        case UserAction::selectSwap:
            return "selectSwap";
    }
    // Reached only by a value cast from a number outside the enumeration; the text overload below
    // tests the code first and so does not get here.
    return "?";
}

// Accepts any number, so a log line can name a code straight from a stored or received move: 2
// gives "skill", 9 gives "kind 9".
std::string userActionName(int64_t code) {
    const std::optional<UserAction> kind = userActionFromCode(code);
    return kind ? std::string(userActionName(*kind)) : "kind " + std::to_string(code);
}

std::optional<UserAction> userActionFromCode(int64_t code) {
    // The range test relies on the codes running without a gap from swap (1) to selectSwap (8). A
    // kind added after selectSwap is refused until the upper bound moves with it.
    if (code < static_cast<int64_t>(UserAction::swap) ||
        code > static_cast<int64_t>(UserAction::selectSwap))
        return std::nullopt;
    // The cast comes after the range test, and the comparison was made in 64 bits, so a huge code
    // cannot be narrowed into a valid kind.
    return static_cast<UserAction>(code);
}

namespace {

// Indexed by the enumeration's value; the order must follow BATTLE_ACTION_TYPE exactly (the
// tests check every name round-trips).
constexpr std::array<std::string_view, actionKindCount> actionNames{{
    "getNextAction", "nextActionDelay", "endRound", "roundChange", "syncEvent", "waitAllAction",
    "waitForSwap", "waitPlayerSkill", "waitForOppoFinish", "roundActionStart",
    "stopRoundTimeCount", "showLoseSelect", "bossComming", "updatePvePrecent", "battleEnd",
    "missionCompleted", "missionFailed", "log", "playEffect",
    "run", "preAttack", "endAttack", "beHurt", "redeceHp", "die", "revive", "dodge", "parry",
    "damageEffect", "hitEffect", "hpChangeEffect", "damDesEffect", "bloodEffect", "changeSp",
    "addMp", "actionRoundChange", "selectTarget", "lastKillEffect", "VictoryEffect", "loseEffect",
    "preSkill", "endSkill", "skillNameEffect", "skillStartEffect", "onSkillActionEffect",
    "skillHurtAnim", "specialPng", "stopUserSkill", "selectSwapPos", "endSelectSwapPos", "markOne",
    "hostSkill", "startHostSkillShow", "playerSkillEnd",
    "panelVisable", "swapTouchStatus", "updateSwapData", "swapChangeEffect", "startMoveEffect",
    "startSuperMoveEffect", "swapComing", "clearSwapEffect", "cpuSelectEffect", "setSwapCnt",
    "swapCntManual", "startSuperAction", "superTimeCounter", "afterSuperSwap", "endSuperSwap",
    "updateSuperChainCount", "setSpBtnStatus",
    "addBuff", "removeBuff", "buffEffect", "buffRoundChange",
    "addGoldNoMove", "collectGold", "dropItem", "collectItem", "collectMagicPoint",
    "onFinishStarQuest",
    "guideTips", "pointAnim", "pointRoleAndClick", "swapAndConnect", "spMaxManual", "userTalk",
    "leaveScene", "runToScene",
    "addCyl", "addExpNoMove", "addGold", "answerView", "BattleEndCallBack", "bomb", "can_lottery",
    "canDouble", "changeLottery", "checkAndStopLottery", "checkAutoLottery", "collectExp",
    "comboDamageEffect", "comboHitEffect", "connectSwap", "dropExp", "dropMagicPoint", "drug",
    "endPveEvent", "endSuperAttack", "goldChangeEffect", "hideDoubleBtn", "hidePointAndGuideTip",
    "hit", "initOppo", "lottery", "LotteryEndEffect", "monsterSkillAnimCmd", "needMoreDiamonds",
    "needMoreGold", "next_pve", "no_Lottery", "notSync", "onSelectEnd", "onSuperConnectSwap",
    "onSuperSwapAction", "openGuide", "playerSkillLimit", "playerSkillStart",
    "playerSkillStartEffect", "preSuperAttack", "pve_result", "pvpBattleAddEffect",
    "removeDouble", "resetSkillPoint", "resultGoldOver", "resultGoldShow",
    "selfPlayerSkillEffect", "startBattle", "startEvent", "startFriend", "startLotteryForVictory",
    "startNewBattle", "startPreLottery", "startUserBattleLottery", "startUserPveLottery",
    "stopSwapTimeCount", "superRoundClickEffect", "totalHurtEffect", "updateSuperRoundCnt", "wait",
    "waitForLottery", "waitForPressStop", "waitSwap",
}};

}  // namespace

std::string_view actionName(BATTLE_ACTION_TYPE kind) {
    const auto index = static_cast<int>(kind);
    // An enum variable can hold any int through a cast, so the index is tested before it reaches
    // the table; a value outside gives an empty view.
    if (index < 0 || index >= actionKindCount) return {};
    return actionNames[static_cast<size_t>(index)];
}

std::optional<BATTLE_ACTION_TYPE> actionFromName(std::string_view name) {
    // Built on the first call and shared by later ones; C++ runs the initialiser of a local static
    // once even when threads arrive together.
    static const auto byName = [] {
        std::unordered_map<std::string, BATTLE_ACTION_TYPE> map;
        // emplace keeps the first entry of a repeated key, so two kinds with the same text would
        // both read back as the earlier one. The names must stay distinct.
        for (int i = 0; i < actionKindCount; ++i)
            map.emplace(std::string(actionNames[static_cast<size_t>(i)]),
                        static_cast<BATTLE_ACTION_TYPE>(i));
        return map;
    }();
    // The map's keys are owned strings, so the view is copied into one for the search. Case
    // counts: "BattleEndCallBack" is found, "battleEndCallBack" is not.
    const auto found = byName.find(std::string(name));
    if (found == byName.end()) return std::nullopt;
    return found->second;
}

bool onBoard(int row, int col) {
    if (row < 1 || row > swap::lineNum || col > swap::column) return false;
    // Even rows lack column 1, so (1, 1) is a tile and (2, 1) is not. This start column is at
    // least 1, which is why the range test above needs no lower bound for the column.
    const int firstColumn = (row % 2 == 1) ? 1 : 2;
    return col >= firstColumn;
}

// Tests the direction but not the row: the row serves only for its parity, and neighbour does the
// board tests.
std::optional<Offset> directionOffset(int row, int direction) {
    if (direction < 1 || direction > 6) return std::nullopt;
    // Alternate rows are shifted against each other, so the same direction needs another column
    // step by parity. Direction 1 leads from (2, 2) to (3, 1), and its opposite, 4, leads from (3,
    // 1) back to (2, 2); with a single table the way back would miss.
    const auto& table = (row % 2 == 0) ? nextPos : nextPos2;
    return table[static_cast<size_t>(direction - 1)];
}

// Both ends are tested, since an offset from a position off the board could still land on a tile.
// From (1, 6), direction 2 gives (2, 7) and so nothing; from (2, 2), direction 6 gives (2, 1),
// also nothing.
std::optional<Cell> neighbour(int row, int col, int direction) {
    if (!onBoard(row, col)) return std::nullopt;
    const auto offset = directionOffset(row, direction);
    if (!offset) return std::nullopt;
    const Cell next{row + offset->row, col + offset->col};
    if (!onBoard(next.row, next.col)) return std::nullopt;
    return next;
}

// The reference stays valid for the rest of the run, so callers can loop over it without a copy.
// Three rows of six and three of five make the 33 cells.
const std::vector<Cell>& boardCells() {
    static const std::vector<Cell> cells = [] {
        std::vector<Cell> list;
        for (int row = 1; row <= swap::lineNum; ++row)
            for (int col = 1; col <= swap::column; ++col)
                if (onBoard(row, col)) list.push_back({row, col});
        return list;
    }();
    return cells;
}

namespace {

// Pictures and colours are our own choice; only the battle scene reads them.
constexpr std::array<SwapKind, tileTypeCount> swapKinds{{
    {{swapActionEffect::wind, swapActionUse::normal}, "battle/tile1.png", "battle/tile1_on.png",
     "battle/tile1_bonus.png", "battle/bomb1.png", "battle/bomb1_on.png", "battle/bomb1_bonus.png",
     "battle/line1.png", 64, 160, 255},
    {{swapActionEffect::fire, swapActionUse::normal}, "battle/tile2.png", "battle/tile2_on.png",
     "battle/tile2_bonus.png", "battle/bomb2.png", "battle/bomb2_on.png", "battle/bomb2_bonus.png",
     "battle/line2.png", 255, 96, 32},
    {{swapActionEffect::wood, swapActionUse::normal}, "battle/tile3.png", "battle/tile3_on.png",
     "battle/tile3_bonus.png", "battle/bomb3.png", "battle/bomb3_on.png", "battle/bomb3_bonus.png",
     "battle/line3.png", 64, 200, 64},
    {{swapActionEffect::thunder, swapActionUse::normal}, "battle/tile4.png", "battle/tile4_on.png",
     "battle/tile4_bonus.png", "battle/bomb4.png", "battle/bomb4_on.png", "battle/bomb4_bonus.png",
     "battle/line4.png", 255, 230, 64},
    {{swapActionEffect::all, swapActionUse::blood}, "battle/tile5.png", "battle/tile5_on.png",
     "battle/tile5_bonus.png", "battle/bomb5.png", "battle/bomb5_on.png", "battle/bomb5_bonus.png",
     "battle/line5.png", 255, 128, 192},
    // Our choice for the wildcard: it matters only for a link of wildcards alone, which then
    // feeds nobody (no fighter has element `all`) and heals nobody.
    {{swapActionEffect::all, swapActionUse::skill}, "battle/tile6.png", "battle/tile6_on.png",
     "battle/tile6_bonus.png", "battle/bomb6.png", "battle/bomb6_on.png", "battle/bomb6_bonus.png",
     "battle/line6.png", 255, 255, 255},
}};

}  // namespace

// Types count from 1 and the table from 0, so the table's order is the tile type's meaning: moving
// an entry changes which element a tile feeds. The pointer leads into constant data that the
// caller does not own.
const SwapKind* swapList(int type) {
    if (type < 1 || type > tileTypeCount) return nullptr;
    return &swapKinds[static_cast<size_t>(type - 1)];
}

int linkWeight(int plainTiles, int bonusTiles) {
    // Three plain and two bonus tiles weigh 3 + 2 * 5 = 13, short of the 15 in hostSkillNeed; five
    // plain and two bonus tiles just reach it.
    return plainTiles + bonusTiles * bonusTileCount;
}

std::string_view laohujiIconPvp(int element) {
    switch (element) {
    case NATURE::wind: return "battle/pvpIcon1.png";
    case NATURE::fire: return "battle/pvpIcon2.png";
    case NATURE::wood: return "battle/pvpIcon3.png";
    case NATURE::thunder: return "battle/pvpIcon4.png";
    default: return {};
    }
}

HitAndPercent battleHitAndPercent(int hits, bool attackerIsMonster) {
    // The share applies to each hit, so the total grows with the hits: four hits deal 4 times the
    // computed damage for a monster and 4 * 0.3 = 1.2 times for others.
    return {hits, attackerIsMonster ? 1.0 : 0.3};
}

// Six tiles give 0.3 of the maximum HP. The share has no upper limit here: 20 tiles give 1.0 and a
// longer link gives more.
double bloodHitFunc(int count) { return 0.05 * count; }

// Six tiles give 0.024, less than a tenth of the ordinary share.
double pvpBloodHitFunc(int count) { return 0.004 * count; }

AngleHit angleHitFunc(int count, int fans, double positionHurt) {
    // Ten tiles, 50 fans and a positionHurt of 30 give 2000 + 150 + 30 = 2180. The factors are
    // doubles, so large counts do not overflow an int.
    return {count, count * 200.0 + fans * 3.0 + positionHurt};
}

}  // namespace battle::conf
