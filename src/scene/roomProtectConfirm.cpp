/*
 * Loads the dialog from a widget tree whose buttons call back into this namespace, and keeps it in
 * one static State. create hangs the tree on the parent, fills in the room's name and photo and
 * starts the slide-in. onConfirm sends and calls exit at once, while onBack slides the root out
 * and calls exit when the motion ends. Both ways, and a removal of the root from outside, end in
 * forget, which clears the state but leaves guardId; reset is what sets that back to 0.
 */
#include "scene/roomProtectConfirm.h"

#include "client/globals.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/roomRows.h"
#include "scene/tool_remote.h"

namespace scene::roomProtectConfirm {
namespace {

namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
using roomRows::ownerId;
using tool::WidgetDesc;

WidgetDesc tree() {
    WidgetDesc panel = WidgetDesc::of("Layout");
    panel.add("name_lbl", WidgetDesc::of("Label"));
    panel.add("photo", WidgetDesc::of("ImageView"));
    for (int n = 1; n <= 7; ++n) panel.add("text_" + std::to_string(n), WidgetDesc::of("Label"));
    panel.add("ok_btn", WidgetDesc::of("Button").func(kit::onRelease([] { onConfirm("releaseUp"); })));
    panel.add("back_btn", WidgetDesc::of("Button").func(kit::onRelease([] { onBack("releaseUp"); })));
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("layout", WidgetDesc::of("Layout").func(kit::onRelease([] { onBack("releaseUp"); })));
    root.add("alert_bg", std::move(panel));
    return root;
}

// Drops what the dialog holds once its root is off the stage (its own close or the room's).
void forget() {
    State& s = state();
    s.life.exit();
    tool::cleanWidgetRef(s.widget);
    s.this_.reset();
    s.leaving = false;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

NodePtr create(const NodePtr& parent) {
    State& s = state();
    // One State can describe one root, so an open dialog is closed first. This stands before the
    // parent check, so a call with a null parent closes it too.
    if (s.this_) exit();
    if (!parent) return nullptr;
    s.widget = tree();
    const auto root = std::dynamic_pointer_cast<ui::Widget>(
        tool::loadWidget(kLayout, s.widget, parent, kZOrder));
    if (!root) return nullptr;
    s.this_ = root;
    s.life.attach(root);
    root->setEventHandler([weak = platform::engine::NodeWeak(root)](const std::string& event) {
        // The comparison keeps the exit event of an earlier root from clearing the state of a
        // newer one. The handler holds the root weakly, because the root stores the handler and a
        // strong pointer would keep it alive through itself.
        if (event == "exit" && state().this_ && state().this_ == weak.lock()) forget();
    });
    // The dialog covers the whole screen; its panel stands in the middle.
    const auto screen = globals::state().Screen;
    root->setContentSize(screen.width, screen.height);
    if (const ui::WidgetPtr backdrop = kit::need(s.widget, "layout")) {
        backdrop->setContentSize(screen.width, screen.height);
    }
    if (const ui::WidgetPtr panel = kit::need(s.widget, "alert_bg")) {
        const auto size = panel->contentSize();
        panel->setPosition((screen.width - size.width) / 2, (screen.height - size.height) / 2);
    }
    const auto& room = logic::userdata::data().currentRoom;
    if (const ui::WidgetPtr name = kit::need(s.widget, "alert_bg/name_lbl")) {
        name->setText(room ? room->name : "");
    }
    if (const auto photo = kit::needAs<ui::ImageView>(s.widget, "alert_bg/photo")) {
        tool::loadRemotePhoto(s.life.listeners, photo, ownerId());
    }
    root->setAnchorPoint(0, 0);
    root->setPosition(-kSlide, 0);
    root->runAction(action::easeOut(action::moveTo(kSlideSeconds, {0, 0}), 2));
    return root;
}

void onConfirm(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    logic::roomAction::send(ownerId(), "buyGuard", Json::array({state().guardId}));
    exit();
}

void onBack(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !s.this_ || s.leaving) return;
    s.leaving = true;
    // A tap can come during the entrance; stopping it keeps two moves from pulling the root at the
    // same time.
    s.this_->stopAllActions();
    s.this_->runAction(action::sequence(
        {action::easeIn(action::moveTo(kSlideSeconds, {-kSlide, 0}), 2),
         action::callFunc([](const NodePtr& node, platform::engine::Action&) {
             if (state().this_ == node) exit();
         })}));
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // The local copy keeps the root alive after forget drops the state's pointer. With the state
    // cleared and the handler emptied before the removal, the root's exit event cannot run forget
    // a second time.
    const NodePtr root = s.this_;
    forget();
    root->setEventHandler({});
    root->removeFromParent();
}

void reset() {
    exit();
    state().guardId = 0;
}

TAVO_RESET(reset);

}  // namespace scene::roomProtectConfirm
