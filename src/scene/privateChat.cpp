/*
 * Runs one chat layer at a time and tracks sent lines until the server answers them. State
 * describes the current opening: create fills it, exit takes it down, and the other functions test
 * isOpen before they touch the layer. Typed text goes from send through the word filter to
 * sendFiltered, which sends, stores and queues it and draws it if the same opening still shows.
 * The partner's lines arrive by event and are drawn without being stored here. The queue of
 * awaiting lines is kept apart from State, and the success and failure handlers each take its
 * front entry.
 */
#include "scene/privateChat.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "message/privateChat.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/pushlist.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"
#include "scene/tool_remote.h"
#include "widget/scrollList.h"

namespace scene::privateChat {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace userdata = logic::userdata;
namespace chats = message::privateChat;
using common::template_::wholeField;
using platform::engine::Size;
using tool::WidgetDesc;

constexpr const char* kTitle = "top/title_lbl";
constexpr const char* kInfoButton = "top/info_btn";
constexpr const char* kInputImage = "bottom_bar/type_layout/text_input_img";
constexpr const char* kScroll = "scroll";
constexpr double kMarkFontSize = 18;
constexpr double kMarkGap = 2;

// A sent line that awaits the server's answer: where it stands in its conversation and its row
// in the local table (none when it could not be stored).
struct Awaiting {
    std::int64_t partner = 0;
    // The position in the partner's messageList when the line was sent. It stays right while that
    // list is only appended to; removing or reordering earlier lines would make a refusal mark the
    // wrong one.
    std::size_t index = 0;
    std::optional<std::int64_t> row;
};

// A close leaves partner, partnerName and opening as they are, so whether a chat is open is read
// from this_ and not from the partner. The counter must keep its value over a close, or a late
// filter answer from the earlier opening could pass for the current one's.
struct State {
    NodePtr this_;
    WidgetDesc widget;
    std::function<void()> onClosePrivateChat;
    bool fromMessageCenter = false;
    std::int64_t partner = 0;
    std::string partnerName;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::shared_ptr<ui::EditBox> input;
    // The drawn lines in order, with the conversation line each stands for (none for a line that
    // only came by the event).
    std::vector<NodePtr> lines;
    // Runs parallel to lines: drawLine appends to both and exit clears both. The failure handler
    // uses a position in lines to read this vector, so neither may grow or shrink alone.
    std::vector<std::optional<std::size_t>> lineIndex;
    int opening = 0;  // counts the openings, so that an answer knows its own
};

State& state() { return kit::stateOf<State>(); }

// Outlives the openings: the answers may come after the chat has closed.
std::deque<Awaiting>& awaiting() {
    static std::deque<Awaiting> queue;
    return queue;
}

kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

// The layer's entry among the running scene's sub-screens is not used: the chat is a layer of
// its opener, which closes it.
sceneManager::SubWidgetModule& module() {
    static sceneManager::SubWidgetModule m;
    return m;
}

// Both sides share this shape, which lets drawLine look up the same child names whichever template
// it cloned.
WidgetDesc line() {
    return WidgetDesc::of("Layout")
        .add("head_ico", WidgetDesc::of("ImageView"))
        .add("chat_bg", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
}

// The names here are the ones the path constants and the screen().at calls look up, so a renamed
// node has to be changed in both places.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("chat_right", line());
    root.add("chat_left", line());
    root.add("scroll", WidgetDesc::of("ScrollView"));
    root.add("top", WidgetDesc::of("Layout")
                        .add("back_btn", kit::eventButton(onBack).effect("system_02"))
                        .add("title_lbl", WidgetDesc::of("Label"))
                        .add("info_btn", kit::eventButton(onInfo)));
    root.add("bottom_bar",
             WidgetDesc::of("Layout")
                 .add("function_btn", kit::eventButton())
                 .add("expression_btn", kit::eventButton())
                 .add("type_layout", WidgetDesc::of("Layout")
                                         .add("text_input_img", WidgetDesc::of("ImageView"))
                                         .add("send_btn", kit::eventButton(onSend))));
    return root;
}

std::int64_t myId() { return userdata::data().UserInfo.id(); }

// Does nothing without a list or its widget, so a timer or a late answer may call it without
// checking first.
void scrollToNewest(double seconds) {
    const State& s = state();
    if (s.list && s.list->obj) s.list->obj->scrollToPercentVertical(100, seconds);
}

// The mark under a refused line's bubble, inside the gap below it.
void markUndelivered(const NodePtr& item) {
    const ui::WidgetPtr bubble = kit::childOf(item, widget::scrollList::kBubble);
    // The mark is recognised by its node name, so marking the same bubble twice adds no second
    // label.
    if (!bubble || bubble->childByName(kUndeliveredMark)) return;
    const auto mark = ui::Label::create(kUndeliveredText, kMarkFontSize, kUndeliveredMark);
    mark->setFillColor({220, 40, 40});
    // The own bubble hangs from its top right corner, where its children stand.
    mark->setAnchorPoint(1, 1);
    // Children are placed from the bubble's top, so its lower edge lies at minus its height. A
    // text of two wrapped lines makes a bubble of 70 + 30 = 100, and the mark's top comes to -102.
    mark->setPosition(0, -bubble->contentSize().height - kMarkGap);
    bubble->addChild(mark);
}

// Draws one line at the end of the list: own (the player's head) or the partner's (the head of
// the line's writer).
void drawLine(bool own, std::int64_t writer, const Json& text, bool undelivered,
              std::optional<std::size_t> index) {
    State& s = state();
    const ui::WidgetPtr tmpl = screen().at(own ? "chat_right" : "chat_left");
    if (!tmpl || !s.list) return;
    const ui::WidgetPtr item = tmpl->clone();
    // The clone comes from a template that create has hidden, so it has to be made visible itself.
    item->setVisible(true);
    const auto head = std::dynamic_pointer_cast<ui::ImageView>(kit::childOf(item, "head_ico"));
    if (head) {
        head->setTouchEnabled(false);
        tool::loadRemoteImage(screen().life.listeners, head, writer);
    }
    const ui::WidgetPtr bubble = kit::childOf(item, widget::scrollList::kBubble);
    const auto label =
        bubble ? std::dynamic_pointer_cast<ui::Label>(kit::childOf(bubble, "label")) : nullptr;
    // Nothing has been pushed yet at this point, so giving up here keeps lines and lineIndex in
    // step.
    if (!bubble || !label) {
        core::print("privateChat: the line template lacks its bubble or its text; not drawn");
        return;
    }
    // Text that is no string is shown as its JSON and null as nothing, because get<std::string>
    // would throw on another type. The text is set before the measuring below, which depends on
    // it.
    label->setText(text.is_string() ? text.get<std::string>() : text.is_null() ? "" : text.dump());
    const Size box = textBox(label->naturalSize());
    // textBox hands a short text's size back unchanged, so a fixed text area is set just for text
    // that has to wrap.
    if (box.width != label->naturalSize().width || box.height != label->naturalSize().height)
        label->setTextAreaSize(box);
    bubble->setContentSize(box.width + kBubbleMarginX, box.height + kBubbleMarginY);
    // The text stands in the bubble's margins; the bubble's children stand from its anchor, the
    // top right corner of an own bubble and the top left of the partner's.
    label->setAnchorPoint(0, 1);
    // For an own bubble x runs leftwards from its right edge. A text 200 wide makes a bubble of
    // 245, so left is -245 and the label stands at -222.5; in the partner's bubble the same label
    // stands at 22.5.
    const double left = own ? -(box.width + kBubbleMarginX) : 0;
    label->setPosition(left + kBubbleMarginX / 2, -kBubbleMarginY / 2);
    item->setUserData(widget::scrollList::kIsMe, own);
    s.list->pushItem(item);
    s.lines.push_back(item);
    s.lineIndex.push_back(index);
    if (undelivered) markUndelivered(item);
}

// An own line takes the player's current id for its head and ignores the stored charId; a
// partner's line without a readable charId falls back to 0. The stored undelivered flag brings the
// mark back when the conversation is drawn again.
void drawConversationLine(const Json& line, std::size_t index) {
    const bool own = isOwnLine(line);
    const std::int64_t writer = own ? myId() : wholeField(line, "charId").value_or(0);
    drawLine(own, writer, line.value("context", Json()),
             line.value(kUndeliveredField, false) == true, index);
}

// The input box lies on the running scene's root over the input image, not in the layer, so it
// shows and hides on its own; it takes no touches itself.
void makeInput() {
    // Without the input image or a running scene the chat stays open with no input box, which is
    // why the other functions test input before using it.
    State& s = state();
    const ui::WidgetPtr image = screen().at(kInputImage);
    const NodePtr root = sceneManager::runningRoot();
    if (!image || !root) return;
    // World coordinates are needed because the box hangs from the scene's root and not from the
    // image's own parent.
    const platform::engine::Rect place = image->worldBounds();
    s.input = ui::EditBox::create({place.width, place.height}, "", "chat_input");
    s.input->setPlaceHolder(kPlaceholder);
    s.input->setMaxLength(kMaxLength);
    s.input->setInputMode(ui::EditBoxInputMode::singleLine);
    s.input->setTouchEnabled(false);
    s.input->setAnchorPoint(0.5, 0.5);
    // The anchor is the box's middle, so half the size is added to the corner: an image at x 100
    // and 400 wide puts the box at x 300.
    s.input->setPosition(place.x + place.width / 2, place.y + place.height / 2);
    s.input->registerScriptEditBoxHandler([](const std::string& event, ui::EditBox&) {
        if (event == "return") send();
    });
    // One above the layer's own order, 107 against 106, so that the layer does not cover the box
    // where both hang from the root.
    root->addChild(s.input, kZOrder + 1);
    image->setTouchEnabled(true);
    image->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        // The input is looked up at the moment of the touch instead of being captured, so a touch
        // after the box is gone does nothing.
        if (event == ui::TouchEvent::releaseUp && state().input) state().input->openKeyboard();
    });
}

