/*
 * Keeps several ranking, quest and activity boards by key and shows one at a time in a scrolling
 * list. initRankList() picks a board, then either redraws its kept rows or asks for page 1 through
 * callPage(), which sends to the server or runs the board's local source. Both answers end in
 * addRankListData(), which stores the rows and has newBtnSend() draw those past renderIndex;
 * scrolling to the end asks for the next page. Boards outlive the screen, while State lasts from
 * create() to exit(). The hosts call create(), onEnter(), onExit() and exit() in that order. One
 * request flag is shared by the boards, so a page is asked for only when none is awaited.
 */
#include "scene/arenaRankList.h"

#include <algorithm>
#include <cmath>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/quest.h"
#include "common/template/data/reward.h"
#include "common/template/listtext.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/sprite.h"
#include "platform/resets.h"
#include "scene/arena.h"
#include "scene/main.h"
#include "scene/roleinfo2.h"
#include "scene/setting.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::arenaRankList {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace gd = common::template_::gamedata;
using common::template_::wholeNumber;
using tool::WidgetDesc;

// What lasts while the screen is closed: exit() leaves it alone, so a board opened again soon
// shows its kept rows without a request. reset() replaces the whole record.
struct Held {
    std::map<std::string, Board> boards;
    // The board the next create() opens, as a record with a "key" string; create() empties it, so
    // it counts for one opening.
    Json perCurrentRank;
    // True while a page is awaited. callPage() refuses to ask again until addRankListData(), a
    // refusal, a change of board or the time limit lowers it.
    bool requestOut = false;
    std::optional<platform::engine::TimerHandle> requestTimer;  // the request's time limit
    // The full local lists that deliverPage() cuts its pages from; the boards hold only the pages
    // delivered so far.
    QuestLists quests;
    bool toldUndrawnReward = false;  // a reward kind without a drawing is printed once a run
};

// The arguments go by position, so neighbouring strings are easy to swap. btnId counts from 1 and
// must equal the board's place in its tab's buttons in rankTabInfo(): vipExp is 1 because it
// stands first under "rank". An empty interface marks a board filled by its specialCall instead of
// the server.
Board makeBoard(std::string key, int btnId, std::string tab, std::string interface,
                std::vector<std::string> parms, bool paged, double itemHeight,
                double freshenTime, std::string render, std::string name, std::string image,
                std::string switchTo, std::string switchName, std::string switchImg = "") {
    Board b;
    b.key = std::move(key);
    b.btnId = btnId;
    b.tab = std::move(tab);
    b.interface = std::move(interface);
    b.parms = std::move(parms);
    b.page = paged;
    b.itemHeight = itemHeight;
    b.freshenTime = freshenTime;
    b.render = std::move(render);
    b.name = std::move(name);
    b.image = std::move(image);
    b.switchTo = std::move(switchTo);
    b.switchName = std::move(switchName);
    b.switchImg = std::move(switchImg);
    return b;
}

// Builds the boards anew on each call: for the first use of held(), for the key list of rankInfo()
// and for reset(). No rows are loaded here, so initRankList() finds no ranklist and asks for page
// 1.
std::map<std::string, Board> initialBoards() {
    std::map<std::string, Board> all;
    const auto put = [&all](Board b) { all.emplace(b.key, std::move(b)); };
    put(makeBoard("pvpWorld", 1, "pvp", "getPvpRankList", {}, true, 150, 30, "pvp", "",
                  "text/text_f_003.png", "pvpFriend", "好友榜"));
    put(makeBoard("pvpFriend", 2, "pvp", "getFriendPvpRankList", {}, false, 150, 30, "pvp", "",
                  "text/text_f_004.png", "pvpWorld", "世界榜"));
    put(makeBoard("lvExp", 2, "rank", "getRankList", {"active"}, true, 150, 30, "lv", "经验值",
                  "text/text_f_001.png", "vipExp", "财富榜"));
    put(makeBoard("vipExp", 1, "rank", "getRankList", {"vip"}, true, 150, 30, "vip", "名望值",
                  "text/text_f_002.png", "", "无"));
    put(makeBoard("questRunning", 1, "quest", "", {}, true, 230, 1, "quest", "",
                  "text/text_f_005.png", "questEnd", "已完成", "text/biaoqian02.png"));
    put(makeBoard("questEnd", 2, "quest", "", {}, true, 230, 1, "quest", "",
                  "text/text_f_006.png", "questRunning", "进行中", "text/biaoqian01.png"));
    put(makeBoard("activity", 1, "activity", "", {}, true, 450, 1, "activity", "",
                  "text/text_f_006.png", "questEnd", "活动！", "text/biaoqian01.png"));
    // The boards without a server interface draw in batches of 5 rows, 0.05 seconds apart, when
    // their delayShow is on; newBtnSend() does the cutting.
    for (const char* local : {"questRunning", "questEnd", "activity"}) {
        all.at(local).delayPage = 5;
        all.at(local).delayTime = 0.05;
    }
    // callPage() reaches these sources with the board's pageIndex. Without one, a board with an
    // empty interface would ask nobody and stay empty.
    all.at("questRunning").specialCall = questRunningCall;
    all.at("activity").specialCall = activitycall;
    all.at("questEnd").specialCall = questEndcall;
    return all;
}

// Built on first use. reset() assigns a new map, which destroys the old boards, so delayed
// callbacks carry a board's key and look it up again instead of holding a pointer.
Held& held() {
    static Held s{initialBoards(), nullptr, false, std::nullopt, {}};
    return s;
}

// An own rank or last-page mark counts as present unless it is absent, null or false.
bool present(const Json& mark) { return !mark.is_null() && mark != Json(false); }

// The world board's and the leaderboards' own row: it ends the board and stands after the page's
// rows when the page is short (or absent) or the server marks it present.
Json withOwnRow(Board& b, const Json& rows, const Json& mark, const Json& self) {
    // Rows that are not a list count as an empty page, so a player with an own row still gets that
    // row shown.
    Json all = rows.is_array() ? rows : Json::array();
    // Without an own row the page passes unchanged and the board is not ended here; an empty page
    // ends it in addRankListData().
    if (!self.is_object()) return all;
    // A full page without the mark means more pages may follow, so the own row waits. With
    // kPageRows rows and a mark of false the page goes out as it came; with one row fewer the own
    // row is added.
    if (rows.is_array() && rows.size() >= kPageRows && !present(mark)) return all;
    Json own = self;
    if (const std::optional<std::int64_t> rank = wholeNumber(own.value("rank", Json()));
        rank && *rank < 0)
        own["rank"] = 0;
    // Set before the rows are stored. addRankListData() never lowers it, so nextPage() stops
    // asking and no later page can land below the own row.
    b.endPage = true;
    all.push_back(std::move(own));
    return all;
}

// A missing or non-numeric field counts as 0, which gives the sort a value for each row and places
// such a row after those with a positive one.
double orderValue(const Json& row, const std::string& field) {
    const auto it = row.find(field);
    return it != row.end() && it->is_number() ? it->get<double>() : 0;
}

// Declared ahead because addRankListData() draws through it, while its body needs the screen's
// helpers further down.
void newBtnSend(Board& b);

// The request is over (rows came, a board is shown, the refusal came or the time ran out).
void clearRequest() {
    // The timer is unscheduled along with the flag. Left running, it would fire during a later
    // request and lower that request's flag too early.
    Held& h = held();
    h.requestOut = false;
    if (h.requestTimer) core::unSchedule(*h.requestTimer);
    h.requestTimer.reset();
}

}  // namespace

// Maps a tab to its strip node and its buttons. The order of the buttons is the link between three
// things: button i drives node btn_i, opens the board named here and matches that board's btnId.
// showStrip() and onStripButton() read it with at(), so a board whose tab is absent here would
// throw.
const std::map<std::string, TabInfo>& rankTabInfo() {
    static const std::map<std::string, TabInfo> tabs = {
        {"pvp",
         {"tab_2", {{"tvUI/pvpText19.png", "pvpWorld"}, {"tvUI/pvpText20.png", "pvpFriend"}}}},
        {"rank", {"tab_2", {{"tvUI/BdText01.png", "vipExp"}, {"tvUI/BdText02.png", "lvExp"}}}},
        {"quest",
         {"tab_2", {{"tvUI/BdText04.png", "questRunning"}, {"tvUI/BdText03.png", "questEnd"}}}},
        {"activity", {"tab_1", {{"tvUI/BdText03.png", "activity"}}}},
    };
    return tabs;
}

std::map<std::string, Board>& boards() { return held().boards; }

