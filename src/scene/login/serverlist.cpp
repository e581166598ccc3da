/*
 * Lets the player pick a game server and start the login, or connects by itself when notShowNow is
 * set. create() builds the screen with list, selector and start button hidden; after the
 * transition and a short delay, enterTransitionFinish() either connects or calls
 * showStartButton(). A failed automatic connection or token login brings the button up through the
 * event listener. The static screen state links these steps: hasRoot tells whether widgets exist,
 * and connectId is the chosen server's place in the global list, counted from 1. The choice
 * survives exit().
 */
#include "scene/login/serverlist.h"
#include "platform/resets.h"

#include <algorithm>

#include "client/deploy.h"
#include "client/globals.h"
#include "client/umeng.h"
#include "common/system/core.h"
#include "logic/init.h"
#include "logic/event.h"
#include "logic/nc.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/host/host.h"
#include "scene/backList.h"

namespace login::serverlist {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using ::scene::tool::WidgetDesc;

constexpr const char* kConnectFailed = "ONCONNECT_FAILED";
constexpr const char* kTokenLoginFailed = "ON_LOGIN_WITH_TOKEN_FAILED";
constexpr const char* kLayout = "tavo/server";

struct Listeners {
    event::ListenerRef showButtons;
};

Listeners& listeners() {
    static Listeners l;
    return l;
}

// Makes the listener on first use and returns the same one afterwards, so unListen() names exactly
// what listen() registered.
const event::ListenerRef& showButtons() {
    Listeners& l = listeners();
    if (!l.showButtons) {
        l.showButtons = event::makeListener([](const std::vector<Json>&) { showStartButton(); });
    }
    return l.showButtons;
}

State initialState() {
    State s;
    s.connectId = deploy::state().defalutConnect;
    return s;
}

// Built on first use, so the default server is read from deploy at that moment and not during
// static initialization.
State& screenState() {
    static State s = initialState();
    return s;
}

void stopListening() {
    event::unListen(kConnectFailed, showButtons());
    event::unListen(kTokenLoginFailed, showButtons());
}

// Gives null for a path the tree lacks or a widget not bound, so callers test the result before
// use.
ui::WidgetPtr widgetAt(const char* path) {
    WidgetDesc* desc = screenState().widget.at(path);
    return desc ? desc->obj : nullptr;
}

// Shown and touchable, or hidden and out of reach of touches.
void offer(const ui::WidgetPtr& widget, bool shown) {
    if (!widget) return;
    widget->setVisible(shown);
    widget->setTouchEnabled(shown);
}

namespace backList = ::scene::backList;

// Wraps an action so that it runs on "releaseUp" only; other touch phases are dropped.
backList::backHandler onRelease(std::function<void()> action) {
    return backList::makeHandler([action = std::move(action)](const backList::TouchArgs& args) {
        if (args.event == "releaseUp") action();
    });
}

// The channels whose builds log in through the channel's own login from the start button.
bool startsChannelLogin(const std::string& channel) {
    const std::vector<std::string>& list = handler::init::sdkLoginChannels();
    return std::find(list.begin(), list.end(), channel) != list.end();
}

// Asked by the account button only: on these channels it opens the channel's login instead of
// connecting directly.
bool accountIsChannelLogin(const std::string& channel) {
    return channel == "oppo" || channel == "itools";
}

void startChannelLogin() {
    // Set before the call, so the value is in place even if sdkLogin() answers at once.
    logic::userdata::data().haimaLoginOrBind = 1;
    handler::init::sdkLogin();
}

std::string serverName(const Json& entry) {
    // An entry that is no object, has no name or has a name that is not a string gives "", where
    // reading it directly would throw.
    const Json name = entry.is_object() ? entry.value("name", Json()) : Json();
    return name.is_string() ? name.get<std::string>() : "";
}

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("listView", WidgetDesc::of("ListView"));
    root.add("btn_tmp", WidgetDesc::of("Button").add("name", WidgetDesc::of("Label")));
    root.add("select_btn", WidgetDesc::of("Button")
                               .func(onRelease(toggleList))
                               .add("sever_label", WidgetDesc::of("Label")));
    root.add("start_btn", WidgetDesc::of("Button").func(onRelease(onStart)));
    root.add("btn_zhanghao", WidgetDesc::of("Button").func(onRelease(onAccount)));
    root.add("btn_haima", WidgetDesc::of("Button").func(onRelease(onChannelButton)));
    root.add("btn_uc", WidgetDesc::of("Button").func(onRelease(onChannelButton)));
    root.add("version", WidgetDesc::of("Label"));
    return root;
}

