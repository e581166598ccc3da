#include "logic/event.h"
#include "logic/eventCounts.h"
#include "platform/resets.h"

#include <algorithm>
#include <map>

#include "common/system/core.h"

namespace logic::event {
namespace {

namespace core = common::system::core;

const char* const kSimpleUserInfo = "simple_user_info";

// A name's list. Shared with the pushes that are running over it: a push started before all
// listeners were removed still sees the list it started with, marked dropped.
struct ListenerList {
    std::vector<ListenerRef> listeners;
    bool dropped = false;
};

struct EventState {
    std::map<std::string, std::shared_ptr<ListenerList>> eventList;
    std::function<void()> spinnerOpener;
};

EventState& state() {
    static EventState s;
    return s;
}

bool holds(const ListenerList& list, const ListenerRef& listener) {
    return std::find(list.listeners.begin(), list.listeners.end(), listener) !=
           list.listeners.end();
}

}  // namespace

ListenerRef makeListener(Listener listener) {
    return std::make_shared<const Listener>(std::move(listener));
}

ListenerRef listen(const std::string& name, const ListenerRef& listener) {
    std::shared_ptr<ListenerList>& list = state().eventList[name];
    if (!list) list = std::make_shared<ListenerList>();
    // Every listen opens it, also a repeated one: the screen is waiting again.
    if (name == kSimpleUserInfo && state().spinnerOpener) {
        const std::function<void()> opener = state().spinnerOpener;
        core::xpcall(opener);
    }
    if (!listener || !*listener) {
        core::print("listen", name, "without a function");
        return listener;
    }
    // The spinner's opening may have touched the bus; look the list up again.
    std::shared_ptr<ListenerList>& current = state().eventList[name];
    if (!current) current = std::make_shared<ListenerList>();
    if (!holds(*current, listener)) current->listeners.push_back(listener);
    return listener;
}

ListenerRef listen(const std::string& name, Listener listener) {
    return listen(name, makeListener(std::move(listener)));
}

void unListen(const std::string& name, const ListenerRef& listener) {
    auto found = state().eventList.find(name);
    if (found == state().eventList.end()) return;
    std::vector<ListenerRef>& listeners = found->second->listeners;
    std::erase(listeners, listener);
}

void unListen(const std::string& name) {
    auto found = state().eventList.find(name);
    if (found == state().eventList.end()) return;
    found->second->dropped = true;
    state().eventList.erase(found);
}

void pushEvent(const std::string& name, const std::vector<Json>& args) {
    auto found = state().eventList.find(name);
    if (found == state().eventList.end()) return;
    const std::shared_ptr<ListenerList> list = found->second;
    if (name == kSimpleUserInfo) pushEvent("LOADINGMIN_CHANGE", {true});
    // The listeners at the start of the push; one added during it waits for the next push.
    const std::vector<ListenerRef> listeners = list->listeners;
    const core::TraceFrame frame("[event " + name + "]");
    for (const ListenerRef& listener : listeners) {
        // Removed by function before its turn: skipped. All removed at once: the push goes on.
        if (!list->dropped && !holds(*list, listener)) continue;
        core::xpcall([&] { (*listener)(args); });
    }
}

bool hasList(const std::string& name) { return state().eventList.contains(name); }

std::size_t listenerCount(const std::string& name) {
    auto found = state().eventList.find(name);
    return found == state().eventList.end() ? 0 : found->second->listeners.size();
}

std::vector<std::pair<std::string, std::size_t>> listenerCounts() {
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const auto& [name, list] : state().eventList)
        if (!list->listeners.empty()) out.emplace_back(name, list->listeners.size());
    return out;
}

void setSpinnerOpener(std::function<void()> opener) { state().spinnerOpener = std::move(opener); }
const std::function<void()>& installedSpinnerOpener() { return state().spinnerOpener; }

void reset() {
    for (auto& [name, list] : state().eventList) list->dropped = true;
    state().eventList.clear();
    state().spinnerOpener = nullptr;
}

TAVO_RESET_LATE(reset);

}  // namespace logic::event
