// Handlers of the connection opened and closed: one function per server message or host event,
// named after it. Owns no state of its own; the registration of handler/all wires its exported
// functions at start.
//
// onConnect and onClose drive the link's life: the failure box, the channel and build re-checks
// and the login choice once a connection opens; on a loss, by the running scene, the battle mark,
// nothing (server select) or the reconnection to the last server. The listener of the reconnection
// is the one piece of state, kept here so that listening twice listens once.
//
// The failure box, the notices and the scene switch are reached through the popup seam, the battle
// scene's disconnect mark and the login choice's quick-login mark directly. The rule that closes a
// channel is shared with the game start.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "platform/json.h"

namespace handler::nc {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

// The channels whose stored token is not reused on a first connection (the channel logs in again).
const std::vector<std::string>& channelSdkList();

// Host events: result -1 failed, anything else open (extra is only printed); the loss.
void onConnect(const Json& result, const Json& extra);
void onClose();

// Reconnects to the last server with the "重连中..." spinner, and from then on every
// "ONCONNECT_FAILED" tries again, until the next successful connection.
void reconnectAlert();

// The channel re-check of every connection: the channel list, then the build re-check.
void getChannelTb();
void onGetChannelTb(const std::string& header, const std::string& body);
void checkNeedUpdate();

// The channel list's notices: asking again after an unreadable list, and the text of a closed
// channel whose entry has no `closeTip` of its own.
inline constexpr const char* kRetryText = "获取服务器信息失败，请重试！";
inline constexpr const char* kClosedChannelText = "当前渠道暂未开放";
// The box when a device login is due before the host has reported the device's id.
inline constexpr const char* kNoDeviceIdText = "未能读取设备信息，请稍后重试";
// The text shown when the channel list closes this channel, or nothing when the channel has no
// entry or its entry is open. A closed entry without a `closeTip` of its own gets
// kClosedChannelText. The list is a JSON object.
std::optional<std::string> closedChannelTip(const Json& list, const std::string& channel);

// Stops listening for the reconnection (tests).
void reset();

}  // namespace handler::nc