// For keys that may be unknown: prints and gives null, where boards().at() would throw. The
// pointer holds until reset(), since a std::map does not move its entries.
Board* board(const std::string& key) {
    const auto it = held().boards.find(key);
    if (it != held().boards.end()) return &it->second;
    core::print("arenaRankList: no board", key);
    return nullptr;
}

Json& perCurrentRank() { return held().perCurrentRank; }

// One record per board, such as {"key": "questEnd"}, the same shape that create() reads from
// perCurrentRank(). Built once from the initial boards, so it carries no rows or paging state.
const Json& rankInfo() {
    static const Json entries = [] {
        Json all = Json::object();
        for (const auto& [key, b] : initialBoards()) all[key] = Json{{"key", key}};
        return all;
    }();
    return entries;
}

bool& requestOut() { return held().requestOut; }

// The common end of server answers and local pages. A paged board appends and an unpaged one
// starts over. With an order given, the server's ranks are replaced by places in the sorted list.
void addRankListData(Board& b, const Json& rows, const std::optional<std::string>& order) {
    // Comes first so that even an answer with no usable rows ends the wait.
    clearRequest();
    if (!rows.is_array() && !rows.is_null())
        core::print("arenaRankList: rows that are not a list, read as none", b.key);
    if (!b.page || !b.ranklist) b.ranklist.emplace();
    // This name hides the function held() for the rest of the method.
    std::vector<Json>& held = *b.ranklist;
    std::size_t added = 0;
    if (rows.is_array()) {
        for (const Json& row : rows) {
            if (!row.is_object()) {
                core::print("arenaRankList: a row that is not a record, left out", b.key, row);
                continue;
            }
            Json kept = row;
            // The server counts from 0; a row without a whole rank takes its place.
            const std::optional<std::int64_t> rank = wholeNumber(row.value("rank", Json()));
            // A server rank of 0 becomes 1. A row without a rank, arriving when 10 rows are kept,
            // gets 11, because its place is counted before it is added.
            kept["rank"] = rank ? *rank + 1 : static_cast<std::int64_t>(held.size() + 1);
            // Stamped before pageIndex moves on, so the rows of the first page carry 1.
            if (b.page) kept["page"] = b.pageIndex;
            held.push_back(std::move(kept));
            ++added;
        }
    }
    // Sorts from the highest value down, and equal values keep the order they came in. The whole
    // list is then numbered again from 1, so pvpExp values 50, 80, 50 become ranks 2, 1, 3. This
    // moves rows in the list but not widgets already drawn, so it suits a board whose drawing
    // starts at row 0.
    if (order) {
        std::stable_sort(held.begin(), held.end(), [&order](const Json& a, const Json& c) {
            return orderValue(a, *order) > orderValue(c, *order);
        });
        for (std::size_t i = 0; i < held.size(); ++i)
            held[i]["rank"] = static_cast<std::int64_t>(i + 1);
    }
    if (b.page) {
        // pageIndex is the number of the next page to ask for, so it moves only when a page
        // brought rows. An empty page, or one holding nothing but non-records, ends the board
        // instead, and nextPage() then stays quiet.
        if (added > 0) {
            ++b.pageIndex;
        } else {
            b.endPage = true;
        }
    }
    // Rows for a board not shown are only stored.
    if (isOpen() && state().currentRank == b.key) newBtnSend(b);
}

// The answer holds the rows, the mark and the own row in that order; a missing one reads as null.
// withOwnRow() runs before the store, so endPage is already set when the rows are drawn.
void onGetPvpRankList(const std::vector<Json>& args) {
    const auto at = [&args](std::size_t i) { return i < args.size() ? args[i] : Json(); };
    Board& world = boards().at("pvpWorld");
    addRankListData(world, withOwnRow(world, at(0), at(1), at(2)));
}

// Friends come unpaged and are ranked here by pvpExp, so any rank the server sent is overwritten.
void onGetPvpFriendList(const std::vector<Json>& args) {
    addRankListData(boards().at("pvpFriend"), args.empty() ? Json() : args[0], "pvpExp");
}

void onGetRankListSucceed(const Json& rankName, const Json& /*page*/, const Json& rows,
                          const Json& maxPage, const Json& self) {
    Board* b = nullptr;
    // The names are the same words that lvExp and vipExp send as their request parameter, which is
    // how an answer finds its board.
    if (rankName == "active") b = &boards().at("lvExp");
    if (rankName == "vip") b = &boards().at("vipExp");
    // An unknown name stores nothing and leaves the request flag up, to be lowered by its time
    // limit.
    if (!b) return;
    addRankListData(*b, withOwnRow(*b, rows, maxPage, self));
}

// The board's pageIndex is unchanged, so the next scroll to the end asks for the same page.
void onGetRankListFailed() { clearRequest(); }

// ---- The screen ----------------------------------------------------------------------------

namespace {

// How far left of their rest places the list and the back button start on entry and end on
// leaving.
constexpr double kSlide = 640;
constexpr double kRowLeft = 15;
constexpr double kTopHeight = 150;
constexpr double kDesignHeight = 960;  // the height the layout is drawn for
constexpr double kBlankHeight = 300;
// The spinner's own limit: a page request left without an answer stops holding the next one.
constexpr double kRequestSeconds = 5;

// Holds what belongs to the open screen as a whole, such as the quest listener. It is separate
// from rowLife() because a change of board ends the rows' work but must not end this.
kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// Rows drawn hold their own listeners (head images), released with each redraw.
kit::ScreenLife& rowLife() {
    static kit::ScreenLife l;
    return l;
}

// Gives null while the screen is closed, so a delayed callback that looks its node up here falls
// through instead of using a stale one.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}


void onTab(const std::string& key);
void onRow(std::int64_t charId);

// Turns a button's place, counted from 1, into a board by way of the board shown: place 2 opens
// pvpFriend while pvpWorld is shown, but questEnd while questRunning is. A place past the tab's
// buttons does nothing.
void onStripButton(std::size_t place) {
    const Board* shown = board(state().currentRank);
    if (!shown) return;
    const TabInfo& tab = rankTabInfo().at(shown->tab);
    if (place >= 1 && place <= tab.buttons.size()) onTab(tab.buttons[place - 1].second);
}

WidgetDesc button(std::function<void()> fn) {
    return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn)));
}

// The parts a player row has whatever its board: a head image and three medals, plus the labels
// given. drawRow() finds them by these names, so a name changed here must change there too.
WidgetDesc rowTemplate(std::initializer_list<const char*> labels) {
    WidgetDesc row = WidgetDesc::of("ImageView");
    row.add("char_icon", WidgetDesc::of("ImageView"));
    for (const char* name : labels) row.add(name, WidgetDesc::of("Label"));
    for (const char* medal : {"rank1", "rank2", "rank3"})
        row.add(medal, WidgetDesc::of("ImageView"));
    return row;
}

// Names the nodes this code reaches in the layout, and at() takes its paths from here. The row
// templates hang on the root beside the list and are cloned for each row.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("layout", WidgetDesc::of("Layout").add("img", WidgetDesc::of("ImageView")));
    root.add("top", WidgetDesc::of("ImageView")
                        .add("label", WidgetDesc::of("Label"))
                        .func(kit::onRelease(onBack)));
    root.add("back_btn", button(onBack).effect("system_02"));
    root.add("scroll", WidgetDesc::of("ScrollView"));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    // Three strips, tab_1 to tab_3, with one to three buttons each. The buttons get their handlers
    // in create(), before the tree is loaded.
    for (int n = 1; n <= 3; ++n) {
        WidgetDesc strip = WidgetDesc::of("Layout");
        for (int i = 1; i <= n; ++i) {
            strip.add("btn_" + std::to_string(i),
                      WidgetDesc::of("Button").add("img", WidgetDesc::of("ImageView")));
        }
        root.add("tab_" + std::to_string(n), std::move(strip));
    }
    root.add("pvp_rank",
             rowTemplate({"label_7", "label_3", "label_1", "label_4", "label_6", "label_9"}));
    root.add("vipTmp", rowTemplate({"rank", "vip_name", "vip_lv", "lvnum", "name", "rank_name",
                                    "rank_num"}));
    root.add("charmTmp", rowTemplate({"rank", "lvnum", "name", "rank_name", "rank_num"})
                             .add("quality", WidgetDesc::of("LabelAtlas")));
    WidgetDesc questRow = WidgetDesc::of("ImageView");
    for (const char* name : {"name", "quest_type", "finish_cnt", "cnt_type", "left", "reward_type",
                             "rward"})
        questRow.add(name, WidgetDesc::of("Label"));
    questRow.add("reward", WidgetDesc::of("ImageView"));
    questRow.add("finished", WidgetDesc::of("ImageView"));
    questRow.add("badge", WidgetDesc::of("ImageView")
                              .add("quality_num", WidgetDesc::of("LabelAtlas"))
                              .add("nature_icon", WidgetDesc::of("ImageView"))
                              .add("badge_tmp", WidgetDesc::of("ImageView")));
    // The claim button sits below "status" here but directly on the activity card; part() searches
    // at any depth, so the same claim code serves both.
    questRow.add("status",
                 WidgetDesc::of("ImageView")
                     .add("get", WidgetDesc::of("Button"))
                     .add("p", WidgetDesc::of("ImageView"))
                     .add("unfinished",
                          WidgetDesc::of("ImageView").add("percent", WidgetDesc::of("Label"))));
    root.add("quest_tmp", std::move(questRow));
    WidgetDesc card = WidgetDesc::of("ImageView");
    card.add("img", WidgetDesc::of("ImageView"));
    card.add("text_bg", WidgetDesc::of("ImageView").add("text", WidgetDesc::of("Label")));
    card.add("get", WidgetDesc::of("Button"));
    for (const char* name : {"name", "max", "has"}) card.add(name, WidgetDesc::of("Label"));
    root.add("activity", std::move(card));
    return root;
}

