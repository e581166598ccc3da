// What the battle screen shows of the engine's numbers: damage and heal digits over the
// fighters, HP bars and the held HP text, the running hit counter on the battlefield, skill
// pictures, the skill cut-in panel, and the two guide aids (the spotlight that dims all but one
// node, the looping tap or drag hand). Owns the counter's state (its ticker, last value, the round
// and side it counted for), the spotlight target, the current hand's remover and the attackers'
// number offsets the roster set-up fills. The command player calls the handlers; the guide tips,
// target selection and the board call the aids. None of them changes the battle. The state
// belongs to one battle screen: a new screen (its generation) starts it afresh, and the screen's
// exit cancels the ticker with the battle's timers. Random spreads come from the engine's
// cosmetic random source.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "scene/battle/scene.h"

namespace battle::scene {

struct DamageState {
    std::uint64_t generation = 0;  // the screen it belongs to
    // The counter: its per-frame ticker (a battle timer), its fade-out, the last value shown,
    // and the engine's round and acting side of the last count.
    platform::engine::TimerHandle ticker = 0;
    platform::engine::ActionPtr fade;
    double lastHit = 0;
    std::optional<int64_t> lastRound, lastSide;
    // The spotlight target (kept bright) while a spotlight is on.
    platform::engine::NodeWeak spotlight;
    bool spotlightOn = false;
    // Removes the hand pointer on screen; empty when none.
    std::function<void()> clickEffectRemove;
    // Where the tap hand taps: its node and the point inside it (unset for the drag hand).
    platform::engine::NodeWeak handOn;
    platform::engine::Vec2 handAt;
    // battleRole id of an attacker to the vertical offset of its numbers (own and opposing side).
    std::map<int64_t, double> hurtYAdd{{0, 0}};
    std::map<int64_t, double> hurtYOppo;
};
// The state of the running screen (started afresh for a new one).
DamageState& damageState();

// A number label for the amount (rounded up, shown without sign): the heal digits for a negative
// amount, else the element's digits; on the battlefield at z 9998, anchored at its bottom centre.
platform::engine::ui::WidgetPtr createDamageObj(int slot, std::optional<int64_t> attackerId,
                                                std::optional<int64_t> element, double amount);
// The per-hit burst of an HP command: `hits` numbers 0.1 s apart with the counter counting on.
void createHurt(const std::shared_ptr<fighterView>& view, std::optional<int64_t> attackerId,
                std::optional<double> roundHurt, double amount, std::optional<int64_t> element,
                std::optional<double> hits, std::optional<double> combos,
                std::optional<double> superHit);
// Shows the counter at count, counting up from the last value of this round and side.
void createhit(double count);

// The spotlight on node (everything else of the fight dimmed); t, n and func play no part.
void flicker(const NodePtr& node, double t = 0, int n = 0, std::function<void()> func = {});
// The looping tap hand at point inside node, and the looping drag hand from one point to another.
void clickEffect(const NodePtr& node, platform::engine::Vec2 point);
void clickAndMoveEffect(const NodePtr& node, platform::engine::Vec2 from,
                        platform::engine::Vec2 to);

// Command handlers (the kinds of the same names; reduceHp plays redeceHp).
view::Answer damageEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer comboDamageEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer reduceHp(view::PlayState& play, view::ViewCommand& command);
view::Answer hpChangeEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer totalHurtEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer hitEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer comboHitEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer hit(view::PlayState& play, view::ViewCommand& command);
view::Answer specialPng(view::PlayState& play, view::ViewCommand& command);
// The cut-in before a fighter's active skill: pauses the walk for 1.2 s.
view::Answer onSkillActionEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer superRoundClickEffect(view::PlayState& play, view::ViewCommand& command);
// Removes the hand pointer, if any.
void clickEffectRemoveFunc();
// The counter set for a new field (last value 0, no round or side yet) and its ticker stopped.
void clearHitCount();
void stopHitCount();
// Forgets the hand pointer's remover without calling it.
void forgetClickEffectRemover();

}  // namespace battle::scene
