// The campaign battle: one stage of the campaign fought by the player's team of up to four badge
// fighters and two goddesses against successive waves of monsters. From the game server's start
// record and the stage's `battlePoint` row it checks the record, reads the stage (its waves, tile
// weights, music and star conditions), draws the first wave, has battle/core build the battle
// field and fills the field's mode hooks: the round flow (monsters' turn, player's turn), the
// next wave when one is beaten, the paid revival after a defeat, and the hints of the very first
// stage. The same set-up runs without a screen when a battle is rebuilt from its journal or
// checked by the battle server.
//
// The stage's state (`pveStageInfo`: waves won, boss groups used, star quests) is the mode's own
// record, held by the battle field (`bf.mode.stage`); nothing of one battle lives in this unit, so
// the battle server can run many. The unit's state is only what the client installs once (the
// player's purse for the revival). Started by the handler of the server's start message; driven
// from then on by the play list's driver (the battle scene or a headless walk).
//
//   auto bf = battle::pve::startPveBattle(info, startAnim, endAnim, gold, false);
//   if (!bf) return;                        // the start record was refused (printed)
//   ... a driver plays bf->play; getNextAction runs core::onRenderEnd(*bf).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/core.h"
#include "battle/data.h"
#include "common/template/data/battlePoint.h"
#include "common/template/templateRow.h"
#include "platform/json.h"