void refreshSocial() {
    logic::event::pushEvent("REFRESH_BOTTOM_SOCIAL");
    logic::event::pushEvent("REFRESH_SOCIAL_NUMBER");
}

// The filter's answer: the line is sent and stored whether or not the chat is still open, and
// drawn only in the opening it was typed in.
void sendFiltered(std::int64_t partner, int opening, const std::string& text) {
    core::call(logic::interface::sendMessage, partner, kTextKind, text);
    userdata::UserData& user = userdata::data();
    // The lookup makes an empty conversation when this is the first line to the partner.
    std::vector<Json>& conversation = user.privateMessageList[partner].messageList;
    conversation.push_back(Json{{"isMe", "1"}, {"context", text}, {"charId", myId()}});
    // Taken after the push, so it names the line just added; the queue entry and the drawn line
    // both carry it.
    const std::size_t index = conversation.size() - 1;
    // Whole seconds of the local clock, in milliseconds.
    const std::int64_t time = static_cast<std::int64_t>(std::floor(core::localTime())) * 1000;
    std::optional<std::int64_t> row;
    // The save tells only whether it worked, so the row id is read from the last stored entry.
    // This relies on the new row standing last, and nothing may be stored between the two calls.
    if (chats::savePrivate("0", partner, "私聊", "", "", "2", time, text, "1")) {
        const chats::EntryList& stored = chats::UserPrivateChat();
        if (!stored.empty() && stored.back().id)
            row = common::template_::wholeNumber(Json(*stored.back().id));
    }
    // One entry goes in for each sendMessage call, even when the local save failed. Answers are
    // matched by position alone, so a skipped entry would shift every later answer to the wrong
    // line.
    awaiting().push_back({partner, index, row});
    // In this merged feed charId names the partner, while in the conversation line above it names
    // the writer.
    user.allMessageList.push_back(Json{{"announctType", 1},
                                       {"myCharId", myId()},
                                       {"context", text},
                                       {"charId", partner},
                                       {"title", "私聊"},
                                       {"charName", ""},
                                       {"chatType", ""},
                                       {"time", time},
                                       {"messageId", "0"},
                                       {"mType", "2"},
                                       {"isMe", "1"}});
    // Times are cut to whole seconds, so 1700.9 becomes 1700000 and lines of the same second
    // compare equal. The stable sort keeps those in the order they were added; an entry without a
    // readable time counts as 0 and goes first.
    std::stable_sort(user.allMessageList.begin(), user.allMessageList.end(),
                     [](const Json& a, const Json& b) {
                         const auto at = [](const Json& e) {
                             return wholeField(e, "time").value_or(0);
                         };
                         return at(a) < at(b);
                     });
    State& s = state();
    // A line typed in opening 3 whose answer comes during opening 4 has been stored above but is
    // not drawn now; it appears when the conversation is next drawn from the start.
    if (!isOpen() || s.opening != opening) return;
    drawLine(true, myId(), text, false, index);
    scrollToNewest(kSentScrollSeconds);
    // The box is emptied here and not in send, so the text stays in it when the filter gives
    // nothing back.
    if (s.input) s.input->setText("");
}

}  // namespace

