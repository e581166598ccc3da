// Damage, heal and HP display, the hit counter, skill pictures, the cut-in and the guide aids;
// see sceneDamage.h.
#include "scene/battle/sceneDamage.h"
#include "platform/resets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "battle/conf.h"
#include "battle/numerial.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "scene/guide/openFunction.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace gd = common::template_::gamedata;
namespace rnd = platform::engine::random;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::Director;
using platform::engine::NodeWeak;
using platform::engine::Vec2;

// Drawing order inside the battle field: single numbers lie under burst numbers, and skill
// pictures lie above both.
constexpr int kNumberZ = 9998;
constexpr int kBurstZ = 10000;
constexpr int kPictureZ = 10005;
// The hand values order sprites inside the node being pointed at, so they do not compete with the
// field's values above.
constexpr int kTapHandZ = 1999;
constexpr int kDragHandZ = 999;
constexpr double kCountUp = 0.2;      // the counter reaches its value in this long
constexpr double kCountHold = 0.7;    // ... and fades after this long
constexpr double kCountFade = 0.5;
constexpr double kCountScale = 1.2;
// Counted from the start, the cut-in closes at 0.8, takes 0.1 to close and rests 0.3, so the walk
// resumes after 1.2 seconds before scaling.
constexpr double kCutInSeconds = 0.8;  // the cut-in's banner closes at this mark
constexpr double kCutInClose = 0.1;
constexpr double kCutInRest = 0.3;
constexpr double kFieldHeight = 720;
constexpr platform::engine::Color3 kDim{150, 150, 150};
constexpr platform::engine::Color3 kWhite{255, 255, 255};

// A missing path or a path without a built widget is printed and gives null; the callers then skip
// their drawing and do not stop the fight.
ui::WidgetPtr widgetAt(std::string_view path) {
    WidgetDesc* node = state().widget.at(path);
    if (!node || !node->obj) {
        sys::print("battle scene: no widget at " + std::string(path));
        return nullptr;
    }
    return node->obj;
}

// A null parent, an unknown name and a child of another widget type all give null, so lookups can
// be chained and checked once at the end.
template <typename T = ui::Widget>
std::shared_ptr<T> child(const NodePtr& parent, const char* name) {
    return parent ? std::dynamic_pointer_cast<T>(parent->childByName(name)) : nullptr;
}

// The fighter of a battleRole id, or null (printed) for an id no slot holds.
std::shared_ptr<fighterView> fighterOf(const view::Id& id, const char* kind) {
    // The lookup takes two steps, from the id to its slot and from the slot to the view, and
    // either step may fail or find an empty view.
    State& s = state();
    const auto slot = id ? s.playerToPostion.find(*id) : s.playerToPostion.end();
    if (slot != s.playerToPostion.end()) {
        const auto found = s.Role.find(slot->second);
        if (found != s.Role.end() && found->second) return found->second;
    }
    sys::print(std::string("battle scene: ") + kind + " for fighter " +
               (id ? std::to_string(*id) : "(none)") + ", which no slot holds; skipped");
    return nullptr;
}

// An unknown slot gives the origin.
Vec2 slotPos(int slot) {
    const auto found = state().spaceInfo.find(slot);
    return found == state().spaceInfo.end() ? Vec2{} : found->second.pos;
}

int elementOf(const fighterView& view) { return view.roleinfo ? view.roleinfo->factions : 0; }

// The sign is tested first: a negative amount is a heal and takes hp_num whatever the element. A
// missing element, 0 or a value outside 1 to 3 falls to lei_hurt.
const char* templateFor(std::optional<int64_t> element, double amount) {
    if (amount < 0) return "hp_num";
    switch (element.value_or(0)) {
    case 1: return "water_hurt";
    case 2: return "fire_hurt";
    case 3: return "wood_hurt";
    default: return "lei_hurt";
    }
}

// A shown copy of the named digit template, anchored at its bottom centre, with the text.
ui::WidgetPtr numberLabel(const char* tpl, const std::string& text) {
    // The clone has no parent yet. The caller must add it to the field, or it is dropped with the
    // last pointer.
    const ui::WidgetPtr source = widgetAt(tpl);
    if (!source) return nullptr;
    ui::WidgetPtr label = source->clone();
    label->setVisible(true);
    label->setAnchorPoint(0.5, 0);
    label->setText(text);
    return label;
}

// The cast drops the fraction, so callers floor or ceil first to choose the rounding they want.
std::string whole(double value) { return std::to_string(static_cast<int64_t>(value)); }

// A random real from lo to hi, or lo when hi is not above it.
double spread(double lo, double hi) { return hi > lo ? rnd::realIn(lo, hi) : lo; }

// The vertical offset of the attacker's numbers: the opposing side's table wins.
double attackerOffset(std::optional<int64_t> attackerId) {
    const DamageState& d = damageState();
    if (!attackerId) return 0;
    if (auto found = d.hurtYOppo.find(*attackerId); found != d.hurtYOppo.end())
        return found->second;
    if (auto found = d.hurtYAdd.find(*attackerId); found != d.hurtYAdd.end()) return found->second;
    return 0;
}

