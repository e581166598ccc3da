#include "guide/openFunction.h"

#include "guide/core.h"
#include "platform/resets.h"

namespace guide::openFunction {

bool isGuideFinished(long long id) { return core::isFinished(GUIDE_CONST_VAL + id); }

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void skipGuide() { ::scene::stubModule::record(log(), "skipGuide"); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace guide::openFunction
