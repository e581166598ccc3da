// The team-dungeon creation wizard: three pages on which a future table owner chooses the table's
// settings (team type, the level limit and password, join type), after which the room opens the
// lobby in its creating state with them. Nothing is sent to the server on the way; every
// combination is accepted. Also what the lobby reuses: the level text and list, the password
// field and the header with the diamonds, crystals, the four battle-point marks and their refill.
//
// Owns, while created, its root and tree, the working copy of the settings (the defaults at each
// opening), the page shown, the password field and the listeners (ScreenLife); runs the battle-point
// ticker from create to exit. A sub-screen of the room scene's game page: the room opens it from its
// dungeon button (createMultiBattleRoom) and calls exit when something replaces it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "logic/multiBattle.h"
#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "scene/tool.h"

namespace scene::multiBattle::createRoom {

inline constexpr const char* kLayout = "tavo/multi_battle_create_room";
inline constexpr int kPages = 3;
inline constexpr int kPasswordLength = 6;
inline constexpr std::int64_t kLevelLimits[] = {0, 15, 30, 45, 60};
inline constexpr std::int64_t kRefillUseId = 11;

// The wizard's root, unattached (the room puts it on its game page).
platform::engine::NodePtr create();
void exit();
bool isOpen();

const logic::multiBattle::Setting& multiBattleSetting();
int currentPage();
const tool::WidgetDesc& widget();
// The password field while created.
std::shared_ptr<platform::engine::ui::EditBox> passwordField();

// ---- Shared with the lobby ----------------------------------------------------------------------

// "无限制" for 0, else "Lv." + n + "及以上".
std::string levelText(std::int64_t lvLimit);
// "无密码" for none; a password shows one '*' per character.
std::string passwordText(const std::string& psw);
// Fills the list with one row per level limit; a tap on a row hands its value to chosen and hides
// and empties the list.
void showLevelList(const platform::engine::ui::WidgetPtr& list,
                   std::function<void(std::int64_t lvLimit)> chosen);
// An invisible one-line field over the password text (at most six characters, the e-mail keyboard
// with a Done key, masked); a tap on the text opens the keyboard; every event of the field hands
// its text to changed.
std::shared_ptr<platform::engine::ui::EditBox> attachPasswordField(
    const platform::engine::ui::WidgetPtr& text, std::function<void(const std::string&)> changed);
// The header's widget tree (`header` with the labels, the marks and the refill button).
tool::WidgetDesc headerTree();
// The header: the diamonds and crystals, and the first multiBattleCnt marks `p1`-`p4` lit.
void drawHeader(const tool::WidgetDesc& tree);
// The marks' box: the time to the next point by the device clock; nothing at four points.
void tapMarks();
// The refill's spending dialog; confirming sends buyMultiBattleCnt. Nothing at four points.
void tapRefill();
// "HH:MM:SS后恢复1点战斗点，每3小时恢复一点" for the seconds until the next point.
std::string nextPointText(double seconds);

void reset();

}  // namespace scene::multiBattle::createRoom