// Number i of a multi-hit burst: hidden until its turn, then placed beside the others, jittered,
// held and faded out (removed at the end).
void runBurstCopy(const ui::WidgetPtr& label, int i, Vec2 base, double offset) {
    // The label was just added and has no place of its own yet, so it stays hidden until its delay
    // has passed and the callback positions it.
    label->setVisible(false);
    // Odd copies go right and even ones left, each further out and 20 higher: copy 1 sits near
    // x+3, y+20, copy 2 near x-6, y+40, copy 3 near x+9, y+60, before the random shift and the
    // attacker's offset.
    const double x = base.x + (i % 2 == 0 ? -3.0 * i : 3.0 * i) + rnd::intIn(-1, 1);
    const Vec2 spot{x, base.y + 20.0 * i + offset};
    std::vector<platform::engine::ActionPtr> steps;
    // Copy 1 waits 0 and copy 3 waits 0.2 before scaling. createHurt uses the same formula for the
    // counter, so change both together to keep number and count in step.
    steps.push_back(act::delay(scaled(0.1 * (i - 1))));
    steps.push_back(act::callFunc([spot](const NodePtr& node, platform::engine::Action&) {
        node->setPosition(spot);
        node->setVisible(true);
    }));
    // Six moves of 0.05 take 0.3 seconds and end on the spot itself. They are not passed through
    // scaled(), while the waits and the fade around them are.
    for (const Vec2 jitter : {Vec2{-5, -2}, Vec2{5, 2}, Vec2{0, 0}, Vec2{5, -2}, Vec2{-5, 2},
                              Vec2{0, 0}}) {
        steps.push_back(act::moveTo(0.05, {spot.x + jitter.x, spot.y + jitter.y}));
    }
    steps.push_back(act::delay(scaled(0.1)));
    steps.push_back(act::fadeOut(scaled(0.2)));
    steps.push_back(act::callFunc(
        [](const NodePtr& node, platform::engine::Action&) { node->removeFromParent(); }));
    label->runAction(act::sequence(std::move(steps)));
}

// Every part of the fight that the spotlight dims.
std::vector<NodePtr> dimmedParts() {
    // The list is gathered anew at each call, so the parts whitened when the spotlight ends are
    // the ones that exist then, not the ones that were dimmed.
    std::vector<NodePtr> parts;
    for (const auto& [slot, view] : state().Role) {
        if (!view) continue;
        for (const NodePtr& node : {view->obj, NodePtr(view->hpBar), view->hpBarBg,
                                    view->roundLabel, view->round, view->powerBg,
                                    view->selectObj}) {
            if (node) parts.push_back(node);
        }
    }
    if (WidgetDesc* bg = state().widget.at("battle_scene/bg"); bg && bg->obj)
        parts.push_back(bg->obj);
    return parts;
}

// A centred picture for the hand pointers, at opacity 0.
NodePtr handSprite(const NodePtr& parent, const char* picture, Vec2 at, int z) {
    // A picture that cannot be created gives null and adds nothing to the parent. Otherwise the
    // parent owns the sprite, and the pointer loops fade it in or set its opacity.
    auto sprite = platform::engine::Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(0.5, 0.5);
    sprite->setPosition(at);
    sprite->setOpacity(0);
    parent->addChild(sprite, z);
    return sprite;
}

void stopTicker(DamageState& d) {
    // Ticker 0 stands for no running ticker, so stopping twice is harmless.
    if (d.ticker) state().timers->cancel(d.ticker);
    d.ticker = 0;
}

}  // namespace

// The state belongs to one generation of the scene state. When that number changes, the first
// access replaces everything with defaults, which drops an old hand remover without calling it.
// Fetch it through this call instead of keeping a copy across timers.
DamageState& damageState() {
    static DamageState d;
    if (d.generation != state().generation) {
        d = DamageState{};
        d.generation = state().generation;
    }
    return d;
}

// ---- Numbers ------------------------------------------------------------------------------------

ui::WidgetPtr createDamageObj(int /*slot*/, std::optional<int64_t> /*attackerId*/,
                              std::optional<int64_t> element, double amount) {
    // Rounding goes up before the sign is dropped: 12.5 shows 13, while -12.5 becomes -12 and
    // shows 12. The template is chosen from the unrounded amount, so -0.4 still takes the heal
    // digits and shows 0.
    const double rounded = std::ceil(amount);
    ui::WidgetPtr label = numberLabel(templateFor(element, amount), whole(std::fabs(rounded)));
    const ui::WidgetPtr field = widgetAt("battle_scene");
    if (!label || !field) return nullptr;
    field->addChild(label, kNumberZ);
    return label;
}

