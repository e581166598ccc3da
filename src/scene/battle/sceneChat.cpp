// The battle's chat bar, bubbles, barrage, video window, combat log and banner; see sceneChat.h.
#include "scene/battle/sceneChat.h"
#include "platform/resets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "battle/conf.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "logic/video.h"
#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/interface.h"
#include "logic/quillmarch.h"
#include "logic/roomAction.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/host/host.h"
#include "scene/chat.h"
#include "scene/tool.h"
#include "scene/tool_utils.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace sys = common::system::core;
namespace tool = ::scene::tool;
namespace ui = platform::engine::ui;
using platform::engine::Vec2;

// Listening and both removals must use this one name, or the room listener would stay registered
// after the battle.
constexpr const char* kRoomLineEvent = "USER_CONTEXT";
// The bar is moved by relative steps, so opening and closing must use the same distance or it
// would drift with each toggle.
constexpr double kBarSlide = 640;
constexpr int kInputZ = 2;
constexpr Vec2 kInputPos{220, 0};
constexpr double kTextMaxWidth = 200;
constexpr double kLineHeight = 32;
// Each anchor is the lower right corner of a bubble in the player panel; addChatRender works out
// the centre from it, so wider bubbles grow to the left and taller ones upwards.
constexpr Vec2 kMasterAnchor{147, 96};
constexpr Vec2 kPartnerAnchor{43, 82};
constexpr double kBubbleGap = 20;
constexpr double kFlipTextShift = 24;
constexpr double kLayerShift = 450;
constexpr double kLogSlide = 320;
// Distance between neighbouring letters once they have landed; kBannerSpread is the distance they
// start from.
constexpr double kBannerSpacing = 75;
constexpr double kBannerSpread = 200;

double screenHeight() { return globals::state().Screen.height; }

// Gives null, with a printed line, when the widget is missing or has no node, so callers test the
// result before using it.
ui::WidgetPtr at(std::string_view path) {
    WidgetDesc* node = state().widget.at(path);
    if (!node || !node->obj) {
        sys::print("battle scene: no widget at " + std::string(path));
        return nullptr;
    }
    return node->obj;
}

// Leaving out `touch` keeps the node's present touch state, and a null node is ignored, so the
// result of at() can be passed straight in.
void show(const NodePtr& node, bool shown, std::optional<bool> touch = std::nullopt) {
    if (!node) return;
    node->setVisible(shown);
    if (touch) node->setTouchEnabled(*touch);
}

void moveX(const NodePtr& node, double dx) {
    if (node) node->setPosition(node->position().x + dx, node->position().y);
}

// Needs the descriptor and not just the node, because the touch handler is attached through it. A
// missing widget is skipped silently.
void bind(std::string_view path, void (*handler)(const TouchArgs&)) {
    WidgetDesc* node = state().widget.at(path);
    if (node && node->obj) tool::addTouchHandler(*node, ::scene::backList::makeHandler(handler));
}

int64_t ownCharId() { return logic::userdata::data().UserInfo.charId(); }

// The bubble of one partner belongs to the co-op master's place when it is the master's.
bool isMasterLine(int64_t sender) {
    // True when sender and client are both the master's or both not. On the master's client the
    // own line gives true and the partner's false; on the partner's client the own line gives
    // false and the other one true. Without a battle the client counts as not being the master.
    const State& s = state();
    const bool master = s.bf && s.bf->isMaster;
    return (sender == ownCharId()) == master;
}

