// The scaled picker: a row of item widgets around a centre point, the selected one at full size,
// its two neighbours at 0.7 and the rest at 0.5, packed edge to edge with a gap between them. A
// tap on a side item or a swipe brings another item to the middle; the row then settles over
// 0.2 s and the screen hears `changeSelectedItem` to show the new selection. With dragging on,
// the row follows the finger and a long swipe keeps stepping every 0.2 s until an end.
//
// The screen creates the picker over one of its layouts, owns it and calls `exit` before it drops
// it or builds a new one. The picker's touch routines, its stepping and its settle calls hold it
// weakly and run as actions on its layout, so nothing fires after `exit`, after the picker is
// dropped, or once the layout has left the screen.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/widget.h"

namespace widget::scaleList {

namespace ui = platform::engine::ui;
using platform::engine::ActionPtr;
using platform::engine::Vec2;

// The hook of the screen that owns the picker; called only when set.
struct Host {
    // After every placement: at once for an unanimated one, 0.2 s after an animated one ends.
    std::function<void()> changeSelectedItem;
};

// Scales of the middle, its neighbours and the others.
inline constexpr double kMiddleScale = 1;
inline constexpr double kNeighbourScale = 0.7;
inline constexpr double kFarScale = 0.5;
// The settle of a tap or a release, and the period of a long swipe's stepping.
inline constexpr double kSettleTime = 0.2;
// A drag farther than this keeps stepping after the release.
inline constexpr double kLongSwipe = 500;

struct ScaleList {
    ui::WidgetPtr parent;
    std::vector<ui::WidgetPtr> list;  // item i at i - 1
    int listCnt = 0;
    int middleIndex = 0;  // 0 until the first push

    double itemWidth = 0;  // of the most recently pushed item
    double x = 0;
    double y = 0;
    double offsetWidth = 0;
    Host parentModule;
    bool moveDisable = false;

    // The touch in progress.
    double lastX = 0;
    double dragged = 0;
    int direction = 0;  // 0 none, -1 towards earlier items, +1 towards later ones

    void pushItem(const ui::WidgetPtr& item, bool keepMiddle = false);
    void resetAllChildPosition(bool isEffect, double time);
    void exit();

    // Where item index (from 1) rests for the current selection, and at what scale.
    double placeX(int index) const;
    double placeScale(int index) const;

    // The routine of the parent and of every item's passed-on events.
    void onTouch(ui::TouchEvent event, const ui::Touch& touch);
    void onItemTouch(int index, ui::TouchEvent event, const ui::Touch& touch);

    std::weak_ptr<ScaleList> self;

private:
    void dragRow(double d);
    void release();
    void startStepping(int step);
    void stepOnce(int step);
    void stopStepping();
    void callChangeSelectedItem();

    struct ItemState {
        bool moved = false;  // moved during this touch
        ActionPtr move;      // the running placement
        ActionPtr scale;
    };
    std::vector<ItemState> items_;    // item i at i - 1
    ActionPtr stepping_;              // the long swipe's repeating step, on the parent
    std::vector<ActionPtr> settles_;  // pending changeSelectedItem calls, on the parent
};

// Makes the parent touchable with the picker's touch routine.
std::shared_ptr<ScaleList> create(const ui::WidgetPtr& parent, double x, double y,
                                  double offsetWidth, Host parentModule, bool moveDisable);

}  // namespace widget::scaleList
