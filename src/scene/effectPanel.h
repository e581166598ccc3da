// The full-screen celebration that follows a reward: a badge created, evolved, drawn or
// strengthened, a role recruited, a piece of equipment composed, and an invisible tap catcher that
// lets a screen's own animation be skipped. The screen sets the inputs its variant reads, calls
// create with the variant and a callback, and goes on in the callback when the player taps the
// finished celebration away (variants 2 and 5 end by themselves). One panel at a time, on the
// running root at z 20. The panel holds its layer weakly: every step is an action on its nodes or a
// timer of its own group, so a panel whose scene went away runs nothing later.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"

namespace scene::effectPanel {

using platform::engine::NodePtr;

// What variant 3 shows of the recruited player.
struct PlayerInfo {
    std::int64_t charId = 0;
    std::string charName;
    std::int64_t charmExp = 0;
    std::optional<std::string> sign;
};

// The inputs a screen sets before create; all but playerInfo keep their values after a close.
struct effectPanelInput {
    std::int64_t badgeTmpId = 0;              // variants 1, 2, 4, 5
    std::vector<std::int64_t> materialList;   // variants 2, 5: the badges consumed
    std::optional<PlayerInfo> playerInfo;     // variant 3
    std::int64_t equipTmpId = 0;              // variant 6
};
effectPanelInput& input();

// Opens variant id (0..6) and answers its layer; null when no top-level scene runs or the id is
// unknown. An open panel is closed first, without its callback.
NodePtr create(int id, std::function<void()> callback = {}, std::any parentModule = {},
               bool isHideTitle = false);
// Closes the open panel without its callback; nothing when none is open.
void exit();

// ---- reading the panel (screens' tests) ----
NodePtr layer();  // null when closed
NodePtr stage();  // `anim1` of the open panel
bool tapGateOpen();
// The greeting of variant 3 when the player has no signature.
std::string greeting(const std::string& charName);

void reset();

}  // namespace scene::effectPanel
