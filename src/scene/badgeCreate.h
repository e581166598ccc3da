// Badge creation from crystals, as a stand-in until it is built: the crystal lists handed to it
// are only recorded. Owns the log of those calls.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::badgeCreate {

::scene::stubModule::Log& log();

void onGetFragmentList(const Json& list1, const Json& list2);
// A creation answer: the template created and the crystals of it left.
void onExchangeBadgeSucceed(const Json& tid, const Json& left);

void reset();

}  // namespace scene::badgeCreate
