/*
 * Notes each big-screen request in the chat scene's log first and then runs the hook set for it,
 * if there is one; the hooks are emptied on reset.
 */
#include "scene/bigScreen/roomHost.h"

#include "platform/resets.h"
#include "scene/chat.h"

namespace scene::bigScreen::roomHost {

Hooks& hooks() {
    static Hooks h;
    return h;
}

void createGameRoom() {
    stubModule::record(chat::state().log, "createGameRoom");
    if (hooks().createGameRoom) hooks().createGameRoom();
}

void enterSingleGameRoom() {
    stubModule::record(chat::state().log, "enterSingleGameRoom");
    if (hooks().enterSingleGameRoom) hooks().enterSingleGameRoom();
}

namespace {
void reset() { hooks() = {}; }
}  // namespace

TAVO_RESET(reset);

}  // namespace scene::bigScreen::roomHost
