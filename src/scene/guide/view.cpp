/*
 * Loads one group's teaching pages, puts a panel for them on the running scene and walks the
 * player through to its close. The functions here share a single static state: create fills it,
 * showPage and its helpers move it from page to page, and release empties it. Taps lead to
 * onRight, onLeft or onExit; onExit only plays the leaving animation, and exit then does the real
 * closing. Delayed steps are wrapped by guarded, so they do nothing once their panel is gone. The
 * page's illustration, the arrow and the permission to close are tied together through the set of
 * illustrations already played.
 */
#include "scene/guide/view.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/teaching.h"
#include "common/template/gamedata.h"
#include "scene/guide/core.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace guide::view {

namespace {

namespace engine = platform::engine;
namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
namespace sys = common::system::core;
namespace kit = scene::kit;
namespace tool = scene::tool;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/guide";
constexpr const char* kBackdrop = "Image_12";
constexpr double kSlide = 670;            // the panel comes from the right and leaves to the left
constexpr double kBackdropOpacity = 200;
constexpr double kCloseShade = 125;

struct Page {
    std::string name;
    std::string courseRes;
    int64_t pngNum = 0;
    std::string img;
    std::string content;
    std::string sound;
};

// The weak pointers leave ownership of the nodes to the scene tree, so open can still be true
// after the layer has died; live() tells the two apart. The closing flag is set by onExit and
// stops further taps during the slide out.
struct PanelState {
    bool open = false;
    std::uint64_t generation = 0;  // which panel a delayed step belongs to
    long long group = 0;
    std::vector<Page> pages;  // by pageId, from 1
    int page = 0;
    std::function<void()> func;
    std::weak_ptr<ui::Layout> layer;
    WidgetDesc widget;
    std::weak_ptr<engine::Armature> shown;
    std::string shownRes;
    std::set<std::string> played;  // illustrations that played through once in this panel
    bool canClose = true;
    bool closing = false;
    std::string text;      // in the bubble now
    std::string pageText;  // the page's own, which a passing text gives way back to
    std::unique_ptr<kit::ScreenLife> life;
    engine::TimerHandle backdropFade = 0;
    engine::TimerHandle tip = 0;
};

PanelState& state() {
    static PanelState s;
    return s;
}

// Made on first use. release() ends it but keeps the object for the next panel; only reset() drops
// it.
kit::ScreenLife& life() {
    if (!state().life) state().life = std::make_unique<kit::ScreenLife>();
    return *state().life;
}

// True only while the panel is open and its layer still exists and runs. A replaced scene makes
// this false without open being cleared, which create handles as its own case.
bool live() {
    const PanelState& s = state();
    if (!s.open) return false;
    const auto layer = s.layer.lock();
    return layer && layer->isRunning();
}

// A step of the panel that is still current: the panel it was started for is open and shown.
std::function<void()> guarded(std::function<void()> step) {
    // The generation is read when the step is wrapped, not when it runs. release() raises it, so a
    // step wrapped for generation 4 does nothing once generation 5 begins, even if another panel
    // is open by then.
    const std::uint64_t generation = state().generation;
    return [generation, step = std::move(step)] {
        if (state().generation == generation && live() && step) step();
    };
}

// The tree names the widgets that later code looks up by path, so renaming a node here means
// changing the need() calls too. Taps on "left" and "skip" are bound here; "right" gets its
// listener in create.
WidgetDesc treeOf() {
    WidgetDesc panel = WidgetDesc::of("Layout");
    panel.add("text_bg", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")))
        .add("image", WidgetDesc::of("ImageView")
                          .add("breast", WidgetDesc::of("ImageView"))
                          .add("eye", WidgetDesc::of("ImageView")))
        .add("talk", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")))
        .add("anim", WidgetDesc::of("Layout"))
        .add("left", WidgetDesc::of("Label").func(kit::onRelease(onLeft)))
        .add("right", WidgetDesc::of("ImageView"))
        .add("skip", WidgetDesc::of("Label").func(kit::onRelease(onExit)));
    WidgetDesc root = WidgetDesc::root();
    root.add("panel", std::move(panel));
    return root;
}

ui::WidgetPtr need(std::string_view path) { return kit::need(state().widget, path); }

// Not part of the bound tree, so it is searched for by node name under the layer; null once the
// layer is gone.
ui::WidgetPtr backdrop() {
    const auto layer = state().layer.lock();
    return layer ? kit::findDescendant(layer, kBackdrop) : nullptr;
}

// Each distinct illustration of the group once, with the sheet count of its first page.
std::vector<std::pair<std::string, int64_t>> illustrations() {
    std::vector<std::pair<std::string, int64_t>> out;
    for (const Page& page : state().pages) {
        // The prefix must match the one showIllustration uses to create the armature, or the
        // loaded name and the created name differ.
        const std::string name = "new_" + page.courseRes;
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const auto& entry) { return entry.first == name; });
        if (!seen) out.emplace_back(name, page.pngNum);
    }
    return out;
}

void startPulse() {
    const ui::WidgetPtr arrow = need("panel/right");
    if (!arrow) return;
    // Clearing the old actions first keeps repeated calls from stacking pulses. One cycle takes
    // 2.5 s: 1 in, 1 out, 0.5 dark.
    arrow->stopAllActions();
    arrow->setOpacity(0);
    arrow->runAction(action::repeatForever(
        action::sequence({action::fadeIn(1), action::fadeOut(1), action::delay(0.5)})));
}

// The arrow waits while an illustration plays through for the first time; so does the close.
void holdArrow() {
    // Only the close is blocked. The layer still takes taps, so the player can leaf on from an
    // earlier page while its illustration is playing.
    state().canClose = false;
    if (const ui::WidgetPtr arrow = need("panel/right")) {
        arrow->stopAllActions();
        arrow->setVisible(false);
        arrow->setTouchEnabled(false);
    }
}

void releaseArrow() {
    state().canClose = true;
    if (const ui::WidgetPtr arrow = need("panel/right")) {
        arrow->setVisible(true);
        arrow->setTouchEnabled(true);
    }
    startPulse();
}

void removeNode(const NodePtr& node, engine::Action&) { node->removeFromParent(); }

void showIllustration(const Page& page) {
    PanelState& s = state();
    const auto current = s.shown.lock();
    // Neighbouring pages with the same illustration keep it running without a restart. With none
    // on show, as after a failed creation, the same name is tried again.
    if (current && page.courseRes == s.shownRes) return;
    const std::string res = page.courseRes;
    const ui::WidgetPtr holder = need("panel/anim");
    const engine::ArmaturePtr next = holder ? engine::Armature::create("new_" + res) : nullptr;
    if (next) {
        next->setPosition(230, 180);
        engine::Animation& animation = next->getAnimation();
        // Illustrations loop; the first loop's end is what the arrow and the close wait for.
        animation.playWithIndex(0, 1);
        animation.setSpeedScale(1.5);
        // Held still and transparent until the arrow state is settled and the old illustration has
        // begun to leave; the resume and fade in follow at the end.
        animation.pause();
        next->setOpacity(0);
        holder->addChild(next);
        // The callback is stored in the armature's own animation, so a strong pointer here would
        // keep the armature alive through itself.
        const std::weak_ptr<engine::Armature> weak = next;
        animation.setMovementEventCallFunc(
            [weak, res, done = guarded([weak, res] {
                 PanelState& st = state();
                 // The insert succeeds only the first time, so later loops of the same
                 // illustration leave the arrow and its pulse alone.
                 if (!st.played.insert(res).second) return;
                 if (st.shown.lock() == weak.lock()) releaseArrow();
             })](engine::Armature&, engine::MovementEventType type, const std::string&) {
                if (type != engine::MovementEventType::Start) done();
            });
    } else {
        // An illustration that cannot be made must not hold the close for good.
        sys::print("guide view: no illustration", "new_" + res);
        s.played.insert(res);
    }
    // A page whose illustration has already played through lets the player on at once, also
    // after leafing back from a page that held the arrow.
    if (s.played.count(res)) {
        if (!s.canClose) releaseArrow();
    } else {
        holdArrow();
    }
    // The old illustration fades for 0.5 s while the new one fades in, then takes itself off its
    // parent.
    if (current) {
        current->getAnimation().pause();
        current->stopAllActions();
        current->runAction(action::sequence({action::fadeOut(0.5), action::callFunc(removeNode)}));
    }
    if (next) {
        next->getAnimation().resume();
        next->runAction(action::fadeIn(0.5));
    }
    s.shown = next;
    s.shownRes = res;
}

// Page numbers start at 1 and index the vector at number - 1; a number outside the list changes
// nothing. With first set, the text appears without the change effect.
void showPage(int number, bool first) {
    PanelState& s = state();
    if (number < 1 || number > static_cast<int>(s.pages.size())) return;
    s.page = number;
    const Page& page = s.pages[static_cast<std::size_t>(number - 1)];
    if (const ui::WidgetPtr left = need("panel/left")) {
        left->setText("上一条");
        left->setVisible(number >= 2);
        left->setTouchEnabled(number >= 2);
    }
    if (const ui::WidgetPtr arrow = need("panel/right")) arrow->setVisible(true);
    showIllustration(page);
    if (const ui::WidgetPtr title = need("panel/text_bg/label")) title->setText(page.name);
    if (!page.sound.empty()) AudioEngine::playEffect(page.sound);
    guideTalk(page.content, first);
    if (const auto portrait = kit::needAs<ui::ImageView>(s.widget, "panel/image"))
        portrait->loadTexture("npc/npc_" + page.img + ".png");
}

// The panel's pages in pageId order, copied out of the table.
std::vector<Page> pagesOf(long long id) {
    std::vector<Page> pages;
    const common::template_::Table* table = common::template_::gamedata::table("teaching");
    if (!table) return pages;
    for (const common::template_::templateRow* row :
         common::template_::data::teaching::pagesOf(*table, id)) {
        pages.push_back({row->text("name"), row->text("courseRes"), row->integer("pngNum"),
                         row->text("img"), row->text("content"), row->text("sound")});
    }
    return pages;
}

// Gives back what the panel loaded and made; the continuation and the group are the caller's.
void release() {
    PanelState& s = state();
    // Must come before the pages are cleared, since the list of what to unload is worked out from
    // them again.
    for (const auto& [name, pngNum] : illustrations())
        tool::unLoadAnim(name, static_cast<int>(pngNum));
    life().exit();
    tool::cleanWidgetRef(s.widget);
    if (const auto layer = s.layer.lock()) layer->removeFromParent();
    s.open = false;
    // Turns every step wrapped by guarded for this panel into a no-op.
    ++s.generation;
    s.pages.clear();
    s.page = 0;
    s.layer.reset();
    s.widget = WidgetDesc{};
    s.shown.reset();
    s.shownRes.clear();
    s.played.clear();
    s.canClose = true;
    s.closing = false;
    s.text.clear();
    s.pageText.clear();
    s.backdropFade = 0;
    s.tip = 0;
}

// An evenly timed opacity change on the host clock, every frame; answers the timer.
engine::TimerHandle fadeOnClock(std::function<void(double opacity)> apply, double from, double to,
                                double seconds) {
    // The timer callback has to cancel itself, but its handle is known only after every() returns;
    // the shared slot lets it read the handle later.
    auto elapsed = std::make_shared<double>(0);
    auto handle = std::make_shared<engine::TimerHandle>(0);
    *handle = life().every(
        [apply = std::move(apply), from, to, seconds, elapsed, handle](double dt) {
            *elapsed = std::min(seconds, *elapsed + dt);
            // Example: 0 to 200 over 0.5 s gives 100 at 0.25 s. The elapsed time is capped, so a
            // long last frame still lands exactly on the end value. seconds must be above 0, as it
            // divides.
            apply(from + (to - from) * (*elapsed / seconds));
            if (*elapsed >= seconds - engine::kTimeTolerance) life().timers.cancel(*handle);
        },
        0);
    return *handle;
}

void fadeBackdropIn() {
    state().backdropFade = fadeOnClock(
        [](double opacity) {
            if (const ui::WidgetPtr image = backdrop()) image->setOpacity(opacity);
        },
        0, kBackdropOpacity, 0.5);
}

}  // namespace

