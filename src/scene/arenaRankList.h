// The board screen: one board at a time out of seven (the world and friends boards of the arena,
// the wealth and level boards, the running and finished quests and the activities), each with its
// fetch, paging, row height, refresh time and tab strip, and the rows it holds. The boards and
// their rows live for the whole run, so that a board shown again within its refresh time shows
// what it holds; the server's answers are stored on their board whether the screen is open or
// not, and drawn when their board shows. The quest boards' rows come from the quest tables and
// the player's quest state; their rows claim rewards, and a granted claim turns a row into the
// quest that follows. A sub-screen of the main scene or of the arena hub, which it returns to on
// back. Owns the boards, the stored quest lists, the board for the next opening, the log of the
// answers and, while open, its root and tree, the list, the rows drawn, the transition, the
// claims' slides and the profile request a row tap made.
#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "widget/scrollList.h"

namespace scene::arenaRankList {

// A paged board's rows per page.
inline constexpr std::size_t kPageRows = 10;

// A tab strip: the layout child that holds it and its buttons in order, each with its picture and
// the board it shows.
struct TabInfo {
    std::string child;
    std::vector<std::pair<std::string, std::string>> buttons;  // picture, board
};
// "pvp", "rank", "quest" and "activity"; the layout's three-button strip "tab_3" is none of them.
const std::map<std::string, TabInfo>& rankTabInfo();

struct Board {
    // What the board is.
    std::string key;
    int btnId = 1;                    // its button in its strip
    std::string tab;                  // its strip in rankTabInfo
    std::string interface;            // the call that fetches a page; "" for a local board
    std::vector<std::string> parms;   // sent after the call's name, before the page
    bool page = false;                // paged: rows carry their page, more pages while scrolling
    double itemHeight = 150;
    double freshenTime = 30;          // seconds the rows stay valid
    std::string render;               // the row drawing: "pvp", "vip", "lv", "quest", "activity"
    std::string name;                 // the value caption of the wealth and level rows
    bool delayShow = false;           // drawing in batches; no board sets it
    int delayPage = 0;
    double delayTime = 0;
    std::string image, switchName, switchImg, switchTo;
    // A local board's source of page n, in place of a remote call; none until the quest boards.
    std::function<void(int page)> specialCall;

