// The role page and profile card, as a stand-in until the page is built: its opening records the
// call with the record shown, the paged flag and the chat flag, and runs the one-shot `afterEnter`
// on the frame after it opened, as the card does after its entrance; the gift action records its
// call. Owns the log of those calls and the hook; the settings menu's profile row, the hub and the
// small player card open it, the recruitment failure sets the hook.
#pragma once
#include <functional>
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roleinfo2 {

struct State {
    // Run once on the frame after the next card has entered, then cleared; a hook set while no
    // card opens stays until the next card.
    std::function<void()> afterEnter;
};
State& state();
::scene::stubModule::Log& log();

// Opens the page on parent with the role record; the opener's onCloseRoleInfo runs when it
// closes. With isChat the main scene's bottom bar stays shown.
void create(const platform::engine::NodePtr& parent, const Json& record, bool paged,
            bool isChat = false);

// The gift panel for the shown record's player, on "releaseUp".
void onPresent(const std::string& event);

void reset();

}  // namespace scene::roleinfo2