// Shows one number that removes itself. endHurt is the amount shown, while hurt only sets where
// the number appears and how long it holds. The walk goes on without waiting for it.
view::Answer damageEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::damageEffect>(command);
    const auto view = c ? fighterOf(c->hurterId, "damageEffect") : nullptr;
    if (!view || !view->sprite) return view::Answer::goOn;
    const ui::WidgetPtr label =
        createDamageObj(view->slot, c->attackerId, c->factions, c->endHurt.value_or(0));
    if (!label) return view::Answer::goOn;
    const double n = std::fabs(c->hurt.value_or(1));
    // The scatter radius grows with the square root: n = 1 gives 45, n = 4 gives 70 and n = 16
    // gives 120.
    const double r = 25 * std::sqrt(n) + 20;
    Vec2 base = view->sprite->position();
    // For a fighter whose pos equals its id the number is placed from the slot's position instead
    // of the sprite's current one.
    if (view->roleinfo && view->roleinfo->pos == view->roleinfo->id) base = slotPos(view->slot);
    // Slots below 10 scatter within x 320 to 640, the others within 0 to 320. With base x 600 and
    // radius 45 the range is 555 to 640.
    const bool own = view->slot < 10;
    const double left = own ? 320 : 0;
    const double right = own ? 640 : 320;
    double x = 0, y = 0, hold = 0, fade = 0;
    if (n < 20) {
        // If the clamped range is empty, because the sprite stands outside its half, spread
        // returns the lower bound instead of asking for a random value in a reversed range.
        x = spread(std::max(left, base.x - r), std::min(base.x + r, right));
        y = spread(std::max(1.0, base.y - r), std::min(base.y + r, kFieldHeight));
        hold = rnd::intIn(30, 50) / 100.0;
        fade = rnd::intIn(10, 30) / 100.0;
    } else {
        // From 20 on the numbers climb in a column, 30 higher per step, and stay longer: n = 22
        // stands 60 above the base and holds 0.74 seconds.
        x = base.x + rnd::intIn(-20, 20);
        y = base.y + 30 * (n - 20);
        hold = (n - 20) / 50 + 0.7;
        fade = (n - 20) / 120;
    }
    label->setPosition(x, y);
    label->setScale(0.8);
    label->setOpacity(125);
    // Each call draws a new random target, so the two shakes in the sequence differ; a move back
    // to x, y follows each one.
    auto jitter = [x, y] {
        return act::moveTo(0.06, {x + rnd::intIn(-30, 30), y + rnd::intIn(-5, 5)});
    };
    // The fade-in is an action of its own and runs beside the shaking. Inside the sequence it
    // would delay the moves by 0.2 seconds.
    label->runAction(act::fadeTo(0.2, 255));
    label->runAction(act::sequence(
        {jitter(), act::moveTo(0.06, {x, y}), jitter(), act::moveTo(0.06, {x, y}),
         act::scaleTo(0.1, 1.04), act::scaleTo(0.1, 0.8), act::delay(hold), act::fadeOut(fade),
         act::callFunc(
             [](const NodePtr& node, platform::engine::Action&) { node->removeFromParent(); })}));
    return view::Answer::goOn;
}

// Shows the same amount once per hit, unlike createHurt, which divides the amount among the hits.
// A time of 0 or less shows nothing.
view::Answer comboDamageEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::comboDamageEffect>(command);
    const auto view = c ? fighterOf(c->hurterId, "comboDamageEffect") : nullptr;
    if (!view || !view->sprite) return view::Answer::goOn;
    // This label only serves as the pattern for the clones. createDamageObj has already put it on
    // the field, so it must be removed after the loop or it would stay there.
    const ui::WidgetPtr source =
        createDamageObj(view->slot, c->attackerId, c->factions, c->hurt.value_or(0));
    const ui::WidgetPtr field = widgetAt("battle_scene");
    if (!source || !field) return view::Answer::goOn;
    Vec2 base = view->sprite->position();
    // The random height is drawn once, before the loop, so the whole burst shifts together and
    // keeps its spacing.
    base.y += rnd::intIn(-7, 7);
    const double offset = attackerOffset(c->attackerId);
    const int times = static_cast<int>(c->time.value_or(1));
    for (int i = 1; i <= times; ++i) {
        const ui::WidgetPtr copy = source->clone();
        field->addChild(copy, kBurstZ);
        runBurstCopy(copy, i, base, offset);
    }
    source->removeFromParent();
    return view::Answer::goOn;
}

