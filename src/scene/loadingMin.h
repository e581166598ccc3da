// The busy spinner: a modal dimmed layer with the small loading animation that a screen opens when
// it sends a request and that the answer's handler closes through the event bus
// ("LOADINGMIN_CHANGE" after at least 0.5 s on screen, at once with true; "LOADINGMIN_CHANGE_NOW"
// at once); it closes by itself after 5 s. It swallows every touch below it and stands at z 31 on
// the running scene, under the message boxes. Owns the one shown spinner (its layer held weakly:
// the scene's root owns it), its timers and its two listeners.
#pragma once
#include <string>

#include "platform/engine/node.h"

namespace scene::loadingMin {

inline constexpr double kMinimumSeconds = 0.5;
inline constexpr double kAutoCloseSeconds = 5.0;
inline constexpr int kZOrder = 31;

// Opens the spinner on the running scene (closing a shown one at once first) and answers its
// layer; null, with nothing opened, when no scene runs. A reconnection adds "重连中...". The first
// argument of the original call is ignored, so it is left out.
platform::engine::NodePtr create(bool reconnect = false);
// Closes it: at once with nowExit, otherwise once it has shown for 0.5 s.
void exit(bool nowExit = false);
// Closes it at once.
void destroy();

bool shown();
// The shown spinner's layer (`this`), or null.
platform::engine::NodePtr this_();
// The shown spinner's line: "重连中..." when opened for a reconnection, else "".
std::string text();

// Lets the event bus open the spinner when a screen starts listening to "simple_user_info".
void install();

void reset();

}  // namespace scene::loadingMin
