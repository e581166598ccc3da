// The account book's campaign and arena answers, scripted and small. A campaign battle starts on
// the demo team's start record of the point (the stars the account holds marked), costs the
// point's stamina, and its report moves the account's progress: the clear, the star string, the
// gold and experience, the team's intimacy. The arena draws one of three scripted opponents by
// tier, starts a battle of the demo team against it while arena points last, and its report moves
// the account's arena figures. The boards are a scripted world of twelve players above the
// account. Purchases always succeed and restore what they buy; no currency changes hands.
//
// The figures live in the account's character record (progress, stamina, arena points and
// record) and in its BattleStanding (cleared points, stars, roles, key chapters, the battle under
// way). A report for no battle under way, or for another one, is refused (campaign) or dropped
// (arena): the client's answer never moves progress it did not play.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/account_book_state.h"
#include "support/demo_start.h"

namespace support::book {

namespace {

using Account = AccountBook::Account;
using Answers = std::vector<Json>;

constexpr std::int64_t kDearAdd = 25;          // intimacy each role of the team gains per win
constexpr std::int64_t kFullStamina = 150;     // what a stamina purchase restores to
constexpr std::int64_t kMaxPvpCnt = 5;         // arena points when full
constexpr std::int64_t kPvpRestoreMs = 3600 * 1000;
constexpr std::int64_t kPvpWinExp = 20;
constexpr std::int64_t kPvpLoseExp = 5;
constexpr std::size_t kRankPage = 10;
constexpr std::int64_t kMainLineEnd = 1000;    // point ids from here on belong to key chapters

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

using Row = DataRow;
using Table = DataTable;
const Table& points() {
    static const Table table = readTable("battlePoint");
    return table;
}
const Table& counters() {
    static const Table table = readTable("battleCount");
    return table;
}
const Table& chapterTable() {
    static const Table table = readTable("battleChapter");
    return table;
}

std::int64_t integerOf(const Json& value, std::int64_t fallback = 0) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number()) return static_cast<std::int64_t>(value.get<double>());
    return fallback;
}
std::int64_t integerAt(const Row& row, const std::string& field) {
    const auto found = row.find(field);
    return found == row.end() ? 0 : integerOf(found->second);
}
std::string textAt(const Row& row, const std::string& field) {
    const auto found = row.find(field);
    return found == row.end() || !found->second.is_string() ? "" : found->second.get<std::string>();
}
std::int64_t figure(const Account& account, const char* field) {
    return account.character ? integerOf(account.character->value(field, Json(0))) : 0;
}
void setFigure(Account& account, const char* field, std::int64_t value) {
    if (account.character) (*account.character)[field] = value;
}

// A point's star conditions: "15,2;11,1" → (counter, limit) pairs.
std::vector<std::pair<std::int64_t, std::int64_t>> starJudgeOf(const Row& point) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    const std::string text = textAt(point, "starJudge");
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        const std::string entry = text.substr(at, end - at);
        const std::size_t comma = entry.find(',');
        if (comma != std::string::npos) {
            try {
                out.emplace_back(std::stoll(entry.substr(0, comma)),
                                 std::stoll(entry.substr(comma + 1)));
            } catch (const std::exception&) {
            }
        }
        at = end + 1;
    }
    return out;
}

// The star string the account holds for a point: one '0' or '1' per condition.
std::string heldStars(const BattleStanding& standing, std::int64_t point, std::size_t conditions) {
    const auto found = standing.pveJudge.find(point);
    std::string held = found == standing.pveJudge.end() ? "" : found->second;
    held.resize(conditions, '0');
    return held;
}

Account* current(AccountBook::State& book) {
    if (!book.current || !book.accounts[*book.current].character) return nullptr;
    return &book.accounts[*book.current];
}

Json paramAt(const Json& message, std::size_t index) {
    const Json params = parametersOf(message);
    return index < params.size() ? params[index] : Json();
}

Json fail(const char* name, const std::string& text) {
    return envelope(name, Json::array({text}));
}

// ---- The campaign ------------------------------------------------------------------------------

