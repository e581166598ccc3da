// The account book's role and team answers: the role, team and stone lists of the logged-in
// account, the main team (`setMainTeamId`) and a team's badges and blessing roles (`updateTeam`),
// which are checked against what the account holds, stored, and sent back as the team's new
// record; the two helpers of a campaign battle (`getPveHelper`: the book's other players, then
// scripted ones), another player's profile (`getSimpleUserInfo`: the book's players and the
// scripted ones) and the account's recruit status (`getSelfRecruitStatus`). Runs on the game
// server's thread under the book's lock, like the rest of the book.
#include <algorithm>
#include <optional>
#include <string>

#include "support/account_book_state.h"

namespace support::book {
namespace {

constexpr std::int64_t kCoupeTeam = 8;

Json teamBody(Json badges, Json roles) {
    return Json{{"badgeList", std::move(badges)},
                {"roleList", std::move(roles)},
                {"stoneList", Json::array()},
                {"slaveRoleId", 0}};
}

Json role(std::int64_t id, std::int64_t charId, std::int64_t tid, const std::string& name) {
    return Json{{"id", id},         {"charId", charId}, {"tid", tid},     {"name", name},
                {"lv", 1},          {"dearLv", 1},      {"dear", 0},      {"charm", 0},
                {"equipList", Json::array()},           {"passiveList", Json::array()}};
}

bool owns(const Json& list, const char* field, std::int64_t id) {
    return std::any_of(list.begin(), list.end(), [field, id](const Json& entry) {
        return entry.is_object() && entry.value(field, Json()) == Json(id);
    });
}

// The ids of a list of exactly size whole numbers, each 0 or held by the account under field;
// none when the list is not such a list.
std::optional<Json> checkedIds(const Json& list, std::size_t size, const Json& held,
                               const char* field) {
    if (!list.is_array() || list.size() != size) return std::nullopt;
    std::vector<std::int64_t> seen;
    for (const Json& id : list) {
        if (!id.is_number_integer()) return std::nullopt;
        const std::int64_t value = id.get<std::int64_t>();
        if (value == 0) continue;
        if (!owns(held, field, value)) return std::nullopt;
        if (std::find(seen.begin(), seen.end(), value) != seen.end()) return std::nullopt;
        seen.push_back(value);
    }
    return list;
}

AccountBook::Account* current(AccountBook::State& state) {
    return state.current ? &state.accounts[*state.current] : nullptr;
}

// The capacities of the bag and the badge list, which a campaign start checks first.
void giveCapacities(AccountBook::Account& account) {
    if (!account.character) return;
    (*account.character)["itemMaxCnt"] = 100;
    (*account.character)["badgeMaxCnt"] = 50;
}

// The scripted helpers, by character id, name and badge template.
struct ScriptedHelper {
    std::int64_t charId;
    const char* name;
    std::int64_t badgeTid;
};
constexpr ScriptedHelper kScriptedHelpers[] = {{9301, "暖阳", 2}, {9302, "清风", 3}};

// Another player's public summary: a book account's from its character, a scripted player's
// from its figures; none for an id nobody has.
std::optional<Json> summaryOf(const AccountBook::State& book, std::int64_t charId) {
    Json summary = {{"charId", charId},      {"tid", 1},          {"sex", 1},
                    {"sign", ""},            {"activeExp", 0},    {"vipExp", 0},
                    {"fansCount", 0},        {"believer", 0},     {"createTime", 0},
                    {"roomId", 0},           {"isLogin", false},  {"recruitOpen", false},
                    {"recruitCnt", 0},       {"voiceFile", ""},   {"leaderRole", Json()}};
    for (const AccountBook::Account& account : book.accounts) {
        if (!account.character || account.character->value("id", Json()) != Json(charId)) continue;
        const Json& character = *account.character;
        summary["charName"] = character.value("name", Json(""));
        for (const char* field : {"tid", "sex", "activeExp", "vipExp"})
            if (character.contains(field)) summary[field] = character[field];
        return summary;
    }
    if (const std::optional<Json> scripted = scriptedPlayer(charId)) {
        summary["charName"] = scripted->value("charName", Json(""));
        summary["activeExp"] = scripted->value("activeExp", Json(0));
        return summary;
    }
    for (const ScriptedHelper& who : kScriptedHelpers) {
        if (who.charId != charId) continue;
        summary["charName"] = who.name;
        summary["activeExp"] = 300;
        return summary;
    }
    return std::nullopt;
}

// Two helpers for a campaign battle: the book's other players with a character first (their
// first badge and first role), then scripted ones, each with a badge and a leader role.
Json helpers(const AccountBook::State& book, const AccountBook::Account* self) {
    Json list = Json::array();
    const auto entry = [](std::int64_t charId, const std::string& name, Json badge, Json leader,
                          bool friendOf) {
        return Json{{"charId", charId},   {"charName", name},      {"dear", 10},
                    {"activeExp", 300},   {"charmExp", 0},         {"isFriend", friendOf},
                    {"badge", std::move(badge)}, {"leader", std::move(leader)}};
    };
    for (const AccountBook::Account& other : book.accounts) {
        if (list.size() >= 2 || &other == self || !other.character || !other.created) continue;
        const Json& character = *other.character;
        const Json badge = other.badges.empty() ? Json() : other.badges[0];
        if (!badge.is_object()) continue;
        const Json leader = other.roles.empty() ? Json() : other.roles[0];
        list.push_back(entry(character.value("id", Json(0)).get<std::int64_t>(),
                             character.value("name", std::string()),
                             Json{{"tid", badge.value("tid", Json(1))},
                                  {"exp", badge.value("exp", Json(0))},
                                  {"breakTime", 0},
                                  {"limitBreak", 0}},
                             leader, false));
    }
    for (const ScriptedHelper& who : kScriptedHelpers) {
        if (list.size() >= 2) break;
        list.push_back(entry(who.charId, who.name,
                             Json{{"tid", who.badgeTid}, {"exp", 0}, {"breakTime", 0},
                                  {"limitBreak", 0}},
                             Json{{"charId", who.charId * 10}, {"owner", 0}, {"charmExp", 0},
                                  {"exp", 0}, {"passiveSkill", Json::array()}},
                             false));
    }
    return list;
}

}  // namespace

void giveTestTeams(AccountBook::Account& account) {
    giveCapacities(account);
    account.roles = Json::array({role(1, 7001, 2, "小铃"), role(2, 7002, 1, "小蓝")});
    account.roles[0]["dear"] = 40;
    account.teams = Json::object();
    account.teams["1"] = teamBody({101, 102, 103, 104}, {0, 0});
    account.teams["2"] = teamBody({102, 101, 0, 0}, {7001, 0});
    account.teams["3"] = teamBody({103, 0, 0, 0}, {7001, 7002});
    account.teams["4"] = teamBody({104, 103, 0, 0}, {0, 0});
    account.teams["5"] = teamBody({104, 0, 0, 0}, {0, 0});
    account.teams["8"] = teamBody({101, 0, 0, 0}, {7002, 0});
}

void giveStarterTeam(AccountBook::Account& account) {
    giveCapacities(account);
    // Badge 3 is of the guided strengthening's main template (13).
    account.badges.push_back(badge(2, 2));
    account.badges.push_back(badge(3, 13));
    account.badges.push_back(badge(4, 4));
    account.teams = Json::object();
    account.teams["1"] = teamBody({1, 2, 3, 4}, {0, 0});
}

std::optional<StartTeam> startTeam(const AccountBook::Account& account, const Json& team) {
    if (!team.is_number_integer()) return std::nullopt;
    const std::int64_t number = team.get<std::int64_t>();
    if ((number < 1 || number > 5) && number != kCoupeTeam) return std::nullopt;
    const std::string key = std::to_string(number);
    if (!account.teams.is_object() || !account.teams.contains(key)) return std::nullopt;
    const Json& body = account.teams[key];
    StartTeam start{Json::array(), Json::array()};
    const Json badges = body.value("badgeList", Json::array());
    for (std::size_t i = 0; i < 4; ++i) {
        const Json id = badges.is_array() && i < badges.size() ? badges[i] : Json(0);
        const auto held =
            std::find_if(account.badges.begin(), account.badges.end(),
                         [&id](const Json& b) { return b.value("id", Json()) == id; });
        if (id == Json(0) || held == account.badges.end()) {
            start.badge.push_back(nullptr);
            continue;
        }
        start.badge.push_back(Json{{"id", id},
                                   {"tid", held->value("tid", Json(0))},
                                   {"exp", held->value("exp", Json(0))},
                                   {"limitBreak", held->value("limitBreak", Json(0))},
                                   {"skillLv", held->value("skillLv", Json(1))},
                                   {"atkAdd", 0},
                                   {"defAdd", 0},
                                   {"hpAdd", 0},
                                   {"equipList", Json::array()}});
    }
    const Json roles = body.value("roleList", Json::array());
    for (std::size_t i = 0; i < 2; ++i) {
        const Json id = roles.is_array() && i < roles.size() ? roles[i] : Json(0);
        const auto held =
            std::find_if(account.roles.begin(), account.roles.end(),
                         [&id](const Json& r) { return r.value("charId", Json()) == id; });
        start.roleList.push_back(id == Json(0) || held == account.roles.end() ? Json() : *held);
    }
    return start;
}

void serveTeams(GameServerStandIn& game, const std::shared_ptr<AccountBook::State>& book) {
    game.answerWith(
        "getRoleList",
        [book](const Json&) -> std::vector<Json> {
            std::lock_guard lock(book->mutex);
            const AccountBook::Account* account = current(*book);
            return {envelope("onGetRoleList",
                             Json::array({account ? account->roles : Json::array()}))};
        },
        kMode);

    // The helpers of a campaign battle; the point is not named in the request.
    game.answerWith(
        "getPveHelper",
        [book](const Json&) -> std::vector<Json> {
            std::lock_guard lock(book->mutex);
            return {envelope("onGetHelpList", Json::array({helpers(*book, current(*book))}))};
        },
        kMode);

    // Another player's profile: flag 1 with the summary and no intimacy, 0 for nobody.
    game.answerWith(
        "getSimpleUserInfo",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            const Json id = params.empty() ? Json() : params[0];
            std::lock_guard lock(book->mutex);
            const std::optional<Json> summary =
                id.is_number_integer() ? summaryOf(*book, id.get<std::int64_t>()) : std::nullopt;
            if (!summary) {
                return {envelope("onGetSimpleUserInfo", Json::array({0, Json::object(), 0}))};
            }
            return {envelope("onGetSimpleUserInfo", Json::array({1, *summary, 0}))};
        },
        kMode);

