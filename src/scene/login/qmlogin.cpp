/*
 * Shows an account login popup over the running scene and passes what was typed to the account
 * service. create() closes an earlier popup, loads the layout, lays an edit box over each frame,
 * then registers the root as a sub-scene and its back action. onConfirm() sends the login, and a
 * successful answer goes to the opener's stored action. onBack() slides the root away and leaves
 * the teardown to exit(). One static State is shared by them all, and a non-null module.this_
 * means the popup is open.
 */
#include "scene/login/qmlogin.h"
#include "platform/resets.h"

#include "client/popup.h"
#include "common/system/core.h"
#include "scene/login/textInput.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "scene/kit.h"

namespace login::qmlogin {
namespace {

namespace core = common::system::core;
namespace kit = ::scene::kit;
namespace ui = platform::engine::ui;
using ::scene::tool::WidgetDesc;

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("name_input", WidgetDesc::of("Widget").add("nameTxt", WidgetDesc::of("Label")));
    root.add("pwd_input", WidgetDesc::of("Widget").add("nameTxt", WidgetDesc::of("Label")));
    root.add("confirm_btn", WidgetDesc::of("Button").func(kit::onRelease(onConfirm)));
    root.add("back_btn", WidgetDesc::of("Button").func(backHandler()).effect("system_02"));
    return root;
}

// An input that was never made reads as empty, so onConfirm() refuses it like an empty field.
std::string typed(const std::shared_ptr<ui::EditBox>& input) {
    return input ? input->text() : std::string();
}

}  // namespace

State& state() {
    static State s;
    return s;
}

::scene::sceneManager::SceneModule sceneModule() {
    ::scene::sceneManager::SceneModule module;
    module.path = "login/qmlogin";
    module.create = [] {
        core::print("login/qmlogin opens over the running scene, not as a scene of its own");
        return platform::engine::Node::create(platform::engine::NodeKind::Node, "login/qmlogin");
    };
    return module;
}

void create(SucceedCallBack succeedCallBack) {
    exit();
    State& s = state();
    // Stored before the scene check, so succeedCallBack() returns the new action even when the
    // popup does not open.
    s.succeedCallBack = std::move(succeedCallBack);
    if (!::scene::sceneManager::runningRoot()) {
        core::print("login/qmlogin: no scene runs; the popup does not open");
        return;
    }
    s.widget = treeOf();
    const platform::engine::NodePtr root = ::scene::tool::loadWidget(kLayout, s.widget);
    root->setName("login/qmlogin");
    logic::userdata::data().loginData = logic::userdata::LoginData{};
    s.nameInput = textInput::overFrame(
        kit::need(s.widget, "name_input"),
        {"请输入用户名", kMaxLength, ui::EditBoxInputMode::singleLine,
         ui::EditBoxInputFlag::sensitive});
    s.pwdInput = textInput::overFrame(
        kit::need(s.widget, "pwd_input"),
        {"请输入密码", kMaxLength, ui::EditBoxInputMode::any, ui::EditBoxInputFlag::password});
    s.module.this_ = root;
    s.module.exit = exit;
    ::scene::sceneManager::addSubScene(s.module, kDepth);
    ::scene::backList::setBackScene(backHandler());
}

void exit() {
    State& s = state();
    ::scene::backList::removeList(backHandler());
    // The back action is already off the stack here, even with no popup open; the rest needs a
    // root.
    if (!s.module.this_) return;
    ::scene::sceneManager::removeSubScene(s.module);
    // The local holds the root until removeFromParent(), while the state already reads as closed.
    const platform::engine::NodePtr root = std::move(s.module.this_);
    s.module.this_ = nullptr;
    ::scene::tool::cleanWidgetRef(s.widget);
    s.widget = WidgetDesc{};
    s.nameInput.reset();
    s.pwdInput.reset();
    root->removeFromParent();
}

bool isOpen() { return state().module.this_ != nullptr; }

const SucceedCallBack& succeedCallBack() { return state().succeedCallBack; }

void onConfirm() {
    State& s = state();
    const std::string name = typed(s.nameInput);
    if (name.empty()) {
        popup::messageBox(kNoNameText);
        return;
    }
    if (typed(s.pwdInput).empty()) {
        popup::messageBox(kNoPasswordText);
        return;
    }
    // The account service judges the rest; its refusal leaves the popup open for another try.
    logic::quillmarch::login(name, typed(s.pwdInput), [](const std::string& token) {
        // Looked up when the answer arrives, so the latest opening's action runs. The copy keeps
        // it alive if it opens the popup again and so replaces the stored one.
        if (const SucceedCallBack callBack = state().succeedCallBack) callBack(token);
    });
}

void onBack() {
    const platform::engine::NodePtr root = state().module.this_;
    if (!root) return;
    ::scene::tool::createEffect(
        ::scene::tool::Effect::move,
        kit::effect().by(0, -kLeaveDrop).time(kLeaveSeconds).easeIn(), root,
        [](const platform::engine::NodePtr&, platform::engine::Action*) { exit(); });
}

const ::scene::backList::backHandler& backHandler() {
    // Made once, so that create() and exit() hand the back list the same handler.
    static const ::scene::backList::backHandler handler = kit::onRelease(onBack);
    return handler;
}

void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace login::qmlogin