// Shows damage or, for a negative amount, healing as one number per hit, and drives the hit
// counter alongside. An amount of 0 returns before anything is scheduled, the counter included.
void createHurt(const std::shared_ptr<fighterView>& view, std::optional<int64_t> attackerId,
                std::optional<double> roundHurt, double amount, std::optional<int64_t> element,
                std::optional<double> hitsIn, std::optional<double> combosIn,
                std::optional<double> superHit) {
    if (!view || !view->sprite || amount == 0) return;
    // At least one hit is assumed, which also keeps the division below away from zero.
    const int hits = std::max(1, static_cast<int>(hitsIn.value_or(1)));
    // This is the counter's value before this burst. With 5 combos and 3 hits it is 2, so the hits
    // count 3, 4 and 5.
    const double combos = combosIn.value_or(0) - hits;
    const double per = amount / hits;
    const bool heal = amount < 0;
    std::string text;
    if (heal) {
        text = whole(std::floor(std::fabs(per)));
    } else {
        // roundHurt replaces the amount only for a single hit. Several hits each show their
        // floored share: 100 over 3 hits shows 33 three times.
        text = whole(std::floor(hits == 1 && roundHurt ? *roundHurt : per));
    }
    // Counts the counter up to the floored superHit in roughly ten steps, one every 0.15 seconds
    // before scaling. This is independent of the numbers and is scheduled even if their template
    // turns out to be missing.
    if (superHit && *superHit > 0) {
        const double top = std::floor(*superHit);
        const double step = std::ceil(top / 10);
        double value = 1;
        int k = 0;
        for (; value <= top; value += step, ++k) {
            const double shown = value;
            state().timers->once([shown] { createhit(shown); }, scaled(0.15 * k));
        }
        // The loop steps from 1 and may jump past the top, so the exact top is added when it was
        // not the last value shown. For 25 the step is 3 and 1, 4, ... 25 hits it; for 24 the last
        // step is 22 and 24 follows.
        if (value - step != top) state().timers->once([top] { createhit(top); }, scaled(0.15 * k));
    }
    const ui::WidgetPtr first = numberLabel(templateFor(element, amount), text);
    const ui::WidgetPtr field = widgetAt("battle_scene");
    if (!first || !field) return;
    field->addChild(first, kBurstZ);
    Vec2 base = view->sprite->position();
    base.y += rnd::intIn(-7, 7);
    const double offset = attackerOffset(attackerId);
    for (int i = 1; i <= hits; ++i) {
        // The first label is used itself and later hits clone it. It is hidden by then, but
        // runBurstCopy sets each clone's visibility and position at its own turn.
        const ui::WidgetPtr label = i == 1 ? first : first->clone();
        if (i > 1) field->addChild(label, kBurstZ);
        runBurstCopy(label, i, base, offset);
        // Heals never move the counter, and a count of 1 is not shown. Without a combo value the
        // sum stays at 0 or below, so nothing is counted.
        if (!heal && combos + i > 1) {
            const double shown = combos + i;
            state().timers->once([shown] { createhit(shown); }, scaled(0.1 * (i - 1)));
        }
    }
}

// ---- HP -----------------------------------------------------------------------------------------

view::Answer reduceHp(view::PlayState&, view::ViewCommand& command) {
    // Sets the bar, then hands the amount to createHurt unless the command asks for no number. The
    // bar moves in either case.
    const auto* c = view::payloadOf<view::cmd::redeceHp>(command);
    const auto view = c ? fighterOf(c->roleid, "redeceHp") : nullptr;
    if (!view) return view::Answer::goOn;
    // The command carries a fraction and the bar takes percent: 0.35 becomes 35. A missing value
    // empties the bar.
    if (view->hpBar) view->hpBar->setPercent(c->to.value_or(0) * 100);
    if (!c->notCreateHurt.value_or(false)) {
        std::optional<double> superHit;
        // superHit may hold something other than a number; such a value is treated as absent,
        // since reading it as a double would fail.
        if (c->superHit && c->superHit->is_number()) superHit = c->superHit->get<double>();
        // Flooring comes first, so a loss of 0.6 becomes 0 and shows no number, while a heal of
        // -12.5 becomes -13. Without an element in the command the hurt fighter's own one picks
        // the digits.
        createHurt(view, c->attackerId, c->roundHurt, std::floor(c->hp.value_or(0)),
                   c->factions ? c->factions : std::optional<int64_t>(elementOf(*view)), c->time,
                   c->hit, superHit);
    }
    return view::Answer::goOn;
}

view::Answer redeceHp(view::PlayState& play, view::ViewCommand& command) {
    return reduceHp(play, command);
}

view::Answer hpChangeEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::hpChangeEffect>(command);
    const auto view = c ? fighterOf(c->roleId, "hpChangeEffect") : nullptr;
    if (!view) return view::Answer::goOn;
    if (view->hpBar) view->hpBar->setPercent(c->newPercent.value_or(0) * 100);
    // The bar follows the command's percentage, but the text is read from the battle record as it
    // stands when the handler runs. Without a record or fighter info the text stays unchanged.
    if (view->hpText && view->info && state().bf) {
        const core::battleField& bf = *state().bf;
        view->hpText->setText(sys::detail::printText(numerial::getBattleHp(bf, *view->info)) +
                              ":" +
                              sys::detail::printText(numerial::getHpMax(bf, *view->info)));
    }
    return view::Answer::goOn;
}

