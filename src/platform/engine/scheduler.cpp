#include "platform/engine/scheduler.h"

#include <algorithm>
#include <memory>

#include "platform/engine/console.h"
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

void Scheduler::setTimeScale(double scale) {
    if (!(scale >= 0)) {
        writeLine("setTimeScale refused: " + std::to_string(scale));
        return;
    }
    timeScale_ = scale;
}

void Scheduler::update(double dt) {
    if (updating_) return;  // a nested update from inside an entry would fire entries twice
    updating_ = true;
    dt *= timeScale_;
    // Entries added while this frame runs start on the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Index, not reference: an entry may add others and grow the vector.
        if (entries_[i].removed) continue;
        entries_[i].elapsed += dt;
        if (entries_[i].elapsed + kTimeTolerance < entries_[i].interval) continue;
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
    timeScale_ = 1;
    if (updating_) {
        for (Entry& entry : entries_) entry.removed = true;
        return;
    }
    entries_.clear();
}

TimerGroup::TimerGroup(Scheduler& scheduler) : scheduler_(scheduler) {}

TimerGroup::~TimerGroup() { cancelAll(); }

TimerHandle TimerGroup::once(std::function<void()> function, double delay) {
    // The entry never outlives the group (the group cancels it), so `this` is valid inside it.
    auto handle = std::make_shared<TimerHandle>(0);
    *handle = scheduler_.scheduleOnce(
        [this, handle, function = std::move(function)] {
            // Before the call: the function may destroy the group.
            std::erase(handles_, *handle);
            function();
        },
        delay);
    handles_.push_back(*handle);
    return *handle;
}

TimerHandle TimerGroup::schedule(TimerFunction function, double interval) {
    const TimerHandle handle = scheduler_.schedule(std::move(function), interval);
    handles_.push_back(handle);
    return handle;
}

void TimerGroup::cancel(TimerHandle handle) {
    scheduler_.unschedule(handle);
    std::erase(handles_, handle);
}

void TimerGroup::cancelAll() {
    for (TimerHandle handle : handles_) scheduler_.unschedule(handle);
    handles_.clear();
}

}  // namespace platform::engine
