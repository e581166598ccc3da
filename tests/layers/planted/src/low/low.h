// A unit of the lower library that includes one of the higher: the include check must refuse it.
#pragma once
#include "high/high.h"