NodePtr create(long long id, std::function<void()> func, bool normal) {
    (void)normal;  // every request that reaches the panel opens it
    PanelState& s = state();
    if (s.open) {
        if (live()) {
            exit();
        } else {
            // The scene went away under the panel: its screen and continuation went with it.
            sys::print("guide view: the panel of group", s.group, "was left with its scene");
            // Cleared so the dropped panel's continuation never runs; its group is not marked
            // finished either, unlike a close through exit().
            s.func = nullptr;
            release();
        }
    }
    // Without a running scene func is dropped, whereas a group without pages runs it below. An
    // earlier panel has already been closed by this point in both cases.
    const NodePtr root = scene::sceneManager::runningRoot();
    if (!root) return nullptr;
    std::vector<Page> pages = pagesOf(id);
    if (pages.empty()) {
        sys::print("guide view: no teaching pages for group", id);
        if (func) func();
        return nullptr;
    }
    s.pages = std::move(pages);
    s.group = id;
    s.func = std::move(func);
    // The illustrations must be loaded before showPage creates the first one, and s.pages must be
    // set before this list can be built.
    for (const auto& [name, pngNum] : illustrations())
        tool::loadAnim(name, static_cast<int>(pngNum));
    s.widget = treeOf();
    const auto layer =
        std::dynamic_pointer_cast<ui::Layout>(tool::loadWidget(kLayout, s.widget, root, kDepth));
    // open is still false here, so exit() would do nothing; release() is called directly to unload
    // the illustrations. The continuation is dropped and the group stays unmarked.
    if (!layer) {
        sys::print("guide view: the layout", kLayout, "has no layout root");
        s.func = nullptr;
        release();
        return nullptr;
    }
    // Must be set before showPage, because changeText ignores text while no panel is open.
    s.open = true;
    s.layer = layer;
    life().attach(layer);
    layer->setTouchEnabled(true);
    // A tap anywhere on the layer counts as next, so the arrow is not the only way forward.
    layer->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) onRight();
    });
    if (const ui::WidgetPtr arrow = need("panel/right")) {
        arrow->setTouchEnabled(true);
        arrow->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onRight();
        });
    }
    s.page = 1;
    showPage(1, true);
    // showIllustration starts the pulse only when it lifts a hold. If page 1's illustration could
    // not be made there was no hold to lift, so the pulse is started here.
    if (s.canClose) startPulse();  // else page 1's illustration holds the arrow
    onEnter();
    return layer;
}

