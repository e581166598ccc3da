// Handlers of login and character creation: one function per server message, named after it, and
// the after-login loading that the login reply runs. The reply resets the run's state for the
// player, registers the device for push messages, reports the login, saves the token for the next
// start, loads the local message caches, asks the server for the player's lists and routes the
// player: to character creation, to the offer of resuming an unfinished campaign battle, back into
// a room, into the tutorial battle, or to the main scene's home page.
//
// Owns two small pieces of state: how many device-login retries a registration refusal has made
// (one at most, so a refusal loop cannot start), and the resume check the routing asks (the
// campaign's own; tests put theirs). The registration of handler/all wires the exported functions
// at start; the screens are reached through the popup seam and called directly.
//
// Nothing here prints the login token or the arguments of `login` / `loginWithToken`.
#pragma once
#include <cstdint>
#include <functional>

#include "battle/pve.h"
#include "common/system/core.h"
#include "platform/json.h"

namespace handler::login {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

// The login reply. Checked before anything changes: a reply that does not check is dropped with
// the reason printed and the spinner closed.
void onLoginSucceed(const Json& data, const Json& game, const Json& guideList,
                    const Json& loginToken);
void onLoginFailed(const Json& text);
void onLoginWithTokenFailed(const Json& text);
void onRegisterSucceed();
void onRegisterFailed(const Json& text);
void onSetInitNameSucceed(const Json& character);
void onSetInitNameFailed(const Json& text);
void onCreateCharSucceed(const Json& id, const Json& sex);
void onCreateCharFailed(const Json& text);
void onSetSignSucceed(const Json& text);
void onSetSignFailed(const Json& text);

// The message center's combined list rebuilt from the character's local private chats and stored
// announcements, oldest first.
void readSQLData(std::int64_t charId);
// The character's cached push messages.
void readSQLDataAche(std::int64_t charId);

// The first question of a resumable battle and the second, after "取消".
inline constexpr const char* kResumeQuestion = "您还有没有结束的战斗，\n是否继续？";
inline constexpr const char* kGiveUpQuestion = "如果取消继续战斗，\n所有战斗的收益将消失,是否确定?";

// The resume check the routing asks; battle::pve::checkHasRemuseBattle unless a test put another.
using ResumeCheck = std::function<::battle::pve::remuseResult()>;
ResumeCheck& resumeCheck();

void reset();

}  // namespace handler::login
