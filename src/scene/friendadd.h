// The follow offer: a popup with a summary of another player's profile (name, fans, level,
// signature, head picture) that offers to follow that player. The caller sets `friendId` and then
// calls create with a continuation; the offer shows only for a player above 0 whom the player
// neither has as a friend nor follows, and the continuation runs once, when the offer is done
// with: at once when it does not show, else when it is cancelled, when the alert that answers the
// follow is closed, or when the running scene is left.
//
// Owns the two fields the callers set (`friendId`, `isFriend`), the profile received for the open
// offer, the continuation, the popup (its root, bound tree, head-picture waits and summary wait)
// and the follow answer's listeners, which outlive the popup until the answer's alert is closed.
// The arena result screen and the message center open it; the arena confirmation and the helper
// chooser set its player.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::friendadd {

inline constexpr const char* kLayout = "tavo/friend_add";
inline constexpr int kZOrder = 32;
inline constexpr double kEnterSeconds = 0.3;
inline constexpr double kEnterRise = 50;  // the panel slides up into place from this far below
inline constexpr const char* kFollowedText = "关注成功";

std::int64_t& friendId();
bool& isFriend();  // set beside friendId by the callers; the offer does not read it
// The profile of the open offer's player, once it has arrived.
const std::optional<Json>& friendData();

// Shows the offer for friendId and answers the popup; when it does not show, runs done at once
// and answers null. An offer still shown is closed first (its continuation runs).
platform::engine::NodePtr create(std::function<void()> done = {});
// Ends the offer: the follow listeners stop, the popup goes, then the continuation runs once.
void exit();
// The popup while shown.
platform::engine::NodePtr this_();
tool::WidgetDesc& widget();

// The cancel button: exit.
void onBack();
// The OK button: with the profile, the popup goes and the follow is sent (the answer ends the
// offer); before it, as cancel.
void onOk();
// The follow's answers: the alert with the success or the server's text, whose closing ends the
// offer.
void onFollow();
void onFollowFailed(const std::string& text);

void reset();

}  // namespace scene::friendadd