// A missing or non-whole field reads as 0, and the callers rely on it: rank 0 earns no medal and
// charId 0 takes no tap.
std::int64_t numberOf(const Json& row, const char* key) {
    return wholeNumber(row.value(key, Json())).value_or(0);
}

// A score may carry a fraction: shown as the next whole number up; not a number reads 0.
std::int64_t scoreOf(const Json& row) {
    const auto it = row.find("score");
    if (it == row.end() || !it->is_number()) return 0;
    return static_cast<std::int64_t>(std::ceil(it->get<double>()));
}

std::string nameOf(const Json& row) {
    const auto it = row.find("charName");
    return it != row.end() && it->is_string() ? it->get<std::string>() : "";
}

void setChild(const ui::WidgetPtr& row, const char* name, const std::string& text) {
    if (const ui::WidgetPtr label = tool::findChild(row, name)) label->setText(text);
}

// Turns one stored record into a list widget, or null when it cannot, in which case newBtnSend()
// passes over the record. The board's render word picks the template: "pvp" and "charm" have their
// own, the others share vipTmp.
ui::WidgetPtr drawRow(const Board& b, const Json& row) {
    // The quest rows and activity cards come from the quest tables, and take no row tap.
    if (b.render == "quest" || b.render == "activity") {
        const ui::WidgetPtr drawn = b.render == "quest" ? questRender(row) : activityRender(row);
        if (!drawn) return nullptr;
        // The page stamped by addRankListData() goes onto the widget under the list's own key;
        // rows of an unpaged board carry none.
        if (const auto page = wholeNumber(row.value("page", Json())))
            drawn->setUserData(widget::scrollList::kPage, static_cast<int>(*page));
        return drawn;
    }
    const bool pvp = b.render == "pvp";
    const bool charm = b.render == "charm";
    const ui::WidgetPtr rowTemplate = at(pvp ? "pvp_rank" : charm ? "charmTmp" : "vipTmp");
    if (!rowTemplate) return nullptr;
    // The template stays hidden in the tree for the next row, so the clone has to be made visible.
    const ui::WidgetPtr drawn = rowTemplate->clone();
    drawn->setVisible(true);
    drawn->setAnchorPoint(0, 0.5);
    const std::int64_t rank = numberOf(row, "rank");
    const std::string rankText = "第" + std::to_string(rank) + "名";
    const char* rankLabel = pvp ? "label_7" : "rank";
    // The level comes from the row's activeExp on each player board. It is separate from the
    // score, which may count something else.
    const std::int64_t level = logic::countLv::getActiveLv(numberOf(row, "activeExp")).lv;
    if (pvp) {
        const std::int64_t exp = numberOf(row, "pvpExp");
        const common::template_::templateRow* title =
            gd::row("pvpExp", logic::countLv::getPvpLv(exp).lv);
        setChild(drawn, "label_3", std::to_string(level));
        setChild(drawn, "label_1", nameOf(row));
        setChild(drawn, "label_4", title ? title->text("name") : "");
        setChild(drawn, "label_6", std::to_string(numberOf(row, "pvpWin")) + "胜 " +
                                       std::to_string(numberOf(row, "pvpLose")) + "败");
        setChild(drawn, "label_9", std::to_string(exp));
    } else if (charm) {
        // The charm level as that many lit stars.
        const std::int64_t stars = logic::countLv::getCharmLv(numberOf(row, "charmExp")).lv;
        // One character per star: level 3 writes "111". A negative level is raised to 0 first,
        // because the cast to an unsigned size would turn it into a huge length.
        setChild(drawn, "quality", std::string(static_cast<std::size_t>(std::max<std::int64_t>(
                                                   stars, 0)),
                                               '1'));
        setChild(drawn, "lvnum", std::to_string(level));
        setChild(drawn, "name", nameOf(row));
        setChild(drawn, "rank_name", b.name);
        setChild(drawn, "rank_num", std::to_string(scoreOf(row)));
    } else {
        const std::int64_t score = scoreOf(row);
        // Both leaderboards share this branch. The score is read as vip experience on the "vip"
        // board and as active experience otherwise, and it gives the level beside the caption.
        const bool wealth = b.render == "vip";
        setChild(drawn, "vip_name", wealth ? "名望等级" : "玩家等级");
        setChild(drawn, "vip_lv", std::to_string(wealth ? logic::countLv::getVipLv(score).lv
                                                        : logic::countLv::getActiveLv(score).lv));
        setChild(drawn, "lvnum", std::to_string(level));
        setChild(drawn, "name", nameOf(row));
        setChild(drawn, "rank_name", b.name);
        setChild(drawn, "rank_num", std::to_string(score));
    }
    setChild(drawn, rankLabel, rankText);
    // Ranks 1 to 3 show a medal in place of the text: rank 2 shows "rank2" and hides "rank1",
    // "rank3" and the rank label. From rank 4 the three medals are hidden and the label stays. The
    // visibility is set both ways, so it does not depend on how the template stands.
    const bool medal = rank >= 1 && rank <= 3;
    if (const ui::WidgetPtr label = tool::findChild(drawn, rankLabel)) label->setVisible(!medal);
    for (std::int64_t m = 1; m <= 3; ++m) {
        if (const ui::WidgetPtr image = tool::findChild(drawn, "rank" + std::to_string(m)))
            image->setVisible(m == rank);
    }
    const std::int64_t charId = numberOf(row, "charId");
    // The load's listener belongs to rowLife(), which initRankList() ends before it drops the
    // rows, so it does not outlast the list it was made for.
    if (const auto icon =
            std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(drawn, "char_icon")))
        tool::loadRemoteImage(rowLife().listeners, icon, charId);
    if (const auto page = wholeNumber(row.value("page", Json())))
        drawn->setUserData(widget::scrollList::kPage, static_cast<int>(*page));
    drawn->setTouchEnabled(true);
    // Takes the id by value. The stored records move when the list grows, so a reference into them
    // could not be kept.
    drawn->addTouchEventListener([charId](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) onRow(charId);
    });
    return drawn;
}

// Draws the rows the shown board holds past those drawn.
// Draws the rows the shown board holds past those drawn; a board drawing in batches draws
// delayPage rows, then the next batch delayTime later while it is still the one shown.
void newBtnSend(Board& b) {
    State& s = state();
    // Without a list or rows there is nothing to draw, and renderIndex stays where it is for the
    // next call.
    if (!s.list || !b.ranklist) return;
    // With 12 rows and a batch of 5, three calls cover rows 0 to 4, 5 to 9 and 10 to 11. A board
    // that does not batch reaches the end in one call.
    std::size_t last = b.ranklist->size();
    if (b.delayShow && b.delayPage > 0)
        last = std::min(last, b.renderIndex + static_cast<std::size_t>(b.delayPage));
    for (std::size_t i = b.renderIndex; i < last; ++i) {
        if (const ui::WidgetPtr row = drawRow(b, (*b.ranklist)[i])) {
            s.list->pushItem(row);
            s.drawn.push_back(row);
        }
    }
    // Moves past a record that gave no widget as well, so it is not tried again until the board is
    // redrawn from 0.
    b.renderIndex = last;
    if (s.list->obj) s.list->updateItemsVisible(*s.list->obj, "");
    if (last < b.ranklist->size()) {
        // Captures the key and checks it again when due, since another board may have been chosen
        // in between. initRankList() also ends rowLife(), which this step hangs on.
        rowLife().once(
            [key = b.key] {
                Board* shown = board(key);
                if (shown && state().currentRank == key) newBtnSend(*shown);
            },
            b.delayTime);
    }
}