std::vector<std::string> split(const std::string& text, char at) {
    // Starting with one part means an empty text gives one empty part, and n separators give n + 1
    // parts. "a@b@c" gives three, which fails the callers' test for exactly two.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == at) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

bool isNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    // The whole text must be consumed, so "12" passes and "12a" does not. strtod also reads "inf"
    // and "nan", which the finite test turns away.
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

void sendRoomLine(const std::string& text) {
    // Looked up at the moment of sending, because in a room this runs from the word filter's
    // callback and the room may have been left by then.
    const auto& room = logic::userdata::data().currentRoom;
    if (!room) {
        sys::print("battle chat: no room to send the line to");
        return;
    }
    logic::roomAction::sendContextToRoom(room->id, 1, text, "");
}

void sendCoupeLine(const std::string& text) {
    State& s = state();
    if (!s.bf) return;
    core::battleAction move;
    move.type = conf::code(conf::UserAction::message);
    move.charId = ownCharId();
    move.charName = logic::userdata::data().UserInfo.name();
    move.content = text;
    // A chat line is no turn: the walk is not restarted.
    core::netValidator(*s.bf, s.bf->selfTeamId, move, false);
}

void onEditBox(const std::string& event, ui::EditBox&) {
    ChatState& c = chatState();
    // Confirming on the keyboard takes the same path as a send touch. The event must read
    // "releaseUp", since onSendMessage ignores any other.
    if (event == "return") {
        onSendMessage({"releaseUp", std::nullopt, nullptr, {}});
    } else if (event == "began") {
        // While the keyboard is up the bubbles and the barrage layer are mirrored downwards; any
        // event other than "return", "began" and "changed" turns them back.
        c.chatFlipY = true;
        updateFlipY();
    } else if (event != "changed") {
        c.chatFlipY = false;
        updateFlipY();
    }
}

void removeBubble(int64_t sender) {
    ChatState& c = chatState();
    const auto found = c.chatRenderList.find(sender);
    if (found == c.chatRenderList.end()) return;
    if (found->second.obj) found->second.obj->removeFromParent();
    c.chatRenderList.erase(found);
}

void placeBubble(ChatRender& bubble) {
    if (bubble.obj) bubble.obj->setPosition(bubble.objX, bubble.objY);
}

}  // namespace

ChatState& chatState() {
    static ChatState c;
    return c;
}

// ---- The chat bar -------------------------------------------------------------------------------

void initChatInfo() {
    State& s = state();
    ChatState& c = chatState();
    // Must come before the state is replaced: the handle would be lost with the old state, the old
    // listener would stay on, and room lines would be drawn twice.
    if (c.roomListener) logic::event::unListen(kRoomLineEvent, c.roomListener);
    // The combat log's fields belong to initLog, which the creation runs first.
    ChatState fresh;
    fresh.logView = std::move(c.logView);
    fresh.logPos = c.logPos;
    c = std::move(fresh);
    // A battle that can chat wins over a room the user is also in. With neither, the function ends
    // here, and no input box, touch handler or listener is made.
    if (s.bf && s.bf->canChat) {
        c.kind = ChatKind::coupe;
    } else if (logic::userdata::data().currentRoom.has_value()) {
        c.kind = ChatKind::room;
    } else {
        return;
    }
    initTextInput();
    if (const auto button = at("chat_btn")) {
        show(button, true, true);
        bind("chat_btn", onChat);
    }
    if (const auto bar = at("chat_bar_layout")) {
        // The layout is drawn for a height of 960, and the bar takes up the difference: a screen
        // 1136 high adds 176.
        const auto size = bar->contentSize();
        bar->setContentSize(size.width, size.height + screenHeight() - 960);
        show(bar, true, true);
        bind("chat_bar_layout", onChat);
    }
    // The video window stays hidden until onChat opens the bar in a room that has a stream.
    show(at("chat_bar_layout/video"), false, false);
    for (const char* path : {"chat_bar_layout/video/play", "chat_bar_layout/video/close"}) {
        if (const auto button = at(path)) button->setTouchEnabled(false);
    }
    const auto layer = at("chat_layout");
    if (c.kind == ChatKind::coupe) {
        show(layer, false);
        // Captures nothing, so it holds no reference to the screen. exitChat takes it off the
        // battle again.
        s.bf->onMessage = [](core::battleField& bf, const core::battleAction& move) {
            addMessage(bf, move);
        };
        return;
    }
    // The setting only decides whether the layer is visible; the barrage is created and room lines
    // are still received when it is hidden.
    show(layer, logic::setting::value("chatAllow") != "1");
    c.barrageModule = ::scene::barrage::initBarrage(layer);
    // An event without arguments is passed on as a null value, which the handler drops because it
    // is not an object.
    c.roomListener = logic::event::listen(kRoomLineEvent, [](const std::vector<Json>& args) {
        onRoomChatUserContext(args.empty() ? Json() : args[0]);
    });
}

