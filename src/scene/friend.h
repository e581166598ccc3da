// The social menu, as a stand-in until it is built: the followers list that the follow handler
// hands it (`onGetBeFollowList`) is only recorded. Owns the log of those calls; handler/fllow
// calls it when the server answers the followers request.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::friend_ {

::scene::stubModule::Log& log();

// The followers page the server sent: a list of follower rows (an empty list when it sent none).
void onGetBeFollowList(const Json& list);

void reset();

}  // namespace scene::friend_
