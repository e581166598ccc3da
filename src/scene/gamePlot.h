// The opening picture story: four pictures in a vertical scroll view with a swipe hint of two
// hands, and a button that starts the tutorial battle. Built as a sub-screen on a parent; nothing
// in the game opens it (the tutorial battle starts from the login reply), so only tests do. Owns
// its root and bound tree while open, the list over the view, the 31 s timer that shows the button
// and the two hands while the hint runs.
#pragma once
#include <any>
#include <memory>
#include <string>

#include "platform/engine/node.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::gamePlot {

using platform::engine::NodePtr;

inline constexpr double kButtonDelay = 31;  // seconds untouched before the button shows
inline constexpr int kHintPasses = 3;
inline constexpr int kHandZ = 999;

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    bool timerRunning = false;
    NodePtr pressHand, swipeHand;  // while the hint runs
    int passes = 0;                // hint passes finished
};
State& state();
bool isOpen();

// Builds the screen on parent and answers its root.
NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter();  // nothing
void onExit();   // nothing
void exit();

// The button's handler: on "releaseUp" the tutorial battle starts.
void onNext(const std::string& event);
// The view's events: each cancels the button's timer; "onScroll" hides the button and
// "SCROLL_BOTTOM" shows it.
void onScrollEvent(const std::string& event);

void addPicture();
void addHandEffect();
void handEffectDestory();

// Where the two hands rest on a screen of the state's height: pressing hand first.
platform::engine::Vec2 pressRest();
platform::engine::Vec2 swipeRest();

void reset();

}  // namespace scene::gamePlot