// A width of exactly 476 stays on one line. 477 gives two lines, 491 by 70, and 953 gives three,
// 491 by 105. Lines are counted by 476 but laid out in 491, which leaves 15 a line to spare for
// uneven breaks.
Size textBox(Size oneLine) {
    if (oneLine.width <= kOneLineWidth) return oneLine;
    return {kWrapWidth, std::ceil(oneLine.width / kOneLineWidth) * kLineHeight};
}

// The comparison is with an optional, so a missing or unreadable isMe makes the line the
// partner's.
bool isOwnLine(const Json& line) { return wholeField(line, "isMe") == 1; }

NodePtr create(const NodePtr& parent, std::function<void()> onClosePrivateChat,
               const Json& target, bool isInfoBtnDisable, bool onlyWidget,
               bool fromMessageCenter) {
    // Comes before the checks, so a refused target also closes the chat that was open, and that
    // chat's hook runs before the new one is stored.
    exit();
    if (wholeField(target, "dear").value_or(0) < kDearNeed) {
        alert::create(kRefusedText + std::to_string(kDearNeed) + kRefusedTail);
        // The hook is called directly because it is not in the state yet and exit does nothing
        // without an open layer.
        if (onClosePrivateChat) onClosePrivateChat();
        return nullptr;
    }
    const std::optional<std::int64_t> partner = wholeField(target, "charId");
    if (!partner) {
        core::print("privateChat: a partner without a whole character id; no chat opens");
        if (onClosePrivateChat) onClosePrivateChat();
        return nullptr;
    }
    State& s = state();
    s.onClosePrivateChat = std::move(onClosePrivateChat);
    s.fromMessageCenter = fromMessageCenter;
    s.partner = *partner;
    const Json name = target.value("charName", Json());
    s.partnerName = name.is_string() ? name.get<std::string>() : name.is_null() ? "" : name.dump();
    ++s.opening;
    const NodePtr root = screen().load(kLayout, tree(), parent, module(), kZOrder, onlyWidget);
    if (!root) return nullptr;
    if (const ui::WidgetPtr right = screen().at("chat_right")) right->setVisible(false);
    if (const ui::WidgetPtr left = screen().at("chat_left")) left->setVisible(false);
    s.list = widget::scrollList::create(screen().as<ui::ScrollView>(kScroll), nullptr, nullptr, 0,
                                        0, true, "privateChat");
    screen().setText(kTitle, "与 " + s.partnerName + " 对话");

    userdata::UserData& user = userdata::data();
    // Looked up with find so that merely opening a chat adds no empty conversation.
    if (const auto found = user.privateMessageList.find(s.partner);
        found != user.privateMessageList.end()) {
        const std::vector<Json>& conversation = found->second.messageList;
        for (std::size_t i = 0; i < conversation.size(); ++i)
            drawConversationLine(conversation[i], i);
        screen().life.once([] { scrollToNewest(kHistoryScrollSeconds); }, 0);
        // The delay of 0.6 seconds is a little longer than the history scroll's 0.5.
        if (s.fromMessageCenter) screen().life.once([] { pushlist::exit(); }, kCenterCloseDelay);
    }
    makeInput();
    screen().root->setTouchEnabled(true);  // nothing below the chat reacts
    // Cleared before refreshSocial below, so listeners that count unread lines find the list
    // already empty.
    if (const auto unread = user.privateMessageListAche.find(s.partner);
        unread != user.privateMessageListAche.end())
        unread->second.messageList.clear();
    if (isInfoBtnDisable) screen().setOffered(kInfoButton, false);
    refreshSocial();
    screen().life.listen("ADD_PRIVATE_MESSAGE", [](const std::vector<Json>& args) {
        // A missing argument becomes null, so a short event cannot read past the end.
        const auto at = [&](std::size_t i) { return i < args.size() ? args[i] : Json(); };
        onAddPrivateMessage(at(0), at(1), at(2), at(3), at(4));
    });
    screen().offerBack();
    main::hideTopPanel();
    main::hideBottomPanel();
    return root;
}

