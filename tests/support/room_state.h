// The room the tests put the player in: a current-room record with its id (and name), the rest
// left at its start values.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "logic/userdata.h"

namespace support {

inline logic::userdata::CurrentRoom roomWithId(std::int64_t id, std::string name = {}) {
    logic::userdata::CurrentRoom room;
    room.id = id;
    room.name = std::move(name);
    return room;
}

}  // namespace support
