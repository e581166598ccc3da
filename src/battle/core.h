// The battle field: the whole state of one battle (both sides, the fighters in play, the board,
// the play list with its cursor, the battle clock, the round, outcome, spoils and star counters,
// the battle's random sequence and counters, and the hooks through which a battle mode shapes its
// battle), and the machinery that runs it: the set-up (`init`, waves), the clock step that moves
// the battle clock to the next due fighter, the fighter threads and their one wait, the move
// flags and waits of each side, and the frame of the move pipeline.
//
// Every per-battle counter lives in the record, so battles are independent: the battle server
// runs many side by side, and two built from the same start data play the same list. The record
// is made by `init` and shared by the mode and the battle scene; the fighter threads refer to it
// by reference, so it never moves (it is neither copied nor moved).
//
//   battle::random::Sequence seq;
//   if (!core::setRandomSeq(seq, start["battleRandomQue"])) return;   // no battle
//   auto bf = core::init({}, {side1, side2}, 1, needView, animList, privateRecord, std::move(seq));
//   if (!bf) return;                                                   // refused
//   bf->endRoundHandler = [](core::battleField& bf, const std::string& status) { ... };
//   ... the driver plays the list; at getNextAction it calls core::onRenderEnd(*bf).
//
// One thread runs a battle. The clock step and the render pass are reached from the driver only,
// never from a fighter's thread; a fighter's thread runs only inside a render pass, until it
// waits (`co_await sleepUntil(bf, role, t)`).
#pragma once
#include <array>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/conf.h"
#include "battle/random.h"
#include "battle/role.h"
#include "battle/starCountMap.h"
#include "battle/swapLogic.h"
#include "battle/task.h"
#include "battle/view.h"
#include "platform/json.h"

// The modes' own records, defined by their modes (see `modeRecords` below).
namespace battle::pve {
struct pveStageInfo;
}
namespace battle::pvp {
struct arenaInfo;
}
namespace battle::pk {
struct duelInfo;
}

