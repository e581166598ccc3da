// The busy spinner, in its headless form: a modal layer on the running scene that a screen opens
// when it sends a request and that the answer's handler closes through the event bus
// ("LOADINGMIN_CHANGE" after at least 0.5 s, at once with true; "LOADINGMIN_CHANGE_NOW" at once),
// closing by itself after 5 s. Owns the one shown spinner, its timers and its two listeners.
#pragma once
#include <string>

namespace scene::loadingMin {

inline constexpr double kMinimumSeconds = 0.5;
inline constexpr double kAutoCloseSeconds = 5.0;

// Opens the spinner on the running scene (closing a shown one at once first); false, with nothing
// opened, when no scene runs. The first argument of the original call is ignored, so it is left
// out.
bool create(bool reconnect = false);
// Closes it: at once with nowExit, otherwise once it has shown for 0.5 s.
void exit(bool nowExit = false);
// Closes it at once.
void destroy();

bool shown();        // the spinner's `this`
std::string text();  // "重连中..." when opened for a reconnection, else ""

// Lets the event bus open the spinner when a screen starts listening to "simple_user_info".
void install();

void reset();

}  // namespace scene::loadingMin
