#include "platform/engine/touch.h"

#include <cmath>

#include "platform/engine/director.h"

namespace platform::engine::ui {
namespace {

struct TouchState {
    bool active = false;
    std::weak_ptr<Node> taker;
    std::weak_ptr<Node> scrollView;  // the nearest scroll view above the taker (or the taker)
    bool scrolling = false;
    std::weak_ptr<Node> pageView;  // without a scroll view: the nearest page view above the taker
    bool paging = false;
    std::weak_ptr<Node> editBox;  // a touch no widget took, on an edit box
    const Node* hearing = nullptr;  // the taker whose listener runs now
    Touch touch;
};

TouchState& state() {
    static TouchState touch;
    return touch;
}

bool contains(const Rect& rect, Vec2 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
           point.y <= rect.y + rect.height;
}

bool clipsAt(const Node& node, Vec2 point) {
    const auto* layout = dynamic_cast<const Layout*>(&node);
    return layout && layout->isClippingEnabled() && !contains(node.worldBounds(), point);
}

// Inside the node and every clipping ancestor.
bool hitsAt(const Node& node, Vec2 point) {
    if (!contains(node.worldBounds(), point)) return false;
    for (const Node* ancestor = node.parent(); ancestor; ancestor = ancestor->parent()) {
        if (clipsAt(*ancestor, point)) return false;
    }
    return true;
}

// Still on the running scene, shown all the way up.
bool onStage(const Node& node) {
    const NodePtr& scene = Director::instance().runningScene();
    for (const Node* at = &node; at; at = at->parent()) {
        if (at == scene.get()) return true;
    }
    return false;
}

bool takesTouch(Node& node) {
    Widget* widget = asWidget(&node);
    return widget && widget->isTouchEnabled() && widget->isEnabled();
}

bool isTouchableEditBox(Node& node) {
    return node.kind() == NodeKind::EditBox && node.isTouchEnabled();
}

// Top first: children of z >= 0 from the last drawn, the node itself, then those of z < 0.
Node* search(Node& node, Vec2 point, bool (*accepts)(Node&)) {
    if (!node.isVisible()) return nullptr;
    if (node.kind() == NodeKind::TouchGroup && !node.isTouchEnabled()) return nullptr;
    // A clipping layout hides (and so shields) whatever of its children lies outside it.
    if (clipsAt(node, point)) return nullptr;
    const std::vector<NodePtr> children = node.children();
    auto it = children.rbegin();
    for (; it != children.rend() && (*it)->localZOrder() >= 0; ++it) {
        if (Node* found = search(**it, point, accepts)) return found;
    }
    if (accepts(node) && hitsAt(node, point)) return &node;
    for (; it != children.rend(); ++it) {
        if (Node* found = search(**it, point, accepts)) return found;
    }
    return nullptr;
}

PageView* pageViewAbove(Node* node) {
    for (Node* at = node; at; at = at->parent()) {
        if (auto* view = dynamic_cast<PageView*>(at)) return view;
    }
    return nullptr;
}

PageView* livePageView() {
    const NodePtr view = state().pageView.lock();
    if (!view || !onStage(*view)) return nullptr;
    return dynamic_cast<PageView*>(view.get());
}

ScrollView* scrollViewAbove(Node* node) {
    for (Node* at = node; at; at = at->parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(at)) return view;
    }
    return nullptr;
}

// The taker, or null when it left the scene.
Widget* liveTaker() {
    const NodePtr taker = state().taker.lock();
    if (!taker || !onStage(*taker)) return nullptr;
    return asWidget(taker);
}

ScrollView* liveScrollView() {
    const NodePtr view = state().scrollView.lock();
    if (!view || !onStage(*view)) return nullptr;
    return dynamic_cast<ScrollView*>(view.get());
}

void sendToView(ScrollView* view, Widget* taker, TouchEvent event) {
    // A view that took the touch itself hears it once, through its own listener below.
    if (!view || view == taker) return;
    const NodePtr keep = view->shared_from_this();  // its listener may drop the last reference
    view->sendScrollEvent(touchEventName(event));
}

void deliver(Widget* taker, TouchEvent event, const Touch& touch) {
    if (!taker) return;
    const NodePtr keep = taker->shared_from_this();  // its listener may drop the last reference
    const Node* outer = state().hearing;
    state().hearing = taker;
    taker->sendTouchEvent(event, touch);
    state().hearing = outer;
    if (auto* view = dynamic_cast<ScrollView*>(taker)) view->sendScrollEvent(touchEventName(event));
}

// A tap on an edit box that no widget took opens its keyboard when it ends inside the box.
void finishOnEditBox(Vec2 point, bool cancelled) {
    const NodePtr box = state().editBox.lock();
    state() = TouchState{};
    auto* edit = dynamic_cast<EditBox*>(box.get());
    if (!cancelled && edit && onStage(*edit) && hitsAt(*edit, point)) edit->openKeyboard();
}

Widget* finish(Vec2 point, bool cancelled) {
    TouchState& touch = state();
    if (!touch.active) return nullptr;
    if (!touch.editBox.expired()) {
        finishOnEditBox(point, cancelled);
        return nullptr;
    }
    touch.touch.previousLocation = touch.touch.location;
    touch.touch.location = point;
    Widget* taker = liveTaker();
    ScrollView* view = liveScrollView();
    PageView* pages = livePageView();
    auto* slider = dynamic_cast<Slider*>(taker);
    // A slider's drag ends wherever the finger leaves the glass.
    const bool inside = !cancelled && taker && (!touch.scrolling || taker == view) &&
                        (!touch.paging || taker == pages) && (slider || hitsAt(*taker, point));
    const TouchEvent event = inside ? TouchEvent::releaseUp : TouchEvent::cancelUp;
    const bool wasScrolling = touch.scrolling;
    const bool wasPaging = touch.paging;
    const double dx = point.x - touch.touch.startLocation.x;
    const NodePtr keepTaker = touch.taker.lock();  // the listener may remove it
    const NodePtr keepView = touch.scrollView.lock();
    const NodePtr keepPages = touch.pageView.lock();
    const Touch ended = touch.touch;  // the listeners hear where the finger left
    touch = TouchState{};
    if (slider && !cancelled) slider->dragTo(point);
    if (pages && wasPaging) pages->releaseDrag(dx);
    sendToView(view, taker, event);
    if (auto* box = dynamic_cast<CheckBox*>(taker); box && event == TouchEvent::releaseUp)
        box->toggle();
    deliver(taker, event, ended);
    if (view && wasScrolling) view->sendScrollEvent("onStopScroll");
    return taker;
}

}  // namespace

