#include "support/account_book.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <utility>

#include "support/account_book_state.h"

namespace support {

// Looks up one integer cell: the column is found by its name in "fields", the row by the id in its
// first column. A missing table, column or row and a cell that is not an integer all give 0, so a
// caller cannot tell these from a stored 0.
std::int64_t book::packagedField(const std::string& table, std::int64_t tid,
                                 const std::string& field) {
    static std::map<std::string, Json> tables;
    static std::mutex loading;
    // Held until the return, because the answers run on several threads and both the lookup and a
    // first load use the shared map.
    const std::lock_guard lock(loading);
    auto found = tables.find(table);
    if (found == tables.end()) {
        std::ifstream in(TAVO_SOURCE_DIR "/res/data/" + table + ".json");
        // Parsing without exceptions turns a missing or broken file into a discarded value, which
        // is cached as well. Such a table is not read again and fails the object check below on
        // every call.
        found = tables.emplace(table, Json::parse(in, nullptr, false)).first;
    }
    const Json& rows = found->second;
    if (!rows.is_object() || !rows.contains("fields") || !rows.contains("rows")) return 0;
    const Json& fields = rows["fields"];
    // Starts one past the last column, so an unknown field leaves an index that the size check
    // below rejects for rows as wide as the header.
    std::size_t at = fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] == field) at = i;
    }
    for (const Json& row : rows["rows"]) {
        if (!row.is_array() || row.size() <= at || row[0] != Json(tid)) continue;
        return row[at].is_number_integer() ? row[at].get<std::int64_t>() : 0;
    }
    return 0;
}

using book::badge;
using book::envelope;
using book::kMode;
using book::parametersOf;

namespace {

// The crystals a creation of each badge template costs: the `fragment` column of the packaged
// badge table, read once (0 for a template the table has no price for).
std::int64_t crystalPrice(std::int64_t tid) {
    // The language runs this initializer once even when several threads arrive together, and the
    // map is const afterwards, so reading it needs no lock.
    static const std::map<std::int64_t, std::int64_t> prices = [] {
        std::map<std::int64_t, std::int64_t> read;
        std::ifstream in(TAVO_SOURCE_DIR "/res/data/badge.json");
        const Json table = Json::parse(in, nullptr, false);
        if (!table.is_object() || !table.contains("fields") || !table.contains("rows")) return read;
        const Json& fields = table["fields"];
        std::size_t at = fields.size();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] == "fragment") at = i;
        }
        for (const Json& row : table["rows"]) {
            if (!row.is_array() || row.size() <= at || !row[0].is_number_integer()) continue;
            // A row whose price is not an integer is left out, which makes its template look the
            // same as one without a price.
            if (!row[at].is_number_integer()) continue;
            read[row[0].get<std::int64_t>()] = row[at].get<std::int64_t>();
        }
        return read;
    }();
    const auto found = prices.find(tid);
    return found == prices.end() ? 0 : found->second;
}

// The list requests of the login and the replies they get (the campaign's own lists are answered
// with the campaign, in account_book_battle.cpp).
struct ListReply {
    const char* request;
    const char* reply;
};
// A request added here is answered with an empty list until the loop in serve() gives it a
// payload.
constexpr ListReply kLists[] = {
    {"getRoleList", "onGetRoleList"},
    {"getBadgeList", "onGetBadgeList"},
    {"getStoneList", "onGetStoneList"},
    {"getGiftList", "onGetGiftList"},
    {"getItemList", "onGetItemList"},
    {"getFriendList", "onGetFriendList"},
    {"getFollowList", "onGetFollowList"},
    {"getContextList", "onGetContextList"},
    {"getQuestCountList", "onGetQuestCountList"},
    {"getAllActivityInfo", "onGetAllActivityInfo"},
    {"getFragmentList", "onGetFragmentList"},
    {"getTeamList", "onGetTeamList"},
    {"getOfflineMessage", "onGetOfflineMessage"},
};


