// The client's side of the campaign battle: fills the campaign's hooks (battle/pve stands below the
// player state) with the player's purse and campaign progress and the analytics, and installs the
// battle view (the battle scene's prepareView) and the duel's local player. The screens after the battle's end are
// scene/campaignEnd's, which the handlers call. Owns nothing; the game start installs it once,
// before the handlers are registered.
#pragma once

namespace scene::campaignHooks {

void install();

}  // namespace scene::campaignHooks
