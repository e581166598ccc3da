// The role page. Built so far: the charm panel's readings (progress, tip, which of the upgrade
// and breakthrough buttons it offers, the talent steps) and the upgrade's question. The page
// itself is still a stand-in: its opening records the badge page's record it was handed. Owns
// the log of those calls.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roleinfo {

::scene::stubModule::Log& log();

// Opens the page of the record's `roleTid` on parent; the record is the badge page's. The
// opener's onClose runs when it closes (here: when a test calls close).
void create(const platform::engine::NodePtr& parent, const Json& record,
            std::function<void()> onClose = {});
void close();

// What the charm panel shows: the bar's progress (capped at 1; below the level's base it stays
// negative), the tip under the bar, and the two buttons. The upgrade button is offered while the
// role's charm is below its limit and usable once the progress reaches 1; the breakthrough
// button while the limit is below the player's current charm.
struct charmReading {
    double progress = 0;
    std::string tip;
    bool upgradeShown = false;
    bool upgradeEnabled = false;
    bool breakthroughShown = false;
    bool operator==(const charmReading&) const = default;
};

// The player's own character from its charm experience (`countLv::getCharmLv`): progress within
// the level, "魅力:已达上限" at the last level; no buttons.
charmReading ownCharmReading(int64_t charmExp);

// A role recruited from another player: the role's own charm level, its limit (the other
// player's charm at the last breakthrough), the other player's current level, the intimacy with
// that player and the role's `fixRate` percentage on the next level's threshold.
charmReading recruitedCharmReading(int64_t roleLv, int64_t limitLv, int64_t playerLv, int64_t dear,
                                   double fixRate);

// The talent reading: a level and a progress. advanceTalent answers whether a talent step was
// reached (the level rose, or the progress entered a higher fifth), and then keeps the new
// reading; a lower reading leaves the kept one. The first reading after a page change is kept
// and reaches no step.
struct talentReading {
    int64_t level = 1;
    double progress = 0;
};
bool advanceTalent(std::optional<talentReading>& last, talentReading now);

// The upgrade's confirmation text for a role at roleLv with fixRate, or the alert text when the
// player's charm equals the role's ("魅力等级已同步") or the role is at the last level ("").
struct upgradeQuestion {
    bool confirm = false;  // false: text is an alert (or nothing, when empty)
    std::string text;
    bool operator==(const upgradeQuestion&) const = default;
};
upgradeQuestion upgradeQuestionOf(int64_t roleLv, int64_t playerLv, double fixRate);

void reset();

}  // namespace scene::roleinfo
