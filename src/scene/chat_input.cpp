// The room scene's text input: the edit box in the chat bar's type mode, the send button's state,
// sending a typed line to the whole room or privately to one player of the room (after the word
// filter), and sending a picked expression. Lines are drawn only when the server sends them back.
//
// Owns nothing beyond the edit box and the private target in the chat page's record; the scene's
// set-up makes the box, its teardown removes it, the chat bar and the expression panel drive it.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <string>
#include <vector>

#include "client/globals.h"
#include "client/popup.h"
#include "logic/quillmarch.h"
#include "logic/roomAction.h"

namespace scene::chat {

namespace {

using namespace detail;

constexpr const char* kInputField = "float_chat_layout/type_layout/text_input_img";
constexpr const char* kSendButton = "float_chat_layout/type_layout/send_btn";
constexpr const char* kExpressionButton = "float_chat_layout/type_layout/expression_btn";
constexpr const char* kFunctionButton = "float_chat_layout/function_btn";
constexpr const char* kPlaceholder = "请输入文字";
constexpr int kMaxLength = 40;
constexpr double kBoxHeight = 56;
constexpr double kBoxMargin = 5;

// The box lies within its field, so that the chat bar's other buttons stay free.
void placeBox(ui::EditBox& box, const ui::Widget& field) {
    const platform::engine::Vec2 place =
        field.pointFromCorner(kBoxMargin, (field.contentSize().height - kBoxHeight) / 2);
    box.setAnchorPoint(0, 0);
    box.setPosition(place.x, place.y);
}

bool sendButtonPlatform() {
    const std::string& platform = globals::state().platform;
    return platform == "Android" || platform == "Windows";
}

// The player of a private form's name: the menu's line while the box still names it, else the
// room's player of that name.
std::optional<std::int64_t> targetOf(const std::string& name) {
    const ChatPage& c = chatPage();
    if (c.privateTarget && c.privateTarget->name == name) return c.privateTarget->charId;
    return findPlayerInRoom(name);
}

void sendPrivately(std::int64_t charId, const std::string& text) {
    logic::roomAction::send(roomId(), "sendContextToRoomMember", Json::array({charId, text}));
}

void sendPublicly(const std::string& text) {
    logic::roomAction::sendContextToRoom(roomId(), 1, text, "");
}

// The box after a line: its text and placeholder, the send button as for an empty box.
void resetBox(const std::string& text, const std::string& placeholder) {
    ChatPage& c = chatPage();
    if (!c.textInput || !isOpen()) return;
    c.textInput->setText(text);
    c.textInput->setPlaceHolder(placeholder);
    textInputChanged(false);
}

}  // namespace

void initEditBox() {
    ChatPage& c = chatPage();
    const ui::WidgetPtr field = screen().at(kInputField);
    if (!field) return;
    c.textInput = ui::EditBox::create({field->contentSize().width - 2 * kBoxMargin, kBoxHeight},
                                      "Image/empty.png");
    c.textInput->setFont("", 24);
    c.textInput->setFontColor({255, 255, 255});
    c.textInput->setReturnType(ui::KeyboardReturnType::done);
    c.textInput->setMaxLength(kMaxLength);
    c.textInput->setPlaceHolder(kPlaceholder);
    placeBox(*c.textInput, *field);
    c.textInput->registerScriptEditBoxHandler([](const std::string& event, ui::EditBox& box) {
        if (event == "return") {
            onSend();
        } else if (event == "changed") {
            textInputChanged(!box.text().empty());
        } else if (event == "began" && globals::state().platform == "Windows") {
            textInputChanged(true);
        }
    });
    field->addChild(c.textInput);
    field->setTouchEnabled(true);
    screen().setOffered(kSendButton, false);
}

void removeEditBox() {
    ChatPage& c = chatPage();
    if (c.textInput) c.textInput->removeFromParent();
    c.textInput.reset();
}

void textInputChanged(bool flag) {
    if (!sendButtonPlatform()) return;
    screen().setOffered(kSendButton, flag);
    screen().setOffered(kFunctionButton, !flag);
    screen().setOffered(kExpressionButton, !flag);
}

void onTextInput(const std::string& event) {
    ChatPage& c = chatPage();
    if (event != "releaseUp" || !c.textInput) return;
    c.textInput->openKeyboard();
    if (const ui::WidgetPtr field = screen().at(kInputField)) placeBox(*c.textInput, *field);
}

void onSend() {
    ChatPage& c = chatPage();
    if (!c.textInput) return;
    const std::string text = c.textInput->text();
    if (text.empty()) return;
    const std::vector<std::string> pieces = splitText(text, '/');
    if (pieces.size() == 2) {
        const std::string name = pieces[0];
        // A form without its name or its text says nothing to anybody: the box keeps it.
        if (name.empty() || pieces[1].empty()) return;
        const std::optional<std::int64_t> charId = targetOf(name);
        if (!charId) {
            popup::messageBox("未找到私聊对象");
            return;
        }
        const std::int64_t target = *charId;
        logic::quillmarch::msgFilter(pieces[1], [target, name](const Json&, const Json& paras) {
            const std::optional<std::string> filtered = logic::quillmarch::filteredText(paras);
            if (!filtered) return;
            sendPrivately(target, *filtered);
            chatPage().privateTarget = PrivateTarget{target, name};
            resetBox(name + "/", name + "/");
        });
        return;
    }
    logic::quillmarch::msgFilter(text, [](const Json&, const Json& paras) {
        const std::optional<std::string> filtered = logic::quillmarch::filteredText(paras);
        if (!filtered) return;
        sendPublicly(*filtered);
        chatPage().privateTarget.reset();
        resetBox("", kPlaceholder);
    });
}

void onSendExpression(const std::vector<Json>& args) {
    if (args.empty() || !args[0].is_string()) return;
    const std::string expression = args[0].get<std::string>();
    const ChatPage& c = chatPage();
    const std::string text = c.textInput ? c.textInput->text() : std::string();
    if (!text.empty()) {
        if (const std::optional<std::int64_t> charId = targetOf(splitText(text, '/')[0])) {
            sendPrivately(*charId, expression);
            return;
        }
    }
    sendPublicly(expression);
}

std::optional<std::int64_t> findPlayerInRoom(const std::string& name) {
    const logic::userdata::UserData& user = logic::userdata::data();
    if (const logic::userdata::CurrentRoom* current = room()) {
        for (const logic::userdata::RoomMember& member : current->onlineList) {
            if (member.charName == name) return member.charId;
        }
    }
    for (const Json& line : user.messageList) {
        if (!line.is_object() || !line.contains("charName") || line["charName"] != name) continue;
        if (line.contains("charId") && line["charId"].is_number_integer())
            return line["charId"].get<std::int64_t>();
    }
    if (const auto found = user.clubPmList.find(roomId()); found != user.clubPmList.end()) {
        for (const logic::userdata::ClubPrivateMessage& m : found->second) {
            if (m.charName == name) return m.charId;
            if (m.targetCharName == name) return m.targetCharId;
        }
    }
    return std::nullopt;
}

void onType() { changeTalkOrType(false); }

}  // namespace scene::chat
