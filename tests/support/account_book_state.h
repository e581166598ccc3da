// What the parts of the account book share: the accounts under their lock, the answers' envelope
// and the account each connection logged in to (`current` is the one of the connection whose
// message is being answered, so two clients on one book each get their own). Each topic's answers (the login's in
// account_book.cpp, the others in their own account_book_*.cpp) are installed by AccountBook::serve.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/json.h"
#include "support/account_book.h"
#include "support/game_server.h"

namespace support::book {

inline constexpr int kMode = 1;  // enciphered, as the heartbeat

inline Json envelope(const std::string& name, Json parameters) {
    return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
}

inline Json parametersOf(const Json& message) {
    const Json params = message.is_object() ? message.value("parameters", Json()) : Json();
    return params.is_array() ? params : Json::array();
}

inline Json badge(std::int64_t id, std::int64_t tid) {
    return Json{{"id", id}, {"tid", tid}, {"lv", 1}, {"exp", 0}};
}

std::string freshToken();

// A whole field of a row of a packaged table (res/data/<table>.json), 0 when the table, the row
// or the field is missing.
std::int64_t packagedField(const std::string& table, std::int64_t tid, const std::string& field);

// The test account's recruited roles and teams (its badges 101 to 104 are given already).
void giveTestTeams(AccountBook::Account& account);
// A new character's team 1 of four: the starter badge and three badges granted with it.
void giveStarterTeam(AccountBook::Account& account);
// A team as a campaign start carries it: its four badges in slot order as start-record badges
// (null for an empty slot) and its two blessing roles as role records (null for none). None when
// the account holds no such team (the number is not one of 1 to 5 or 8, or names no team).
struct StartTeam {
    Json badge;
    Json roleList;
};
std::optional<StartTeam> startTeam(const AccountBook::Account& account, const Json& team);

// An account's campaign and arena standing beyond its character record (which holds
// pvePointClear, the stamina `active`, pvpCnt, pvpRestoreTime, pvpExp, pvpWin and pvpLose):
// kept by account_book_battle.cpp, keyed by account id.
struct BattleStanding {
    std::set<std::int64_t> pveClear;               // points cleared
    std::map<std::int64_t, std::string> pveJudge;  // point to its star string ("10")
    // The roles of the account's team, as the campaign's end reports them: charId, name, tid and
    // dear (intimacy).
    Json roles = Json::array();
    std::map<std::int64_t, std::int64_t> chapters;  // key chapters bought: id to opening time (ms)
    std::optional<std::int64_t> battling;          // the point of the campaign battle under way
    // The arena: the opponent drawn last and its tier, and the battle under way.
    std::optional<Json> opponent;
    std::int64_t tier = 0;
    std::optional<std::int64_t> pvpId;
};

// A co-op pairing between two accounts of the book: the host's invitation, then the lobby both
// sit in, then the battle both play (account_book_coop.cpp).
struct Pairing {
    std::size_t host = 0;
    std::size_t guest = 0;
    std::int64_t pveId = 0;
    Json hostSide;   // {"badgeList", "roleId"} as the host's invitation sent them
    Json guestSide;  // the same from the guest's acceptance
    bool accepted = false;
    bool ready = false;    // the guest declared ready
    bool started = false;  // the battle is under way
    std::set<std::size_t> reported;  // who has sent its end report
};

// A packaged data table (res/data/<name>.json) as rows of field name to value, by id; empty when
// the file does not read (account_book_battle.cpp).
using DataRow = std::map<std::string, Json>;
using DataTable = std::map<std::int64_t, DataRow>;
DataTable readTable(const std::string& name);

}  // namespace support::book

namespace support::book {
// Gives back the arena points the hours since the account's restore time have earned
// (account_book_battle.cpp); every answer that reads the points runs it first.
void restoreArenaPoints(AccountBook::Account& account);
// A scripted player of the arena (an opponent or a world-board row) by character id: its
// charName, activeExp and arena figures; none for another id (account_book_battle.cpp).
std::optional<Json> scriptedPlayer(std::int64_t charId);
}  // namespace support::book

namespace support {

struct AccountBook::State {
    mutable std::mutex mutex;
    std::vector<Account> accounts;
    std::int64_t nextAccId = 1001;
    std::int64_t nextCharId = 5001;
    // The account of the connection being answered: set at each login and, before every answer,
    // to that connection's account (left as it is for a connection that has not logged in).
    std::optional<std::size_t> current;
    std::map<int, std::size_t> sessions;  // connection number to the account it logged in to
    // The co-op pairings under way (account_book_coop.cpp), keyed by the host's account index.
    std::map<std::size_t, book::Pairing> pairings;
    std::map<std::int64_t, book::BattleStanding> battles;  // by account id
    std::int64_t nextPvpId = 1;

    Account& add(std::string key) {
        Account account;
        account.accId = nextAccId++;
        account.key = std::move(key);
        account.token = book::freshToken();
        accounts.push_back(std::move(account));
        return accounts.back();
    }

    Json loginReply(std::size_t index) {
        current = index;
        if (const int connection = GameServerStandIn::answeringConnection()) {
            sessions[connection] = index;
        }
        book::restoreArenaPoints(accounts[index]);
        const Account& account = accounts[index];
        Json data = {
            {"accId", account.accId},
            {"charId", account.character ? account.character->value("id", Json(0)) : Json(0)},
            {"isCreateChar", account.character.has_value()},
            {"character", account.character ? *account.character : Json()},
            {"diamonds", account.diamonds},
            {"vipExp", 0},
            {"rmb", 0}};
        if (account.character) data["charName"] = account.character->value("name", "");
        return book::envelope("onLoginSucceed",
                              Json::array({data, false, account.guideList, account.token}));
    }

    std::optional<std::size_t> find(const std::string& key) const {
        for (std::size_t i = 0; i < accounts.size(); ++i)
            if (accounts[i].key == key) return i;
        return std::nullopt;
    }
    std::optional<std::size_t> byToken(const std::string& token) const {
        for (std::size_t i = 0; i < accounts.size(); ++i)
            if (!token.empty() && accounts[i].token == token) return i;
        return std::nullopt;
    }
};

namespace book {

// The campaign's and the arena's answers (account_book_battle.cpp).
void serveBattles(GameServerStandIn& game, const std::shared_ptr<AccountBook::State>& book);
// The test account's campaign and arena figures and its finished guide steps.
void seedTestStanding(AccountBook::State& book, AccountBook::Account& test);
// The roles' and teams' answers (account_book_teams.cpp).
void serveTeams(GameServerStandIn& game, const std::shared_ptr<AccountBook::State>& book);
// The equipment answers: a piece put on and taken off (account_book_equip.cpp).
void serveEquip(GameServerStandIn& game, const std::shared_ptr<AccountBook::State>& book);
// The co-op pairing between two clients of the book and the relay of their battle
// (account_book_coop.cpp).
void serveCoop(GameServerStandIn& game, const std::shared_ptr<AccountBook::State>& book);

}  // namespace book

}  // namespace support
