/*
 * Keeps a row of widgets arranged around `middleIndex`: resting places and scales are computed
 * from that index, so changing the selection means changing it and calling resetAllChildPosition.
 * Touches on the parent and on the items meet in onTouch and share `lastX`, `dragged` and
 * `direction`. A drag writes positions directly through dragRow, and release then chooses between
 * settling the row and stepping on. `list` and `items_` grow and empty together, and their public
 * indexes count from 1.
 */
#include "widget/scaleList.h"

#include <algorithm>
#include <cmath>

#include "common/system/core.h"

namespace widget::scaleList {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
using platform::engine::NodePtr;

}  // namespace

// Pickers must come from here: `self` is what the later callbacks lock, and with it empty they
// would do nothing. Without a parent the picker is still returned, but pushItem refuses every
// item.
std::shared_ptr<ScaleList> create(const ui::WidgetPtr& parent, double x, double y,
                                  double offsetWidth, Host parentModule, bool moveDisable) {
    auto picker = std::make_shared<ScaleList>();
    picker->self = picker;
    picker->parent = parent;
    picker->x = x;
    picker->y = y;
    picker->offsetWidth = offsetWidth;
    picker->parentModule = std::move(parentModule);
    picker->moveDisable = moveDisable;
    if (!parent) {
        core::print("scaleList: no parent layout; the picker takes no touches");
        return picker;
    }
    parent->setTouchEnabled(true);
    const std::weak_ptr<ScaleList> weak = picker;
    parent->addTouchEventListener([weak](ui::TouchEvent event, const ui::Touch& touch) {
        if (const auto held = weak.lock()) held->onTouch(event, touch);
    });
    return picker;
}

double ScaleList::placeScale(int index) const {
    const int away = std::abs(index - middleIndex);
    if (away == 0) return kMiddleScale;
    return away == 1 ? kNeighbourScale : kFarScale;
}

// Edge to edge at their scales, with the gap o between every two neighbours.
double ScaleList::placeX(int index) const {
    // With w = 100, o = 10 and the middle at x, the next item rests at x + 50 + 35 + 10 = x + 95,
    // the second at x + 50 + 70 + 25 + 20 = x + 165 and the third at x + 225. The factors 0.35,
    // 0.7, 0.5 and 0.25 are whole and half widths at the neighbour and far scales, so they must
    // change together with those constants.
    const double w = itemWidth;
    const double o = offsetWidth;
    const int m = middleIndex;
    if (index == m) return x;
    if (std::abs(index - m) == 1) {
        const double side = w / 2 + 0.35 * w + o;
        return index < m ? x - side : x + side;
    }
    if (index < m) return x - w / 2 - 0.7 * w - 0.5 * w * (m - 2 - index) - 0.25 * w - (m - index) * o;
    return x + w / 2 + 0.7 * w + 0.5 * w * (index - m - 2) + 0.25 * w + (index - m) * o;
}

// Selects the first item again unless `keepMiddle` is set; the very first push selects it in
// either case. An item the parent does not accept leaves the row unchanged. Each push places the
// whole row at once and so also calls the screen's hook.
void ScaleList::pushItem(const ui::WidgetPtr& item, bool keepMiddle) {
    if (!item || !parent) {
        core::print("scaleList: pushItem without", item ? "a parent layout" : "an item");
        return;
    }
    if (!parent->addChild(item)) return;  // printed by the engine
    list.push_back(item);
    items_.emplace_back();
    listCnt = static_cast<int>(list.size());
    if (!keepMiddle || middleIndex == 0) middleIndex = 1;
    resetAllChildPosition(false, 0);
    itemWidth = item->contentSize().width;
    item->setTouchEnabled(true);
    const std::weak_ptr<ScaleList> weak = self;
    // Items are only appended, so the captured index stays right until exit empties the list;
    // onItemTouch's range check then ignores it.
    const int index = listCnt;
    item->addTouchEventListener([weak, index](ui::TouchEvent event, const ui::Touch& touch) {
        if (const auto held = weak.lock()) held->onItemTouch(index, event, touch);
    });
}

void ScaleList::callChangeSelectedItem() {
    if (parentModule.changeSelectedItem) parentModule.changeSelectedItem();
}

