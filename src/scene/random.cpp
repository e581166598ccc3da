/*
 * Holds the open flag, return target and last draw in function-local statics, each built on first
 * use. They are independent: exit() only lowers the flag, so the draw and return target outlive
 * the screen until reset().
 */
#include "scene/random.h"
#include "platform/resets.h"

#include "logic/event.h"
#include "logic/userdata.h"
#include "scene/announceList.h"

namespace scene::random {
namespace {

bool& open() {
    static bool o = false;
    return o;
}

std::string& from() {
    static std::string f;
    return f;
}

std::optional<std::vector<Json>>& draw() {
    static std::optional<std::vector<Json>> d;
    return d;
}

}  // namespace

void onRandomBadgeSucceed(const std::vector<Json>& received) { draw() = received; }
const std::optional<std::vector<Json>>& lastDraw() { return draw(); }

std::string& parentFrom() { return from(); }

void create() { open() = true; }
void exit() { open() = false; }
bool isOpen() { return open(); }

void showNotices() {
    logic::userdata::UserData& d = logic::userdata::data();
    // Emptied before the loop, so a notice held back during the calls below waits for the next
    // showing.
    std::vector<Json> held = std::move(d.minMessage);
    d.minMessage.clear();
    for (const Json& notice : held) {
        d.oncMessage.push_back(notice);
        announceList::addToList(notice);
    }
    logic::event::pushEvent("NEW_SYSTEM_CONTEXT");
}


void reset() {
    open() = false;
    from().clear();
    draw().reset();
}

TAVO_RESET(reset);

}  // namespace scene::random