    // The account's own recruit status, answered with the message that carries it: not open,
    // no slogan of its own.
    game.answerWith(
        "getSelfRecruitStatus",
        [](const Json&) -> std::vector<Json> {
            return {envelope("onChangeRecruitStatusSucceed", Json::array({false, ""}))};
        },
        kMode);

    game.answerWith(
        "getStoneList",
        [](const Json&) -> std::vector<Json> {
            return {envelope("onGetStoneList", Json::array({Json::object()}))};
        },
        kMode);

    game.answerWith(
        "setMainTeamId",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            std::lock_guard lock(book->mutex);
            AccountBook::Account* account = current(*book);
            if (!account || !account->character || params.empty() ||
                !params[0].is_number_integer()) {
                return {};
            }
            const std::int64_t team = params[0].get<std::int64_t>();
            if (team < 1 || team > 5) return {};
            (*account->character)["mainTeamId"] = team;
            return {envelope("onSetMainTeamId", Json::array({team}))};
        },
        kMode);

    game.answerWith(
        "updateTeam",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            std::lock_guard lock(book->mutex);
            AccountBook::Account* account = current(*book);
            const auto refused = [] {
                return std::vector<Json>{
                    envelope("onUpdateTeamFailed", Json::array({"队伍信息有误"}))};
            };
            if (!account || params.size() < 3 || !params[0].is_number_integer()) return refused();
            const std::int64_t team = params[0].get<std::int64_t>();
            if ((team < 1 || team > 5) && team != kCoupeTeam) return refused();
            const std::optional<Json> badges = checkedIds(params[1], 4, account->badges, "id");
            const std::optional<Json> roles = checkedIds(params[2], 2, account->roles, "charId");
            if (!badges || !roles) return refused();
            const std::string key = std::to_string(team);
            Json body = account->teams.is_object() && account->teams.contains(key)
                            ? account->teams[key]
                            : teamBody(Json::array({0, 0, 0, 0}), Json::array({0, 0}));
            body["badgeList"] = *badges;
            body["roleList"] = *roles;
            if (!account->teams.is_object()) account->teams = Json::object();
            account->teams[key] = body;
            return {envelope("onUpdateTeamSucceed", Json::array({team, body}))};
        },
        kMode);
}

}  // namespace support::book