void initTextInput() {
    ChatState& c = chatState();
    const auto holder = at("chat_bar_layout/chat_bar/text_input_img");
    if (!holder) return;
    c.textInput = ui::EditBox::create({432, 56}, "Image/empty.png");
    c.textInput->setFont("", 24);
    c.textInput->setFontColor({255, 255, 255});
    c.textInput->setReturnType(ui::KeyboardReturnType::done);
    c.textInput->setMaxLength(40);
    c.textInput->setPlaceHolder("请输入文字");
    c.textInput->setPosition(kInputPos.x, kInputPos.y);
    c.textInput->registerScriptEditBoxHandler(onEditBox);
    holder->addChild(c.textInput, kInputZ);
    // The picture behind the box takes touches too, so tapping it opens the keyboard through
    // onTextInput.
    holder->setTouchEnabled(true);
    bind("chat_bar_layout/chat_bar/text_input_img", onTextInput);
}

void onTextInput(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    ChatState& c = chatState();
    if (!c.textInput) return;
    c.textInput->openKeyboard();
    c.textInput->setPosition(kInputPos.x, kInputPos.y);
}

void onSendMessage(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    ChatState& c = chatState();
    // Done before the input box is tested, so the bubbles return to their normal side even when
    // there is no box or no text.
    c.chatFlipY = false;
    updateFlipY();
    if (!c.textInput) return;
    const std::string text = c.textInput->text();
    if (!text.empty()) {
        if (c.kind == ChatKind::coupe) {
            sendCoupeLine(text);
        } else if (c.kind == ChatKind::room) {
            // The filter's verdict is not consulted; a request that fails shows the filter's own
            // box and sends nothing.
            logic::quillmarch::msgFilter(text, [](const Json&, const Json& paras) {
                const std::optional<std::string> filtered = logic::quillmarch::filteredText(paras);
                if (!filtered) {
                    sys::print("battle chat: the word filter gave back no text; nothing is sent");
                    return;
                }
                sendRoomLine(*filtered);
            });
        }
    }
    // The box is emptied at once, without waiting for the filter's answer; the line itself was
    // copied out above.
    c.textInput->setText("");
}

void onChat(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    ChatState& c = chatState();
    const auto bar = at("chat_bar_layout");
    const auto button = at("chat_btn");
    // One handler serves both the button that opens the bar and the bar that closes it, so the
    // flag alone decides the direction. It still holds the old state here and is turned over only
    // after the moves.
    if (!c.isChatBarVisible) {
        moveX(bar, kBarSlide);
        show(button, false, false);
    } else {
        moveX(bar, -kBarSlide);
        show(button, true, true);
    }
    // The video is stopped on opening as well as on closing, so the bar always starts with the
    // play button and no running picture.
    video::stopVideo();
    c.isChatBarVisible = !c.isChatBarVisible;
    // The id is optional, so its presence has to be tested before its content.
    const auto& stream = ::scene::chat::state().videoRealID;
    if (c.isChatBarVisible && logic::userdata::data().currentRoom.has_value() && stream &&
        !stream->empty()) {
        show(at("chat_bar_layout/video"), true, true);
        show(at("chat_bar_layout/video/play"), true, true);
        if (const auto close = at("chat_bar_layout/video/close")) close->setTouchEnabled(true);
    }
}

void onOpenViedo(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    show(at("chat_bar_layout/video/play"), false, false);
    show(at("chat_bar_layout/video/close"), true, true);
    video::setVideoNative(false);
    const std::string platformName = platform::host::C_platform();
    // On Android the video's size is set before playback starts, on iOS only after the play call;
    // other platforms set none here.
    if (platformName == "Android") video::setVideoSize(92, 230, 446, 333);
    video::playVideo(::scene::chat::state().videoRealID, "",
                     video::PlayHooks{videoSucc, videoFail, videoFinish}, 1);
    if (platformName == "IOS") video::setVideoSize2(92, 172, 222, 145);
}

void onClostVideo(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    show(at("chat_bar_layout/video/play"), true, true);
    show(at("chat_bar_layout/video/close"), false, false);
    video::stopVideo();
}

