// Puts every unit of the libraries a test program links back to its start, so that no test sees
// what an earlier one left behind. FreshPlatform calls it before and after each test; a fixture of
// its own calls it where it used to reset units by hand.
#pragma once

namespace support {

// Resets the units of each linked library, highest layer first: a unit's reset may still cancel
// its timers and listeners in the layers below, which are reset after it.
void resetAllUnits();

}  // namespace support