// Asks for the board's next page, from the server or from its local source. Local boards show no
// spinner, and deliverPage() raises the flag for them.
void callPage(Board& b) {
    // A list can report its end several times while a page is on its way; without this check the
    // same page would be asked for and appended twice.
    if (requestOut()) return;
    if (b.interface.empty()) {
        if (b.specialCall) b.specialCall(b.pageIndex);
        return;
    }
    std::vector<core::CallArg> args;
    // The fixed words go before the page number, so vipExp asks getRankList with "vip" and then 1.
    // An unpaged board sends no page at all.
    for (const std::string& parm : b.parms) args.emplace_back(Json(parm));
    if (b.page) args.emplace_back(Json(b.pageIndex));
    core::send(b.interface, args, 0);
    popup::openSpinner();
    requestOut() = true;
    // The flag goes with the spinner's limit, so that the next scroll asks again.
    held().requestTimer = core::performWithDelay(
        [] {
            // The handle is dropped when the timer fires, so clearRequest() does not unschedule
            // one that has already run.
            held().requestTimer.reset();
            held().requestOut = false;
        },
        kRequestSeconds);
}

// Switches the three strips off first and then the shown board's on, so nothing of the previous
// tab stays visible or touchable.
void showStrip(const Board& b) {
    for (int n = 1; n <= 3; ++n) {
        const std::string strip = "tab_" + std::to_string(n);
        if (const ui::WidgetPtr node = at(strip)) node->setVisible(false);
        for (int i = 1; i <= n; ++i) {
            if (const ui::WidgetPtr btn = at(strip + "/btn_" + std::to_string(i)))
                btn->setTouchEnabled(false);
        }
    }
    const TabInfo& tab = rankTabInfo().at(b.tab);
    if (const ui::WidgetPtr node = at(tab.child)) node->setVisible(true);
    for (std::size_t i = 0; i < tab.buttons.size(); ++i) {
        const std::string path = tab.child + "/btn_" + std::to_string(i + 1);
        const ui::WidgetPtr btn = at(path);
        if (!btn) continue;
        // btnId counts from 1 while i counts from 0. The shown board's own button takes no taps
        // and is drawn unlit, which marks the tab as chosen.
        const bool own = static_cast<int>(i + 1) == b.btnId;
        btn->setTouchEnabled(!own);
        btn->setBright(!own);
        if (const auto img = std::dynamic_pointer_cast<ui::ImageView>(at(path + "/img")))
            img->loadTexture(tab.buttons[i].first);
    }
}

// Fades the list out, swaps the rows while it is invisible and fades it in again. Further taps are
// ignored until the fade ends, because effectRunning stays up through the whole sequence.
void onTab(const std::string& key) {
    State& s = state();
    if (s.effectRunning || !s.this_ || key == s.currentRank) return;
    s.effectRunning = true;
    // Set before the fade: from here rows arriving for the old board are only stored, and its next
    // drawing batch stops at its key check.
    s.currentRank = key;
    const ui::WidgetPtr view = at("scroll");
    // Without the list node there is nothing to fade, so the board changes at once and the flag is
    // lowered by hand.
    if (!view) {
        initRankList(key);
        s.effectRunning = false;
        return;
    }
    view->setTouchEnabled(false);
    view->runAction(action::sequence({
        action::fadeOut(kFadeSeconds),
        action::callFunc([key] { initRankList(key); }),
        action::fadeIn(kFadeSeconds),
        action::callFunc([] {
            // Looked up again instead of captured, so a step that runs after the screen closed
            // finds null. The touch switched off above returns only here.
            if (const ui::WidgetPtr list = at("scroll")) list->setTouchEnabled(true);
            state().effectRunning = false;
        }),
    }));
}

// A row's profile (its own request, so a later tap replaces it): only the summary of that row's
// player opens a card, and only while the screen is open; a refusal or the spinner's time-out
// ends the wait.
kit::ScreenLife& profileLife() {
    static kit::ScreenLife l;
    return l;
}

void onRow(std::int64_t charId) {
    State& s = state();
    // 0 stands for a row whose charId could not be read; it has no profile to ask for.
    if (!s.this_ || charId == 0) return;
    // Ends an earlier request first, so that two quick taps on different rows do not open two
    // cards.
    profileLife().exit();
    profileLife().requestSummary(charId, [charId](const std::optional<Json>& summary) {
        State& st = state();
        if (!summary || !st.this_) return;
        popup::closeSpinner();
        roleinfo2::create(st.parent, roleinfo2::getRoleInfoByIndex2(charId),
                          roleinfo2::Opener{onCloseRoleInfo, {}});
    });
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

// Shows a board from its first row. The rows of the previous board, their listeners and any
// pending batch are dropped before drawing starts. An unknown key or a closed screen changes
// nothing.
void initRankList(const std::string& key) {
    State& s = state();
    Board* b = board(key);
    if (!b || !s.this_) return;
    s.currentRank = key;
    // A page still awaited for the previous board would make callPage() refuse this board's first
    // page.
    clearRequest();
    showStrip(*b);
    rowLife().exit();
    if (s.list) {
        s.list->clear();
        s.list->setItemHeight(b->itemHeight);
        s.list->setPageEnabled(b->page);
    }
    s.drawn.clear();
    // The kept rows have no widgets any more, so drawing starts again at row 0.
    b->renderIndex = 0;
    const std::int64_t now = static_cast<std::int64_t>(core::localTime());
    // The comparison is strict, on whole seconds: with a freshenTime of 30, a board asked for at
    // second 1000 is reused up to 1030 and asked for again from 1031.
    const bool stale =
        static_cast<double>(b->lastTime) + b->freshenTime < static_cast<double>(now);
    if (!b->ranklist || stale) {
        // Rows, page number and end mark start over together. Keeping the old pageIndex would
        // leave out the first pages, and keeping endPage would stop the paging after page 1.
        b->ranklist.emplace();
        b->pageIndex = 1;
        b->endPage = false;
        // The age counts from the asking and not from the answer.
        b->lastTime = now;
        callPage(*b);
        return;
    }
    // Kept rows are drawn without a request; pageIndex and endPage stand as they were, so
    // scrolling goes on with the page after the last one held.
    newBtnSend(*b);
}

// Called when the list reaches its end. Unpaged boards such as pvpFriend arrive whole, and an
// ended board has no more to ask for.
void nextPage() {
    Board* b = board(state().currentRank);
    if (b && b->page && !b->endPage) callPage(*b);
}

// Goes to the board named as the counterpart of the one shown. vipExp names none, so nothing
// happens there.
void onTable() {
    const Board* shown = board(state().currentRank);
    if (shown && !shown->switchTo.empty()) onTab(shown->switchTo);
}

void onCloseRoleInfo() { main::showBottomPanel(); }

void onBack() {
    State& s = state();
    // Copied before the next screen opens: if the switch runs exit() on this screen, s.back is
    // empty by the time the handler is taken off the back list.
    const backList::backHandler back = s.back;
    // Returns to where the screen was opened from, as create() recorded it, with the homepage for
    // any other host.
    if (s.fromArena) {
        arena::createSubWidget(nullptr);
    } else if (s.fromSetting) {
        setting::createSubWidget(nullptr);
    } else if (SubWidgetModule* home = main::widgetModule("homepage")) {
        main::createSubWidget(home);
    }
    backList::removeList(back);
}

SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    // The functions are set when "create" is empty: on the first call and again after reset(),
    // which empties the module.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>& args) {
            // The first argument, when given, is the key of the board to open.
            return create(parent, parentModule, kit::argAt<std::string>(args, 0));
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
    }
    return module;
}

