// The teaching panel: a few illustrated pages that explain a screen, opened by the teaching
// requests of scene/guide/core. The panel slides in over the running scene with a portrait, a page
// title, an animated illustration and a speech bubble; the player leafs through the pages, skips,
// or closes the panel on the last page once its illustration has played through. Closing marks
// the group finished (reported to the server) and runs the requester's continuation.
//
// Owns the one open panel: the group and its pages, the page shown, the continuation, the
// illustrations (the one on show and the ones that have played through), the closing flags and
// the bubble's text. Its timers and actions live on its own nodes and timer group, so a panel
// whose scene was replaced under it runs nothing more, and the next create starts clean.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/armature.h"
#include "platform/engine/node.h"
#include "platform/engine/widget.h"

namespace guide::view {

using platform::engine::NodePtr;

// The panel's depth on the running scene's root.
inline constexpr int kDepth = 21;

// Opens the pages of group id on the running scene and answers the panel's layer. An open panel
// is closed first (its continuation runs, its group is marked). Nothing opens without a running
// scene; a group without pages opens nothing either (printed) and func runs at once.
NodePtr create(long long id, std::function<void()> func = {}, bool normal = false);
// Closes the open panel at once: its illustrations unloaded, its nodes removed, its group marked
// finished, then its continuation run. Nothing when none is open.
void exit();

// The panel's entrance (create plays it) and its animated close (the skip label, the last page).
void onEnter();
void onExit();
// Next page; on the last page it closes, once the page's illustration has played through.
void onRight();
void onLeft();

// The bubble shows text; with first at once, else through the change effect. The text shown
// already changes nothing.
void changeText(const std::string& text, bool first = false);
// A page text: shown and remembered.
void guideTalk(const std::string& text, bool first = false);
// A passing text; 5 s later the page text comes back.
void tipTalk(const std::string& text);

// ---- reading the panel (tests) ----
NodePtr layer();                          // null when closed
std::optional<long long> shownGroup();    // the open group
int currentPage();                        // 0 when closed
bool closeAllowed();
bool closing();
platform::engine::ui::WidgetPtr bound(std::string_view path);  // "panel/talk/label"
platform::engine::ArmaturePtr illustration();                  // the one on show

void reset();

}  // namespace guide::view
