// The gold exchange popup (diamonds for gold), as a stand-in until it is built: opening it is only
// recorded. Owns the log of those calls.
#pragma once
#include "scene/stubModule.h"

namespace scene::goldExchange {

::scene::stubModule::Log& log();

void create();

void reset();

}  // namespace scene::goldExchange
