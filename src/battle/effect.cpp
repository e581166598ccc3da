// The spoils on the battle screen and the info bar's counters; see effect.h.
#include "battle/effect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "battle/scene.h"
#include "client/AudioEngine.h"
#include "client/globals.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/kit.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace kit = ::scene::kit;
namespace ui = platform::engine::ui;
using platform::engine::Vec2;

EffectState effect;

// The info bar, or one of its widgets.
ui::WidgetPtr infoWidget(const std::string& name = "") {
    if (!effect.widget) return nullptr;
    return kit::need(*effect.widget, name.empty() ? std::string("info2") : "info2/" + name);
}

void showCount(const char* label, int64_t count) {
    if (const ui::WidgetPtr widget = infoWidget(label))
        widget->setText("x" + std::to_string(count));
}

int64_t whole(double amount) { return static_cast<int64_t>(std::llround(amount)); }

}  // namespace

EffectState& effectState() { return effect; }

void connectEffect(const NodePtr& root, ::scene::tool::WidgetDesc* tree,
                   std::function<void()> startPlay) {
    effect.this_ = root;
    effect.widget = tree;
    effect.startPlay = std::move(startPlay);
}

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

Vec2 counterPoint(const char* icon) {
    double x = 0;
    if (const ui::WidgetPtr info = infoWidget()) x += info->position().x;
    if (const ui::WidgetPtr picture = infoWidget(icon)) x += picture->position().x;
    const double height = globals::state().Screen.height;
    return {x, 720 - (1136 - height) / 2 - 25};
}

void effectDelay(double seconds, std::function<void()> fn) {
    if (!effect.this_) return;
    const double wait = scaled(std::max(0.0, std::isnan(seconds) ? 0.0 : seconds));
    effect.this_->runAction(act::sequence({act::delay(wait), act::callFunc(std::move(fn))}));
}

namespace {
void resetEffect() { effect = EffectState{}; }
}  // namespace

TAVO_RESET(resetEffect);

}  // namespace battle::scene
