/*
 * Runs a carousel that keeps widgets only for the entries in a window around middleIndex. Taps,
 * swipes, next, previous and the automatic timer all end in step, which compares the window before
 * and after the move, sends leaving widgets off, has addRender build the missing ones and lets
 * resetAllChildPosition animate the rest into place. visibleFor is the one place that decides
 * which entry stands in which slot. renderFunc has to be set before entries are pushed, or they
 * get no widget at that point.
 */
#include "widget/coverFlow.h"

#include <algorithm>
#include <cmath>

#include "common/system/core.h"
#include "logic/event.h"

namespace widget::coverFlow {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;

constexpr double kNeighbourScale = 0.85;
constexpr double kFarScale = 0.5;
constexpr double kBuiltScale = 0.5;
// A placement's legs, and the wait and legs of the entry that has just been built on the right.
constexpr double kLegTime = 0.3;
constexpr double kArrivalWait = 0.3;
constexpr double kArrivalLegTime = 0.1;
// The first leg stops this short of the place, on the side the widget comes from.
constexpr double kShortOfPlace = 40;
constexpr double kLeaveTime = 0.3;

std::string eventIdOf(const ui::WidgetPtr& widget) {
    if (!widget) return "";
    const std::string* id = widget->userDataAs<std::string>(kEventId);
    return id ? *id : "";
}

}  // namespace

std::shared_ptr<CoverFlow> create(const NodePtr& parent, Host parentModule, double centerX,
                                  double centerY, double offsetWidth, int cnt, bool pageDisabled) {
    auto flow = std::make_shared<CoverFlow>();
    flow->self = flow;
    flow->parent = parent;
    flow->parentModule = std::move(parentModule);
    flow->centerX = centerX;
    flow->centerY = centerY;
    flow->offsetWidth = offsetWidth;
    flow->cnt = std::max(1, cnt);
    flow->pageDisabled = pageDisabled;
    if (ui::Widget* widget = ui::asWidget(parent)) {
        widget->setTouchEnabled(true);
        const std::weak_ptr<CoverFlow> weak = flow;
        widget->addTouchEventListener([weak](ui::TouchEvent event, const ui::Touch& touch) {
            // Index 0 stands for the background: it can be swiped, but its release never counts as
            // a click on an entry.
            if (const auto held = weak.lock()) held->onTouch(0, event, touch);
        });
    } else {
        core::print("coverFlow: the parent is no widget; its background takes no swipes");
    }
    return flow;
}

// Gives pairs of slot and entry. The slot is the place along the row and may lie below 1 or beyond
// listCnt; the entry is the position in the list, counted from 1.
std::vector<std::pair<int, int>> CoverFlow::visibleFor(int middle) const {
    std::vector<std::pair<int, int>> shown;
    const int k = halfWindow();
    const int n = listCnt;
    for (int slot = middle - k; slot <= middle + k; ++slot) {
        int entry = 0;
        if (slot >= 1 && slot <= n) {
            // With pageDisabled set the row wraps round; otherwise slots past the ends stay empty.
            // For 5 entries, middle 1 and a half window of 2, slots -1 and 0 take entries 4 and 5.
            // With 3 entries slot 0 would give entry 3, which slot 3 already shows, so it is left
            // out.
            entry = slot;
        } else if (pageDisabled && slot < 1) {
            // From the far end, unless that entry is in the window already.
            const int wrapped = n + slot;
            if (wrapped >= 1 && wrapped > middle + k) entry = wrapped;
        } else if (pageDisabled) {
            // The mirror case: for 5 entries and middle 5, slots 6 and 7 take entries 1 and 2,
            // both below the window's first slot 3.
            const int wrapped = slot - n;
            if (wrapped <= n && wrapped < middle - k) entry = wrapped;
        }
        if (entry != 0) shown.emplace_back(slot, entry);
    }
    return shown;
}

std::vector<std::pair<int, int>> CoverFlow::visible() const { return visibleFor(middleIndex); }

void CoverFlow::pushItem(const EntryPtr& entry) {
    if (!entry) {
        core::print("coverFlow: pushItem without an entry");
        return;
    }
    list.push_back(entry);
    listCnt = static_cast<int>(list.size());
    entry->coverFlowIndex = listCnt;
    // The first cnt entries are built at once and the middle follows their number: 1, 2, 2, 3, 3
    // for one to five entries. Later ones only join the list and get a widget when a step brings
    // them into the window.
    if (listCnt <= cnt) {
        middleIndex = (listCnt + 2) / 2;  // ceil((listCnt + 1) / 2)
        addRender(listCnt, false);
    }
    resetAllChildPosition(true);
}