Answers newPveBattle(AccountBook::State& book, const Json& message) {
    Account* account = current(book);
    if (!account) return {fail("onNewPveBattleFailed", "请先登录")};
    BattleStanding& standing = book.battles[account->accId];
    const Json pointId = paramAt(message, 0);
    const auto row = pointId.is_number_integer() ? points().find(pointId.get<std::int64_t>())
                                                 : points().end();
    if (row == points().end()) return {fail("onNewPveBattleFailed", "关卡不存在")};
    const std::int64_t point = row->first;
    if (point < kMainLineEnd) {
        if (point > figure(*account, "pvePointClear") + 1) {
            return {fail("onNewPveBattleFailed", "关卡尚未开启")};
        }
    } else if (!standing.chapters.count(integerAt(row->second, "groupId"))) {
        return {fail("onNewPveBattleFailed", "章节尚未开启")};
    }
    // The battle is fought by the team the start names, as the book holds it; the hub's own
    // start of the first point names team 0 (its slots travel with it) and fights with the main
    // team.
    Json teamId = paramAt(message, 1);
    if (teamId == Json(0)) teamId = std::max<std::int64_t>(figure(*account, "mainTeamId"), 1);
    const std::optional<StartTeam> team = startTeam(*account, teamId);
    if (!team) return {fail("onNewPveBattleFailed", "队伍不存在")};
    const std::int64_t cost = integerAt(row->second, "loss");
    const std::int64_t stamina = figure(*account, "active");
    if (stamina < cost) return {fail("onNewPveBattleFailed", "活力不足")};
    setFigure(*account, "active", stamina - cost);
    if (point < kMainLineEnd) {
        setFigure(*account, "pvePointBattle",
                  std::max(point, figure(*account, "pvePointBattle")));
    }
    standing.battling = point;

    Json record = demoStartRecord(point);
    record["badge"] = team->badge;
    record["roleList"] = team->roleList;
    const std::string held = heldStars(standing, point, starJudgeOf(row->second).size());
    Json stars = Json::array();
    for (const char star : held) stars.push_back(star == '1' ? 1 : 0);
    record["starList"] = stars;
    const bool firstTime = !standing.pveClear.count(point);
    return {envelope("onChangeActive", Json::array({stamina - cost, nowMs()})),
            envelope("onNewPveBattleSucceed", Json::array({record, firstTime, firstTime, 0}))};
}

// The report's counters against the point's conditions: the star list after this battle (the
// conditions held before stay held) and the 0-based positions of those held for the first time.
std::pair<Json, Json> judgeStars(const Row& point, const Json& report, const std::string& held) {
    const Json counted = report.value("startCountMap", Json::object());
    Json finish = Json::array();
    Json fresh = Json::array();
    const auto conditions = starJudgeOf(point);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const auto [counter, limit] = conditions[i];
        const std::string key = std::to_string(counter);
        const std::int64_t value =
            counted.is_object() && counted.contains(key) ? integerOf(counted[key]) : 0;
        const auto kind = counters().find(counter);
        const bool atMost = kind != counters().end() && integerAt(kind->second, "type") == 2;
        const bool met = atMost ? value <= limit : value >= limit;
        const bool before = held[i] == '1';
        finish.push_back(met || before ? 1 : 0);
        if (met && !before) fresh.push_back(static_cast<std::int64_t>(i));
    }
    return {finish, fresh};
}

Json listOrEmpty(const Json& report, const char* field) {
    const Json list = report.value(field, Json::array());
    return list.is_array() ? list : Json::array();
}