void exitChat() {
    ChatState& c = chatState();
    removeChatRender();
    if (c.textInput) {
        c.textInput->removeFromParent();
        c.textInput = nullptr;
    }
    if (c.roomListener) {
        logic::event::unListen(kRoomLineEvent, c.roomListener);
        c.roomListener = nullptr;
    }
    c.barrageModule = nullptr;
    // Has to run before `kind` is reset below, since `kind` tells whether this chat installed the
    // handler.
    if (c.kind == ChatKind::coupe && state().bf) state().bf->onMessage = nullptr;
    c.kind = ChatKind::none;
    c.logView = nullptr;  // its list and rows left with the screen's tree
}

// ---- Room lines and bubbles ---------------------------------------------------------------------

void onRoomChatUserContext(const Json& data) {
    ChatState& c = chatState();
    // Only room chat creates a barrage, so this also drops lines that arrive when no room chat is
    // set up.
    if (!c.barrageModule || !data.is_object()) return;
    // A copy: the other listeners of the event see the line as it came.
    Json line = data;
    if (common::template_::wholeNumber(line.value("type", Json())) != 1) return;
    const Json name = line.value("charName", Json());
    const Json context = line.value("context", Json());
    if (!name.is_string() || name.get<std::string>().empty()) return;
    if (!context.is_string() || context.get<std::string>().empty()) return;
    const std::string text = context.get<std::string>();
    // "exp:12" is dropped here, while "exp:abc" and "exp:1:2" go on as ordinary text.
    if (const auto parts = split(text, ':');
        parts.size() == 2 && parts[0] == "exp" && isNumber(parts[1])) {
        return;  // an expression, which the barrage does not draw
    }
    std::string addressee;
    // "Ann@hi" is a line for Ann: the addressee becomes "对Ann说", or "对你说" if that is the user's
    // own name, and only "hi" stays as text. "@hi", "Ann@" and "a@b@c" are shown whole.
    if (const auto parts = split(text, '@');
        parts.size() == 2 && !parts[0].empty() && !parts[1].empty()) {
        addressee = parts[0] == logic::userdata::data().UserInfo.name()
                        ? std::string("对你说")
                        : "对" + parts[0] + "说";
        line["context"] = parts[1];
    }
    // Reads the text from `line` and not from `text`, because the addressee may have been cut off
    // above. Bob sending "Ann@hi" gives "Bob对Ann说「hi」".
    const std::string shown =
        name.get<std::string>() + addressee + "「" + line["context"].get<std::string>() + "」";
    ::scene::barrage::addMessage(c.barrageModule, shown, line.value("vipExp", Json()));
}

void addMessage(core::battleField&, const core::battleAction& data) { addChatRender(data); }

void removeChatRender() {
    ChatState& c = chatState();
    for (auto& [sender, bubble] : c.chatRenderList) {
        if (bubble.obj) bubble.obj->removeFromParent();
    }
    c.chatRenderList.clear();
}

