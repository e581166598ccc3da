// The battle screen's panels of the two teams: the fighters put on their slots (with their HP and
// SP bars and the attackers' number offsets), the full-SP animation, the trail follower, the
// goddess panels (masked heads, magic-point bars, the long-press tip of their blessings), the
// skill panel through which the player casts a fighter's skill (with its three-step tutorial),
// the tap on the burst gauge, the handlers of the magic-point display, goddess skill effects and
// the potion, the round hooks, and the fighter icon strip (which no battle fills). Owns the panel
// state: the open panel's fighter, the tutorial's pointed slot and texts, the magic-point records
// and goddess heads of each team, the icon records; it belongs to one battle screen (a new
// screen's generation starts it afresh) and the trail timer runs in the battle's timer group.
// The battle set-up calls the set-up functions; touches and the command player call the rest;
// moves go to the engine through the screen's netValidator.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/role.h"
#include "scene/battle/scene.h"

namespace battle::scene {

// A team's magic-point record of one goddess: the points, the maximum, the value last drawn.
struct MagicPoint {
    double point = 0;
    double maxPoint = 0;
    std::optional<double> oldPoint;
};

// A goddess's head on a panel: the masked picture and its additive glow copy.
struct GoddessHead {
    NodePtr sprite, sprite2;
};

// One team's goddess panel.
struct TeamPanel {
    NodePtr widgetList;                  // the panel root; none until bound
    std::optional<MagicPoint> self, slave;  // absent in every battle mode of this client
    std::array<GoddessHead, 2> heads;
    std::array<platform::engine::ActionPtr, 2> pulse;  // the glow's endless pulse
};

// A fighter icon of the strip (never filled by a battle of this client).
struct IconRecord {
    NodePtr parent, image, hpBar;
    int iconPos = 0;  // 1 to 4
    int slot = 0;
    platform::engine::Vec2 home;
};

struct PanelState {
    std::uint64_t generation = 0;
    std::array<TeamPanel, 2> teams;  // team 1, team 2
    int64_t skillStartId = 0;        // the fighter whose skill panel is open
    int spMaxManualFlag = 0;         // the slot the tutorial points at; 0 none
    std::optional<std::array<std::string, 3>> spMaxTips;
    NodePtr skillArmature;           // a preview node; never created
    int tutorialStep = 0;            // the tutorial tip on screen; 0 none
    std::vector<Json> tutorialShown; // the tip records handed to the guide, in order
    platform::engine::TimerHandle streakSuc = 0;
    int actions = 0;                 // endAction's private count
    std::map<int, IconRecord> RoleIcon;
    platform::engine::NodeWeak tinted;                 // the icon a dragged icon would land on
};
PanelState& panelState();

inline constexpr double playerSkillPercent = 85;

// ---- Fighters -----------------------------------------------------------------------------------

void initSelfPlayer();
void initOppoPlayer();
void refreshSelfPlayer();
void clearOppoPlayer();
void initBuffIcon();
void initStreak();
void stopStreak();
// No skill preview and no fighter's skill panel chosen (the screen's creation).
void clearSkillChoice();
// The home slot of the battleRole in screen-root coordinates.
platform::engine::Vec2 getRoleWorldPos(int64_t roleid);

// ---- Goddess panels -----------------------------------------------------------------------------

void initPlayerSkill(int64_t teamId, const NodePtr& widgetList, bool oppo = false);
void checkUserImage(int64_t teamId, const NodePtr& parent, double scale, int64_t realCharId,
                    int index, bool main);
void addRoleImageSprite(int64_t teamId, const NodePtr& parent, const std::string& path,
                        int index, double scale);
void showSkillInfo2(bool oppo, platform::engine::Vec2 pos, platform::engine::Vec2 offset,
                    const std::vector<role::skillLine>& nameList);
void hideSkillInfo();
void updatePlayerSkillPoint(int64_t teamId, bool main, std::optional<double> newPoint);
void addPlayerSkillPoint(int64_t teamId, bool main, double add);
// Both teams' goddess bars from their records (what the resetSkillPoint command plays; the
// collect effect of magic points calls it after its last orb).
void redrawAllSkillPoints();

// ---- Skill panel and touches --------------------------------------------------------------------

void skillPanelStatus(bool show);
void iconTouched(const std::string& event, int64_t roleId, bool autoPlay = false,
                 std::optional<int64_t> skillId = std::nullopt);
void onSwapCnt(const TouchArgs& args);
void onMainSkill(const TouchArgs& args);
void onSlaveSkill(const TouchArgs& args);
// The guide's tip of the skill panel's tutorial closed: the chain's next step.
void spMaxTipClosed();
// Stops every head-image listener of the screen and forgets them.
void cleanEvent();

// ---- Command handlers ---------------------------------------------------------------------------

view::Answer addMp(view::PlayState& play, view::ViewCommand& command);
view::Answer resetSkillPoint(view::PlayState& play, view::ViewCommand& command);
view::Answer playerSkillStart(view::PlayState& play, view::ViewCommand& command);
view::Answer selfPlayerSkillEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer drugEffect(view::PlayState& play, view::ViewCommand& command);
// The second gold burst (nothing calls it: the gold command is the drops' screen's): 20 coins burst
// from the field's centre and fly to the gold icon, each adding one gold; after 0.6 s the sum of
// 20 rises into the counter and play goes on.
view::Answer goldBurstEffect(view::PlayState& play, view::ViewCommand& command);

// ---- Round hooks (no effect or no caller) -------------------------------------------------------

void startBtnEnable(bool flag = true, bool refresh = false);
void EndOfRound();
void endAction();
void clearRoundInfo();
void setRefreshNum(int cnt);
void tagNextAction(std::size_t max);

// ---- The fighter icon strip (no battle mode calls initIcon: it stays hidden) --------------------

// With pvp: own icons 1-3 and opposing icons 11-13 become copies of `role_icon_tmp` in their
// holders, with the fighter's picture, element mark and HP percent (own ones also the quality
// frame, and their SP part opens the skill panel), grey for a fighter without HP. Without pvp
// nothing. The owner's head is not drawn: the template has no place for it.
void initIcon(bool pvp);
int getMoveToPos(const IconRecord& info, double diffx, double diffy);
void moveIcon(IconRecord& info, double diffx, double diffy);
bool swapCurrent(IconRecord& info, double diffx, double diffy);
void twinkle(const NodePtr& bar);
void setTargetHp(const NodePtr& img, double from, double to, int factions,
                 const std::string& name);

}  // namespace battle::scene