// ---- Badge strengthening ------------------------------------------------------------------------
// The test account's workshop setup and the strengthening answer: two strengthening materials
// (template 1003, the guided strengthening's material) and an awakening stone (1030) beside the
// team of four; a strengthening adds the materials' experience as the client's preview counts it
// (own experience x 0.8 + the template's `exp`, x 1.3 for the main badge's element, the sum
// floored), always with a success factor of 1, and takes the materials out of the book.

// A whole field of a packaged badge template (0 when the table or the row lacks it).
std::int64_t packagedBadgeField(std::int64_t tid, const std::string& field) {
    return book::packagedField("badge", tid, field);
}

void grantWorkshopSetup(AccountBook::Account& account) {
    account.badges.push_back(badge(105, 1003));
    account.badges.push_back(badge(106, 1003));
    account.badges.push_back(badge(107, 1030));
}

// Expects the main badge's id and an array of material ids, and must be called with the book's
// mutex held because it replaces account.badges. The gain is summed while the surviving badges are
// collected, and the account is changed only after that.
std::vector<Json> answerStrengthBadge(AccountBook::Account& account, const Json& params) {
    // Missing and non-integer values count as 0, so odd parameters do not throw.
    const auto number = [](const Json& value) -> std::int64_t {
        return value.is_number_integer() ? value.get<std::int64_t>() : 0;
    };
    const std::int64_t mainId = params.size() > 0 ? number(params[0]) : 0;
    const Json materials = params.size() > 1 && params[1].is_array() ? params[1] : Json::array();
    Json* main = nullptr;
    for (Json& owned : account.badges)
        if (number(owned.value("id", Json())) == mainId) main = &owned;
    // Materials that are missing or not an array became an empty array above, so they fail here
    // too. Nothing has been changed at this point.
    if (!main || materials.empty()) {
        return {envelope("onStrengthBadgeFailed", Json::array({"强化失败"}))};
    }
    const std::int64_t mainFactions =
        packagedBadgeField(number(main->value("tid", Json())), "factions");
    double gained = 0;
    Json kept = Json::array();
    for (const Json& owned : account.badges) {
        const std::int64_t id = number(owned.value("id", Json()));
        bool used = false;
        // The loop runs over owned badges, not over the request: a material id named twice is used
        // once, an id the account does not own adds nothing, and the main badge cannot consume
        // itself.
        for (const Json& material : materials) used = used || (number(material) == id && id != mainId);
        if (!used) {
            kept.push_back(owned);
            continue;
        }
        const std::int64_t tid = number(owned.value("tid", Json()));
        // For example, own experience 100 and a template value of 50 give 100 x 0.8 + 50 = 130, or
        // 169 when the material's factions value equals the main badge's.
        const double given = static_cast<double>(number(owned.value("exp", Json()))) * 0.8 +
                             static_cast<double>(packagedBadgeField(tid, "exp"));
        gained += packagedBadgeField(tid, "factions") == mainFactions ? given * 1.3 : given;
    }
    // Copied while main still points into account.badges. The assignment below replaces that
    // array, after which main must not be used.
    Json values = *main;
    // The cast floors the sum, not each material: two materials giving 130.8 each add 261, where
    // flooring them one by one would add 260. Only exp changes; the badge's other fields go back
    // as they were.
    values["exp"] = number(main->value("exp", Json())) + static_cast<std::int64_t>(gained);
    for (Json& owned : kept)
        if (number(owned.value("id", Json())) == mainId) owned = values;
    account.badges = kept;
    return {envelope("onStrengthBadgeSucceed", Json::array({values, 1, false}))};
}

}  // namespace

std::string book::freshToken() {
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token = "tok-";
    // The mask keeps four random bits, an index from 0 to 15, which matches the 16 digits exactly
    // and never reaches the string's terminator. With 24 digits the token carries 96 bits.
    for (int i = 0; i < 24; ++i) token += kDigits[source() & 0xfu];
    return token;
}