// The kind is accepted and shows nothing, so the walk simply passes on.
view::Answer totalHurtEffect(view::PlayState&, view::ViewCommand&) { return view::Answer::goOn; }

// ---- The counter --------------------------------------------------------------------------------

void createhit(double countIn) {
    DamageState& d = damageState();
    const ui::WidgetPtr group = widgetAt("battle_scene/combos");
    const auto num = child(group, "num");
    if (!group || !num) return;
    const double count = std::floor(countIn);
    // Ticker and fade are never active together, because the ticker stops itself before it starts
    // the fade. An old fade left running would make the new count vanish.
    if (d.ticker) {
        stopTicker(d);
    } else if (d.fade) {
        group->stopAction(d.fade);
    }
    d.fade = nullptr;
    group->setVisible(true);
    group->setOpacity(255);
    num->setText(whole(count));
    // A new round or acting side starts again from 0, small and slightly transparent. Without a
    // battle record nothing is compared and counting continues from the last value.
    if (const auto& bf = state().bf) {
        const int64_t round = bf->play.roundNum;
        const int64_t side = bf->actionTeam ? bf->actionTeam->id : 0;
        if (d.lastRound != round || d.lastSide != side) {
            d.lastHit = 0;
            num->setScale(0.5);
            num->setOpacity(200);
            d.lastRound = round;
            d.lastSide = side;
        }
    }
    num->stopAllActions();
    // The old value must be read before lastHit is overwritten. lastHit stores the target at once,
    // so a count interrupted on its way to 5 hands 5 to the next one, whatever was on screen.
    const double from = d.lastHit;
    const double to = count;
    d.lastHit = count;
    // Read after the reset above, so that a new round really grows from 0.5.
    const double startScale = num->scaleX();
    const double startOpacity = num->opacity();
    const double started = Director::instance().clock();
    // Weak pointers let the widgets die with their screen; the ticker notices on its next run and
    // cancels itself.
    const std::weak_ptr<ui::Widget> weakNum = num;
    const std::weak_ptr<ui::Widget> weakGroup = group;
    d.ticker = state().timers->schedule(
        [=](double) {
            // Fetched again because the state may have been reset for a new generation since the
            // ticker was started.
            DamageState& now = damageState();
            const auto shown = weakNum.lock();
            const auto combos = weakGroup.lock();
            if (!shown || !combos) return stopTicker(now);
            const double elapsed = Director::instance().clock() - started;
            // The hold is measured from the start: the number arrives at 0.2 and stands until 0.7,
            // then the group fades for 0.5 before scaling.
            if (elapsed >= kCountHold) {
                stopTicker(now);
                now.fade = combos->runAction(act::fadeOut(scaled(kCountFade)));
                return;
            }
            // Progress is capped at 1, so the value rests on its target during the hold. Going
            // from 1 to 5, half way shows 3.
            const double p = std::min(elapsed / kCountUp, 1.0);
            shown->setScale(startScale + (kCountScale - startScale) * p);
            shown->setOpacity(startOpacity + (255 - startOpacity) * p);
            shown->setText(whole(std::floor(from + (to - from) * p)));
        },
        0);
}

// A new field starts counting from nothing: no value shown and no round or side to compare.
void clearHitCount() {
    DamageState& d = damageState();
    d.lastHit = 0;
    // createhit uses side 0 when no team is acting, so -1 differs from that case too and forces
    // the restart.
    d.lastRound = -1;
    d.lastSide = -1;
}

// Only the ticker ends. The group stays as it is, no fade is started, and lastHit is kept for the
// next count.
void stopHitCount() { stopTicker(damageState()); }

// The screen's creation and exit drop the hand's remover without calling it: the hand went with
// the old screen's nodes.
void forgetClickEffectRemover() { damageState().clickEffectRemove = nullptr; }

view::Answer hitEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::hitEffect>(command);
    // A count of 1 or a missing one is not shown here, whereas the hit handler below passes on
    // whatever value it gets.
    if (c && c->hit.value_or(0) > 1) createhit(*c->hit);
    return view::Answer::goOn;
}

view::Answer comboHitEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::comboHitEffect>(command);
    if (!c) return view::Answer::goOn;
    const int64_t s = static_cast<int64_t>(c->s.value_or(0));
    const int64_t e = static_cast<int64_t>(c->e.value_or(0));
    // The end value is not included: s = 3 and e = 6 show 3, 4 and 5 at 0, 0.05 and 0.1 seconds
    // before scaling. An end at or below the start shows nothing.
    for (int64_t i = 0; i < e - s; ++i) {
        const double shown = static_cast<double>(s + i);
        if (i == 0) {
            createhit(shown);
        } else {
            state().timers->once([shown] { createhit(shown); }, scaled(0.05 * i));
        }
    }
    return view::Answer::goOn;
}

view::Answer hit(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::hit>(command);
    if (c && c->hit) createhit(*c->hit);
    return view::Answer::goOn;
}

// ---- Pictures and the cut-in --------------------------------------------------------------------

