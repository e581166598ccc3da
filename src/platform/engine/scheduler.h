// The engine's frame scheduler: repeating entries with an interval in seconds (0 = every frame) that
// receive the seconds elapsed since their previous call, and one-shot entries. Owned by the
// Director, driven once a frame. An entry that throws reports to the global error hook and, if it
// repeats, keeps firing.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::engine {

using TimerHandle = std::uint64_t;  // 0 is never a live handle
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

    void update(double dt);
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
};

}  // namespace platform::engine
