// The client's side of the battle handlers and the campaign battle: fills the callback fields of
// handler::battle::Screens and the campaign's hooks with what the client has built: the campaign,
// arena and duel starts, the campaign's end answers, the player's purse and campaign progress, the
// analytics, the switches to the main and room scenes with their one-shot entries, the room's
// adventure strip and pane, the main scene's first sub-screen, the loading scene's entry state and
// completion call. The fields of screens not built yet stay empty, and what they would be handed
// does nothing. Owns nothing; the game start installs it once, before the handlers are registered.
#pragma once

namespace scene::battleHandlerScreens {

void install();

}  // namespace scene::battleHandlerScreens
