// The battle screen's widget description trees: the names, nesting, kinds, handlers and click
// sounds of the four layouts the battle scene binds (the battle screen, the defeat panel, the
// story dialogue and the battle menu). Owns nothing: each call builds a fresh, unbound tree, so
// every battle binds its own; the battle scene keeps the bound trees in its state and drives the
// binding from its creation, its menu and its dialogue.
#pragma once
#include "scene/tool.h"

namespace battle::sceneTrees {

// "tavo/battlePve": the battle screen; its root is the layout's root widget.
::scene::tool::WidgetDesc widget();
// "tavo/lose_plane": the defeat panel.
::scene::tool::WidgetDesc widget2();
// "tavo/plot": the story dialogue (its touch handlers come from the dialogue itself).
::scene::tool::WidgetDesc pointWidget();
// "tavo/battle_setting": the battle menu (the menu wires its buttons and boxes itself).
::scene::tool::WidgetDesc widgetSetting();

}  // namespace battle::sceneTrees
