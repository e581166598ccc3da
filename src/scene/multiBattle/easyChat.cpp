/*
 * Builds the quick chat panel from its layout and keeps it in one optional State, which create
 * fills and exit empties. A message becomes a clone of the hidden item_tmp row, goes into the
 * scroll list and is recorded in a queue that gives up its oldest row past the limit. Typed text
 * goes the other way: the send button or the keyboard's return event runs onSend, which passes it
 * to the sender given to create. The accessors answer null or empty values while no panel is open.
 */
#include "scene/multiBattle/easyChat.h"

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/multiBattle/main.h"
#include "scene/tool_remote.h"
#include "widget/scrollList.h"

namespace scene::multiBattle::easyChat {
namespace {

namespace ui = platform::engine::ui;
namespace scrollList = widget::scrollList;
using platform::engine::NodePtr;
using tool::WidgetDesc;

// Heights taken off the panel's own: in a panel 800 high, chat_layout becomes 731 high and the
// list with its background 715.
constexpr double kChatOffset = 69;
constexpr double kListOffset = kChatOffset + 16;

struct State {
    NodePtr root;
    WidgetDesc widget;
    std::shared_ptr<scrollList::ScrollList> list;
    std::shared_ptr<ui::EditBox> input;
    SendFunc sendFunc;
    // The rows the list holds, oldest at the front, kept here so that the one over the limit can
    // be found and removed.
    std::deque<NodePtr> lines;
    kit::ScreenLife life;
};

std::optional<State>& state() {
    static std::optional<State> s;
    return s;
}

WidgetDesc tree() {
    const auto button = [](std::function<void()> fn) {
        return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn))).effect("system_02");
    };
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("chat_layout", WidgetDesc::of("Layout"))
        .add("list_bg", WidgetDesc::of("ImageView"))
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")))
        .add("item_tmp", WidgetDesc::of("Layout")
                             .add("head", WidgetDesc::of("ImageView"))
                             .add("name", WidgetDesc::of("Label"))
                             .add("text", WidgetDesc::of("Label")))
        .add("input_img", WidgetDesc::of("ImageView").func(kit::onRelease([] {
                 if (state() && state()->input) state()->input->openKeyboard();
             })))
        .add("send_btn", button(onSend))
        .add("back_btn", button(onBack));
    return root;
}

ui::WidgetPtr at(std::string_view path) {
    return state() ? kit::need(state()->widget, path) : nullptr;
}

void setHeight(std::string_view path, double height) {
    if (const ui::WidgetPtr w = at(path)) w->setContentSize(w->contentSize().width, height);
}

}  // namespace

NodePtr create(double _height, SendFunc _sendFunc) {
    // A panel still open is closed first, so its listeners and rows end before the new state takes
    // their place.
    exit();
    state().emplace();
    State& s = *state();
    s.sendFunc = std::move(_sendFunc);
    s.widget = tree();
    s.root = tool::loadWidget(kLayout, s.widget, nullptr, std::nullopt, true);
    s.life.attach(s.root);
    s.root->setContentSize(s.root->contentSize().width, _height);
    setHeight("chat_layout", _height - kChatOffset);
    setHeight("list_bg", _height - kListOffset);
    setHeight("scroll", _height - kListOffset);
    // The template stays in the tree, hidden, because addMessage clones it for each new row.
    if (const ui::WidgetPtr templ = at("item_tmp")) templ->setVisible(false);
    if (const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("scroll"))) {
        s.list = scrollList::create(view, at("scroll_bg/scroll_bar"), at("scroll_bg"), kRowHeight, 0);
    }
    if (const ui::WidgetPtr picture = at("input_img")) {
        s.input = ui::EditBox::create({492, 56}, "", "input");
        s.input->setFont("", 24);
        s.input->setFontColor({255, 255, 255});
        s.input->setReturnType(ui::KeyboardReturnType::done);
        s.input->setMaxLength(kMaxInput);
        s.input->setPlaceHolder("请输入文字");
        s.input->setAnchorPoint(0, 0);
        s.input->setPosition((picture->contentSize().width - 492) / 2, (picture->contentSize().height - 56) / 2);
        // The handler holds no pointer to the box: onSend finds it through state() and does
        // nothing once the panel is closed.
        s.input->registerScriptEditBoxHandler([](const std::string& event, ui::EditBox&) {
            if (event == "return") onSend();
        });
        picture->addChild(s.input);
    }
    return s.root;
}

// Without an open panel, a list or the template the line is dropped. A line with no usable charId
// still gets its row, just without a head picture being loaded, and missing content shows as empty
// text.
void addMessage(const Json& message, bool flag) {
    if (!state() || !state()->list) return;
    State& s = *state();
    const ui::WidgetPtr templ = at("item_tmp");
    if (!templ) return;
    const ui::WidgetPtr row = templ->clone();
    row->setVisible(true);
    const auto head = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(row, "head"));
    const ui::WidgetPtr name = tool::findChild(row, "name");
    const auto text = std::dynamic_pointer_cast<ui::Label>(tool::findChild(row, "text"));
    const std::optional<std::int64_t> charId =
        message.is_object() && message.contains("charId") ? common::template_::wholeNumber(message["charId"]) : std::nullopt;
    if (head && charId) tool::loadRemoteImage(s.life.listeners, head, *charId);
    if (name) name->setText(message.is_object() ? message.value("charName", std::string()) : std::string());
    if (text && name) {
        text->setText(message.is_object() && message.contains("content") && message["content"].is_string()
                          ? message["content"].get<std::string>()
                          : std::string());
        const double start = name->position().x;
        const double nameWidth = name->contentSize().width;
        text->setPosition(start + nameWidth + kTextGap, text->position().y);
        // The text starts right after the name and wraps when it would pass the right edge. With a
        // name at 100 that is 90 wide, 590 - 100 - 90 - 6 leaves 394: a text 400 wide is set into
        // an area of 394 by 58.
        if (start + nameWidth + text->contentSize().width + kTextGap > kLineRight) {
            text->setTextAreaSize({kLineRight - start - nameWidth - kTextGap, kWrapHeight});
        }
    }
    s.list->pushItem(row);
    s.lines.push_back(row);
    // The new row is already in, so the 51st line pushes out the first and 50 remain.
    if (s.lines.size() > kMaxLines) {
        s.list->removeItem(s.lines.front());
        s.lines.pop_front();
    }
    if (flag && s.list->obj) s.list->obj->scrollToPercentVertical(100, 0.5);
}

void onSend() {
    if (!state() || !state()->input) return;
    const std::string text = state()->input->text();
    if (text.empty()) return;
    // The text was copied out above, so the box can be emptied before the sender runs.
    state()->input->setText("");
    if (state()->sendFunc) state()->sendFunc(text);
}

void onBack() { main::exitPanel(); }

// The state is reset last because the steps before it still read the list, the tree and the root
// through it. A second call finds no state and returns.
void exit() {
    if (!state()) return;
    state()->life.exit();
    if (state()->list) state()->list->clear();
    tool::cleanWidgetRef(state()->widget);
    if (state()->root) state()->root->removeFromParent();
    state().reset();
}

bool isOpen() { return state().has_value(); }

const WidgetDesc& widget() {
    static const WidgetDesc none;
    return state() ? state()->widget : none;
}

std::shared_ptr<ui::EditBox> input() { return state() ? state()->input : nullptr; }

std::vector<NodePtr> rows() {
    return state() ? std::vector<NodePtr>(state()->lines.begin(), state()->lines.end()) : std::vector<NodePtr>{};
}

void reset() { exit(); }

TAVO_RESET(reset);

}  // namespace scene::multiBattle::easyChat
