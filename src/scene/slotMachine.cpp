/*
 * Runs a slot machine popup whose reels are icons moved by chained actions. create copies reels
 * and covers from the layout and slides the machine in; start then sorts the icons and spins them.
 * The last icon to finish a cycle leads to onCycleEnd, which changes the speed and chooses between
 * another cycle and the final scroll. setState supplies the results that let the reels slow down,
 * and the last reel to finish its flash tells the host. All functions work on the one state(), and
 * a generation number per reel silences callbacks of movements that were stopped.
 */
#include "scene/slotMachine.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/main.h"
#include "scene/tool_anim.h"

namespace scene::slotMachine {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace engine = platform::engine;
using engine::Vec2;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/slot_machine";
constexpr double kDesignHeight = 960;
constexpr double kSlideDistance = 500;
constexpr double kSlideTime = 0.3;
constexpr Vec2 kLightningPlace{0, 88};

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("untouchable_layout", WidgetDesc::of("Layout"));
    root.add("slot_img", WidgetDesc::of("ImageView")
                             .add("img_1", WidgetDesc::of("ImageView"))
                             .add("layout_1", WidgetDesc::of("Layout"))
                             .add("layout_2", WidgetDesc::of("Layout")));
    return root;
}

// Answers null while the popup is closed, so callers need just one null test for both a closed
// popup and a missing part.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// Speed is kept as whole steps, five to a unit of factor, so the end value -5 is met exactly,
// which repeated subtraction of 0.2 would not ensure.
double factorOf(const Reel& reel) { return reel.factorSteps / 5.0; }

// The cycle time at the reel's speed factor: full speed (0.1 s) at factor 0, the base period at
// factor 1 and -1.
double cycleTimeOf(const Reel& reel) {
    // Example for the third reel, base period 0.3: factor 1 gives 0.3 s, factor 0.4 gives 0.2 *
    // 0.16 + 0.1 = 0.132 s, and factor 0 gives 0.1 s. Squaring makes slowing down mirror speeding
    // up. The first reel's base is 0.1, so its cycle time does not change at all.
    const double factor = factorOf(reel);
    return (reel.basePeriod - 0.1) * factor * factor + 0.1;
}

// The icons of a reel copy, icon_1 to icon_num in name order.
std::vector<ui::WidgetPtr> iconsOf(const ui::WidgetPtr& layout, int num) {
    // The order comes from the names, not from the order of the children. A name that is missing
    // or belongs to no widget is skipped, so the list can be shorter than num.
    std::vector<ui::WidgetPtr> icons;
    for (int n = 1; n <= num; ++n) {
        const std::string name = "icon_" + std::to_string(n);
        for (const NodePtr& child : layout->children()) {
            if (child->name() != name) continue;
            if (auto icon = std::dynamic_pointer_cast<ui::Widget>(child)) icons.push_back(icon);
            break;
        }
    }
    return icons;
}

// Counts unbroken numbering only: icon_1, icon_2 and icon_4 count as 2.
int iconCountOf(const ui::WidgetPtr& layout) {
    int count = 0;
    while (true) {
        const std::string name = "icon_" + std::to_string(count + 1);
        const auto& children = layout->children();
        if (std::none_of(children.begin(), children.end(),
                         [&](const NodePtr& child) { return child->name() == name; })) {
            return count;
        }
        ++count;
    }
}

// Runs fn only while the reel's movements are those of the same generation and the popup open.
std::function<void()> whileCurrent(int reelIndex, std::function<void()> fn) {
    // The generation is read when the callback is wrapped, not when it runs; stopSlot raises it,
    // and from then on the two differ. The range check covers reels cleared in the meantime.
    const int generation = state().reels[static_cast<std::size_t>(reelIndex)].generation;
    return [reelIndex, generation, fn = std::move(fn)] {
        State& s = state();
        if (!s.this_ || static_cast<std::size_t>(reelIndex) >= s.reels.size()) return;
        if (s.reels[static_cast<std::size_t>(reelIndex)].generation != generation) return;
        fn();
    };
}

void spin(int reelIndex);
void scrollToResult(int reelIndex);

