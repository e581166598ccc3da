/*
 * Decides when the start button of the login screen appears. create marks the root as present with
 * the button hidden; after the transition and a delay, enterTransitionFinish either shows the
 * button or, with notShowNow set, connects by itself. In the second case a failure event brings
 * the button up. Showing it and leaving the screen both take the listeners back.
 */
#include "login/serverlist.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "client/deploy.h"
#include "logic/event.h"
#include "logic/nc.h"

namespace login::serverlist {
namespace {

namespace core = common::system::core;
namespace event = logic::event;

constexpr const char* kConnectFailed = "ONCONNECT_FAILED";
constexpr const char* kTokenLoginFailed = "ON_LOGIN_WITH_TOKEN_FAILED";

struct Listeners {
    event::ListenerRef showButtons;
};

Listeners& listeners() {
    static Listeners l;
    return l;
}

// Made on first use and then kept, so that unListen gets the same reference that listen was given.
// After a reset the next call makes a new one.
const event::ListenerRef& showButtons() {
    Listeners& l = listeners();
    if (!l.showButtons) {
        l.showButtons = event::makeListener([](const std::vector<Json>&) { showStartButton(); });
    }
    return l.showButtons;
}

State initialState() {
    State s;
    // The deployment's default is read when the state is first used and again on reset, so later
    // changes to it do not show in between.
    s.connectId = deploy::state().defalutConnect;
    return s;
}

State& screenState() {
    static State s = initialState();
    return s;
}

void stopListening() {
    event::unListen(kConnectFailed, showButtons());
    event::unListen(kTokenLoginFailed, showButtons());
}

}  // namespace

State& state() { return screenState(); }

::scene::sceneManager::SceneModule sceneModule() {
    ::scene::sceneManager::SceneModule module;
    module.path = "login/serverlist";
    module.create = create;
    module.enterTransitionFinish = [] {
        core::performWithDelay(enterTransitionFinish, kEnterDelaySeconds);
    };
    module.exit = exit;
    return module;
}

platform::engine::NodePtr create() {
    State& s = screenState();
    s.hasRoot = true;
    s.startButtonShown = false;
    return platform::engine::Node::create(platform::engine::NodeKind::Node, "login/serverlist");
}

void enterTransitionFinish() {
    State& s = screenState();
    if (!s.hasRoot) return;  // left during the delay
    if (s.notShowNow) {
        // Both listeners are armed before connecting, so a failure reported during the connect
        // call is still heard.
        event::listen(kConnectFailed, showButtons());
        event::listen(kTokenLoginFailed, showButtons());
        s.connectId = s.connectIdAuto;
        logic::nc::connect(s.connectId);
    } else {
        showStartButton();
    }
    // The flag serves one entry: the next one shows the button at once unless it is set again.
    s.notShowNow = false;
}

void showStartButton() {
    // Also reached when nothing was armed, as on the direct path from enterTransitionFinish.
    stopListening();
    screenState().startButtonShown = true;
}

void exit() {
    stopListening();
    State& s = screenState();
    // A delayed enterTransitionFinish that is still pending checks this and returns.
    s.hasRoot = false;
    s.startButtonShown = false;
    s.notShowNow = false;
}

void reset() {
    listeners().showButtons.reset();
    screenState() = initialState();
}

TAVO_RESET(reset);

}  // namespace login::serverlist
