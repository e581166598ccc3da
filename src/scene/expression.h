// The expression panel of the room: the 40 expression pictures in a grid over the room scene's
// chat bar; picking one sends it as the player's line ("SEND_EXPRESSION") and closes the panel.
// The room opens and closes it through its panel slot; the chat bar's expression button toggles
// it.
//
// Owns the open panel (its root, bound tree and list) while it shows.
#pragma once
#include <any>
#include <memory>
#include <string>

#include "platform/engine/node.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::expression {

using platform::engine::NodePtr;

inline constexpr int kCount = 40;

// "expression/expression_a_0" + n + ".png" (the 0 stands before every number).
std::string picture(int n);

struct State {
    NodePtr this_;  // the panel's root while open
    tool::WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
};
State& state();
bool isOpen();

// Opens the panel over parent (the room scene's root); parentModule is the room scene.
NodePtr create(const NodePtr& parent, const std::any& parentModule);
void exit();
// No entrance or leaving of its own.
void onEnter();
void onExit();

// The panel as the room's slot opens it.
sceneManager::SubWidgetModule& module();

void reset();

}  // namespace scene::expression
