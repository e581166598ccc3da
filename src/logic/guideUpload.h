// The tutorial-step reports: how far a device has come in the first run (first launch, first
// update, the stages of character creation, each feature unlock), sent to the login server under
// the device's id, which this unit also obtains from the platform. Owns the login server's
// address, the device id and the id sent as `charid`; loaded by the start-up script, fed by the
// server list, the login and character creation, called by the first run and the feature unlocks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json.h"

namespace logic::guideUpload {

struct State {
    std::string lgServerUrl;  // "" until set
    std::string deviceId;     // "" until the platform reports it
    std::string charId;       // "" until set; "0" once a report went without one
};
State& state();

// The unit's load: asks the platform for the device id.
void load();

void setServerUrl(const std::optional<std::string>& address);
std::string getDeviceId();
// Asks the platform for the device id: iOS by callback, Android by the event platformInit.
void setDeviceId();
// A character or account id, as a number or a text; absent or "" changes nothing.
void setCharId(const Json& id);
// Reports one step; dropped (printed) without a login-server address or a device id.
void uploadGuide(std::int64_t step);

void reset();

}  // namespace logic::guideUpload