view::Answer specialPng(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::specialPng>(command);
    // Checked before the fighter lookup, so a command without a picture passes without a printed
    // message.
    if (!c || c->png.value_or("").empty()) return view::Answer::goOn;
    const auto view = fighterOf(c->roleId, "specialPng");
    const ui::WidgetPtr field = widgetAt("battle_scene");
    if (!view || !field) return view::Answer::goOn;
    auto picture = platform::engine::Sprite::create("skill/" + *c->png + ".png");
    if (!picture) return view::Answer::goOn;
    const Vec2 pos = slotPos(view->slot);
    picture->setPosition(pos.x + rnd::intIn(-20, 20), pos.y + rnd::intIn(80, 100));
    picture->setScale(1.5);
    picture->setOpacity(0);
    field->addChild(picture, kPictureZ);
    // The picture shrinks from 1.5 to 1 while fading in, holds, then grows again while fading out.
    // Only the hold is scaled.
    picture->runAction(act::sequence(
        {act::spawn({act::scaleTo(0.2, 1), act::fadeIn(0.2)}), act::delay(scaled(0.3)),
         act::spawn({act::scaleTo(0.1, 1.5), act::fadeOut(0.1)}),
         act::callFunc(
             [](const NodePtr& node, platform::engine::Action&) { node->removeFromParent(); })}));
    return view::Answer::goOn;
}

// Plays the cut-in and pauses the walk until its last timer calls startPlay. Every early return
// must answer goOn, because no timer has been set at that point and a pause would never end.
view::Answer onSkillActionEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::onSkillActionEffect>(command);
    const auto view = c ? fighterOf(c->roleId, "onSkillActionEffect") : nullptr;
    if (!view || !view->roleinfo || view->roleinfo->type != conf::ROLE_TYPE::player)
        return view::Answer::goOn;  // monsters have no cut-in
    const ui::WidgetPtr panel = widgetAt("skillPanel");
    const auto banner = child(panel, "skill");
    const auto name = child(banner, "name");
    const auto image = child<ui::ImageView>(panel, "image");
    if (!panel || !banner || !image) return view::Answer::goOn;
    panel->setVisible(true);
    panel->setTouchEnabled(true);
    // The panel is drawn for the own side and mirrored by a negative x scale for the other, with
    // the left margin moved by 640. The name is mirrored a second time so that its text still
    // reads forwards.
    const bool own = !view->spaceInfo.side;
    panel->setScale(own ? 1 : -1, panel->scaleY());
    if (name) name->setScale(own ? 1 : -1, name->scaleY());
    // The parameter is changed in a local variable, so it has to be set back on the panel to take
    // effect.
    ui::LayoutParameter parameter = panel->layoutParameter();
    parameter.margin.left = own ? 0 : 640;
    panel->setLayoutParameter(parameter);
    // Paired with switchAnim(false) in the last timer; an exit added between them would need to
    // undo this.
    switchAnim(true);

    image->setScale(1.1);
    double offsetX = 0;
    // A missing badge row only hides the portrait. The banner, the lines and the timers still run,
    // so the walk is resumed as usual.
    if (const auto* badge = gd::row("badge", view->roleinfo->tid)) {
        image->loadTexture("Image/icon_npc_" + badge->text("img") + ".png");
        offsetX = badge->number("imgOffsetX");
    } else {
        sys::print("battle scene: the cut-in of fighter " + std::to_string(view->roleinfo->id) +
                   " has no badge row " + std::to_string(view->roleinfo->tid) +
                   "; no portrait");
        image->setVisible(false);
    }
    if (name) {
        const auto* skill = c->skillId ? gd::row("skill", *c->skillId) : nullptr;
        if (!skill) {
            sys::print("battle scene: the cut-in's skill " +
                       (c->skillId ? std::to_string(*c->skillId) : std::string("(none)")) +
                       " has no row; no name");
        }
        // Set even without a skill row, or the name of an earlier cut-in would stay on the banner.
        name->setText(skill ? skill->text("name") : "");
    }
    // The banner opens from zero height and the portrait slides in from x 1024 to 740 plus the
    // badge's offset. These are positions inside the panel, so mirroring the panel mirrors the
    // movement too.
    banner->setScale(banner->scaleX(), 0);
    image->setPosition(1024, image->position().y);
    banner->runAction(act::scaleTo(scaled(0.2), 1));
    image->runAction(act::moveTo(scaled(0.2), {740 + offsetX, image->position().y}));

    const std::weak_ptr<ui::Widget> weakPanel = panel;
    // Six waves of five lines start at 0, 0.15 and so on up to 0.75, all before the closing mark
    // at 0.8.
    for (int j = 1; j <= 6; ++j) {
        auto wave = [weakPanel] {
            const auto shown = weakPanel.lock();
            if (!shown) return;
            for (int k = 0; k < 5; ++k) {
                // Picks one of the patterns line1 to line4 at random; a pattern the panel lacks
                // costs just that one line.
                const std::string line = "line" + std::to_string(rnd::intIn(1, 4));
                const auto tpl = child(shown, line.c_str());
                if (!tpl) continue;
                const ui::WidgetPtr copy = tpl->clone();
                copy->setVisible(true);
                copy->setPosition(rnd::intIn(-640, 0), rnd::intIn(0, 600));
                shown->addChild(copy, 1);
                // Each line crosses 1200 units in 0.1 to 1 second and then removes itself, so
                // repeated cut-ins do not pile up clones in the panel.
                copy->runAction(act::sequence(
                    {act::moveBy(rnd::intIn(100, 1000) / 1000.0, {1200, 0}),
                     act::callFunc([](const NodePtr& node, platform::engine::Action&) {
                         node->removeFromParent();
                     })}));
            }
        };
        if (j == 1) {
            wave();
        } else {
            state().timers->once(wave, scaled(0.15 * (j - 1)));
        }
    }
    const std::weak_ptr<ui::Widget> weakBanner = banner;
    const std::weak_ptr<ui::ImageView> weakImage = image;
    // Closing and resuming are two nested timers: the second is started when the closing begins
    // and leaves time for the 0.1 movement plus the 0.3 rest.
    state().timers->once(
        [weakPanel, weakBanner, weakImage] {
            if (auto shown = weakBanner.lock())
                shown->runAction(act::scaleTo(scaled(kCutInClose), 0, 1));
            if (auto portrait = weakImage.lock()) {
                portrait->runAction(
                    act::moveTo(scaled(kCutInClose), {-640, portrait->position().y}));
            }
            state().timers->once(
                [weakPanel] {
                    if (auto shown = weakPanel.lock()) {
                        shown->setVisible(false);
                        shown->setTouchEnabled(false);
                    }
                    // These two calls stand outside the panel check, so the walk resumes even if
                    // the panel is gone. switchAnim(false) comes first because startPlay may reach
                    // another cut-in, whose switchAnim(true) would otherwise be undone.
                    switchAnim(false);
                    startPlay();
                },
                scaled(kCutInClose + kCutInRest));
        },
        scaled(kCutInSeconds));
    return view::Answer::stopAction;
}

