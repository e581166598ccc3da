// The account book's co-op answers: two clients of the book, each on its own connection, pair for
// a co-op battle and play it. The host invites a logged-in player by character id
// (`inviteCoupePve`), the invited one answers (`reposeCoupePve`), both sit in the lobby
// (`updateCoupePveTeam`, `readyForCoupePve`), the host starts (`startCoupePve`, refused until the
// guest is ready), every move is relayed to both players with its sender's id
// (`sendCoupePveAction` to `onPushCoupeAction`, the sender's own echo included, as the server
// does), and each player's end report gets its own answer (`endPveCoupeBattle`). A cancellation
// ends a pairing only before its battle starts: once started, the battle is played to its end.
// What goes to the partner is pushed on the partner's connection; the answer to the sender is
// the answer's own reply.
#include <mutex>
#include <optional>

#include "support/account_book_state.h"
#include "support/demo_start.h"

namespace support::book {

namespace {

using Account = AccountBook::Account;
using Answers = std::vector<Json>;

Json paramAt(const Json& message, std::size_t index) {
    const Json params = parametersOf(message);
    return index < params.size() ? params[index] : Json();
}

Json charIdOf(const Account& account) {
    return account.character ? account.character->value("id", Json()) : Json();
}

std::string nameOf(const Account& account) {
    const Json name = account.character ? account.character->value("name", Json()) : Json();
    return name.is_string() ? name.get<std::string>() : "";
}

// The account index of the logged-in player with that character id.
std::optional<std::size_t> playerOf(const AccountBook::State& book, const Json& charId) {
    for (const auto& session : book.sessions)
        if (!charId.is_null() && charIdOf(book.accounts[session.second]) == charId)
            return session.second;
    return std::nullopt;
}

// The newest connection the account logged in on; 0 when it has none.
int connectionOf(const AccountBook::State& book, std::size_t index) {
    int found = 0;
    for (const auto& [connection, account] : book.sessions)
        if (account == index) found = connection;
    return found;
}

void push(GameServerStandIn& game, const AccountBook::State& book, std::size_t index,
          const Json& message) {
    if (const int connection = connectionOf(book, index)) game.sendTo(connection, message, kMode);
}

// The pairing the current account sits in, as host or guest.
Pairing* pairingOfCurrent(AccountBook::State& book) {
    if (!book.current) return nullptr;
    for (auto& entry : book.pairings) {
        Pairing& pairing = entry.second;
        if (pairing.host == *book.current || (pairing.accepted && pairing.guest == *book.current))
            return &pairing;
    }
    return nullptr;
}

// A side as a request sends it: the team-8 badge list (badge records, or badge ids looked up in
// the account) and the role's character id.
Json sideOf(const Account& account, const Json& badges, const Json& roleId) {
    Json list = Json::array();
    if (badges.is_array()) {
        for (const Json& entry : badges) {
            Json found = entry.is_object() ? entry : Json();
            if (entry.is_number_integer())
                for (const Json& owned : account.badges)
                    if (owned.value("id", Json()) == entry) found = owned;
            list.push_back(found);
        }
    }
    Json role;
    for (const Json& owned : account.roles)
        if (!roleId.is_null() && owned.value("charId", Json()) == roleId) role = owned;
    return Json{{"badgeList", list}, {"role", role}};
}

// The joint team of four: the host's first two slots, then the guest's first two.
Json jointBadges(const Pairing& pairing) {
    Json joint = Json::array();
    for (const Json* side : {&pairing.hostSide, &pairing.guestSide}) {
        const Json list = side->value("badgeList", Json::array());
        for (std::size_t i = 0; i < 2; ++i) joint.push_back(i < list.size() ? list[i] : Json());
    }
    return joint;
}

// The lobby record both players see.
Json lobbyRecord(const AccountBook::State& book, const Pairing& pairing) {
    const Account& host = book.accounts[pairing.host];
    const Account& guest = book.accounts[pairing.guest];
    return Json{{"pveId", pairing.pveId},
                {"masterId", charIdOf(host)},
                {"masterName", nameOf(host)},
                {"inviteId", charIdOf(guest)},
                {"inviteName", nameOf(guest)},
                {"badgeList", jointBadges(pairing)},
                {"master", pairing.hostSide.value("role", Json())},
                {"invite", pairing.guestSide.value("role", Json())},
                {"ready", pairing.ready}};
}

Answers invite(GameServerStandIn& game, AccountBook::State& book, const Json& message) {
    if (!book.current || !book.accounts[*book.current].character) {
        return {envelope("onInviteCoupePveFailed", Json::array({"请先登录"}))};
    }
    const std::size_t host = *book.current;
    const std::optional<std::size_t> guest = playerOf(book, paramAt(message, 1));
    if (!guest || *guest == host) {
        return {envelope("onInviteCoupePveFailed", Json::array({"对方不在线"}))};
    }
    if (pairingOfCurrent(book)) {
        return {envelope("onInviteCoupePveFailed", Json::array({"您已在双人战斗中"}))};
    }
    Pairing pairing;
    pairing.host = host;
    pairing.guest = *guest;
    pairing.pveId = paramAt(message, 0).is_number_integer()
                        ? paramAt(message, 0).get<std::int64_t>()
                        : 0;
    pairing.hostSide = sideOf(book.accounts[host], paramAt(message, 2), paramAt(message, 3));
    book.pairings[host] = pairing;
    const Account& from = book.accounts[host];
    push(game, book, *guest,
         envelope("onBeInviteCoupePve", Json::array({charIdOf(from), nameOf(from), pairing.pveId})));
    return {envelope("onInviteCoupePveSucceed", Json::array())};
}

Answers answerInvitation(GameServerStandIn& game, AccountBook::State& book, const Json& message) {
    if (!book.current) return {envelope("onReposeCoupeFailed", Json::array({"请先登录"}))};
    const std::size_t guest = *book.current;
    const std::optional<std::size_t> host = playerOf(book, paramAt(message, 0));
    const auto found = host ? book.pairings.find(*host) : book.pairings.end();
    if (found == book.pairings.end() || found->second.guest != guest || found->second.accepted) {
        return {envelope("onReposeCoupeFailed", Json::array({"邀请已失效"}))};
    }
    Pairing& pairing = found->second;
    const Json code = paramAt(message, 1).is_number_integer() ? paramAt(message, 1) : Json(1);
    push(game, book, pairing.host,
         envelope("onReposeCoupeBattle", Json::array({nameOf(book.accounts[guest]), code})));
    if (code != Json(0)) {
        book.pairings.erase(found);
        return {envelope("onReposeCoupeSucceed", Json::array({code, nullptr}))};
    }
    pairing.accepted = true;
    pairing.guestSide = sideOf(book.accounts[guest], paramAt(message, 2), paramAt(message, 3));
    const Json lobby = lobbyRecord(book, pairing);
    push(game, book, pairing.host, envelope("onEnterReadyCoupeBattle", Json::array({lobby})));
    return {envelope("onReposeCoupeSucceed", Json::array({0, lobby}))};
}

Answers updateTeam(GameServerStandIn& game, AccountBook::State& book, const Json& message) {
    Pairing* pairing = pairingOfCurrent(book);
    if (!pairing || !pairing->accepted || pairing->started) {
        return {envelope("onUpdateCoupePveTeamFailed", Json::array({"不在双人战斗房间中"}))};
    }
    const bool isHost = pairing->host == *book.current;
    (isHost ? pairing->hostSide : pairing->guestSide) =
        sideOf(book.accounts[*book.current], paramAt(message, 0), paramAt(message, 1));
    const Json lobby = lobbyRecord(book, *pairing);
    push(game, book, isHost ? pairing->guest : pairing->host,
         envelope("onUpdateCoupePveTeamSucceed", Json::array({lobby})));
    return {envelope("onUpdateCoupePveTeamSucceed", Json::array({lobby}))};
}

Answers ready(GameServerStandIn& game, AccountBook::State& book, const Json& message) {
    Pairing* pairing = pairingOfCurrent(book);
    if (!pairing || !pairing->accepted || pairing->started || pairing->guest != *book.current) {
        return {envelope("onReadyForCoupeFailed", Json::array({"无法准备"}))};
    }
    pairing->ready = paramAt(message, 0) == Json(true);
    push(game, book, pairing->host, envelope("changeCoupeReady", Json::array({pairing->ready})));
    return {envelope("onReadyForCoupeSucceed", Json::array({pairing->ready}))};
}

Answers start(GameServerStandIn& game, AccountBook::State& book) {
    Pairing* pairing = pairingOfCurrent(book);
    if (!pairing || !pairing->accepted || pairing->started || pairing->host != *book.current) {
        return {envelope("onStartCoupeBattleFailed", Json::array({"无法开始双人战斗"}))};
    }
    if (!pairing->ready) {
        return {envelope("onStartCoupeBattleFailed", Json::array({"对方尚未准备"}))};
    }
    pairing->started = true;
    const Json lobby = lobbyRecord(book, *pairing);
    const Json demo = demoStartRecord(pairing->pveId);
    const Json info = {{"pveId", pairing->pveId},
                       {"randomList", demo.value("battleRandomQue", Json::array())},
                       {"badgeList", lobby["badgeList"]},
                       {"master", lobby["master"]},
                       {"invite", lobby["invite"]},
                       {"masterId", lobby["masterId"]},
                       {"guide", false}};
    const Json stars = demo.value("starList", Json::array());
    const Json started = envelope("onStartCoupeBattleSucceed", Json::array({info, stars}));
    push(game, book, pairing->guest, started);
    return {started};
}

Answers relay(GameServerStandIn& game, AccountBook::State& book, const Json& message) {
    Pairing* pairing = pairingOfCurrent(book);
    if (!pairing || !pairing->started) return {};
    const Json moved = envelope(
        "onPushCoupeAction",
        Json::array({charIdOf(book.accounts[*book.current]), paramAt(message, 0)}));
    push(game, book, pairing->host == *book.current ? pairing->guest : pairing->host, moved);
    return {moved};
}

Answers end(AccountBook::State& book, const Json& message) {
    Pairing* pairing = pairingOfCurrent(book);
    if (!pairing || !pairing->started || pairing->reported.count(*book.current)) {
        return {envelope("onEndCoupePveBattleFailed", Json::array({"没有进行中的战斗"}))};
    }
    Account& account = book.accounts[*book.current];
    const Json report = paramAt(message, 0);
    const bool won = report.is_object() && report.value("result", Json(0)) == Json(1);
    const std::int64_t point = pairing->pveId;
    BattleStanding& standing = book.battles[account.accId];
    const bool first = won && !standing.pveClear.count(point);
    if (won) standing.pveClear.insert(point);
    const Json record = {{"pveId", point},
                         {"result", won ? 1 : 0},
                         {"gold", won && report.is_object() ? report.value("gold", Json(0)) : Json(0)},
                         {"roleList", Json::array()}};
    pairing->reported.insert(*book.current);
    if (pairing->reported.size() == 2) {
        const std::size_t host = pairing->host;
        book.pairings.erase(host);
    }
    return {envelope("onEndCoupePveBattleSucceed", Json::array({record, first, 0}))};
}

Answers cancel(GameServerStandIn& game, AccountBook::State& book) {
    // The host's invitation not yet answered is cancelled too.
    Pairing* pairing = pairingOfCurrent(book);
    if (!pairing || pairing->started) return {};  // a battle under way is played to its end
    const std::size_t host = pairing->host;
    const std::size_t other = host == *book.current ? pairing->guest : host;
    book.pairings.erase(host);
    const Json cancelled = envelope("onCancelCoupeBattle", Json::array());
    push(game, book, other, cancelled);
    return {cancelled};
}

}  // namespace

void serveCoop(GameServerStandIn& game, const std::shared_ptr<AccountBook::State>& book) {
    GameServerStandIn* server = &game;  // the answers live in the server, so it outlives them
    const auto serve = [&](const char* name, auto answer) {
        game.answerWith(
            name,
            [book, server, answer](const Json& message) -> Answers {
                std::lock_guard lock(book->mutex);
                return answer(*server, *book, message);
            },
            kMode);
    };
    serve("inviteCoupePve", invite);
    serve("reposeCoupePve", answerInvitation);
    serve("updateCoupePveTeam", updateTeam);
    serve("readyForCoupePve", ready);
    serve("startCoupePve",
          [](GameServerStandIn& g, AccountBook::State& b, const Json&) { return start(g, b); });
    serve("sendCoupePveAction", relay);
    serve("endPveCoupeBattle",
          [](GameServerStandIn&, AccountBook::State& b, const Json& m) { return end(b, m); });
    serve("cancelCoupePve",
          [](GameServerStandIn& g, AccountBook::State& b, const Json&) { return cancel(g, b); });
}

}  // namespace support::book
