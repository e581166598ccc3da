/*
 * Slides a small sub-screen in, and carries a press of its bind button to the bindAccount call.
 * create loads the tree into the shared State and starts the entrance, and exit empties that State
 * again. A press either starts the channel's own login or offers logging in and registering; both
 * of these bring a token to confirmBind, whose box must be accepted before sendBind makes the
 * call.
 */
#include "scene/bind.h"
#include "platform/resets.h"

#include "client/popup.h"
#include "common/system/core.h"
#include "logic/init.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "scene/login/qmlogin.h"
#include "scene/login/register.h"
#include "scene/alert.h"
#include "scene/kit.h"
#include "scene/kit_screen.h"
#include "scene/setting.h"

namespace scene::bind {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using tool::WidgetDesc;

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root().mainFullSize();
    root.add("bg", WidgetDesc::of("ImageView").add("Label_15", WidgetDesc::of("Label")));
    root.add("btn", WidgetDesc::of("Button").func(kit::onRelease(onBind)));
    root.add("back_btn", WidgetDesc::of("Button").func(kit::onRelease(onBack)).effect("system_02"));
    return root;
}

struct Move {
    const char* path;
    double x, y;
};
// Each part and the way it comes in from (and goes out to).
const Move kMoves[] = {{"back_btn", -kSideways, 0}, {"bg", 0, kPanelRise}, {"btn", -kSideways, 0}};

void sendBind(const std::string& token) {
    if (token.empty()) {
        core::print("bind: the account service gave no token; nothing is bound");
        return;
    }
    core::call("bindAccount", 1, token);
}

void loginAccount() {
    login::qmlogin::create([](const std::string& token) {
        login::qmlogin::exit();
        confirmBind(token);
    });
}

// confirmBind is handed to the login as the callback that takes the token, so registering ends in
// the same question as logging in.
void registerAccount() {
    login::register_::create([](const std::string& name, const std::string& password) {
        logic::quillmarch::login(name, password, confirmBind);
        login::register_::exit();
    });
}

}  // namespace

State& state() {
    static State s;
    return s;
}

sceneManager::SubWidgetModule& subWidget() {
    return kit::rootedModuleOf<create, onEnter, onExit, exit>();
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    // A second create replaces the open screen; without this the old root would stay attached to
    // its parent.
    exit();
    State& s = state();
    s.parentModule = parentModule;
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    if (WidgetDesc* text = s.widget.at("bg/Label_15")) tool::setLabelVal(*text, kText);
    onEnter();
    return s.this_;
}

// func goes to the first part that is found. If none is found, first is still true and func is
// called directly at the end, so a caller waiting on it is not left hanging.
void onEnter(std::function<void()> func) {
    State& s = state();
    bool first = true;
    for (const Move& move : kMoves) {
        const ui::WidgetPtr part = kit::need(s.widget, move.path);
        if (!part) continue;
        std::function<void()> done;
        if (first) done = std::move(func);
        first = false;
        tool::createEnterEffect(part, {move.x, move.y, false, true}, kMoveSeconds, std::move(done));
    }
    if (first && func) func();
}

void onExit(std::function<void()> func) {
    State& s = state();
    bool first = true;
    for (const Move& move : kMoves) {
        const ui::WidgetPtr part = kit::need(s.widget, move.path);
        if (!part) continue;
        std::function<void()> done;
        if (first) done = std::move(func);
        first = false;
        tool::createExitEffect(part, {move.x, move.y, true, false}, kMoveSeconds, false,
                               std::move(done));
    }
    if (first && func) func();
}

void exit() {
    State& s = state();
    // The tree's references are cleaned while the root is still held, and only then are the tree
    // and root dropped.
    tool::cleanWidgetRef(s.widget);
    s.widget = WidgetDesc{};
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    s.parentModule.reset();
}

void onBack() { setting::createSubWidget(nullptr); }

bool channelBinds(const std::string& channel) {
    return channel == "haima" || channel == "oppo" || channel == "itools" || channel == "uc";
}

void onBind() {
    if (channelBinds(handler::init::getPlatform())) {
        // The channel's answer carries its account token to the binding (logic/init).
        logic::userdata::data().haimaLoginOrBind = 2;
        handler::init::sdkLogin();
        return;
    }
    alert::Options options;
    options.okFunc = loginAccount;
    options.cancelFunc = registerAccount;
    options.okStr = "账号登陆";
    options.cancelStr = "账号注册";
    options.title = kChoiceTitle;
    alert::create(kChoiceText, std::move(options));
}

void confirmBind(const std::string& token) {
    popup::MessageBox box;
    // The token is captured by value, because the box is answered after this call has returned.
    box.okFunc = [token] { sendBind(token); };
    box.cancelFunc = [] {};
    popup::messageBox(kConfirmText, std::move(box));
}

void reset() {
    // Forgets the screen without detaching its root, which is what exit does.
    state() = State{};
    subWidget().this_ = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::bind
