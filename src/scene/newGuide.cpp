/*
 * Alternates animation and taps: playSegment starts movement k, the armature's Complete event
 * leads to segmentDone, and that either waits for a tap that plays k + 1 or, after the last
 * segment, opens the story with loginAgain as its continuation. All steps share one static state,
 * in which at most one of `playing` and `waiting` is set. Each step checks its own field first, so
 * a late event or second tap changes nothing. create installs the movement callback before it
 * starts segment 0, and exit invalidates that callback.
 */
#include "scene/newGuide.h"

#include <memory>
#include <string>
#include <utility>

#include "client/globals.h"
#include "common/system/core.h"
#include "logic/interface.h"
#include "logic/setting.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/guidePlot.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::newGuide {

namespace {

namespace engine = platform::engine;
namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
namespace sys = common::system::core;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/newGuide";
constexpr double kBob = 10;
constexpr double kBobSeconds = 0.3;

// Where the arrow points after segments 0 to 3, in design units of a 960 high screen.
struct ArrowPlace {
    double x;
    double y;
};
// Indexed by the finished segment. segmentDone waits only while k + 1 < kSegments, so k is 3 at
// most; a sixth segment would need a fifth entry.
constexpr ArrowPlace kArrow[] = {{150, 600}, {300, 440}, {300, 600}, {300, 520}};

struct IntroState {
    NodePtr this_;
    WidgetDesc widget;
    engine::ArmaturePtr armature;
    std::optional<int> playing;
    std::optional<int> waiting;
    // Raised by exit. The movement callback keeps the value it was created under and drops events
    // once the two differ.
    std::uint64_t generation = 0;
};

IntroState& state() {
    static IntroState s;
    return s;
}

bool live() { return state().this_ && state().this_->isRunning(); }

ui::WidgetPtr need(std::string_view path) { return kit::need(state().widget, path); }

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("panel", WidgetDesc::of("Layout").add("img", WidgetDesc::of("ImageView")));
    return root;
}

void playSegment(int k);

// The story's end: the saved token logs the new character in again.
void loginAgain() {
    const std::string token = logic::setting::value("loginToken").value_or("");
    if (token.empty()) sys::print("newGuide: no saved login token; the login will be refused");
    // The call is made even with an empty token, so the story's end still leads to a login
    // attempt.
    sys::call(logic::interface::literal::loginWithToken, token);
}

void waitForTap(int k) {
    IntroState& s = state();
    s.waiting = k;
    const double height = globals::state().Screen.height;
    // Only y is scaled: on a 1136 high screen, 600 becomes 600 * 1136 / 960 = 710, while x stays
    // as listed.
    const ArrowPlace place{kArrow[k].x, kArrow[k].y * height / 960};
    if (const ui::WidgetPtr img = need("panel/img")) {
        img->stopAllActions();
        img->setPosition(place.x, place.y);
        img->setVisible(true);
        img->runAction(action::repeatForever(
            action::sequence({action::moveTo(kBobSeconds, {place.x, place.y + kBob}),
                              action::moveTo(kBobSeconds, {place.x, place.y - kBob})})));
    }
    if (const ui::WidgetPtr surface = need("panel")) {
        surface->setTouchEnabled(true);
        surface->addTouchEventListener([k](ui::TouchEvent event, const ui::Touch&) {
            // playSegment clears `waiting`, so a second release for the same k no longer matches
            // and cannot skip a segment.
            if (event == ui::TouchEvent::releaseUp && state().waiting == k) playSegment(k + 1);
        });
    }
}

void segmentDone(int k) {
    IntroState& s = state();
    // An empty `playing` also differs from k, so a repeated completion stops here.
    if (s.playing != k) return;
    s.playing.reset();
    if (k + 1 < kSegments) {
        waitForTap(k);
        return;
    }
    guidePlot::create(loginAgain);
}

void playSegment(int k) {
    IntroState& s = state();
    s.waiting.reset();
    // Taps do nothing while a segment plays.
    if (const ui::WidgetPtr img = need("panel/img")) {
        img->stopAllActions();
        img->setVisible(false);
    }
    if (const ui::WidgetPtr surface = need("panel")) {
        surface->setTouchEnabled(false);
        surface->addTouchEventListener(nullptr);
    }
    if (!s.armature) {
        sys::print("newGuide: no armature", kArmature, "; segment", k, "ends at once");
        // Set although nothing plays, because segmentDone returns at once unless `playing` equals
        // k. The player can then still tap through to the story without the animation.
        s.playing = k;
        segmentDone(k);
        return;
    }
    s.playing = k;
    s.armature->getAnimation().playWithIndex(k, 0);
}

}  // namespace

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/newGuide";
    module.create = create;
    module.exit = exit;
    return module;
}

NodePtr create() {
    IntroState& s = state();
    if (s.this_) exit();
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget);
    const globals::ScreenSize& screen = globals::state().Screen;
    if (const ui::WidgetPtr surface = need("panel")) {
        // The panel covers the whole screen, so the tap is not confined to the arrow's spot.
        surface->setContentSize(screen.width, screen.height);
    }
    tool::loadAnim(kArmature);
    s.armature = engine::Armature::create(kArmature);
    if (s.armature) {
        s.armature->setPosition(screen.width / 2, screen.height / 2);
        if (const ui::WidgetPtr surface = need("panel")) surface->addChild(s.armature);
        const std::uint64_t generation = s.generation;
        s.armature->getAnimation().setMovementEventCallFunc(
            [generation](engine::Armature& armature, engine::MovementEventType type,
                         const std::string&) {
                IntroState& st = state();
                if (type != engine::MovementEventType::Complete || st.generation != generation ||
                    !live() || !st.playing) {
                    return;
                }
                (void)armature;
                // Passed by value, so k survives segmentDone clearing `playing`.
                segmentDone(*st.playing);
            });
    }
    playSegment(0);
    return s.this_;
}

void exit() {
    IntroState& s = state();
    // Raised before the teardown, so a movement event arriving during it is already ignored.
    ++s.generation;
    tool::unLoadAnim(kArmature);
    tool::cleanWidgetRef(s.widget);
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    s.widget = WidgetDesc{};
    s.armature = nullptr;
    s.playing.reset();
    s.waiting.reset();
}

NodePtr root() { return state().this_; }
std::optional<int> segmentPlaying() { return state().playing; }
std::optional<int> waitingAfter() { return state().waiting; }
ui::WidgetPtr arrow() { return need("panel/img"); }
ui::WidgetPtr panel() { return need("panel"); }
engine::ArmaturePtr armature() { return state().armature; }

void reset() {
    IntroState& s = state();
    s = IntroState{};
}

TAVO_RESET(reset);

}  // namespace scene::newGuide
