/*
 * Shows four pictures as one vertical scroll with a swipe hint over it, and decides when the
 * button to the tutorial battle may appear. create binds the layout, fills the list, starts the
 * button's timer, takes over the view's scroll events and starts the hint. The button then comes
 * either from the timer, if the view sends no event before it runs out, or from reaching the
 * bottom. The hint runs by itself as a chain of action callbacks that check the shared State
 * before each step. exit undoes all of this and does nothing on a closed screen.
 */
#include "scene/gamePlot.h"

#include <string>

#include "battle/newGuide.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/color.h"
#include "scene/kit.h"

namespace scene::gamePlot {
namespace {

namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using platform::engine::Vec2;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
constexpr double kItemHeight = 960;
constexpr const char* kPictures[] = {"new_img/new_img_01.jpg", "new_img/new_img_02.jpg",
                                     "new_img/new_img_03.jpg", "new_img/new_img_04.jpg"};

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// Kept outside State and meaningful only while `timerRunning` is true; cancelTimer checks that
// flag before it uses the handle.
platform::engine::TimerHandle& buttonTimer() {
    static platform::engine::TimerHandle handle = 0;
    return handle;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    WidgetDesc scroll = WidgetDesc::of("ScrollView");
    for (const char* name : {"img1", "img2", "img3", "img4"})
        scroll.add(name, WidgetDesc::of("ImageView"));
    root.add("scroll", std::move(scroll));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("btnNext", WidgetDesc::of("Button")
                            .func(backList::makeHandler(
                                [](const backList::TouchArgs& args) { onNext(args.event); }))
                            .textAnchor(0, 2)
                            .add("Label_19", color::alertBtnTextColor()));
    return root;
}

// Answers null once the root is gone, without consulting the tree, so callers need just the one
// null check.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// Visibility and touch change together, so the button takes touches only while it is seen.
void showButton(bool shown) {
    if (const ui::WidgetPtr button = at("btnNext")) {
        button->setVisible(shown);
        button->setTouchEnabled(shown);
    }
}

void cancelTimer() {
    State& s = state();
    if (!s.timerRunning) return;
    life().timers.cancel(buttonTimer());
    s.timerRunning = false;
}

// The hand starts fully transparent: playPass fades the pressing hand in, and the swiping hand is
// made opaque when its turn comes.
NodePtr makeHand(const char* texture, Vec2 rest) {
    const auto hand = ui::ImageView::create();
    hand->loadTexture(texture);
    hand->setAnchorPoint(0.5, 0.5);
    hand->setRotation(-90);
    hand->setPosition(rest.x, rest.y);
    hand->setOpacity(0);
    return hand;
}

// One pass: the pressing hand fades in while it moves left; at the end of its move the swiping
// hand goes up and fades out; then the next pass, or after the last the hands go.
void playPass() {
    // A pass lasts 1.8 s: 0.5 s for the press, 1 s for the swipe and 0.3 s for its fade, so three
    // passes take 5.4 s. The press moves from x 380 to 320, exactly where the swiping hand rests,
    // so the two look like one hand.
    State& s = state();
    if (!s.pressHand || !s.swipeHand) return;
    // Weak pointers, so that a callback held by a hand's action does not keep a removed hand
    // alive.
    const std::weak_ptr<platform::engine::Node> press = s.pressHand, swipe = s.swipeHand;
    const auto afterSwipe = [press] {
        State& st = state();
        if (press.lock() != st.pressHand) return;  // the hint was removed meanwhile
        if (st.swipeHand) st.swipeHand->setPosition(swipeRest().x, swipeRest().y);
        if (++st.passes >= kHintPasses) {
            handEffectDestory();
            return;
        }
        playPass();
    };
    const auto afterPress = [press, swipe, afterSwipe] {
        const NodePtr pressing = press.lock(), swiping = swipe.lock();
        // The comparison with the state's hand also stops a callback from an earlier hint after a
        // new pair of hands has been made.
        if (!pressing || !swiping || pressing != state().pressHand) return;
        pressing->setOpacity(0);
        pressing->setPosition(pressRest().x, pressRest().y);
        swiping->setOpacity(255);
        swiping->runAction(action::sequence(
            {action::moveBy(1, {0, 400}), action::fadeOut(0.3), action::callFunc(afterSwipe)}));
    };
    s.pressHand->runAction(action::spawn(
        {action::fadeIn(0.3),
         action::sequence({action::moveBy(0.5, {-60, 0}), action::callFunc(afterPress)})}));
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

// Half the extra height keeps the hint 200 below the middle of the screen: y is 280 at height 960
// (middle 480) and 368 at height 1136 (middle 568).
Vec2 pressRest() { return {380, 280 + (globals::state().Screen.height - kDesignHeight) / 2}; }
Vec2 swipeRest() { return {320, 280 + (globals::state().Screen.height - kDesignHeight) / 2}; }

NodePtr create(const NodePtr& parent, const std::any&) {
    State& s = state();
    if (s.this_) exit();
    s.widget = tree();
    s.this_ = tool::loadWidget("tavo/gamePlot", s.widget, parent);
    life().attach(s.this_);
    const double extra = globals::state().Screen.height - kDesignHeight;
    s.list = widget::scrollList::create(kit::needAs<ui::ScrollView>(s.widget, "scroll"),
                                        at("scroll_bg/scroll_bar"), at("scroll_bg"), kItemHeight, 0,
                                        extra);
    showButton(false);
    addPicture();
    s.timerRunning = true;
    buttonTimer() = life().once(
        [] {
            // Cleared when the timer fires, so a later cancelTimer does not cancel a handle that
            // is already spent.
            state().timerRunning = false;
            showButton(true);
        },
        kButtonDelay);
    // The view's own handler replaces the list's, so the list never shows its bar here; the
    // bar the move to the top raised goes too.
    if (const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll")) {
        view->addEventListener(
            [](const std::string& event, ui::ScrollView&) { onScrollEvent(event); });
    }
    if (const ui::WidgetPtr bar = at("scroll_bg")) {
        bar->stopAllActions();
        bar->setVisible(false);
    }
    addHandEffect();
    return s.this_;
}

void onEnter() {}
void onExit() {}

void exit() {
    State& s = state();
    if (!s.this_) return;
    handEffectDestory();
    cancelTimer();
    life().exit();
    // The root moves into a local first: isOpen is already false while the node is being removed,
    // so a scroll event arriving then is ignored, and the node lives until the end of this
    // function.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.list.reset();
}

void onNext(const std::string& event) {
    if (event != "releaseUp") return;
    ::battle::newGuide::startGuideBattle();
}

void onScrollEvent(const std::string& event) {
    if (!isOpen()) return;
    // The timer is not started again, so after the first event only reaching the bottom brings the
    // button. Left running, it could show the button in the middle of a scroll.
    cancelTimer();
    if (event == "onScroll") {
        showButton(false);
    } else if (event == "SCROLL_BOTTOM") {
        showButton(true);
    }
}

void addPicture() {
    State& s = state();
    if (!s.list) return;
    // Advances only for views that were found, so the pictures keep their order: without img2,
    // img3 gets the second picture. The names and kPictures must stay equal in number, or the
    // index could run past the array.
    int n = 0;
    for (const char* name : {"img1", "img2", "img3", "img4"}) {
        const auto picture = kit::needAs<ui::ImageView>(s.widget, std::string("scroll/") + name);
        if (!picture) continue;
        picture->loadTexture(kPictures[n++]);
        s.list->pushItem(picture, true);
    }
    s.list->resetAllChildPostion(true);
    if (s.list->obj) s.list->obj->jumpToTop();
}

void addHandEffect() {
    State& s = state();
    if (!s.this_ || s.pressHand) return;
    // The count starts over with each new pair of hands, so a hint shown again gets its full three
    // passes.
    s.passes = 0;
    s.pressHand = makeHand("Image/shouzhi01.png", pressRest());
    s.swipeHand = makeHand("Image/shouzhi02.png", swipeRest());
    s.this_->addChild(s.pressHand, kHandZ);
    s.this_->addChild(s.swipeHand, kHandZ);
    playPass();
}

void handEffectDestory() {
    State& s = state();
    for (NodePtr* hand : {&s.pressHand, &s.swipeHand}) {
        if (!*hand) continue;
        (*hand)->stopAllActions();
        (*hand)->removeFromParent();
        // The emptied pointers make a second call harmless and let addHandEffect, which refuses
        // while a pressing hand is set, start the hint again.
        hand->reset();
    }
}

void reset() {
    exit();
    // exit returns early when the screen is not open, so the life is ended here for that case too.
    life().exit();
    state() = State{};
    buttonTimer() = 0;
}

TAVO_RESET(reset);

}  // namespace scene::gamePlot
