// The client's side of the battle handlers' screens: fills the callback fields of
// handler::battle::Screens with what the client has built: the arena and duel starts, the main
// scene's first sub-screen and one-shot entry, the loading scene's entry state and completion
// call. The fields of screens not built yet stay empty, and their handlers' hand-over does
// nothing. Owns nothing; the game start installs it once, before the handlers are registered.
#pragma once

namespace scene::battleHandlerScreens {

void install();

}  // namespace scene::battleHandlerScreens
