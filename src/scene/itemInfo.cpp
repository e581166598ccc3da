/*
 * Shows a one-button explanation popup for a key found in a fixed table. create() closes an open
 * popup, looks the key up, puts the tree on the running scene, fills in the texts and starts the
 * entrance. The entrance uses two mechanisms, a clock-driven timer for the backdrop and engine
 * actions for the panel, and only the timer has to be stopped by hand. The single State is shared
 * by all functions, and exit() is the common way out for the button, the scene's module and
 * reset().
 */
#include "scene/itemInfo.h"

#include <vector>

#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/host/host.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/kit.h"

namespace scene::itemInfo {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using tool::WidgetDesc;

constexpr int kDepth = 31;
constexpr double kBackdropOpacity = 125;

// Built once and never changed, so the pointers entryOf() hands out, one of which the state keeps,
// stay valid.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        {"exp", "神力",
         "神力是击败魔物后获得的能量，用于使者升级，神力会暂存于神力收集装置内，达到上限则不在提升"
         "。"},
        {"gold", "金币",
         "游戏世界内通用的货币，强化幻神、招募使者都需要使用金币，总之是多多益善啦！金币可以通过冒"
         "险、贩卖材料等途径获得。"},
        {"name", "魅力",
         "使者的魅力级别，从低到高分为F E D C B A S "
         "SS八个等级，魅力等级越高使者潜力越大，可以通过送礼、机缘灯等途径获得。"},
        {"diam", "钻石",
         "使用现实货币购买的硬通货，美美的钻石可以在游戏内购买各种稀有道具。常备身边会有一种莫名的"
         "成就感！"},
        {"battle", "竞技点", "玩家参与使者竞技赛所需要消耗的竞技点，每小时恢复1点。"},
        {"jiyuan", "机缘点", "玩家参与机缘配对所需要消耗的机缘点，次日0点补满。"},
        {"active", "体力",
         "活力是使者行动所需要的体能，进行冒险等操作时都会消耗，活力没10分钟恢复10点。可以通过特殊"
         "饮品恢复。"},
        {"lv", "等级",
         "玩家在游戏世界内的冒险级别，等级提升后可以提升神力装置的容量，增加活力上限值，并开放更多"
         "游戏功能。"},
    };
    return table;
}

WidgetDesc treeOf() {
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel
        .add("ok_btn", WidgetDesc::of("Button").noStroke().func(kit::onReleaseWith(
                           [](const backList::TouchArgs& args) { onOk(args.event); })))
        .add("name", WidgetDesc::of("Label"))
        .add("label", WidgetDesc::of("Label"));
    return WidgetDesc::root().add("layout", WidgetDesc::of("Layout")).add("alert_bg", panel);
}

// Called by the timer on its last step. Dropping the handle too keeps exit() from passing on a
// timer that has already been stopped.
void stopBackdrop() {
    State& s = state();
    if (s.backdropTimer) core::unSchedule(*s.backdropTimer);
    s.backdropTimer.reset();
}

}  // namespace

// A linear search with an exact match; an unknown key answers null, which create() prints and
// refuses.
const Entry* entryOf(std::string_view key) {
    for (const Entry& e : entries()) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

State& state() {
    static State s;
    return s;
}

platform::engine::NodePtr create(const std::string& key) {
    State& s = state();
    // Runs before the key is checked, so even an unknown key closes the popup that is open.
    exit();
    const Entry* entry = entryOf(key);
    if (!entry) {
        core::print("itemInfo: no explanation for", key);
        return nullptr;
    }
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    s.entry = entry;
    s.widget = treeOf();
    // The module's exit is set before putUp receives the module, which gives the scene a way to
    // close the popup.
    s.module.exit = [] { exit(); };
    s.this_ = alert::putUp("tavo/itemInfo", "scene/itemInfo", s.widget, s.module, kDepth);
    // Has to follow putUp, since the description's obj is used here to stretch the loaded
    // backdrop.
    if (const WidgetDesc* layout = s.widget.at("layout")) alert::coverScreen(layout->obj);
    if (const ui::WidgetPtr ok = kit::need(s.widget, "alert_bg/ok_btn")) ok->setText("确认");
    if (const ui::WidgetPtr name = kit::need(s.widget, "alert_bg/name")) name->setText(entry->name);
    if (const ui::WidgetPtr label = kit::need(s.widget, "alert_bg/label"))
        label->setText(entry->text);
    onEnter();
    return s.this_;
}

void onEnter() {
    State& s = state();
    if (const auto backdrop = kit::needAs<ui::Layout>(s.widget, "layout")) {
        backdrop->setBackgroundOpacity(0);
        const double opened = platform::host::C_CLOCK();
        // The timer holds the backdrop weakly, so it does not keep a removed popup alive, and it
        // stops itself once the backdrop is gone.
        const std::weak_ptr<ui::Layout> weak = backdrop;
        s.backdropTimer = core::schedule(
            [weak, opened](double) {
                const auto held = weak.lock();
                const double t = platform::host::C_CLOCK() - opened;
                // The last step sets the full value outright, because a tick rarely falls on
                // exactly 0.5 s and the ramp would otherwise end short or overshoot.
                if (!held || t >= 0.5) {
                    if (held) held->setBackgroundOpacity(kBackdropOpacity);
                    stopBackdrop();
                    return;
                }
                // A linear ramp over 0.3 s after a 0.2 s delay. At t = 0.35 the opacity is 125 *
                // 0.15 / 0.3 = 62.5; up to 0.2 s it stays at the 0 set above.
                if (t > 0.2) held->setBackgroundOpacity(kBackdropOpacity * (t - 0.2) / 0.3);
            },
            0);
    }
    if (const ui::WidgetPtr panel = kit::need(s.widget, "alert_bg")) {
        panel->setScale(0.5);
        panel->setOpacity(220);
        // The fade and the growth run together, and the short shrink back to normal size follows
        // only when both are done, 0.17 s in all.
        panel->runAction(action::sequence({
            action::spawn({action::fadeIn(0.15), action::scaleTo(0.15, 1.2)}),
            action::scaleTo(0.02, 1),
        }));
    }
}

void onExit() {}

void exit() {
    State& s = state();
    // While closed this returns early and leaves the two callbacks alone, so one set before
    // create() still applies to the popup that opens.
    if (!s.this_) return;
    // The handle moves to a local first, so the state no longer names the timer when takeDown
    // receives it.
    std::optional<platform::engine::TimerHandle> timer = s.backdropTimer;
    s.backdropTimer.reset();
    alert::takeDown(s.this_, s.widget, timer, s.module);
    s.entry = nullptr;
    s.okFunc = nullptr;
    s.cancelFunc = nullptr;
}

void onOk(const std::string& event) {
    if (event != "releaseUp") return;
    // The callback comes before exit(), because exit() clears it. If the callback has already
    // closed the popup, the exit() below finds nothing to do.
    if (state().okFunc) state().okFunc();
    exit();
}

void onCancel(const std::string& event) {
    if (event != "releaseUp") return;
    if (state().cancelFunc) state().cancelFunc();
    exit();
}

void reset() {
    // Takes the root and the timer down before the state that names them is replaced.
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::itemInfo
