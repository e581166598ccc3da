// The resets of the units that keep state, for the tests, which put every unit back to its start
// before and after each case. A unit registers its reset once, beside the state it resets
// (TAVO_RESET in its .cpp), so a new unit cannot be forgotten by a hand-kept list; a test program
// runs exactly the resets of the units it links. Owns the list of registrations, filled before
// main by the registrations' static initialisers.
#pragma once

namespace platform::resets {

// A registration: the library's place in the library order (TAVO_LAYER, set by the build for each
// library), the order within the library (0; 1 for a unit the others still use while they reset,
// such as the scene manager and the event bus), the unit's name (its file) and its reset.
struct Registration {
    Registration(int layer, int order, const char* unit, void (*reset)());
};

// Runs every registered reset: the highest library first, within one library by order, then by
// unit name, so a unit's reset may still cancel its timers and listeners in the layers below.
void runAll();

// The units registered, in the order runAll runs them (tests of the registry).
int count();

}  // namespace platform::resets

#ifndef TAVO_LAYER
#define TAVO_LAYER 0
#endif
#define TAVO_RESET_CONCAT2(a, b) a##b
#define TAVO_RESET_CONCAT(a, b) TAVO_RESET_CONCAT2(a, b)
// Registers a reset of this unit; TAVO_RESET_LATE for one that must run after the others of its
// library.
#define TAVO_RESET(function)                                                     \
    static const ::platform::resets::Registration TAVO_RESET_CONCAT(            \
        tavoResetRegistration, __LINE__) {                                      \
        TAVO_LAYER, 0, __FILE__, function                                        \
    }
#define TAVO_RESET_LATE(function)                                                \
    static const ::platform::resets::Registration TAVO_RESET_CONCAT(            \
        tavoResetRegistration, __LINE__) {                                      \
        TAVO_LAYER, 1, __FILE__, function                                        \
    }
