// The screens behind the popup seam: fills the seam once at start with the message box
// (scene/alert), the two-button box (scene/alertV2), the game start's notice (scene/alert), the
// toast (scene/tips), the busy spinner (scene/loadingMin), the scene manager's switch and running
// scene; also the back key's and the server-select screen's hooks of the platform callbacks.
// Owns nothing; called by the client's start and by the tests that drive the real screens.
#pragma once

namespace scene::popupScreens {

void install();

}  // namespace scene::popupScreens
