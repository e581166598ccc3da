// The older badge detail page: the detail page in its second form (an info block and a scrolling
// area with both skills and the description, a role button, no equipment slots, no passive, no
// sliding panels). It takes the detail page's record and opener, pages through the opener's list,
// plays the strengthening and awakening results and keeps the per-player lock. Owns, while open,
// its root and tree, the record shown, the built pages, the opener and the back action; the lock
// set and its table outlive it (logic/userdata). No screen opens it today.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/badge_info.h"
#include "scene/kit.h"

namespace scene::badgeinfo {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

// What one skill block shows.
struct SkillBlock {
    bool shown = false;
    bool grey = false;  // the second skill while it sleeps (138, 138, 138)
    std::string name, lv, desc, cost;
};
// The two skill blocks of a template at a skill level: the first skill up to its cap, the second
// counting on from the first's cap (its cost adds the first's).
struct SkillBlocks {
    SkillBlock first, second;
};
SkillBlocks skillBlocksOf(std::int64_t tid, std::int64_t skillLv);

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    badge_info::Opener opener;
    bool isPage = false;
    bool onlyWidget = false;
    std::function<void()> callback;  // the back action
    std::int64_t shownBadgeId = 0;
    badge_info::PageInfo shown;
    Json openingRecord;
    std::vector<badge_info::Page> pages;
    bool closing = false;
    bool playback = false;
    bool catcherOpen = false;
    bool strengFinished = false;
    platform::engine::TimerHandle arrowTimer = 0;
    platform::engine::TimerHandle climbTimer = 0;
    std::int64_t climbLevel = 0, climbTarget = 0;
    double climbPercent = 0, climbEnd = 0, climbLastEnd = 0;
};
State& state();
bool isOpen();

// Opens the page on parent at z 106 and returns its root (the detail page's arguments without
// `isEquip`: the fifth is the back action); a page already open is exited first.
NodePtr create(const NodePtr& parent, const Json& record, badge_info::Opener opener, bool isPage,
               std::function<void()> callback = {}, bool onlyWidget = false);
// Closes at once without effects and tells the opener; nothing when no page is open.
void exit();

void showBadge();
void onLock(const std::string& event);
void onBack(const std::string& event);
// The role button: with paging it does nothing; without, a `roleTid` above 0 opens the role page
// with the opening record and the page goes without telling the opener.
void onTab(const std::string& event);
void onPageTurned();

void reset();

}  // namespace scene::badgeinfo