void addChatRender(const core::battleAction& data) {
    ChatState& c = chatState();
    if (!state().this_) return;
    // The partner's lines come from outside: one without a sender or a text shows nothing.
    if (!data.charId || data.content.empty()) {
        sys::print("battle chat: a chat line without a sender or a text is not shown");
        return;
    }
    const int64_t sender = *data.charId;
    // Each sender has at most one bubble, so a new line replaces the old one at once and does not
    // wait for its fade.
    removeBubble(sender);
    const auto tmpl = at("chat_render");
    const auto panel = at("player");
    if (!tmpl || !panel) return;
    // The template is cloned so that it stays in place for the next line; the label must then be
    // looked up in the clone.
    auto bubble = std::dynamic_pointer_cast<ui::ImageView>(tmpl->clone());
    if (!bubble) {
        sys::print("battle chat: the bubble template is not a picture");
        return;
    }
    auto label = std::dynamic_pointer_cast<ui::Label>(bubble->childByName("text"));
    if (!label) {
        sys::print("battle chat: the bubble template has no text label");
        return;
    }
    label->setText(data.content);
    // Text narrower than 200 gets one row: a width of 150 gives 150 x 32. Wider text is wrapped at
    // 200 with one spare row, as breaks leave rows partly empty: a width of 500 gives ceil(2.5) +
    // 1 = 4 rows, 200 x 128.
    const double tw = label->naturalSize().width;
    const double w = std::min(tw, kTextMaxWidth);
    const double h = w < kTextMaxWidth ? kLineHeight : (std::ceil(tw / w) + 1) * kLineHeight;
    label->setTextAreaSize({w, h});
    // The padding is added first, then the smallest size applies: text of 150 x 32 gives a bubble
    // of 168 x 80, since 32 + 30 is below 80.
    const double width = std::max(w + 18, 93.0);
    const double height = std::max(h + 30, 80.0);
    bubble->setScale9Enabled(true);
    bubble->setContentSize(width, height);
    label->setPosition(-w / 2, h / 2 + 12);

    ChatRender record;
    record.master = isMasterLine(sender);
    const Vec2 anchor = record.master ? kMasterAnchor : kPartnerAnchor;
    record.obj = bubble;
    record.objWidth = width;
    // The stored position is the bubble's centre. A master bubble of 168 x 80 gets 147 - 84 = 63
    // and 96 + 40 = 136.
    record.objX = anchor.x - width / 2;
    record.objY = anchor.y + height / 2;
    record.diffY = anchor.y;
    record.textY = label->position().y;
    bubble->setVisible(true);
    bubble->setPosition(record.objX, record.objY);
    panel->addChild(bubble);

    // Longer text stays longer, but never under 4 s: a text area of 150 x 32 works out at 3 and is
    // raised to 4, one of 200 x 128 gives ceil(11.43) = 12.
    const double life = std::max(4.0, std::ceil(w / 70 * h / kLineHeight));
    // The bubble owns this action, so a strong pointer in its callback would make the bubble keep
    // itself alive.
    const platform::engine::NodeWeak weak = bubble;
    bubble->runAction(act::sequence(
        {act::delay(life), act::fadeOut(0.5), act::callFunc([weak, sender] {
             // The sender may have a newer bubble by now, so the record is erased only if it still
             // belongs to this one.
             ChatState& now = chatState();
             const auto found = now.chatRenderList.find(sender);
             const auto shown = weak.lock();
             if (found != now.chatRenderList.end() && found->second.obj == shown)
                 now.chatRenderList.erase(found);
             if (shown) shown->removeFromParent();
         })}));
    // The record must be in the list before the two updates, which work on the list: the first
    // mirrors a bubble that arrives while the keyboard is up, the second keeps it clear of the
    // other one.
    c.chatRenderList[sender] = std::move(record);
    updateFlipY();
    updatePosX();
}

void updatePosX() {
    ChatState& c = chatState();
    if (c.chatRenderList.size() != 2) return;
    ChatRender* master = nullptr;
    ChatRender* partner = nullptr;
    // Two records on the same side leave one pointer null, and then nothing is moved.
    for (auto& [sender, bubble] : c.chatRenderList) (bubble.master ? master : partner) = &bubble;
    if (!master || !partner) return;
    // Only the partner's bubble moves; the master's stays put. With a master bubble 168 wide (left
    // edge -21) and a partner bubble 93 wide (right edge 43), the partner moves 64 to the left
    // until they touch. A gap over 20 is closed to 20, and one from 0 to 20 is left alone.
    const double masterLeft = master->objX - master->objWidth / 2;
    const double partnerRight = partner->objX + partner->objWidth / 2;
    if (masterLeft < partnerRight) {
        partner->objX -= partnerRight - masterLeft;
    } else if (masterLeft - partnerRight > kBubbleGap) {
        partner->objX += masterLeft - partnerRight - kBubbleGap;
    }
    placeBubble(*partner);
}

