// The geometry faults that the screen tests' check knows of and that are not fixed yet: each is
// printed at the end of the test that shows it instead of failing it. An entry names the screen,
// the node path from the scene and the rule (support::checkGeometry); remove it once the screen
// is fixed. Nothing meant to overflow belongs here: such a node carries the overflow mark.
#include "support/geometry_check.h"

namespace support {

const std::vector<KnownGeometryFault>& knownGeometryFaults() {
    static const std::vector<KnownGeometryFault> known = {};
    return known;
}

}  // namespace support