// The timers and listeners end first, so none of them runs on a half-cleared state. A second call
// returns at once, and awaiting lines stay queued for their answers.
void exit() {
    State& s = state();
    if (!s.this_) return;
    screen().life.exit();
    backList::removeList(screen().back);
    // The box lies on the scene's root, so dropping the layer would leave it behind.
    if (s.input) s.input->removeFromParent();
    s.input = nullptr;
    s.list = nullptr;
    s.lines.clear();
    s.lineIndex.clear();
    screen().dropRoot();
    // The hook and the flag are taken out of the state before either is used. A hook may therefore
    // open another chat, whose own hook and flag stay untouched by the rest of this function.
    const std::function<void()> hook = std::exchange(s.onClosePrivateChat, {});
    const bool reopenCenter = std::exchange(s.fromMessageCenter, false);
    if (hook) hook();
    if (reopenCenter) pushlist::create(sceneManager::runningRoot());
}

NodePtr this_() { return state().this_; }
bool isOpen() { return state().this_ != nullptr; }
std::optional<std::int64_t> partnerId() {
    // The partner's id outlives a close, so without this test a closed chat would still report
    // one.
    if (!isOpen()) return std::nullopt;
    return state().partner;
}
WidgetDesc& widget() { return state().widget; }
std::shared_ptr<ui::EditBox> input() { return state().input; }
const std::vector<NodePtr>& lines() { return state().lines; }