Answers endPveBattle(AccountBook::State& book, const Json& message) {
    Account* account = current(book);
    if (!account) return {fail("onBattleEndFailed", "请先登录")};
    BattleStanding& standing = book.battles[account->accId];
    const Json report = paramAt(message, 0);
    const std::int64_t point =
        report.is_object() ? integerOf(report.value("pveId", Json(0)), 0) : 0;
    if (!standing.battling || *standing.battling != point) {
        return {fail("onBattleEndFailed", "没有进行中的战斗")};
    }
    standing.battling.reset();
    const Row& row = points().at(point);
    const bool won = integerOf(report.value("result", Json(0))) == 1;
    const std::int64_t gold = std::max<std::int64_t>(0, integerOf(report.value("gold", Json(0))));

    Json record = {{"pveId", point},
                   {"result", won ? 1 : 0},
                   {"gold", won ? gold : 0},
                   {"itemList", listOrEmpty(report, "itemList")},
                   {"giftList", listOrEmpty(report, "giftList")},
                   {"fragmentList", listOrEmpty(report, "fragmentList")},
                   {"equipList", listOrEmpty(report, "equipList")}};
    if (!won) {
        return {envelope("onBattleEndSucceed",
                         Json::array({record, false, nullptr, 0, 0, Json::array(), Json::array(),
                                      Json::array()}))};
    }

    const bool first = !standing.pveClear.count(point);
    const std::string held = heldStars(standing, point, starJudgeOf(row).size());
    auto [finish, fresh] = judgeStars(row, report, held);
    Json roles = Json::array();
    for (Json& role : standing.roles) {
        role["dear"] = integerOf(role.value("dear", Json(0))) + kDearAdd;
        roles.push_back(role);
    }

    // The account moves: gold and experience, the clear, the stars.
    const std::int64_t newGold = figure(*account, "gold") + gold;
    const std::int64_t newExp = figure(*account, "activeExp") + integerAt(row, "activeExp");
    setFigure(*account, "gold", newGold);
    setFigure(*account, "activeExp", newExp);
    standing.pveClear.insert(point);
    std::string stars;
    for (const Json& star : finish) stars += star == Json(1) ? '1' : '0';
    standing.pveJudge[point] = stars;
    if (point < kMainLineEnd) {
        setFigure(*account, "pvePointClear", std::max(point, figure(*account, "pvePointClear")));
    }

    return {envelope("onChangeGold", Json::array({newGold})),
            envelope("onChangeActiveExp", Json::array({newExp})),
            envelope("onBattleEndSucceed", Json::array({record, first, nullptr, 0, kDearAdd, roles,
                                                        finish, fresh}))};
}

Answers pointClearList(AccountBook::State& book) {
    Json list = Json::array();
    if (Account* account = current(book)) {
        for (const std::int64_t point : book.battles[account->accId].pveClear)
            list.push_back(point);
    }
    return {envelope("onGetPointClearList", Json::array({list}))};
}

Answers pointJudgeList(AccountBook::State& book) {
    Json map = Json::object();
    if (Account* account = current(book)) {
        for (const auto& [point, stars] : book.battles[account->accId].pveJudge)
            map[std::to_string(point)] = stars;
    }
    return {envelope("onGetPointJudgeList", Json::array({map}))};
}

Answers boughtChapters(AccountBook::State& book) {
    Json map = Json::object();
    if (Account* account = current(book)) {
        for (const auto& [chapter, opened] : book.battles[account->accId].chapters)
            map[std::to_string(chapter)] = opened;
    }
    return {envelope("getBuyPveChapter", Json::array({map}))};
}

Answers buyPveChapter(AccountBook::State& book, const Json& message) {
    Account* account = current(book);
    if (!account) return {fail("onBuyPveChapterFailed", "请先登录")};
    const Json id = paramAt(message, 0);
    const auto chapter = id.is_number_integer() ? chapterTable().find(id.get<std::int64_t>())
                                                : chapterTable().end();
    if (chapter == chapterTable().end() || integerAt(chapter->second, "type") == 1) {
        return {fail("onBuyPveChapterFailed", "该章节无法购买")};
    }
    // The answer names the moment the chapter opened; the client counts its duration from it.
    const std::int64_t opened = nowMs();
    book.battles[account->accId].chapters[chapter->first] = opened;
    return {envelope("onBuyPveChapterSucceed", Json::array({chapter->first, opened}))};
}

Answers buyActive(AccountBook::State& book) {
    Account* account = current(book);
    if (!account) return {fail("onBuyActiveFailed", "请先登录")};
    setFigure(*account, "active", std::max(kFullStamina, figure(*account, "active")));
    return {envelope("onChangeActive", Json::array({figure(*account, "active"), nowMs()})),
            envelope("onBuyActiveSucceed", Json::array())};
}