void onEnter() {
    if (!live()) return;
    const ui::WidgetPtr panel = need("panel");
    if (!panel) return;
    const globals::ScreenSize& screen = globals::state().Screen;
    const engine::Size size = panel->contentSize();
    // The extra 640 is the net distance of the entrance, -670 then +30, so the panel ends centred.
    // A 600 wide panel on a 640 wide screen starts at 660, overshoots to -10 and rests at 20.
    const double left = (screen.width - size.width) / 2 + 640;
    // Measured from the top and turned into a bottom-up position below. The screen height cancels
    // out: the panel's lower edge is always (960 - height) / 2. An 800 high panel sits at 80 on a
    // 960 high screen (top 80) and on a 1136 high one (top 256).
    const double top = (screen.height - size.height) / 2 + (screen.height - 960) / 2;
    const engine::Vec2 anchor = panel->anchorPoint();
    panel->setPosition(left + anchor.x * size.width,
                       screen.height - top - size.height + anchor.y * size.height);
    // The backdrop stays invisible during the 0.4 s slide and fades in only when the panel has
    // arrived.
    if (const ui::WidgetPtr image = backdrop()) image->setOpacity(0);
    panel->stopAllActions();
    panel->runAction(action::sequence({action::moveBy(0.3, {-kSlide, 0}),
                                       action::moveBy(0.1, {30, 0}),
                                       action::callFunc(guarded(fadeBackdropIn))}));
}

