// The room scene's big-screen operations that the dice list and picker call and the room scene
// does not offer yet: the creation picker in place of the list, and the practice table in place
// of the picker. Until the room's page slot offers them, each is noted in the room's record of
// pending calls ("createGameRoom", "enterSingleGameRoom") and a hook set by whoever hosts the
// dice screens (the room, or a test acting as it) runs.
#pragma once
#include <functional>

namespace scene::bigScreen::roomHost {

struct Hooks {
    std::function<void()> createGameRoom;
    std::function<void()> enterSingleGameRoom;
};
Hooks& hooks();

void createGameRoom();
void enterSingleGameRoom();

}  // namespace scene::bigScreen::roomHost