namespace battle::core {

using role::battleRole;
using role::team;

// ---- Player moves ------------------------------------------------------------------------------

// One player move; which fields it carries depends on its kind.
struct battleAction {
    int64_t type = 0;      // the `UserAction` code
    int64_t teamId = 0;    // the side that makes it
    swapLogic::Path list;  // swap: the link path (kept; the removal gives the tiles separately)
    bool noEffect = false;
    std::optional<int64_t> roleId;  // skill
    std::optional<bool> main;       // skill, from the player-skill buttons
    std::optional<int64_t> id;      // target
    std::optional<conf::Cell> pos;  // selectSwap
    std::optional<int64_t> charId;  // message
    std::string charName;
    std::string content;
};

// The move's JSON form, under the field names the journal, partners and the battle server use.
Json actionToJson(const battleAction& action);
// Decodes a move from outside: a known kind code, whole ids, a path of whole {row, col} and a
// position on the board. Nothing (the reason in `why`) for anything else.
std::optional<battleAction> decodeAction(const Json& move, std::string* why = nullptr);
// The same move read straight from its text, for the plain texts the clients write: one object
// without spaces, each known field once, whole numbers without fraction or exponent, `true` or
// `false`, texts of printable ASCII without escapes, a path of {"row", "col"} records of at most
// `maxPath` cells and a position on the board. Nothing for any other text, including every text
// `decodeAction` would refuse: the caller then reads it the general way, so a text that is read
// here decodes to exactly what reading it as JSON and `decodeAction` give.
std::optional<battleAction> decodePlainActionText(std::string_view text, size_t maxPath);
// The same into a fresh `action` (as default-built) in place; false, with `action` partly
// written, for any text the above gives nothing for.
bool decodePlainActionText(std::string_view text, size_t maxPath, battleAction& action);

// A first-in first-out queue of moves.
struct actionQueue {
    std::deque<battleAction> entries;
    void push(battleAction entry) { entries.push_back(std::move(entry)); }
    std::optional<battleAction> pop();  // the oldest entry, or nothing when empty
    bool empty() const { return entries.empty(); }
};
actionQueue createQueue();

struct battleField;

// Why a move is refused; nothing when it passes.
using Refusal = std::optional<std::string>;
// A move kind's check: it reads the battle and changes nothing, so a replayed move is checked
// exactly as it was when first made.
using MoveCheck =
    std::function<Refusal(const battleField& bf, int64_t teamId, const battleAction& action)>;
// A move kind's effect, run once the move passed its check (and, unless it is replayed, its
// mode's sender). It answers true when the clock step should run after it.
using MoveEffect =
    std::function<bool(battleField& bf, int64_t teamId, const battleAction& action)>;
// One row of the move table: the kind, its check and its effect. The client, the partner's
// client, the journal's replay and the battle server all run the same row.
struct moveKind {
    conf::UserAction kind = conf::UserAction::swap;
    MoveCheck check;
    MoveEffect effect;
};
// The rows by `UserAction` code (row 0 unused). A battle holds its own copy: the tutorial puts
// its own link row in place, and a burst swaps the link effect while it runs.
using moveTable = std::array<moveKind, role::userActionCount>;
// The rows of every battle: the checks of battle/validator, the effects of battle/operation.
const moveTable& standardMoves();
// The hook that applies a checked move (default: `operation`, which runs the row's effect).
using Operation = std::function<bool(battleField& bf, int64_t teamId, battleAction& action)>;
using RoleThreadBody = std::function<task::Task<void>(battleField& bf, battleRole& role)>;

// ---- The record --------------------------------------------------------------------------------

using role::animEntry;

struct battleDropTotal {
    double exp = 0;
    double gold = 0;
    std::vector<role::battleDrop> item;
};

struct battlePay {
    int64_t coupons = 0;
    int64_t diamonds = 0;
    int64_t gold = 0;
};

struct questCounts {
    int64_t fireCnt = 0;
    int64_t skillCnt = 0;
    int64_t superCnt = 0;
    int64_t superMaxConnect = 0;
    int64_t windCnt = 0;
    int64_t woodCnt = 0;
};

// The player's purse as the revival sees it: the client reads the player's record, the battle
// server its request. Empty functions: nothing held.
struct walletSeam {
    std::function<int64_t()> coupons;
    std::function<int64_t()> diamonds;
    std::function<void(bool coupons, int64_t amount)> spend;
};

struct battleOriginal {
    // Side 1 at index 0. `prepare` hands each member entry over to the fighter it builds (its
    // `userInfo`) rather than copying it: after it, the entries stand as nothing, and the ids
    // below are what the later sides read of them.
    std::array<role::teamData, 2> teamData;
    int64_t teamId = 1;
    std::vector<animEntry> animList;
    // The id each slot's entry gives its fighter (role::givenFighterId), read once by `init`:
    // every side built later keeps its counted monster ids clear of them.
    std::array<role::givenIds, 2> givenIds{};
};

// A mode's set-up of its battle: the music and the field picture, the drop rule, the monsters
// whose drops pass the one-box-per-wave rule, the wave count of a battle of one fight (the
// dungeon's and the tutorial's; the campaign's waves are its stage's) and the dungeon's bought
// buffs, which go on the local side's fighters at the start.
struct battleSetup {
    Json normalBgm;
    Json bossBgm;
    Json sceneMap;
    std::optional<int64_t> dropType;
    std::set<int64_t> bossMonsterList;
    std::optional<int64_t> processTotal;
    std::vector<int64_t> buffList;
};

// The typed records of the battle modes: the one of the mode that built the battle is set (the
// campaign's and the co-op's stage and waves, the arena's or the duel's own state), the others
// stay empty; each mode reaches its own through its accessor (`pve::stageOf`, `pvp::arenaOf`,
// `pk::duelOf`). Shared pointers, so that this header can name the records without defining them.
struct modeRecords {
    std::shared_ptr<pve::pveStageInfo> stage;
    std::shared_ptr<pvp::arenaInfo> arena;
    std::shared_ptr<pk::duelInfo> duel;
};

struct battleField {
    battleField() = default;
    battleField(const battleField&) = delete;
    battleField& operator=(const battleField&) = delete;

    // The play list, its cursor and the writer's round (`play.roundNum` is the battle's current
    // round), and the battle clock `play.time` in seconds: it starts at 0 and only grows.
    view::PlayState play;
    random::Sequence sequence;
    // The board, and the binding through which the board draws on this battle.
    swapLogic::swapData swapData;
    swapLogic::BoardBattle board;

    // Set-up inputs.
    battleOriginal original;
    bool needView = false;
    battleSetup setup;  // as `init` was given it
    modeRecords mode;
    int64_t selfTeamId = 1;
    std::array<int, 5> swapPercent = conf::swapPercent;

