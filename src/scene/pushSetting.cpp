/*
 * Turns the server's map of notification switches into a list of labelled check boxes and sends
 * the state of the boxes back as text. create copies a hidden template row once per entry of
 * kSwitches and keeps the boxes in the one static State; exit reads them back through
 * pushSwitchList, so that must happen before the State is cleared. switchOn, pushSwitchList and
 * the two slide functions work on their arguments alone, which lets other screens use them.
 * Leaving by the back button goes through the settings menu.
 */
#include "scene/pushSetting.h"
#include "platform/resets.h"

#include <optional>

#include "common/system/core.h"
#include "logic/userdata.h"
#include "scene/kit.h"
#include "scene/setting.h"

namespace scene::pushSetting {
namespace {

namespace core = common::system::core;
using tool::WidgetDesc;

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root().mainFullSize();
    root.add("scroll", WidgetDesc::of("ScrollView")
                           .add("panel", WidgetDesc::of("Layout").add(
                                             "cbox_tmp", WidgetDesc::of("CheckBox").add(
                                                             "label", WidgetDesc::of("Label").stroke()))));
    root.add("back_btn", WidgetDesc::of("Button").func(backHandler()).effect("system_02"));
    root.add("bg", WidgetDesc::of("ImageView"));
    return root;
}

// Whole numbers of a switch map's keys ("2" is type 2).
std::optional<int> typeOf(const std::string& key) {
    // Six digits at most keep the value within an int, the largest being 999999. Leading zeros are
    // accepted, so "02" reads as 2 just as "2" does.
    if (key.empty() || key.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A row of the list: a copy of the template row, its box labelled and set.
std::shared_ptr<ui::CheckBox> addRow(const std::string& label, bool on) {
    State& s = state();
    const ui::WidgetPtr source = kit::need(s.widget, "scroll/panel");
    // The list must exist before rows are made. Without it or the template the switch gets no box,
    // and pushSwitchList then writes it as off.
    if (!source || !s.list) return nullptr;
    const ui::WidgetPtr row = source->clone();
    row->setVisible(true);
    const auto box = std::dynamic_pointer_cast<ui::CheckBox>(tool::findChild(row, "cbox_tmp", "CheckBox"));
    if (box) {
        tool::setWidgetVal(box, "label", label);
        box->setSelected(on);
        box->setTouchEnabled(true);
    }
    s.list->pushItem(row);
    return box;
}

// The rows stand in the list by their centre, across the middle of the list.
double rowCentreX() {
    const ui::WidgetPtr scroll = state().widget.at("scroll")->obj;
    return scroll ? scroll->contentSize().width / 2 : 0;
}

}  // namespace

bool switchOn(const Json& pushSwitch, int type) {
    if (!pushSwitch.is_object() || pushSwitch.empty()) {
        // Null, an empty string and an empty map are ordinary ways of having no record and stay
        // quiet; another value that is not a map, such as a number, is printed first. In every one
        // of these cases the switch reads on.
        if (!pushSwitch.is_null() && !pushSwitch.is_object() &&
            !(pushSwitch.is_string() && pushSwitch.get<std::string>().empty())) {
            core::print("pushSwitch: the notification switches are not a map; all read on");
        }
        return true;
    }
    std::optional<bool> found;
    for (const auto& [key, value] : pushSwitch.items()) {
        const std::optional<int> number = typeOf(key);
        // One bad entry voids the whole map: with {"2": false, "x": true} even type 2 reads on.
        if (!number || !value.is_boolean()) {
            core::print("pushSwitch: the notification switches hold an entry that is not a type "
                        "and a truth value; all read on");
            return true;
        }
        // The loop goes on after a match so that the remaining entries are still checked. If two
        // keys read as the same type, the last one visited wins.
        if (*number == type) found = value.get<bool>();
    }
    return found.value_or(false);
}

std::vector<SwitchRow> switchRows(const AddRow& addRow) {
    const Json& pushSwitch = logic::userdata::data().UserInfo.field("pushSwitch");
    std::vector<SwitchRow> rows;
    for (const SwitchType& each : kSwitches) {
        rows.push_back({each.type, addRow(each.label, switchOn(pushSwitch, each.type))});
    }
    return rows;
}

std::string pushSwitchList(const std::vector<SwitchRow>& rows) {
    std::string text;
    for (const SwitchRow& row : rows) {
        if (!text.empty()) text += ";";
        // A row without a box counts as off. Boxes standing on, off, on, on give
        // "0,true;2,false;3,true;4,true".
        const bool on = row.box && row.box->isSelected();
        text += std::to_string(row.type) + "," + (on ? "true" : "false");
    }
    return text;
}

void sendSwitches(const std::vector<SwitchRow>& rows) {
    core::call("setPushSwitch", pushSwitchList(rows));
}

void backToMenu(const backList::backHandler& handler) {
    setting::createSubWidget(nullptr);
    backList::removeList(handler);
}

State& state() {
    static State s;
    return s;
}

sceneManager::SubWidgetModule& subWidget() {
    static sceneManager::SubWidgetModule module = kit::subScreenModule(create, onEnter, onExit, exit);
    return module;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    // Closing a screen that is still open also sends its switches, before its State is overwritten
    // below.
    exit();
    State& s = state();
    s.parentModule = parentModule;
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    s.list = widget::scrollList::create(s.widget.at("scroll")->objAs<ui::ScrollView>(), nullptr,
                                        nullptr, kRowHeight, rowCentreX());
    // The template stays in the tree as the source addRow copies from, hidden and deaf to touches;
    // each copy is made visible again there.
    if (const ui::WidgetPtr source = kit::need(s.widget, "scroll/panel")) {
        source->setVisible(false);
        source->setTouchEnabled(false);
    }
    s.switches = switchRows(addRow);
    if (s.list && s.list->obj) s.list->obj->jumpToTop();
    // The settings menu leaves the entrance to its sub-screens.
    onEnter();
    backList::setBackScene(backHandler());
    return s.this_;
}

void slideIn(const tool::WidgetDesc& tree, const NodePtr& root, const std::vector<Slide>& parts,
             std::function<void()> func) {
    const platform::engine::NodeWeak shown = root;
    // Holds the root weakly, since the screen may close during the movement; func still runs then
    // if the effect reaches its end.
    auto done = [shown, func = std::move(func)] {
        if (const NodePtr held = shown.lock()) held->setVisible(true);
        if (func) func();
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ui::WidgetPtr part = kit::need(tree, parts[i].path);
        // Only the last part carries the end, so done runs once however many parts move. With an
        // empty list neither the root nor func is touched.
        const bool last = i + 1 == parts.size();
        if (part) {
            tool::createEnterEffect(part, {-parts[i].distance, 0, false, true}, kMoveSeconds,
                                    last ? std::function<void()>(done) : std::function<void()>());
        } else if (last) {
            done();
        }
    }
}

void slideOut(const tool::WidgetDesc& tree, const NodePtr& root, const std::vector<Slide>& parts,
              std::function<void()> func) {
    const platform::engine::NodeWeak shown = root;
    auto done = [shown, func = std::move(func)] {
        if (const NodePtr held = shown.lock()) held->setVisible(false);
        if (func) func();
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ui::WidgetPtr part = kit::need(tree, parts[i].path);
        const bool last = i + 1 == parts.size();
        if (part) {
            tool::createExitEffect(part, {-parts[i].distance, 0, true, false}, kMoveSeconds,
                                   parts[i].recovers,
                                   last ? std::function<void()>(done) : std::function<void()>());
        } else if (last) {
            // When the last part is not in the tree the root is hidden at once, even if earlier
            // parts are still moving.
            done();
        }
    }
}

void onEnter(std::function<void()> func) {
    slideIn(state().widget, state().this_,
            {{"scroll", kListSlide}, {"back_btn", kBackSlide}, {"bg", kListSlide}}, std::move(func));
}

void onExit(std::function<void()> func) {
    slideOut(state().widget, state().this_,
             {{"back_btn", kBackSlide}, {"scroll", kListSlide}, {"bg", kListSlide}}, std::move(func));
}

void exit() {
    State& s = state();
    backList::removeList(backHandler());
    if (!s.this_) return;
    // Must come before the State is cleared, because the text is read from the boxes held in
    // s.switches.
    sendSwitches(s.switches);
    if (s.list) s.list->removeScorll();
    tool::cleanWidgetRef(s.widget);
    // Held locally because clearing the State drops s.this_, and the node still has to be taken
    // from its parent.
    const NodePtr root = s.this_;
    s = State{};
    root->removeFromParent();
}

void onBack() { backToMenu(backHandler()); }

const backList::backHandler& backHandler() {
    // One handler serves the button, the back stack and removeList, so that the handler removed is
    // the one that was set.
    static const backList::backHandler handler = kit::onRelease(onBack);
    return handler;
}

void reset() {
    // Unlike exit, this sends no switches and does not take the root from its parent.
    state() = State{};
    subWidget().this_ = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::pushSetting