// Both branches first stop the placements still running, so no two of them pull at the same item.
// `time` counts only for the animated one.
void ScaleList::resetAllChildPosition(bool isEffect, double time) {
    if (!isEffect) {
        for (int i = 1; i <= listCnt; ++i) {
            ItemState& state = items_[i - 1];
            const ui::WidgetPtr& item = list[i - 1];
            // A placement still running would carry the item away from its new place; the
            // touches it had switched off come back with the new one.
            if (state.move) item->stopAction(state.move);
            if (state.scale) item->stopAction(state.scale);
            state.move = state.scale = nullptr;
            item->setScale(placeScale(i));
            item->setPosition(placeX(i), y);
            item->setTouchEnabled(true);
        }
        if (listCnt > 0) parent->setTouchEnabled(true);
        callChangeSelectedItem();
        return;
    }
    const std::weak_ptr<ScaleList> weak = self;
    // Touches stay off while the row travels, so a drag cannot fight the running moves. The
    // callback at the end of each item's move switches them on again; if a new placement stops
    // that move, the new one brings its own callback.
    if (listCnt > 0) parent->setTouchEnabled(false);
    for (int i = 1; i <= listCnt; ++i) {
        ItemState& state = items_[i - 1];
        const ui::WidgetPtr& item = list[i - 1];
        if (state.move) item->stopAction(state.move);
        if (state.scale) item->stopAction(state.scale);
        item->setTouchEnabled(false);
        const std::weak_ptr<ui::Widget> weakItem = item;
        state.move = item->runAction(action::sequence({
            action::moveTo(time, {placeX(i), y}),
            action::callFunc([weak, weakItem]() {
                const auto held = weak.lock();
                const auto moved = weakItem.lock();
                if (!held || !moved) return;
                moved->setTouchEnabled(true);
                if (held->parent) held->parent->setTouchEnabled(true);
            }),
        }));
        state.scale = item->runAction(action::scaleTo(time, placeScale(i)));
    }
    // Finished calls are dropped here so that the list does not grow with every placement; the
    // remaining ones are kept for exit to stop.
    std::erase_if(settles_, [](const ActionPtr& call) { return !call->isRunning(); });
    // Fires at `time` + 0.2 s, thus 0.4 s after the start of a 0.2 s settle. A later placement
    // does not cancel it, so quick successive placements each notify the screen.
    const ActionPtr settle = parent->runAction(action::sequence({
        action::delay(time + kSettleTime),
        action::callFunc([weak]() {
            if (const auto held = weak.lock()) held->callChangeSelectedItem();
        }),
    }));
    if (settle) settles_.push_back(settle);
}

// Stops what runs on the parent before the items go, so no step or hook call follows. With
// `middleIndex` back at 0, the next push selects item 1 again.
void ScaleList::exit() {
    stopStepping();
    if (parent) {
        for (const ActionPtr& call : settles_) parent->stopAction(call);
        parent->addTouchEventListener({});
    }
    settles_.clear();
    for (const ui::WidgetPtr& item : list) {
        item->stopAllActions();
        item->removeFromParent();
    }
    list.clear();
    items_.clear();
    listCnt = 0;
    middleIndex = 0;
}

void ScaleList::onItemTouch(int index, ui::TouchEvent event, const ui::Touch& touch) {
    if (index < 1 || index > listCnt) return;
    ItemState& state = items_[index - 1];
    switch (event) {
    case ui::TouchEvent::pushDown:
        onTouch(event, touch);
        return;
    case ui::TouchEvent::move:
        state.moved = true;
        onTouch(event, touch);
        return;
    case ui::TouchEvent::releaseUp:
        // A release without any move event is a tap and selects this item directly, bypassing
        // release().
        if (!state.moved) {
            middleIndex = index;
            resetAllChildPosition(true, kSettleTime);
            return;
        }
        state.moved = false;
        onTouch(event, touch);
        return;
    case ui::TouchEvent::cancelUp:
        state.moved = false;
        onTouch(event, touch);
        return;
    }
}

void ScaleList::onTouch(ui::TouchEvent event, const ui::Touch& touch) {
    switch (event) {
    case ui::TouchEvent::pushDown:
        lastX = touch.location.x;
        dragged = 0;
        direction = 0;
        return;
    case ui::TouchEvent::move: {
        const double d = touch.location.x - lastX;
        // A finger going right (d > 0) gives -1, since it pulls earlier items towards the middle.
        const int now = d > 0 ? -1 : 1;
        if (moveDisable) {
            direction = now;
        } else if (direction == 0 || direction == now) {
            direction = now;
            dragRow(d);
            dragged += d;
        } else {
            // The finger turned: the row snaps back and the drag starts over.
            direction = now;
            // dragRow may already have moved `middleIndex`, so the row snaps to the current
            // selection, not necessarily to the one the touch began with.
            resetAllChildPosition(false, 0);
            dragged = 0;
        }
        lastX = touch.location.x;
        return;
    }
    case ui::TouchEvent::releaseUp:
    case ui::TouchEvent::cancelUp:
        release();
        return;
    }
}

