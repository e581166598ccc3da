// The announcement ticker, in its minimal form: the pinned text it shows next
// (`Announce.showList`), the five newest pinned lines, and the once-a-second countdown of the
// queued system notices
// (`sysQueue`) that drops each notice when its display time has run out. Owns the pinned text and
// the countdown's timer. The chat and system handlers drive it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"
#include "platform/json.h"

namespace scene::announce {

inline constexpr std::size_t kTopCount = 5;
inline constexpr double kOutTimeStepMs = 1'000;

struct Announce {
    std::string showList;  // the pinned text the ticker shows next
    std::optional<platform::engine::TimerHandle> sysTimer;
};
const Announce& state();
void setShowList(const std::string& text);

// A new list of the last five entries, the last one first.
std::vector<Json> onTopFive(const std::vector<Json>& list);

// Runs the countdown of userdata.sysQueue once at once and then every second, replacing one that
// runs: a notice whose `outTime` is 0 or below (or not a number) is removed, the others lose 1,000.
void updateSysByTime();
// One second of the countdown.
void countDownOnce();

// The ticker's view over a screen's root: opened by create, placed by setAnnouncePositionY and
// stopped by stopAnnounce. The view is not built yet; these keep only the screen it stands on.
void create(const platform::engine::NodePtr& parent);
void setAnnouncePositionY(double y);
void stopAnnounce();
// The root the ticker was opened on and not stopped since (none: closed).
platform::engine::NodePtr tickerParent();

void reset();

}  // namespace scene::announce
