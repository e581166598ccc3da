// The spoils on the battle screen, the info bar's counters, the gold rain and the blasts; see
// effect.h.
#include "scene/battle/effect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "scene/battle/scene.h"
#include "scene/battle/sceneEnd.h"
#include "scene/battle/scenePanels.h"
#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widget.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/tool_effect.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace kit = ::scene::kit;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::Vec2;
using view::Answer;

// The one state behind all functions here. connectEffect fills it and disconnectEffect empties it,
// while delayed callbacks may still be waiting; they read it when they run, so each use of the
// root, the tree or startPlay has to allow for null.
EffectState effect;

// The info bar, or one of its widgets.
ui::WidgetPtr infoWidget(const std::string& name = "") {
    // Null before connectEffect and after disconnectEffect, so callers test the result. An empty
    // name means the bar itself.
    if (!effect.widget) return nullptr;
    return kit::need(*effect.widget, name.empty() ? std::string("info2") : "info2/" + name);
}

NodePtr battleField() {
    if (!effect.widget) return nullptr;
    return kit::need(*effect.widget, "battle_scene");
}

// Changes the text only, for example "x12". The setters store the number first, so the count stays
// right even when the widget is missing.
void showCount(const char* label, int64_t count) {
    if (const ui::WidgetPtr widget = infoWidget(label))
        widget->setText("x" + std::to_string(count));
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The result for NaN or infinity is
// not defined, so command handlers test isfinite before an amount gets here.
int64_t whole(double amount) { return static_cast<int64_t>(std::llround(amount)); }

}  // namespace

EffectState& effectState() { return effect; }

// The tree is kept as a plain pointer and not owned: it has to stay alive until disconnectEffect
// is called.
void connectEffect(const NodePtr& root, ::scene::tool::WidgetDesc* tree,
                   std::function<void()> startPlay) {
    effect.this_ = root;
    effect.widget = tree;
    effect.startPlay = std::move(startPlay);
}

// Clearing the lists lets go of the lying pieces but does not take them off the field. The gold,
// box and experience counts are left as they are; resetEffect is what starts them afresh.
void disconnectEffect() {
    effect.this_ = nullptr;
    effect.widget = nullptr;
    effect.startPlay = nullptr;
    effect.goldList.clear();
    effect.itemList.clear();
    effect.expList.clear();
    effect.magicPoint.clear();
}

void setGoldCnt(int64_t count) {
    effect.goldCnt = count;
    showCount("gold_num", count);
}

void setBoxCnt(int64_t count) {
    effect.boxCnt = count;
    showCount("box_num", count);
}

void setExpCnt(int64_t count) {
    effect.expCnt = count;
    showCount("exp_num", count);
}

void addOneGold(double num) {
    AudioEngine::playEffect("system_06");
    setGoldCnt(effect.goldCnt + whole(num));
}

void addOneExp(double num) {
    AudioEngine::playEffect("system_06");
    setExpCnt(effect.expCnt + whole(num));
}

void addOneBox() { setBoxCnt(effect.boxCnt + 1); }

