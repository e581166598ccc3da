// The badge detail page: one badge at full size over its opener (picture, name, element, stars,
// level and bar, stats with the strengthening bonuses and their caps, limit breaks, skill and
// passive, description, worn equipment, and the lock that keeps a badge out of sales and material
// choices). Opened from a list it pages through the opener's list. Owns, while open, its root and
// tree, the record shown, the built pages' records, the opener and the back action; the lock set
// and its table outlive it (logic/userdata). The lists, team screens, role pages and the workshop
// open it; the opener is told through `onCloseBadgeInfo` when it closes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/kit.h"

namespace scene::badge_info {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

// The record an opener hands over, built fresh for each page. Fields the role pages leave out
// (`badgeExp`, `badgeBreakTime`, `badgeSkillLv`) are taken from `badgeInfo`.
struct PageInfo {
    std::int64_t badgeTid = 0;
    std::int64_t badgeExp = 0;
    Json badgeBreakTime;  // passed on to the level formula as received
    std::int64_t badgeSkillLv = 0;
    std::optional<std::int64_t> badgeId;  // an owned badge: lock and equipment
    std::int64_t index = 0;               // place in the opener's list, from 1
    Json badgeInfo = Json::object();      // the badge record the stats are read from
    std::optional<std::int64_t> roleTid;
    bool needPlayStrengEffect = false;
    std::int64_t oldBadgeExp = 0;
    std::int64_t oldBadgeSkillLv = 0;
    Json oldBadgeInfo = Json::object();
    std::int64_t successType = 1;
    bool isSkillChange = false;
    bool needPlayEvolutionEffect = false;
};
// Reads an opener's record (numbers or texts of whole numbers); a field that is absent or not a
// whole number takes its fallback (printed when it was present).
PageInfo pageInfoOf(const Json& record);

// What an opener offers: the record of the index-th entry of its current list (nothing below 1 or
// past the end), and the word that the page has closed.
struct Opener {
    std::function<std::optional<PageInfo>(std::int64_t index)> getBadgeInfoByIndex;
    std::function<void()> onCloseBadgeInfo;
};

// What a badge shows, worked out from its record and the tables (what the page draws).
struct Colour {
    int r = 255, g = 255, b = 255;
    bool operator==(const Colour&) const = default;
};
inline constexpr Colour kAtCap{255, 0, 0};
inline constexpr Colour kBelowCap{255, 244, 116};
struct Bonus {
    std::string text;  // "+12", or "-3" with its own sign
    Colour colour;
};
struct SkillLine {
    bool shown = false;
    std::string level;  // "Lv 3 name"
    std::string sp;     // "Sp  12"
    std::string description;
};
struct Shown {
    std::int64_t lv = 1;
    double percent = 0;
    std::int64_t hp = 0, atk = 0, def = 0;
    std::string name;
    std::string element;  // the element icon, "" for none
    std::string stars;    // "11100"
    std::string cap;      // "/80"
    bool breakPanel = false;
    std::int64_t breaks = 0;
    bool bonuses = false;  // the three bonus labels show
    Bonus atkAdd, defAdd, hpAdd;
    SkillLine skill;
    bool passive = false;
    std::string passiveName, passiveDescription;
    std::string describe;
};
// exp, skillLv and info as the page shows them (the old ones at the start of a playback).
Shown shownOf(std::int64_t tid, std::int64_t exp, std::int64_t skillLv, const Json& info);

// One built page: its record and its layout in the page view.
struct Page {
    PageInfo info;
    ui::WidgetPtr page;
};

struct State {
    NodePtr this_;  // the layout while open
    tool::WidgetDesc widget;
    NodePtr parent;
    Opener opener;
    bool isPage = false;
    bool isEquip = false;
    std::function<void()> callback;  // the back action
    std::int64_t shownBadgeId = 0;   // 0 when the record shown names no owned badge
    PageInfo shown;                  // the record shown
    Json openingRecord;              // as the opener handed it (the role page takes it on)
    std::vector<Page> pages;         // in page order
    bool panelsHidden = false;
    bool describeShown = false;
    bool equipChooseOpen = false;
    bool closing = false;                    // the exit effects run; every control is inert
    bool playback = false;                   // the record given at opening asks for a playback
    platform::engine::TimerHandle marquees[2] = {0, 0};  // skill, passive description
    double marqueeStart[2] = {0, 0};         // the texts' places before scrolling
    platform::engine::TimerHandle arrowTimer = 0;
    bool catcherOpen = false;     // a catcher of the playback is up
    bool strengFinished = false;  // the strengthening's finish has run (it runs once)
    // The strengthening's level climb: the level whose run the bar plays, the new level, the bar's
    // place and the end of this run and of the new level's run (per cent).
    platform::engine::TimerHandle climbTimer = 0;
    std::int64_t climbLevel = 0, climbTarget = 0;
    double climbPercent = 0, climbEnd = 0, climbLastEnd = 0;
    kit::Slot slot;  // a sub-screen opened by createSubWidget
};
State& state();
bool isOpen();

// Opens the page on parent at z 106 and returns its root; a page already open is exited first.
NodePtr create(const NodePtr& parent, const Json& record, Opener opener, bool isPage, bool isEquip,
               std::function<void()> callback = {}, bool onlyWidget = false);

// Closes at once without effects and tells the opener; nothing when no page is open.
void exit();

// Draws the record shown (again).
void showBadge();
// Release of the lock button: toggles the shown badge's lock when `BadgeList` holds it.
void onLock(const std::string& event);
// Release of the back button or the back key: the page closes, then the back action runs.
void onBack(const std::string& event);
// The panel switch: the skill and the description panel swap.
void onSwitch(const std::string& event);
// A tap on a picture: the panels slide off screen, or back (not while a playback was asked).
void onPicture();
// After each turn of the page view.
void onPageTurned();
// The role tab (no control of the layout is bound to it): without paging and with a `roleTid`
// above 0, the role page opens with the opening record and the page goes without telling the
// opener.
void onTab(const std::string& event);
// The equipment choice closed: the page shows again with the record's equipment re-read.
void onCloseEquipChoose();
// A sub-screen over the page's parent: with a module the page hides and the module opens (handed
// the team editor as its host, and info when given); without one the open sub-screen plays its
// exit, goes, and the page shows again.
void createSubWidget(::scene::sceneManager::SubWidgetModule* module,
                     std::optional<Json> info = std::nullopt);

void reset();

}  // namespace scene::badge_info
