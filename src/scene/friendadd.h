// The follow offer, as a stand-in until it is built: the player the helper choice picked, to offer
// for following after the battle. Owns those two fields; the helper choice sets them.
#pragma once
#include <cstdint>

namespace scene::friendadd {

struct Fields {
    std::int64_t friendId = 0;
    bool isFriend = false;
};
Fields& fields();

void reset();

}  // namespace scene::friendadd
