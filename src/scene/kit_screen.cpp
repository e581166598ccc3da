/*
 * Carries out a screen's opening, its steps and its closing on a root and tree that belong to the
 * screen's state. load fills both, the path helpers act through at, which gives null while the
 * root is null, and dropRoot empties them again. Delayed steps go through whileOpen, which ties
 * them to the root present when they were made, so a step left from an earlier opening cannot
 * touch a later one.
 */
#include "scene/kit_screen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/system/core.h"
#include "scene/tool_utils.h"

namespace scene::kit {

// For a widget anchored at its foot the top edge stays: height 300 at y 500 grown by 80 becomes
// height 380 at y 420, and the top is 800 both times.
void growDownward(const ui::WidgetPtr& widget, double by) {
    if (!widget) return;
    const auto size = widget->contentSize();
    widget->setContentSize(size.width, size.height + by);
    widget->setPosition(widget->position().x, widget->position().y - by);
}

ui::WidgetPtr childOf(const NodePtr& row, const char* name) {
    return row ? tool::findChild(row, name) : nullptr;
}

void setChildText(const NodePtr& row, const char* name, const std::string& text) {
    if (const ui::WidgetPtr label = childOf(row, name)) label->setText(text);
}

void showChild(const NodePtr& row, const char* name, bool shown) {
    if (const ui::WidgetPtr child = childOf(row, name)) child->setVisible(shown);
}

void SaidOnce::print(const std::string& line) {
    // Lines are compared whole, so the same message with a different value in it still prints.
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) return;
    lines.push_back(line);
    common::system::core::print(line);
}

backList::backHandler withEvent(void (*fn)(const std::string& event)) {
    return backList::makeHandler([fn](const backList::TouchArgs& args) {
        if (fn) fn(args.event);
    });
}

tool::WidgetDesc eventButton(void (*fn)(const std::string& event)) {
    tool::WidgetDesc desc = tool::WidgetDesc::of("Button");
    if (fn) desc.func(withEvent(fn));
    return desc;
}

Screen::Screen(NodePtr& rootOfState, tool::WidgetDesc& treeOfState,
               backList::backHandler backAction)
    : root(rootOfState), tree(treeOfState), back(std::move(backAction)) {}

ui::WidgetPtr Screen::at(std::string_view path) const {
    if (!root) return nullptr;
    return need(tree, path);
}

std::function<void()> Screen::whileOpen(std::function<void()> fn) const {
    // Holds the address of the state's root and a weak reference to the node, so a pending step
    // does not keep a closed screen's node alive. Made while the screen is closed, the step never
    // runs.
    return [current = &root, opening = platform::engine::NodeWeak(root), fn = std::move(fn)] {
        const NodePtr held = opening.lock();
        if (held && held == *current && fn) fn();
    };
}

void Screen::setText(std::string_view path, const std::string& text) const {
    if (const ui::WidgetPtr widget = at(path)) widget->setText(text);
}

void Screen::setShown(std::string_view path, bool shown) const {
    if (const ui::WidgetPtr widget = at(path)) widget->setVisible(shown);
}

void Screen::setOffered(std::string_view path, bool offered) const {
    if (const ui::WidgetPtr widget = at(path)) {
        widget->setVisible(offered);
        widget->setTouchEnabled(offered);
    }
}

bool Screen::passIfClosed(const std::function<void()>& continuation) const {
    if (root) return false;
    if (continuation) continuation();
    return true;
}

bool Screen::showIfOpen(const std::function<void()>& continuation) const {
    if (passIfClosed(continuation)) return false;
    root->setVisible(true);
    return true;
}

std::function<void()> Screen::hideThen(std::function<void()> continuation) const {
    // whileOpen has just matched the root with a live node, so *current is not null when this
    // runs.
    return whileOpen([current = &root, continuation = std::move(continuation)] {
        (*current)->setVisible(false);
        if (continuation) continuation();
    });
}

NodePtr Screen::load(const std::string& layout, tool::WidgetDesc desc, const NodePtr& parent,
                     sceneManager::SubWidgetModule& module, std::optional<int> z,
                     bool onlyWidget) {
    // The tree is set first because loadWidget works on it; the module and the life then take the
    // root it returned.
    tree = std::move(desc);
    root = tool::loadWidget(layout, tree, parent, z, onlyWidget);
    module.this_ = root;
    life.attach(root);
    return root;
}

void Screen::enterTitle(std::string_view barPath, std::string_view labelPath,
                        std::function<void()> arrived) const {
    const std::function<void()> done = whileOpen(std::move(arrived));
    if (const ui::WidgetPtr bar = at(barPath)) {
        tool::setBackButtonAndEnter(bar, at(labelPath), done);
    } else {
        // A closed screen also gets here, since at gives null, but done then does nothing.
        done();
    }
}

void Screen::leaveFrom(std::string_view path, const std::optional<tool::PositionRecord>& place,
                       tool::EffectDiff diff, double time, std::function<void()> done) const {
    // done is not tied to the opening here and runs even when the screen is closed; a caller that
    // needs the tie passes a step made by hideThen or whileOpen.
    const ui::WidgetPtr widget = at(path);
    if (widget && place) {
        widget->stopAllActions();
        tool::setPosition(widget, *place);
        tool::createExitEffect(widget, diff, time, true, std::move(done));
    } else if (done) {
        done();
    }
}

bool Screen::backOnStack() const {
    if (!back) return false;
    const auto& stack = backList::_list();
    // Looks for this record's own handler by equality, anywhere on the stack and not just on top.
    return std::find(stack.begin(), stack.end(), back) != stack.end();
}

void Screen::offerBack() const {
    if (!backOnStack()) backList::setBackScene(back);
}

void Screen::dropRoot() {
    // held keeps the node alive until it is off its parent, while the state's root is already
    // null, so whileOpen steps triggered by the removal do nothing.
    const NodePtr held = std::move(root);
    root.reset();
    if (held) held->removeFromParent();
    tool::cleanWidgetRef(tree);
}

}  // namespace scene::kit
