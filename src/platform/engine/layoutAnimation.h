// The animations a layout file carries: named timelines of keyframes on the nodes of the tree read
// from that file (position, scale, rotation, opacity, visibility). The reader checks a file's
// animations with the rest of the file and registers the tree it built under the file's name;
// `play` runs one timeline on the latest live tree of that file as actions of the Director. Owns
// the registry of trees (held weakly) and the actions of the timelines it started.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/widget.h"
#include "platform/json.h"

namespace platform::engine::layoutAnimation {

struct Keyframe {
    double time = 0;  // seconds from the start of the timeline
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    std::optional<double> rotation;
    std::optional<double> opacity;
    std::optional<bool> visible;
};

// The keyframes of one node, in time order; the node is named by the path of names from the
// tree's root ("" the root itself, "panel/btn" a grandchild).
struct Track {
    std::string node;
    std::vector<Keyframe> frames;
};

using Timeline = std::vector<Track>;
using Animations = std::map<std::string, Timeline>;

// The "animations" member of a layout document: {name: [{"node", "frames": [{"time", ...}]}]}.
// Nothing, with what is wrong in `error`, for a member that breaks that form (times must not go
// back; values are numbers, pairs of numbers or flags).
std::optional<Animations> read(const Json& member, std::string& error);

// The reader's half: the tree read from the file named `file` (its name without folders, so
// "tavo/main.json" registers as "main.json") with that file's animations.
void registerTree(const std::string& file, const ui::WidgetPtr& root, Animations animations);

// Runs the timeline `name` of the latest live tree read from `file` (a timeline of the same name
// still running on that tree is stopped first): the first keyframe's values are set at once, each
// later one is reached in its time. A node the tree lacks is skipped. False (printed) when no live
// tree of that file is registered or its file has no such timeline.
bool play(const std::string& file, const std::string& name);
// Whether a timeline started by `play` is still running on the latest tree of the file.
bool isPlaying(const std::string& file, const std::string& name);
// Forgets every registered tree and timeline; what is already running runs on to its end.
void releaseAll();

void reset();

}  // namespace platform::engine::layoutAnimation