    // What it holds, for the whole run.
    std::optional<std::vector<Json>> ranklist;  // none until the first fetch
    int pageIndex = 1;                          // the next page to ask for
    bool endPage = false;
    std::int64_t lastTime = 0;                  // device seconds of the last page 1 request
    std::size_t renderIndex = 0;                // rows drawn
};
// The seven boards by name.
std::map<std::string, Board>& boards();
// The board of a name; null (printed) for a name that is none.
Board* board(const std::string& key);

// The board the screen's next opening shows (a rankInfo entry; null for none), which the screen
// opening it sets first.
Json& perCurrentRank();
// The boards by name as the openers name them: each entry holds its `key`.
const Json& rankInfo();

// A page request is under way: no further one is sent until rows are added, a board is shown,
// the refusal comes or the spinner's time runs out.
bool& requestOut();

// Adds rows to a board: a board that is not paged drops what it held; each row's `rank` becomes
// the server's rank + 1, or its place among the board's rows when it has none; with an order
// field, all the board's rows are sorted by it, highest first, and numbered 1 to n; a paged board
// marks the new rows with their page and counts the page, and an empty page ends it. Rows that are
// not a list count as none; a row that is not a record is left out (printed).
void addRankListData(Board& board, const Json& rows, const std::optional<std::string>& order = {});

// A page of the world arena board (rows, own rank or nothing, own row or nothing) and the
// friends' arena board (rows), with the message's parameters.
void onGetPvpRankList(const std::vector<Json>& args);
void onGetPvpFriendList(const std::vector<Json>& args);
// A page of a leaderboard: "active" the level board, "vip" the wealth board, any other name
// nothing. The page is not read; the last-page mark works as the own rank of the world board.
void onGetRankListSucceed(const Json& rankName, const Json& page, const Json& rows,
                          const Json& maxPage, const Json& self);
// The leaderboard request was refused (its handler shows why): the next scroll asks again.
void onGetRankListFailed();

// ---- The quest and activity boards' sources ------------------------------------------------

// The time-left text of a quest row: under a minute (also past), minutes and days rounded up,
// hours rounded down.
std::string getLeftTimeStr(std::int64_t seconds);
// One half of a dated window, "YYYY-MM-DD HH:MM", as a local time in seconds (hour 24 is the next
// day's 0:00); nothing, printed, when it does not read.
std::optional<double> GetTimeByDate(std::string_view text);

// The running (activity 0) or activity (1) list from the quest table and the player's quest
// state: rows {id, sort, finish}, finished first, then by id. A quest is left out when claimed,
// of the other kind, waiting on an unclaimed predecessor, or (unfinished) out of its time; the
// empty quest row (no counter kind, no reward) is left out too.
std::vector<Json> questRows(int activity);
// The claimed quests of activity 0 that have a row, as rows {id}, by id.
std::vector<Json> questEndRows();

// The stored lists, built when page 1 of their board is asked for and read by the later pages.
struct QuestLists {
    std::vector<Json> running, activity, finished;
};
QuestLists& questLists();
// The local boards' page sources (their `specialCall`): page 1 builds the list; page n hands rows
// (n - 1) * 10 + 1 to n * 10 to addRankListData a moment later, as a server answer would come.
void questRunningCall(int page);
void activitycall(int page);
void questEndcall(int page);
inline constexpr double kLocalPageDelay = 0.02;

// The reward kinds a quest row shows, by the type of the reward's first entry: its picture ("" for
// items and badges, which show their own), caption and the picture's scale. Types 1 to 9.
struct RewardKind {
    std::string picture;
    std::string caption;
    double scale = 1;
};
const std::map<std::int64_t, RewardKind>& rewardKinds();
// What a quest row shows of its reward: a gift pack (type 0) when the reward has an icon, else
// its first entry; nothing for a reward without a row or without entries.
struct QuestReward {
    std::int64_t type = 0;
    std::int64_t id = 0;     // the entry's template (item or badge)
    std::int64_t count = 0;
    std::string packPicture;  // "item/gift_" + icon + ".png" for a pack
    std::string packInfo;     // the reward's `info` for a pack
};
std::optional<QuestReward> questReward(std::int64_t rewardId);
// The progress indicator's fill (percent) and label ("42%") for count of finishCnt; a finishCnt
// of 0 or less reads full.
std::pair<double, std::string> questProgress(std::int64_t count, std::int64_t finishCnt);
// The quest that follows a claimed one: the first, by id, whose `preQuest` is exactly that id;
// none when no quest has it or it is already among rows (a board's stored list).
std::optional<std::int64_t> successorOf(std::int64_t claimedId, const std::vector<Json>& rows);

// The time-left line of a quest row: type 1 its span minus the account's age, type 2 its
// window's end minus now; nothing (the line hidden) for a claimed quest, other types or a time
// that does not read.
std::optional<std::string> questLeftText(std::int64_t questId);
// The claim of a quest's reward: the click sound, `getQuestReward` with the id, the spinner.
void claimQuest(std::int64_t questId);

// The quest id a drawn quest row or activity card shows (kept on the row, as the claim and its
// successor change it).
inline constexpr const char* kQuestId = "questId";
// A quest row from the template "quest_tmp" (row: a board row with its `id`): name, counter words,
// goal, time left, reward and state (claimed; claimable, "get" sends the claim; or the progress
// dial). With drawn, the row's own widgets are drawn again in place. Null without the template
// or a quest row for the id (printed).
platform::engine::ui::WidgetPtr questRender(const Json& row,
                                            const platform::engine::ui::WidgetPtr& drawn = nullptr);
// An activity card from the template "activity": its picture, its text strip and the claim
// button, bright and enabled only while the count reaches the goal and the reward is unclaimed.
platform::engine::ui::WidgetPtr activityRender(
    const Json& row, const platform::engine::ui::WidgetPtr& drawn = nullptr);
// A claim has been granted ("ON_QUEST_FINISH"): on the running or activity board shown, each row
// of that quest looks claimed at once; one with a successor slides out, is drawn again for it and
// slides back; an activity card without one slides out and leaves the list.
void onQuestFinish(std::int64_t questId);
inline constexpr double kFinishPause = 0.1;
inline constexpr double kFinishSlide = 0.2;  // each way
inline constexpr double kFinishOffset = 800;

// ---- The screen ----------------------------------------------------------------------------

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr const char* kLayout = "tavo/arena_ranklist";
inline constexpr double kFadeSeconds = 0.3;  // each half of a tab switch

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;
    bool fromArena = false;        // the hub hosts it
    bool fromSetting = false;      // the settings screen hosts it; else the main scene
    std::string currentRank;       // the board shown
    bool effectRunning = false;    // a tab switch plays
    backList::backHandler back;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<platform::engine::ui::WidgetPtr> drawn;  // the rows of the board shown
    platform::engine::Vec2 backRest, listRest, topRest;
};
State& state();
bool isOpen();

// Opens on board key; none: perCurrentRank (used once), else the world arena board.
NodePtr create(const NodePtr& parent, const std::any& parentModule = {},
               const std::optional<std::string>& key = std::nullopt);
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);
void exit();
// The back button, the title bar and the back key: the main scene's home page, or the hosting
// hub or settings screen.
void onBack();
// Shows board key with its strip: its rows drawn again, or page 1 asked for when it holds none or
// they are older than its refresh time.
void initRankList(const std::string& key);
// Asks for the shown board's next page (the list scrolled a row of its last page into view).
void nextPage();
// The shown board's switch: its `switchTo` board, with the tab's fade (no control calls it).
void onTable();
// The profile card a row opened has closed.
void onCloseRoleInfo();
// The sub-screen the main scene's table and the hub build.
SubWidgetModule& subWidget();

void reset();

}  // namespace scene::arenaRankList
