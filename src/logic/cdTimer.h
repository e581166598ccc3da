// The regeneration timers: three once-a-second timers that keep the time-based values of the
// player state moving between server messages. The stamina timer adds 5 points per 600 s up to the
// player level's cap and publishes the countdown to the next points; the ticket timer adds one
// team-dungeon ticket per 10,800 s up to 4; the end timer signals each second until a dungeon
// run's end time and then once that the time is up. Owns one handle per timer (none while it is
// stopped). The main and room scenes open and close the stamina timer, the dungeon screens the
// other two. The server stays the authority: its messages overwrite the same fields, and the ticks
// go on from whatever they find.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/scheduler.h"

namespace logic::cdTimer {

inline constexpr double kActivePeriodSeconds = 600;
inline constexpr std::int64_t kActivePerPeriod = 5;
inline constexpr double kTicketPeriodSeconds = 10'800;
inline constexpr std::int64_t kMaxTickets = 4;

struct State {
    std::optional<platform::engine::TimerHandle> activeTimer;
    std::optional<platform::engine::TimerHandle> multiBattleCntTimer;
    std::optional<platform::engine::TimerHandle> multiBattleEndTimer;
    double endTime = 0;  // ms, of the running end timer
};
const State& state();

// Each opens its timer unless it runs; a running end timer keeps its earlier end time.
void openActiveTimer();
void closeActiveTimer();
void openMultiBattleCntTimer();
void closeMultiBattleCntTimer();
void openMultiBattleEndTimer(double endTime);
void closeMultiBattleEndTimer();

// One second of each timer's work (the timers run these).
void activeTick();
void multiBattleCntTick();
void multiBattleEndTick();

// Two-digit minutes (wrapping at 60), ":", two-digit seconds; "00:00" for 0 or less.
std::string getTimeString(double seconds);

// Stops every timer (tests).
void reset();

}  // namespace logic::cdTimer
