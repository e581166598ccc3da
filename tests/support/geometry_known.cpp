// The geometry faults that the screen tests' check knows of and that are not fixed yet: each is
// printed at the end of the test that shows it instead of failing it. An entry names the screen,
// the node path from the scene and the rule (support::checkGeometry); remove it once the screen
// is fixed. Nothing meant to overflow belongs here: such a node carries the overflow mark.
#include "support/geometry_check.h"

namespace support {

const std::vector<KnownGeometryFault>& knownGeometryFaults() {
    static const std::vector<KnownGeometryFault> known = {
        // announce_root
        {"announce_root", "#0/rootWidget/announce_root/announce/more_btn", "covered"},
        // battlePve
        {"battlePve", "#0/rootWidget/battlePve/auto_btn", "off screen"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role2/touch", "covered"},
        // chat
        {"chat", "scene/chat/announce_root/announce/more_btn", "covered"},
        // godBuilding
        {"godBuilding", "#0/rootWidget/godBuilding/guide", "covered"},
    };
    return known;
}

}  // namespace support
