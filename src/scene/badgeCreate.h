// Badge creation from crystals, as a stand-in until it is built: the crystal lists handed to it
// are only recorded. Owns the log of those calls.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::badgeCreate {

::scene::stubModule::Log& log();

void onGetFragmentList(const Json& list1, const Json& list2);

void reset();

}  // namespace scene::badgeCreate
