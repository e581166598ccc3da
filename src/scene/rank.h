// The old charm and new-player boards: two pages of a page view that the player swipes between,
// each a scroll list of players with their charm grade, a value and their place in arrival order,
// paged as the player scrolls, a row opening that player's card. The two row lists with their
// page counters live in the module while the screen is closed, so that pages handed in before it
// opens are drawn then; closing empties them. A sub-screen of the main scene (its `rank` entry),
// which the old home page opens with the first charm page. Owns the lists and, while open, its
// root and tree, the two scroll lists with their spacers, the rows drawn, the page shown, the
// page request's listener and the card request.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/kit.h"
#include "widget/scrollList.h"

namespace scene::rank {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/rank";
inline constexpr double kItemHeight = 132;
inline constexpr double kStartX = 320;
inline constexpr double kScrollHeight = 240;
inline constexpr double kCharmListRaise = 140;

// One board while the screen is open: its scroll list, the rows drawn in arrival order, and its
// spacers (one after the last row; one before the first when the board held rows at opening).
struct Shown {
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<ui::WidgetPtr> drawn;
    ui::WidgetPtr topSpacer, bottomSpacer;
};

struct State {
    int charm_page = 0;    // non-empty charm pages received; 0 none
    int newuser_page = 0;  // non-empty new-player pages received
    std::vector<Json> btnList;      // the charm rows in arrival order, each with its `page`
    std::vector<Json> newUserList;  // the new-player rows

    // While open.
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;
    backList::backHandler back;
    Shown charm, newUser;
    std::size_t openingCharmRows = 0;  // the charm rows drawn at opening (they fly in)
    int page = 1;                      // 1 the charm board, 2 the new-player board
    logic::event::ListenerRef pageListener;  // the page request's answer
    std::string pageEvent;
};
State& state();
bool isOpen();

::scene::sceneManager::SubWidgetModule& subWidget();

// Append a page of rows to the charm board and to the new-player board: each row takes the page
// number counter + 1 and is drawn at once while the screen is open; a page with at least one row
// raises the counter. Rows that are not a list count as none; a row that is not a record is left
// out (printed).
void addBtnList(const Json& rows);
void addNewUserList(const Json& rows);

// The list of the board shown wants page n: the spinner, `getRankList` with "charm" or
// "newUser" and n, and the wait for "GET_RANK_LIST_charm" or "GET_RANK_LIST_newUser", whose rows
// go to the board.
void nextPage(int page);

// The touches between the page view and the lists: "forbid_pageview" (a list drags: the page view
// stops paging), "forbid_scrollview" (the page view drags: the lists freeze); "releaseUp",
// "cancelUp" and "onStopScroll" free both.
void onTouchRule(const std::string& event);
// The page view has turned to page index (from 0): the title and the arrows follow.
void onPage(int index);

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);
// Closing: the screen's nodes, timers and listeners go; both row lists are emptied and both page
// counters 0, whether or not the screen was open.
void exit();
// The top bar and the back key: the main scene's home page.
void onBack();
// The card a row opened has closed: the hub's bottom panel and this screen show again.
void onCloseRoleInfo();

// The charm grade letter of a charm level: "F" for 1 up to "SS" for 8; "" for a level outside.
std::string gradeLetter(std::int64_t level);
// A row's charm level (`getCharmLv` of `charmExp`; none or not a whole number counts 0).
std::int64_t charmLevelOf(const Json& row);

// What a row shows: `btn_name` the name, `label_1` the grade letter, `charm_img` the level − 1,
// `label_3` the score, `label_2` the caption, `rank_atlas` its place in its list (1 for the first
// row received, whatever place the server gives).
struct RowTexts {
    std::string name, grade, charmImg, score, caption, place;
};
RowTexts rowTexts(const Json& row, std::size_t index);

void reset();

}  // namespace scene::rank