void setSelectorName(const std::string& name) {
    if (const ui::WidgetPtr label = widgetAt("select_btn/sever_label")) label->setText(name);
}

void fillList() {
    State& s = screenState();
    const auto list = std::dynamic_pointer_cast<ui::ListView>(widgetAt("listView"));
    const ui::WidgetPtr templateRow = widgetAt("btn_tmp");
    const std::vector<Json>& servers = globals::state().serverList;
    s.listCnt = static_cast<int>(servers.size());
    if (templateRow) offer(templateRow, false);
    if (list) {
        // The height grows with the number of rows up to kMaxListHeight; a longer list has to
        // scroll.
        list->setContentSize(list->contentSize().width,
                             std::min(kRowHeight * s.listCnt, kMaxListHeight));
        // Drops the rows of an earlier fill, which would otherwise show twice.
        list->removeAllItems();
    }
    // Counts from 1 to match connectId, so connectId 2 means servers[1].
    for (int index = 1; index <= s.listCnt; ++index) {
        const std::string name = serverName(servers[static_cast<std::size_t>(index) - 1]);
        // Done before the skip below, so the selector gets its name even if the list or the
        // template row is missing.
        if (index == s.connectId) setSelectorName(name);
        if (!list || !templateRow) continue;
        const ui::WidgetPtr row = templateRow->clone();
        // The template was hidden and made untouchable above, so its copy has to be switched on
        // again.
        offer(row, true);
        if (const ui::WidgetPtr label = ::scene::tool::findChild(row, "name", "Label")) {
            label->setText(name);
        }
        // The row keeps its number, not the server entry; chooseRow() looks the entry up at the
        // time of the tap.
        row->addTouchEventListener([index](ui::TouchEvent event, const ui::Touch&) {
            const std::string phase = ui::touchEventName(event);
            ::scene::tool::buttonSound(phase, "system_01");
            if (event == ui::TouchEvent::releaseUp) chooseRow(index);
        });
        list->pushBackCustomItem(row);
    }
    if (list) list->refreshView();
    // One server: nothing to choose.
    if (s.listCnt == 1) offer(widgetAt("select_btn"), false);
}