// Where a spoil flying from the field reaches the info bar's counter: the icon's centre on the
// screen, in the field's own coordinates (the coins and boxes are the field's children).
Vec2 counterPoint(const char* icon) {
    const ui::WidgetPtr picture = infoWidget(icon);
    const NodePtr field = battleField();
    if (!picture || !field) return {};
    const platform::engine::Rect bounds = picture->worldBounds();
    const Vec2 world{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    const platform::engine::Affine m = field->worldTransform();
    // Undoes the field's transform: take off its offset, then apply the inverse of its 2x2 part.
    // With scale 2 and offset (0, 100), the screen point (300, 500) becomes (300, 400) and then
    // (150, 200).
    const double det = m.a * m.d - m.b * m.c;
    // A field scaled to nothing has no inverse; returning the screen point avoids a division by
    // zero.
    if (det == 0) return world;
    const double x = world.x - m.tx, y = world.y - m.ty;
    return {(m.d * x - m.c * y) / det, (m.a * y - m.b * x) / det};
}

void effectDelay(double seconds, std::function<void()> fn) {
    if (!effect.this_) return;
    // Callers pass unscaled seconds, since scaling happens here; a value already passed through
    // scaled() would be scaled twice. NaN and negative waits become 0.
    const double wait = scaled(std::max(0.0, std::isnan(seconds) ? 0.0 : seconds));
    // The wait is an action of the root, so it ends with the root and fn then never runs. Without
    // a root fn is dropped at once, which matters to any effect that relies on it to resume the
    // walk.
    effect.this_->runAction(act::sequence({act::delay(wait), act::callFunc(std::move(fn))}));
}

// ---- Coins and boxes ----------------------------------------------------------------------------

namespace {

constexpr double kDropFlight = 0.4;
// Coins lie above boxes where the two overlap.
constexpr int kCoinZ = 2;
constexpr int kBoxZ = 1;
constexpr std::size_t kMostLyingCoins = 10;  // one more and they are collected at once
constexpr int kBoxPlace = 15;                // where a box without its fighter falls

// Where a drop of the fighter starts: its place on the field, lowered by 50.
std::optional<Vec2> dropStart(const view::Id& roleid) {
    if (!roleid) return std::nullopt;
    State& s = state();
    const auto slot = s.playerToPostion.find(*roleid);
    if (slot == s.playerToPostion.end()) return std::nullopt;
    const auto view = s.Role.find(slot->second);
    if (view == s.Role.end() || !view->second || !view->second->sprite) return std::nullopt;
    const Vec2 at = view->second->sprite->position();
    return Vec2{at.x, at.y - 50};
}

// From (300, 200) a piece lands between 200 and 400 across and between 150 and 250 up.
Vec2 landing(Vec2 start) {
    return {start.x + platform::engine::random::intIn(-100, 100),
            start.y + platform::engine::random::intIn(-50, 50)};
}

// The wait before one piece of a collect starts its flight.
double collectWait() { return platform::engine::random::realIn(0.001, 1); }

void removeNode(const std::weak_ptr<platform::engine::Node>& weak) {
    // The locked pointer keeps the node alive to the end of this block, even when the call comes
    // from one of the node's own actions. A node already gone is passed over.
    if (const auto node = weak.lock()) {
        node->stopAllActions();
        node->removeFromParent();
    }
}

void dropCoin(const NodePtr& field, Vec2 start, double gold) {
    if (!platform::engine::armatureRegistry().isRegistered("gold")) {
        sys::print("coins: the gold armature is not loaded; the coin counts without showing");
    }
    // Without the armature an empty node takes the coin's place and goes through the same drop and
    // collect, so its gold still reaches the counter.
    NodePtr coin = platform::engine::armatureRegistry().isRegistered("gold")
                       ? NodePtr(platform::engine::Armature::create("gold"))
                       : platform::engine::Node::create();
    if (auto* armature = dynamic_cast<platform::engine::Armature*>(coin.get()))
        armature->getAnimation().playWithIndex(0);
    coin->setScale(0.95);
    coin->setPosition(start);
    field->addChild(coin, kCoinZ);
    const Vec2 land = landing(start);
    ::scene::tool::goldAnim(coin, start, land, scaled(kDropFlight),
                            [] { AudioEngine::playEffect("system_07"); });
    // The landing point is kept with the coin because the collect arc starts from it.
    effect.goldList.push_back({coin, gold, land});
}

}  // namespace

Answer addGoldNoMove(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::addGoldNoMove>(command);
    const NodePtr field = battleField();
    if (!payload || !field) return Answer::goOn;
    const auto start = dropStart(payload->roleid);
    const double num = payload->num.value_or(0);
    if (!start || !std::isfinite(num)) {
        sys::print("coins: no fighter on the field for the hit's gold; none shown");
        return Answer::goOn;
    }
    // Splits the gold over two coins, the larger first: 7 gives 4 and 3. A hit of 1 gives 1 and 0,
    // and the test below leaves out the empty coin.
    const double first = std::ceil(num / 2);
    for (const double gold : {first, num - first}) {
        if (gold > 0) dropCoin(field, *start, gold);
    }
    // Tested once per hit, after both coins are down: five hits of two coins leave 10 lying, and
    // the sixth makes 12 and sends them all off.
    if (effect.goldList.size() > kMostLyingCoins) collectAllGold();
    return Answer::goOn;
}

Answer collectGold(view::PlayState&, view::ViewCommand&) {
    collectAllGold();
    return Answer::goOn;
}

void collectAllGold() {
    // The list is taken over before any flight starts, so a coin is collected once and coins
    // dropped meanwhile begin a new list. The clear is there because a moved-from vector has no
    // promised content.
    std::vector<LyingCoin> lying = std::move(effect.goldList);
    effect.goldList.clear();
    const Vec2 target = counterPoint("gold");
    for (LyingCoin& coin : lying) {
        if (!coin.sprite) continue;
        // The local list dies when this function returns, before the waits end. The closures
        // therefore copy what they need and hold the node weakly, while the field keeps it alive
        // as its parent.
        const std::weak_ptr<platform::engine::Node> weak = coin.sprite;
        const double gold = coin.gold;
        const Vec2 from = coin.at;
        effectDelay(collectWait(), [weak, gold, from, target] {
            const auto node = weak.lock();
            if (!node) return;
            node->runAction(act::scaleTo(scaled(1), 1));
            ::scene::tool::goldAnim(node, from, target, scaled(0.8), [weak, gold] {
                // The counter grows coin by coin on arrival, and the node is removed last because
                // this callback belongs to its flight.
                addOneGold(gold);
                removeNode(weak);
            });
        });
    }
}

Answer dropItem(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::dropItem>(command);
    const NodePtr field = battleField();
    if (!field) return Answer::goOn;
    // Unlike a coin, a box does not need its fighter: a missing payload, id or view falls back to
    // the fixed place, and no box drops only when that place is missing too.
    std::optional<Vec2> start = payload ? dropStart(payload->roleid) : std::nullopt;
    if (!start) {
        const auto place = state().spaceInfo.find(kBoxPlace);
        if (place == state().spaceInfo.end()) return Answer::goOn;
        start = place->second.pos;
    }
    NodePtr box = platform::engine::Sprite::create("tvUI/box.png");
    if (!box) return Answer::goOn;
    box->setScale(0.7);
    box->setPosition(*start);
    field->addChild(box, kBoxZ);
    ::scene::tool::goldAnim(box, *start, landing(*start), scaled(kDropFlight));
    effect.itemList.push_back({box});
    return Answer::goOn;
}

Answer collectItem(view::PlayState&, view::ViewCommand&) {
    std::vector<LyingBox> lying = std::move(effect.itemList);
    effect.itemList.clear();
    const Vec2 target = counterPoint("box");
    for (LyingBox& box : lying) {
        if (!box.sprite) continue;
        const std::weak_ptr<platform::engine::Node> weak = box.sprite;
        effectDelay(collectWait(), [weak, target] {
            const auto node = weak.lock();
            if (!node) return;
            // The box is counted when it reaches the icon, before the half second in which it
            // grows and fades.
            node->runAction(act::sequence(
                {act::moveTo(scaled(1), target), act::callFunc([] { addOneBox(); }),
                 act::spawn({act::scaleTo(scaled(0.5), 1), act::fadeOut(scaled(0.5))}),
                 act::callFunc([weak] { removeNode(weak); })}));
        });
    }
    // Whatever the flights showed, the counter ends at the battle's drop count.
    effectDelay(2, [] {
        if (const auto& bf = state().bf) setBoxCnt(static_cast<int64_t>(bf->drop.item.size()));
    });
    return Answer::goOn;
}

// ---- The sum rising into a counter --------------------------------------------------------------

namespace {
void allAdded(const char* label, double num) {
    const ui::WidgetPtr counter = infoWidget(label);
    const ui::WidgetPtr info = infoWidget();
    if (!counter || !info || !effect.this_) return;
    // A negative number brings its own minus sign, so only zero and above get a "+": 12 shows
    // "+12", -5 shows "-5" and 0 shows "+0".
    const std::string text =
        num >= 0 ? "+" + std::to_string(whole(num)) : std::to_string(whole(num));
    auto copy = ui::Label::create(text);
    // The copy is a child of the root while the counter sits inside the bar, so both positions are
    // added. A bar at (0, 900) and a counter at (120, 20) give (120, 920), and the copy rises
    // there from (120, 870).
    const Vec2 home{info->position().x + counter->position().x,
                    info->position().y + counter->position().y};
    copy->setPosition({home.x, home.y - 50});
    effect.this_->addChild(copy, counter->localZOrder());
    const std::weak_ptr<platform::engine::Node> weak = copy;
    copy->runAction(act::sequence({act::moveTo(scaled(1), home), act::delay(scaled(1)),
                                   act::callFunc([weak] { removeNode(weak); })}));
}
}  // namespace

void GoldAllAdded(double num) { allAdded("gold_num", num); }
void ExpAllAdded(double num) { allAdded("exp_num", num); }

Answer goldChangeEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::goldChangeEffect>(command);
    const double gold = payload ? payload->gold.value_or(0) : 0;
    if (!std::isfinite(gold)) return Answer::goOn;
    // The rising sum is display only, so the counter is set separately, at once. A negative change
    // lowers it, and a missing amount shows "+0" and changes nothing.
    GoldAllAdded(gold);
    setGoldCnt(effect.goldCnt + whole(gold));
    return Answer::goOn;
}

