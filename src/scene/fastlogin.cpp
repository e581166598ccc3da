#include "scene/fastlogin.h"

namespace scene::fastlogin {

State& state() {
    static State s;
    return s;
}

void exit() { state().fast.reset(); }

void reset() { state() = State{}; }

}  // namespace scene::fastlogin
