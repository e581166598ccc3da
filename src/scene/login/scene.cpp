/*
 * Logs in with a typed user name alone, in builds that define TAVO_TEST_LOGIN. There,
 * sceneModule() hands out create() and exit(); otherwise it returns a stub and create() yields
 * null. The button handlers, exit() and the state are compiled either way. onConfirm() reads the
 * edit box that create() stored, and onBack() changes to the fast login scene.
 */
#include "scene/login/scene.h"
#include "platform/resets.h"

#include "client/popup.h"
#include "common/system/core.h"
#include "scene/login/textInput.h"
#include "logic/userdata.h"
#include "platform/host/host.h"
#include "scene/fastlogin.h"
#include "scene/kit.h"

namespace login::scene {
namespace {

namespace core = common::system::core;
namespace kit = ::scene::kit;
namespace ui = platform::engine::ui;
using ::scene::tool::WidgetDesc;

// Called only by the create() of the test build; the attribute keeps the other build free of an
// unused-function warning.
[[maybe_unused]] WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("text_input", WidgetDesc::of("Widget").add("nameTxt", WidgetDesc::of("Label")));
    root.add("confirm_btn", WidgetDesc::of("Button").func(kit::onRelease(onConfirm)));
    // Offered by the layout, with nothing behind them.
    root.add("login_btn", WidgetDesc::of("Button"));
    root.add("register_btn", WidgetDesc::of("Button"));
    root.add("back_btn", WidgetDesc::of("Button").func(backHandler()).effect("system_02"));
    root.add("nameLbl", WidgetDesc::of("Label"));
    return root;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

#ifdef TAVO_TEST_LOGIN

bool built() { return true; }

::scene::sceneManager::SceneModule sceneModule() {
    ::scene::sceneManager::SceneModule module;
    module.path = "login/scene";
    module.create = create;
    module.exit = exit;
    return module;
}

platform::engine::NodePtr create() {
    State& s = state();
    s.widget = treeOf();
    const platform::engine::NodePtr root = ::scene::tool::loadWidget(kLayout, s.widget);
    if (const ui::WidgetPtr label = kit::need(s.widget, "text_input/nameTxt")) {
        const bool mac = platform::host::C_platform() == "MAC";
        // The layout's own label carries the prompt on MAC only and is hidden elsewhere; the edit
        // box is given the same prompt on every platform.
        label->setVisible(mac);
        if (mac) label->setText(kPrompt);
    }
    logic::userdata::data().loginData = logic::userdata::LoginData{};
    if (const ui::WidgetPtr loginButton = kit::need(s.widget, "login_btn")) {
        loginButton->setVisible(false);
    }
    s.input = textInput::overFrame(kit::need(s.widget, "text_input"),
                                   {kPrompt, kMaxLength, ui::EditBoxInputMode::any, {}});
    ::scene::backList::setBackScene(backHandler());
    // The root is not kept in the state: the caller gets it, and exit() only lets go of the
    // widgets and the input.
    return root;
}

#else

bool built() { return false; }

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("login/scene", log(), {});
}

platform::engine::NodePtr create() {
    core::print("login/scene: this build carries no test login screen");
    return nullptr;
}

#endif

void exit() {
    State& s = state();
    ::scene::backList::removeList(backHandler());
    ::scene::fastlogin::endLoginWait();
    ::scene::tool::cleanWidgetRef(s.widget);
    s.widget = WidgetDesc{};
    // After this onConfirm() finds no input, reads an empty name and sends nothing.
    s.input.reset();
}

void onConfirm() {
    const std::shared_ptr<ui::EditBox>& input = state().input;
    const std::string name = input ? input->text() : std::string();
    // An empty name is ignored without a message.
    if (name.empty()) return;
    // Blanks the pending account record first, so nothing from an earlier account login goes along
    // with this one.
    logic::userdata::data().loginData = logic::userdata::LoginData{};
    ::scene::fastlogin::sendLogin(0, name);
}

void onBack() {
    // The back action is taken off right after the change is requested, without waiting for exit()
    // to do it.
    popup::changeScene(popup::SceneType::fastScene);
    ::scene::backList::removeList(backHandler());
}

const ::scene::backList::backHandler& backHandler() {
    static const ::scene::backList::backHandler handler = kit::onRelease(onBack);
    return handler;
}

void reset() {
    state() = State{};
    log() = {};
}

TAVO_RESET(reset);

}  // namespace login::scene
