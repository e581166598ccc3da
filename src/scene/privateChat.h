// The private chat: the one-to-one text conversation with one other player, the partner, as a
// full-screen layer over the screen that opened it. It opens only once the player's intimacy with
// the partner has reached 100; it draws the conversation kept on the device, sends each new line
// through the account service's word filter and then to the game server, stores it at once (the
// conversation, the local table and the merged message feed), and adds the partner's lines as
// they arrive. Its profile button opens the partner's profile page over it.
//
// Owns the open chat (its layer and bound tree, the line list, the input box on the running
// scene's root, its timers, listeners, head-picture waits, summary wait and back entry, the
// opener's close hook) and, beyond any one opening, the sent lines that still await the server's
// answer, oldest first: the server answers them in the order they were sent, so a refusal is the
// oldest one's. The profile card, the home page's pushed message and the social lists open it; the
// room handlers report the answers to its sends and its partner's lines.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::privateChat {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/private_chat";
inline constexpr int kZOrder = 106;
inline constexpr std::int64_t kDearNeed = 100;
inline constexpr int kMaxLength = 200;  // characters in the input box
inline constexpr int kTextKind = 1;     // the content kind of a text line in sendMessage

// A line wider than this on one line wraps, within the wrap width, at kLineHeight a line; the
// bubble is wider and higher than its text by the margins.
inline constexpr double kOneLineWidth = 476;
inline constexpr double kWrapWidth = 491;
inline constexpr double kLineHeight = 35;
inline constexpr double kBubbleMarginX = 45;
inline constexpr double kBubbleMarginY = 30;
inline constexpr double kHistoryScrollSeconds = 0.5;
inline constexpr double kSentScrollSeconds = 0.3;
inline constexpr double kCenterCloseDelay = 0.6;

inline constexpr const char* kRefusedText = "亲密度达到";
inline constexpr const char* kRefusedTail = "之后才能私聊哦~";
inline constexpr const char* kPlaceholder = "请输入文字";
// The mark under a line the server refused.
inline constexpr const char* kUndeliveredText = "未送达";
inline constexpr const char* kUndeliveredMark = "undelivered_lbl";
// Set true on a conversation line that the server refused.
inline constexpr const char* kUndeliveredField = "undelivered";

// Opens the chat with target {charId, charName, dear (missing: 0)} on parent at z 106 and answers
// the layer; nothing, after the refusal alert and the opener's hook, when the intimacy is below
// 100. onClosePrivateChat is the opener's hook, run when the chat closes. isInfoBtnDisable hides
// the profile button (openers that are a profile themselves); onlyWidget is the loader's option;
// fromMessageCenter says the message center opened it (it is closed while the chat shows a
// conversation and opened anew when the chat closes). An open chat is closed first.
NodePtr create(const NodePtr& parent, std::function<void()> onClosePrivateChat,
               const Json& target, bool isInfoBtnDisable = false, bool onlyWidget = false,
               bool fromMessageCenter = false);
// Closes the chat: the waits end, the input box and the layer go, the opener is told, and the
// message center opens again when it was the opener. Nothing when closed.
void exit();
// The open layer; null while closed.
NodePtr this_();
bool isOpen();
// The partner of the open chat.
std::optional<std::int64_t> partnerId();
tool::WidgetDesc& widget();
// The input box while open.
std::shared_ptr<platform::engine::ui::EditBox> input();
// The drawn lines, oldest first, while open.
const std::vector<NodePtr>& lines();

// The size of a line's text: the one-line size up to kOneLineWidth; beyond it the wrap width by
// as many lines of kLineHeight as the width over kOneLineWidth, raised to the next whole number.
platform::engine::Size textBox(platform::engine::Size oneLine);
// Whether a conversation line is the player's own: its `isMe` read as a number is 1.
bool isOwnLine(const Json& line);

// Sends the input's text (send_btn, the keyboard's return key): nothing for an empty one.
void send();
// The partner's line pushed by the handlers ("ADD_PRIVATE_MESSAGE"); another player's is ignored.
void onAddPrivateMessage(const Json& charId, const Json& charName, const Json& contextType,
                         const Json& urlId, const Json& context);
// The server's answers to sendMessage, in the order of the sends: the oldest line awaiting one is
// delivered, or refused (marked not delivered in its conversation, on its bubble while shown, and
// its local row deleted so that the next login does not bring it back as sent).
void onSendPrivateMessageSucceed();
void onSendPrivateMessageFailed(const std::string& text);
// How many sent lines await the server's answer.
std::size_t awaitingAnswer();

// The profile page's hooks: the chat and the input show again; the player page's only the input.
void onCloseRoleInfo();
void onClosePlayerInfo();

// The controls, on "releaseUp".
void onBack(const std::string& event);
void onInfo(const std::string& event);
void onSend(const std::string& event);

void reset();

}  // namespace scene::privateChat