// An icon's jump back to the top of its reel (held weakly: the action lives on the icon).
engine::ActionPtr jumpTo(const ui::WidgetPtr& icon, Vec2 place) {
    const std::weak_ptr<ui::Widget> weak = icon;
    return action::callFunc([weak, place] {
        if (const ui::WidgetPtr held = weak.lock()) held->setPosition(place);
    });
}

void onCycleEnd(int reelIndex) {
    Reel& reel = state().reels[static_cast<std::size_t>(reelIndex)];
    ++reel.cycles;
    // Without a result the steps fall to 0 and stay there, which is full speed for as long as the
    // wait lasts. Once a result is known they go on falling: from 0 it takes five more cycles to
    // reach -5.
    if (reel.result || reel.factorSteps > 0) --reel.factorSteps;
    reel.cycleTime = cycleTimeOf(reel);
    if (reel.factorSteps <= -5) {
        // Set back after the cycle time was computed, so the final scroll runs at the time for
        // factor -1, the reel's base period, while the steps are ready for another speed-up.
        reel.factorSteps = 5;
        if (reel.result) {
            scrollToResult(reelIndex);
            return;
        }
    }
    spin(reelIndex);
}

// Each icon reports its own arrival, and only the last one moves the reel on; without the count,
// every icon would start a further cycle for the whole reel. The final scroll passes cycle false
// and just clears the count.
void iconDone(int reelIndex, bool cycle) {
    Reel& reel = state().reels[static_cast<std::size_t>(reelIndex)];
    if (++reel.arrived < static_cast<int>(reel.icons.size())) return;
    reel.arrived = 0;
    if (cycle) onCycleEnd(reelIndex);
}

// One cycle: each icon runs down to below the bottom, jumps to the top and comes back down to its
// starting height, covering the spin distance in the cycle time.
void spin(int reelIndex) {
    State& s = state();
    Reel& reel = s.reels[static_cast<std::size_t>(reelIndex)];
    reel.arrived = 0;
    // An icon at this height has its centre half an icon below the reel's lower edge. Bottom and
    // top lie exactly one spin distance apart, so the jump between them is one full turn and the
    // icon spacing survives it.
    const double bottom = -s.iconHeight / 2;
    const double top = s.spinDistance - s.iconHeight / 2;
    for (std::size_t i = 0; i < reel.icons.size(); ++i) {
        const ui::WidgetPtr& icon = reel.icons[i];
        const double start = reel.startY[i];
        const double x = icon->position().x;
        // The share of the cycle is set by the height to fall, which keeps the speed even.
        // Example: icon height 100, spin distance 400, start 150: 200 of 400 to the bottom takes
        // half the cycle, and the fall from 350 back to 150 takes the other half.
        const double down =
            s.spinDistance > 0 ? reel.cycleTime * (start - bottom) / s.spinDistance : 0;
        icon->runAction(action::sequence({
            action::moveTo(down, {x, bottom}),
            jumpTo(icon, {x, top}),
            action::moveTo(std::max(0.0, reel.cycleTime - down), {x, start}),
            action::callFunc(whileCurrent(reelIndex, [reelIndex] { iconDone(reelIndex, true); })),
        }));
    }
}

void finishReel(int reelIndex);

// The result icon's flash once the reel has come to rest: it swells, the reel's sound plays, it
// fades out while growing, and comes back as it was.
void flashResult(int reelIndex) {
    State& s = state();
    Reel& reel = s.reels[static_cast<std::size_t>(reelIndex)];
    if (!reel.result) return;
    // Results count from 1 and the list from 0. Place 1 is the lowest icon, because start sorted
    // the list by height.
    const ui::WidgetPtr icon = reel.icons[static_cast<std::size_t>(*reel.result - 1)];
    // The first reel has index 0 and plays effect_17, the next effect_18, and so on.
    const std::string sound = "effect_" + std::to_string(16 + reelIndex + 1);
    // Undoes the fade and the growth, then reports the reel as finished even if the icon itself is
    // gone.
    const auto restore = [weak = std::weak_ptr<ui::Widget>(icon), reelIndex] {
        if (const ui::WidgetPtr held = weak.lock()) {
            held->setOpacity(255);
            held->setScale(1);
        }
        finishReel(reelIndex);
    };
    icon->runAction(action::sequence({
        action::scaleTo(0.25, 1.35),
        action::scaleTo(0.06, 1.62),
        action::scaleTo(0.02, 1),
        action::callFunc([sound] { AudioEngine::playEffect(sound); }),
        action::spawn({action::fadeOut(0.2), action::scaleTo(0.2, 1.2)}),
        action::callFunc(whileCurrent(reelIndex, restore)),
    }));
}