void updateFlipY() {
    ChatState& c = chatState();
    for (auto& [sender, bubble] : c.chatRenderList) {
        // Each bubble remembers its own side, so repeated calls do nothing and a new bubble can be
        // brought into line without turning the others again.
        if (bubble.isFlipY == c.chatFlipY) continue;
        bubble.isFlipY = c.chatFlipY;
        if (!bubble.obj) continue;
        bubble.obj->setFlippedY(c.chatFlipY);
        // The same formula mirrors and restores: with an anchor height of 96, a centre at 136 goes
        // to -(136 - 96) = -40, and back to -(-40 - 96) = 136.
        bubble.objY = -(bubble.objY - bubble.diffY);
        placeBubble(bubble);
        bubble.textY += c.chatFlipY ? -kFlipTextShift : kFlipTextShift;
        if (const auto label = bubble.obj->childByName("text"))
            label->setPosition(label->position().x, bubble.textY);
    }
    if (c.layerFlipY == c.chatFlipY) return;
    WidgetDesc* node = state().widget.at("chat_layout");
    const NodePtr layer = node ? node->obj : nullptr;
    if (!layer) return;
    // Half of the extra screen height is added, so a screen 1136 high moves the layer by 450 + 88
    // = 538.
    const double shift = kLayerShift + (screenHeight() - 960) / 2;
    layer->setPosition(layer->position().x,
                       layer->position().y + (c.chatFlipY ? -shift : shift));
    // Set only after the layer has really moved; if it was missing, the next call tries again.
    c.layerFlipY = c.chatFlipY;
}

// ---- Combat log ---------------------------------------------------------------------------------

void initLog() {
    ChatState& c = chatState();
    // Cleared first, so that a missing widget leaves no list and the show and hide handlers skip
    // drawing.
    c.logView = nullptr;
    const auto list = std::dynamic_pointer_cast<ui::ScrollView>(at("log_view/list"));
    const auto panel = at("log_view");
    if (!list || !panel) return;
    auto config = std::make_shared<widget::scrollListV2::scrollListV2Config>();
    config->scroll.rowNum = 1;
    config->scroll.emptySize.bottom = 0;
    config->scroll.emptySize.left = -150;
    config->scroll.emptySize.top = 0;
    config->scroll.heightOffset = screenHeight() - 960;
    config->item.size = {300, 40};
    config->func.itemSetFunc = setLog;
    c.logView = widget::scrollListV2::create(list, at("log_view/loading_bg/loading"),
                                             at("log_view/loading_bg"), at("log_view/log_tmp"),
                                             config);
    // The resting place is kept before the panel is pushed aside. showLog and hideLog both set
    // positions from it, so repeated touches cannot shift the panel.
    c.logPos = panel->position();
    panel->setPosition(c.logPos.x - kLogSlide, c.logPos.y);
    panel->setVisible(false);
    if (deploy::state().release) show(at("showLog"), false);
}

void showLog(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    ChatState& c = chatState();
    // Rows are drawn only while the panel is open; hideLog stops the drawing again.
    if (c.logView) c.logView->draw();
    const auto panel = at("log_view");
    if (panel) panel->setPosition(c.logPos.x, c.logPos.y);
    show(at("showLog"), false, false);
    show(panel, true);
}

void hideLog(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    ChatState& c = chatState();
    if (c.logView) c.logView->stopDraw();
    show(at("showLog"), true, true);
    if (const auto panel = at("log_view")) {
        panel->setPosition(c.logPos.x - kLogSlide, c.logPos.y);
        panel->setVisible(false);
    }
}

void setLog(const ui::WidgetPtr& obj, std::any& info) {
    // The pointer form of any_cast gives null for another type where the value form would throw,
    // so a foreign entry leaves the row untouched.
    const LogLine* line = std::any_cast<LogLine>(&info);
    if (!obj || !line) return;
    if (auto time = std::dynamic_pointer_cast<ui::Label>(obj->childByName("time")))
        time->setText(sys::numberText(line->time));
    auto log = std::dynamic_pointer_cast<ui::Label>(obj->childByName("log"));
    if (!log) return;
    log->setText(line->log);
    // White is also the colour for every code other than 1, 2 and 3.
    platform::engine::Color3 colour{255, 255, 255};
    if (line->color == 1) colour = {225, 0, 0};
    if (line->color == 2) colour = {225, 255, 0};
    if (line->color == 3) colour = {0, 0, 255};
    log->setFillColor(colour);
}

// The engine's log lines are accepted and not kept: the panel is a developer's aid that no build
// opens (its button starts hidden).
view::Answer addLog(view::PlayState&, view::ViewCommand&) { return view::Answer::goOn; }

// ---- Banner -------------------------------------------------------------------------------------

