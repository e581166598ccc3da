// Monster motion: monsters are still pictures, and these short node animations give them life
// where a badge would play a named armature movement: an idle loop of one of four kinds, a run to
// the target with a lean, a return, a hit reaction and a pulse before a skill. They work on the
// fighter record the battle scene built (its container `sprite`, the picture's holder
// `animSprite`, the picture `obj`, the HP bar) and own no state beyond its fields (`animPos`, the
// hit's pending timer and moves). The fighter code of the battle scene drives them; the one timer
// (a hit's return) is a battle-group timer of the scene and holds the fighter weakly.
//
// Kinds (the monster table's animType): 1 breathing, 2 swaying, 3 and 4 hovering; a kind above 4
// has no idle motion and runs like 3 and 4. Each function ends the motion before it first, so the
// last call wins.
#pragma once
#include <memory>

#include "scene/battle/scene.h"

namespace battle::monster {

using platform::engine::NodePtr;
using platform::engine::Vec2;
using FighterPtr = std::shared_ptr<scene::fighterView>;

// The idle loop (the fighter code's "wait").
void waitAnim(int64_t kind, const FighterPtr& view, const NodePtr& sprite,
              const NodePtr& animSprite);
// The run to the attack point, over `time` seconds: a wind-up of 0.45 of it, then the run.
void runAnim(int64_t kind, const FighterPtr& view, double time, const NodePtr& sprite,
             const NodePtr& animSprite, Vec2 target);
// The return to the place over `time`; the fighter code restarts the idle loop after it.
void backAnim(int64_t kind, const FighterPtr& view, double time, const NodePtr& sprite,
              const NodePtr& animSprite, Vec2 place);
// The knock-back of a hit: back on the place and idle again 0.2 s after the last hit.
void hurtAnim(int64_t kind, const FighterPtr& view, const NodePtr& sprite,
              const NodePtr& animSprite, Vec2 place);
// The pulse when the monster's skill name is shown: a copy of the picture swells and settles in
// 0.35 s, keeping the picture's own scale (a mirrored picture stays mirrored).
void perSkillAnim(const FighterPtr& view);
// Monsters have no attack, death or skill motion of their own.
void atkAnim();
void dieAnim();
void skillAnim();
// Sets the node's anchor without moving it on screen; answers the old anchor.
Vec2 resetAnchor(const NodePtr& node, double x, double y);
// Ends the idle loop: the holder back at its rest place, upright, at scale 1.
void endWaitSet(const FighterPtr& view, const NodePtr& animSprite);

}  // namespace battle::monster
