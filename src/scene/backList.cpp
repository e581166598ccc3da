#include "scene/backList.h"
#include "platform/resets.h"

#include <algorithm>

#include "client/bridge.h"
#include "common/system/core.h"
#include "logic/init.h"

namespace scene::backList {
namespace {

namespace core = common::system::core;

std::vector<backHandler>& stack() {
    static std::vector<backHandler> s;
    return s;
}

}  // namespace

const std::vector<backHandler>& _list() { return stack(); }

void setBackScene(const backHandler& handler, bool reset) {
    if (reset) stack().clear();
    if (!handler) {
        // Clearing the stack with no handler is how a screen empties it; only a push of nothing
        // is a mistake worth a line.
        if (!reset) core::print("setBackScene: no handler given");
        return;
    }
    if (std::find(stack().begin(), stack().end(), handler) != stack().end()) {
        core::print("setBackScene: the handler is already on the back stack");
        return;
    }
    stack().push_back(handler);
}

void removeList(const backHandler& handler) {
    auto found = std::find(stack().begin(), stack().end(), handler);
    if (found != stack().end()) stack().erase(found);
}

void goBackScene() {
    if (stack().empty()) {
        goExitGame();
        return;
    }
    // A copy: the handler usually takes itself off the stack while it runs.
    const backHandler top = stack().back();
    core::xpcall([&] { (*top)(TouchArgs{"releaseUp", std::nullopt, nullptr, {}}); });
}

void goExitGame() { bridge::quit(); }

void install() { handler::init::hooks().onBack = goBackScene; }

void reset() { stack().clear(); }

TAVO_RESET(reset);

}  // namespace scene::backList
