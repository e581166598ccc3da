// Views of a node tree for people: a text dump (one indented line per node) for logs and golden
// tests, and an SVG picture (one labelled rectangle per visible node at its world bounds) that a
// browser opens. Both only read the tree.
#pragma once
#include <string>

#include "platform/engine/node.h"

namespace platform::engine {

struct DumpOptions {
    int maxDepth = -1;            // levels below the given node; -1: all
    bool skipHidden = false;      // leave out invisible nodes and what is below them
    bool worldBounds = true;      // end each line with the node's world bounds
    bool defaults = false;        // also print the values that are at their defaults
};

// Each line: name, kind, z, position, anchor and size, then what differs from the defaults (scale,
// rotation, skew, opacity, colour, blending, shader, hidden), texture or text, what the node's kind
// adds (a sprite's rectangle and flips, a progress percentage, a stencil, an armature's movement),
// touch, running actions, world bounds. Numbers have two decimals.
std::string dumpTree(const Node& node, const DumpOptions& options = {});

// The picture on the Director's design-size canvas, y pointing down as SVG wants it; each label
// carries the node's texture or text and what its kind adds.
std::string svgPicture(const Node& node);

}  // namespace platform::engine