void onExit() {
    PanelState& s = state();
    // The closing flag makes a second tap on skip harmless, so the slide out and the exit behind
    // it are started once.
    if (!live() || s.closing) return;
    s.closing = true;
    if (s.backdropFade) life().timers.cancel(s.backdropFade);
    s.backdropFade = 0;
    const auto layer = s.layer.lock();
    layer->setTouchEnabled(false);
    if (const ui::WidgetPtr panel = need("panel")) {
        // Closing during the entrance also drops the pending backdrop fade, which sits at the end
        // of that action sequence.
        panel->stopAllActions();
        panel->runAction(action::sequence(
            {action::moveBy(0.3, {-kSlide, 0}), action::callFunc(guarded([] { exit(); }))}));
    } else {
        // Without a panel to animate, the close still happens after the same 0.3 s.
        life().once(guarded([] { exit(); }), 0.3);
    }
    layer->setBackgroundOpacity(kCloseShade);
    // The layer may be removed while the fade is still ticking, so the timer holds it weakly.
    const std::weak_ptr<ui::Layout> weak = layer;
    fadeOnClock(
        [weak](double opacity) {
            if (const auto held = weak.lock()) held->setBackgroundOpacity(opacity);
        },
        kCloseShade, 0, 0.3);
}

void exit() {
    PanelState& s = state();
    if (!s.open) return;
    // The continuation and the group are taken out before release(), and func runs last. It may
    // open another panel, which then finds an empty state that nothing here wipes afterwards, and
    // it already sees this group as finished.
    std::function<void()> func = std::move(s.func);
    s.func = nullptr;
    const long long group = s.group;
    release();
    core::finishedGuide(group);
    if (func) func();
}

