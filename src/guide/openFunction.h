// The feature-unlock steps: which guided controls are locked, pointed at or
// finished. Today only the finish test and the skip are here. Reads and marks
// the guide finish list; owns nothing.
#pragma once

namespace guide::openFunction {

// A feature step is finished when GUIDE_CONST_VAL + its id is in the guide
// finish list.
inline constexpr long long GUIDE_CONST_VAL = 10000;
// Every step finished, or the player skipped the guides.
inline constexpr int FINISH_ALL = 9999;
// The tutorial battle has been played.
inline constexpr int GUIDE_BATTLE_FINISH = 1;

bool isGuideFinished(long long id);

// The player skipped every guide: finishes FINISH_ALL (reported to the server)
// and pushes "OPEN_FUNCTION_CHANGE".
void skipGuide();

}  // namespace guide::openFunction