// ---- Magic points and experience orbs -----------------------------------------------------------

namespace {

constexpr int kPointZ = 1;           // magic points and orbs on the field
constexpr int kFlyingPointZ = 120;   // a magic point on its way to the panel, over the screen
constexpr double kArcHeight = 300;   // the collect arcs' control points above both ends
constexpr double kCollectFlight = 0.8;

// A lying piece's armature playing, or a plain node when the armature is not loaded (printed), so
// the amount it carries still arrives.
NodePtr pieceNode(const char* armature, const char* what) {
    // Callers get a node either way and treat it alike; only the armature has an animation to
    // start.
    auto& registry = platform::engine::armatureRegistry();
    if (!registry.isRegistered(armature)) {
        sys::print(std::string(what) + ": the " + armature +
                   " armature is not loaded; the piece counts without showing");
        return platform::engine::Node::create();
    }
    auto node = platform::engine::Armature::create(armature);
    node->getAnimation().playWithIndex(0);
    return node;
}

// One piece jumps from the start to a random place near it and lies; returns where it lands.
Vec2 dropPiece(const NodePtr& field, const NodePtr& piece, Vec2 start, double scale, int z,
               std::function<void()> landed = {}) {
    piece->setScale(scale);
    piece->setPosition(start);
    field->addChild(piece, z);
    // The landing point is returned so that the caller can store it with the piece, as the start
    // of its collect arc.
    const Vec2 land = landing(start);
    ::scene::tool::goldAnim(piece, start, land, scaled(kDropFlight), std::move(landed));
    return land;
}

Vec2 plus(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }

// A position counts from the widget's parent, so a nested widget needs its parents' positions
// added, as magicPointTarget does. A missing widget gives (0, 0).
Vec2 widgetPosition(const std::string& path) {
    if (!effect.widget) return {};
    const ui::WidgetPtr widget = kit::need(*effect.widget, path);
    return widget ? widget->position() : Vec2{};
}

// A whole, positive count from the command, or none.
std::optional<double> pointCount(const view::Id& cnt) {
    // None means that no piece is made, so a missing, zero or negative count drops nothing.
    if (!cnt || *cnt <= 0) return std::nullopt;
    return static_cast<double>(*cnt);
}

}  // namespace