void CoverFlow::addRender(int index, bool isDelay) {
    if (index < 1 || index > listCnt) return;
    Entry& entry = *list[index - 1];
    if (!renderFunc) {
        core::print("coverFlow: no renderFunc to build entry", index);
        return;
    }
    renderFunc(entry);
    // renderFunc hands its result back through entry.obj, so this must be read after the call.
    const ui::WidgetPtr widget = entry.obj;
    if (!widget) {
        core::print("coverFlow: renderFunc built no widget for entry", index);
        return;
    }
    // The widget starts hidden, small and in the centre; resetAllChildPosition is what reveals it
    // and moves it to its slot.
    widget->setVisible(false);
    widget->setPosition(centerX, centerY);
    widget->setScale(kBuiltScale);
    delayedIndex = isDelay ? index : 0;
    if (parent) parent->addChild(widget, 0);
    logic::event::pushEvent(std::string("COVER_FLOW_ADDED") + eventIdOf(widget));
    widget->setTouchEnabled(true);
    const std::weak_ptr<CoverFlow> weak = self;
    // The index can be captured by value because entries are only appended until clear empties the
    // whole list.
    widget->addTouchEventListener([weak, index](ui::TouchEvent event, const ui::Touch& touch) {
        if (const auto held = weak.lock()) held->onTouch(index, event, touch);
    });
}

void CoverFlow::resetAllChildPosition(bool isEffect) {
    const int m = middleIndex;
    for (const auto& [slot, index] : visible()) {
        const ui::WidgetPtr widget = list[index - 1]->obj;
        if (!widget) continue;
        const int away = std::abs(slot - m);
        const double scale = away == 0 ? 1 : away == 1 ? kNeighbourScale : kFarScale;
        const int z = away == 0 ? m : away == 1 ? m - 1 : m - 2;
        // Uses the slot and not the entry, so a wrapped entry lands on the right side: centre 400,
        // offset 150 and middle 1 put slot 0 at 250, whichever entry it shows.
        const double x = centerX + (slot - m) * offsetWidth;
        if (!isEffect) {
            widget->setVisible(true);
            widget->setScale(scale);
            widget->setPosition(x, centerY);
            widget->setLocalZOrder(z);
            continue;
        }
        // Ends the motion of an earlier step, which would otherwise pull the widget to its old
        // place. That may also drop a pending reveal or touch switch, so the new sequence does
        // both again.
        widget->stopAllActions();
        widget->setLocalZOrder(z);
        widget->setTouchEnabled(false);
        const bool delayed = index == delayedIndex;
        // The new arrival waits out the 0.3 seconds of the others' first leg, then appears and
        // takes two legs of 0.1.
        const double leg = delayed ? kArrivalLegTime : kLegTime;
        const double from = widget->position().x;
        // A widget going from 400 to 550 heads for 510 first and then covers the last 40; one that
        // is already in place stays at x. Touches come back between the two legs.
        const double shortOf = from < x ? x - kShortOfPlace : from > x ? x + kShortOfPlace : x;
        // The widget owns the action that holds these callbacks, so a shared pointer in them would
        // form a cycle.
        const std::weak_ptr<ui::Widget> weak = widget;
        widget->runAction(action::sequence({
            action::delay(delayed ? kArrivalWait : 0),
            action::callFunc([weak]() {
                if (const auto shown = weak.lock()) shown->setVisible(true);
            }),
            action::spawn({action::moveTo(leg, {shortOf, centerY}), action::scaleTo(leg, scale)}),
            action::callFunc([weak]() {
                if (const auto shown = weak.lock()) shown->setTouchEnabled(true);
            }),
            action::moveTo(leg, {x, centerY}),
        }));
    }
}

void CoverFlow::next() { step(1); }

void CoverFlow::previous() { step(-1); }

// The entries that leave the window fly into the centre and go; the ones that come into it
// without a widget are built, the last of them arriving after the others have moved. This is the
// leaving and arriving entry of a plain step, and keeps a short wrapping row from showing an entry
// twice or losing one.
bool CoverFlow::step(int by) {
    // Swipes on the background still arrive after clear, when there is no entry to step to.
    if (listCnt == 0) return false;
    int middle = middleIndex + by;
    // At a closed end nothing changes, lastStep included, and false tells autoTick to start the
    // wait itself. With wrapping, 5 entries at 5 and a step of 1 give 6, which becomes 1.
    if (!pageDisabled && (middle < 1 || middle > listCnt)) return false;
    if (middle > listCnt) middle = 1;
    if (middle < 1) middle = listCnt;
    lastStep = by > 0 ? 0 : 1;
    // A step by hand also starts the wait afresh, so an automatic one does not follow right behind
    // it.
    if (autoStepping) restartAutoSwitch();

    const auto before = visible();
    const auto after = visibleFor(middle);
    const auto shownAfter = [&after](int index) {
        return std::any_of(after.begin(), after.end(),
                           [index](const auto& shown) { return shown.second == index; });
    };
    for (const auto& [slot, index] : before) {
        // Compares entries, not slots: wrapping can give an entry a new slot while it stays in
        // view, and then it keeps its widget.
        if (shownAfter(index)) continue;
        Entry& entry = *list[index - 1];
        const ui::WidgetPtr widget = entry.obj;
        // Cleared at once, so an entry that comes back while its old widget is still flying out
        // gets a new one.
        entry.obj = nullptr;
        if (!widget) continue;
        widget->stopAllActions();
        widget->setTouchEnabled(false);
        widget->setLocalZOrder(0);
        widget->runAction(action::sequence({
            action::moveTo(kLeaveTime, {centerX, centerY}),
            action::callFunc([](const NodePtr& node, platform::engine::Action&) {
                node->removeFromParent();
            }),
        }));
        // The entry no longer knows this widget, so clear finds it through this weak reference if
        // the flight is not over.
        leaving_.push_back(widget);
    }
    std::erase_if(leaving_, [](const auto& widget) { return widget.expired(); });
    // Changed only after both windows are worked out, and before resetAllChildPosition, which lays
    // out around it.
    middleIndex = middle;
    for (const auto& [slot, index] : after)
        if (!list[index - 1]->obj) addRender(index, true);
    resetAllChildPosition(true);
    return true;
}