// ---- The arena ---------------------------------------------------------------------------------

// The account's own side of a pairing, from its character record.
Json ownInfo(const Account& account) {
    const Json& character = *account.character;
    return Json{{"charId", character.value("id", Json(0))},
                {"charName", character.value("name", Json(""))},
                {"activeExp", figure(account, "activeExp")},
                {"pvpExp", figure(account, "pvpExp")},
                {"pvpWin", figure(account, "pvpWin")},
                {"pvpLose", figure(account, "pvpLose")}};
}

// The scripted opponents: tier 1 weakest, 3 strongest; each with its badge templates.
struct Opponent {
    std::int64_t charId;
    const char* name;
    std::int64_t activeExp, pvpExp, pvpWin, pvpLose;
    std::vector<std::int64_t> badges;
};
const Opponent& opponentOf(std::int64_t tier) {
    static const Opponent kOpponents[] = {
        {9101, "林间旅人", 100, 60, 1, 3, {15, 32}},
        {9102, "山谷守卫", 300, 150, 6, 4, {15, 18, 32, 35}},
        {9103, "雷鸣剑士", 1000, 420, 20, 5, {1, 4, 7, 12}},
    };
    return kOpponents[std::clamp<std::int64_t>(tier, 1, 3) - 1];
}
Json opponentInfo(const Opponent& who) {
    return Json{{"charId", who.charId}, {"charName", who.name}, {"activeExp", who.activeExp},
                {"pvpExp", who.pvpExp},  {"pvpWin", who.pvpWin}, {"pvpLose", who.pvpLose}};
}
// A side of the arena's start record: four badge slots (JSON null where empty) and no roles.
Json side(Json badges, const std::string& name) {
    while (badges.size() < 4) badges.push_back(nullptr);
    return Json{{"badge", std::move(badges)},
                {"roleList", Json::array({nullptr, nullptr})},
                {"name", name}};
}
Json opponentSide(const Opponent& who) {
    Json badges = Json::array();
    std::int64_t id = 1;
    for (const std::int64_t tid : who.badges) {
        badges.push_back(Json{{"id", who.charId * 10 + id++},
                              {"tid", tid},
                              {"exp", 0},
                              {"limitBreak", 0},
                              {"skillLv", 1},
                              {"atkAdd", 0},
                              {"defAdd", 0},
                              {"hpAdd", 0},
                              {"equipList", Json::array()}});
    }
    return side(std::move(badges), who.name);
}

}  // namespace

// One arena point back for each whole hour since the restore time, up to full; the restore time
// moves on by the hours counted, and a full count holds it at now (the client's own rule).
void restoreArenaPoints(Account& account) {
    if (!account.character) return;
    const std::int64_t now = nowMs();
    const std::int64_t points = figure(account, "pvpCnt");
    const std::int64_t from = figure(account, "pvpRestoreTime");
    if (points >= kMaxPvpCnt) return;
    if (from <= 0) {
        setFigure(account, "pvpRestoreTime", now);
        return;
    }
    const std::int64_t hours = (now - from) / kPvpRestoreMs;
    if (hours <= 0) return;
    const std::int64_t restored = std::min(kMaxPvpCnt, points + hours);
    setFigure(account, "pvpCnt", restored);
    setFigure(account, "pvpRestoreTime",
              restored >= kMaxPvpCnt ? now : from + hours * kPvpRestoreMs);
}