void playLightning() {
    State& s = state();
    const ui::WidgetPtr slot = at("slot_img");
    if (!slot) return;
    // Needs the animation that create loaded. It is added to the slot image, so it moves along
    // when the machine slides out.
    s.flash = engine::Armature::create(kLightning);
    if (!s.flash) return;  // printed by the engine
    s.flash->setPosition(kLightningPlace);
    slot->addChild(s.flash, 10);
    s.flash->getAnimation().playWithIndex(0);
}

void finishReel(int reelIndex) {
    State& s = state();
    s.reels[static_cast<std::size_t>(reelIndex)].stopped = true;
    // The last reel, which also has the longest base period, speaks for the whole machine.
    // Lightning and the stopped phase are reached only when a completion callback was given.
    if (reelIndex + 1 != s.column || !s.slotCompletedCallBack) return;
    if (s.lightning) playLightning();
    s.phase = Phase::stopped;
    for (Reel& reel : s.reels) reel.cycleTime = reel.basePeriod;
    // Called through a copy, because the callback may open a new machine, and that replaces the
    // state holding the original while it is still running.
    const std::function<void()> completed = s.slotCompletedCallBack;
    core::xpcall(completed);
}

// The last stretch: every icon moves down by the result's distance in one cycle, wrapping round
// the top where it passes the bottom, so the result icon ends in the middle.
void scrollToResult(int reelIndex) {
    State& s = state();
    Reel& reel = s.reels[static_cast<std::size_t>(reelIndex)];
    // Needs a result, which onCycleEnd checks before calling. Icons stand half a reel height apart
    // and place 2 is the one in the middle. With reel height 200 and six icons the turn is 600:
    // result 3 moves 100, result 5 moves 300, result 1 moves 500 by way of the top, and result 2
    // makes the full 600 instead of standing still.
    const int r = *reel.result;
    double distance = 0;
    if (r == 1) {
        distance = s.spinDistance - s.reelHeight / 2;
    } else if (r == 2) {
        distance = s.spinDistance;
    } else {
        distance = (r - 2) / 2.0 * s.reelHeight;
    }
    const double bottom = -s.iconHeight / 2;
    const double top = s.spinDistance - s.iconHeight / 2;
    reel.arrived = 0;
    bool first = true;
    for (std::size_t i = 0; i < reel.icons.size(); ++i) {
        const ui::WidgetPtr& icon = reel.icons[i];
        const double start = reel.startY[i];
        const double x = icon->position().x;
        // Only the first icon to arrive starts the flash, once per reel.
        const auto arrived = [reelIndex, first] {
            if (first) flashResult(reelIndex);
            iconDone(reelIndex, false);
        };
        first = false;
        // Tells icons that stay above the bottom from those that wrap. Icon height 100, distance
        // 300: a start of 400 gives 450 and the icon simply moves down to 100, while a start of
        // 100 gives 150 and it has to wrap.
        if (start + s.iconHeight / 2 > distance) {
            icon->runAction(action::sequence({
                action::moveTo(reel.cycleTime, {x, start - distance}),
                action::callFunc(whileCurrent(reelIndex, arrived)),
            }));
            continue;
        }
        // For the wrapping icon of that example, with a turn of 600: it falls 150 of the 300 in
        // half the time, jumps to 550 and comes down to 600 - 300 + 100 = 400. Every icon thus
        // moves at the same speed and arrives at the same moment.
        const double share = distance > 0 ? reel.cycleTime * (start - bottom) / distance : 0;
        icon->runAction(action::sequence({
            action::moveTo(share, {x, bottom}),
            jumpTo(icon, {x, top}),
            action::moveTo(std::max(0.0, reel.cycleTime - share),
                           {x, s.spinDistance - distance + start}),
            action::callFunc(whileCurrent(reelIndex, arrived)),
        }));
    }
}