namespace battle::pve {

// ---- Records -----------------------------------------------------------------------------------

// One monster of a wave, as the campaign (and the modes that borrow its waves) hands it to a side.
struct monsterEntry {
    int64_t tid = 0;
    int64_t lv = 0;
    int64_t lv2 = 0;       // leader multiplier: template stat x (lv2 - 1) on top
    int64_t limitGod = 0;  // the most gold it yields in the whole battle
    int64_t perference = 1;  // pick weight in drawn waves
    std::optional<int64_t> id;
    std::optional<double> initHp;
};
// The member entry a side is built from ({"isMonster": true, "tid", "lv", ...}).
Json memberOf(const monsterEntry& entry);
// The member entry of a badge record ({"badge": badge}), the badge copied once.
Json badgeMemberOf(const Json& badge);

// The co-op battle's own state: the two players, the watch on a silent partner, the lesson's hints.
struct coupeState {
    int64_t selfCharId = 0;  // the local player, as the battle started
    int64_t masterId = 0;    // the host
    std::optional<int64_t> partnerCharId;
    bool partnerLost = false;        // the partner went silent: its later moves are dropped
    bool partnerTurnRunOut = false;  // the partner's turn countdown ran out, no move came yet
    std::optional<uint64_t> watchdog;  // the timer that gives a silent partner up
    bool guide6Shown = false;
    bool guide7Shown = false;
};

// One fixed group of monsters and the wave from which it may enter.
struct bossWaveEntry {
    int64_t time = 0;
    std::vector<monsterEntry> monsterList;  // at most four are used
    bool used = false;
};

// One star condition of the stage: a battle counter and its limit.
struct starQuestEntry {
    int64_t type = 0;       // the counter id
    int64_t judgeType = 1;  // 1: at least `limit`; 2: at most `limit`
    int64_t limit = 0;
    bool finsh = false;     // met in this battle or earned before
};

// The stage as the battle plays it.
struct pveStageInfo {
    int64_t pveId = 0;
    const common::template_::templateRow* temp = nullptr;  // the stage's row
    Json normalBgm;
    Json bossBgm;
    Json sceneMap;
    std::array<int, 5> swapPercent{};
    int64_t dropType = 0;
    std::vector<monsterEntry> monsterList;
    int64_t monsterPerMax = 0;  // sum of the monsters' weights
    std::vector<bossWaveEntry> bossList;
    int64_t processCnt = 0;  // waves won so far
    int64_t processTotal = 0;
    int64_t startPointAnim = 0;
    int64_t endAnim = 0;
    std::set<int64_t> bossMonsterList;  // their drops bypass the one-box-per-wave rule
    int64_t selfTeamCnt = 0;
    std::vector<starQuestEntry> starInfoList;
    // The counters 0 to 63 that an open quest of the list counts, a bit each, as
    // `keepOpenCounters` writes them: the battle asks at nearly every hit whether a counter is
    // counted, and a counter of another id is looked up in the list.
    uint64_t openCounters = 0;
    int64_t starFinishCount = 0;
    int64_t starMax = 0;
    bool firstBattle = false;
    // The first stage's hints: the round in which its first wave fell (0: none pending), and
    // whether the burst hint has been shown.
    int64_t round2GuideCheck = 0;
    bool usedGuide4 = false;
    // Set in a co-op battle only.
    std::optional<coupeState> coupe;
};

// The start record after its check (`onNewPveBattleSucceed`'s first argument).
struct pveBattleInfo {
    int64_t pveId = 0;
    std::vector<int64_t> battleRandomQue;
    std::vector<int64_t> starList;
    std::array<std::optional<Json>, 4> badge;     // slot records; nothing for JSON null
    std::array<std::optional<Json>, 2> roleList;  // goddess records; nothing for JSON null
    int64_t vipExp = 0;
    // Side 1 (these badges and goddesses) has passed the rules' own side check already, as the
    // battle server's request check runs it: the set-up does not run it a second time.
    bool ownSideChecked = false;
};

// Checks a start record from outside before anything is drawn: a `pveId` with a `battlePoint`
// row, a random sequence the battle accepts, `badge` a list of 4 slots and `roleList` a list of 2
// (each a record or null). Nothing, with the reason in `why`, otherwise.
std::optional<pveBattleInfo> checkPveBattleInfo(const Json& info, std::string* why = nullptr);

// ---- Installed by the client -------------------------------------------------------------------

// What the campaign reaches outside the battle rules: the player's state and the analytics, which
// the client fills once at start. Empty fields do nothing (a missing progress is left as it is).
// The screens that follow the battle's end are not here: the caller of the end names them.
struct pveHooks {
    core::walletSeam wallet;  // the player's coupons and diamonds, for the revival
    // The player's campaign progress (`pvePointClear`, `pvePointBattle`, the cleared stages).
    std::function<common::template_::data::battlePoint::campaignProgress()> getProgress;
    std::function<void(const common::template_::data::battlePoint::campaignProgress&)>
        setProgress;
    std::function<void(int64_t pveId)> umengFinishLevel;
    std::function<void(int64_t pveId)> umengFailLevel;
};
void setHooks(pveHooks hooks);
const pveHooks& installedHooks();
void reset();  // forgets the hooks (tests)

// ---- Set-up ------------------------------------------------------------------------------------

// The campaign start from the server's message: builds the battle and shows it, then writes the
// resume file and empties the journal; a start record that is refused changes neither.
void onStartPveBattle(const Json& info, bool startAnim, bool endAnim, const Json& gold);
// Builds the battle of the start record (shown when `needView`); nullptr, printed, when the record
// or its stage is refused. A built battle has its first commands ending with getNextAction.
std::shared_ptr<core::battleField> startPveBattle(const Json& info, bool startAnim, bool endAnim,
                                                  const Json& gold, bool needView);
// The same from a start record already read (the battle server reads it once with the request's
// check); nullptr, printed, when its stage is refused.
std::shared_ptr<core::battleField> startPveBattle(const pveBattleInfo& start, bool startAnim,
                                                  bool endAnim, bool needView);

// The stage of `pveId`: its waves, weights and star quests; appends an animation request for
// every monster that can appear. Nothing, printed, for a stage without a row or whose lists do
// not decode, and for a stage that must draw a wave but has no monsters to draw.
std::optional<pveStageInfo> resolvePveTemplate(int64_t pveId, const std::vector<int64_t>& starList,
                                               std::vector<core::animEntry>& animList);
// Writes `openCounters` from the quest list, after a quest of it was added or finished.
void keepOpenCounters(pveStageInfo& stage);

// The stage record of a campaign battle (also a co-op one); nullptr for a battle of another mode.
pveStageInfo* stageOf(core::battleField& bf);
const pveStageInfo* stageOf(const core::battleField& bf);

// The next wave: (true when it is the last boss group, its monsters). A due boss group enters
// first; otherwise a wave is drawn on the sequence.
std::pair<bool, std::vector<monsterEntry>> getMonsterTeam(pveStageInfo& stage,
                                                          random::Sequence& sequence);
// A drawn wave: its size (one draw), then one weighted pick per slot.
std::vector<monsterEntry> normalTeam(const pveStageInfo& stage, random::Sequence& sequence);
// The monsters of boss group `i` (from 0).
std::vector<monsterEntry> bossTeam(const pveStageInfo& stage, std::size_t i);
// The side description of a wave (at most four monsters, in slot order).
role::teamData waveTeamData(const std::vector<monsterEntry>& wave);
// Side 2 replaced by the wave (core::swapTeam); a wave whose entries give no id and no starting
// HP and pass the side's check is built without its description.
bool swapWave(core::battleField& bf, const std::vector<monsterEntry>& wave);

// The own side from the start record's badge slots (packed from slot 1) and goddesses; appends an
// animation request per badge.
role::teamData ownTeamData(const std::array<std::optional<Json>, 4>& badges,
                           const std::array<std::optional<Json>, 2>& goddesses,
                           std::vector<core::animEntry>& animList);
int64_t countBadges(const role::teamData& own);
// The part of the stage the general battle rules read: its music, field picture, drop rule and
// boss monsters.
core::battleSetup setupOf(const pveStageInfo& stage);

// The drop bonus in percent that the player's VIP level gives on stage `pveId`.
int64_t copyUp(int64_t pveId, int64_t vipExp);

// ---- Round flow, waves and revival -------------------------------------------------------------

// The campaign round handler (`bf.endRoundHandler`): the clock step calls it whenever no fighter
// is due, with the round status.
void endHandler(core::battleField& bf, const std::string& roundName);
// The wave end (`bf.battleEndCallBack`): the next wave, the completed stage or the defeat panel.
void battleEndCallBack(core::battleField& bf);
// The paid revival (`bf.rebornHandler` with `recovery` false; a replay passes true, which
// journals nothing). False, with nothing changed, when the player cannot pay.
bool reborn(core::battleField& bf, bool recovery);
// The first stage's hints; each answers true when it has taken over the player's turn.
bool guide4(core::battleField& bf);
bool guide5(core::battleField& bf);

// ---- End, score and report --------------------------------------------------------------------

// Judges the star quests of counter `type` after it changed (`bf.onUpdateStarCountMap`): a quest
// met now is finished for the rest of the battle and announced.
void onUpdateStarCountMap(core::battleField& bf, int64_t type);
// Whether an open star quest counts counter `type` (`bf.hearsStarCount`): a change of any other
// counter is judged by no quest.
bool hearsStarCount(const core::battleField& bf, int64_t type);
// Adds the score of the wave just won to `bf.point`.
void countPoint(core::battleField& bf);
// The end report of the battle as it stands (also the battle server's reply, which adds to it).
Json pveBattleReport(const core::battleField& bf);
// Sends the report (`bf.leaveSceneCallBack`), enciphered.
void leaveSceneCallBack(core::battleField& bf);
// What follows the battle's end once the progress has moved, given the result record: the
// screens, which the handler of the server's answer names (the battle rules open none).
using endScreens = std::function<void(const Json& result)>;
// The server accepted the report: the result record with the answer's further arguments, and
// after 1 s the player's progress and the analytics, then `next` with the record.
void onBattleEnd(const Json& info, const Json& first, const Json& special, const Json& roomId,
                 const Json& dearAdd, const Json& roleList, const Json& finishStarList,
                 const Json& newStarList, const endScreens& next);
// What the acceptance does once its wait is over, before its screens: the player's progress and
// the analytics, from the result record.
void afterBattleEnd(const Json& info);
// The server refused the report: the journal and the resume file are emptied (the caller opens
// the hub).
void noBattleFromServer();
// Whether a campaign battle is under way: started here, or found in the journal at a login, and its
// report not yet answered. An end answer with none under way answers no report of ours.
bool battleUnderway();

// The campaign's move sender (`bf.netSender`): stamps the side on the move, journals it and
// accepts it, so every own move is journalled after its check and before it changes the battle.
bool actionRecorder(core::battleField& bf, int64_t teamId, core::battleAction& action);

// ---- Journal and resume ------------------------------------------------------------------------

// The campaign start's stores: the resume file written with the start message's values, the
// journal emptied; the battle is under way.
void startBattleStores(const Json& info, bool startAnim, bool endAnim, const Json& gold);
// The server's answer to the report (either one): journal and resume file emptied; no battle is
// under way.
void clearBattleStores();
// Marks a campaign battle under way or not (the stores above and the resume check set it).
void setBattleUnderway(bool underway);
// The phone hosts call it when the app goes to the background: the journal's pending moves are
// written at once, since the app may be stopped there without another frame.
void onEnterBackground();

enum class remuseKind {
    none,     // no battle to resume
    ended,    // the battle was over: `sendReport` sends its report again
    waiting,  // the battle waits for the player at `bf`'s cursor
};
struct remuseResult {
    remuseKind kind = remuseKind::none;
    std::shared_ptr<core::battleField> bf;  // the rebuilt battle (ended or waiting)
    std::function<void()> sendReport;       // ended: the report through core::onLeaveScene
    data::walkResult walk;                  // how the walk of the journal ended
};
// The login's resume check: the resume file's start record rebuilt without a screen and walked
// with the journal's moves. A refused file, row or start record, a move the battle refuses, the
// bound and a failed battle all give `none` (printed).
remuseResult checkHasRemuseBattle();

// ---- Co-op battle ------------------------------------------------------------------------------
// Two players fight one stage with one joint team; each client runs the whole battle. See
// pve_coupe.cpp.

// The co-op start record after its check (`onStartCoupeBattleSucceed`'s first argument).
struct coupeBattleInfo {
    int64_t pveId = 0;
    std::vector<int64_t> randomList;
    std::array<std::optional<Json>, 4> badgeList;  // slots 1-2 the host's, 3-4 the guest's
    std::optional<Json> master;                    // the host's goddess
    std::optional<Json> invite;                    // the guest's goddess
    int64_t masterId = 0;
    bool guide = false;
};
// Checks a co-op start record from outside: a stage with a row, a random sequence the battle
// takes, four badge slots (records or null) with at least one badge, goddesses that are records or
// null, a whole `masterId`. Nothing, with the reason in `why`, otherwise.
std::optional<coupeBattleInfo> checkCoupeBattleInfo(const Json& info, std::string* why = nullptr);

// The two players as the client knows them when the battle starts.
struct coupePlayers {
    int64_t self = 0;
    std::optional<int64_t> partner;
};

// Builds the co-op battle (shown when `needView`) and registers its two server messages; nullptr,
// printed, when the record or its stage is refused.
std::shared_ptr<core::battleField> startCoupePveBattle(const Json& info, const Json& starList,
                                                       const coupePlayers& players,
                                                       bool needView);
// The co-op move sender (`bf.netSender`): sends the move to the partner and accepts it.
bool coupeNetSender(core::battleField& bf, int64_t teamId, core::battleAction& action);
// A move of either player relayed by the server (the own one echoed): the partner's is decoded,
// queued and applied at the next wait for input; chat shows at once.
void onPushCoupeAction(core::battleField& bf, const Json& charId, const Json& action);
// The partner has left: the battle goes on alone.
void onDisconnectCoupePve(core::battleField& bf);
// The turn rule of the player's turn while `timeCounter` is set: whose turn it is, its countdown
// and, on the partner's turn, the watch on a silent partner. True when the lesson's hint took the
// turn over.
bool coupeTurn(core::battleField& bf);
// The scene's turn countdown ran out: the acting client ends the turn, the waiting one does not.
void onCoupeCountdownEnd(core::battleField& bf, int64_t teamId);
// The co-op wave end (`bf.battleEndCallBack`): a wiped-out team fails at once, with no revival.
void battleEndCallBack2(core::battleField& bf);

// The co-op report (`bf.leaveSceneCallBack`): the campaign's without the equipment drops.
void leaveSceneForCoupe(core::battleField& bf);
// The server accepted the co-op report (the server's message carries no star lists): the result
// record, then at once what the campaign does after its wait, `next` included.
void onCoupeBattleEnd(const Json& info, const Json& first, const Json& roomId,
                      const Json& finishStarList, const Json& newStarList,
                      const endScreens& next);

// The co-op lesson: its two hints and the automatic partner.
bool guide6(core::battleField& bf);
bool guide7(core::battleField& bf);
void autoFunc(core::battleField& bf);
double pveAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& path);
// The lesson's entry for moves: the pipeline for `specialTeam`, else for the acting side.
bool netValidator(core::battleField& bf, core::battleAction& action,
                  std::optional<int64_t> specialTeam);

}  // namespace battle::pve