namespace {

Answers drawOpponent(AccountBook::State& book, std::int64_t tier) {
    Account* account = current(book);
    if (!account) return {fail("onGetRandomBattleFailed", "请先登录")};
    BattleStanding& standing = book.battles[account->accId];
    const Json info = opponentInfo(opponentOf(tier));
    standing.opponent = info;
    standing.tier = tier;
    return {envelope("onGetRandomBattleSucceed", Json::array({ownInfo(*account), info, tier}))};
}

Answers startPvpBattle(AccountBook::State& book) {
    Account* account = current(book);
    if (!account) return {fail("onNewPvpBattleFailed", "请先登录")};
    BattleStanding& standing = book.battles[account->accId];
    if (!standing.opponent) return {fail("onNewPvpBattleFailed", "请先匹配对手")};
    restoreArenaPoints(*account);
    const std::int64_t points = figure(*account, "pvpCnt");
    if (points <= 0) return {fail("onNewPvpBattleFailed", "竞技点数不足")};
    setFigure(*account, "pvpCnt", points - 1);
    // The restore clock starts when the points fall below full.
    if (points >= kMaxPvpCnt) setFigure(*account, "pvpRestoreTime", nowMs());
    const std::int64_t pvpId = book.nextPvpId++;
    standing.pvpId = pvpId;
    const Json start = {{"pvpId", pvpId},
                        {"battleRandomQue", demoSequence()},
                        {"self", side(demoBadges(), account->character->value("name", ""))},
                        {"oppo", opponentSide(opponentOf(standing.tier))}};
    return {envelope("onNewPvpBattleSucceed",
                     Json::array({points - 1, figure(*account, "pvpRestoreTime"), start}))};
}

Answers endPvpBattle(AccountBook::State& book, const Json& message) {
    Account* account = current(book);
    if (!account) return {};
    BattleStanding& standing = book.battles[account->accId];
    const Json report = paramAt(message, 0);
    const std::int64_t pvpId =
        report.is_object() ? integerOf(report.value("pvpId", Json(0)), 0) : 0;
    // A report of no battle under way (a stale one) moves nothing; its answer still lets the
    // client leave the battle for the result, with the record as it stands and no reward.
    if (!standing.pvpId || *standing.pvpId != pvpId) {
        return {envelope("onPvpBattleEnd",
                         Json::array({0, figure(*account, "pvpExp"), Json::object()}))};
    }
    standing.pvpId.reset();
    standing.opponent.reset();
    const bool won = integerOf(report.value("succeed", Json(0))) == 1;
    const std::int64_t exp = figure(*account, "pvpExp") + (won ? kPvpWinExp : kPvpLoseExp);
    setFigure(*account, "pvpExp", exp);
    if (won) {
        setFigure(*account, "pvpWin", figure(*account, "pvpWin") + 1);
    } else {
        setFigure(*account, "pvpLose", figure(*account, "pvpLose") + 1);
    }
    const Json reward = {{"gold", won ? 300 : 100}};
    return {envelope("onPvpBattleEnd", Json::array({1, exp, reward}))};
}

// The boards of the book's own players (every account with a character, the player's own
// among them), best first: the arena's friends board by arena experience, and the level and
// wealth boards by experience and VIP experience, in pages of ten with the last page marked and
// the player's own row beside.
Answers friendPvpRankList(AccountBook::State& book, const Json&) {
    std::vector<const Account*> players;
    for (const Account& account : book.accounts)
        if (account.character && account.created) players.push_back(&account);
    std::stable_sort(players.begin(), players.end(), [](const Account* a, const Account* b) {
        return figure(*a, "pvpExp") > figure(*b, "pvpExp");
    });
    Json rows = Json::array();
    for (const Account* player : players) {
        Json row = ownInfo(*player);
        row["rank"] = static_cast<std::int64_t>(rows.size());
        rows.push_back(std::move(row));
    }
    return {envelope("onGetPvpFriendList", Json::array({rows}))};
}

Answers rankList(AccountBook::State& book, const Json& message) {
    const Json kind = paramAt(message, 0);
    const std::int64_t page = std::max<std::int64_t>(1, integerOf(paramAt(message, 1), 1));
    if (kind != Json("active") && kind != Json("vip")) {
        return {fail("onGetRankListFailed", "该排行榜暂未开放")};
    }
    const char* field = kind == Json("active") ? "activeExp" : "vipExp";
    std::vector<const Account*> players;
    for (const Account& account : book.accounts)
        if (account.character && account.created) players.push_back(&account);
    std::stable_sort(players.begin(), players.end(), [field](const Account* a, const Account* b) {
        return figure(*a, field) > figure(*b, field);
    });
    const auto rowOf = [field](const Account& player, std::size_t rank) {
        const Json& character = *player.character;
        return Json{{"charId", character.value("id", Json(0))},
                    {"charName", character.value("name", Json(""))},
                    {"activeExp", figure(player, "activeExp")},
                    {"charmExp", figure(player, "charmExp")},
                    {"score", figure(player, field)},
                    {"rank", static_cast<std::int64_t>(rank)}};
    };
    Json rows = Json::array();
    const std::size_t from = static_cast<std::size_t>(page - 1) * kRankPage;
    for (std::size_t i = from; i < players.size() && i < from + kRankPage; ++i)
        rows.push_back(rowOf(*players[i], i));
    const bool lastPage = from + kRankPage >= players.size();
    Json own;
    const Account* self = current(book);
    for (std::size_t i = 0; self && i < players.size(); ++i)
        if (players[i] == self) own = rowOf(*self, i);
    return {envelope("onGetRankListSucceed", Json::array({kind, page, rows, lastPage, own}))};
}

Answers buyPvpCnt(AccountBook::State& book) {
    Account* account = current(book);
    if (!account) return {fail("onBuyPvpCntFailed", "请先登录")};
    setFigure(*account, "pvpCnt", kMaxPvpCnt);
    setFigure(*account, "pvpRestoreTime", 0);
    return {envelope("onBuyPvpCntSucceed", Json::array({kMaxPvpCnt}))};
}

// The world board: twelve scripted players, all above a starting account, then the account.
Json boardRow(std::size_t i) {
    static const char* kNames[] = {"苍穹", "霜月", "赤焰", "青岚", "夜歌", "星河",
                                   "流云", "暮雪", "疾风", "碧落", "残阳", "晨曦"};
    return Json{{"charId", 9201 + static_cast<std::int64_t>(i)},
                {"charName", kNames[i]},
                {"activeExp", 5000 - 300 * static_cast<std::int64_t>(i)},
                {"pvpExp", 3000 - 200 * static_cast<std::int64_t>(i)},
                {"pvpWin", 60 - 4 * static_cast<std::int64_t>(i)},
                {"pvpLose", 10 + static_cast<std::int64_t>(i)},
                {"rank", static_cast<std::int64_t>(i)}};
}
constexpr std::size_t kBoardRows = 12;

Answers pvpRankList(AccountBook::State& book, const Json& message) {
    Account* account = current(book);
    const std::int64_t page = std::max<std::int64_t>(1, integerOf(paramAt(message, 0), 1));
    Json rows = Json::array();
    const std::size_t from = static_cast<std::size_t>(page - 1) * kRankPage;
    for (std::size_t i = from; i < kBoardRows && i < from + kRankPage; ++i)
        rows.push_back(boardRow(i));
    if (!account) return {envelope("onGetPvpRankList", Json::array({rows, nullptr, nullptr}))};
    Json own = ownInfo(*account);
    const auto ownRank = static_cast<std::int64_t>(kBoardRows);
    own["rank"] = ownRank;
    return {envelope("onGetPvpRankList", Json::array({rows, ownRank, own}))};
}

// The answers that read no parameters, in the table's form.
Answers pointClearListOf(AccountBook::State& book, const Json&) { return pointClearList(book); }
Answers pointJudgeListOf(AccountBook::State& book, const Json&) { return pointJudgeList(book); }
Answers boughtChaptersOf(AccountBook::State& book, const Json&) { return boughtChapters(book); }
Answers buyActiveOf(AccountBook::State& book, const Json&) { return buyActive(book); }
Answers randomOpponent(AccountBook::State& book, const Json&) { return drawOpponent(book, 2); }
Answers opponentOfTier(AccountBook::State& book, const Json& message) {
    const Json tier = paramAt(message, 0);
    if (!tier.is_number_integer() || tier.get<std::int64_t>() < 1 ||
        tier.get<std::int64_t>() > 3) {
        return {fail("onGetRandomBattleFailed", "对手等级有误")};
    }
    return drawOpponent(book, tier.get<std::int64_t>());
}
Answers startPvpBattleOf(AccountBook::State& book, const Json&) { return startPvpBattle(book); }
Answers buyPvpCntOf(AccountBook::State& book, const Json&) { return buyPvpCnt(book); }

}  // namespace