// An empty row returns at once, which also guarantees a parent below, as items are only accepted
// with one.
void ScaleList::release() {
    if (listCnt == 0) return;
    if (moveDisable) {
        // Without dragging, the last direction moves the selection by one item however far the
        // finger went. A touch that never moved has direction 0 and keeps it, as does a target
        // past either end.
        const int target = middleIndex + direction;
        if (target >= 1 && target <= listCnt) middleIndex = target;
        resetAllChildPosition(true, kSettleTime);
        return;
    }
    if (dragged > kLongSwipe) {
        startStepping(-1);
        return;
    }
    if (dragged < -kLongSwipe) {
        startStepping(1);
        return;
    }
    const int m = middleIndex;
    const double w = itemWidth;
    if (m - 1 >= 1) {
        const ui::WidgetPtr& before = list[m - 2];
        // The neighbour wins once the gap to a full-size middle item is used up. With w = 100 and
        // o = 10 it rests at x - 95; after a drag of 10 it is at x - 85 with scale about 0.73,
        // past the limit of about x - 86.6, and is selected. After a drag of 5 it is at x - 90,
        // short of about x - 85.8, and the row settles back.
        if (before->position().x > x - w / 2 - before->scaleX() * w / 2) {
            middleIndex = m - 1;
            resetAllChildPosition(true, kSettleTime);
            return;
        }
    }
    if (m + 1 <= listCnt) {
        const ui::WidgetPtr& after = list[m];
        if (after->position().x < x + w / 2 + after->scaleX() * w / 2) middleIndex = m + 1;
    }
    resetAllChildPosition(true, kSettleTime);
}

// Each part of the row moves at the speed that brings it to its next place when the finger has
// moved one middle-to-neighbour distance; the item reaching full size becomes the selection, and
// the items after it in the pass already follow the new selection.
void ScaleList::dragRow(double d) {
    const double w = itemWidth;
    const double o = offsetWidth;
    // Distances between resting places: middle to neighbour, then neighbour to the next item. For
    // w = 100 and o = 10 they are 95 and 70, matching placeX. The check below keeps a strongly
    // negative gap from causing a division by zero or a reversed move.
    const double span = 0.85 * w + o;
    const double neighbourSpan = 0.6 * w + o;
    if (listCnt == 0 || span <= 0 || neighbourSpan <= 0) return;
    // `s` points to the side whose item is coming to the middle: m + s grows towards full size, m
    // + 2s towards neighbour size, while m and m - s shrink.
    const int s = d > 0 ? -1 : 1;
    for (int i = 1; i <= listCnt; ++i) {
        const int m = middleIndex;
        const ui::WidgetPtr& item = list[i - 1];
        const Vec2 at = item->position();
        const double scale = item->scaleX();
        if (i == m + 2 * s || i == m - s) {
            const double move = d * neighbourSpan / span;
            const double p = std::abs(move) / neighbourSpan;
            item->setPosition(at.x + move, at.y);
            item->setScale(i == m + 2 * s ? std::min(kNeighbourScale, scale + p * 0.2)
                                          : std::max(kFarScale, scale - p * 0.2));
        } else if (i == m + s || i == m) {
            const double p = std::abs(d) / span;
            item->setPosition(at.x + d, at.y);
            if (i == m + s) {
                // A drag of 47.5 over a span of 95 gives p = 0.5, so a neighbour at 0.7 grows to
                // 0.85; a full span brings it to 1 and makes it the selection.
                const double grown = scale + p * 0.3;
                if (grown >= kMiddleScale) {
                    item->setScale(kMiddleScale);
                    middleIndex = i;
                } else {
                    item->setScale(grown);
                }
            } else {
                item->setScale(std::max(kNeighbourScale, scale - p * 0.3));
            }
        } else {
            // Items farther out stay at the far scale and are 0.5w + o apart: 60 for the example
            // above, so a drag of 95 moves them by 60.
            item->setPosition(at.x + d * (0.5 * w + o) / span, at.y);
        }
    }
}

// An earlier run is stopped first, so two never step at once. The delay leads the sequence, so the
// first step comes 0.2 s after the release.
void ScaleList::startStepping(int step) {
    stopStepping();
    const std::weak_ptr<ScaleList> weak = self;
    stepping_ = parent->runAction(action::repeatForever(action::sequence({
        action::delay(kSettleTime),
        action::callFunc([weak, step]() {
            if (const auto held = weak.lock()) held->stepOnce(step);
        }),
    })));
}

void ScaleList::stepOnce(int step) {
    // With five items and the selection at 4, a step of +1 selects 5, places the row and stops
    // there. Started at 5, it reaches 6, is taken back to 5 and only settles the dragged row.
    middleIndex += step;
    if (middleIndex < 1 || middleIndex > listCnt) {
        middleIndex -= step;
        stopStepping();
        resetAllChildPosition(true, kSettleTime);
        return;
    }
    resetAllChildPosition(true, kSettleTime);
    if (middleIndex == 1 || middleIndex == listCnt) stopStepping();
}

void ScaleList::stopStepping() {
    if (stepping_ && parent) parent->stopAction(stepping_);
    stepping_ = nullptr;
}

}  // namespace widget::scaleList
