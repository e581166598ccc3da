// The login-choice screen, in its least form: the mark `fast` that a pending device login sets
// (the connection handler sets it when it falls back to a device login) and that the screen's exit
// clears. Owns the mark.
#pragma once
#include <optional>
#include <string>

namespace scene::fastlogin {

struct State {
    std::optional<std::string> fast;  // "1" while a device quick login is pending
};
State& state();

void exit();
void reset();

}  // namespace scene::fastlogin