// Builds the screen hidden and loads its first board. The board is the key given, else the one
// left in perCurrentRank(), else pvpWorld. The steps depend on each other: handlers go into the
// tree before loading, rest places are read after the layout is moved, and the board is started
// once the list exists.
NodePtr create(const NodePtr& parent, const std::any& parentModule,
               const std::optional<std::string>& key) {
    State& s = state();
    // There is one shared State, so a screen still open is taken down before its fields are filled
    // again.
    if (s.this_) exit();
    std::string shown = "pvpWorld";
    if (key) {
        shown = *key;
    } else if (perCurrentRank().is_object() && perCurrentRank().value("key", Json()).is_string()) {
        shown = perCurrentRank().at("key").get<std::string>();
    }
    // Cleared even when the key argument won, so an old wish cannot decide a later opening.
    perCurrentRank() = nullptr;
    if (!boards().contains(shown)) {
        core::print("arenaRankList: no board, the world board shown", shown);
        shown = "pvpWorld";
    }
    s.parent = parent;
    s.parentModule = parentModule;
    // The host is known by the address of its module. The pointer form of any_cast gives null when
    // something else or nothing was passed, and then both flags stay false.
    const auto* host = std::any_cast<SubWidgetModule*>(&parentModule);
    s.fromArena = host && *host == &arena::subWidget();
    s.fromSetting = host && *host == &setting::subWidget();
    s.effectRunning = false;
    s.widget = tree();
    // Strips share their layout children: a button shows the board of its place in the strip of
    // the board shown.
    for (int n = 1; n <= 3; ++n) {
        for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
            const std::string path = "tab_" + std::to_string(n) + "/btn_" + std::to_string(i);
            // Set on the description because loadWidget() below reads it. The handler knows just
            // its place, so it serves whichever tab is shown when it is tapped.
            if (tool::WidgetDesc* btn = s.widget.at(path))
                btn->func(kit::onRelease([i] { onStripButton(i); }));
        }
    }
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    // The screen stays unseen until onEnter(), though its first rows may already be asked for.
    s.this_->setVisible(false);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    // These templates exist to be cloned. Left visible, they would lie over the list.
    for (const char* hidden : {"pvp_rank", "vipTmp", "charmTmp", "quest_tmp", "activity", "tab_3"})
        if (const ui::WidgetPtr node = at(hidden)) node->setVisible(false);
    // The list grows by a taller screen's extra height (below): the title bar, the back button
    // and the strips above it go up by as much, counted from the top, instead of over its rows.
    if (const double extra = globals::state().Screen.height - kDesignHeight; extra > 0) {
        // On a screen 1136 high the extra is 176, and each of these nodes goes up by 176. At 960
        // or below nothing moves.
        for (const char* path : {"top", "back_btn", "tab_1", "tab_2", "tab_3"}) {
            if (const ui::WidgetPtr node = at(path))
                node->setPosition(node->position().x, node->position().y + extra);
        }
    }
    // Read after the nodes were moved up, since onEnter() slides them back to exactly these
    // places.
    if (const ui::WidgetPtr btn = at("back_btn")) s.backRest = btn->position();
    if (const ui::WidgetPtr bar = at("top")) s.topRest = bar->position();
    if (const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll")) {
        s.listRest = view->position();
        widget::scrollList::Host host;
        // The list's own page number is ignored: the board counts its pages in pageIndex, which
        // also holds while the screen is closed.
        host.nextPage = [](int) { nextPage(); };
        s.list = widget::scrollList::create(view, at("scroll_bg/scroll_bar"), at("scroll_bg"),
                                            150, kRowLeft, true, "", 1, host, kBlankHeight, 0,
                                            kTopHeight);
        if (s.list) s.list->setIsOutDisplayEnabled(true);
    }
    // Kept in State so that exit() and onBack() can take this very handler off the back list
    // again.
    s.back = kit::onRelease(onBack);
    backList::setBackScene(s.back);
    // A quest claimed while the screen is open changes its row in place. An event without a whole
    // id is ignored.
    life().listen("ON_QUEST_FINISH", [](const std::vector<Json>& args) {
        const std::optional<std::int64_t> id =
            args.empty() ? std::nullopt : wholeNumber(args.front());
        if (id) onQuestFinish(*id);
    });
    initRankList(shown);
    // The settings screen plays no entry of its own for it.
    if (s.fromSetting) onEnter({});
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    main::hideTopPanel();
    if (!s.this_) return;
    s.this_->setVisible(true);
    if (const ui::WidgetPtr bar = at("top")) {
        bar->setPosition(s.topRest.x, s.topRest.y);
        tool::setBackButtonAndEnter(bar, at("top/label"), {});
    }
    using Slide = std::pair<const char*, platform::engine::Vec2>;
    for (const auto& [path, rest] : {Slide{"back_btn", s.backRest}, Slide{"scroll", s.listRest}}) {
        const ui::WidgetPtr node = at(path);
        if (!node) continue;
        // An exit slide still running would go on moving the node and leave it away from its rest
        // place.
        node->stopAllActions();
        node->setPosition(rest.x - kSlide, rest.y);
        node->runAction(action::moveTo(0.3, rest));
    }
    if (const ui::WidgetPtr bg = at("layout/img")) {
        bg->setOpacity(0);
        bg->runAction(action::fadeIn(0.3));
    }
    (void)func;  // the hosts' continuation is not used
}

// Slides the parts out and then hides the screen; the nodes remain until exit(). The continuation
// runs when the list's slide is over, or at once when there is no list to wait for.
void onExit(std::function<void()> func) {
    State& s = state();
    const ui::WidgetPtr view = at("scroll");
    if (!view) {
        if (func) func();
        return;
    }
    if (const ui::WidgetPtr btn = at("back_btn")) btn->runAction(action::moveBy(0.3, {-kSlide, 0}));
    if (const ui::WidgetPtr bar = at("top")) bar->runAction(action::moveBy(0.3, {0, -300}));
    if (const ui::WidgetPtr bg = at("layout/img")) bg->runAction(action::fadeOut(0.3));
    // The list may be partway through a slide or a tab fade. Putting it at rest and fully opaque
    // first gives the leaving slide the same start each time.
    view->stopAllActions();
    view->setPosition(s.listRest.x, s.listRest.y);
    view->setOpacity(255);
    view->runAction(action::sequence({
        action::moveBy(0.3, {-kSlide, 0}),
        action::callFunc([func] {
            // If exit() has already run, there is nothing to hide and the continuation is not
            // called.
            if (!state().this_) return;
            state().this_->setVisible(false);
            if (func) func();
        }),
    }));
}

// Takes the screen down but keeps the boards and their rows. A second call returns at once, so
// create() and reset() may call it freely.
void exit() {
    State& s = state();
    if (!s.this_) return;
    // Listeners and pending steps end before the list and the nodes they work on are dropped.
    life().exit();
    rowLife().exit();
    profileLife().exit();
    backList::removeList(s.back);
    s.back.reset();
    s.list.reset();
    s.drawn.clear();
    // State forgets the root before it leaves its parent, so code that runs during the removal
    // already sees the screen as closed.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.parent.reset();
    s.parentModule.reset();
    s.effectRunning = false;
}

// ---- The quest and activity boards' sources ------------------------------------------------

namespace {

namespace quest = common::template_::data::quest;
namespace listtext = common::template_::listtext;
using common::template_::templateRow;
using logic::userdata::data;

// A quest counts as claimed once its id is in QuestDataReached; having reached the goal count is
// not enough.
bool claimed(std::int64_t id) { return data().QuestDataReached.count(id) > 0; }

// A quest without a counter has not been advanced yet and reads 0.
std::int64_t countOf(std::int64_t id) {
    const auto found = data().QuestData.find(id);
    return found == data().QuestData.end() ? 0 : found->second;
}

// Every predecessor claimed; one that does not read can never be met.
bool predecessorsClaimed(const templateRow& row) {
    const std::string pre = row.text("preQuest");
    if (pre.empty()) return true;
    // For a text of "12,15" both 12 and 15 must be claimed; one that is not is enough to hold the
    // quest back.
    for (const std::string& piece : listtext::split(pre, ',')) {
        const std::optional<std::int64_t> before = listtext::toWhole(piece);
        if (!before) {
            core::print("arenaRankList: quest", row.id(), "has a predecessor that does not read:",
                        pre);
            return false;
        }
        if (!claimed(*before)) return false;
    }
    return true;
}

// Within its time: type 1 while its span after the account's creation lasts, type 2 inside its
// window; other types always.
bool inTime(const templateRow& row) {
    const double now = core::getSyncedTime();
    switch (row.integer("timeType")) {
        case quest::timeAfterCreation: {
            const double created = static_cast<double>(data().UserInfo.createTime());
            const std::optional<std::int64_t> left = quest::timeLeft(row, now, created);
            // With exactly 0 seconds left the quest still counts as in time.
            return left && *left >= 0;
        }
        case quest::timeWindow: {
            const std::vector<std::string> ends = listtext::split(row.text("timeParam"), ';');
            // Anything but two parts is printed and treated as closed, so a malformed window hides
            // the quest instead of opening it for good.
            if (ends.size() != 2) {
                core::print("arenaRankList: quest", row.id(), "has no window \"start;end\"");
                return false;
            }
            const std::optional<double> start = GetTimeByDate(ends[0]);
            const std::optional<double> end = GetTimeByDate(ends[1]);
            // Both ends belong to the window, and a date that does not read closes it.
            return start && end && *start <= now && now <= *end;
        }
        default:
            return true;
    }
}

// Gives the stored list itself, so assigning to the result replaces it. Any key but the two named
// here means the finished quests.
std::vector<Json>& listOf(const std::string& key) {
    QuestLists& lists = held().quests;
    return key == "questRunning" ? lists.running : key == "activity" ? lists.activity
                                                                      : lists.finished;
}

// Page n of the board's stored list, handed to the frame a moment later.
void deliverPage(const std::string& key, int page) {
    const std::vector<Json>& all = listOf(key);
    Json rows = Json::array();
    // Page 1 starts at 0 and page 2 at kPageRows; a page below 1 reads as page 1. A page past the
    // end gives no rows, and addRankListData() takes that as the end of the board.
    const std::size_t first = static_cast<std::size_t>(std::max(page - 1, 0)) * kPageRows;
    for (std::size_t i = first; i < all.size() && i < first + kPageRows; ++i)
        rows.push_back(all[i]);
    // Raised for local pages too, so that scrolling during the short delay does not ask for the
    // same page again.
    requestOut() = true;
    // The rows travel as a copy, since the stored list may be rebuilt before the delay is over.
    core::performWithDelay(
        [key, rows] {
            if (Board* b = board(key)) addRankListData(*b, rows);
        },
        kLocalPageDelay);
}

void questDeal(const std::string& key, int activity, int page) {
    // The list is built for page 1 only and later pages are cut from it. Building it for each page
    // could repeat or miss rows when a quest is finished in between.
    if (page == 1) listOf(key) = questRows(activity);
    deliverPage(key, page);
}

}  // namespace

