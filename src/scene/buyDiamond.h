// The diamond store, in its stand-in form: `create` opens an empty store popup over the running
// scene at z 20 and records the call; closing it runs `onExitCallBack` once and clears it (the
// battle's lose panel sets it to reopen itself). The store's product list and purchase are not
// built. Owns the open popup, the hook and the record of calls.
#pragma once
#include <functional>
#include <optional>

#include "platform/engine/node.h"

namespace scene::buyDiamond {

inline constexpr int kZOrder = 20;

// bCharId: the room owner to credit, none or 0 for nobody.
void create(std::optional<long long> bCharId = std::nullopt);
void exit();

struct State {
    std::function<void()> onExitCallBack;
    int opened = 0;  // creates so far
    std::optional<long long> lastCharId;
};
State& state();
platform::engine::NodePtr this_();

void reset();

}  // namespace scene::buyDiamond
