// The layout reader: builds a widget tree from one of our JSON layout files and writes a tree back
// in the same form, so that a dump of a built screen can start a fixture. The schema (one field per
// widget property, children under "children") is documented in res/tavo/README.md. Files are found
// like any resource: the update folder's copy first, then the packaged one. The reader checks the
// whole file before anything is built; the battle rules include none of this.
#pragma once
#include <string>

#include "platform/engine/widget.h"

namespace platform::engine::ui {

// The user-data key (and layout field) of a node meant to stand partly off the screen, a
// std::string saying why (a sliding panel's hidden part, a row being dragged): the screen tests'
// geometry check leaves it and what it holds out of its off-screen rules.
inline constexpr const char* kMeantToOverflow = "meantToOverflow";

// The tree of the layout file at the resource path (for example "tavo/shop.json"), laid out once.
// Null for a missing file (nothing printed: the caller decides what stands in), and null with one
// printed line naming the file and the node path for a malformed one.
WidgetPtr readLayout(const std::string& path);
// The same from text; `source` names it in the printed line.
WidgetPtr readLayoutText(const std::string& text, const std::string& source);
// The JSON text of the tree (two-space indented).
std::string writeLayout(const Widget& widget);

}  // namespace platform::engine::ui