Widget* hitTest(Vec2 point) {
    const NodePtr& scene = Director::instance().runningScene();
    return scene ? asWidget(search(*scene, point, takesTouch)) : nullptr;
}

Widget* touchBegan(Vec2 point) {
    // One finger at a time: a second one while the first is down is not seen.
    if (state().active) return nullptr;
    Widget* taker = hitTest(point);
    TouchState& touch = state();
    if (!taker) {
        const NodePtr& scene = Director::instance().runningScene();
        Node* box = scene ? search(*scene, point, isTouchableEditBox) : nullptr;
        if (box) {
            touch.active = true;
            touch.editBox = box->weak_from_this();
            touch.touch = Touch{point, point, point};
        }
        return nullptr;
    }
    touch.active = true;
    touch.taker = taker->weak_from_this();
    ScrollView* view = scrollViewAbove(taker);
    if (view && view->isTouchEnabled()) touch.scrollView = view->weak_from_this();
    else if (PageView* pages = pageViewAbove(taker)) touch.pageView = pages->weak_from_this();
    touch.touch = Touch{point, point, point};
    if (auto* slider = dynamic_cast<Slider*>(taker)) slider->dragTo(point);
    sendToView(liveScrollView(), taker, TouchEvent::pushDown);
    deliver(taker, TouchEvent::pushDown, state().touch);
    return liveTaker();
}

