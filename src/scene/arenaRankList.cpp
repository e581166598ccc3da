#include "scene/arenaRankList.h"

#include <algorithm>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "platform/resets.h"

namespace scene::arenaRankList {
namespace {

namespace core = common::system::core;
using common::template_::wholeNumber;

struct State {
    std::map<std::string, Board> boards;
    Json perCurrentRank;
    bool requestOut = false;
};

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
    for (const char* local : {"questRunning", "questEnd", "activity"}) {
        all.at(local).delayPage = 5;
        all.at(local).delayTime = 0.05;
    }
    return all;
}

State& state() {
    static State s{initialBoards(), nullptr, false};
    return s;
}

// An own rank or last-page mark counts as present unless it is absent, null or false.
bool present(const Json& mark) { return !mark.is_null() && mark != Json(false); }

// The world board's and the leaderboards' own row: it ends the board and stands after the page's
// rows when the page is short (or absent) or the server marks it present.
Json withOwnRow(Board& b, const Json& rows, const Json& mark, const Json& self) {
    Json all = rows.is_array() ? rows : Json::array();
    if (!self.is_object()) return all;
    if (rows.is_array() && rows.size() >= kPageRows && !present(mark)) return all;
    Json own = self;
    if (const std::optional<std::int64_t> rank = wholeNumber(own.value("rank", Json()));
        rank && *rank < 0)
        own["rank"] = 0;
    b.endPage = true;
    all.push_back(std::move(own));
    return all;
}

double orderValue(const Json& row, const std::string& field) {
    const auto it = row.find(field);
    return it != row.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

const std::map<std::string, TabInfo>& rankTabInfo() {
    static const std::map<std::string, TabInfo> tabs = {
        {"pvp", {"tab_2", {{"tvUI/pvpText19.png", "pvpWorld"}, {"tvUI/pvpText20.png", "pvpFriend"}}}},
        {"rank", {"tab_2", {{"tvUI/BdText01.png", "vipExp"}, {"tvUI/BdText02.png", "lvExp"}}}},
        {"quest",
         {"tab_2", {{"tvUI/BdText04.png", "questRunning"}, {"tvUI/BdText03.png", "questEnd"}}}},
        {"activity", {"tab_1", {{"tvUI/BdText03.png", "activity"}}}},
    };
    return tabs;
}

std::map<std::string, Board>& boards() { return state().boards; }

Board* board(const std::string& key) {
    const auto it = state().boards.find(key);
    if (it != state().boards.end()) return &it->second;
    core::print("arenaRankList: no board", key);
    return nullptr;
}

Json& perCurrentRank() { return state().perCurrentRank; }

const Json& rankInfo() {
    static const Json entries = [] {
        Json all = Json::object();
        for (const auto& [key, b] : initialBoards()) all[key] = Json{{"key", key}};
        return all;
    }();
    return entries;
}

bool& requestOut() { return state().requestOut; }

void addRankListData(Board& b, const Json& rows, const std::optional<std::string>& order) {
    state().requestOut = false;
    if (!rows.is_array() && !rows.is_null())
        core::print("arenaRankList: rows that are not a list, read as none", b.key);
    if (!b.page || !b.ranklist) b.ranklist.emplace();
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
            kept["rank"] = rank ? *rank + 1 : static_cast<std::int64_t>(held.size() + 1);
            if (b.page) kept["page"] = b.pageIndex;
            held.push_back(std::move(kept));
            ++added;
        }
    }
    if (order) {
        std::stable_sort(held.begin(), held.end(), [&order](const Json& a, const Json& c) {
            return orderValue(a, *order) > orderValue(c, *order);
        });
        for (std::size_t i = 0; i < held.size(); ++i)
            held[i]["rank"] = static_cast<std::int64_t>(i + 1);
    }
    if (b.page) {
        if (added > 0) {
            ++b.pageIndex;
        } else {
            b.endPage = true;
        }
    }
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onGetPvpRankList(const std::vector<Json>& args) {
    ::scene::stubModule::record(log(), "onGetPvpRankList", args);
    const auto at = [&args](std::size_t i) { return i < args.size() ? args[i] : Json(); };
    Board& world = boards().at("pvpWorld");
    addRankListData(world, withOwnRow(world, at(0), at(1), at(2)));
}

void onGetPvpFriendList(const std::vector<Json>& args) {
    ::scene::stubModule::record(log(), "onGetPvpFriendList", args);
    addRankListData(boards().at("pvpFriend"), args.empty() ? Json() : args[0], "pvpExp");
}

void onGetRankListSucceed(const Json& rankName, const Json& page, const Json& rows,
                          const Json& maxPage, const Json& self) {
    ::scene::stubModule::record(log(), "onGetRankListSucceed", {rankName, page, rows, maxPage, self});
    Board* b = nullptr;
    if (rankName == "active") b = &boards().at("lvExp");
    if (rankName == "vip") b = &boards().at("vipExp");
    if (!b) return;
    addRankListData(*b, withOwnRow(*b, rows, maxPage, self));
}

void onGetRankListFailed() { state().requestOut = false; }

void reset() {
    log() = {};
    state() = State{initialBoards(), nullptr, false};
}

TAVO_RESET(reset);

}  // namespace scene::arenaRankList
