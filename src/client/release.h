// The kind of build: a release build, a store build, a build on self-hosted servers. The record is
// supplied by the deployment file under "release"; a deployment without it behaves as a release
// build that is neither a store build nor self-hosted. Owns nothing; `deploy` reads it at start.
#pragma once
#include <optional>

#include "platform/json.h"

namespace release {

struct Record {
    bool release = true;
    bool appstore = false;
    bool isSelfServer = false;
};

// The record of the deployment document, or nothing when the document has no usable "release"
// entry (a present but malformed one is reported).
std::optional<Record> load(const Json& deployment);

}  // namespace release
