// The point list (a chapter's stages), as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::battleChapter {

::scene::stubModule::Log& log();

// The badge lenders of a stage (a list of lender records).
void onGetNotFriendUser(const Json& list);

void reset();

}  // namespace scene::battleChapter
