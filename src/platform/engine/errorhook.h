// The engine's global error hook: an error raised in a function that the engine calls (a timer, a
// widget callback, an action's end, a host event) is handed to it and the run goes on. The runtime
// core installs its own hook at start; until then the error is printed.
#pragma once
#include <functional>
#include <string>
#include <utility>

namespace platform::engine {

using ErrorHook = std::function<void(const std::string& message)>;

// Replaces the hook and returns the previous one; an empty hook restores the plain printer.
ErrorHook setErrorHook(ErrorHook hook);

// Hands a message to the current hook. A hook that throws is caught and printed.
void reportError(const std::string& message);

// Runs the function; anything it throws goes to the hook. Returns false when it threw.
bool callGuarded(const std::function<void()>& function);

// Hands the exception being handled to the hook, as callGuarded does (inside a catch block only).
void reportCurrentException();

// The same guard for a callable called in place, not wrapped in a std::function first: the
// battle walk guards every command it plays.
template <class Function>
bool callGuardedInPlace(Function&& function) {
    try {
        std::forward<Function>(function)();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

}  // namespace platform::engine
