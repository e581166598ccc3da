// The guide dialogue box, as a stand-in until it is built: create and exit only
// record their calls. Owns the log of those calls; the feature-unlock steps
// drive it.
#pragma once
#include <optional>

#include "scene/stubModule.h"

namespace scene::guideDialogue {

::scene::stubModule::Log& log();

// Shows the lines of a dialogue group; when the last is tapped away it pushes
// "CLICK_OPEN_FUNCTION_" + openFunctionId.
void create(int groupId, int openFunctionId);
void exit();
// The group of the open box, nothing when none is open.
std::optional<int> shownGroup();

void reset();

}  // namespace scene::guideDialogue