// The main and the other offset change places between the two sides. With the player panel at (10,
// 20), a main point of side 1 flies to (156, 55) and the other one to (50, 50). Every side but 2
// uses the player panel, which is why dropMagicPoint refuses other numbers first.
Vec2 magicPointTarget(int64_t team, bool main) {
    if (team == 2) {
        const Vec2 panel = plus(widgetPosition("pvp_info"), widgetPosition("pvp_info/player"));
        return plus(panel, main ? Vec2{40, 30} : Vec2{146, 35});
    }
    return plus(widgetPosition("player"), main ? Vec2{146, 35} : Vec2{40, 30});
}

Answer dropMagicPoint(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::dropMagicPoint>(command);
    const NodePtr field = battleField();
    if (!payload || !field) return Answer::goOn;
    const int64_t team = payload->teamId.value_or(0);
    const auto start = dropStart(payload->roleId);
    if (team != 1 && team != 2) {
        sys::print("magic points: side " + std::to_string(team) +
                   " is neither 1 nor 2; none shown");
        return Answer::goOn;
    }
    if (!start) {
        sys::print("magic points: no fighter on the field for the drop; none shown");
        return Answer::goOn;
    }
    // At most two pieces drop, one for each count, and each carries its whole amount: a count of 5
    // is one point worth 5.
    for (const auto& [count, main] : {std::pair{pointCount(payload->cnt), true},
                                      std::pair{pointCount(payload->cnt2), false}}) {
        if (!count) continue;
        NodePtr point = pieceNode("exp", "magic points");
        const Vec2 land = dropPiece(field, point, *start, 0.95, kPointZ);
        effect.magicPoint.push_back({point, team, *count, main, land});
    }
    return Answer::goOn;
}