    // Sides and fighters.
    team team1;
    team team2;
    team* t1 = &team1;  // the local player's side
    team* t2 = &team2;
    team* actionTeam = &team1;
    bool actionRound = false;
    std::map<int64_t, battleRole*> roleMap;      // every fighter in play, by id
    int64_t id = 1;                              // the battle's id as a buff holder
    std::vector<role::passiveInstance> passive;  // battle-wide passives
    role::buffSlots buff;                        // battle buffs
    int64_t monsterId = -1;                      // lowered by one for every monster built
    int64_t buffSerial = 1;  // the last buff serial given; the first buff gets 2

    // Rounds.
    std::string initRoundName = "startBattle";
    std::string roundStatus = "startBattle";
    int64_t lastRound = 0;
    std::optional<std::string> error;  // a fighter thread failed: the clock stands still
    actionQueue netActionQueue;

    // Outcome, spoils and counts.
    std::string status = "running";
    bool canSkill = false;
    bool checkBattleEnd = false;
    std::optional<int64_t> checkTeam;
    std::array<double, 2> teamHurt{};
    battleDropTotal drop;
    battlePay pay;
    walletSeam wallet;
    std::optional<int64_t> dropType;
    bool dropBox = false;
    int64_t copyUp = 0;  // percent added to drop chances
    double point = 0;
    double basePoint = 100;
    questCounts questInfo;
    starCountMap startCountMap;  // star counter id -> value

    // Burst and goddess skill.
    bool superChainOpen = true;
    bool hostSkillOpen = true;
    bool superTimeCounter = true;
    bool timeCounter = false;
    bool superChain = false;
    double superSeconds = 0;
    double superChainHurt = 0;
    std::vector<std::vector<swapLogic::typeEntry>> cacheSwapList;  // this turn's or burst's links
    bool guide4RunFlag = false;        // the burst lesson of the first campaign battle
    bool coupleGuide = false;          // the co-op lesson battle
    bool hostSkillGuideShown = false;  // its goddess-skill tip has been shown

    // Hooks; a mode sets them right after `init`.
    std::function<void(battleField&, const std::string& roundStatus)> endRoundHandler;
    std::function<void(battleField&)> battleEndCallBack;
    std::function<void(battleField&)> leaveSceneCallBack;
    std::function<bool(battleField&)> rebornHandler;
    std::function<void(battleField&)> exitHandler;
    std::function<bool(battleField&, int64_t teamId, battleAction&)> netSender;
    std::function<void(battleField&, std::function<void()> callBack)> loadingEnd;
    std::function<void(battleField&)> sync;  // default: waitSetFunc
    std::function<void(battleField&, int64_t id)> onUpdateStarCountMap;
    // Whether a change of counter `id` can make `onUpdateStarCountMap` act, the hook judging a
    // counter on its own value; empty: every change can. A link adds the counters no one hears
    // at once rather than tile by tile.
    std::function<bool(const battleField&, int64_t id)> hearsStarCount;
    // The counters below 64 that the mode's open quests count, bit by id, where the mode keeps
    // them (its stage, which lives as long as the battle); none: every change calls the hook. A
    // hit moves a counter nobody hears, and then makes no call of the hook at all.
    const uint64_t* heardStarCounters = nullptr;
    std::function<void(battleField&)> autoFunc;
    // The computer players' path shuffle (auto play's and the arena computer's ties among equal
    // links): `init` seeds one from the start sequence, so the same start chooses the same links
    // on every run; empty: the system's random generator.
    swapLogic::pathShuffle cpuShuffle;
    bool autoFlag = false;  // the local side is played by the computer too (auto play)
    // The mode's end of a turn whose countdown ran out (the side of the countdown). Empty: the
    // scene ends the side's turn itself with an empty move.
    std::function<void(battleField&, int64_t teamId)> turnTimeout;
    std::function<void(battleField&)> render;                    // default: the render pass
    Operation operation;                                         // default: core::operation
    moveTable moveList;  // the checks and effects by UserAction code; default: standardMoves()
    // The body of every fighter thread that `createCo` starts (the fighters' turns).
    RoleThreadBody roleThread;