// Minutes and days round up, hours round down: 61 seconds give 2 minutes, 7199 give "over 1 hour"
// and 90000 give 2 days. Less than 60, negative values included, reads as under a minute.
std::string getLeftTimeStr(std::int64_t seconds) {
    const auto ceilDiv = [](std::int64_t a, std::int64_t b) { return (a + b - 1) / b; };
    if (seconds < 60) return "剩余不到一分钟";
    if (seconds < 3600) return "剩余" + std::to_string(ceilDiv(seconds, 60)) + "分钟";
    if (seconds < 86400) return "超过" + std::to_string(seconds / 3600) + "小时";
    return "剩余" + std::to_string(ceilDiv(seconds, 86400)) + "天";
}

std::optional<double> GetTimeByDate(std::string_view text) {
    const std::optional<double> time = quest::localTimeOf(text);
    if (!time) core::print("arenaRankList: not a date \"YYYY-MM-DD HH:MM\":", std::string(text));
    return time;
}

// Lists the unclaimed quests of one activity value that can be shown now. Without the quest table
// the list is empty.
std::vector<Json> questRows(int activity) {
    std::vector<Json> rows;
    const common::template_::Table* quests = gd::table("quest");
    if (!quests) return rows;
    for (const auto& [id, row] : quests->data) {
        if (claimed(id) || row.integer("activity") != activity) continue;
        // The empty row names no counter kind and no reward: nothing to draw.
        if (row.integer("countType") == 0) continue;
        const bool finish = quest::finished(row, countOf(id));
        // A finished quest stays listed after its time has run out, so its reward can still be
        // claimed; only an unfinished one is dropped.
        if (!finish && !inTime(row)) continue;
        if (!predecessorsClaimed(row)) continue;
        rows.push_back({{"id", id}, {"sort", id}, {"finish", finish ? 1 : 0}});
    }
    // Finished quests come first, then the lower id: 3 unfinished, 7 finished and 5 finished give
    // 5, 7, 3.
    std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
        const int fa = a.at("finish").get<int>();
        const int fb = b.at("finish").get<int>();
        if (fa != fb) return fa > fb;
        return a.at("sort").get<std::int64_t>() < b.at("sort").get<std::int64_t>();
    });
    return rows;
}

std::vector<Json> questEndRows() {
    std::vector<Json> rows;
    for (const std::int64_t id : data().QuestDataReached) {
        const templateRow* row = gd::row("quest", id);
        // A claimed id the table does not know is the server's; it has nothing to show.
        if (!row || row->integer("activity") != 0) continue;
        rows.push_back({{"id", id}});
    }
    return rows;
}

QuestLists& questLists() { return held().quests; }

void questRunningCall(int page) { questDeal("questRunning", 0, page); }
void activitycall(int page) { questDeal("activity", 1, page); }
// Works like questDeal(), but its rows come from the claimed ids, which need no check of time or
// predecessors.
void questEndcall(int page) {
    if (page == 1) listOf("questEnd") = questEndRows();
    deliverPage("questEnd", page);
}

// Maps a reward code to its picture, caption and scale. An empty picture means the picture depends
// on the reward's id: drawReward() handles 6 as an item and treats the remaining ones, 7 and 8, as
// badges. A new code with an empty picture would therefore be drawn as a badge unless it gets a
// case there.
const std::map<std::int64_t, RewardKind>& rewardKinds() {
    static const std::map<std::int64_t, RewardKind> kinds = {
        {1, {"tvUI/gold_gift.png", "金币", 0.9}},  {2, {"tvUI/jew_gift2.png", "晶石", 1}},
        {3, {"tvUI/active_gift.png", "活跃", 0.9}}, {4, {"tvUI/charm_gift.png", "魅力值", 1}},
        {5, {"tvUI/exp_gift.png", "经验", 1}},      {6, {"", "道具", 0.8}},
        {7, {"", "幻神", 1}},                       {8, {"", "幻神碎片", 1}},
        {9, {"tvUI/jew_gift.png", "钻石", 1}},
    };
    return kinds;
}

std::optional<QuestReward> questReward(std::int64_t rewardId) {
    const templateRow* bundle = gd::row("reward", rewardId);
    if (!bundle) return std::nullopt;
    QuestReward shown;
    // A bundle with an icon of its own is shown as one gift pack, whatever it contains.
    if (const std::string icon = bundle->text("icon"); !icon.empty()) {
        shown.packPicture = "item/gift_" + icon + ".png";
        shown.packInfo = bundle->text("info");
        return shown;
    }
    const std::vector<common::template_::data::reward::entry> entries =
        common::template_::data::reward::entriesOf(*bundle);
    if (entries.empty()) return std::nullopt;
    // A row has room for one reward, so just the first entry of the bundle is shown.
    shown.type = entries.front().code;
    shown.id = entries.front().id;
    shown.count = entries.front().count;
    return shown;
}

std::pair<double, std::string> questProgress(std::int64_t count, std::int64_t finishCnt) {
    // A goal of 0 or less counts as reached, which also keeps the divisions below from dividing by
    // zero.
    if (finishCnt <= 0) return {100, "100%"};
    // The dial gets the exact share and the text a whole number cut down: 1 of 3 fills 33.33
    // percent and reads "33%".
    const double percent = static_cast<double>(count) * 100 / static_cast<double>(finishCnt);
    return {percent, std::to_string(count * 100 / finishCnt) + "%"};
}

// Finds the quest that follows a claimed one, to take over its row. The first match in table order
// decides: if it is already among the given rows the answer is none, so that it is not shown
// twice.
std::optional<std::int64_t> successorOf(std::int64_t claimedId, const std::vector<Json>& rows) {
    const common::template_::Table* quests = gd::table("quest");
    if (!quests) return std::nullopt;
    for (const auto& [id, row] : quests->data) {
        const std::string pre = row.text("preQuest");
        // The whole text must read as the one claimed id. toWhole() gives an empty optional for
        // text it cannot read, which never equals an id.
        if (pre.empty() || listtext::toWhole(pre) != claimedId) continue;
        const bool listed = std::any_of(rows.begin(), rows.end(), [id = id](const Json& r) {
            return r.value("id", Json()) == Json(id);
        });
        if (listed) return std::nullopt;
        return id;
    }
    return std::nullopt;
}

std::optional<std::string> questLeftText(std::int64_t questId) {
    const templateRow* row = gd::row("quest", questId);
    // A claimed quest shows no time, even while its span still runs.
    if (!row || claimed(questId)) return std::nullopt;
    const double now = core::getSyncedTime();
    switch (row->integer("timeType")) {
        case quest::timeAfterCreation: {
            const double created = static_cast<double>(data().UserInfo.createTime());
            const std::optional<std::int64_t> left = quest::timeLeft(*row, now, created);
            if (!left) return std::nullopt;
            return getLeftTimeStr(*left);
        }
        case quest::timeWindow: {
            const std::vector<std::string> ends = listtext::split(row->text("timeParam"), ';');
            // Only the end matters for the time left, so a start that does not read does not hide
            // the text here, while inTime() would reject the quest.
            const std::optional<double> end =
                ends.size() == 2 ? GetTimeByDate(ends[1]) : std::nullopt;
            if (!end) return std::nullopt;
            return getLeftTimeStr(static_cast<std::int64_t>(std::floor(*end - now)));
        }
        default:
            return std::nullopt;
    }
}

