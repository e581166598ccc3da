// The friend list: a sub-screen of the social menu showing the players with whom the follow is
// mutual (`friendList` of the player state, as the server last sent it), one row each with level,
// charm grade, intimacy, arena rank, last login, online and live-stream state and a masked head,
// and a strip with the friend count against the friend limit. A row opens the private chat, a
// head the role page. The live state comes from the login server's anchor list, asked once per
// opening. The follow list is built on the same rows (the row pieces here are shared).
//
// Owns, while open, its root and bound tree, its scroll list and rows, the head-picture waits, the
// anchor entries and their request, the count listener, the sub-screen slot and its back action.
// The social menu opens and closes it.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logic/followRows.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/kit_screen.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::friendList {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/friend_list";
inline constexpr double kRowHeight = 150;
inline constexpr double kMoveSeconds = 0.3;
inline constexpr double kRowSlide = 640;
inline constexpr double kRowStagger = 50;
inline constexpr double kBarDrop = -400;
inline constexpr double kStripSlide = 640;
inline constexpr double kHeadSize = 103;
inline constexpr const char* kHeadMask = "tvUI/mask.png";
inline constexpr const char* kLiveQuery = "?type=12";
inline constexpr const char* kOnline = "在线";
inline constexpr const char* kOffline = "离线";
inline constexpr const char* kLive = "直播中";
inline constexpr const char* kCountEvent = "ON_ADD_FRIEND_CNT_SUCCESS";
inline constexpr std::int64_t kPlacesPriceRow = 4;  // the `consume` row of friend places

// ---- The row pieces the friend and the follow list share ------------------------------------------

// "上次登录：" + the largest whole unit since the last login (milliseconds) + "前".
std::string lastLoginText(std::int64_t lastLoginMillis);
// The charm atlas text of a charm experience: the level less 1 for levels 1 to 8 (the glyphs "F"
// to "SS"); "" for a level outside (printed).
std::string charmGlyph(std::int64_t charmExp);
// The arena rank's name for an arena experience; "" (printed) without its row.
std::string pvpName(std::int64_t pvpExp);
// Writes a row's common fields: `btn_name`, `lv` with `image_lv`, `quality_img`, `label_4`,
// `label_3`, `pvpLevel`, and hides `badge_icon`.
void fillRow(const ui::WidgetPtr& row, const logic::followRows::followEntry& entry);
// A row of either list: the entry read, the record as kept in the list, and the row's widget.
struct Row {
    logic::followRows::followEntry data;
    Json record;
    std::int64_t id = 0;
    ui::WidgetPtr widget;
};
// The rows of a list map, one per entry that reads, in the map's order.
std::vector<Row> rowsOf(const std::map<std::int64_t, Json>& list);
// Takes the first row of that player out of the rows and the scroll list.
void removeRow(std::vector<Row>& rows, widget::scrollList::ScrollList* list, std::int64_t charId);

// Whether an anchor entry says the player charId is live: its first element reads as that id and
// its third as 1 (a number or a text of one).
bool isLive(const Json& entry, std::int64_t charId);
// The anchor reply: the entries of a JSON object with `errCode` 0 and a `list`; entries that are not
// lists are left out. Nothing for a body that is not such an object.
std::optional<std::vector<Json>> readAnchorList(const std::string& body);

// ---- What the two lists share as screens ------------------------------------------------------

// A list screen while open: its root, the menu's parent node it was made in and its host, its tree,
// its scroll list and rows, and the slot of a sub-screen in its place.
struct ListParts {
    NodePtr this_;
    NodePtr thisParent;
    std::any parentModule;
    tool::WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<Row> btnList;
    kit::Slot slot;
};
// The tree parts both layouts hold: the top bar with its label, back button (the back action,
// "system_02") and guide button, the tab button, the scroll bar; and the fields of a row.
tool::WidgetDesc listTree(const kit::Screen& screen, tool::WidgetDesc row);
tool::WidgetDesc rowFields();
// The layouts are drawn for the smallest band between the hub's bars: on a taller screen the list
// and its scroll bar grow up by the extra height (the root's addSizeHeight), and the widgets
// above the list (the top bar, the tab button) move up with them.
void fitToBand(tool::WidgetDesc& tree, std::initializer_list<const char*> above);
// The opening's common part: the layout onto parent as the module's root, the life attached, the
// slot (a child runs its entrance from its own create), the scroll list, the root taking touches
// and the guide button hidden and untouchable, fitted to the band. False when nothing loaded.
using Step = void (*)(std::function<void()> func);
bool openParts(ListParts& parts, kit::Screen& screen, SubWidgetModule& module, const char* layout,
               tool::WidgetDesc tree, const NodePtr& parent, const std::any& parentModule,
               Step leave, Step enter, void (*touches)(bool flag));
// The rows of a list map, each drawn from the template row by draw, into the scroll list.
using DrawRow = ui::WidgetPtr (*)(const ui::WidgetPtr& rowTemplate, const Row& row);
void buildRows(ListParts& parts, const std::map<std::int64_t, Json>& list, DrawRow draw);
// The entrance's common part: the root shows, the top bar enters with func as its end and the rows
// slide in with the main bottom panel shown.
void enterParts(const ListParts& parts, std::function<void()> func);
// The rows leave to the left over 0.3 s, eased in, the higher the further, and come back after.
void leaveRows(const ListParts& parts);
// The top bar drops away over 0.3 s and comes back, then func.
void leaveBar(const ListParts& parts, std::function<void()> func);
// The closing's common part: the life (head-picture waits, listeners), the back action, the slot,
// the scroll list, the root and tree, the parent, the badge detail page and the rows.
void closeParts(ListParts& parts, kit::Screen& screen, SubWidgetModule& module);
// The close hooks of the pages opened from a list: the main scene's panels and, while open, the
// list show again.
void showAgain(const ListParts& parts);
// The scroll list, the top bar and the tab button take touches or not.
void setPartsTouchEnabled(const ListParts& parts, const kit::Screen& screen, bool flag);
void fillSlot(ListParts& parts, SubWidgetModule* m, const char* who);
// The back button and the back key: the social menu comes back.
void backToMenu(const kit::Screen& screen);
// Hides the list and the main scene's panels and opens the private chat with partner.
void openChat(const ListParts& parts, const Json& partner, std::function<void()> onClosePrivateChat);

// ---- The screen ----------------------------------------------------------------------------------

struct State : ListParts {
    std::vector<Json> charPlayList;  // the anchor entries of this opening
    std::int64_t liveRequest = 0;    // the anchor request still due, 0 none
};
State& state();
bool isOpen();

SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
// The back button and the back key: back to the social menu.
void onBack();
const backList::backHandler& backHandler();
void createSubWidget(SubWidgetModule* m);
// The pages opened from the list closed: the main scene's panels and the list show again.
void onClosePrivateChat();
void onCloseRoleInfo();
void onCloseBadgeInfo();
void onClosePlayerInfo();
void setTouchEnabled(bool flag);
Json getRoleInfoByIndex(std::int64_t id);
// Removes the first row of that player.
void removeBtnByCharId(std::int64_t charId);
// The strip: "好友数量 " + rows + "/" + the friend limit (only while open).
void refreshFriendsNum();
std::size_t getFriendListCount();
// The strip's expansion button (hidden): the spending dialog for five more friend places.
void onAddFriendPlaces();
// The anchor request's reply.
void onLiveReply(const std::string& body, bool ok);

void reset();

}  // namespace scene::friendList