// ---- Guide aids ---------------------------------------------------------------------------------

void flicker(const NodePtr& node, double, int, std::function<void()>) {
    stopFilcker();
    DamageState& d = damageState();
    d.spotlight = node;
    d.spotlightOn = true;
    for (const NodePtr& part : dimmedParts()) part->setColor(kDim);
    // Must follow the dimming loop, since the node may itself be one of the dimmed parts.
    if (node) node->setColor(kWhite);
}

void stopFilcker() {
    // The hand is removed before the spotlight check, so this call also clears a hand that was
    // shown without any spotlight.
    clickEffectRemoveFunc();
    DamageState& d = damageState();
    if (!d.spotlightOn) return;
    // Parts are set to white, not to a remembered colour, so a tint given to them by other code is
    // lost here.
    for (const NodePtr& part : dimmedParts()) part->setColor(kWhite);
    d.spotlight.reset();
    d.spotlightOn = false;
}

void clickEffectRemoveFunc() {
    DamageState& d = damageState();
    if (!d.clickEffectRemove) return;
    // The remover is moved out and the field emptied before it runs, so a call coming back in
    // finds nothing and cannot remove twice. A moved-from std::function has no guaranteed content,
    // hence the explicit null.
    const std::function<void()> remove = std::move(d.clickEffectRemove);
    d.clickEffectRemove = nullptr;
    d.handOn.reset();
    remove();
}

