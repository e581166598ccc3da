// A unit of the lower library that includes one of the higher, and declares a reset that it never
// registers: the include check and the reset check must refuse it.
#pragma once
#include "high/high.h"

namespace low {

void reset();

}  // namespace low
