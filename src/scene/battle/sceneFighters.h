// The battle scene's fighters: how a fighter of either body form is built on the battlefield
// (container, body, twin, trail, HP and SP bars, shadow, touch areas), the movement player of
// skeletal fighters, the link preview pose, target selection by touch, and the handlers of the
// fighter command kinds. Owns no state of its own: the drawn fighters live in the scene's `Role`,
// the marked target and the guide's awaited tap in the scene's state. The roster set-up calls
// addRole; the board view calls enterBattleStatus; the command player calls the handlers, each
// with one command of its kind (a handler that answers stopAction pauses the walk until its work
// calls startPlay). No handler decides anything: every outcome is in the commands. Delayed steps
// hold the fighter weakly and act only while its `nowAction` is the one they were started under
// and its container is still on the field. Every random spread comes from the engine's cosmetic
// random source, never from the battle's sequence.
#pragma once
#include "battle/battle.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/battle/scene.h"

namespace battle::scene {

using FighterPtr = std::shared_ptr<fighterView>;

// Per armature movement name: true when it loops. A name not listed plays as its armature says.
const std::map<std::string, bool>& animPlayList();

// Builds Role[slot] for the battleRole: a picture for a monster (animFlag false), an armature with
// its twin for a badge. noHp and marker play no part. The fighter stands hidden at its slot.
void addRole(int slot, bool noHp, core::battleRole& roleinfo, const NodePtr& marker = nullptr);
// The HP bar: a clone of `hpbg` (`bosshpbg` for a boss) on the battlefield at z 100, hidden, at
// the slot + (x, y - 10); its picture by element. type plays no part.
void addHpBar(const FighterPtr& view, int element, double x, double y, int type, int64_t boss = 0);
// The SP bar (armatures only): a clone of `sp` at (0, 110) in the container at z 80.
void addSpBar(const FighterPtr& view);
// The shadow: a clone of `shadow_small_1` at (x, y) in the container at z 1. scale plays no part.
void addShow(const FighterPtr& view, int element, double x, double y, double scale);
// A touch layer of size (width * scale, height * scale) centred on the node's origin; a release
// outside auto play chooses the slot's fighter as the target.
NodePtr addRoleTouchLayout(const NodePtr& node, platform::engine::Size size, double scale,
                           int slot, int z = 0);

// Plays a movement: "specialSkill" holds "attack" on its first frame and hops; any other name
// plays that movement (or "wait" when the armature lacks it), back to "wait" once a play-once
// movement completes; the twin plays "<name>effect" when it has it. Pictures pass to monsterAnim.
void playAnim2(const FighterPtr& view, const std::string& name,
               std::optional<double> assistSpeed = std::nullopt, bool noEffect = false);
// Pictures: "wait" starts the idle motion of the monster's kind; other names do nothing.
void monsterAnim(const FighterPtr& view, const std::string& name);
// Additive blending (source alpha, one).
void armatureBlend(const NodePtr& node);

// One entry of the link preview: the fighter, its SP now and after the link (the rules' own
// record of it).
using linkPreview = battle::spPreview;
// The link preview while the player draws a link: the listed fighters (and those with link hits
// this turn) take the attack pose; the others leave it.
void enterBattleStatus(const std::vector<linkPreview>& roleList);
// Sends the target move for the slot's fighter.
void selectPoint(int slot);
void initMonsterAnim();

// The run home from `slot` to `home` over need (scaled); nothing when need is 0 or less.
void runback(const FighterPtr& view, int slot, int home, double need);

// ---- Command handlers -----------------------------------------------------------------------

view::Answer atkCmd(view::PlayState& bf, view::ViewCommand& command);
view::Answer endAttack(view::PlayState& bf, view::ViewCommand& command);
view::Answer skillStartEffect(view::PlayState& bf, view::ViewCommand& command);
view::Answer stopUserSkill(view::PlayState& bf, view::ViewCommand& command);
view::Answer preSkill(view::PlayState& bf, view::ViewCommand& command);
view::Answer endSkill(view::PlayState& bf, view::ViewCommand& command);
view::Answer beHurtCmd(view::PlayState& bf, view::ViewCommand& command);
view::Answer skillHurtAnim(view::PlayState& bf, view::ViewCommand& command);
view::Answer runCmd(view::PlayState& bf, view::ViewCommand& command);
view::Answer changeSp(view::PlayState& bf, view::ViewCommand& command);
view::Answer revive(view::PlayState& bf, view::ViewCommand& command);
view::Answer dieCmd(view::PlayState& bf, view::ViewCommand& command);
view::Answer selectTarget(view::PlayState& bf, view::ViewCommand& command);
view::Answer pointRoleAndClick(view::PlayState& bf, view::ViewCommand& command);

}  // namespace battle::scene
