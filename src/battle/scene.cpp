#include "battle/scene.h"

#include "logic/nc.h"

namespace battle::scene {

State& state() {
    static State s;
    return s;
}

void leaveThisScene(bool loading) {
    if (loading && state().disconnect) logic::nc::connect();
}

void reset() { state() = State{}; }

}  // namespace battle::scene
