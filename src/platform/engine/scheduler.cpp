#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/engine/errorhook.h"

namespace platform::engine {

TimerHandle Scheduler::schedule(TimerFunction function, double interval) {
    Entry entry;
    entry.handle = nextHandle_++;
    entry.function = std::move(function);
    entry.interval = interval < 0 ? 0 : interval;
    entries_.push_back(std::move(entry));
    return entries_.back().handle;
}

TimerHandle Scheduler::scheduleOnce(std::function<void()> function, double delay) {
    TimerHandle handle =
        schedule([function = std::move(function)](double) { function(); }, delay);
    entries_.back().once = true;
    return handle;
}

void Scheduler::unschedule(TimerHandle handle) {
    for (Entry& entry : entries_) {
        if (entry.handle == handle) entry.removed = true;
    }
}

bool Scheduler::isScheduled(TimerHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [handle](const Entry& entry) {
        return entry.handle == handle && !entry.removed;
    });
}

std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.removed; }));
}

void Scheduler::update(double dt) {
    if (updating_) return;  // a nested update from inside an entry would fire entries twice
    updating_ = true;
    // Entries added while this frame runs start on the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Index, not reference: an entry may add others and grow the vector.
        if (entries_[i].removed) continue;
        entries_[i].elapsed += dt;
        if (entries_[i].elapsed < entries_[i].interval) continue;
        const double elapsed = entries_[i].elapsed;
        entries_[i].elapsed = 0;
        if (entries_[i].once) entries_[i].removed = true;
        // The function is copied so that removing or replacing the entry inside it is safe.
        TimerFunction function = entries_[i].function;
        callGuarded([&] { function(elapsed); });
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    updating_ = false;
}

void Scheduler::clear() {
    if (updating_) {
        for (Entry& entry : entries_) entry.removed = true;
        return;
    }
    entries_.clear();
}

}  // namespace platform::engine
