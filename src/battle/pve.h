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
// record, held by the battle field (`bf.modeInfo`); nothing of one battle lives in this unit, so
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
    int64_t starFinishCount = 0;
    int64_t starMax = 0;
    bool firstBattle = false;
    // The first stage's hints: the round in which its first wave fell (0: none pending), and
    // whether the burst hint has been shown.
    int64_t round2GuideCheck = 0;
    bool usedGuide4 = false;
};

// The start record after its check (`onNewPveBattleSucceed`'s first argument).
struct pveBattleInfo {
    int64_t pveId = 0;
    std::vector<int64_t> battleRandomQue;
    std::vector<int64_t> starList;
    std::array<std::optional<Json>, 4> badge;     // slot records; nothing for JSON null
    std::array<std::optional<Json>, 2> roleList;  // goddess records; nothing for JSON null
    int64_t vipExp = 0;
};

// Checks a start record from outside before anything is drawn: a `pveId` with a `battlePoint`
// row, a random sequence the battle accepts, `badge` a list of 4 slots and `roleList` a list of 2
// (each a record or null). Nothing, with the reason in `why`, otherwise.
std::optional<pveBattleInfo> checkPveBattleInfo(const Json& info, std::string* why = nullptr);

// ---- Installed by the client -------------------------------------------------------------------

// What the campaign reaches outside the battle rules: the player's state and the screens, which
// the client fills once at start. Empty fields do nothing (a missing progress is left as it is).
struct pveHooks {
    core::walletSeam wallet;  // the player's coupons and diamonds, for the revival
    // The player's campaign progress (`pvePointClear`, `pvePointBattle`, the cleared stages).
    std::function<common::template_::data::battlePoint::campaignProgress()> getProgress;
    std::function<void(const common::template_::data::battlePoint::campaignProgress&)>
        setProgress;
    std::function<bool()> inRoom;  // the player is in a room now
    std::function<void(int64_t pveId)> umengFinishLevel;
    std::function<void(int64_t pveId)> umengFailLevel;
    // Screens: the result record the result screens show; the room and main scenes, switched to
    // with what to run once the scene has loaded; what the two scenes open.
    std::function<void(const Json& info)> setResultInfo;
    std::function<void(std::function<void()> afterLoad)> openRoomScene;
    std::function<void(std::function<void()> afterLoad)> openMainScene;
    std::function<void()> roomEnterPveResult;   // the star popup, then the result pane
    std::function<void()> roomShowTable;
    std::function<void()> roomEnterPve;         // the room's adventure pane
    std::function<void()> mainEnterPveResult;   // the star popup, then the result sub-screen
    std::function<void()> mainOpenChapterList;  // the main scene's chapter list
};
void setHooks(pveHooks hooks);
const pveHooks& installedHooks();
void reset();  // forgets the hooks (tests)

// ---- Set-up ------------------------------------------------------------------------------------

// The campaign start from the server's message: builds the battle and shows it.
void onStartPveBattle(const Json& info, bool startAnim, bool endAnim, const Json& gold);
// Builds the battle of the start record (shown when `needView`); nullptr, printed, when the record
// or its stage is refused. A built battle has its first commands ending with getNextAction.
std::shared_ptr<core::battleField> startPveBattle(const Json& info, bool startAnim, bool endAnim,
                                                  const Json& gold, bool needView);

// The stage of `pveId`: its waves, weights and star quests; appends an animation request for
// every monster that can appear. Nothing, printed, for a stage without a row or whose lists do
// not decode, and for a stage that must draw a wave but has no monsters to draw.
std::optional<pveStageInfo> resolvePveTemplate(int64_t pveId, const std::vector<int64_t>& starList,
                                               std::vector<core::animEntry>& animList);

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
// Adds the score of the wave just won to `bf.point`.
void countPoint(core::battleField& bf);
// The end report of the battle as it stands (also the battle server's reply, which adds to it).
Json pveBattleReport(const core::battleField& bf);
// Sends the report (`bf.leaveSceneCallBack`), enciphered.
void leaveSceneCallBack(core::battleField& bf);
// The server accepted the report: the result record with the answer's further arguments, and
// after 1 s the player's progress, the analytics and the next screen.
void onBattleEnd(const Json& info, const Json& first, const Json& special, const Json& roomId,
                 const Json& dearAdd, const Json& roleList, const Json& finishStarList,
                 const Json& newStarList);
// The server refused the report: the main scene opens.
void noBattleFromServer();

// The campaign's move sender (`bf.netSender`): stamps the side on the move and accepts it.
bool actionRecorder(core::battleField& bf, int64_t teamId, core::battleAction& action);

}  // namespace battle::pve
