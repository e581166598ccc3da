/*
 * Shifts step ids by 10000 before they reach the guide finish list, so step 1 is kept as 10001.
 */
#include "guide/openFunction.h"

#include "guide/core.h"
#include "logic/event.h"

namespace guide::openFunction {

bool isGuideFinished(long long id) { return core::isFinished(GUIDE_CONST_VAL + id); }

void skipGuide() {
    core::finishedGuide(GUIDE_CONST_VAL + FINISH_ALL);
    logic::event::pushEvent("OPEN_FUNCTION_CHANGE");
}

}  // namespace guide::openFunction