void TextEffect(const std::string& text, std::function<void()> func) {
    State& s = state();
    // `func` is run only by the first letter's last step, so without a screen or without letters
    // it is never called.
    if (!s.this_) return;
    const std::vector<std::string> letters = tool::spliteText(text);
    const auto n = static_cast<double>(letters.size());
    const double y = screenHeight() - 200;
    const bool windows = std::string(platform::host::C_platform()) == "Windows";
    // All letters' closing steps share this one holder, which lets the first of them empty it for
    // good.
    auto once = std::make_shared<std::function<void()>>(std::move(func));
    for (std::size_t index = 0; index < letters.size(); ++index) {
        const double i = static_cast<double>(index + 1);
        // Both rows are centred on x 320. Three letters start at 120, 320 and 520 and land at 245,
        // 320 and 395.
        const Vec2 end{320 + (i - (n + 1) / 2) * kBannerSpacing, y};
        const Vec2 start{320 + (i - (n + 1) / 2) * kBannerSpread, y};
        auto letter = ui::Label::create(letters[index], 55);
        // On Windows a white copy shifted by one pixel over a dark letter takes the place of the
        // outline.
        if (windows) {
            letter->setFillColor({26, 26, 26});
            auto white = ui::Label::create(letters[index], 55);
            white->setPosition(-1, 1);
            letter->addChild(white);
        } else {
            letter->enableOutline({0, 0, 0}, 4);
        }
        letter->setPosition(start.x, start.y);
        letter->setVisible(false);
        s.this_->addChild(letter);
        const NodePtr root = s.this_;
        const platform::engine::NodeWeak weakRoot = root;
        // Letters arrive 0.3 s apart, and the long delay evens this out: letter i starts to leave
        // at 0.3 n + 0.5 + 0.05 (i - 1) s before scaling. With four letters the first leaves at
        // 1.7 s and the others follow 0.05 s apart, so `func` runs at 1.8 s while later letters
        // are still fading.
        letter->runAction(act::sequence({
            act::delay(scaled(0.3 * (i - 1))),
            act::callFunc([](const NodePtr& node, platform::engine::Action&) {
                node->setVisible(true);
                node->setOpacity(20);
                node->setScale(10);
            }),
            act::spawn({act::moveTo(scaled(0.3), end), act::fadeTo(scaled(0.3), 255),
                        act::scaleTo(scaled(0.3), 1.5)}),
            act::callFunc([weakRoot](const NodePtr& node, platform::engine::Action&) {
                // The echo is added to the screen's root beside the letter, so it grows and fades
                // independently. The root is held weakly, and nothing is drawn if it is gone.
                const NodePtr held = weakRoot.lock();
                const auto copy = node->copyAlone();
                if (!held || !copy) return;
                copy->setPosition(node->position().x, node->position().y);
                copy->setScale(node->scaleX());
                copy->setOpacity(128);
                held->addChild(copy);
                copy->runAction(act::sequence(
                    {act::spawn({act::fadeOut(scaled(0.15)), act::scaleTo(scaled(0.15), 3)}),
                     act::callFunc([](const NodePtr& gone, platform::engine::Action&) {
                         gone->removeFromParent();
                     })}));
            }),
            act::scaleTo(scaled(0.1), 1),
            act::delay(scaled(0.3 * (n - i + 1) + 0.1 + 0.05 * (i - 1))),
            act::callFunc([end](const NodePtr& node, platform::engine::Action&) {
                node->setScale(1);
                node->setOpacity(255);
                node->setPosition(end.x, end.y);
            }),
            act::spawn({act::fadeOut(scaled(0.1)), act::scaleTo(scaled(0.1), 2)}),
            act::callFunc([once, first = index == 0](const NodePtr& node,
                                                     platform::engine::Action&) {
                node->removeFromParent();
                if (first && *once) {
                    // Moved out and the holder emptied before the call, so the callback cannot run
                    // twice and may itself start another banner.
                    const std::function<void()> call = std::move(*once);
                    *once = nullptr;
                    call();
                }
            }),
        }));
    }
}

// Replaces the whole state, the log's fields included, without removing nodes or the room
// listener; exitChat does that.
void resetChat() { chatState() = ChatState{}; }

TAVO_RESET(resetChat);

}  // namespace battle::scene
