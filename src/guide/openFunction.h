// The feature-unlock steps: which guided controls are locked, pointed at or finished. Today only the
// finish test and the skip are here, the skip as a stand-in that records its call until the steps
// are built. Reads the guide finish list; owns the log of the stand-in's calls.
#pragma once
#include "scene/stubModule.h"

namespace guide::openFunction {

// A feature step is finished when GUIDE_CONST_VAL + its id is in the guide finish list.
inline constexpr long long GUIDE_CONST_VAL = 10000;
// Every step finished, or the player skipped the guides.
inline constexpr int FINISH_ALL = 9999;
// The tutorial battle has been played.
inline constexpr int GUIDE_BATTLE_FINISH = 1;

bool isGuideFinished(long long id);

::scene::stubModule::Log& log();
// The player skipped every guide (stand-in: records the call).
void skipGuide();

void reset();

}  // namespace guide::openFunction