Widget* touchMoved(Vec2 point) {
    TouchState& touch = state();
    if (!touch.active) return nullptr;
    if (!touch.editBox.expired()) {
        touch.touch.location = point;
        return nullptr;
    }
    const Vec2 previous = touch.touch.location;
    touch.touch.previousLocation = previous;
    touch.touch.location = point;
    ScrollView* view = liveScrollView();
    if (view && !touch.scrolling) {
        const double dx = point.x - touch.touch.startLocation.x;
        const double dy = point.y - touch.touch.startLocation.y;
        if (std::hypot(dx, dy) > kScrollThreshold) {
            touch.scrolling = true;
            // The content catches up with the finger from where it went down.
            view->dragBy({dx, dy});
        }
    } else if (view) {
        view->dragBy({point.x - previous.x, point.y - previous.y});
    }
    if (PageView* pages = livePageView()) {
        const double dx = point.x - touch.touch.startLocation.x;
        if (!touch.paging && std::abs(dx) > kScrollThreshold) touch.paging = true;
        if (touch.paging) pages->dragBy(dx);
    }
    Widget* taker = liveTaker();
    if (auto* slider = dynamic_cast<Slider*>(taker)) slider->dragTo(point);
    sendToView(liveScrollView(), taker, TouchEvent::move);
    deliver(taker, TouchEvent::move, state().touch);
    return liveTaker();
}

Widget* touchEnded(Vec2 point) { return finish(point, false); }

void touchCancelled() { finish(state().touch.location, true); }

bool touchActive() { return state().active; }

void resetTouches() { state() = TouchState{}; }

void noticeExit(const Node& node) {
    TouchState& touch = state();
    if (!touch.active) return;
    const NodePtr taker = touch.taker.lock();
    if (!taker) return;
    bool inside = false;
    for (const Node* at = taker.get(); at && !inside; at = at->parent()) inside = at == &node;
    if (!inside) return;
    const NodePtr keepView = touch.scrollView.lock();
    const Touch ended = touch.touch;
    const bool ownListener = touch.hearing == taker.get();
    touch = TouchState{};
    // A taker whose own listener took it off knows; the touch just ends.
    if (ownListener) return;
    Widget* widget = asWidget(taker);
    auto* view = dynamic_cast<ScrollView*>(keepView.get());
    if (view && onStage(*view)) sendToView(view, widget, TouchEvent::cancelUp);
    deliver(widget, TouchEvent::cancelUp, ended);
}

namespace testing {

Vec2 centreOf(const Node& node) {
    const Rect bounds = node.worldBounds();
    return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

Widget* tap(const Node& widget) {
    const Vec2 point = centreOf(widget);
    Widget* taker = touchBegan(point);
    touchEnded(point);
    return taker;
}

Widget* press(const Node& widget) { return touchBegan(centreOf(widget)); }

Widget* press(Vec2 point) { return touchBegan(point); }

Widget* release() { return touchEnded(state().touch.location); }

Widget* release(Vec2 point) { return touchEnded(point); }

Widget* hold(const Node& widget, double seconds) {
    const Vec2 point = centreOf(widget);
    Widget* taker = touchBegan(point);
    Director::instance().advance(seconds);
    touchEnded(point);
    return taker;
}

Widget* drag(Vec2 from, Vec2 to, int steps) {
    Widget* taker = touchBegan(from);
    const int count = std::max(1, steps);
    for (int i = 1; i <= count; ++i) {
        const double t = static_cast<double>(i) / count;
        touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchEnded(to);
    return taker;
}

Widget* drag(const Node& widget, Vec2 by, int steps) {
    const Vec2 from = centreOf(widget);
    return drag(from, {from.x + by.x, from.y + by.y}, steps);
}

void fire(Widget& widget, TouchEvent event) {
    const Vec2 point = centreOf(widget);
    widget.sendTouchEvent(event, Touch{point, point, point});
}

}  // namespace testing

}  // namespace platform::engine::ui
