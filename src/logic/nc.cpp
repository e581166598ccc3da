#include "logic/nc.h"
#include "platform/resets.h"

#include <cmath>

#include "common/system/core.h"
#include "client/globals.h"
#include "logic/http.h"
#include "platform/host/host.h"
#include "client/popup.h"
#include "logic/video.h"

namespace logic::nc {
namespace {

namespace core = common::system::core;

State& linkState() {
    static State s;
    return s;
}

// The port of an entry: a whole number in range, as the list gives it.
std::optional<int> portOf(const Json& entry) {
    const Json& port = entry.contains("port") ? entry["port"] : Json();
    if (!port.is_number()) return std::nullopt;
    const double value = port.get<double>();
    if (value != std::floor(value) || value <= 0 || value > 65535) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::string> textOf(const Json& entry, const char* field) {
    if (!entry.contains(field) || !entry[field].is_string()) return std::nullopt;
    return entry[field].get<std::string>();
}

// Where the addresses of the connected server go for the rest of the run.
void takeOverAddresses(const Json& entry) {
    if (const auto upload = textOf(entry, "uploadURL")) globals::setUploadURL(*upload);
    if (const auto download = textOf(entry, "downloadURL")) {
        globals::setDownloadURL(*download);
    }
    globals::setGuideCharId(entry.contains("guideCharId") ? entry["guideCharId"] : Json());
    // An entry without a guide video keeps the one in force.
    if (entry.contains("guideVideoId")) globals::setGuideVideoId(entry["guideVideoId"]);
    if (const auto login = textOf(entry, "loginServerUrl")) {
        globals::setLoginServerUrl(*login);
    }
    if (const auto base = textOf(entry, "video"); base && !base->empty()) video::setVideoURI(*base);
}

}  // namespace

State& state() { return linkState(); }

Json serverAt(int index) {
    const std::vector<Json>& list = globals::state().serverList;
    if (index < 1 || static_cast<std::size_t>(index) > list.size()) return Json();
    const Json& entry = list[static_cast<std::size_t>(index) - 1];
    return entry.is_object() ? entry : Json();
}

void connect(std::optional<int> index, bool reconnect) {
    State& s = linkState();
    const int chosen = index ? *index : s.lastId;
    s.lastId = chosen;
    const std::vector<Json>& list = globals::state().serverList;
    if (chosen < 1 || static_cast<std::size_t>(chosen) > list.size()) {
        core::print("connect: no server at index", chosen);
        return;
    }
    const Json entry = serverAt(chosen);
    const std::optional<std::string> ip = entry.is_null() ? std::nullopt : textOf(entry, "ip");
    const std::optional<int> port = entry.is_null() ? std::nullopt : portOf(entry);
    if (!ip || ip->empty() || !port) {
        // The player chose this server: tell them it cannot be reached rather than wait.
        core::print("connect: server at index", chosen, "has no usable ip and port");
        popup::messageBox(kBadServerText);
        return;
    }
    s.server = entry;
    const std::optional<std::string> login = textOf(entry, "loginServerUrl");
    core::print(*ip, login ? std::optional<std::string>(http::printableAddress(*login))
                           : std::nullopt);
    takeOverAddresses(entry);
    popup::openSpinner(reconnect);
    platform::host::C_connectAsync(*ip, *port);
}

void disConnect() {
    core::setAutoLockScreen(true);
    platform::host::C_close();
}

void startTimeHandler() {
    stopTimer();
    onTick();
    linkState().hurtTimer = core::schedule([](double) { onTick(); }, kHeartbeatSeconds);
}

void stopTimer() {
    State& s = linkState();
    if (s.hurtTimer) core::unSchedule(*s.hurtTimer);
    s.hurtTimer.reset();
}

void onTick() { core::call("syncTime"); }

void reset() {
    // The handle is forgotten, not cancelled: tests reset the scheduler first, and an old handle
    // could name a new timer.
    linkState() = State{};
}

TAVO_RESET(reset);

}  // namespace logic::nc
