/*
 * Shows a popup with a configured number and two buttons, one that closes it and one that joins a
 * room picked at random from a configured id list. create() puts up the box, bounces its panel
 * into place and starts a timer that darkens the background; both buttons end in exit(), which
 * stops the timer before the box goes down. A single State holds the tree, root and timers, so
 * opening again first closes the earlier popup.
 */
#include "scene/contacts.h"
#include "platform/resets.h"

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/listtext.h"
#include "common/template/templateRow.h"
#include "logic/interface.h"
#include "logic/roomAction.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/host/host.h"
#include "scene/alert.h"
#include "scene/kit.h"

namespace scene::contacts {
namespace {

namespace core = common::system::core;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using engine::NodePtr;
using tool::WidgetDesc;

// The panel starts at a tenth of its height, overshoots to 1.3 times in 0.1 s, then settles at 1
// within 0.01 s.
constexpr double kSquash = 0.1;
constexpr double kStretch = 1.3;
constexpr double kStretchSeconds = 0.1;
constexpr double kSettleSeconds = 0.01;
constexpr double kEaseRate = 2;

struct State {
    WidgetDesc widget;
    NodePtr root;
    std::optional<engine::TimerHandle> fade;
    std::optional<engine::TimerHandle> noEntrance;  // the shared box takedown's slot
};

State& state() {
    static State s;
    return s;
}

// The popup's entry among the running scene's popups: the scene's end closes it.
sceneManager::SubSceneModule& popupEntry() {
    // Static because putting up and taking down must be given the same entry.
    static sceneManager::SubSceneModule module;
    if (!module.exit) module.exit = [] { exit(); };
    return module;
}

// May be called with no timer running, so exit() needs no check of its own.
void stopFade() {
    State& s = state();
    if (s.fade) core::unSchedule(*s.fade);
    s.fade.reset();
}

WidgetDesc treeOf() {
    WidgetDesc enter = WidgetDesc::of("Button").func(backList::makeHandler(onEnterRoom));
    enter.add("label", WidgetDesc::of("Label"));
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("title", WidgetDesc::of("Label"))
        .add("qq", WidgetDesc::of("Label"))
        .add("qqnum", WidgetDesc::of("Label"))
        .add("ok_btn", WidgetDesc::of("Button").func(backList::makeHandler(onExit)))
        .add("enter_btn", enter);
    return WidgetDesc::root().add("result_layout", panel);
}

// The background rises from 0.2 s to 125 at 0.5 s after opening, on the host's clock.
void startFade(const std::shared_ptr<ui::Layout>& background) {
    State& s = state();
    background->setBackgroundOpacity(0);
    const double start = platform::host::C_CLOCK();
    // Held weakly so the timer does not keep the layout alive; a tick that finds it gone ends the
    // timer.
    const std::weak_ptr<ui::Layout> weak = background;
    s.fade = core::schedule(
        [weak, start](double) {
            const std::shared_ptr<ui::Layout> layout = weak.lock();
            if (!layout) {
                stopFade();
                return;
            }
            const double elapsed = platform::host::C_CLOCK() - start - kFadeWait;
            if (elapsed <= 0) return;
            // Capped at 1 so a late tick cannot overshoot. At 0.35 s after opening, elapsed is
            // 0.15 of 0.3 s, the share 0.5 and the opacity 62.5.
            const double share = std::min(elapsed / kFadeSeconds, 1.0);
            layout->setBackgroundOpacity(kFadeOpacity * share);
            if (share >= 1) stopFade();
        },
        0);
}

}  // namespace

NodePtr create() {
    // Runs before the tree is replaced, since the takedown needs the old root and description. An
    // open popup is therefore closed even when the scene has no root and null is returned.
    exit();
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    State& s = state();
    s.widget = treeOf();
    s.root = alert::putUp("tavo/contacts", "contacts", s.widget, popupEntry(), kDepth);
    const globals::ScreenSize screen = globals::state().Screen;
    if (const ui::WidgetPtr panel = kit::need(s.widget, "result_layout")) {
        // Anchored at its middle, so the vertical stretch spreads equally up and down around the
        // screen's centre.
        panel->setAnchorPoint(0.5, 0.5);
        panel->setPosition(screen.width / 2, screen.height / 2);
        panel->setScale(1, kSquash);
        panel->runAction(action::sequence(
            {action::easeOut(action::scaleTo(kStretchSeconds, 1, kStretch), kEaseRate),
             action::scaleTo(kSettleSeconds, 1, 1)}));
    }
    if (const ui::WidgetPtr number = kit::need(s.widget, "result_layout/qqnum"))
        number->setText(deploy::setting(kGroupNumberSetting).value_or(""));
    AudioEngine::playEffect("system_13");
    // A root that is not a Layout gets no fade; the popup still opens.
    if (const auto background = std::dynamic_pointer_cast<ui::Layout>(s.widget.obj))
        startFade(background);
    return s.root;
}

void exit() {
    State& s = state();
    stopFade();
    alert::takeDown(s.root, s.widget, s.noEntrance, popupEntry());
}

void onExit(const backList::TouchArgs& args) {
    if (args.event != "releaseUp") return;
    AudioEngine::playEffect("system_08");
    exit();
}

void onEnterRoom(const backList::TouchArgs& args) {
    if (args.event != "releaseUp") return;
    const std::vector<std::int64_t> ids = guideCharIds(globals::state().GUIDE_CHAR_ID);
    // With no usable id nothing is joined, yet the popup still closes. The check also keeps the
    // upper bound below from becoming -1.
    if (!ids.empty()) {
        const int at = engine::random::intIn(0, static_cast<int>(ids.size()) - 1);
        logic::roomAction::join(ids[static_cast<std::size_t>(at)]);
    }
    exit();
}

// Accepts comma-separated text or a single number; any other type gives an empty list. "12,x,0,7"
// yields 12 and 7, printing a notice for x and for 0, while empty entries are skipped silently.
// Order and duplicates are kept, so an id listed twice is twice as likely to be picked.
std::vector<std::int64_t> guideCharIds(const Json& value) {
    std::vector<std::string> entries;
    if (value.is_string()) {
        entries = common::template_::listtext::split(value.get<std::string>(), ',');
    } else if (value.is_number()) {
        entries.push_back(value.dump());
    }
    std::vector<std::int64_t> ids;
    for (const std::string& entry : entries) {
        const std::optional<std::int64_t> id = common::template_::wholeNumber(Json(entry));
        if (id && *id > 0) {
            ids.push_back(*id);
        } else if (!entry.empty()) {
            core::print("contacts: guide character id", entry, "is not a whole positive number");
        }
    }
    return ids;
}

NodePtr this_() { return state().root; }
WidgetDesc& widget() { return state().widget; }
bool fadeRunning() { return state().fade.has_value(); }

void reset() {
    // Must come before the state is replaced, which would lose the handles needed to stop the
    // timer and take down the box.
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::contacts
