// The settings menu: a sub-screen of the main scene listing the player's own profile, the system
// settings, the invitation codes, the binding of a quick-login account, the contact popup and the
// log-out. It hosts sub-screens of its own in its place (system settings, binding, invitation
// screens): it hides while one shows and comes back when that one returns through
// createSubWidget without a module. Owns, while open, its root and the main scene's root that
// hosts it, its bound tree, its scroll list, its rows, the sub-screen shown and its listener and
// timers; the main scene opens and closes it, the home page's settings button and the store's
// bind path open it.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::setting {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/setting_list";
inline constexpr double kRowHeight = 135;
inline constexpr double kRowSlide = 640;       // a row's entrance starts this far to the left
inline constexpr double kRowStagger = 50;      // and this much further for each row before it
inline constexpr double kMoveSeconds = 0.3;
inline constexpr double kTitleBarDrop = 200;
inline constexpr double kAccountSwitchDelaySeconds = 0.8;
inline constexpr int kInviteStep = 17;  // OPEN_INVITECODE
inline constexpr const char* kLogoutText = "您确定登出账号？";
inline constexpr const char* kIcon = "HyBarIcon_01";
inline constexpr const char* kRefreshEvent = "REFRESH_SETTING_NUM";

// One row of the menu: its label and icon image names, its action, the unlock step it waits for,
// and, once built, its widget and whether a press may act.
struct Row {
    std::string name;
    std::string icon = kIcon;
    std::function<void()> handler;
    std::optional<int> openStep;
    ui::WidgetPtr widget;
    bool clickEnabled = true;
};
// The rows for the player and build of the moment, in menu order.
std::vector<Row> btnList();
// The image file of an image name.
std::string imageFile(const std::string& name);

// The menu's sub-screens by key: "sysetting", "bindUser", "invite", "code", "pushSetting" and
// "friend" (which names no module: null).
SubWidgetModule* widgetID(const std::string& key);

struct State {
    NodePtr this_;
    NodePtr thisParent;
    tool::WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<Row> rows;
    kit::Slot slot;  // the sub-screen shown in the menu's place
    int motion = 0;  // counts the entrances and exits started, so a stale entrance shows nothing
};
State& state();

// The record the main scene builds.
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
// Opens m in the menu's place, or returns to the menu without one.
void createSubWidget(SubWidgetModule* m);
// The role page and the profile card closed.
void onCloseRoleInfo();
void onClosePlayerInfo();
// The player's own profile as a role page record (index is not read).
Json getRoleInfoByIndex(int index = 1);
// The title bar and the back key: the home page.
void onBack();
const backList::backHandler& backHandler();

// The log-out after "您确定登出账号？" was confirmed.
void onLogout();

// Entries that no row reaches.
void onAchievement();
void onFriend();
void onPushSetting();
void onMessage();
// The world-chat lines not yet seen and the private lines not yet read, together.
int getNum();

void reset();

}  // namespace scene::setting
