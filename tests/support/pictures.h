// Pictures of node trees for people reading a test: with TAVO_PICTURES set in the environment,
// savePicture writes the tree's SVG picture to pictures/<suite>.<test>-<name>.svg in the build
// folder of the preset that built the test (build/dev/pictures; a browser opens it) and prints the
// path; without it, it does nothing.
#pragma once
#include <optional>
#include <string>

#include "platform/engine/node.h"

namespace support {

// The path written, or nothing when pictures are off or the file cannot be written (printed).
std::optional<std::string> savePicture(const platform::engine::Node& node, const std::string& name);

}  // namespace support
