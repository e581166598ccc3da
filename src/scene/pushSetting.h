// The notification switches: which kinds of notification the game server sends the player
// (system messages, private-chat, gift and follow reminders). The server keeps the choice
// (`pushSwitch` of the character record); this unit holds the rule that turns it into the four
// switches and the text that sends them back (`setPushSwitch`), which the system settings screen
// uses too, and the switch screen itself ("tavo/pushSetting"), a sub-screen of the settings menu
// that sends the switches whenever it closes. Owns, while open, the screen's root, its bound tree,
// its list and its rows; the settings menu opens and closes it (no row of the menu leads to it).
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::pushSetting {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/pushSetting";
inline constexpr double kRowHeight = 80;
inline constexpr double kListSlide = 400;  // the background and the list
inline constexpr double kBackSlide = 200;  // the back button
inline constexpr double kMoveSeconds = 0.2;

// The switches in list order; types 2, 3 and 4 are the numbers of the message kinds they govern.
struct SwitchType {
    int type;
    const char* label;
};
inline constexpr SwitchType kSwitches[] = {
    {0, "系统消息"}, {2, "私聊提醒"}, {3, "馈赠提醒"}, {4, "关注提醒"}};

// A switch as a screen shows it: its type and its check box.
struct SwitchRow {
    int type = 0;
    std::shared_ptr<ui::CheckBox> box;
};

// Whether the switch of a type is on in the server's record: every switch is on while the record
// is absent, empty or not a map of switch types to truth values; otherwise a switch is on when
// the entry whose key reads as its type is true, and off when there is none.
bool switchOn(const Json& pushSwitch, int type);
// The four switches of the player's record in list order, each row made by addRow with the
// switch's label and whether it is on.
using AddRow = std::function<std::shared_ptr<ui::CheckBox>(const std::string& label, bool on)>;
std::vector<SwitchRow> switchRows(const AddRow& addRow);
// The text sent with setPushSwitch: "type,true" or "type,false" per row, as its box stands, joined
// by ";".
std::string pushSwitchList(const std::vector<SwitchRow>& rows);

// Sends the switches as their boxes stand (on every close of a screen that shows them, changed or
// not: the server keeps them).
void sendSwitches(const std::vector<SwitchRow>& rows);
// The back of a settings sub-screen: the menu comes back (and closes the sub-screen), and the
// sub-screen's back handler leaves the stack.
void backToMenu(const backList::backHandler& handler);

// The movements the settings sub-screens share: each part slides in from its distance to the left
// (easing out) or out by it (easing in) in 0.2 s, the last part named carrying the end: the root
// shows once that part is in, or hides once it is out, and then func runs. A part that recovers
// goes back to its place once out.
struct Slide {
    const char* path;
    double distance;
    bool recovers = true;
};
void slideIn(const tool::WidgetDesc& tree, const NodePtr& root, const std::vector<Slide>& parts,
             std::function<void()> func);
void slideOut(const tool::WidgetDesc& tree, const NodePtr& root, const std::vector<Slide>& parts,
              std::function<void()> func);

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    std::any parentModule;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<SwitchRow> switches;
};
State& state();

// The record the settings menu builds.
sceneManager::SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
// Sends the switches as they stand, changed or not, and closes.
void exit();
// The back button and the back key: back to the menu, which then closes this screen.
void onBack();
const backList::backHandler& backHandler();

void reset();

}  // namespace scene::pushSetting
