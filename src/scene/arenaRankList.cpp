#include "scene/arenaRankList.h"
#include "platform/resets.h"

namespace scene::arenaRankList {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onGetPvpRankList(const std::vector<Json>& args) { ::scene::stubModule::record(log(), "onGetPvpRankList", args); }

void onGetPvpFriendList(const std::vector<Json>& args) {
    ::scene::stubModule::record(log(), "onGetPvpFriendList", args);
}

void onGetRankListSucceed(const Json& rankName, const Json& page, const Json& rows,
                          const Json& maxPage, const Json& self) {
    ::scene::stubModule::record(log(), "onGetRankListSucceed", {rankName, page, rows, maxPage, self});
}

Json& perCurrentRank() {
    static Json board;
    return board;
}

const Json& rankInfo() {
    static const Json boards = {{"vipExp", {{"key", "vipExp"}}}};
    return boards;
}

void reset() {
    log() = {};
    perCurrentRank() = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::arenaRankList
