// The badge workshop (a sub-screen of the hub), as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::badgeStreng {

::scene::stubModule::Log& log();

// Whether the workshop is open (`this`); the stand-in is opened only by tests.
bool isOpen();
void setOpen(bool open);
// A chapter ticket bought from the workshop's recommendation: go to that chapter.
void onBuyPvpCntSucceed(const Json& chapterId);

void reset();

}  // namespace scene::badgeStreng
