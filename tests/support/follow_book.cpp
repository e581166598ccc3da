/*
 * Keeps one row per known player and two sets of ids, and works out friendship from them on each
 * request instead of storing it: a friend is an id found in both sets. Following someone only adds
 * to one set, and the next list request shows the result. The registered answers share the state
 * by pointer, so they go on working after the book itself is gone.
 */
#include "support/follow_book.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "support/account_book_state.h"

namespace support {

struct FollowBook::State {
    std::mutex mutex;
    std::map<std::int64_t, Json> players;  // by charId
    std::set<std::int64_t> followers;      // follow the player
    std::set<std::int64_t> followed;       // the player follows
};

FollowBook::FollowBook() : state_(std::make_shared<State>()) {}

void FollowBook::addPlayer(Json row, bool followsPlayer, bool followedByPlayer) {
    std::lock_guard lock(state_->mutex);
    // Read before the row is moved away; a row without charId throws here and changes nothing.
    const std::int64_t id = row.at("charId").get<std::int64_t>();
    state_->players[id] = std::move(row);
    // The flags only add: adding a known player again replaces the row, but a false flag does not
    // take back an earlier relation.
    if (followsPlayer) state_->followers.insert(id);
    if (followedByPlayer) state_->followed.insert(id);
}

void FollowBook::serve(GameServerStandIn& game, int mode) {
    using book::envelope;
    using book::parametersOf;
    const std::shared_ptr<State> s = state_;
    // The rows of the players the player follows, the mutual ones or the others.
    const auto listOf = [s](bool mutual) {
        // Takes no lock itself, so the calling answer must already hold the mutex, which cannot be
        // locked twice by one thread.
        Json rows = Json::array();
        for (const std::int64_t id : s->followed) {
            // With followed {5, 7} and followers {7, 9}, the follow list gets 5 and the friend
            // list gets 7; 9 is in neither.
            if (s->followers.contains(id) != mutual) continue;
            // A copy, so the isFriend mark never reaches the stored row. The lookup cannot create
            // an empty row, because ids enter followed only when their player is known.
            Json row = s->players[id];
            if (mutual) row["isFriend"] = true;
            rows.push_back(std::move(row));
        }
        return rows;
    };
    game.answerWith(
        "follow",
        [s](const Json& message) -> std::vector<Json> {
            std::lock_guard lock(s->mutex);
            const Json params = parametersOf(message);
            // The type is tested before the conversion, which would throw on a string, and an
            // unknown id is refused before it can enter followed.
            if (params.empty() || !params[0].is_number_integer() ||
                !s->players.contains(params[0].get<std::int64_t>()))
                return {envelope("onFollowFailed", Json::array({"玩家不存在"}))};
            s->followed.insert(params[0].get<std::int64_t>());
            return {envelope("onFollowSucceed", Json::array({params[0]}))};
        },
        mode);
    game.answerWith(
        "getFollowList",
        [s, listOf](const Json&) -> std::vector<Json> {
            std::lock_guard lock(s->mutex);
            return {envelope("onGetFollowList", Json::array({listOf(false)}))};
        },
        mode);
    game.answerWith(
        "getFriendList",
        [s, listOf](const Json&) -> std::vector<Json> {
            std::lock_guard lock(s->mutex);
            return {envelope("onGetFriendList", Json::array({listOf(true)}))};
        },
        mode);
    game.answerWith(
        "setPushSwitch",
        [](const Json& message) -> std::vector<Json> {
            // Needs no lock, as the answer is built from the message alone and the switches are
            // not kept.
            const Json params = parametersOf(message);
            const std::string text = params.empty() || !params[0].is_string()
                                         ? std::string()
                                         : params[0].get<std::string>();
            // "0,true;2,false;..." to {"0": true, "2": false, ...}
            Json switches = Json::object();
            std::size_t start = 0;
            while (start < text.size()) {
                // Without a further semicolon, find gives npos and min cuts it to the text's size,
                // so start then passes the end and the loop stops. An entry without a comma is
                // skipped, and any value but "true" counts as false.
                const std::size_t end = std::min(text.find(';', start), text.size());
                const std::string entry = text.substr(start, end - start);
                const std::size_t comma = entry.find(',');
                if (comma != std::string::npos)
                    switches[entry.substr(0, comma)] = entry.substr(comma + 1) == "true";
                start = end + 1;
            }
            return {envelope("onPushSwitchChange", Json::array({switches}))};
        },
        mode);
    game.answerWith(
        "recruit",
        [s](const Json& message) -> std::vector<Json> {
            std::lock_guard lock(s->mutex);
            const Json params = parametersOf(message);
            if (params.empty() || !params[0].is_number_integer() ||
                !s->players.contains(params[0].get<std::int64_t>()))
                return {envelope("onRecruitFailed", Json::array({"玩家不存在"}))};
            const std::int64_t id = params[0].get<std::int64_t>();
            const Json& row = s->players[id];
            // The role's id is derived from the player's, 42 giving 9042, so two players never
            // share one and a repeated request gets the same role.
            Json role{{"id", 9000 + id}, {"tid", 1}, {"charId", id}};
            if (row.contains("charName")) role["name"] = row["charName"];
            return {envelope("onRecruitSucceed", Json::array({role}))};
        },
        mode);
    game.answer("addMoreFollowCnt", {envelope("onAddFollowCntFailed", Json::array({"购买失败"}))},
                mode);
}

}  // namespace support
