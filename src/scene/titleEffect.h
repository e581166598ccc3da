// The celebration title: a short title spelled across the middle of the screen one letter image
// at a time, with ghosts flying in, a trail as each letter leaves and sparkles rising. The profile
// card and the role detail page play it on their host node, not on the page, so that it stays
// above the page and runs to its end when the page closes meanwhile. No state: every sprite it
// makes lives on the host node and removes itself when its last action ends.
#pragma once
#include <string>

#include "platform/engine/node.h"

namespace scene::titleEffect {

// The z orders on the host node: trails below the letters, ghosts above them, sparkles on top.
inline constexpr int kLetterZ = 10000;
inline constexpr int kGhostZ = 10001;
inline constexpr int kSparkleZ = 10005;

// The baseline the letters stand on: a third of the way up a 960-point screen, raised by offset.
double baseline(double offset);

// Plays the title of the num letter images path + i + ".png" (i = 1 to num) on host, offset
// points above the usual baseline; the talent title passes 160. Nothing for no host.
void playTextEffect(const platform::engine::NodePtr& host, const std::string& path, int num,
                    double offset = 0);

}  // namespace scene::titleEffect