// Needs the widget tree to reach the button, so exit() calls it before clearing the tree. The
// handle is forgotten even if the button is gone.
void stopPulse() {
    State& s = screenState();
    if (s.pulse) {
        if (const ui::WidgetPtr start = widgetAt("start_btn")) start->stopAction(s.pulse);
    }
    s.pulse.reset();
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

void install() {
    handler::init::Hooks& hooks = handler::init::hooks();
    // showButton() returns at once while the screen is closed, so this hook may fire at any time.
    hooks.refreshLoginButtons = showButton;
    // Reads the state on each call, so a later choice is seen.
    hooks.chosenServer = [] { return screenState().connectId; };
}

platform::engine::NodePtr create() {
    State& s = screenState();
    s.widget = treeOf();
    const platform::engine::NodePtr root = ::scene::tool::loadWidget(kLayout, s.widget);
    // Must come before showButton(), which does nothing while hasRoot is false.
    s.hasRoot = true;
    s.startButtonShown = false;
    s.vis = false;
    offer(widgetAt("listView"), false);
    // Start button and selector come back in showStartButton(), the selector only when there is
    // more than one server.
    offer(widgetAt("start_btn"), false);
    offer(widgetAt("select_btn"), false);
    // On this screen the back key leaves the app.
    backList::setBackScene(nullptr, true);
    fillList();
    showButton();
    const std::string version = deploy::state().version;
    if (const ui::WidgetPtr label = widgetAt("version")) {
        label->setText(version.empty() ? "" : "Ver." + version);
    }
    if (!version.empty()) umeng::umengVersion(version);
    // The handler captures nothing from this screen, so it can stay in place after exit().
    core::onErrorCall([](const std::string& message) { logic::quillmarch::sendError(message); });
    return root;
}

void enterTransitionFinish() {
    State& s = screenState();
    if (!s.hasRoot) return;  // left during the delay
    if (s.notShowNow) {
        // Listens before connecting, so that a failure reported during connect() still brings up
        // the start button.
        event::listen(kConnectFailed, showButtons());
        event::listen(kTokenLoginFailed, showButtons());
        s.connectId = s.connectIdAuto;
        logic::nc::connect(s.connectId);
    } else {
        showStartButton();
    }
    // The automatic connection is good for one entry: the next one shows the button unless the
    // flag is set again.
    s.notShowNow = false;
}

void showButton() {
    State& s = screenState();
    if (!s.hasRoot) return;
    const std::string channel = handler::init::getPlatform();
    // Two channels get the account button, but only "tavo" gets login type "normal"; "sharesdk" is
    // "sdk" like the rest.
    const bool account = channel == "tavo" || channel == "sharesdk";
    offer(widgetAt("btn_zhanghao"), account);
    offer(widgetAt("btn_haima"), false);
    offer(widgetAt("btn_uc"), false);
    logic::userdata::data().loginType = channel == "tavo" ? "normal" : "sdk";
}

void showStartButton() {
    // One failure is enough: both events are dropped at once, so the second cannot run this again.
    stopListening();
    State& s = screenState();
    s.startButtonShown = true;
    if (!s.hasRoot) return;
    if (const ui::WidgetPtr start = widgetAt("start_btn")) {
        offer(start, true);
        // Ends a running pulse first; on a repeated call two endless actions would otherwise scale
        // the same button.
        stopPulse();
        // One round takes 0.21 s: 0.15 s up to full size, then 0.06 s down to 0.9. The handle is
        // kept for stopPulse().
        s.pulse = start->runAction(action::repeatForever(
            action::sequence({action::scaleTo(0.15, 1), action::scaleTo(0.06, 0.9)})));
    }
    if (s.listCnt > 1) {
        if (const ui::WidgetPtr selector = widgetAt("select_btn")) {
            offer(selector, true);
            // Starts from transparent, so that the fade-in is visible.
            selector->setOpacity(0);
            selector->runAction(action::fadeIn(0.4));
        }
    }
}

void onStart() {
    // Windows takes the account path before any channel is looked at.
    if (platform::host::C_platform() == "Windows") {
        onAccount();
        return;
    }
    const std::string channel = handler::init::getPlatform();
    if (startsChannelLogin(channel)) {
        startChannelLogin();
        return;
    }
    // The login type is recorded before connecting, so whatever the connection triggers already
    // finds it.
    logic::userdata::data().loginType = "fast";
    logic::nc::connect(screenState().connectId);
}

void onAccount() {
    if (accountIsChannelLogin(handler::init::getPlatform())) {
        startChannelLogin();
        return;
    }
    logic::userdata::data().loginType = "normal";
    logic::nc::connect(screenState().connectId);
}

void onChannelButton() { startChannelLogin(); }

void toggleList() {
    State& s = screenState();
    // With one server or none there is nothing to open, even if this is called directly.
    if (s.listCnt <= 1) return;
    s.vis = !s.vis;
    // The engine scrolls only a list that takes touches: a closed one takes none.
    offer(widgetAt("listView"), s.vis);
}

void chooseRow(int index) {
    State& s = screenState();
    const std::vector<Json>& servers = globals::state().serverList;
    // Checked against the current list, which may differ from the one the rows were made from.
    // With three servers, 1 to 3 pass, while 0 and 4 change nothing.
    if (index < 1 || static_cast<std::size_t>(index) > servers.size()) return;
    s.connectId = index;
    // A choice also closes the list.
    s.vis = false;
    offer(widgetAt("listView"), false);
    setSelectorName(serverName(servers[static_cast<std::size_t>(index) - 1]));
}

void exit() {
    // Listeners go first, so a late failure event no longer reaches this screen. connectId is left
    // alone, and the next create() puts that server's name on the selector.
    stopListening();
    stopPulse();
    State& s = screenState();
    s.hasRoot = false;
    s.startButtonShown = false;
    s.notShowNow = false;
    s.vis = false;
    s.widget = WidgetDesc{};
}

void reset() {
    listeners().showButtons.reset();
    // Uses initialState() instead of an empty State, so that connectId returns to the default from
    // deploy.
    screenState() = initialState();
}

TAVO_RESET(reset);

}  // namespace login::serverlist
