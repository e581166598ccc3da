#include "scene/friendadd.h"

#include "platform/resets.h"

namespace scene::friendadd {

Fields& fields() {
    static Fields f;
    return f;
}

void reset() { fields() = {}; }

TAVO_RESET(reset);

}  // namespace scene::friendadd
