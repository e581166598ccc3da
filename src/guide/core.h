// The tutorial system, as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace guide::core {

::scene::stubModule::Log& log();

// The server stored a finished guide step; the list of finished steps after login.
void onSetGuideSucceed(const Json& id);
void onGetGuideFinishList(const Json& list);

void reset();

}  // namespace guide::core
