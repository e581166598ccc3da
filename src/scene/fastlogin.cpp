/*
 * Shows the login choices that suit the build, platform and channel, and funnels the logins it
 * sends into one request record. A quick login passes the device id to sendLogin as kind 0; an
 * account popup calls back with a token, which goes out as kind 1. The login handler then reports
 * the reply through the onLogin functions, which settle that same record. Leaving the screen ends
 * the wait, clears the quick-login mark and takes the back handler off the list.
 */
#include "scene/fastlogin.h"
#include "platform/resets.h"

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "logic/init.h"
#include "logic/guideUpload.h"
#include "logic/nc.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "scene/kit_request.h"
#include "scene/login/qmlogin.h"
#include "scene/login/register.h"
#include "platform/host/host.h"

namespace scene::fastlogin {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/fast_login";

// Wraps an action so that it runs on the release of a tap and ignores the other touch events. The
// handler owns the action.
backList::backHandler onRelease(std::function<void()> action) {
    return backList::makeHandler([action = std::move(action)](const backList::TouchArgs& args) {
        if (args.event == "releaseUp") action();
    });
}

// On these channels the login button goes to the channel's SDK instead of the account popup, and
// create hides registration.
bool accountIsChannelLogin() {
    const std::string channel = handler::init::getPlatform();
    return channel == "oppo" || channel == "itools";
}

// Switches visibility and touch together. A button the layout does not have is skipped, so the
// rest of the screen still comes up.
void offer(const char* name, bool shown) {
    WidgetDesc* desc = state().widget.at(name);
    if (!desc || !desc->obj) return;
    desc->obj->setVisible(shown);
    desc->obj->setTouchEnabled(shown);
}

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("btnFast", WidgetDesc::of("Button").func(onRelease(onFast)));
    root.add("btnLogin", WidgetDesc::of("Button").func(onRelease(onLogin)));
    root.add("btnRegister", WidgetDesc::of("Button").func(onRelease(onRegister)));
    root.add("btnBack", WidgetDesc::of("Button").func(backHandler()).effect("system_02"));
    root.add("special_btn", WidgetDesc::of("Button").func(onRelease(onSpecial)));
    root.add("btn_qq", WidgetDesc::of("Button").func(onRelease([] { onSocial("qq"); })));
    root.add("btn_wechat",
             WidgetDesc::of("Button").func(onRelease([] { onSocial("wechat"); })));
    root.add("btn_weibo", WidgetDesc::of("Button").func(onRelease([] { onSocial("weibo"); })));
    return root;
}

// The account token of a login: the game server logs in with it.
void loginWithAccount(const std::string& token) { sendLogin(1, token); }

// The login out: one at a time; the spinner and the limit are the record's.
kit::Request& loginWait() {
    // The record lives outside State, so assigning a fresh State does not end a wait; exit and
    // reset call endLoginWait for that.
    static kit::Request request;
    return request;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool buildHasTestLogin() {
#ifdef TAVO_TEST_LOGIN
    return true;
#else
    return false;
#endif
}

const backList::backHandler& backHandler() {
    // One handler object serves the back button and the back list, so the removal in exit and
    // onBack names the same object that create registered.
    static const backList::backHandler handler = onRelease(onBack);
    return handler;
}

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/fastlogin";
    module.create = create;
    module.exit = exit;
    return module;
}

platform::engine::NodePtr create() {
    State& s = state();
    s.widget = treeOf();
    const platform::engine::NodePtr root = tool::loadWidget(kLayout, s.widget);
    s.hasRoot = true;
    backList::setBackScene(backHandler());
    const bool release = deploy::state().release;
    const bool windows = platform::host::C_platform() == "Windows";
    // The test button needs both the build option and a deployment that is not a release; either
    // one missing hides it.
    offer("special_btn", buildHasTestLogin() && !release);
    if (release && windows) offer("btnRegister", false);
    // Windows loses the quick login in every build but registration only in a release.
    if (windows) offer("btnFast", false);
    for (const char* social : {"btn_qq", "btn_weibo", "btn_wechat"}) offer(social, false);
    if (WidgetDesc* bg = s.widget.at("bg"); bg && bg->obj) {
        const globals::ScreenSize& screen = globals::state().Screen;
        bg->obj->setContentSize(screen.width, screen.height);
    }
    // This can only hide the button, so it never brings back one that the release check above has
    // taken away.
    if (accountIsChannelLogin()) offer("btnRegister", false);
    return root;
}

void exit() {
    State& s = state();
    endLoginWait();
    s.fast.reset();
    s.hasRoot = false;
    s.widget = WidgetDesc{};
    backList::removeList(backHandler());
}

void onFast() {
    const std::string deviceId = logic::guideUpload::getDeviceId();
    if (deviceId.empty()) {
        core::print("no device id yet: the quick login is not sent");
        return;
    }
    // Tested before the mark is set. sendLogin would refuse a second login anyway, but by then
    // fast would say "1" while the login in flight might be an account login.
    if (kit::waiting(loginWait())) {
        core::print("fastlogin: a login waits for its answer; the quick login is not sent");
        return;
    }
    state().fast = "1";
    sendLogin(0, deviceId);
}

bool sendLogin(int kind, const std::string& user) {
    // The callback holds user by reference, so it must not be kept beyond this call.
    return kit::send(loginWait(), "login", [kind, &user] { core::call("login", kind, user); });
}

bool loginWaits() { return kit::waiting(loginWait()); }

kit::Arrival onLoginAnswered() { return kit::answered(loginWait()); }

kit::Arrival onLoginRefused() { return kit::refused(loginWait()); }

kit::Arrival onLoginUnreadable() { return kit::unreadable(loginWait()); }

void endLoginWait() { kit::exit(loginWait()); }

void onLogin() {
    if (accountIsChannelLogin()) {
        // Set before the SDK is called, so that the value already stands while the SDK login runs.
        logic::userdata::data().haimaLoginOrBind = 1;
        handler::init::sdkLogin();
        return;
    }
    // The popup only obtains the token; loginWithAccount then sends the game login through the
    // shared record, so it is refused like any other while one is waiting.
    login::qmlogin::create(loginWithAccount);
}

void onRegister() {
    login::register_::create([](const std::string& name, const std::string& password) {
        popup::MessageBox box;
        // Name and password are copied because the box is answered after this callback has
        // returned. Confirming logs in with the new account, and cancelling closes the
        // registration popup.
        box.okFunc = [name, password] {
            logic::quillmarch::login(name, password, loginWithAccount);
        };
        box.cancelFunc = [] { login::register_::exit(); };
        popup::messageBox(kRegisteredText, std::move(box));
    });
}

void onBack() {
    logic::nc::disConnect();
    popup::changeScene(popup::SceneType::serverScene);
    // Removed here as well as in exit, so the back key does not have to wait for the scene's exit
    // to let go of this screen.
    backList::removeList(backHandler());
}

void onSpecial() { popup::changeScene(popup::SceneType::loginScene); }

void onSocial(const std::string& loginType) { handler::init::sdkLogin(loginType); }

void reset() {
    // Ends the wait first, since the state assignment below does not reach the request record.
    endLoginWait();
    State& s = state();
    s = State{};
}

TAVO_RESET(reset);

}  // namespace scene::fastlogin