namespace {
// A pack picture is scaled to this width whatever its own size; the text beside it is shrunk only
// when it is wider than its limit.
constexpr double kPackWidth = 90;
constexpr double kPackInfoWidth = 220;
constexpr const char* kProgressPicture = "tvUI/jindu05.png";
}  // namespace

// Sends the claim and leaves the row as it is; the row changes in onQuestFinish(), when
// ON_QUEST_FINISH arrives.
void claimQuest(std::int64_t questId) {
    AudioEngine::playEffect("system_58");
    core::call(logic::interface::getQuestReward, questId);
    popup::openSpinner();
}

namespace {

// Gives 0 for a missing widget or one without an id, and wireClaim() sends nothing then. The mark
// must be stored as a std::int64_t, the type it is read back as.
std::int64_t questIdOf(const NodePtr& drawn) {
    const std::int64_t* id = drawn ? drawn->userDataAs<std::int64_t>(kQuestId) : nullptr;
    return id ? *id : 0;
}

ui::WidgetPtr part(const ui::WidgetPtr& drawn, const char* name) {
    return kit::findDescendant(drawn, name);
}

// This and the two helpers below pass over a name the widget lacks, so the drawing code need not
// test each part.
void show(const ui::WidgetPtr& drawn, const char* name, bool shown) {
    if (const ui::WidgetPtr node = part(drawn, name)) node->setVisible(shown);
}

void write(const ui::WidgetPtr& drawn, const char* name, const std::string& text) {
    if (const ui::WidgetPtr node = part(drawn, name)) node->setText(text);
}

void picture(const ui::WidgetPtr& drawn, const char* name, const std::string& path) {
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(part(drawn, name)))
        image->loadTexture(path);
}

// A fresh clone of a template, or the row to draw again.
ui::WidgetPtr rowToDraw(const char* templateName, const ui::WidgetPtr& drawn) {
    if (drawn) return drawn;
    const ui::WidgetPtr rowTemplate = at(templateName);
    if (!rowTemplate) return nullptr;
    const ui::WidgetPtr fresh = rowTemplate->clone();
    fresh->setVisible(true);
    fresh->setAnchorPoint(0, 0.5);
    return fresh;
}

// The claim button sends the claim of the quest the row shows when released (the row may have
// moved on to a successor since it was drawn).
void wireClaim(const ui::WidgetPtr& drawn) {
    const ui::WidgetPtr get = part(drawn, "get");
    // A row is drawn again for its successor on the same widget. The mark keeps a second listener
    // off the button, which would send two claims for one tap.
    if (!get || get->userData("wired")) return;
    get->setUserData("wired", true);
    // Held weakly because the button belongs to the row: a strong pointer in its listener would
    // keep the row alive in a circle.
    const platform::engine::NodeWeak row = drawn;
    get->addTouchEventListener([row](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        // The id is read at the moment of the tap, so a row that moved on from quest 5 to quest 6
        // claims 6.
        if (const std::int64_t id = questIdOf(row.lock())) claimQuest(id);
    });
}

// Switches touch, look and enabled state together. Visibility is left to the caller, as an
// activity card keeps its button in view while it cannot be used.
void setClaimable(const ui::WidgetPtr& get, bool on) {
    if (!get) return;
    get->setTouchEnabled(on);
    get->setBright(on);
    get->setEnabled(on);
}

// The reward part of a quest row: a gift pack, a kind with its picture, an item or a badge.
void drawReward(const ui::WidgetPtr& drawn, const templateRow& quest) {
    const ui::WidgetPtr reward = part(drawn, "reward");
    // Scales, visibility and texts go back to a blank state first: a row drawn again may still
    // carry the pack or badge of the previous quest. A quest without a reward to show then stays
    // blank.
    if (reward) reward->setScale(1);
    show(drawn, "reward", false);
    show(drawn, "badge", false);
    write(drawn, "reward_type", "");
    write(drawn, "rward", "");
    if (const ui::WidgetPtr info = part(drawn, "rward")) info->setScale(1);
    const std::optional<QuestReward> shown = questReward(quest.integer("rewardId"));
    if (!shown) return;
    const std::string times = "x" + std::to_string(shown->count);
    if (!shown->packPicture.empty()) {
        show(drawn, "reward", true);
        picture(drawn, "reward", shown->packPicture);
        // A picture 180 wide is drawn at half size. The width test avoids dividing by zero when no
        // size is known.
        if (reward && reward->contentSize().width > 0)
            reward->setScale(kPackWidth / reward->contentSize().width);
        const ui::WidgetPtr info = part(drawn, "rward");
        if (info) {
            info->setText(shown->packInfo);
            // Measured after the text is set, since the width depends on it; 440 wide gives a
            // scale of 0.5.
            const double wide = info->contentSize().width;
            if (wide > kPackInfoWidth) info->setScale(kPackInfoWidth / wide);
        }
        return;
    }
    const auto kind = rewardKinds().find(shown->type);
    if (kind == rewardKinds().end()) {
        Held& h = held();
        // Rows are drawn often, so the message comes once and the flag is lowered only by reset().
        if (!h.toldUndrawnReward) {
            core::print("arenaRankList: quest", quest.id(), "has a reward of type", shown->type,
                        "that a row does not draw");
            h.toldUndrawnReward = true;
        }
        return;
    }
    if (!kind->second.picture.empty()) {
        show(drawn, "reward", true);
        picture(drawn, "reward", kind->second.picture);
        if (reward) reward->setScale(kind->second.scale);
        write(drawn, "reward_type", kind->second.caption);
        write(drawn, "rward", kind->second.caption + times);
        return;
    }
    if (shown->type == 6) {
        const templateRow* item = gd::row("item", shown->id);
        show(drawn, "reward", true);
        picture(drawn, "reward", "item/icon_item_" + (item ? item->text("icon") : "") + ".png");
        if (reward) reward->setScale(kind->second.scale);
        write(drawn, "reward_type", kind->second.caption);
        write(drawn, "rward", (item ? item->text("name") : "") + times);
        return;
    }
    // A badge or badge fragments: the badge's frame instead of a picture.
    const templateRow* badge = gd::row("badge", shown->id);
    show(drawn, "badge", true);
    // An unknown badge still shows its frame, with an empty quality and just the count as its
    // text.
    write(drawn, "quality_num", badge ? std::to_string(badge->integer("quality")) : "");
    if (badge) {
        picture(drawn, "nature_icon",
                "Image/huanshenkuang" + std::to_string(badge->integer("factions")) + ".png");
        picture(drawn, "badge_tmp", "Image/icon_circle_" + badge->text("img") + ".png");
    }
    write(drawn, "reward_type", kind->second.caption);
    write(drawn, "rward", (badge ? badge->text("name") : "") + times);
}

// The claimed look, the claim button, or the progress dial.
void drawQuestState(const ui::WidgetPtr& drawn, const templateRow& quest) {
    const std::int64_t id = quest.id();
    const ui::WidgetPtr status = part(drawn, "status");
    const std::int64_t count = countOf(id);
    const std::int64_t goal = quest.integer("finishCnt");
    const ui::WidgetPtr get = part(drawn, "get");
    // The dial is not part of the layout: it is made when a row is first drawn in progress and
    // found again by this name later, so a redraw does not stack a second one.
    NodePtr dial = status ? status->childByName("progress") : nullptr;
    // Tested first, because a claimed quest usually has its goal count as well and would otherwise
    // offer its reward again.
    if (claimed(id)) {
        show(drawn, "finished", true);
        if (status) status->setVisible(false);
        setClaimable(get, false);
        return;
    }
    show(drawn, "finished", false);
    if (status) status->setVisible(true);
    // Reaching the goal exactly is enough: 10 of 10 shows the button.
    if (count >= goal) {
        if (get) get->setVisible(true);
        setClaimable(get, true);
        show(drawn, "unfinished", false);
        show(drawn, "p", true);
        if (dial) dial->setVisible(false);
        return;
    }
    if (get) get->setVisible(false);
    setClaimable(get, false);
    show(drawn, "p", false);
    if (!dial && status) {
        const auto made = platform::engine::ProgressTimer::create(
            platform::engine::Sprite::create(kProgressPicture));
        if (made) {
            made->setType(platform::engine::ProgressType::radial);
            made->setName("progress");
            made->setAnchorPoint(0.5, 0.5);
            status->addChild(made);
            dial = made;
        }
    }
    const auto [fill, text] = questProgress(count, goal);
    if (const auto timer = std::dynamic_pointer_cast<platform::engine::ProgressTimer>(dial)) {
        // A dial kept from an earlier draw may have been hidden by the claimable look, so it is
        // shown again.
        timer->setVisible(true);
        timer->setPercentage(fill);
    }
    show(drawn, "unfinished", true);
    write(drawn, "percent", text);
}

