// The geometry check of a screen test: where things stand on the screen as a player sees it. It
// walks the visible tree of a scene through the transforms the picture writer draws with and names
// each node that a player could not use or read:
// - "off screen": a visible node that takes touches (an enabled, touch-enabled widget, a
//   touch-enabled edit box) lies partly outside the screen (what a clipping ancestor hides does not
//   count, so a list's rows may overflow the list; a node wholly off the screen is parked out of
//   sight);
// - "covered": such a node's centre, on the screen, is taken by another node that takes touches,
//   drawn above it, outside its own subtree and in the same touch group (the engine's
//   topmost-first hit test), unless that node is a layer across the screen (all its width, three
//   quarters of its height: a popup's shield, a screen opened over another), which holds what is
//   below on purpose, or it lies wholly inside the node (a button on a panel that takes touches);
// - "label off screen": a visible label's text box runs partly outside the screen;
// - "picture name": a visible picture names a file with an empty part ("icon_npc_.png") or one
//   the resources do not hold (the texture cache refused it).
// A node in motion (it or an ancestor runs an action: an entrance sliding it in) is left out of
// the off-screen and covered rules until it rests. A node meant to stand partly off the screen (a sliding panel's hidden part) carries the engine's
// overflow mark (platform::engine::ui::kMeantToOverflow) with its reason; the two off-screen
// rules skip it and its subtree. FreshPlatform runs the check at the end of every test that ends
// with a scene on the stage; faults listed in geometry_known.cpp are printed, not failed.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/node.h"

namespace support {

struct GeometryFault {
    std::string path;  // names from the scene down, "/"-joined, "#<index>" for an unnamed node
    std::string rule;  // "off screen", "covered", "label off screen", "picture name"
    std::string message;  // path, world rectangle and rule, for a person
};

// The faults of the scene's tree on a screen of the given size (origin at the lower left).
std::vector<GeometryFault> checkGeometry(const platform::engine::Node& scene,
                                         platform::engine::Size screen);

// A fault known and not fixed yet: the screen it is seen on, the node path and the rule.
struct KnownGeometryFault {
    const char* screen;
    const char* path;
    const char* rule;
};
const std::vector<KnownGeometryFault>& knownGeometryFaults();

// Checks the running scene at the Director's design size: a failure of the test for each fault
// not known, one printed line for each known one. Nothing when no scene with children runs.
void expectScreenGeometry();

}  // namespace support
