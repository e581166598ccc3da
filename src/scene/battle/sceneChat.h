// The conversation of a battle and two small pieces beside it: the chat bar with its text box,
// the partners' speech bubbles of a co-op battle (whose lines travel as moves of the battle), the
// room's bullet comments over a battle started from a live room (whose lines go to the room's
// public chat), the anchor's video window in the chat bar, the combat log panel and the
// letter-by-letter banner. Owns the chat state: the bubbles by sender, the bar's open state, the
// text box, the running barrage and its listener, the edit state that flips bubbles and the
// barrage layer, the log list; it belongs to one battle screen (initChatInfo starts it, exitChat
// ends it). The screen's creation and exit drive the set-up and teardown, touches the rest; the
// battle rules hand every chat move to addMessage through the battle's `onMessage`.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "battle/core.h"
#include "scene/battle/scene.h"
#include "battle/view.h"
#include "logic/event.h"
#include "platform/engine/widget.h"
#include "scene/barrage.h"
#include "widget/scrollListV2.h"

namespace battle::scene {

// One speech bubble: its widget, whether it is drawn flipped, where it and its text stand, the
// height of its anchor and its width; `master` says which partner's place it has.
struct ChatRender {
    bool isFlipY = false;
    std::shared_ptr<platform::engine::ui::ImageView> obj;
    double textY = 0;
    double objX = 0, objY = 0;
    double diffY = 0;
    double objWidth = 0;
    bool master = false;
};

// Who the battle talks to: nobody, the co-op partner (lines are battle moves) or the live room.
enum class ChatKind { none, coupe, room };

// One row of the combat log.
struct LogLine {
    std::string log;
    double time = 0;
    std::optional<int64_t> color;
};

struct ChatState {
    ChatKind kind = ChatKind::none;
    std::map<int64_t, ChatRender> chatRenderList;  // by the sender's character id
    bool isChatBarVisible = false;
    std::shared_ptr<platform::engine::ui::EditBox> textInput;
    std::shared_ptr<::scene::barrage::Barrage> barrageModule;  // room battles only
    bool chatFlipY = false;   // the text box is being edited
    bool layerFlipY = false;  // the barrage layer is drawn shifted
    logic::event::ListenerRef roomListener;
    std::shared_ptr<widget::scrollListV2::ScrollListV2> logView;
    platform::engine::Vec2 logPos;  // the log panel's shown place
};
ChatState& chatState();

// ---- The chat bar -------------------------------------------------------------------------------

// Sets the chat up for a co-op battle or a battle of a player in a room; nothing otherwise.
void initChatInfo();
void initTextInput();
void onTextInput(const TouchArgs& args);
// (onSendMessage, onChat, onOpenViedo and onClostVideo are declared with the screen.)
// Removes the bubbles and the text box, stops the room lines and drops the barrage (and the
// combat log's list, whose widgets go with the screen).
void exitChat();

// ---- Room lines and bubbles ---------------------------------------------------------------------

// A room chat line (the event's record): a text line of a named sender goes to the barrage.
void onRoomChatUserContext(const Json& data);
// A chat move, own or the partner's: its bubble.
void addMessage(core::battleField& bf, const core::battleAction& data);
void removeChatRender();
void addChatRender(const core::battleAction& data);
void updatePosX();
void updateFlipY();

// ---- Combat log ---------------------------------------------------------------------------------

void initLog();
void setLog(const platform::engine::ui::WidgetPtr& obj, std::any& info);
view::Answer addLog(view::PlayState& play, view::ViewCommand& command);

// ---- Banner -------------------------------------------------------------------------------------

// The text's letters fly in one after another high on the screen, then leave; func runs once,
// when the first letter has gone. Nothing shows without a screen.
void TextEffect(const std::string& text, std::function<void()> func);

void resetChat();

}  // namespace battle::scene