void send() {
    State& s = state();
    if (!isOpen() || !s.input) return;
    const std::string text = s.input->text();
    // Text made of spaces alone is not empty and goes on to the filter.
    if (text.empty()) return;
    // Partner and opening are captured by value because the state may describe another chat when
    // the answer comes.
    const std::int64_t partner = s.partner;
    const int opening = s.opening;
    // The filter's query carries the text; neither it nor the answer is printed.
    logic::quillmarch::msgFilter(text, [partner, opening](const Json&, const Json& paras) {
        const std::optional<std::string> filtered = logic::quillmarch::filteredText(paras);
        if (!filtered) {
            core::print("privateChat: the word filter gave back no text; the line is not sent");
            return;
        }
        sendFiltered(partner, opening, *filtered);
    });
}

void onAddPrivateMessage(const Json& charId, const Json&, const Json&, const Json&,
                         const Json& context) {
    // An unreadable id gives no number, which equals no partner, so the line is dropped.
    if (!isOpen() || common::template_::wholeNumber(charId) != state().partner) return;
    // The line carries no index because it is not added to the conversation here, so a refusal can
    // never mark it.
    drawLine(false, state().partner, context, false, std::nullopt);
    scrollToNewest(kHistoryScrollSeconds);
}

void onSendPrivateMessageSucceed() {
    // An answer with nothing queued is ignored; popping an empty deque is undefined behaviour.
    if (!awaiting().empty()) awaiting().pop_front();
}

void onSendPrivateMessageFailed(const std::string&) {
    if (awaiting().empty()) return;
    // Copied, since a reference into the queue would dangle after the pop.
    const Awaiting refused = awaiting().front();
    awaiting().pop_front();
    std::vector<Json>& conversation =
        userdata::data().privateMessageList[refused.partner].messageList;
    if (refused.index < conversation.size()) conversation[refused.index][kUndeliveredField] = true;
    if (refused.row) chats::deletePrivateById(*refused.row);
    State& s = state();
    // The partner is compared and not the opening: a reopened chat draws the same conversation
    // with the same indexes, so a line refused after a reopening still gets its mark.
    if (!isOpen() || s.partner != refused.partner) return;
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        if (s.lineIndex[i] == refused.index) markUndelivered(s.lines[i]);
    }
}

std::size_t awaitingAnswer() { return awaiting().size(); }

void onCloseRoleInfo() {
    // The profile page may close after the chat has gone, and then there is no layer to show.
    if (!isOpen()) return;
    screen().root->setVisible(true);
    if (state().input) state().input->setVisible(true);
}

void onClosePlayerInfo() {
    if (isOpen() && state().input) state().input->setVisible(true);
}

void onBack(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    refreshSocial();
    exit();
}

void onInfo(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    const std::int64_t partner = state().partner;
    // Only the partner's summary opens the page; a refusal or no answer leaves the chat as it is.
    screen().life.requestSummary(partner, [partner](const std::optional<Json>& summary) {
        // The answer may find the chat closed or open with somebody else, and must not open the
        // earlier partner's page then.
        if (!summary || !isOpen() || state().partner != partner) return;
        // The input is hidden by itself because hiding the layer does not reach it;
        // onCloseRoleInfo shows both again.
        if (state().input) state().input->setVisible(false);
        screen().root->setVisible(false);
        roleinfo2::create(sceneManager::runningRoot(),
                          Json{{"masterId", partner}, {"needGetSimpleUserInfo", true}},
                          roleinfo2::Opener{[] { onCloseRoleInfo(); }, {}}, false);
    });
}

void onSend(const std::string& event) {
    if (event == "releaseUp") send();
}

void reset() {
    // A reset tells no opener and opens no message center: their units are reset too.
    state().onClosePrivateChat = {};
    state().fromMessageCenter = false;
    exit();
    // exit returns early when nothing is open, so this assignment is what clears the fields in
    // that case.
    state() = State{};
    // Answers to lines sent before the reset find an empty queue and are ignored.
    awaiting().clear();
}

TAVO_RESET(reset);

}  // namespace scene::privateChat
