// The demo team's start records: what the tests and the account book hand the client to start a
// campaign battle the packaged tables play to its end. Plain records, no battle code, so the
// stand-in peers program can build them too.
#pragma once
#include <cstdint>

#include "platform/json.h"

namespace support {

// The demo team: four level-1 badges of templates 1 to 4 (ids 101 to 104), in start-record form.
Json demoBadges();
// The fixed sequence of 60 numbers the demo battles draw from.
Json demoSequence();
// A start record of campaign stage `pveId` for the demo team on the fixed sequence: a battle the
// packaged tables play to its end.
Json demoStartRecord(int64_t pveId);

}  // namespace support