void serveBattles(GameServerStandIn& game, const std::shared_ptr<AccountBook::State>& book) {
    using Handler = Answers (*)(AccountBook::State&, const Json&);
    const std::pair<const char*, Handler> answers[] = {
        {"newPveBattle", newPveBattle},
        {"newPveBattleForRoom", newPveBattle},
        {"endPveBattle", endPveBattle},
        {"getPvePointClearList", pointClearListOf},
        {"getPvePointJudgeList", pointJudgeListOf},
        {"getBuyedPveChapter", boughtChaptersOf},
        {"buyPveChapter", buyPveChapter},
        {"buyActive", buyActiveOf},
        {"getRandomPvpBattle", randomOpponent},
        {"getRandomPvpWithLv", opponentOfTier},
        {"startPvpBattle", startPvpBattleOf},
        {"endPvpBattle", endPvpBattle},
        {"buyPvpCnt", buyPvpCntOf},
        {"getPvpRankList", pvpRankList},
        {"getFriendPvpRankList", friendPvpRankList},
        {"getRankList", rankList},
    };
    for (const auto& [name, handler] : answers) {
        game.answerWith(
            name,
            [book, handler = handler](const Json& message) -> std::vector<Json> {
                std::lock_guard lock(book->mutex);
                return handler(*book, message);
            },
            kMode);
    }
}

