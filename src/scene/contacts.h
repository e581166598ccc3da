// The contact popup ("tavo/contacts"), opened by the settings menu's contact row: the official
// group number from the deployment settings and a button that joins the room of one of the guide
// characters (`GUIDE_CHAR_ID`, chosen at random). At most one is open, over the running scene at
// depth 99; it goes with that scene.
//
// Owns the open popup: its root, bound tree and the per-frame timer of its background fade.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/backList.h"
#include "scene/tool.h"

namespace scene::contacts {

inline constexpr int kDepth = 99;
inline constexpr double kFadeWait = 0.2;
inline constexpr double kFadeSeconds = 0.3;
inline constexpr double kFadeOpacity = 125;
// The deployment setting that holds the official group number, shown as configured.
inline constexpr const char* kGroupNumberSetting = "officialGroupNumber";

// Opens the popup over the running scene, closing an open one first; its root, or null (nothing
// built) when no scene runs.
platform::engine::NodePtr create();
// Closes it: the fade stops and the root goes.
void exit();

// The buttons' handlers; they act on "releaseUp".
void onExit(const backList::TouchArgs& args);
void onEnterRoom(const backList::TouchArgs& args);

// The guide characters' ids of a `GUIDE_CHAR_ID` value: one id, or ids joined by ","; entries that
// are not whole positive numbers are left out (printed).
std::vector<std::int64_t> guideCharIds(const Json& value);

platform::engine::NodePtr this_();
tool::WidgetDesc& widget();
bool fadeRunning();

void reset();

}  // namespace scene::contacts
