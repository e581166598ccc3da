// The lottery screen, in its minimal form: whether it is open (its `this`), and the hints about
// the player that the system handler holds back in `userdata.minMessage` while it is open, which
// the screen shows once it is done, and where its back button returns to (`parentFrom`:
// "bigcity", "homepage"). Owns those.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace scene::random {

// Set by the screen that opens the lottery.
std::string& parentFrom();

void create();
void exit();
bool isOpen();

// Moves the held-back hints to `oncMessage` and to the world-chat list, then pushes
// "NEW_SYSTEM_CONTEXT".
void showNotices();

// A lottery answer (the six arguments of the draw as received). The minimal screen keeps the last
// one for the reveal that the full screen will play; none before the first draw.
void onRandomBadgeSucceed(const std::vector<Json>& draw);
const std::optional<std::vector<Json>>& lastDraw();

void reset();

}  // namespace scene::random
