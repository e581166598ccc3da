// The spoils on the battle screen and the info bar's counters; see effect.h.
#include "battle/effect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "battle/scene.h"
#include "battle/sceneEnd.h"
#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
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

// The state every function here shares. connectEffect hands in the scene's root, widget tree and
// play callback; the drop handlers fill the lists of lying pieces and the collect handlers empty
// them; the three counts hold what the info bar shows.
EffectState effect;

// The info bar, or one of its widgets.
ui::WidgetPtr infoWidget(const std::string& name = "") {
    if (!effect.widget) return nullptr;
    return kit::need(*effect.widget, name.empty() ? std::string("info2") : "info2/" + name);
}

// A missing widget skips only the text: the setters store the count before they call this, so
// later additions still start from the right number.
void showCount(const char* label, int64_t count) {
    if (const ui::WidgetPtr widget = infoWidget(label))
        widget->setText("x" + std::to_string(count));
}

// Halves round away from zero: 2.5 gives 3, -2.5 gives -3. llround has no defined result for NaN
// or infinity, so the command handlers test isfinite before an amount gets this far.
int64_t whole(double amount) { return static_cast<int64_t>(std::llround(amount)); }

}  // namespace

EffectState& effectState() { return effect; }

// The tree is kept as a pointer and dereferenced at each widget lookup, so it must stay alive
// until disconnectEffect clears it.
void connectEffect(const NodePtr& root, ::scene::tool::WidgetDesc* tree,
                   std::function<void()> startPlay) {
    effect.this_ = root;
    effect.widget = tree;
    effect.startPlay = std::move(startPlay);
}

// Drops the scene's nodes and callback but leaves the three counts as they are; only resetEffect
// zeroes those. Afterwards infoWidget, battleField and effectDelay find nothing and do nothing.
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

// Each coin's amount is rounded by itself before it is added, not the sum of the coins.
void addOneGold(double num) {
    AudioEngine::playEffect("system_06");
    setGoldCnt(effect.goldCnt + whole(num));
}

void addOneExp(double num) {
    AudioEngine::playEffect("system_06");
    setExpCnt(effect.expCnt + whole(num));
}

void addOneBox() { setBoxCnt(effect.boxCnt + 1); }

// The x adds the icon's place to the bar's, a missing widget counting 0. The y follows the screen
// height alone: 960 gives 720 - 88 - 25 = 607, and 1136 gives 695.
Vec2 counterPoint(const char* icon) {
    double x = 0;
    if (const ui::WidgetPtr info = infoWidget()) x += info->position().x;
    if (const ui::WidgetPtr picture = infoWidget(icon)) x += picture->position().x;
    const double height = globals::state().Screen.height;
    return {x, 720 - (1136 - height) / 2 - 25};
}

// Takes unscaled seconds and scales them here, so callers must not scale first. A negative or NaN
// wait becomes 0. The wait runs as an action of the root node; with no root, fn is dropped without
// being called.
void effectDelay(double seconds, std::function<void()> fn) {
    if (!effect.this_) return;
    const double wait = scaled(std::max(0.0, std::isnan(seconds) ? 0.0 : seconds));
    effect.this_->runAction(act::sequence({act::delay(wait), act::callFunc(std::move(fn))}));
}

// ---- Coins and boxes ----------------------------------------------------------------------------

