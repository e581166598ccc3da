// The account book's equipment: the bag and the worn map of the character record and each badge's
// slots, set by a test (AccountBook::setEquipment) and changed by the book's answers to
// `badgeEquip` and `badgeUnEquip` (slot 1 only, as the client's picker sends them). An answer
// carries the badge, its slots, the equipment, its new worn count and the whole worn map; a
// request for a badge the account does not own, a piece it does not hold free, or a piece the
// badge does not wear is refused with a text. The book also buys at the packaged tables' `gold`:
// `sellEquip` takes free pieces (one list entry a piece) and answers the new bag and the new
// gold; `sellBadge` takes owned badges outside teams 1 to 7 and answers the new gold and the sold
// ids with the gold gained. A sale of anything the account cannot sell is refused
// whole. `compressEquip` composes one piece by the packaged equipment table's recipe: the gold
// first (`onChangeGold`, so the screen that redraws on the composition reads the new gold), then
// the whole new bag; short gold or materials, or a piece without a recipe, are refused with a
// text.
#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "support/account_book_state.h"

namespace support {
namespace book {
namespace {

AccountBook::Account* current(AccountBook::State& state) {
    return state.current && *state.current < state.accounts.size()
               ? &state.accounts[*state.current]
               : nullptr;
}

Json* badgeOf(AccountBook::Account& account, const Json& id) {
    for (Json& owned : account.badges) {
        if (owned.value("id", Json()) == id) return &owned;
    }
    return nullptr;
}

std::int64_t whole(const Json& value) {
    return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

// How many badges wear each equipment, in any slot.
Json wornMap(const AccountBook::Account& account) {
    std::map<std::int64_t, std::int64_t> worn;
    for (const Json& owned : account.badges) {
        const Json slots = owned.value("equipList", Json::object());
        if (!slots.is_object()) continue;
        for (const auto& [slot, id] : slots.items()) {
            if (whole(id) != 0) ++worn[whole(id)];
        }
    }
    Json out = Json::object();
    for (const auto& [id, count] : worn) out[std::to_string(id)] = count;
    return out;
}

std::int64_t held(const AccountBook::Account& account, std::int64_t equip) {
    if (!account.character) return 0;
    const Json bag = account.character->value("equipList", Json::object());
    return bag.is_object() ? whole(bag.value(std::to_string(equip), Json(0))) : 0;
}

std::vector<Json> answer(AccountBook::Account& account, Json& badge, std::int64_t equip,
                         const char* name) {
    Json worn = wornMap(account);
    if (account.character) (*account.character)["usedEquip"] = worn;
    const Json count = worn.value(std::to_string(equip), Json(0));
    return {envelope(name, Json::array({badge.at("id"), badge.at("equipList"), equip, count,
                                        std::move(worn)}))};
}

std::vector<Json> refuse(const char* name, const char* text) {
    return {envelope(name, Json::array({text}))};
}

std::int64_t gold(const AccountBook::Account& account) {
    return account.character ? whole(account.character->value("gold", Json(0))) : 0;
}

// The new gold, credited on the character record, as the answer announcing it.
Json creditGold(AccountBook::Account& account, std::int64_t gained) {
    const std::int64_t now = gold(account) + gained;
    (*account.character)["gold"] = now;
    return envelope("onChangeGold", Json::array({now}));
}

bool inTeamOneToSeven(const AccountBook::Account& account, const Json& id) {
    for (int team = 1; team <= 7; ++team) {
        const Json body = account.teams.value(std::to_string(team), Json());
        const Json slots = body.is_object() ? body.value("badgeList", Json()) : Json();
        if (!slots.is_array()) continue;
        for (const Json& slot : slots) {
            if (slot == id) return true;
        }
    }
    return false;
}

std::vector<Json> sellEquip(AccountBook::Account& account, const Json& list) {
    std::map<std::int64_t, std::int64_t> asked;
    if (list.is_array()) {
        for (const Json& id : list) ++asked[whole(id)];
    }
    const Json worn = wornMap(account);
    if (asked.empty() || !account.character) return refuse("onSellEquipFailed", "请选择要卖出的道具");
    for (const auto& [id, count] : asked) {
        if (held(account, id) - whole(worn.value(std::to_string(id), Json(0))) < count)
            return refuse("onSellEquipFailed", "装备数量不足");
    }
    Json& bag = (*account.character)["equipList"];
    std::int64_t gained = 0;
    for (const auto& [id, count] : asked) {
        const std::int64_t left = held(account, id) - count;
        if (left > 0) {
            bag[std::to_string(id)] = left;
        } else {
            bag.erase(std::to_string(id));
        }
        gained += count * packagedField("equip", id, "gold");
    }
    return {envelope("onSellEquipSucceed", Json::array({bag})), creditGold(account, gained)};
}

std::vector<Json> sellBadge(AccountBook::Account& account, const Json& list) {
    if (!list.is_array() || list.empty() || !account.character)
        return refuse("onSellBadgeFailed", "请选择要卖出的幻神");
    for (const Json& id : list) {
        if (!badgeOf(account, id)) return refuse("onSellBadgeFailed", "没有这个幻神");
        if (inTeamOneToSeven(account, id)) return refuse("onSellBadgeFailed", "上阵的幻神不能出售");
    }
    Json kept = Json::array();
    std::int64_t gained = 0;
    for (const Json& owned : account.badges) {
        const Json id = owned.value("id", Json());
        if (std::find(list.begin(), list.end(), id) == list.end()) {
            kept.push_back(owned);
        } else {
            gained += packagedField("badge", whole(owned.value("tid", Json(0))), "gold");
        }
    }
    account.badges = std::move(kept);
    return {creditGold(account, gained), envelope("onSellBadgeScueed", Json::array({list, gained}))};
}

// The recipe's entries "id,count" joined by ";"; none when an entry does not read.
std::optional<std::map<std::int64_t, std::int64_t>> recipeOf(const std::string& text) {
    std::map<std::int64_t, std::int64_t> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        const std::string entry = text.substr(at, end - at);
        const std::size_t comma = entry.find(',');
        if (comma == std::string::npos) return std::nullopt;
        try {
            out[std::stoll(entry.substr(0, comma))] += std::stoll(entry.substr(comma + 1));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        at = end + 1;
    }
    return out;
}

std::vector<Json> compress(AccountBook::Account& account, std::int64_t equip) {
    static const DataTable table = readTable("equip");
    const auto row = table.find(equip);
    const auto field = [&row](const char* name) {
        const auto found = row->second.find(name);
        return found == row->second.end() ? Json() : found->second;
    };
    if (row == table.end() || !field("compose").is_string() || !account.character)
        return refuse("onCompressEquipFailed", "无法合成");
    const auto recipe = recipeOf(field("compose").get<std::string>());
    if (!recipe || recipe->empty()) return refuse("onCompressEquipFailed", "无法合成");
    Json& character = *account.character;
    const std::int64_t have = gold(account);
    const std::int64_t cost = whole(field("composeGold"));
    if (have < cost) return refuse("onCompressEquipFailed", "金币不足");
    for (const auto& [id, count] : *recipe) {
        if (held(account, id) < count) return refuse("onCompressEquipFailed", "材料不足");
    }
    Json& bag = character["equipList"];
    if (!bag.is_object()) bag = Json::object();
    for (const auto& [id, count] : *recipe) bag[std::to_string(id)] = held(account, id) - count;
    bag[std::to_string(equip)] = held(account, equip) + 1;
    character["gold"] = have - cost;
    return {envelope("onChangeGold", Json::array({have - cost})),
            envelope("onCompressEquipSucceed", Json::array({bag}))};
}

}  // namespace

namespace {

// A request on one badge's slot 1: the account's badge and the equipment, or the refusal.
using Wear = std::function<std::vector<Json>(AccountBook::Account& account, Json& badge,
                                             Json& slots, std::int64_t equip)>;

void answerWear(GameServerStandIn& game, const std::shared_ptr<AccountBook::State>& book,
                const std::string& request, const char* failed, Wear wear) {
    game.answerWith(
        request,
        [book, failed, wear](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            std::lock_guard lock(book->mutex);
            AccountBook::Account* account = current(*book);
            Json* badge = account && params.size() >= 2 ? badgeOf(*account, params[0]) : nullptr;
            if (!badge) return refuse(failed, "没有这个幻神");
            Json& slots = (*badge)["equipList"];
            if (!slots.is_object()) slots = Json::object();
            return wear(*account, *badge, slots, whole(params[1]));
        },
        kMode);
}

}  // namespace

void serveEquip(GameServerStandIn& game, const std::shared_ptr<AccountBook::State>& book) {
    answerWear(game, book, "badgeEquip", "onBadgeEquipFailed",
               [](AccountBook::Account& account, Json& badge, Json& slots, std::int64_t equip) {
                   const std::int64_t worn =
                       whole(wornMap(account).value(std::to_string(equip), Json(0)));
                   if (whole(slots.value("1", Json(0))) != 0)
                       return refuse("onBadgeEquipFailed", "请先卸下装备");
                   if (held(account, equip) <= worn)
                       return refuse("onBadgeEquipFailed", "没有空闲的装备");
                   slots["1"] = equip;
                   return answer(account, badge, equip, "onBadgeEquipSucceed");
               });
    answerWear(game, book, "badgeUnEquip", "onBadgeUnEquipFailed",
               [](AccountBook::Account& account, Json& badge, Json& slots, std::int64_t equip) {
                   if (equip == 0 || whole(slots.value("1", Json(0))) != equip)
                       return refuse("onBadgeUnEquipFailed", "没有穿戴这件装备");
                   slots["1"] = 0;
                   return answer(account, badge, equip, "onBadgeUnEquipSucceed");
               });
    for (const auto& [request, failed, sell] :
         {std::tuple{"sellEquip", "onSellEquipFailed", &sellEquip},
          std::tuple{"sellBadge", "onSellBadgeFailed", &sellBadge}}) {
        game.answerWith(
            request,
            [book, failed, sell](const Json& message) -> std::vector<Json> {
                const Json params = parametersOf(message);
                std::lock_guard lock(book->mutex);
                AccountBook::Account* account = current(*book);
                if (!account || params.empty()) return refuse(failed, "无法出售");
                return sell(*account, params[0]);
            },
            kMode);
    }
    game.answerWith(
        "compressEquip",
        [book](const Json& message) -> std::vector<Json> {
            const Json params = parametersOf(message);
            std::lock_guard lock(book->mutex);
            AccountBook::Account* account = current(*book);
            if (!account || params.empty()) return refuse("onCompressEquipFailed", "无法合成");
            return compress(*account, whole(params[0]));
        },
        kMode);
}

}  // namespace book

bool AccountBook::setEquipment(std::int64_t accId, const std::map<std::int64_t, std::int64_t>& bag,
                               const std::map<std::int64_t, std::int64_t>& slotOne) {
    std::lock_guard lock(state_->mutex);
    for (Account& account : state_->accounts) {
        if (account.accId != accId || !account.character) continue;
        Json record = Json::object();
        for (const auto& [id, count] : bag) record[std::to_string(id)] = count;
        (*account.character)["equipList"] = record;
        for (const auto& [badge, equip] : slotOne) {
            Json* owned = book::badgeOf(account, Json(badge));
            if (!owned) return false;
            (*owned)["equipList"] = Json{{"1", equip}};
        }
        (*account.character)["usedEquip"] = book::wornMap(account);
        return true;
    }
    return false;
}

}  // namespace support
