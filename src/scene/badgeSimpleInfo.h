// The badge quick card: a small popup over the running scene that shows one badge in brief
// (picture, name, element, quality, level, attack, defence, HP) with a first action the opener
// chooses (pick or take back), an info button (the opener opens the detail page from it) and a
// close button. One card at a time, on the running scene's root; leaving the scene takes it away.
// Owns, while open, its root and tree, the two actions, the opener, the backdrop's fade and its
// back-key entry. The older sale screen opens it for a badge held down in its list.
#pragma once
#include <any>
#include <functional>
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/backList.h"
#include "scene/kit.h"

namespace scene::badgeSimpleInfo {

struct State {
    platform::engine::NodePtr this_;  // the card's root while open
    tool::WidgetDesc widget;
    std::function<void()> func1, func2;  // the first button's and the info button's actions
    std::any parentModule;               // kept, never called
    kit::ScreenLife life;                // the backdrop's fade
    backList::backHandler back;          // the close handler on the back-key stack while open
};
State& state();
bool isOpen();

// Opens the card for the detail page's argument record (nothing without a running scene; an open
// card is closed first). name1 picks the first button's image ("选择", "取消"; nothing or "" hides
// the button and raises the info button by 50; any other keeps the layout's); name2 is not shown.
platform::engine::NodePtr create(const Json& badgePageInfo, std::function<void()> func1,
                                 std::function<void()> func2, const std::string& name1 = "",
                                 const std::string& name2 = "", std::any parentModule = {});
// Closes the card at once.
void exit();

// The buttons, each on "releaseUp": the action (when given) runs before the card closes.
void onUp(const std::string& event);
void onInfo(const std::string& event);
void onClose(const std::string& event);

void reset();

}  // namespace scene::badgeSimpleInfo