namespace {

constexpr double kDropFlight = 0.4;
// Above kBoxZ, so coins lie over boxes on the same field.
constexpr int kCoinZ = 2;
constexpr int kBoxZ = 1;
constexpr std::size_t kMostLyingCoins = 10;  // one more and they are collected at once
constexpr int kBoxPlace = 15;                // where a box without its fighter falls

NodePtr battleField() {
    if (!effect.widget) return nullptr;
    return kit::need(*effect.widget, "battle_scene");
}

// Where a drop of the fighter starts: its place on the field, lowered by 50.
std::optional<Vec2> dropStart(const view::Id& roleid) {
    if (!roleid) return std::nullopt;
    State& s = state();
    // Two lookups: the fighter's id gives its place, and the place gives the view standing there.
    // A miss in either, or a view without a sprite, returns nothing: addGoldNoMove then shows no
    // coin, while dropItem falls back to kBoxPlace.
    const auto slot = s.playerToPostion.find(*roleid);
    if (slot == s.playerToPostion.end()) return std::nullopt;
    const auto view = s.Role.find(slot->second);
    if (view == s.Role.end() || !view->second || !view->second->sprite) return std::nullopt;
    const Vec2 at = view->second->sprite->position();
    return Vec2{at.x, at.y - 50};
}

Vec2 landing(Vec2 start) {
    return {start.x + platform::engine::random::intIn(-100, 100),
            start.y + platform::engine::random::intIn(-50, 50)};
}

// The wait before one piece of a collect starts its flight.
double collectWait() { return platform::engine::random::realIn(0.001, 1); }

// The locked pointer keeps the node alive through both calls, even when its parent held the last
// other reference. A node already gone is passed over.
void removeNode(const std::weak_ptr<platform::engine::Node>& weak) {
    if (const auto node = weak.lock()) {
        node->stopAllActions();
        node->removeFromParent();
    }
}

void dropCoin(const NodePtr& field, Vec2 start, double gold) {
    if (!platform::engine::armatureRegistry().isRegistered("gold")) {
        sys::print("coins: the gold armature is not loaded; the coin counts without showing");
    }
    // Without the armature an empty node takes the coin's place, so the flight, the list entry and
    // the later counting work unchanged.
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
    // The landing point is stored because the collect flight starts from it, rather than from
    // wherever the sprite is at that time.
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
    // Splits the gold into two coins with the larger half first: 7 gives 4 and 3. For 1 the second
    // half is 0 and the loop skips it, so a single coin falls.
    const double first = std::ceil(num / 2);
    for (const double gold : {first, num - first}) {
        if (gold > 0) dropCoin(field, *start, gold);
    }
    if (effect.goldList.size() > kMostLyingCoins) collectAllGold();
    return Answer::goOn;
}

Answer collectGold(view::PlayState&, view::ViewCommand&) {
    collectAllGold();
    return Answer::goOn;
}

void collectAllGold() {
    // The list is taken over and emptied before any flight is scheduled, so a second collect
    // cannot pick up the same coins, and coins dropped meanwhile start a new list.
    std::vector<LyingCoin> lying = std::move(effect.goldList);
    effect.goldList.clear();
    const Vec2 target = counterPoint("gold");
    for (LyingCoin& coin : lying) {
        if (!coin.sprite) continue;
        const std::weak_ptr<platform::engine::Node> weak = coin.sprite;
        const double gold = coin.gold;
        const Vec2 from = coin.at;
        effectDelay(collectWait(), [weak, gold, from, target] {
            const auto node = weak.lock();
            if (!node) return;
            node->runAction(act::scaleTo(scaled(1), 1));
            ::scene::tool::goldAnim(node, from, target, scaled(0.8), [weak, gold] {
                // The counter rises as each coin arrives, not when the collect begins. The
                // callback holds the node weakly, so a waiting flight does not keep a removed coin
                // alive.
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
    // Unlike gold, a box still falls when its fighter is not found, from the fixed place
    // kBoxPlace.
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
            // The order matters: the box reaches the counter, the count goes up, then the box
            // grows and fades, and only then is it removed.
            node->runAction(act::sequence(
                {act::moveTo(scaled(1), target), act::callFunc([] { addOneBox(); }),
                 act::spawn({act::scaleTo(scaled(0.5), 1), act::fadeOut(scaled(0.5))}),
                 act::callFunc([weak] { removeNode(weak); })}));
        });
    }
    // Whatever the flights showed, the counter ends at the battle's drop count.
    effectDelay(2, [] {
        // Two seconds cover the longest wait of 1 s plus the 1 s flight. The value is set, not
        // added, so it replaces whatever addOneBox had counted; without a battle the count stays.
        if (const auto& bf = state().bf) setBoxCnt(static_cast<int64_t>(bf->drop.item.size()));
    });
    return Answer::goOn;
}

// ---- The sum rising into a counter --------------------------------------------------------------

namespace {
// A label starts 50 below the counter, rises to it in 1 s, stays 1 s and goes. It is a child of
// the root, hence the sum of the bar's and the counter's positions. A negative sum brings its own
// minus sign, so only the plus is added by hand.
void allAdded(const char* label, double num) {
    const ui::WidgetPtr counter = infoWidget(label);
    const ui::WidgetPtr info = infoWidget();
    if (!counter || !info || !effect.this_) return;
    const std::string text =
        num >= 0 ? "+" + std::to_string(whole(num)) : std::to_string(whole(num));
    auto copy = ui::Label::create(text);
    const Vec2 home{info->position().x + counter->position().x,
                    info->position().y + counter->position().y};
    copy->setPosition({home.x, home.y - 50});
    effect.this_->addChild(copy, counter->localZOrder());
    const std::weak_ptr<platform::engine::Node> weak = copy;
    copy->runAction(act::sequence({act::moveTo(scaled(1), home), act::delay(scaled(1)),
                                   act::callFunc([weak] { removeNode(weak); })}));
}
}  // namespace

// Shows the rising sum only; the count itself does not change here, so goldChangeEffect calls
// setGoldCnt as well.
void GoldAllAdded(double num) { allAdded("gold_num", num); }
void ExpAllAdded(double num) { allAdded("exp_num", num); }

Answer goldChangeEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::goldChangeEffect>(command);
    const double gold = payload ? payload->gold.value_or(0) : 0;
    if (!std::isfinite(gold)) return Answer::goOn;
    GoldAllAdded(gold);
    setGoldCnt(effect.goldCnt + whole(gold));
    return Answer::goOn;
}

// ---- Victory ------------------------------------------------------------------------------------

void winEffect(std::function<void()> callBack) {
    // A height of 960 puts the letters at 700; each 3 units more raise them by 2.
    const double y = 700 + (globals::state().Screen.height - 960) * 2 / 3;
    std::vector<LetterEntry> letters;
    for (int i = 1; i <= 4; ++i) {
        // The offset from 2.5 centres the four letters on x 320: they stand at 170, 270, 370 and
        // 470.
        letters.push_back({"tvUI/win_0" + std::to_string(i) + ".png",
                           {320 + (i - 2.5) * 100, y}});
    }
    stringEffect(letters, {320, y}, std::move(callBack));
}

// Stops the play list while the letters show; their callback starts it again. startPlay is looked
// up when the callback runs, so after disconnectEffect nothing is called.
Answer VictoryEffect(view::PlayState&, view::ViewCommand&) {
    winEffect([] {
        if (effect.startPlay) effect.startPlay();
    });
    return Answer::stopAction;
}

namespace {
void resetEffect() { effect = EffectState{}; }
}  // namespace

TAVO_RESET(resetEffect);

}  // namespace battle::scene
