// The profile card, whose screen is still a stand-in: its opening records the call with the record
// shown, the paged flag and the chat flag, and runs the one-shot `afterEnter` on the frame after it
// opened, as the card does after its entrance; the gift action records its call. The builders of
// the records that open the card are built. Owns the log of those calls and the hook; the settings
// menu's profile row, the hub and the small player card open it, the recruitment failure sets the
// hook.
#pragma once
#include <cstdint>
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

// The player's own record, whatever the index: names, templates, the level, social and badge
// fields of UserInfo, `index` 1, online, no summary asked for.
Json getRoleInfoByIndex(int index = 1);
// The record for a character id: the player's own (its id as `index`, no `tid` and no summary
// flag), a recruited role's (`index`, `charId` and `masterId` its character, `roleTid`, `roleId`,
// the summary asked for), or any other player's (`masterId` and the summary flag only). An id of
// 0 is never a recruited role.
Json getRoleInfoByIndex2(std::int64_t charId);

// The gift panel for the shown record's player, on "releaseUp".
void onPresent(const std::string& event);

void reset();

}  // namespace scene::roleinfo2
