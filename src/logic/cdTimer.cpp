/*
 * Runs three one-second timers whose ticks work out stamina, tickets and the end of a dungeon run
 * from the synced clock and publish the results as events. Nothing is counted per tick: stamina
 * and tickets each keep a start time in the user record, and a tick turns the time since then into
 * whole periods. The start time then moves on by just those periods, so the remainder carries
 * over. Start times and the end time are in milliseconds, while the synced clock is in seconds.
 */
#include "logic/cdTimer.h"
#include "platform/resets.h"

#include <cmath>
#include <cstdio>

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"

namespace logic::cdTimer {
namespace {

namespace core = common::system::core;

State& mutableState() {
    static State s;
    return s;
}

std::int64_t milliseconds(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds * 1000));
}

// The stamina cap of the player's level: the level table's `active` of that level.
std::optional<std::int64_t> activeCap(std::int64_t activeExp) {
    const std::int64_t level = countLv::getActiveLv(activeExp).lv;
    const std::optional<std::int64_t> cap = countLv::staminaCap(level);
    // Without a cap the stamina tick stops before it changes any points or publishes a countdown.
    if (!cap) core::print("cdTimer: no stamina cap for level", level);
    return cap;
}

void open(std::optional<platform::engine::TimerHandle>& handle, void (*tick)()) {
    // A held handle means the timer is running, so opening twice never schedules a second tick.
    if (handle) return;
    handle = core::schedule([tick](double) { tick(); }, 1);
}

void close(std::optional<platform::engine::TimerHandle>& handle) {
    if (!handle) return;
    core::unSchedule(*handle);
    // The emptied handle lets the timer be opened again and makes a second close do nothing.
    handle.reset();
}

}  // namespace

const State& state() { return mutableState(); }

void openActiveTimer() { open(mutableState().activeTimer, activeTick); }
void closeActiveTimer() { close(mutableState().activeTimer); }
void openMultiBattleCntTimer() { open(mutableState().multiBattleCntTimer, multiBattleCntTick); }
void closeMultiBattleCntTimer() { close(mutableState().multiBattleCntTimer); }

void openMultiBattleEndTimer(double endTime) {
    State& s = mutableState();
    // Checked here as well as in open(), because the end time is written first and would otherwise
    // be replaced under a running timer.
    if (s.multiBattleEndTimer) return;
    s.endTime = endTime;
    open(s.multiBattleEndTimer, multiBattleEndTick);
}

void closeMultiBattleEndTimer() { close(mutableState().multiBattleEndTimer); }

void activeTick() {
    logic::userdata::UserInfoRecord& info = logic::userdata::data().UserInfo;
    const double now = core::getSyncedTime();
    // Zero means no start time yet; counting from it would turn the whole clock value into elapsed
    // periods.
    if (info.lastActiveRecover() == 0) info.setLastActiveRecover(milliseconds(now));
    const std::optional<std::int64_t> cap = activeCap(info.activeExp());
    if (!cap) return;
    if (info.active() >= *cap) {
        // At the cap the countdown keeps restarting.
        event::pushEvent("ACTIVE_TIME_CHANGE", {"00:00"});
        info.setLastActiveRecover(milliseconds(now));
        return;
    }
    const double elapsed = now - static_cast<double>(info.lastActiveRecover()) / 1000;
    event::pushEvent("ACTIVE_TIME_CHANGE", {getTimeString(kActivePeriodSeconds - elapsed)});
    // A period is complete only after more than 600 s.
    if (elapsed > kActivePeriodSeconds) {
        // After 1,250 s this gives 2 periods: 10 points, limited by the cap, and a start time
        // moved on by 1,200,000 ms, which leaves 50 s towards the next points.
        const auto periods = static_cast<std::int64_t>(std::floor(elapsed / kActivePeriodSeconds));
        info.setActive(std::min(info.active() + kActivePerPeriod * periods, *cap));
        event::pushEvent("ACTIVE_CHANGE");
        // The part of a period already elapsed keeps counting.
        info.setLastActiveRecover(info.lastActiveRecover() +
                                  periods * milliseconds(kActivePeriodSeconds));
    }
}

void multiBattleCntTick() {
    logic::userdata::UserInfoRecord& info = logic::userdata::data().UserInfo;
    const double now = core::getSyncedTime();
    if (info.multiBattleTime() == 0) {
        // No time from the server counts as full.
        info.setMultiBattleTime(milliseconds(now));
        info.setMultiBattleCnt(kMaxTickets);
        event::pushEvent("MULTI_BATTLE_CNT_CHANGE");
    }
    if (info.multiBattleCnt() >= kMaxTickets) {
        info.setMultiBattleCnt(kMaxTickets);
        // While the tickets are full the start time follows the clock, so the wait for a new
        // ticket begins only once one has been used.
        info.setMultiBattleTime(milliseconds(now));
        return;
    }
    // A server time ahead of the synced clock counts no period; a period is complete at exactly
    // 10,800 s.
    const double since = now - static_cast<double>(info.multiBattleTime()) / 1000;
    // With 1 ticket and 25,000 s elapsed this gives 2 periods: 3 tickets, and 3,400 s already
    // counted towards the fourth.
    const auto periods = since < 0
                             ? std::int64_t{0}
                             : static_cast<std::int64_t>(std::floor(since / kTicketPeriodSeconds));
    info.setMultiBattleTime(info.multiBattleTime() + periods * milliseconds(kTicketPeriodSeconds));
    info.setMultiBattleCnt(info.multiBattleCnt() + periods);
    if (info.multiBattleCnt() >= kMaxTickets) {
        info.setMultiBattleCnt(kMaxTickets);
        info.setMultiBattleTime(milliseconds(now));
    }
    // Sent after the count and start time are final, so a listener reading them sees the limited
    // values.
    if (periods > 0) event::pushEvent("MULTI_BATTLE_CNT_CHANGE");
}

void multiBattleEndTick() {
    State& s = mutableState();
    // An end time of 90,000 ms still refreshes at exactly 90 s; the first tick after that reports
    // the end and stops the timer.
    if (core::getSyncedTime() <= s.endTime / 1000) {
        event::pushEvent("REFRESH_MULTI_BATTLE_TIME");
        return;
    }
    event::pushEvent("MULTI_BATTLE_TIME_UP");
    close(s.multiBattleEndTimer);
}

std::string getTimeString(double seconds) {
    // Written as a negation so that NaN also gives "00:00" and never reaches the integer casts.
    if (!(seconds > 0)) return "00:00";
    // 3,725 s is 62 full minutes, which wrap to 2, with 5 s left: "02:05".
    const auto minutes = static_cast<int>(std::floor(std::fmod(seconds / 60, 60)));
    const auto rest = static_cast<int>(std::trunc(std::fmod(seconds, 60)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

void reset() {
    State& s = mutableState();
    // The timers are closed before the state is replaced, since overwriting the handles would
    // leave the ticks scheduled with no way to stop them.
    close(s.activeTimer);
    close(s.multiBattleCntTimer);
    close(s.multiBattleEndTimer);
    s = State{};
}

TAVO_RESET(reset);

}  // namespace logic::cdTimer
