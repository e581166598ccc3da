// The gift animation overlay, as a stand-in until it is built: its exit, which the hub calls when
// it leaves, and `addGift`, with which the gift handler queues another player's gift, only record
// their calls. Owns the log of its calls.
#pragma once
#include "scene/stubModule.h"

namespace scene::presentEffect {

::scene::stubModule::Log& log();

void exit();

// Queues a gift entry (the `giftMessage` record) for its animation.
void addGift(const Json& entry);

void reset();

}  // namespace scene::presentEffect
