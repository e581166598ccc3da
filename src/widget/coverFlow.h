// The carousel: a fixed number of visible slots spaced evenly around a centre point, the middle
// entry at full size and its neighbours smaller, optionally wrapping from the last entry to the
// first and optionally stepping by itself every 5 s. Entries are the screen's records; the screen's
// `renderFunc` builds an entry's widget when the entry comes into view, and the carousel removes
// it when the entry leaves. A tap on the middle entry is announced on the event bus
// ("COVER_FLOW_CLICK" followed by the widget's `eventId`), a built widget likewise
// ("COVER_FLOW_ADDED" ...), and the right neighbour of an entry from page p asks the screen once
// for page p + 1.
//
// The screen creates the carousel over one of its nodes, owns it and calls `clear` when the page
// closes. Touch routines and the self-stepping hold it weakly; the self-stepping runs as an action
// on the parent node and dies with it.
//
// Left open elsewhere and decided here: without wrapping no step is taken past either end; with
// wrapping and fewer entries than slots each entry is shown once and the other slots stay empty.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/widget.h"

namespace widget::coverFlow {

namespace ui = platform::engine::ui;
using platform::engine::ActionPtr;
using platform::engine::NodePtr;

// Read from entry widgets (set by renderFunc).
inline constexpr const char* kEventId = "eventId";  // std::string
inline constexpr const char* kPage = "page";        // int: the page the entry came from

inline constexpr double kAutoSwitchTime = 5;
// A move of the finger beyond this many pixels between two events makes the touch a swipe.
inline constexpr double kSwipeStep = 30;

struct Entry {
    std::any record;      // the screen's own record of the entry
    int coverFlowIndex = 0;  // from 1
    ui::WidgetPtr obj;    // built by renderFunc; none while the entry is out of view
};
using EntryPtr = std::shared_ptr<Entry>;

// The hook of the screen that owns the carousel; called only when set.
struct Host {
    std::function<void(int page)> nextPage;
};

struct CoverFlow {
    NodePtr parent;
    Host parentModule;
    double centerX = 0;
    double centerY = 0;
    double offsetWidth = 0;
    int cnt = 0;
    bool pageDisabled = false;  // true: the row wraps around

    std::vector<EntryPtr> list;  // entry i at i - 1
    int listCnt = 0;
    int middleIndex = 0;
    // Must set entry.obj; the widget carries kEventId and optionally kPage.
    std::function<void(Entry& entry)> renderFunc;
    int delayedIndex = 0;  // the entry whose arrival waits 0.3 s; 0 for none
    std::set<int> requestedPages;
    double lastX = 0;
    int swipe = 0;          // 0 none, +1 the finger went right, -1 left
    int lastStep = 0;       // 0 forwards, 1 backwards
    bool autoStepping = false;

    void pushItem(const EntryPtr& entry);
    void resetAllChildPosition(bool isEffect);
    void click(const EntryPtr& entry);
    void addRender(int index, bool isDelay);
    void next();
    void previous();
    void autoSwitch();
    void clear();

    // The entries in view, by slot from the left end of the window.
    std::vector<std::pair<int, int>> visible() const;  // (slot, entry index)

    // The routine of the parent (index 0) and of every entry widget.
    void onTouch(int index, ui::TouchEvent event, const ui::Touch& touch);

    std::weak_ptr<CoverFlow> self;

private:
    // ceil((cnt - 1) / 2): the slots on each side of the middle.
    int halfWindow() const { return cnt > 1 ? cnt / 2 : 0; }
    std::vector<std::pair<int, int>> visibleFor(int middle) const;
    // One step forwards (+1) or backwards (-1); false when none was taken.
    bool step(int by);
    void autoTick();
    void restartAutoSwitch();

    ActionPtr autoAction_;                    // the self-stepping's wait, on the parent
    std::vector<std::weak_ptr<ui::Widget>> leaving_;  // widgets on their way out
};

// The parent receives the carousel's touch routine (widgets only).
std::shared_ptr<CoverFlow> create(const NodePtr& parent, Host parentModule, double centerX,
                                  double centerY, double offsetWidth, int cnt, bool pageDisabled);

}  // namespace widget::coverFlow
