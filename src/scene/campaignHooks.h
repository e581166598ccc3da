// The client's side of the campaign battle: fills the campaign's hooks (battle/pve stands below the
// player state and the screens) with the player's purse and campaign progress, the analytics, the
// switches to the main and room scenes with their one-shot entries, and the room's adventure strip
// and pane, and the battle view (the battle scene's prepareView). Owns nothing; the game start
// installs it once, before the handlers are registered.
#pragma once

namespace scene::campaignHooks {

void install();

}  // namespace scene::campaignHooks
