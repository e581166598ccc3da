#include "scene/bigScreen/game.h"
#include "platform/resets.h"

namespace scene::bigScreen::game {
namespace {

struct GameState {
    std::vector<Received> received;
    tableScreen::Screen screen;
    stubModule::Log tableLog;
};

GameState& state() {
    static GameState s;
    return s;
}

void receive(const char* name, const std::vector<Json>& args) {
    common::system::core::print(name, args.size());
    state().received.push_back({name, args});
}

}  // namespace

void onUserEnterGameRoom(const std::vector<Json>& args) { receive("onUserEnterGameRoom", args); }
void onUserExitGameRoom(const std::vector<Json>& args) { receive("onUserExitGameRoom", args); }
void onStartGame(const std::vector<Json>& args) { receive("onStartGame", args); }
void onChangeGameOwner(const std::vector<Json>& args) { receive("onChangeGameOwner", args); }
void onUserGameReady(const std::vector<Json>& args) { receive("onUserGameReady", args); }
void onUserGameCancaleReady(const std::vector<Json>& args) {
    receive("onUserGameCancaleReady", args);
}
void onGameEnd(const std::vector<Json>& args) { receive("onGameEnd", args); }
void onUserCall(const std::vector<Json>& args) { receive("onUserCall", args); }
void onGameTimeOut(const std::vector<Json>& args) { receive("onGameTimeOut", args); }
void onStartGameTimeout(const std::vector<Json>& args) { receive("onStartGameTimeout", args); }
void onResumeGame(const std::vector<Json>& args) { receive("onResumeGame", args); }

// What the networked table supplies; its moves and the room's services are recorded until the
// networked table and the room's page 5 play them.
tableScreen::Table networkedTable() {
    const auto log = [](const char* name, std::vector<Json> args = {}) {
        stubModule::record(state().tableLog, name, std::move(args));
    };
    tableScreen::Table t;
    t.call = [log](std::int64_t count, std::int64_t face) { log("call", {count, face}); };
    t.open = [log] { log("open"); };
    t.ready = [log] { log("ready"); };
    t.back = [log] { log("back"); };
    t.expired = [log] { log("expired"); };
    t.loadHead = [log](const tableScreen::ui::WidgetPtr&, std::int64_t charId, bool tappable) {
        log("checkDownload", {charId, tappable});
    };
    t.drinksPanel = true;
    t.backAtTable = [log](bool nomoney) { log("backAtTable", {nomoney}); };
    t.clock = [] { return common::system::core::getSyncedTime(); };
    t.gameStatus = [log](bool running) { log("gameStatus", {running}); };
    t.floatChat = [log] { log("onFloatChat"); };
    t.allTouchEnable = [log](bool on) { log("AllTouchEnable", {on}); };
    return t;
}

void setData(const Json& table) { state().screen.data = tableScreen::tableOf(table); }
void refresh(bool flag) { tableScreen::refresh(state().screen, flag); }
void setSelfInfo(const Json& selfInfo) { state().screen.selfInfo = tableScreen::playerOf(selfInfo); }

platform::engine::NodePtr create(const platform::engine::NodePtr& parent) {
    tableScreen::Screen& s = state().screen;
    s.table = networkedTable();
    return tableScreen::create(s, parent);
}
void exit() { tableScreen::exit(state().screen); }
tableScreen::Screen& screen() { return state().screen; }
const stubModule::Log& tableLog() { return state().tableLog; }

const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        {"onUserEnterGameRoom", &onUserEnterGameRoom},
        {"onUserExitGameRoom", &onUserExitGameRoom},
        {"onStartGame", &onStartGame},
        {"onChangeGameOwner", &onChangeGameOwner},
        {"onUserGameReady", &onUserGameReady},
        {"onUserGameCancaleReady", &onUserGameCancaleReady},
        {"onGameEnd", &onGameEnd},
        {"onUserCall", &onUserCall},
        {"onGameTimeOut", &onGameTimeOut},
        {"onStartGameTimeout", &onStartGameTimeout},
        {"onResumeGame", &onResumeGame},
    };
    return table;
}

const std::vector<Received>& received() { return state().received; }

void reset() {
    GameState& s = state();
    tableScreen::reset(s.screen);
    s.received.clear();
    s.tableLog = {};
}

TAVO_RESET(reset);

}  // namespace scene::bigScreen::game
