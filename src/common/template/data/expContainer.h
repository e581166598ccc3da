// The experience container's levels 1 to 20 with their capacity, read through the data root as
// "expContainer". The server stores the container's level; here are the row of that level and
// the amount one pour gives a role.
#pragma once
#include <cstdint>

#include "common/template/loader.h"

namespace common::template_::data::expContainer {

// The table's fields in position order.
const Schema& schema();

// The row of the stored container level; nothing (printed) for a level the table lacks.
const templateRow* rowOfLevel(const Table& levels, int64_t expContainerLv);

// What pouring the container into a role gives: the smaller of the container's content and the
// experience the role lacks to its next `roleExp` level (0 at the last level, never below 0).
int64_t pourAmount(const Table& roleLevels, int64_t content, int64_t roleExp);

}  // namespace common::template_::data::expContainer