// Shows a looping tap at a point inside the node. One hand exists at a time, so the old one goes
// first; a null node therefore just clears it.
void clickEffect(const NodePtr& node, Vec2 point) {
    clickEffectRemoveFunc();
    if (!node) return;
    const NodePtr ring1 = handSprite(node, "Image/quan01.png", point, kTapHandZ);
    const NodePtr ring2 = handSprite(node, "Image/quan02.png", point, kTapHandZ);
    const Vec2 handStart{point.x + 20, point.y - 70};
    const Vec2 pressedAt{point.x + 20, point.y - 30};
    const NodePtr hand = handSprite(node, "Image/shouzhi01.png", handStart, kTapHandZ);
    const NodePtr pressed = handSprite(node, "Image/shouzhi02.png", pressedAt, kTapHandZ);
    if (!ring1 || !ring2 || !hand || !pressed) return;
    // If the node has a guide record, the four sprites are noted there. The flag is cleared again
    // by the remover.
    if (auto* record = guide::openFunction::guideOf(*node)) {
        record->hasHandEffect = true;
        record->open_sprite = ring1;
        record->open_sprite2 = ring2;
        record->open_hand1 = hand;
        record->open_hand2 = pressed;
    }
    // The loop and the remover hold weak pointers, so they neither keep removed sprites alive nor
    // touch dead ones.
    const NodeWeak w1 = ring1, w2 = ring2, wp = pressed;
    auto apply = [](const NodeWeak& weak, auto&& fn) {
        if (const NodePtr held = weak.lock()) fn(held);
    };
    // One cycle lasts 1.3 seconds: the open hand rises for 0.5, the pressed hand replaces it while
    // the first ring appears for 0.3, then the first ring gives way to the second for 0.5. The
    // loop runs on the open hand and drives the other sprites from there.
    hand->runAction(act::repeatForever(act::sequence({
        act::callFunc([pressedAt](const NodePtr& me, platform::engine::Action&) {
            // Started as a separate action, so the sequence moves straight on; the delay after it
            // must cover the 0.5 seconds of the movement.
            me->runAction(act::spawn({act::fadeIn(0.3), act::moveTo(0.5, pressedAt)}));
        }),
        act::delay(0.5),
        act::callFunc([=](const NodePtr& me, platform::engine::Action&) {
            // The open hand is hidden and put back at its start now, ready for the next cycle,
            // while the pressed hand is shown.
            me->setOpacity(0);
            me->setPosition(handStart);
            apply(wp, [](const NodePtr& n) { n->setOpacity(255); });
            apply(w1, [](const NodePtr& n) { n->runAction(act::fadeIn(0.3)); });
        }),
        act::delay(0.3),
        act::callFunc([=] {
            apply(w1, [](const NodePtr& n) { n->runAction(act::fadeOut(0.5)); });
            apply(w2, [](const NodePtr& n) { n->runAction(act::fadeIn(0.5)); });
        }),
        act::delay(0.5),
        act::callFunc([=] {
            apply(w2, [](const NodePtr& n) { n->setOpacity(0); });
            apply(wp, [](const NodePtr& n) { n->setOpacity(0); });
        }),
    })));
    const NodeWeak wh = hand;
    const NodeWeak target = node;
    damageState().handOn = node;
    damageState().handAt = point;
    damageState().clickEffectRemove = [w1, w2, wh, wp, target] {
        for (const NodeWeak& weak : {w1, w2, wh, wp}) {
            if (const NodePtr held = weak.lock()) held->removeFromParent();
        }
        // The node may have gone before its hand, and then there is no record left to update.
        if (const NodePtr control = target.lock()) {
            if (auto* record = guide::openFunction::guideOf(*control))
                record->hasHandEffect = false;
        }
    };
}

// Shows a looping drag between two points of the node. It uses the same remover field as
// clickEffect, so each replaces the other's hand, but it does not set handOn or handAt.
void clickAndMoveEffect(const NodePtr& node, Vec2 from, Vec2 to) {
    clickEffectRemoveFunc();
    if (!node) return;
    const NodePtr hand = handSprite(node, "Image/shouzhi01.png", from, kDragHandZ);
    const NodePtr pressed = handSprite(node, "Image/shouzhi02.png", from, kDragHandZ);
    if (!hand || !pressed) return;
    const NodeWeak wp = pressed;
    // 0.3 in and 0.5 at rest; then the pressed hand drags for 1 s, fading over its last 0.3.
    hand->runAction(act::repeatForever(act::sequence({
        act::callFunc([](const NodePtr& me, platform::engine::Action&) {
            me->runAction(act::fadeIn(0.3));
        }),
        act::delay(0.8),
        act::callFunc([=](const NodePtr& me, platform::engine::Action&) {
            me->setOpacity(0);
            me->setPosition(from);
            if (const NodePtr held = wp.lock()) {
                // The previous cycle left this sprite faded out, so its opacity and position are
                // restored before every drag.
                held->setOpacity(255);
                held->setPosition(from);
                held->runAction(act::spawn(
                    {act::moveTo(1, to), act::sequence({act::delay(0.7), act::fadeOut(0.3)})}));
            }
        }),
        act::delay(1),
        act::callFunc([=] {
            if (const NodePtr held = wp.lock()) held->setPosition(from);
        }),
    })));
    const NodeWeak wh = hand;
    // Both sprites have their actions stopped before leaving the node, which also ends the endless
    // loop on the open hand.
    damageState().clickEffectRemove = [wh, wp] {
        for (const NodeWeak& weak : {wh, wp}) {
            if (const NodePtr held = weak.lock()) {
                held->stopAllActions();
                held->removeFromParent();
            }
        }
    };
}

view::Answer superRoundClickEffect(view::PlayState&, view::ViewCommand&) {
    // The tap is placed at the mark's own origin because the sprites become its children. It loops
    // until a later call removes it, and the walk does not wait for a press.
    if (const ui::WidgetPtr mark = widgetAt("superBtn/click")) clickEffect(mark, {0, 0});
    return view::Answer::goOn;
}

namespace {
// Default state has no remover and no ticker number, so nothing is called or cancelled here. The
// next access sets the generation again.
void resetDamage() { damageState() = DamageState{}; }
}  // namespace

TAVO_RESET(resetDamage);

}  // namespace battle::scene