Answer collectMagicPoint(view::PlayState&, view::ViewCommand&) {
    std::vector<LyingMagicPoint> lying = std::move(effect.magicPoint);
    effect.magicPoint.clear();
    const NodePtr field = battleField();
    if (lying.empty() || !field || !effect.this_) return Answer::goOn;
    // The panels are redrawn from the teams' records once the last point of this collect is in.
    auto left = std::make_shared<std::size_t>(lying.size());
    for (LyingMagicPoint& lyingPoint : lying) {
        removeNode(lyingPoint.sprite);
        // The lying point is replaced by a new one on the root, where it can fly above the
        // screen's panels. Its place changes from field to root coordinates by adding the field's
        // position: (200, 150) in a field at (0, 100) becomes (200, 250). A scale on the field is
        // not taken into account.
        const Vec2 from = plus(lyingPoint.at, field->position());
        NodePtr point = pieceNode("exp", "magic points");
        point->setScale(1.2);
        point->setPosition(from);
        effect.this_->addChild(point, kFlyingPointZ);
        const std::weak_ptr<platform::engine::Node> weak = point;
        const Vec2 target = magicPointTarget(lyingPoint.team, lyingPoint.main);
        const int64_t team = lyingPoint.team;
        const bool main = lyingPoint.main;
        const double cnt = lyingPoint.cnt;
        effectDelay(collectWait(), [weak, from, target, team, main, cnt, left] {
            const auto node = weak.lock();
            if (!node) return;
            node->runAction(act::scaleTo(scaled(kCollectFlight), 1));
            auto arrived = [weak, team, main, cnt, left] {
                const auto flown = weak.lock();
                if (!flown) return;
                flown->setOpacity(200);
                AudioEngine::playEffect("effect_29");
                // The points are added before the count goes down, so the redraw after the last
                // arrival includes that arrival as well.
                addPlayerSkillPoint(team, main, cnt);
                if (--*left == 0) redrawAllSkillPoints();
                flown->runAction(act::sequence(
                    {act::spawn({act::scaleTo(scaled(0.8), 2), act::fadeOut(scaled(0.8))}),
                     act::callFunc([weak] { removeNode(weak); })}));
            };
            ::scene::tool::goldAnim(node, from, target, scaled(kCollectFlight), arrived,
                                    Vec2{0, kArcHeight});
        });
    }
    return Answer::goOn;
}

Answer dropExp(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::dropExp>(command);
    const NodePtr field = battleField();
    if (!payload || !field) return Answer::goOn;
    const auto start = dropStart(payload->roleid);
    const double exp = payload->exp.value_or(0);
    if (!start || !std::isfinite(exp)) {
        sys::print("experience: no fighter on the field for the drop; none shown");
        return Answer::goOn;
    }
    // Two orbs, the larger first: 5 gives 3 and 2, and 1 gives a single orb.
    const double first = std::ceil(exp / 2);
    for (const double amount : {first, exp - first}) {
        if (amount <= 0) continue;
        NodePtr orb = pieceNode("exp", "experience");
        const Vec2 land = dropPiece(field, orb, *start, 0.95, kPointZ,
                                    [] { AudioEngine::playEffect("system_07"); });
        effect.expList.push_back({orb, amount, land});
    }
    return Answer::goOn;
}

