// The team editor and the team check. The editor shows the player's teams 1 to 5 as pages of a
// page view, one at a time: four badge slots per team (a tap opens the badge chooser for the slot,
// a long press on a badge its detail page) and the blessing panel with the team's two blessing
// roles (their photos, wish skills and blessing buffs; a button opens the blessing role picker
// for a slot, a role's wish strip its wish-skill screen, its photo its profile card). Edits go
// into the team records of the player state at once and are sent when the editor closes, with
// the team shown last, which becomes the main team. The check mends a team record against what
// the player owns; the editor, the team confirmation and the co-op lobby run it before they show
// a team.
//
// Owns, while open, its root and bound tree, the pages and indicators by team number, the slot
// being chosen, the teams changed since opening (in the order of their first change), the child
// screen over it, its timers, listeners and picture waits and its back entry; `currentTeam` is
// set by an opener before opening and put back to 0 on close; the current blessing slot lasts
// for the run. The team hub and the arena host it; the dungeon lobby sets its two fields first.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_effect.h"

namespace scene::teamGroup2 {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/teamgroup2";
inline constexpr int kZOrder = 101;
inline constexpr int kShownTeams = 5;            // teams 1 to 5 have pages
inline constexpr int kSlots = 4;                 // badge slots of a team
inline constexpr std::int64_t kUsePosChoose = 1502;  // the unlock step of a slot's badge tap
inline constexpr const char* kEmptyHead = "tavo/Default/image.png";
inline constexpr double kTurnDelay = 0.05;       // a page turn takes effect this long after
inline constexpr double kTurnHandlerDelay = 0.1;  // the pages take turns this long after opening
inline constexpr double kStatsFade = 0.5;

// What an opener the editor does not know by its module hands as parentModule: how it closes the
// editor (its createSubWidget with no module). The team hub and the arena are known by their
// sub-screen modules.
struct Host {
    std::function<void()> createSubWidgetNone;
};

// One team's page: its indicator in the strip and its page of four slots.
struct PageEntry {
    ui::WidgetPtr page;
    ui::WidgetPtr team_list;
};

struct State {
    // Set by an opener before create (0: the main team); follows the page turns; 0 after exit.
    std::int64_t currentTeam = 0;
    bool multiBattleTeamEdit = false;  // set by the dungeon lobby; cleared by exit
    // The current blessing slot (1 or 2; 0 none): the one whose picker or wish-skill screen was
    // opened last. Lasts for the run.
    int currentRole = 0;

    std::array<PageEntry, kShownTeams + 1> pageList;  // by team number, 1 to 5
    std::optional<int> selectedTeamIndex;             // the slot whose badge is being chosen
    std::vector<std::int64_t> needUpdateTeam;         // changed teams, in order of first change
    kit::Slot slot;  // the child over the editor

    NodePtr this_;
    NodePtr parent;
    std::any parentModule;
    tool::WidgetDesc widget;
    std::shared_ptr<ui::PageView> pageView;
    bool turnsAttached = false;  // the page-turn handler is on
    // The long-press records of the slot heads, by team and slot.
    std::array<std::array<std::shared_ptr<tool::LongPressInfo>, kSlots + 1>, kShownTeams + 1>
        presses{};
    kit::ScreenLife life;  // timers, event listeners and the photo waits (`eventHash`)
};
State& state();
bool isOpen();

// The team record edited for a team number: the one `newTeamList` holds at this moment (a team
// it lacks, or holds as something other than a record, gets an empty record there).
Json& teamRecord(std::int64_t teamId);

// Builds the editor into parent for the opener; onlyWidget attaches the layout straight to it.
NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget = false);
void onEnter(std::function<void()> func = {});
// The exit effect; the layout hides and func runs when the top bar is out (at once when closed).
void onExit(std::function<void()> func = {});
// Sends the main team and every changed team, then releases everything.
void exit();
// With a module, opens it over the editor (with arg when given); with none, closes the open one.
void createSubWidget(::scene::sceneManager::SubWidgetModule* m,
                     std::optional<std::any> arg = std::nullopt);
// The back button and the back key ("releaseUp"): the opener closes the editor.
void onBack(const std::string& event);
void onGuide(const std::string& event);

// The controls' actions.
void chooseBadge(int slot);                    // the badge chooser for a slot of the shown team
void chooseRole(int blessingSlot);             // the blessing role picker for a blessing slot
void openWishSkill(int blessingSlot);          // the wish-skill screen of a blessing role
void openBadgeCard(std::int64_t teamId, int slot);  // the detail page of a slot's badge
void openRoleCard(int blessingSlot);           // the profile card of a blessing role
void scrollToTeam(std::int64_t teamId);        // an indicator's release

// The answers of the children.
void onBadgeChosen(const Json& picked);  // "BADGE_CHOOSE_CLIKE"
void onRolePicked(const Json& role);     // "UPDATE_LEADER_OF_CURRENT_PAGE"
void onWishSkillClosed(const Json& role);  // "UPDATE_STONE_LIST"

// The records of the cards the editor opens: a held role's or the player's own profile record
// (null for any other id), and an owned badge's detail record (null for 0 or a badge not owned).
Json getRoleInfoByIndex(std::int64_t charId);
Json getBadgeInfo(std::int64_t badgeId);
// The badge card or the badge chooser has closed: the editor shows again and takes touches.
void onCloseBadgeInfo();

// The team check on a team record, in place. A badge slot that is not a whole number, or names a
// badge the player does not hold or one that may not stand in a team, becomes 0; so does a stone
// entry that is not a whole number or names a stone the player does not own. A team left without a
// badge takes the first team badge the player holds in slot 1. Any of these marks the team, and a
// marked team is sent at once (`updateTeam` with the team number, the badge list and the blessing
// roles as held), so the server never keeps a team the client would not show. The blessing roles
// and the fatigue role are left alone. A record that is not an object or has no badge list is left
// as it is. Answers whether the team was marked.
bool checkTeamListLegal(std::int64_t teamId, Json& team);
// The same on the record `newTeamList` holds for the team; false, with nothing done, when it holds
// none.
bool checkTeamListLegal(std::int64_t teamId);

// The sub-screen module its openers host: create(parent, opener, {onlyWidget}).
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::teamGroup2
