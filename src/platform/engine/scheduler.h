// The engine's frame scheduler: repeating entries with an interval in seconds (0 = every frame) that
// receive the seconds elapsed since their previous call, and one-shot entries. Owned by the
// Director, driven once a frame. An entry that throws reports to the global error hook and, if it
// repeats, keeps firing. The global time scale slows or speeds the seconds of timers, actions and
// the scene fade alike (never the Director's clocks). A TimerGroup holds the entries of one owner
// and cancels those left when it goes.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::engine {

using TimerHandle = std::uint64_t;  // 0 is never a live handle

// Frames of 1/60 s do not add up to a decimal duration exactly: a timer, action or fade whose time
// is within this many seconds of its end has ended (otherwise a 0.5 s move would take a 31st frame).
inline constexpr double kTimeTolerance = 1e-9;
using TimerFunction = std::function<void(double elapsed)>;

class Scheduler {
public:
    // A repeating entry. It first counts the frame after the one in which it was added.
    TimerHandle schedule(TimerFunction function, double interval);
    // A one-shot entry: removed before its function runs, so the function may schedule again.
    TimerHandle scheduleOnce(std::function<void()> function, double delay);
    // Removes an entry; unknown or already removed handles are ignored. Safe from inside any entry,
    // including the one being removed: a removed entry never fires again.
    void unschedule(TimerHandle handle);
    bool isScheduled(TimerHandle handle) const;
    std::size_t size() const;

    // Scale of the seconds given to entries, actions and the fade: 0.25 runs them at a quarter of
    // the speed. Negative scales are refused (printed).
    void setTimeScale(double scale);
    double timeScale() const { return timeScale_; }

    // One frame of dt real seconds; entries receive dt times the time scale.
    void update(double dt);
    // Removes every entry and puts the time scale back to 1 (tests).
    void clear();

private:
    struct Entry {
        TimerHandle handle = 0;
        TimerFunction function;
        double interval = 0;
        double elapsed = 0;
        bool once = false;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    TimerHandle nextHandle_ = 1;
    bool updating_ = false;
    double timeScale_ = 1;
};

// The timers of one owner (a screen, a popup): schedule through it, cancel them all at once, and
// the ones left are cancelled when it is destroyed. Fired one-shot entries leave the group.
class TimerGroup {
public:
    explicit TimerGroup(Scheduler& scheduler);
    TimerGroup();  // on the Director's scheduler
    ~TimerGroup();
    TimerGroup(const TimerGroup&) = delete;
    TimerGroup& operator=(const TimerGroup&) = delete;

    TimerHandle once(std::function<void()> function, double delay);
    TimerHandle schedule(TimerFunction function, double interval);
    void cancel(TimerHandle handle);
    void cancelAll();
    // Entries of the group still scheduled.
    std::size_t size() const { return handles_.size(); }

private:
    Scheduler& scheduler_;
    std::vector<TimerHandle> handles_;
};

}  // namespace platform::engine