Answer collectExp(view::PlayState&, view::ViewCommand&) {
    std::vector<NodePtr> fighters;
    // Only living fighters with a sprite at places 1 to 3 can receive orbs.
    for (int place = 1; place <= 3; ++place) {
        const auto view = state().Role.find(place);
        if (view != state().Role.end() && view->second && view->second->sprite &&
            !view->second->isDead)
            fighters.push_back(view->second->sprite);
    }
    // This test comes before the list is taken over, so with nobody to receive them the orbs
    // remain listed for a later collect.
    if (fighters.empty() || effect.expList.empty()) return Answer::goOn;  // the orbs stay
    std::vector<LyingOrb> lying = std::move(effect.expList);
    effect.expList.clear();
    std::size_t next = 0;
    for (LyingOrb& orb : lying) {
        if (!orb.sprite) continue;
        // Orbs go round the fighters in turn: five orbs and two fighters make three for the first
        // and two for the second. The target is fixed here and does not follow a fighter that
        // moves later.
        const NodePtr& fighter = fighters[next++ % fighters.size()];
        const Vec2 target = plus(fighter->position(), {30, 20});
        const std::weak_ptr<platform::engine::Node> weak = orb.sprite;
        const Vec2 from = orb.at;
        effectDelay(collectWait(), [weak, from, target] {
            const auto node = weak.lock();
            if (!node) return;
            node->runAction(act::scaleTo(scaled(kCollectFlight), 1));
            ::scene::tool::goldAnim(node, from, target, scaled(kCollectFlight), [weak] {
                AudioEngine::playEffect("system_06");
                removeNode(weak);
            }, Vec2{0, kArcHeight});
        });
    }
    return Answer::goOn;
}

// ---- Gold rain and screen blasts ----------------------------------------------------------------

namespace {

constexpr int kRainCoins = 50;
constexpr double kRainTop = 720;
constexpr double kRainFall = 0.5;
constexpr double kRainCollect = 1.3;   // the coins start for the counter
// The walk does not wait for every coin: starting at 1.3 s, with a wait of up to 1 s and a flight
// of 0.6 s, the last may land at 2.9 s.
constexpr double kRainResume = 2.2;    // the sum shows and the walk resumes
constexpr double kRainFlight = 0.6;
constexpr int kBlasts = 10;
constexpr double kBlastGap = 0.1;
constexpr double kBlastsEnd = 1.5;

void resumeWalk() {
    // Empty after disconnectEffect, in which case a late callback does nothing.
    if (effect.startPlay) effect.startPlay();
}

// One coin of the rain: falls after its own wait, bounces on two small arcs and lies.
NodePtr rainCoin(const NodePtr& field) {
    NodePtr coin = pieceNode("gold", "gold rain");
    coin->setScale(1);
    const Vec2 top{static_cast<double>(platform::engine::random::intIn(0, 640)), kRainTop};
    coin->setPosition(top);
    field->addChild(coin, kCoinZ);
    const Vec2 ground{top.x, static_cast<double>(platform::engine::random::intIn(50, 300))};
    const Vec2 slide{ground.x + platform::engine::random::intIn(0, 100), ground.y};
    const Vec2 rest{slide.x + platform::engine::random::intIn(-50, 50), slide.y};
    const std::weak_ptr<platform::engine::Node> weak = coin;
    // All points of the path are drawn beforehand and copied into the closures, so each bounce
    // starts exactly where the move before it ended.
    effectDelay(collectWait(), [weak, ground, slide, rest] {
        const auto node = weak.lock();
        if (!node) return;
        node->runAction(act::sequence(
            {act::moveTo(scaled(kRainFall), ground), act::callFunc([weak, ground, slide, rest] {
                 AudioEngine::playEffect("system_07");
                 const auto landed = weak.lock();
                 if (!landed) return;
                 ::scene::tool::goldAnim(landed, ground, slide, scaled(0.3), [weak, slide, rest] {
                     if (const auto sliding = weak.lock())
                         ::scene::tool::goldAnim(sliding, slide, rest, scaled(0.2));
                 });
             })}));
    });
    return coin;
}

}  // namespace

// The parts add up to the gold. Above 50 there are 50 equal coins and one more for the remainder:
// 120 gives fifty of 2 and one of 20. Up to 50 there are at most two: 50 gives 1 and 49, and 1
// gives a single coin.
std::vector<int64_t> goldRainCoins(int64_t gold) {
    std::vector<int64_t> coins;
    if (gold <= 0) return coins;
    if (gold > kRainCoins) {
        coins.assign(kRainCoins, gold / kRainCoins);
        if (gold % kRainCoins != 0) coins.push_back(gold % kRainCoins);
    } else {
        coins.push_back(1);
        if (gold - 1 > 0) coins.push_back(gold - 1);
    }
    return coins;
}

