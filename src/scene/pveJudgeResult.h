// The star-judgement popup of a finished campaign battle, as a stand-in until the popup is built:
// its create records the result record and keeps the callback it runs when the player closes it
// (`close` here, for tests and callers). Owns the pending callback and the log of its calls.
#pragma once
#include <functional>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::pveJudgeResult {

::scene::stubModule::Log& log();

void create(const Json& info, std::function<void()> callback);
// Closes the popup: runs the callback create kept, once.
void close();

void reset();

}  // namespace scene::pveJudgeResult
