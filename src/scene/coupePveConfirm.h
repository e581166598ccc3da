// The co-op lobby: the sub-screen in which two players pair up for a two-player battle on one
// campaign point. The host invites a friend (or, in the room's guide, the room), the guest accepts
// in the invitation popup and declares ready, the host starts; one screen serves both sides
// (`mine`). Its lower half is the team panel: the four badge slots and the two role columns, the
// own co-op team (team 8) while alone, the server's pairing record while paired.
//
// Owns its root and tree while open, its listeners and timers (ScreenLife), the sub-screen shown
// in its place and the back handler; the module fields `questId`, `mine` and `isCoupe` live for
// the run (the openers set them before create). Opened by team confirmation's host (the point
// list) or by the co-op handler for the guest; closed by its own back, the room, the hub and the
// co-op handler at the battle start.
#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::coupePveConfirm {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr std::int64_t kCoupeTeam = 8;
inline constexpr std::int64_t kSecondPveFinish = 6;       // SECOND_PVE_FINISH
inline constexpr std::int64_t kSecondPveInviteBtn = 611;  // SECOND_PVE_INVITE_BTN
inline constexpr std::int64_t kSecondPveAfterInvite = 612;  // SECOND_PVE_AFTERINVITE_DIALOG
inline constexpr const char* kPreparing = "准备中";
inline constexpr const char* kReadyText = "准备完毕";
inline constexpr const char* kNotInvited = "未邀请";
inline constexpr const char* kBackQuestion = "双人战斗正在进行中，确认取消并退出战斗？";
inline constexpr const char* kStyleQuestion =
    "双人战斗正在进行中，切换战斗模式将会自动退出双人战斗，确认退出战斗？";

struct State {
    Json questId;          // the point of the battle; kept when the lobby closes
    bool mine = true;      // the player is the host; true again whenever the lobby closes
    bool isCoupe = false;  // paired (or invitation out): leaving asks, closing cancels
    bool open = false;     // the lobby is shown (`this`)
    Json inviteData;       // the friend just invited (`charId`, `charName`); null for the guide's

    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any host;  // the host module as given to create
    bool onlyWidget = false;
    double sizeAdd2 = 0;
    kit::Slot slot;  // the sub-screen shown in the lobby's place
    std::string lbTime;  // the last text of the stamina timer
    int selectedTeamIndex = 0;  // the slot whose badge is being chosen (1 to 4)
};
State& state();
bool isOpen();

// The sub-screen module its hosts build: create(parent, host, {onlyWidget, sizeAdd2}).
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& host = {},
               std::optional<bool> onlyWidget = std::nullopt,
               std::optional<double> sizeAdd2 = std::nullopt);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func);
// Closes the lobby (also while closed: it then only resets the fields); sends `cancelCoupePve`
// while paired.
void exit();
void createSubWidget(SubWidgetModule* m, bool noEffect = false,
                     std::optional<std::any> arg = std::nullopt);
void setTouchEnabled(bool flag);
// The return callbacks of the badge chooser and the role card: the lobby shows again under the
// hub's top panel.
void onCloseBadgeInfo();
void onCloseRoleInfo();

// The controls' actions.
void onBack();
void onInvite();
void onStart();
void onReady();
void onNotReady();
void onStyle();

// The flows the co-op events drive (each does nothing while the lobby is closed).
void onInviteFriend(const Json& friendRecord);
void onInviteSucceed();
void onReposeCoupeBattle(const Json& answer);
void onEnterReadyCoupe();
void onReposeSucceed();
void onReadyCoupe(const Json& status);
void onCancelCoupe();
void onChangeActive();
void timeStringChange(const std::string& text);
void onOpenFunctionChange();

// The role card's record of a character: the player's own, a recruited role's, or another
// player's (only the id, the card asks for the summary).
Json roleCardRecord(std::int64_t charId);

// The team panel: the own team 8 while alone, both sides from `coupeData` while paired.
void showMyTeam();
void showTeam();

void reset();

}  // namespace scene::coupePveConfirm