// Sorts each reel's icons by height (a result names a place in that order) and spins them all.
void start() {
    State& s = state();
    if (!s.this_) return;
    AudioEngine::playEffect("effect_14");
    // Results may come in while the machine is still sliding into place. setState changes the
    // phase only if it is already spinning, so results that came early are noticed here.
    s.phase = std::any_of(s.reels.begin(), s.reels.end(), [](const Reel& r) { return r.result; })
                  ? Phase::stopping
                  : Phase::spinning;
    for (std::size_t c = 0; c < s.reels.size(); ++c) {
        Reel& reel = s.reels[c];
        // Sorts indices instead of the icons, so that icons and their heights are reordered
        // together: heights 200, 0, 100 give the order 1, 2, 0.
        std::vector<std::size_t> order(reel.icons.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return reel.startY[a] < reel.startY[b];
        });
        std::vector<ui::WidgetPtr> icons;
        std::vector<double> heights;
        for (std::size_t at : order) {
            icons.push_back(reel.icons[at]);
            heights.push_back(reel.startY[at]);
        }
        reel.icons = std::move(icons);
        reel.startY = std::move(heights);
        spin(static_cast<int>(c));
    }
}

void placeReels(const ui::WidgetPtr& slot) {
    State& s = state();
    const ui::WidgetPtr cover = at("slot_img/img_1");
    const ui::WidgetPtr pattern = at(s.type == 2 ? "slot_img/layout_2" : "slot_img/layout_1");
    if (!cover || !pattern) return;  // printed by the lookup
    const int available = iconCountOf(pattern);
    if (s.num < 1 || s.num > available) {
        core::print("slotMachine: icons per reel", s.num, "outside 1 -", available, "; clamped");
        // The inner max keeps the lower bound from exceeding the upper one when the pattern has no
        // icons, which std::clamp does not allow.
        s.num = std::clamp(s.num, 1, std::max(1, available));
    }
    s.reelHeight = pattern->contentSize().height;
    // Must follow the clamping, since the length of a turn depends on how many icons are really
    // used.
    s.spinDistance = s.num * s.reelHeight / 2;
    // Covers stand on the places left and right of the reels, which take the middle ones.
    const int before = (5 - s.column + 1) / 2;
    for (int place = 1; place <= 5; ++place) {
        const Vec2 where{kPlaceX[place - 1], kPlaceY};
        if (place <= before || place > before + s.column) {
            const ui::WidgetPtr copy = cover->clone();
            copy->setName("cover_" + std::to_string(place));
            copy->setVisible(true);
            copy->setPosition(where);
            slot->addChild(copy);
            s.covers.push_back(copy);
            continue;
        }
        const ui::WidgetPtr copy = pattern->clone();
        copy->setName("reel_" + std::to_string(place - before));
        copy->setVisible(true);
        copy->setPosition(where);
        slot->addChild(copy);
        Reel reel;
        reel.layout = copy;
        reel.icons = iconsOf(copy, s.num);
        for (const ui::WidgetPtr& icon : reel.icons) reel.startY.push_back(icon->position().y);
        // 0.1 s for the first reel and 0.1 s more for each one to its right, so the reels come to
        // rest at different times.
        reel.basePeriod = 0.1 + (place - before - 1) * 0.1;
        reel.cycleTime = reel.basePeriod;
        s.reels.push_back(std::move(reel));
    }
    // One icon's height stands for all reels, so the icons of a pattern are taken to be equally
    // tall.
    if (!s.reels.empty() && !s.reels.front().icons.empty())
        s.iconHeight = s.reels.front().icons.front()->contentSize().height;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

NodePtr create(const NodePtr& parent, Host parentModule, int type, int column, int num, bool,
               std::function<void()> callBack, std::function<void()> slotCompletedCallBack) {
    if (state().this_) exit();
    State& s = state();
    // Wipes what the previous game left, results and callbacks included. It has to follow exit,
    // which needs the old state to detach the old nodes.
    s = State{};
    s.host = std::move(parentModule);
    s.type = type;
    if (column < 1 || column > 5)
        core::print("slotMachine: reels", column, "outside 1 - 5; clamped");
    s.column = std::clamp(column, 1, 5);
    s.num = num;
    s.callBack = std::move(callBack);
    s.slotCompletedCallBack = std::move(slotCompletedCallBack);
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    if (!s.this_) return nullptr;
    s.phase = Phase::opening;

    // The blocking layer covers screens taller than the design and takes every touch.
    if (const ui::WidgetPtr blocker = at("untouchable_layout")) {
        // On a screen 1136 high the layer grows by 1136 - 960 = 176.
        const auto size = blocker->contentSize();
        blocker->setContentSize(size.width,
                                size.height + globals::state().Screen.height - kDesignHeight);
        blocker->setTouchEnabled(true);
    }
    const ui::WidgetPtr slot = at("slot_img");
    if (!slot) return s.this_;
    placeReels(slot);

    main::hideBottomPanel();
    tool::loadAnim(kLightning);
    // The resting place is read before the slot is moved 500 down. The reels start from the end of
    // the slide, so nothing spins while the machine is still coming in.
    const Vec2 rest = slot->position();
    slot->setPosition(rest.x, rest.y - kSlideDistance);
    slot->runAction(action::sequence({
        action::easeOut(action::moveTo(kSlideTime, rest), 2),
        action::callFunc([] { start(); }),
    }));
    return s.this_;
}

// Gives each reel its result by position in the list. A reel whose entry is missing, no whole
// number or outside 1 to its icon count loses any earlier result and keeps spinning. Something
// other than a list is refused and leaves the earlier results in force.
void setState(const Json& results) {
    State& s = state();
    if (!s.this_) return;
    if (!results.is_array()) {
        core::print("slotMachine: results not a list; refused", results);
        return;
    }
    bool same = true;
    for (std::size_t c = 0; c < s.reels.size(); ++c) {
        Reel& reel = s.reels[c];
        const Json value = c < results.size() ? results[c] : Json();
        const std::optional<std::int64_t> place = common::template_::wholeNumber(value);
        if (!place || *place < 1 || *place > static_cast<std::int64_t>(reel.icons.size())) {
            core::print("slotMachine: result of reel " + std::to_string(c + 1) +
                            " names no icon; it spins on",
                        value);
            reel.result.reset();
        } else {
            reel.result = static_cast<int>(*place);
        }
        // Compares the raw entries of neighbouring reels: 3, 3, 3 earns the lightning, 3, 3, 4
        // does not.
        if (c > 0 && results.size() > c && results[c] != results[c - 1]) same = false;
    }
    s.lightning = same;
    if (s.phase == Phase::spinning) s.phase = Phase::stopping;
}

void stopSlot() {
    for (Reel& reel : state().reels) {
        // Raised so that callbacks wrapped before this point do nothing from now on. Opacity and
        // scale are restored because the flash may be cut off halfway; positions stay where the
        // icons stopped.
        ++reel.generation;
        for (const ui::WidgetPtr& icon : reel.icons) {
            icon->stopAllActions();
            icon->setOpacity(255);
            icon->setScale(1);
        }
    }
}

void closeSlot(std::function<void()> callback) {
    State& s = state();
    const ui::WidgetPtr slot = at("slot_img");
    if (!slot) return;
    s.phase = Phase::closing;
    slot->runAction(action::sequence({
        action::easeIn(action::moveBy(kSlideTime, {0, -kSlideDistance}), 2),
        action::callFunc([callback = std::move(callback)] {
            // The host is told while the popup still exists, and the caller's callback runs only
            // after exit, so that it finds the machine closed and may open another.
            const std::function<void()> told = state().host.onCloseSlotMachine;
            if (told) core::xpcall(told);
            exit();
            if (callback) core::xpcall(callback);
        }),
    }));
}

void onBack(const std::string& event) {
    if (event == "releaseUp") closeSlot();
}

void onStart(const std::string& event) {
    if (event != "releaseUp") return;
    // Starts no reel itself; the host's callback decides what a press means. It is copied first,
    // for the same reason as in finishReel.
    const std::function<void()> callBack = state().callBack;
    if (callBack) core::xpcall(callBack);
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // Comes before the reel list is cleared, because it stops the icons through that list.
    stopSlot();
    // Moved into a local, so that the node lives until it is detached while isOpen already answers
    // false to whatever runs meanwhile.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    root->stopAllActions();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    tool::unLoadAnim(kLightning);
    s.covers.clear();
    s.reels.clear();
    s.flash.reset();
    s.phase = Phase::closed;
}

void reset() {
    // Detaches the nodes first; a bare new state would merely forget them and leave the popup on
    // its parent.
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::slotMachine