// Runs without the lock, since no other thread can know the state yet. The reference from add()
// points into a vector, so no further account may be added while it is in use.
AccountBook::AccountBook() : state_(std::make_shared<State>()) {
    // This key has neither the "device:" nor the "channel:" prefix that the login handler puts
    // before its keys, so that handler cannot reach the account; a client gets in with the token.
    Account& test = state_->add("test");
    test.token = kTestToken;
    test.diamonds = 300;
    test.character = Json{{"id", state_->nextCharId++},
                          {"name", "测试员"},
                          {"sex", 1},
                          {"tid", 1},
                          {"activeExp", 0},
                          {"gold", 5000},
                          {"mainTeamId", 1},
                          {"pvePointClear", 0},
                          {"pvePointBattle", 0}};
    // Makes the naming and creation handlers refuse this account, so they cannot overwrite the
    // character set above.
    test.created = true;
    test.guideList = Json::array({kTutorialBattleFinished});
    // Gives ids 101 to 104 with templates 1 to 4. The workshop badges continue at 105; ids must
    // stay distinct because strengthening finds badges by id.
    for (std::int64_t i = 0; i < 4; ++i) test.badges.push_back(badge(101 + i, 1 + i));
    book::giveTestTeams(test);
    grantWorkshopSetup(test);
    test.fragments = Json{{"1", 12}, {"2", 5}};
    book::seedTestStanding(*state_, test);
}

// Returns copies made under the lock, so a test can look at them while the servers go on
// answering. Changes to a copy do not reach the book.
std::vector<AccountBook::Account> AccountBook::accounts() const {
    std::lock_guard lock(state_->mutex);
    return state_->accounts;
}

std::optional<AccountBook::Account> AccountBook::byAccId(std::int64_t accId) const {
    std::lock_guard lock(state_->mutex);
    for (const Account& account : state_->accounts)
        if (account.accId == accId) return account;
    return std::nullopt;
}

bool AccountBook::setFragments(std::int64_t accId, Json fragments) {
    std::lock_guard lock(state_->mutex);
    for (Account& account : state_->accounts) {
        if (account.accId != accId) continue;
        // The value is moved out inside a loop, which is fine only because the function returns
        // straight after.
        account.fragments = std::move(fragments);
        return true;
    }
    return false;
}

bool AccountBook::setFigure(std::int64_t accId, const std::string& field, Json value) {
    std::lock_guard lock(state_->mutex);
    for (Account& account : state_->accounts) {
        if (account.accId != accId || !account.character) continue;
        (*account.character)[field] = std::move(value);
        return true;
    }
    return false;
}

bool AccountBook::forgetClear(std::int64_t accId, std::int64_t point) {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->battles.find(accId);
    if (found == state_->battles.end()) return false;
    // Erasing a point that was not cleared does nothing, so the result tells whether the account
    // has a standing, not whether the point was there.
    found->second.pveClear.erase(point);
    found->second.pveJudge.erase(point);
    return true;
}

Json AccountBook::battleStanding(std::int64_t accId) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->battles.find(accId);
    if (found == state_->battles.end()) {
        // An account that exists but has no standing yet gets the same three keys with empty
        // values, so callers can read them without a special case.
        for (const Account& account : state_->accounts)
            if (account.accId == accId) return Json{{"pveClear", Json::array()},
                                                    {"pveJudge", Json::object()},
                                                    {"roles", Json::array()}};
        return Json();
    }
    // JSON object keys are text, so point 3 is stored under "3", while pveClear keeps its points
    // as numbers.
    Json judge = Json::object();
    for (const auto& [point, stars] : found->second.pveJudge) judge[std::to_string(point)] = stars;
    return Json{{"pveClear", found->second.pveClear},
                {"pveJudge", std::move(judge)},
                {"roles", found->second.roles}};
}

