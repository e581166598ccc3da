// The arena hub: a sub-screen of the main scene that shows the player's main team with its badges,
// the selected blessing role with its wishes and buff, and the player's arena rank and record, and
// from which the player asks the server for an opponent. It hosts its own sub-screens (the
// opponent confirmation, the boards, the team editor, the reward list) in its place. Also the
// reading of one side of an arena pairing as the server sends it. Owns its root and trees while
// open, the team copy, the selected role, the open sub-screen and its listeners; the main scene's
// table opens it, the pairing handler hands it each pairing.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/kit.h"

namespace scene::arena {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// The unlock step of the start button.
inline constexpr int kArenaJoinBtn = 2403;  // ARENA_JOIN_BTN
// The tab bar's height below the hub's layout.
inline constexpr double kBottomEmptyHeight = 150;

// One side of an arena pairing. The fields the screens read, each checked once here: a number
// field that is not a whole number reads 0, a name that is not a text reads none. `record` keeps
// the side as received (every other field carried unchanged).
struct PlayerSide {
    Json record = Json::object();
    std::int64_t charId = 0;
    std::optional<std::string> charName;
    std::int64_t activeExp = 0;
    std::int64_t pvpExp = 0;
    std::int64_t pvpWin = 0;
    std::int64_t pvpLose = 0;
};
PlayerSide readSide(const Json& side);

// The hub's arena record: the rank title, "12胜 3败", the experience itself, "升级所需" with what
// the next rank still needs (0 at the last rank) and the bar's percent (full at the last rank).
struct ArenaRecord {
    std::string name;
    std::string winlose;
    std::string pvpCnt;
    std::string needCnt;
    double percent = 0;
};
ArenaRecord arenaRecord(std::int64_t pvpExp, std::int64_t pvpWin, std::int64_t pvpLose);

// The record the badge detail page takes for an owned badge; none for id 0 or a badge not owned.
std::optional<Json> getBadgeInfo(std::int64_t badgeId);
// The record the role card takes for a character id: the player's own or a recruited role's;
// none for any other id.
std::optional<Json> getRoleInfoByIndex(std::int64_t id);

struct State {
    NodePtr this_;                          // the hub's layout while open
    NodePtr bottom;                         // the tab bar
    tool::WidgetDesc widget, bottomWidget;
    NodePtr parent;                         // the main scene's root it is built on
    std::any parentModule;
    Json team;                              // a copy of the main team (null when closed)
    int selectedRole = 1;                   // the blessing role, 1 or 2
    kit::Slot slot;                         // the sub-screen open in the hub's place
    std::string tab = "battle";             // the tab bar's current tab
    std::vector<platform::engine::ui::WidgetPtr> badgeCells;  // the cells drawn for the team
    platform::engine::Vec2 panelRest, topRest;  // where the main panel and the top bar rest
};
State& state();
bool isOpen();

// The slides the arena's screens share: `node` comes in from 640 px left of `rest` in 0.3 s, or
// leaves by 640 px to the left from `rest`; then `done` runs while `screen()` still stands (on the
// way out the screen's root is hidden first).
void slideIn(const platform::engine::ui::WidgetPtr& node, platform::engine::Vec2 rest,
             std::function<NodePtr()> screen, std::function<void()> done);
void slideOut(const platform::engine::ui::WidgetPtr& node, platform::engine::Vec2 rest,
              std::function<NodePtr()> screen, std::function<void()> done);

// The hub's own table: "arenaConfirm", "arenaRankList", "teamGroup", "arenaRewardList".
SubWidgetModule* widgetID(const std::string& key);
// The sub-screen module the main scene's table builds.
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);
void exit();

// Draws the main team's badges into their slots, the selected role's photo and its panel.
void addTeamMember();
// The selected role's open wish slots and its buff's name.
void onChangeEquipSkill();
// The role card and the badge page closed: the hub shows again.
void onCloseRoleInfo();
void onCloseBadgeInfo();

// Opens sub-screen m in the hub's place; with none, returns to the hub.
void createSubWidget(SubWidgetModule* m);

// The tab bar: every tab bright and touchable but the current one.
void setTab(const std::string& tab);
// Blessing role 1 or 2: its button dimmed and untouchable, the other bright and touchable.
void selectRole(int index);

// A pairing arrived: the player's and the opponent's side and the opponent's tier.
void onGetRandomBattleSucceed(const Json& self, const Json& opponent, const Json& lv);
// The server refused the pairing request (its handler shows the text): the start button and the
// confirmation's buttons take taps again.
void onGetRandomBattleFailed();

// A pairing request waits for its answer (the screen's request record).
bool pairingWaits();

void reset();

}  // namespace scene::arena
