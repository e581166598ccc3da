// The fighters' turns: the body of every fighter thread (`roleMainThread`), the render pass that
// resumes the due fighters (`startResume`), the normal attack with its hits, whether and how a
// player skill is released, the start of a new round, the revival of the player's side, and what
// the battle scene asks about the chosen opponent; the monster turns (the monster phase, the
// skills monsters cast at their stages); and the link effects (hits, SP and heals from a link's
// tiles, the goddess skill, the preview while a link is drawn, the tile weights). Driven by
// battle/core's clock step, the move pipeline and the battle modes; it calls nothing above the
// battle rules.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/task.h"
#include "battle/viewCommand.h"

namespace battle::battle {

// The most passes one render pass may make; a fighter that keeps waking itself at the same
// battle time would otherwise hold the battle for ever. Reaching it is an error of the battle.
inline constexpr int maxPasses = 10000;

// Resumes every due fighter, team 1 then team 2 in slot order, pass after pass until a pass
// resumes nobody; then pushes battleEnd when the battle has ended, else the pacing commands
// (nextActionDelay and getNextAction). Stops without pacing when a thread fails. Never nested.
void startResume(core::battleField& bf);

// True when the battle has ended (its status is no longer "running").
bool checkBfEnd(const core::battleField& bf);

// The body of a fighter's thread: it never returns.
task::Task<void> roleMainThread(core::battleField& bf, core::battleRole& role);

// The normal attack with all its hits, inside the fighter's thread.
task::Task<void> phyAttack(core::battleField& bf, core::battleRole& role);

struct hitResult {
    double hurtTime = 0;
    double damage = 0;
    double rate = 1;   // the element factor
    double shown = 0;  // the damage to show
};
// One hit with the attack rate; `factor` is the share each hit deals.
hitResult doPhyAttack(core::battleField& bf, core::battleRole& role, core::battleRole& target,
                      double factor, double atkRate);
struct hurtResult {
    double damage = 0;
    double hurtTime = 0;
};
hurtResult normalHurt(core::battleField& bf, conf::ATTACK_TYPE type, core::battleRole& attacker,
                      core::battleRole& target, double damage, double factor);

// The skill id (and its SP need) when it can be released; else -4 (dead), -2 (stopping buff),
// -3 (skill seal), 0 (the state check passed for id -1) or -1 (no such skill, too little SP).
struct canSkill {
    int64_t result = -1;
    double spNeed = 0;
};
canSkill checkCanSkill(const core::battleField& bf, const core::battleRole& role, int64_t skillId);
// Releases a player skill: 1 started now, 0 starts at the fighter's due time, a refusal code of
// checkCanSkill, or -3 when the acting side has no standing fighter of that id. A refusal spends
// no SP and pushes nothing. Never inside a render pass.
int64_t skillAction(core::battleField& bf, int64_t roleId, int64_t skillId,
                    std::optional<conf::Cell> parm);
void beforeSkillStart(core::battleField& bf, core::battleRole& role, const std::string& skillName);
void playerSkillCheck(core::battleField& bf, core::team& side);

// Closes the round and opens the next (before the linked fighters of side 1 act).
void startNewPveRound(core::battleField& bf);
// Revives the player's side and restarts the battle (the price is already paid).
void reborn(core::battleField& bf);
void rebornRole(core::battleField& bf, core::battleRole& role, double sp);
void clearRef(core::battleField& bf, core::battleRole& role);

// What the battle scene shows for a chosen opponent: only reads. With the id of a fighter of
// side 2, true and the `redeceHp` command that shows its HP bar (not pushed); otherwise false.
struct selection {
    bool found = false;
    std::optional<view::ViewCommand> command;
};
selection selectRole(const core::battleField& bf, std::optional<int64_t> roleId);
// Changes no rule state: the choice is cleared by the target move and by the opponent's death.
void unSelectRole(core::battleField& bf);

// ---- Monster turns ----------------------------------------------------------------------------

// The monster phase: side 2's fighters that are not DEAD become due 0.05 s apart in slot order
// with one hit each, then their buffs act; pushes getNextAction.
void monsterAction(core::battleField& bf);
// The battle-start check: side 2's fighters that are not DEAD try their battle-start skills, all
// due now; pushes getNextAction. The two further stage triggers work the same way; no mode calls
// them.
void monsterBeforeBattleAction(core::battleField& bf);
void monsterPerAtkAction(core::battleField& bf);
void monsterAfterSkillAction(core::battleField& bf);
// Inside the monster's thread: releases a skill of the stage when one is offered and its condition
// holds (true), else false. Nothing is tried while the monster is DEAD, stopped or sealed.
task::Task<bool> monsterSkillStatus(core::battleField& bf, core::battleRole& role, int64_t stage);
// Announces the skill (`skillNameEffect`) and casts it.
task::Task<void> monsterSkill(core::battleField& bf, core::battleRole& role, int64_t skillId);
// The first fighter of side 1 that can cast its first skill now, with that skill's id.
struct userSkill {
    int64_t roleId = 0;
    int64_t skillId = 0;
};
std::optional<userSkill> checkUserSkill(const core::battleField& bf);

// ---- The computer's link choice and the computer-turn round handler ---------------------------

// The score of a link path for a side: tile types 1 to 3 weigh the side's fighters of that
// element that are not DEAD, type 4 weighs 3, the heal tile 1 while a living fighter is below 70%
// of its maximum HP (else 0), the wildcard 0; each tile counts its weight once, five times when
// it is a bonus tile, and seven more times when it is a bomb. Thunder and god fighters add
// nothing: the weights stay as the rule has them.
double pveAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& path);
// The sum over a path's tiles of types 1 to 6 of the type's weight (index = type), once per
// tile, five times for a bonus tile, seven more times for a bomb: the scores' common part.
double weightedPathScore(const std::array<double, 7>& weight,
                         const std::vector<swapLogic::pathTile>& path);
double pvpAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& path);
// The side whose turn the round status names: side 2 while it links ("T2SwapEffect",
// "T2SwapEffectAngle"), else side 1; and the score for that side.
core::team& cpuSide(core::battleField& bf);
double autoSelectFunc(const core::battleField& bf, const std::vector<swapLogic::pathTile>& path);
// The best path under `autoSelectFunc`, searched with the battle's `cpuShuffle`.
swapLogic::Path getNextCupBestPathForPve(core::battleField& bf);
// Pushes the best path as `cpuSelectEffect`, then `onSuperConnectSwap` (super) or `connectSwap`,
// which the driver answers with the two calls below.
void getNextCupBestPath(core::battleField& bf, bool super);
// Plays the path as the link move of `cpuSide` through the move pipeline, so the one link rule
// ends the link; an empty path is the turn without a link. The refusal of a bad path is printed
// and the turn waits as it was.
bool connectSwap(core::battleField& bf, const swapLogic::Path& path, bool super);
// One link of a super action: `onSuperSwapAction` shows it and it goes in as the side's link
// move; while the side may link again (a burst goes on) the computer links once more. An empty
// path (the super action's time is up) ends the super action with the side's empty link.
void superConnectSwap(core::battleField& bf, const swapLogic::Path& path);
// Starts side `id`'s super action once its `superRound` has reached 9 (no rule raises it).
bool enterSuperAction(core::battleField& bf, int64_t id);
// The round handler of a battle in which side 2 is played by the computer after side 1 within
// each round: side 2's skills, its link, then side 1's input; from round 31 the battle ends by
// count. The battle enters the cycle at "monsterAction".
void pvpEndRoundHandler(core::battleField& bf, const std::string& roundName);
// The losing side by count: side 1 when it has fewer fighters that are not DEAD, or as many and
// less HP, or as many, the same HP and less damage taken; else side 2.
int64_t losingTeamByCount(const core::battleField& bf);
// The player gives up: side 1 loses and the battle ends.
void manualQuit(core::battleField& bf);

// ---- Link effects and the goddess skill --------------------------------------------------------

// The tiles a link removed, as the board's removal gives them (a checked path: no tile twice, at
// most 33). A longer list is refused (printed) and applies nothing.
using tileList = std::vector<swapLogic::typeEntry>;

// Applies a link's tiles to the linking side, type by type in rising order: element tiles give
// their fighters hits and SP (and the side's link heal of that element heals everyone), heal tiles
// heal everyone. The ids of the fighters given hits, once per tile type.
std::vector<int64_t> swapEffect(core::battleField& bf, const tileList& tiles, core::team& side);
// The same for a caller that does not read the ids (the link moves): no list is made.
void applySwapEffect(core::battleField& bf, const tileList& tiles, core::team& side);
// One tile group: `use` on the side's fighters of `element` (0: all); `percent` scales a heal.
std::vector<int64_t> effectToUser(core::battleField& bf, core::team& side, int element, int use,
                                  int counted, double percent = 100);
// Whether the link's tiles weigh enough to call the goddess skill (a bonus tile weighs 5) while
// the battle and the side allow it.
bool linkCallsHostSkill(const core::battleField& bf, const tileList& tiles, const core::team& side);
// Fires the side's goddess skill: at most once between two round starts, and only with a space
// level buff.
void hostSkill(core::battleField& bf, core::team& side);

// The preview while a link is drawn: per tile type, each fighter of `side` it feeds, with its SP
// now and after the link (no SP multiplier, no cap).
struct spPreview {
    int64_t id = 0;
    double now = 0;
    double next = 0;
};
std::vector<spPreview> getEffectUser(const core::battleField& bf, const core::team& side,
                                     const tileList& tiles);
// The living fighters of the acting side that a tile of this type feeds.
std::vector<int64_t> getEffectUserForSingleType(const core::battleField& bf, int type);

// Ends the link-streak bonus of every fighter of the side that did not earn it in this round.
void seriesSameLinkCheck(core::battleField& bf, core::team& side);
// The weights of tile types 1 to 5 now: the battle's, plus every addTypeRate of living owners'
// battle-wide passives, then of side 1's and side 2's buffs.
std::array<double, 5> getSwapPercent(const core::battleField& bf);

// Ends a fighter's link streak: its marker goes only while its slot still holds the marker.
void endLinkStreak(core::battleField& bf, core::battleRole& role);

// The per-round buff checks of the battle, a fighter and a side (the modes check both sides at
// the end of every round).
void checkBuff(core::battleField& bf);
void checkBuff(core::battleField& bf, core::battleRole& role);
void checkBuff(core::battleField& bf, core::team& side);

}  // namespace battle::battle
