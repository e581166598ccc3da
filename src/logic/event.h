// The local event bus: screens and handlers listen to named events and push them, without knowing
// each other. Owns the listener lists (`eventList`); listeners run in the order they were added,
// each guarded, so one that throws does not stop the others. Lives for the run.
//
// A std::function cannot be compared, so a listener is a ListenerRef: listening twice with the
// same ref listens once, and unListen takes the ref back.
//
//     auto ref = logic::event::listen("GOLD_CHANGE", [](const std::vector<Json>&) { ... });
//     logic::event::pushEvent("GOLD_CHANGE");
//     logic::event::pushEvent("ITEM_NUM_CHANGE", {itemId});
//     logic::event::unListen("GOLD_CHANGE", ref);
//
// The busy spinner rides on the bus: listening to "simple_user_info" opens it (through the opener
// that the spinner installs), and pushing that name closes it first with "LOADINGMIN_CHANGE" true.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"

namespace logic::event {

// The event's arguments as the pusher handed them; listeners read the pusher's values, uncopied.
using Listener = std::function<void(const std::vector<Json>& args)>;
using ListenerRef = std::shared_ptr<const Listener>;

ListenerRef makeListener(Listener listener);

// Adds the listener (at most once per name) and returns it.
ListenerRef listen(const std::string& name, const ListenerRef& listener);
ListenerRef listen(const std::string& name, Listener listener);
// Removes every occurrence of the listener; the others keep their order.
void unListen(const std::string& name, const ListenerRef& listener);
// Removes all listeners of the name: the name has no list afterwards.
void unListen(const std::string& name);
void pushEvent(const std::string& name, const std::vector<Json>& args = {});

// For tests and checks: whether the name has a list (possibly empty), and its listener count.
bool hasList(const std::string& name);
std::size_t listenerCount(const std::string& name);

// The spinner's opener, called on every listen of "simple_user_info".
void setSpinnerOpener(std::function<void()> opener);
const std::function<void()>& installedSpinnerOpener();

// Back to an empty bus (tests); the spinner opener stays.
void reset();

}  // namespace logic::event