    // Presentation switches, read by the battle scene.
    Json normalBgm;
    Json bossBgm;
    Json sceneMap;
    bool canChat = false;
    bool noAuto = false;
    bool noExit = false;
    bool runAway = false;
    std::function<void(battleField&)> quitCall;
    // Shows a chat move with its sender (the battle scene); headless nothing.
    std::function<void(battleField&, const battleAction&)> onMessage;
    int64_t startPointAnim = 0;
    int64_t endAnim = 0;
    bool isMaster = false;
    std::function<void()> startPlay;  // the battle scene's restart of its driver
    // The battle scene's drawn computer link: after `delay` seconds it selects the path's tiles one
    // by one and then submits the path as the side's link. The automatic players hand their paths
    // to it; headless, with no scene, it is empty.
    std::function<void(battleField&, const swapLogic::Path& path, int64_t teamId, bool noEnd,
                       double delay)>
        cpuSelectEffect;
    std::string specialFlag = "battle";

    int64_t afterSkillActionRole = 0;  // the fighter whose skill was announced last (0: none)

    // The running machinery.
    battleRole* resuming = nullptr;  // the fighter whose thread runs now
    bool inRender = false;           // a render pass runs
    std::weak_ptr<battleField> self;
};

// The fighter's own side (side 1 for team id 1, else side 2). Inline: the combat numbers and the
// hit ask for it thousands of times a check; select::selfTeam gives the same.
inline team& ownSide(battleField& bf, const battleRole& fighter) {
    return fighter.teamId == 1 ? bf.team1 : bf.team2;
}
inline const team& ownSide(const battleField& bf, const battleRole& fighter) {
    return fighter.teamId == 1 ? bf.team1 : bf.team2;
}

// ---- Set-up ------------------------------------------------------------------------------------

// Takes the start record's numbers as the battle's sequence, its draw count at 0. A refused list
// (empty, or an entry out of range) answers false: the mode runs no battle.
bool setRandomSeq(random::Sequence& sequence, const Json& list);
bool setRandomSeq(random::Sequence& sequence, const std::vector<int64_t>& list);

// A new battle field set up for its first round, its opening commands ending with getNextAction.
// It takes the sequence over with its draw count (the mode may already have drawn on it). With no
// weights the default `swapPercent` is copied. The sequence is moved in only when the battle is
// made. The mode's typed record comes in `mode` when the set-up reads it (the arena's raises the
// fighters' HP). Refused (nullptr, with a printed error) when the sequence is empty or a side's
// description does not check (the error names side, slot and id); a refused battle draws nothing.
// `firstSideChecked`: side 1 has passed `role::checkTeamData`'s check already, and is not checked
// again (the ids the two sides share still are).
std::shared_ptr<battleField> init(std::optional<std::array<int, 5>> swapPercent,
                                  std::array<role::teamData, 2> teamData, int64_t selfTeamId,
                                  bool needView, std::vector<animEntry> animList, battleSetup setup,
                                  random::Sequence&& sequence, modeRecords mode = {},
                                  bool firstSideChecked = false);

void prepare(battleField& bf);
void initForFirstBattle(battleField& bf);
// Replaces side `teamId` with one built from the description (a new wave). A description that
// does not check is refused with a printed error (false), and the side stays as it was.
bool swapTeam(battleField& bf, int64_t teamId, const role::teamData& data);
// The same with a side of monsters that passes the check (role::monsterSidePasses), built without
// member entries: a campaign wave's, at every wave.
bool swapTeam(battleField& bf, int64_t teamId, const role::monsterSide& monsters);
void restartBattle(battleField& bf);

// ---- Showing the battle ------------------------------------------------------------------------

// The client's battle view: it takes the record and shows the battle. The battle rules call no
// screen; the client installs this once at start.
using BattleView = std::function<void(const std::shared_ptr<battleField>& bf)>;
void setBattleView(BattleView view);
const BattleView& installedBattleView();
void prepareView(battleField& bf);
void reset();  // forgets the installed view (tests)

// ---- Star counters -----------------------------------------------------------------------------

void addStarCountMap(battleField& bf, int64_t id, double count);
void updateStarCountMapMax(battleField& bf, int64_t id, int64_t value);
void updateStarCountMapMin(battleField& bf, int64_t id, int64_t value);

// ---- Forwarders to the mode's hooks ------------------------------------------------------------

void battleEndCallBack(battleField& bf);
void loadingFinish(battleField& bf, std::function<void()> callBack);
void onLeaveScene(battleField& bf);
bool onReborn(battleField& bf);
void onExit(battleField& bf);

// ---- Clock and threads -------------------------------------------------------------------------

// The clock step the driver runs at getNextAction.
void onRenderEnd(battleField& bf);
// The default render pass.
void render(battleField& bf);
// The earliest resume time of the fighters of both sides that are not DEAD, at most timeMax.
double getMinResumeTime(const battleField& bf);
// A fighter is due when its resume time is below the clock or within this of it.
inline constexpr double resumeTolerance = 0.00001;
// Inline: the clock's every pass asks it of every fighter. One difference and one compare: a time
// below the clock leaves a difference of 0 or less, so "below, or within the tolerance" is "the
// difference is below the tolerance", infinities and NaN included.
inline bool isDueAt(const battleField& bf, double time) {
    return time - bf.play.time < resumeTolerance;
}
inline bool isDue(const battleField& bf, const battleRole& role) {
    return isDueAt(bf, role.resumeTime.value);
}

// Gives the fighter a new thread running `bf.roleThread` (the old chain is destroyed first). Never
// from inside the fighter's own thread: that is refused as an error of the battle.
void createCo(battleField& bf, battleRole& role);
// Destroys the fighter's thread (a fighter that has left the battle); refused from inside it.
void dropCo(battleField& bf, battleRole& role);
// Resumes the fighter's thread once, inside a trace frame naming the fighter. A thread that ends
// with an error sets `bf.error` and reports it. False when the thread failed.
bool resumeRole(battleField& bf, battleRole& role);
// A body that waits at timeMax for ever (tests and benchmarks give it to fighters).
task::Task<void> waitForever(battleField& bf, battleRole& role);

// Sets `bf.error` and reports the error with its call stack; only the first error is reported.
void errorHandler(const std::string& message, battleField& bf);

// The one wait of a fighter thread: sets the fighter's resume time, records the innermost frame
// and suspends until the render pass finds the fighter due. Only the fighter's own thread may
// wait on it; any other caller gets an error thrown in its frame.
struct SleepUntil {
    battleField& bf;
    battleRole& role;
    double time;