void onRight() {
    PanelState& s = state();
    if (!live() || s.closing) return;
    // On the last page a tap is ignored until the illustration has played through; on earlier
    // pages it moves on without waiting.
    if (s.page >= static_cast<int>(s.pages.size())) {
        if (!s.canClose) return;
        if (const auto layer = s.layer.lock()) layer->setTouchEnabled(false);
        onExit();
        return;
    }
    showPage(s.page + 1, false);
}

void onLeft() {
    PanelState& s = state();
    if (!live() || s.closing || s.page <= 1) return;
    showPage(s.page - 1, false);
}

void changeText(const std::string& text, bool first) {
    PanelState& s = state();
    if (!s.open || text == s.text) return;
    // Recorded at once, before the effect has shown it, so asking for the same text again during
    // the fade does not restart the effect.
    s.text = text;
    const ui::WidgetPtr label = need("panel/talk/label");
    if (!label) return;
    if (first) {
        label->setText(text);
        return;
    }
    const std::weak_ptr<ui::Widget> weak = label;
    // Drops a change still in progress, so an older text cannot be set after a newer one.
    label->stopAllActions();
    // The text is swapped at 0.5 s, when the label is fully faded out, so the switch itself is not
    // seen.
    label->runAction(action::sequence({action::fadeOut(0.5), action::callFunc([weak, text] {
                                           if (const auto held = weak.lock()) held->setText(text);
                                       }),
                                       action::fadeIn(0.5)}));
    if (const ui::WidgetPtr talk = need("panel/talk")) {
        talk->stopAllActions();
        // The tilt uses absolute angles, so a swing interrupted halfway still ends upright.
        talk->runAction(action::spawn(
            {action::sequence({action::rotateTo(0.25, 45), action::rotateTo(0.5, 0)}),
             action::sequence({action::fadeOut(0.25), action::fadeIn(0.5)})}));
    }
}

void guideTalk(const std::string& text, bool first) {
    // The page text is stored before it is shown, so a tip still waiting to expire brings back the
    // new page's text. If that text is already in the bubble, changeText does nothing.
    state().pageText = text;
    changeText(text, first);
}

void tipTalk(const std::string& text) {
    PanelState& s = state();
    if (!live()) return;
    changeText(text, false);
    // A second tip restarts the 5 s: one at 0 s and another at 3 s give the page text back at 8 s.
    if (s.tip) life().timers.cancel(s.tip);
    s.tip = life().once(guarded([] {
                            // The timer has fired, so its handle is forgotten and the next tip
                            // does not try to cancel it.
                            state().tip = 0;
                            changeText(state().pageText, false);
                        }),
                        5);
}

NodePtr layer() { return state().open ? state().layer.lock() : nullptr; }

std::optional<long long> shownGroup() {
    if (!state().open) return std::nullopt;
    return state().group;
}

int currentPage() { return state().open ? state().page : 0; }
// Also true while no panel is open, since that is the resting value.
bool closeAllowed() { return state().canClose; }
bool closing() { return state().closing; }

ui::WidgetPtr bound(std::string_view path) {
    const WidgetDesc* desc = state().widget.at(path);
    return desc ? desc->obj : nullptr;
}

// Null when the current page's illustration could not be created, even with the panel open.
engine::ArmaturePtr illustration() { return state().shown.lock(); }

// Ends the timers and forgets the panel without marking its group finished or running its
// continuation, unlike exit().
void reset() {
    PanelState& s = state();
    if (s.life) s.life->exit();
    s.life.reset();
    s = PanelState{};
}

TAVO_RESET(reset);

}  // namespace guide::view
