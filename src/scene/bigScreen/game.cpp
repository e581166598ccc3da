#include "scene/bigScreen/game.h"
#include "platform/resets.h"

namespace scene::bigScreen::game {
namespace {

struct GameState {
    std::vector<Received> received;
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

void setData(const Json& table) { receive("data", {table}); }
void refresh() { receive("refresh", {}); }
void setSelfInfo(const Json& selfInfo) { receive("selfInfo", {selfInfo}); }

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

void reset() { state() = GameState{}; }

TAVO_RESET(reset);

}  // namespace scene::bigScreen::game
