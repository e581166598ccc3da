/*
 * Fills a scrolling grid with clones of one template item, one for each picture, and turns a
 * release on a clone into an event followed by the closing of the panel. The open panel lives in
 * one static state whose root doubles as the open flag, so creating a panel first takes down one
 * still standing. A host drives it through the function table that module() hands out. A pick
 * closes it through the chat's panel slot and does not call exit itself.
 */
#include "scene/expression.h"

#include <vector>

#include "client/globals.h"
#include "logic/event.h"
#include "platform/resets.h"
#include "scene/chat.h"
#include "scene/kit.h"

namespace scene::expression {

namespace {

namespace ui = platform::engine::ui;

constexpr int kZOrder = 10;
constexpr double kAboveBottom = 70;
constexpr int kColumns = 6;
constexpr double kRowHeight = 78;

// The names here are the paths that create looks up; scroll_bar hangs under scroll_bg, hence
// "scroll_bg/scroll_bar" there.
tool::WidgetDesc tree() {
    tool::WidgetDesc root = tool::WidgetDesc::root().noSizeChange();
    root.add("scroll", tool::WidgetDesc::of("ScrollView"));
    root.add("scroll_bg", tool::WidgetDesc::of("ImageView").add("scroll_bar",
                                                                  tool::WidgetDesc::of("ImageView")));
    root.add("item", tool::WidgetDesc::of("ImageView"));
    return root;
}

void pick(int n) {
    logic::event::pushEvent("SEND_EXPRESSION", {"exp:" + std::to_string(n)});
    chat::createSubWidget(nullptr);
}

}  // namespace

std::string picture(int n) { return "expression/expression_a_0" + std::to_string(n) + ".png"; }

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

NodePtr create(const NodePtr& parent, const std::any&) {
    State& s = state();
    if (s.this_) exit();
    if (!parent) return nullptr;
    s.widget = tree();
    s.this_ = tool::loadWidget("tavo/expression", s.widget, parent, kZOrder);
    if (!s.this_) return nullptr;
    // Its lower left corner on the screen's left edge, 70 above the bottom.
    s.this_->setAnchorPoint(0, 0);
    s.this_->setPosition(0, kAboveBottom);
    const auto view = s.widget.at("scroll")->objAs<ui::ScrollView>();
    const tool::WidgetDesc* bar = s.widget.at("scroll_bg/scroll_bar");
    s.list = widget::scrollList::create(view, bar->obj, s.widget.at("scroll_bg")->obj, kRowHeight,
                                        0, true, "", kColumns);
    // The bar's track hangs from the top of the list, which grew upwards.
    if (const ui::WidgetPtr track = s.widget.at("scroll_bg")->obj; track && view) {
        track->setPosition(track->position().x, view->position().y + view->contentSize().height);
    }
    const ui::WidgetPtr templ = s.widget.at("item")->obj;
    // Without a template the panel stays open but empty, and the root is still returned so that
    // the host can close it.
    if (!templ) return s.this_;
    templ->setVisible(false);
    for (int n = 1; n <= kCount; ++n) {
        const ui::WidgetPtr item = templ->clone();
        item->setVisible(true);
        // An item that is not an image view keeps the template's look but still takes taps.
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(item)) {
            image->loadTexture(picture(n));
        }
        item->setTouchEnabled(true);
        // The number is captured by value because the tap comes long after the loop has ended.
        item->addTouchEventListener([n](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) pick(n);
        });
        s.list->pushItem(item, true);
    }
    // Forty items in six columns make seven rows, the last one holding four.
    s.list->resetAllChildPostion(true);
    return s.this_;
}

void exit() {
    // With no panel open this only clears what is already empty, so create and reset call it
    // without asking first.
    State& s = state();
    if (s.this_) s.this_->removeFromParent();
    s.this_.reset();
    s.list.reset();
    tool::cleanWidgetRef(s.widget);
}

void onEnter() {}
void onExit() {}

sceneManager::SubWidgetModule& module() {
    static sceneManager::SubWidgetModule m;
    // The table is filled on the first call; a set create marks it as done.
    if (!m.create) {
        m.create = [](const NodePtr& parent, const std::any& parentModule,
                      const std::vector<std::any>&) { return create(parent, parentModule); };
        m.onEnter = [](std::function<void()> func) {
            onEnter();
            // There is no animation to wait for, so the host's continuation runs at once.
            if (func) func();
        };
        m.onExit = [](std::function<void()> func) {
            onExit();
            if (func) func();
        };
        m.exit = [] {
            exit();
            // The module keeps a this_ of its own beside the state's, so both have to be dropped.
            module().this_.reset();
        };
    }
    return m;
}

void reset() {
    exit();
    module().this_.reset();
}

TAVO_RESET(reset);

}  // namespace scene::expression
