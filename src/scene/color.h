// The label styles: description fragments that give a label a fixed text colour with a drop
// shadow (the outline entries are present but switched off). Screens take copies as a label's
// description, for example the label of a message box button; the styles are constant, so binding
// can never write into one. Owns the three styles for the run.
#pragma once
#include "scene/tool.h"

namespace color {

// Grey text with a white shadow: message box buttons and many menu buttons.
const scene::tool::WidgetDesc& alertBtnTextColor();
// Black text with a white shadow: title bars.
const scene::tool::WidgetDesc& titleBtnColor();
// White text with a black shadow (no screen uses it).
const scene::tool::WidgetDesc& titleBtnColor2();

}  // namespace color
