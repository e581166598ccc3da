// The five room personalities a player picks from when creating a room, read through the data root
// as "personality". Room creation draws an id from 1 to 5, so the load check wants exactly those.
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::personality {

// The table's fields in position order, with the check that the ids are 1 to 5.
const Schema& schema();

}  // namespace common::template_::data::personality
