/*
 * Builds a two-button message box in code and hangs it on the topmost ancestor of a given node.
 * Each box has a record in one shared list, and its button listeners carry just the record's id
 * and which button they stand for. press turns that id back into a record, runs the chosen action
 * and then removes the nodes. The records hold their nodes weakly, so forgetGone sweeps out boxes
 * that went with their container before the list is searched, extended or handed out.
 */
#include "scene/alertV2.h"
#include "platform/resets.h"

#include <algorithm>

#include "common/system/core.h"
#include "client/globals.h"

namespace scene::alertV2 {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::Node;
using platform::engine::NodePtr;

constexpr double kPanelWidth = 536;
constexpr double kPanelHeight = 378;

struct AlertV2State {
    std::vector<Box> boxes;
    // Counts up and is not handed back when a box closes, so a late press for a closed box finds
    // no record instead of hitting a newer one.
    int nextId = 1;
};

AlertV2State& state() {
    static AlertV2State s;
    return s;
}

// An empty text counts as not given: both nullopt and "" yield the fallback.
std::string orDefault(const std::optional<std::string>& text, const char* fallback) {
    return text && !text->empty() ? *text : std::string(fallback);
}

void forgetGone() {
    std::erase_if(state().boxes, [](const Box& box) { return box.root.expired(); });
}

void press(int id, bool ok) {
    forgetGone();
    auto found = std::find_if(state().boxes.begin(), state().boxes.end(),
                              [id](const Box& box) { return box.id == id; });
    // An id whose box has already gone is ignored, so pressing twice runs the action once the
    // first time and then does nothing.
    if (found == state().boxes.end()) return;
    // The action and the root are copied out first, because the action may open or close boxes,
    // and that can move or destroy the record found points to.
    const Action action = ok ? found->okFunc : found->cancelFunc;
    const platform::engine::NodeWeak root = found->root;
    if (action) core::xpcall(action);
    // The lock fails when the action has already brought the container down, and then there is
    // nothing left to remove.
    if (const NodePtr held = root.lock()) held->removeFromParent();
    // Looked up again: the action may have opened or closed boxes.
    std::erase_if(state().boxes, [id](const Box& box) { return box.id == id; });
}

// Climbs until a node has no parent; a node that is itself the top is returned unchanged.
Node* containerOf(Node* node) {
    while (node->parent()) node = node->parent();
    return node;
}

// A button with its label over a white copy 1 px lower.
std::shared_ptr<ui::Button> makeButton(const std::string& name, const std::string& caption,
                                       double x, double y, int id, bool ok) {
    const globals::Globals& g = globals::state();
    const auto button = ui::Button::create(name);
    button->loadTextures("tvUI/smallfangBt01.png", "tvUI/smallfangBt02.png",
                         "tvUI/smallfangBt03.png");
    button->setAnchorPoint(0.5, 0.5);
    button->setPosition(x, y);
    button->setTouchEnabled(true);
    const auto copy = ui::Label::create(caption, 31, "shadow");
    copy->setFontName(g.DEFAULT_FONT);
    copy->setFillColor({255, 255, 255});
    copy->setAnchorPoint(0.5, 0.5);
    copy->setPosition(0, -1);  // from the button's centre, its anchor
    button->addChild(copy, 1);
    const auto label = ui::Label::create(caption, 31, "label");
    label->setFontName(g.DEFAULT_FONT);
    label->setFillColor({92, 92, 92});
    label->setAnchorPoint(0.5, 0.5);
    label->setPosition(0, 0);
    button->addChild(label, 2);
    // Captures the id, not a pointer to the record, since records move when the vector grows or
    // shrinks.
    button->addTouchEventListener([id, ok](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) press(id, ok);
    });
    return button;
}

}  // namespace

void create(const std::optional<std::string>& text, const NodePtr& node, Action okFunc,
            Action cancelFunc, const std::optional<std::string>& okStr,
            const std::optional<std::string>& cancelStr) {
    if (!node) return;
    forgetGone();
    const globals::Globals& g = globals::state();
    Box box;
    // Taken before the widgets are built, because the button listeners capture it.
    box.id = state().nextId++;
    box.text = orDefault(text, "未知错误");
    box.okLabel = orDefault(okStr, "确定");
    box.cancelLabel = orDefault(cancelStr, "取消");
    box.okFunc = std::move(okFunc);
    box.cancelFunc = std::move(cancelFunc);

    const auto group = ui::TouchGroup::create("alertV2");
    const auto cover = ui::Layout::create("cover");
    cover->setContentSize(g.Screen.width, g.Screen.height);
    cover->setPosition(0, 0);
    cover->setTouchEnabled(true);
    cover->setBackgroundColour({0, 0, 0}, 128);
    group->addWidget(cover);
    const auto panel = ui::ImageView::create("tvUI/tankuang01.png", "panel");
    panel->setScale9Enabled(true);
    panel->setContentSize(kPanelWidth, kPanelHeight);
    panel->setAnchorPoint(0.5, 0.5);
    panel->setPosition(g.Screen.width / 2, g.Screen.height / 2);
    cover->addChild(panel);
    const auto message = ui::Label::create(box.text, 30, "message");
    message->setFontName(g.DEFAULT_FONT);
    message->setFillColor({255, 255, 255});
    message->setTextAreaSize({400, 170});
    message->setTextHorizontalAlignment(ui::TextHAlign::center);
    message->setTextVerticalAlignment(ui::TextVAlign::center);
    message->setAnchorPoint(0.5, 1);  // its top middle
    // The top edge sits 120 above the centre and the area is 170 high, so the text spans 120 down
    // to -50, above the button centres at -128.
    message->setPosition(0, 120);  // the panel's children count from its centre
    panel->addChild(message);
    const auto ok = makeButton("ok", box.okLabel, -120, -128, box.id, true);
    const auto cancel = makeButton("cancel", box.cancelLabel, 120, -128, box.id, false);
    panel->addChild(ok);
    panel->addChild(cancel);

    // The local group is the only lasting owner until this call; without it the box would vanish
    // when create returns.
    containerOf(node.get())->addChild(group, kZOrder);
    // Has to be set before the record is stored: with an empty root the next forgetGone would take
    // the box for gone and erase it.
    box.root = group;
    box.ok = ok;
    box.cancel = cancel;
    state().boxes.push_back(std::move(box));
}

// Hands out the live list, not a copy, so a later create or press can invalidate references and
// iterators into it.
const std::vector<Box>& boxes() {
    forgetGone();
    return state().boxes;
}

void pressOk(int id) { press(id, true); }
void pressCancel(int id) { press(id, false); }

void reset() { state() = AlertV2State{}; }

TAVO_RESET(reset);

}  // namespace scene::alertV2
