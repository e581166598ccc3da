// The stand-in game server's accounts, and the login server's few answers, for whole client runs.
// The book holds a test account with a finished character (a team of four badges, two
// strengthening materials and an awakening stone, some crystals) under kTestToken; a device id or
// channel token it has not seen gets a new account without a character. It answers the login
// messages (`login` of kind 0 by device id and kind 1 by channel token, `loginWithToken`), the
// naming and the creation of the character, `setGuideFinish` and the list requests of the login
// (the account's own lists, otherwise empty ones), a creation from crystals (`exchangeBadge`, at
// the packaged badge table's prices) and a strengthening (`strengthBadge`: the materials'
// experience added, the materials taken out). The login server's part answers the word filter
// (type 99: clean unless the text holds kBlockedWord), the tutorial reports (102), the login
// records (103), the store's product list (type 50: storeProducts() for every channel) and its
// order ids (type 54: "order-1", "order-2", ... for a request naming a product).
//
// The test account stands before point 3 (chapter 1's last): points 1 and 2 cleared
// (pvePointClear 2, stars "11" and "10"), stamina 100, 3 arena points, arena experience 120 (4
// won, 2 lost), 3 coupons, one role in its team (7001 小铃, intimacy 40) and every guide step
// finished; its team 1 is the demo team of support::demoStartRecord. The campaign and arena
// answers are account_book_battle.cpp's; a campaign start carries the badges and blessing roles of
// the team it names. The test account holds two recruited roles (7001 小铃 and 7002 小蓝) and
// teams 1 to 5 and the two-player team 8 (team 1 the demo team, without blessing roles); a new
// character's team 1 holds the starter badge and a second one (template 2), so that a team edit
// can swap two badges. The book answers the team requests (`setMainTeamId`, `updateTeam`, stored
// and sent back) and the role, team and stone lists from what it holds (account_book_teams.cpp).
// From its players (every account with a character) it also fills the arena's friends board and
// the level and wealth boards, answers profiles (`getSimpleUserInfo`, scripted players included),
// the helper request (two helpers) and the own recruit status. It keeps the equipment bag, the worn
// map and the badges' slots and answers putting a piece on and taking it off
// (account_book_equip.cpp).
//
// Several clients may use one book at once, each on its own connection of the game server (call
// its keepConnections first): every answer is for the account its connection logged in to. Two of
// them pair for a co-op battle through the book (account_book_coop.cpp): the invitation goes to
// the invited player's connection, the lobby record to both, the start to both, and every move
// of the battle is relayed to both.
//
// A new account's finish list is empty, so a new character plays the tutorial battle after the
// intro; the test account's holds 10001 (the tutorial battle played), so its token goes straight
// to the hub. Creating a character grants it what the creation answer grants: the template id 1,
// level 1, 1000 gold, 100 diamonds, 100 stamina and the starter badge (template 1) in team 1.
//
// Owns the accounts; the answers run on the servers' threads, so every read and change is locked.
// Tokens are made fresh for each account and never printed.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "support/game_server.h"
#include "support/http_server.h"

namespace support {

// The test account's login token (a fixture value of the tests, not a secret of any deployment).
inline constexpr const char* kTestToken = "tavo-test-account-token";
// A name holding this word is refused by the word filter, with its characters starred.
inline constexpr const char* kBlockedWord = "坏蛋";
inline constexpr std::int64_t kTutorialBattleFinished = 10001;

// The store's products on every channel: a 6-yuan pack of 60 diamonds with a first top-up gift of
// 60, a 30-yuan pack of 300, the 30-day card (30 yuan, 100 coupons a day) and the growth fund
// (product 99, 100 yuan).
Json storeProducts();

class AccountBook {
public:
    struct Account {
        std::int64_t accId = 0;
        std::string key;    // the device id ("device:") or channel token ("channel:") it logs in by
        std::string token;  // the login token the server hands out
        std::optional<Json> character;  // null until named
        bool created = false;           // createCharacterV2 went through
        std::int64_t diamonds = 0;
        Json guideList = Json::array();
        Json badges = Json::array();
        Json teams = Json::object();    // team number (as text) to its teamBody
        Json roles = Json::array();     // the recruited roles, each with its `charId`
        Json fragments = Json::object();  // crystals by badge template id
    };

    AccountBook();

    // Installs the answers on the game server and the login server (under path, "/login/").
    void serve(GameServerStandIn& game, HttpStandIn& login, const std::string& path = "/login/");

    std::vector<Account> accounts() const;
    std::optional<Account> byAccId(std::int64_t accId) const;
    // Replaces an account's crystals (template id as text to count); false for an unknown id.
    bool setFragments(std::int64_t accId, Json fragments);
    // Sets a field of an account's character record (pvpCnt, active, ...); false for an unknown
    // id or an account without a character.
    bool setFigure(std::int64_t accId, const std::string& field, Json value);
    // Sets an account's equipment bag (equipment id to pieces) and its badges' slot 1 (badge id
    // to equipment id, 0 for none); the worn map follows from the slots. False for an unknown
    // account, one without a character, or a badge it does not own.
    bool setEquipment(std::int64_t accId, const std::map<std::int64_t, std::int64_t>& bag,
                      const std::map<std::int64_t, std::int64_t>& slotOne);
    // Takes a point out of an account's cleared points and stars, so that its next battle there
    // is a first one (with the point's stories); false for an account without a standing.
    bool forgetClear(std::int64_t accId, std::int64_t point);
    // An account's campaign standing: {"pveClear": [points], "pveJudge": {point: stars},
    // "roles": [the team's roles]}; null for an unknown id.
    Json battleStanding(std::int64_t accId) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace support
