// Views of a node tree for people: a text dump (one indented line per node) for logs and golden
// tests, and an SVG picture (svgPicture) that a browser opens. Both only read the tree.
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

// The picture on a canvas of the given size (the Director's design size when not given), y pointing
// down as SVG wants it. Each visible node of some size is a box drawn through its transform
// (rotated, scaled, skewed), at its opacity (a child's multiplies its parent's): a node showing a
// picture (a texture, a button's picture as it stands, a layout's background image) is filled in a
// colour of that file's own, the same in every picture, tinted by the node's colour; a layout's
// background colour is drawn as it is; any other node is a faint outline. A label, button title,
// atlas, text node or edit box draws its text (a password hidden) in its box. Each box's hover
// text (an SVG title) names the node's path from the root, its picture and what its kind adds. A
// clipping layout clips its children to its box and a clipping node to its stencil (an inverted
// one cuts a hole). Zero-size nodes draw nothing of their own.
std::string svgPicture(const Node& node);
std::string svgPicture(const Node& node, Size canvas);

}  // namespace platform::engine