// The row in the list, laid out again after a redraw.
void relayout() {
    if (state().list) state().list->resetAllChildPostion();
}

// Delayed steps ask this before touching a row, as the board may have been redrawn with other
// widgets since they were scheduled.
bool isDrawn(const ui::WidgetPtr& drawn) {
    const std::vector<ui::WidgetPtr>& all = state().drawn;
    return std::find(all.begin(), all.end(), drawn) != all.end();
}

}  // namespace

// Without a redraw widget it clones the template; with one it fills the same widget again for the
// quest given. An id the table does not know gives null, and the list goes on without that row.
ui::WidgetPtr questRender(const Json& row, const ui::WidgetPtr& redraw) {
    const std::optional<std::int64_t> id = wholeNumber(row.value("id", Json()));
    const templateRow* quest = id ? gd::row("quest", *id) : nullptr;
    if (!quest) {
        core::print("arenaRankList: no quest to draw", row.value("id", Json()));
        return nullptr;
    }
    const ui::WidgetPtr drawn = rowToDraw("quest_tmp", redraw);
    if (!drawn) return nullptr;
    drawn->setUserData(kQuestId, *id);
    write(drawn, "name", quest->text("name"));
    // The variable quest hides the namespace only for plain use; a name before :: is looked up
    // among namespaces and types, so quest::wordsOf still resolves.
    const std::optional<quest::words> words = quest::wordsOf(*quest);
    std::string kind = words ? words->kind : "";
    if (quest->integer("countType") == 2) kind = "击破关卡【" + kind + "】";
    write(drawn, "quest_type", kind);
    write(drawn, "finish_cnt", std::to_string(quest->integer("finishCnt")));
    write(drawn, "cnt_type", words ? words->unit : "");
    const std::optional<std::string> left = questLeftText(*id);
    show(drawn, "left", left.has_value());
    if (left) write(drawn, "left", *left);
    drawReward(drawn, *quest);
    drawQuestState(drawn, *quest);
    wireClaim(drawn);
    // A new row gets its place when it is pushed to the list; a redrawn one may have changed, so
    // the list is laid out again.
    if (redraw) relayout();
    return drawn;
}

// The card's counterpart of questRender(), with the same rules for redraw and null. It has no
// claimed look or dial: its button stays in place and lights up once the goal is reached and not
// yet claimed.
ui::WidgetPtr activityRender(const Json& row, const ui::WidgetPtr& redraw) {
    const std::optional<std::int64_t> id = wholeNumber(row.value("id", Json()));
    const templateRow* quest = id ? gd::row("quest", *id) : nullptr;
    if (!quest) {
        core::print("arenaRankList: no activity to draw", row.value("id", Json()));
        return nullptr;
    }
    const ui::WidgetPtr drawn = rowToDraw("activity", redraw);
    if (!drawn) return nullptr;
    drawn->setUserData(kQuestId, *id);
    const std::int64_t count = countOf(*id);
    picture(drawn, "img", "activity/" + quest->text("png") + ".jpg");
    const bool hasText = !quest->text("text").empty();
    show(drawn, "text_bg", hasText);
    if (hasText) write(drawn, "text", quest::activityText(*quest, count));
    setClaimable(part(drawn, "get"), count >= quest->integer("finishCnt") && !claimed(*id));
    write(drawn, "name", quest->text("name"));
    write(drawn, "max", std::to_string(quest->integer("showFinishCnt")));
    write(drawn, "has", std::to_string(count));
    for (const char* hidden : {"name", "max", "has"}) show(drawn, hidden, false);
    wireClaim(drawn);
    if (redraw) relayout();
    return drawn;
}

// Updates the rows of a claimed quest without rebuilding the board. With a successor, the row
// slides out, is redrawn and slides back in. Without one, a running quest stays in its claimed
// look, while an activity card slides out and is removed.
void onQuestFinish(std::int64_t questId) {
    State& s = state();
    const std::string key = s.currentRank;
    if (!isOpen() || (key != "questRunning" && key != "activity")) return;
    const bool running = key == "questRunning";
    // Works on a copy of the drawn rows, so the loop does not depend on State's list staying
    // unchanged.
    const std::vector<ui::WidgetPtr> rows = s.drawn;
    for (const ui::WidgetPtr& drawn : rows) {
        if (questIdOf(drawn) != questId) continue;
        if (running) {
            // The claimed look appears at once, before the pause and the slide; a redraw for a
            // successor sets these parts again.
            show(drawn, "finished", true);
            show(drawn, "status", false);
        }
        // Switched off right away, so the button takes no second claim while the row waits to
        // slide.
        setClaimable(part(drawn, "get"), false);
        const std::optional<std::int64_t> next = successorOf(questId, listOf(key));
        if (!next && running) continue;  // stays, claimed, until the board is built again
        if (next) {
            // The row becomes the successor's, on the board's rows too, so that the board drawn
            // again within its time shows it.
            drawn->setUserData(kQuestId, *next);
            if (Board* b = board(key); b && b->ranklist) {
                for (Json& held : *b->ranklist) {
                    if (held.value("id", Json()) != Json(questId)) continue;
                    held["id"] = *next;
                    held["sort"] = *next;
                }
            }
        }
        const bool removing = !next;
        const Json successor = next ? Json{{"id", *next}} : Json();
        // The slide runs on the row itself: the row leaves with the screen, and its actions
        // with it; a redraw checks that the row is still on the board shown. The steps hold the
        // row weakly, as the row holds its actions.
        const std::weak_ptr<ui::Widget> weak = drawn;
        // Hung on rowLife(), so a change of board or the end of the screen ends the wait. The row
        // pointer is tested again when the pause is over.
        rowLife().once(
            [weak, key, removing, successor] {
                const ui::WidgetPtr row = weak.lock();
                if (!row) return;
                const auto back = [weak, key, successor] {
                    const ui::WidgetPtr live = weak.lock();
                    if (!live || !isOpen() || state().currentRank != key || !isDrawn(live))
                        return;
                    // The redraw lays the list out again, which puts the row at its place: it
                    // goes back out of view to slide in.
                    const platform::engine::Vec2 away = live->position();
                    if (key == "questRunning") {
                        questRender(successor, live);
                    } else {
                        activityRender(successor, live);
                    }
                    // The row is put back out of view; the second move then adds the same offset
                    // that the first took away, so it ends where the layout placed it.
                    live->setPosition(away.x, away.y);
                };
                const auto away = [weak] {
                    const ui::WidgetPtr live = weak.lock();
                    if (!live || !isOpen() || !isDrawn(live)) return;
                    std::vector<ui::WidgetPtr>& all = state().drawn;
                    // isDrawn() has just found the row, so the iterator is valid here. It leaves
                    // State's list as well as the scroll list, or later updates would still find
                    // it.
                    all.erase(std::find(all.begin(), all.end(), live));
                    if (state().list) state().list->removeItem(live);
                };
                std::vector<platform::engine::ActionPtr> steps = {
                    action::easeIn(action::moveBy(kFinishSlide, {-kFinishOffset, 0}), 1)};
                if (removing) {
                    steps.push_back(action::callFunc(away));
                } else {
                    steps.push_back(action::callFunc(back));
                    steps.push_back(
                        action::easeOut(action::moveBy(kFinishSlide, {kFinishOffset, 0}), 1));
                }
                row->runAction(action::sequence(std::move(steps)));
            },
            kFinishPause);
    }
}

void reset() {
    // Returns early when the screen is closed, which is why the three lives are ended once more
    // below.
    exit();
    life().exit();
    rowLife().exit();
    profileLife().exit();
    state() = State{};
    subWidget() = {};
    // The timer's callback works on held() whenever it fires, so it would otherwise lower the flag
    // of a request made after the reset.
    if (held().requestTimer) core::unSchedule(*held().requestTimer);
    held() = Held{initialBoards(), nullptr, false, std::nullopt, {}};
}

TAVO_RESET(reset);

}  // namespace scene::arenaRankList
