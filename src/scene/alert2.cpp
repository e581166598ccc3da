/*
 * Builds a box from a description tree, fills in its texts, wires and places its buttons, and
 * takes it down again. One function-local state holds the open box, and create clears it through
 * exit before it builds the next. A released button, the back key and the scene module's callback
 * end in that same exit, so closing has one path. The shared alert helpers do the mounting, the
 * entry fade and the teardown.
 */
#include "scene/alert2.h"
#include "platform/resets.h"

#include <utility>

#include "client/AudioEngine.h"
#include "scene/color.h"
#include "common/system/core.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"

namespace scene::alert2 {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr int kZOrder = alert::kBoxZOrder;
constexpr const char* kButtons[] = {"btn_1", "btn_2", "btn_3"};

void closeByBackKey();

struct Alert2State {
    NodePtr root;
    WidgetDesc widget;
    std::optional<core::TimerHandle> alertHandler;
    // Kept in the state because setBackScene and removeList have to be given the same handler, one
    // when the box opens and the other when it closes.
    backList::backHandler closeHandler = backList::makeHandler([](const backList::TouchArgs& args) {
        if (args.event == "releaseUp") closeByBackKey();
    });
    sceneManager::SubSceneModule module{nullptr, [] { exit(); }};
};

Alert2State& state() {
    static Alert2State s;
    return s;
}

void closeByBackKey() {
    AudioEngine::playEffect("system_08");
    exit();
}

// The names set here are the paths create looks up, such as "alert_bg/btn_1", so a renamed node
// has to change in both places.
WidgetDesc treeOf() {
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("tital", WidgetDesc::of("Label")).add("label", WidgetDesc::of("Label"));
    for (const char* name : kButtons) {
        WidgetDesc button = WidgetDesc::of("Button");
        button._textAnchorY = 1;
        panel.add(name, button.add("img", WidgetDesc::of("ImageView"))
                            .add("label", color::alertBtnTextColor()));
    }
    return WidgetDesc::root().add("layout", WidgetDesc::of("ImageView")).add("alert_bg", panel);
}

}  // namespace

NodePtr create(const std::optional<std::string>& title, const std::optional<std::string>& str,
               std::vector<Entry> btnList) {
    if (btnList.size() != 2 && btnList.size() != 3) {
        core::print("alert2: refused a list of", btnList.size(), "buttons; it takes two or three");
        return nullptr;
    }
    // Runs before the scene check, so an open box is closed even when no new one can be put up.
    exit();
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    Alert2State& s = state();
    s.widget = treeOf();
    const NodePtr root = alert::putUp("tavo/alert2", "alert2", s.widget, s.module, kZOrder);
    s.root = root;
    if (title) {
        if (const auto& node = s.widget.at("alert_bg/tital")->obj) node->setText(*title);
    }
    if (str) {
        if (const auto& node = s.widget.at("alert_bg/label")->obj) node->setText(*str);
    }
    alert::coverScreen(s.widget.at("layout")->obj);

    const ui::WidgetPtr panel = s.widget.at("alert_bg")->obj;
    // Two entries pick posList[0] and three pick posList[1]; the size check at the top keeps the
    // index in range.
    const Row& row = posList[btnList.size() - 2];
    for (std::size_t k = 0; k < btnList.size(); ++k) {
        WidgetDesc& button = *s.widget.at(std::string("alert_bg/") + kButtons[k]);
        if (!button.obj || !panel) continue;
        button.obj->setTouchEnabled(true);
        alert::setButtonLabel(*button.at("label"), btnList[k].str);
        // The listener outlives btnList, so it captures its own copy of the function.
        std::function<void()> func = btnList[k].func;
        button.obj->addTouchEventListener([func](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp) return;
            // The box goes before func runs: if func opens a box itself, an exit after it would
            // take that new one down.
            exit();
            if (func) core::xpcall(func);
        });
        // The rows count from the panel's centre.
        const platform::engine::Vec2 centre = panel->pointFromCorner(
            panel->contentSize().width / 2, panel->contentSize().height / 2);
        // Two buttons stand at -126 and 129 from the centre, three at -168, 0 and 168.
        button.obj->setPosition(centre.x + row.x + static_cast<double>(k) * row.offset,
                                centre.y + row.y);
    }
    if (row.isHide) {
        if (const auto& third = s.widget.at("alert_bg/btn_3")->obj) {
            third->setVisible(false);
            third->setTouchEnabled(false);
        }
    }
    s.alertHandler = alert::onEnter(s.widget.at("layout")->obj, panel);
    backList::setBackScene(s.closeHandler);
    return root;
}

// Also runs with nothing open, as in the first create, when root is null and alertHandler is
// empty.
void exit() {
    Alert2State& s = state();
    alert::takeDown(s.root, s.widget, s.alertHandler, s.module);
    backList::removeList(s.closeHandler);
}

NodePtr this_() { return state().root; }
WidgetDesc& widget() { return state().widget; }

void reset() {
    // Comes before the assignment, which drops the root, timer handle and back handler that exit
    // needs.
    exit();
    state() = Alert2State{};
}

TAVO_RESET(reset);

}  // namespace scene::alert2
