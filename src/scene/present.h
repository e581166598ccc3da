// The gift panel, as a stand-in until it is built: a sub-screen module whose hooks only record
// their calls, and the character that receives the gifts, which the opener sets before opening
// it. The profile card hosts it. Owns the module, its log and the receiver.
#pragma once
#include <cstdint>
#include <optional>

#include "scene/sceneManager.h"
#include "scene/stubModule.h"

namespace scene::present {

struct State {
    std::optional<std::int64_t> charId;  // who receives the gifts
};
State& state();
::scene::stubModule::Log& log();
sceneManager::SubWidgetModule& module();

// The send button's state after the gift overlay took an entry or closed (nothing yet).
void refreshPresentBtnState();

void reset();

}  // namespace scene::present