Answer goldEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::addGold>(command);
    const double gold = payload ? payload->gold.value_or(0) : 0;
    const NodePtr field = battleField();
    if (!field || !effect.this_) return Answer::goOn;
    // With nothing to rain the answer is goOn: no callback has been queued, so stopping here would
    // leave the walk with nothing to resume it. The isfinite test comes first because whole()
    // needs a finite number.
    if (!std::isfinite(gold) || whole(gold) <= 0) {
        sys::print("gold rain: no gold to rain; going on");
        return Answer::goOn;
    }
    const int64_t total = whole(gold);
    for (const int64_t amount : goldRainCoins(total)) {
        const std::weak_ptr<platform::engine::Node> weak = rainCoin(field);
        effectDelay(kRainCollect, [weak, amount] {
            effectDelay(collectWait(), [weak, amount] {
                const auto node = weak.lock();
                if (!node) return;
                // A coin may still be falling or bouncing: its fall can start as late as 1 s and
                // takes 0.5 s, while collecting begins at 1.3 s. Stopping it first lets the flight
                // start from where it is, without an older move pulling against it.
                node->stopAllActions();
                ::scene::tool::goldAnim(node, node->position(), counterPoint("gold"),
                                        scaled(kRainFlight), [weak, amount] {
                    addOneGold(static_cast<double>(amount));
                    removeNode(weak);
                });
            });
        });
    }
    effectDelay(kRainResume, [total] {
        // Only the sum is shown here; the counter itself is raised by the coins as they land, so
        // adding the total as well would count it twice.
        GoldAllAdded(static_cast<double>(total));
        resumeWalk();
    });
    return Answer::stopAction;
}

Answer bombEffect(view::PlayState&, view::ViewCommand&) {
    // Without a root effectDelay would drop the closing callback and nothing would resume the
    // walk, so the answer has to be goOn.
    if (!effect.this_) return Answer::goOn;
    // The blasts are made after this function has returned, so they and the closing callback share
    // a list on the heap. It holds them weakly, so one that has already gone is simply passed
    // over.
    auto blasts = std::make_shared<std::vector<std::weak_ptr<platform::engine::Node>>>();
    for (int i = 0; i < kBlasts; ++i) {
        // The ten blasts start at 0, 0.1 and so on up to 0.9 s, all before the clean-up at 1.5 s.
        effectDelay(i * kBlastGap, [blasts] {
            if (!effect.this_) return;
            auto blast = platform::engine::ParticleSystem::create("effect/explodingring.plist");
            if (!blast) return;
            const auto& screen = globals::state().Screen;
            blast->setPosition(screen.width / 2 + platform::engine::random::intIn(-320, 320),
                               screen.height * 3 / 4 + platform::engine::random::intIn(-320, 320));
            effect.this_->addChild(blast);
            blasts->push_back(blast);
        });
    }
    effectDelay(kBlastsEnd, [blasts] {
        for (const auto& blast : *blasts) removeNode(blast);
        resumeWalk();
    });
    return Answer::stopAction;
}

// ---- Victory ------------------------------------------------------------------------------------

void winEffect(std::function<void()> callBack) {
    // A screen 960 high puts the word at 700, and two thirds of any extra height are added: 1110
    // gives 800.
    const double y = 700 + (globals::state().Screen.height - 960) * 2 / 3;
    std::vector<LetterEntry> letters;
    for (int i = 1; i <= 4; ++i) {
        letters.push_back({"tvUI/win_0" + std::to_string(i) + ".png",
                           {320 + (i - 2.5) * 100, y}});
    }
    stringEffect(letters, {320, y}, std::move(callBack));
}

Answer VictoryEffect(view::PlayState&, view::ViewCommand&) {
    // The walk stands still after stopAction until winEffect's callback runs. startPlay is read at
    // that moment, so a screen disconnected meanwhile is not called.
    winEffect([] {
        if (effect.startPlay) effect.startPlay();
    });
    return Answer::stopAction;
}

namespace {
// Replaces the whole state, including the counts that disconnectEffect leaves standing.
void resetEffect() { effect = EffectState{}; }
}  // namespace

TAVO_RESET(resetEffect);

}  // namespace battle::scene
