// The recruit hall, the city's sub-screen of recruitable players, in two pages the player turns
// sideways: page 1 lists the players registered as recruitable, a page of the server's list at a
// time (a tap opens the recruit confirmation card with the price and the intimacy needed, from
// which the player recruits or looks at the role page); page 2 is the player's own registration
// (slogan field, save, register or withdraw).
//
// Owns the received entries (kept from the first page until the hall closes, also before the hall
// is built), its page count, and while open its root and tree, the list and its spacer row, the
// slogan field, the page dots, its listeners, picture waits and summary wait, and whether a
// registration change is awaiting the server's word. The city hosts it and hands it the pages;
// the recruit handler tells it when a registration change went through.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "widget/scrollList.h"

namespace scene::godBuilding {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/god_building";
inline constexpr int kSloganLength = 30;

// One recruitable player of a `getRecruitList` answer.
struct recruitListEntry {
    int64_t charId = 0;
    std::string charName;
    int64_t charmExp = 0;
    std::string slogan;
    int64_t fansCount = 0;
    int64_t recruitCnt = 0;  // how often the player was recruited; drives the price
    int page = 0;            // the page it came with, counted from 1
    bool operator==(const recruitListEntry&) const = default;
};

// The entry of one answer item; nothing (and a printed error) for an item that is no object or
// has no whole positive `charId`. Missing texts read "", missing numbers 0.
std::optional<recruitListEntry> entryOf(const Json& item);

struct PageDot {
    ui::WidgetPtr widget;
    bool selected = false;
};

struct State {
    std::vector<recruitListEntry> btnList;  // every entry since the hall last closed, own too
    int recruit_page = 0;                   // pages received that held at least one entry
    bool canAddRender = false;              // true once the page view exists
    int currentPage = 1;                    // the page shown, 1 or 2
    int64_t recruitCnt = 0;                 // the tapped entry's count, until its summary comes

    NodePtr this_;  // the root while open
    tool::WidgetDesc widget;
    NodePtr parent;  // the city's parent node: the role page opens there
    std::any parentModule;
    std::shared_ptr<widget::scrollList::ScrollList> scroll;
    std::shared_ptr<ui::EditBox> textInput;
    NodePtr bottomBtn;  // the trailing spacer row
    std::vector<PageDot> pageIndexList;
    std::vector<NodePtr> rows;  // the drawn rows, in order
    kit::ScreenLife life;
    bool roleInfoOpen = false;     // the role page opened from the card is up
    bool statusChangeOut = false;  // a registration change awaits the server's answer
    logic::event::ListenerRef recruitListener;
};
State& state();
bool isOpen();

// The sub-screen module the city hosts.
::scene::sceneManager::SubWidgetModule& subWidget();

// Builds the hall, hidden, under parent (the city's node) and answers its root.
NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
// The entrance: the root shows, the bars, the tab and the visible rows slide in; func when the
// first top bar is in place.
void onEnter(std::function<void()> func);
// The exit effect; func when the first top bar is out.
void onExit(std::function<void()> func);
// Releases the hall (its listeners, the list, the slogan field, an open role page) and forgets
// the received entries; the player's own registration stays.
void exit();

// Takes one `getRecruitList` answer: each entry is numbered with the page it came with and
// kept, and drawn at once when the hall is built; a page with no usable entry leaves the page
// count, so no further page is asked for.
void addBtnList(const Json& list);
// Asks for the next page (the list calls it when the last page's rows come into view).
void nextPage(int page);
// Sharing drags with the page view.
void onScrollTouched(const std::string& event);
void releasePageAndScroll();
// The page view's events: "onPage" after a turn, "move" while dragged, "forbid_scrollview" for a
// sideways drag.
void onPageEvent(const std::string& event);

// A row's tap: the player's summary is asked for and the confirmation card opens with it.
void onRow(const recruitListEntry& entry);
// The offer a row's tap makes from the tapped player's summary record: the record with
// `needGold` (the price for a charm level of the record's `charmExp` and the kept recruit
// count) and `needIntimate` (that level's `dear`).
Json recruitOffer(Json record, int64_t recruitCnt);

// The controls, on "releaseUp".
void onSave(const std::string& event);          // "btn_1": the slogan
void onToggleStatus(const std::string& event);  // "btn_2": register or withdraw
void onText(const std::string& event);          // "text_btn": the keyboard
void onBack(const std::string& event);
void onGuide(const std::string& event);
// The server took a registration change (the recruit handler): the button's title follows the
// flag the server keeps.
void onChangeRecruitStatusSucceed();

// The screens the hall opens report their close.
void onCloseRoleInfo();
void onCloseBadgeInfo();
void onClosePlayerInfo();

// The charm grade of a level 1..8 ("F" .. "SS"); "" outside.
std::string gradeOf(int64_t charmLv);

void reset();

}  // namespace scene::godBuilding