// The entries do not share one shape: products 2 and 99 have no firstnum, and 99 also lacks coupon
// and type and gives its diamond as text. paraValue is in hundredths of a yuan, so 600 is the
// 6-yuan pack.
Json storeProducts() {
    return Json::array({
        {{"paraName", 1}, {"diamond", 60}, {"paraValue", 600}, {"coupon", 0}, {"paraId", 101},
         {"type", 0}, {"firstnum", 60}},
        {{"paraName", 2}, {"diamond", 300}, {"paraValue", 3000}, {"coupon", 0}, {"paraId", 102},
         {"type", 0}},
        {{"paraName", 3}, {"diamond", 0}, {"paraValue", 3000}, {"coupon", 0}, {"paraId", 103},
         {"type", 1}, {"firstnum", 100}},
        {{"paraName", 99}, {"diamond", "成长基金"}, {"paraValue", 10000}, {"paraId", 199}},
    });
}

void AccountBook::serve(GameServerStandIn& game, HttpStandIn& login, const std::string& path) {
    // Captured by value in the handlers, so the state stays alive as long as they do, even if the
    // AccountBook is destroyed first.
    const std::shared_ptr<State> book = state_;

    game.answerWith(
        "login",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            const Json kind = params.size() > 0 ? params[0] : Json();
            const Json user = params.size() > 1 ? params[1] : Json();
            // The kind is compared as JSON, so the text "0" is refused where the number 0 is
            // accepted.
            if (!user.is_string() || user.get_ref<const std::string&>().empty() ||
                (kind != Json(0) && kind != Json(1))) {
                return {envelope("onLoginFailed", Json::array({"登录信息有误"}))};
            }
            // The prefix keeps the two kinds apart: device id abc and channel token abc become
            // "device:abc" and "channel:abc", two accounts.
            const std::string key =
                (kind == Json(0) ? "device:" : "channel:") + user.get<std::string>();
            // Covers the search and the adding together; otherwise two first logins with the same
            // key could both miss and create two accounts.
            std::lock_guard lock(book->mutex);
            std::optional<std::size_t> index = book->find(key);
            if (!index) {
                book->add(key);
                // The new account is the last one in the list, so its index follows from the size
                // after adding.
                index = book->accounts.size() - 1;
            }
            return {book->loginReply(*index)};
        },
        kMode);

    game.answerWith(
        "loginWithToken",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            const std::string token =
                params.size() > 0 && params[0].is_string() ? params[0].get<std::string>() : "";
            std::lock_guard lock(book->mutex);
            const std::optional<std::size_t> index = book->byToken(token);
            if (!index) {
                return {
                    envelope("onLoginWithTokenFailed", Json::array({"登录已失效，请重新登录"}))};
            }
            return {book->loginReply(*index)};
        },
        kMode);

    game.answerWith(
        "setInitUserNameAndSex",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            const Json name = params.size() > 0 ? params[0] : Json();
            const Json sex = params.size() > 1 ? params[1] : Json();
            std::lock_guard lock(book->mutex);
            if (!book->current) return {envelope("onSetInitNameFailed", Json::array({"请先登录"}))};
            if (!name.is_string() || name.get_ref<const std::string&>().empty() ||
                (sex != Json(1) && sex != Json(2))) {
                return {envelope("onSetInitNameFailed", Json::array({"名字或性别无效"}))};
            }
            Account& account = book->accounts[*book->current];
            if (account.created) {
                return {envelope("onSetInitNameFailed", Json::array({"角色已创建"}))};
            }
            // Naming again before the creation keeps the id already given; nextCharId advances
            // only for the first name.
            const Json id = account.character ? account.character->value("id", Json())
                                              : Json(book->nextCharId++);
            // Replaces the whole record. The tid of 0 stands until createCharacterV2 sets it to 1.
            account.character = Json{{"id", id}, {"name", name}, {"sex", sex}, {"tid", 0}};
            return {envelope("onSetInitNameSucceed", Json::array({*account.character}))};
        },
        kMode);

    game.answerWith(
        "createCharacterV2",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            const Json sex = params.size() > 0 ? params[0] : Json();
            std::lock_guard lock(book->mutex);
            if (!book->current) return {envelope("onCreateCharFailed", Json::array({"请先登录"}))};
            Account& account = book->accounts[*book->current];
            // Naming must come first, because it makes the record that is completed here, and a
            // second creation is refused so it cannot reset gold, diamonds and badges.
            if (!account.character || account.created) {
                return {envelope("onCreateCharFailed", Json::array({"无法创建角色"}))};
            }
            Json& character = *account.character;
            // Any other value is ignored and the sex chosen at the naming stays.
            if (sex == Json(1) || sex == Json(2)) character["sex"] = sex;
            character["tid"] = 1;
            character["activeExp"] = 0;
            character["gold"] = 1000;
            character["mainTeamId"] = 1;
            character["pvePointClear"] = 0;
            character["pvePointBattle"] = 0;
            character["active"] = 100;  // stamina enough for the first points
            account.diamonds = 100;
            account.created = true;
            // Assigned, not appended, so it has to come before giveStarterTeam: afterwards it
            // would drop any badge added there.
            account.badges = Json::array({badge(1, 1)});
            book::giveStarterTeam(account);
            return {
                envelope("onCreateCharSucceed", Json::array({character["id"], character["sex"]}))};
        },
        kMode);

    game.answerWith(
        "setGuideFinish",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            std::lock_guard lock(book->mutex);
            // This request has no reply message, so an unusable one is dropped silently, just as a
            // successful one is answered with nothing.
            if (!book->current || params.empty() || !params[0].is_number_integer()) return {};
            Json& list = book->accounts[*book->current].guideList;
            bool present = false;
            // Keeps each finished step once, in the order of first arrival, however often the
            // client reports it.
            for (const Json& id : list) present = present || id == params[0];
            if (!present) list.push_back(params[0]);
            return {};
        },
        kMode);

    // A creation from crystals: the template's price comes off its crystals, the new badge is
    // added (announced first, as the server announces every badge gained), then the answer.
    game.answerWith(
        "exchangeBadge",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            std::lock_guard lock(book->mutex);
            if (!book->current) return {};
            Account& account = book->accounts[*book->current];
            std::int64_t tid = 0;
            if (!params.empty() && params[0].is_number_integer()) {
                tid = params[0].get<std::int64_t>();
            }
            const std::int64_t price = crystalPrice(tid);
            const std::string key = std::to_string(tid);
            // Missing crystals, a count that is not a number and a record that is not an object
            // all count as 0 held.
            const std::int64_t held =
                account.fragments.is_object() && account.fragments.value(key, Json(0)).is_number()
                    ? account.fragments.value(key, Json(0)).get<std::int64_t>()
                    : 0;
            if (price <= 0) {
                return {envelope("onExchangeBadgeFailed", Json::array({"该幻神无法合成"}))};
            }
            if (held < price) {
                return {envelope("onExchangeBadgeFailed", Json::array({"碎片数量不足"}))};
            }
            // Past both checks held is at least 1, which is possible only if fragments is an
            // object, so writing by key works here. With 12 held and a price of 10, 2 remain, and
            // the same 2 goes into the answer.
            account.fragments[key] = held - price;
            // One above the highest id in use, so an existing badge is never duplicated: ids 101
            // to 107 give 108, and no badges give 1.
            std::int64_t nextId = 1;
            for (const Json& owned : account.badges) {
                nextId = std::max(nextId, owned.value("id", Json(0)).get<std::int64_t>() + 1);
            }
            const Json created = badge(nextId, tid);
            account.badges.push_back(created);
            return {envelope("onAddBadgeSucceed", Json::array({created})),
                    envelope("onExchangeBadgeSucceed", Json::array({tid, held - price}))};
        },
        kMode);

    game.answerWith(
        "strengthBadge",
        [book](const Json& message) -> std::vector<Json> {
            std::lock_guard lock(book->mutex);
            if (!book->current) return {};
            // Runs under the lock taken above, because the helper reads and replaces the badges
            // without locking.
            return answerStrengthBadge(book->accounts[*book->current], parametersOf(message));
        },
        kMode);

    for (const ListReply& list : kLists) {
        // Copied into strings that the handler captures by value, since it outlives this loop. It
        // also makes the comparisons below compare text and not pointers.
        const std::string request = list.request;
        const std::string reply = list.reply;
        game.answerWith(
            request,
            [book, request, reply](const Json&) -> std::vector<Json> {
                std::lock_guard lock(book->mutex);
                // Without a logged-in account the pointer is null and the reply still goes out,
                // with an empty list.
                const Account* account = book->current ? &book->accounts[*book->current] : nullptr;
                Json payload = Json::array();
                if (account && request == "getBadgeList") payload = account->badges;
                if (account && request == "getTeamList") payload = account->teams;
                if (account && request == "getFragmentList") payload = account->fragments;
                if (request == "getAllActivityInfo") payload = Json::array();  // an empty map
                // The list is wrapped once more because it is the reply's single parameter: an
                // empty friend list is sent as [[]].
                return {envelope(reply, Json::array({payload}))};
            },
            kMode);
    }

    book::serveBattles(game, state_);
    book::serveTeams(game, state_);
    book::serveCoop(game, state_);
    book::serveEquip(game, state_);
    // Several clients share the one State::current, so it has to be set again for every answer;
    // without this a handler would work on the account of whichever client was selected last.
    game.beforeEachAnswer([book](int connection) {
        std::lock_guard lock(book->mutex);
        const auto found = book->sessions.find(connection);
        if (found != book->sessions.end()) book->current = found->second;
    });

    // Shared with the handler, which outlives this call, and atomic because the HTTP handler does
    // not take the book's mutex. Each call of serve() starts its own numbering.
    auto orders = std::make_shared<std::atomic<int>>(0);
    login.replyWith(path, [orders](const HttpStandIn::Request& request) {
        const auto type = request.params.find("type");
        HttpStandIn::Reply reply;
        // Only a request without a type gets status 400; the other failures below leave the status
        // alone and report errCode 1 in the body.
        if (type == request.params.end()) {
            reply.status = 400;
            reply.body = Json{{"errCode", 1}, {"errMsg", "no type"}}.dump();
            return reply;
        }
        if (type->second == "99") {
            const auto text = request.params.find("paras");
            // A missing text is treated as an empty one, not as an error.
            const std::string name = text == request.params.end() ? "" : text->second;
            if (name.find(kBlockedWord) == std::string::npos) {
                reply.body = Json{{"errCode", 0}, {"result", "true"}, {"paras", name}}.dump();
            } else {
                // The refusal is told by "result", which is text and not a boolean; errCode is 0
                // for refused names as well.
                std::string starred = name;
                const std::string word = kBlockedWord;
                // Searching from the start each time still ends, because every pass removes one
                // occurrence and the stars cannot form a new one. The size is in bytes, so the
                // whole multi-byte word gives way to two stars, one for each of its characters.
                for (std::size_t at = starred.find(word); at != std::string::npos;
                     at = starred.find(word)) {
                    starred.replace(at, word.size(), "**");
                }
                reply.body = Json{{"errCode", 0}, {"result", "false"}, {"paras", starred}}.dump();
            }
            return reply;
        }
        if (type->second == "50") {
            reply.body = Json{{"errCode", 0}, {"errMsg", "true"}, {"list", storeProducts()}}.dump();
            return reply;
        }
        if (type->second == "54") {
            // The product only has to be named: its id is not looked up in storeProducts(), so any
            // non-empty text gets an order.
            const auto product = request.params.find("productid");
            if (product == request.params.end() || product->second.empty()) {
                reply.body = Json{{"errCode", 1}, {"errMsg", "no product"}}.dump();
                return reply;
            }
            // The increment comes before the value is read, so the first order is "order-1".
            // Refused requests return earlier and use up no number.
            reply.body =
                Json{{"errCode", 0}, {"exorderno", "order-" + std::to_string(++*orders)}}.dump();
            return reply;
        }
        // Both reports are only acknowledged; their parameters are neither checked nor kept.
        if (type->second == "102" || type->second == "103") {
            reply.body = Json{{"errCode", 0}}.dump();
            return reply;
        }
        reply.body = Json{{"errCode", 1}, {"errMsg", "unknown type"}}.dump();
        return reply;
    });
}

}  // namespace support