    // Inline: every step of every fighter's turn waits here; only the refusal is out of line.
    bool await_ready() const {
        if (bf.resuming != &role) refuseWait(role);
        return false;
    }
    void await_suspend(std::coroutine_handle<> frame) const {
        role.resumeTime.value = time;
        if (isDueAt(bf, time)) ++role::resumeTimeWrites;  // due again in this render pass
        role.co.innermost = frame;
    }
    void await_resume() const noexcept {}

    // Throws the error of a wait made outside the fighter's own thread.
    [[noreturn]] static void refuseWait(const battleRole& role);
};
inline SleepUntil sleepUntil(battleField& bf, battleRole& role, double time) {
    return SleepUntil{bf, role, time};
}

// ---- Move flags and waits ----------------------------------------------------------------------

team& teamOf(battleField& bf, int64_t teamId);  // side 2 for 2, side 1 otherwise
const team& teamOf(const battleField& bf, int64_t teamId);
void openOp(battleField& bf, int64_t teamId, conf::UserAction op);
void closeOp(battleField& bf, int64_t teamId, conf::UserAction op);
bool isTeamCanOp(const battleField& bf, int64_t teamId, conf::UserAction op);
void waitSwapFlag(battleField& bf, int64_t teamId);
void waitAllAction(battleField& bf, int64_t teamId);
void waitSwap(battleField& bf, int64_t teamId, double second);
void closeAllAction(battleField& bf, int64_t teamId);
bool checkNetAction(battleField& bf);
bool isSelfRound(const battleField& bf);
void sync(battleField& bf);
void waitSetFunc(battleField& bf);

// ---- The move pipeline -------------------------------------------------------------------------

// Checks the move, hands it to the mode's sender unless it is replayed (`recovery`), and
// applies it. True when the move passed its check; false when it was refused (logged with its
// reason, which also goes to `why`) or the sender did not accept it.
bool netValidator(battleField& bf, int64_t teamId, battleAction& action, bool recovery,
                  std::string* why = nullptr);
// Why the move is refused: a kind with no row or no check, or its row's check.
Refusal refusal(const battleField& bf, int64_t teamId, const battleAction& action);
bool validator(const battleField& bf, int64_t teamId, const battleAction& action);
// Runs the effect of the move's row; the clock step after it when the effect asks for it.
bool operation(battleField& bf, int64_t teamId, battleAction& action);
// A move from outside (journal row, partner, battle-server request): decoded first; a move that
// does not decode is refused and logged like a refused move, and reaches no sender.
bool netValidator(battleField& bf, int64_t teamId, const Json& move, bool recovery,
                  std::string* why = nullptr);

}  // namespace battle::core