void CoverFlow::click(const EntryPtr& entry) {
    if (!entry) return;
    const int index = entry->coverFlowIndex;
    const auto shown = visible();
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [index](const auto& slot) { return slot.second == index; });
    if (at == shown.end()) return;
    const int m = middleIndex;
    const int slot = at->first;
    if (slot == m) {
        logic::event::pushEvent(std::string("COVER_FLOW_CLICK") + eventIdOf(entry->obj));
    } else if (slot == m + 1) {
        // A right neighbour that carries a page number asks for the page after it, and
        // requestedPages lets each page through once until clear: page 2 requests 3 on the first
        // tap and not on the second.
        const int* page = entry->obj ? entry->obj->userDataAs<int>(kPage) : nullptr;
        if (page && requestedPages.insert(*page + 1).second && parentModule.nextPage)
            parentModule.nextPage(*page + 1);
        next();
    } else if (slot == m - 1) {
        previous();
    } else if (pageDisabled) {
        if (index > m)
            previous();
        else
            next();
    }
}

void CoverFlow::autoSwitch() {
    autoStepping = true;
    restartAutoSwitch();
}

void CoverFlow::restartAutoSwitch() {
    // Stops the running wait first, so there is at most one timer however often this is called.
    if (autoAction_ && parent) parent->stopAction(autoAction_);
    autoAction_ = nullptr;
    if (!parent) return;
    const std::weak_ptr<CoverFlow> weak = self;
    // The wait fires once and does not repeat; autoTick leads to a new one, through step or
    // directly.
    autoAction_ = parent->runAction(action::sequence({
        action::delay(kAutoSwitchTime),
        action::callFunc([weak]() {
            if (const auto held = weak.lock()) held->autoTick();
        }),
    }));
}

void CoverFlow::autoTick() {
    if (!autoStepping) return;
    // A step restarts the wait itself; at a closed end the carousel waits again.
    if (!step(lastStep == 0 ? 1 : -1)) restartAutoSwitch();
}

void CoverFlow::clear() {
    if (autoAction_ && parent) parent->stopAction(autoAction_);
    autoAction_ = nullptr;
    autoStepping = false;
    for (const EntryPtr& entry : list) {
        if (!entry->obj) continue;
        entry->obj->stopAllActions();
        entry->obj->removeFromParent();
        entry->obj = nullptr;
    }
    // Widgets still flying out belong to no entry any more, so the loop above misses them.
    for (const auto& weak : leaving_) {
        if (const auto widget = weak.lock()) {
            widget->stopAllActions();
            widget->removeFromParent();
        }
    }
    leaving_.clear();
    list.clear();
    listCnt = 0;
    middleIndex = 0;
    delayedIndex = 0;
    // The carousel can be filled again after this, but needs a new renderFunc first. Its parent,
    // geometry and background listener stay.
    renderFunc = nullptr;
    requestedPages.clear();
}

void CoverFlow::onTouch(int index, ui::TouchEvent event, const ui::Touch& touch) {
    switch (event) {
    case ui::TouchEvent::pushDown:
        lastX = touch.location.x;
        swipe = 0;
        return;
    case ui::TouchEvent::move: {
        const double dx = touch.location.x - lastX;
        // dx is measured from the previous touch event, not from the press, so only a quick enough
        // move sets a swipe and the latest such move decides the direction. A slow drag leaves
        // swipe at 0 and ends as a tap.
        if (dx > kSwipeStep) swipe = 1;
        if (dx < -kSwipeStep) swipe = -1;
        lastX = touch.location.x;
        return;
    }
    case ui::TouchEvent::releaseUp:
    case ui::TouchEvent::cancelUp:
        // A swipe to the right brings the previous entry and one to the left the next. Swipes
        // count even when the touch is cancelled, while a tap needs a real release.
        if (swipe == 1) {
            previous();
        } else if (swipe == -1) {
            next();
        } else if (event == ui::TouchEvent::releaseUp && index >= 1 && index <= listCnt) {
            click(list[index - 1]);
        }
        return;
    }
}

}  // namespace widget::coverFlow