std::optional<Json> scriptedPlayer(std::int64_t charId) {
    for (std::int64_t tier = 1; tier <= 3; ++tier) {
        const Opponent& who = opponentOf(tier);
        if (who.charId == charId) return opponentInfo(who);
    }
    for (std::size_t i = 0; i < kBoardRows; ++i) {
        const Json row = boardRow(i);
        if (row["charId"] == Json(charId)) return row;
    }
    return std::nullopt;
}

void seedTestStanding(AccountBook::State& book, Account& test) {
    // Point 3, chapter 1's last, is next; stamina for it, three arena points and a short record.
    Json& character = *test.character;
    character["pvePointClear"] = 2;
    character["pvePointBattle"] = 2;
    character["active"] = 100;
    character["activeExp"] = 0;
    character["coupons"] = 3;
    character["pvpCnt"] = 3;
    character["pvpRestoreTime"] = 0;
    character["pvpExp"] = 120;
    character["pvpWin"] = 4;
    character["pvpLose"] = 2;
    BattleStanding& standing = book.battles[test.accId];
    standing.pveClear = {1, 2};
    standing.pveJudge = {{1, "11"}, {2, "10"}};
    standing.roles = Json::array({{{"charId", 7001}, {"name", "小铃"}, {"tid", 2}, {"dear", 40}}});
    // Every guide and unlock step finished (the campaign's and the arena's among them), so the
    // account's screens come up unguided.
    static const Table steps = readTable("openFunction_new");
    Json finished = Json::array({10000 + 9999});
    for (const auto& [id, row] : steps) {
        if (id != 9999) finished.push_back(10000 + id);
    }
    for (const Json& entry : test.guideList) {
        if (std::find(finished.begin(), finished.end(), entry) == finished.end())
            finished.push_back(entry);
    }
    test.guideList = std::move(finished);
}

DataTable readTable(const std::string& name) {
    DataTable read;
    std::ifstream in(TAVO_SOURCE_DIR "/res/data/" + name + ".json");
    const Json table = Json::parse(in, nullptr, false);
    if (!table.is_object() || !table.contains("fields") || !table.contains("rows")) return read;
    const Json& fields = table["fields"];
    for (const Json& row : table["rows"]) {
        if (!row.is_array() || row.empty() || !row[0].is_number_integer()) continue;
        DataRow out;
        for (std::size_t i = 0; i < fields.size() && i < row.size(); ++i) {
            if (fields[i].is_string()) out[fields[i].get<std::string>()] = row[i];
        }
        read[row[0].get<std::int64_t>()] = std::move(out);
    }
    return read;
}

}  // namespace support::book
