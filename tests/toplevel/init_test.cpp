/*
 * Runs the start of the game from loading to server select, with the outside world replaced by
 * hooks that write to one shared log. The fixture resets the global state, installs the hooks and
 * holds each channel-list request until a test answers it, so replies can come late, twice, broken
 * or as failures. Tests then read the log, the notice in the init state and the host's exit flag.
 * A derived fixture adds small in-memory tables for the fields that initTemplate computes and the
 * faults that teamplateCheck prints. The last tests cover the base 9 codes and string escaping and
 * need no fixture.
 */
#include "init.h"

#include <gtest/gtest.h>

#include "AudioEngine.h"
#include "common/system/core.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/equip.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/multiBattle.h"
#include "common/template/gamedata.h"
#include "common/template/loader.h"
#include "config.h"
#include "deploy.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"
#include "updateManager.h"

namespace {

namespace host = platform::host;
namespace tpl = common::template_;
using platform::engine::CapturedLines;

// A channel-list request held back with its callback, so the test and not the hook decides when
// and how it is answered.
struct Request {
    std::string url;
    init::HttpCallback callback;
};

// The hooks capture this fixture and read its fields when they are called, not when they are
// installed. A test can therefore change channel, databasesOpen, failingUnit or settings after
// SetUp and still affect the next call.
class gameStart : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        init::reset();
        deploy::reset();
        config::reset();
        updateManager::reset();
        AudioEngine::reset();
        platform::engine::audio::reset();
        host::resetBridges();
        tpl::gamedata::reset();
        deploy::state().updateDownLoadURL = "http://update.test/new2/";
        auto& s = init::services();
        s.loadDatabases = [this] {
            log.push_back("databases");
            return databasesOpen;
        };
        s.setting = [this](const std::string& name) -> std::optional<std::string> {
            const auto found = settings.find(name);
            if (found == settings.end()) return std::nullopt;
            return found->second;
        };
        s.loadPlayerState = [this] { log.push_back("player state"); };
        s.setLowMemory = [this](bool on) { lowMemory = on; };
        // Each unit named in the load order gets a stub, so a unit added there is covered without
        // a change here. The stub logs before it reports failure, which is why a failing unit is
        // still the last entry in the log. The name is captured by value because the loop's
        // reference is gone when the stub runs.
        for (const std::string& name : init::loadOrder()) {
            s.units[name] = [this, name] {
                log.push_back(name);
                return name != failingUnit;
            };
        }
        s.request = [this](const std::string& url, init::HttpCallback callback) {
            log.push_back("request " + url);
            requests.push_back({url, std::move(callback)});
            // The id is taken after the push, so the first request gets 2, the second 3. Clearing
            // requests between cases starts the ids again.
            return static_cast<std::int64_t>(requests.size() + 1);
        };
        s.getPlatform = [this] { return channel; };
        s.clearFile = [this] { log.push_back("clearFile"); };
        s.loadAnim = [this](const std::string& name) { log.push_back("loadAnim " + name); };
        // Both arguments go into one entry, such as "autoConnect true 2", so a single string
        // comparison checks the flag and the server index.
        s.setAutoConnect = [this](bool notShowNow, int index) {
            log.push_back("autoConnect " + std::string(notShowNow ? "true " : "false ") +
                          std::to_string(index));
        };
        s.openServerScene = [this] { log.push_back("serverScene"); };
    }
    void TearDown() override {
        init::reset();
        tpl::gamedata::reset();
        host::resetBridges();
        updateManager::reset();
        deploy::reset();
        FreshPlatform::TearDown();
    }
    // Answers the oldest unanswered channel-list request.
    void answer(const std::string& body, bool ok = true) {
        // A fatal assertion in a helper leaves only the helper, so without an open request the
        // callback is skipped and the test itself goes on.
        ASSERT_LT(answered, requests.size());
        // The callback is copied out before it runs: if it asks again, requests grows and may move
        // its elements, which would destroy a callback referred to in place. The index is advanced
        // first, so a nested answer would take the next request.
        const init::HttpCallback callback = requests[answered++].callback;
        callback("", body, ok);
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    // All hooks share this one list, so comparing it checks the order across databases, units and
    // requests as well as the calls themselves.
    std::vector<std::string> log;
    std::vector<Request> requests;
    // Index of the next request to answer. It has to return to 0 whenever requests is cleared, or
    // answer would look past the new requests.
    std::size_t answered = 0;
    std::map<std::string, std::string> settings;
    std::string channel = "tavo";
    bool databasesOpen = true;
    std::string failingUnit;
    bool lowMemory = false;
};

// The updating flag is raised beforehand so that finding it down proves that load lowered it. The
// expected log is built from loadOrder, so the test fixes what surrounds the units: databases and
// player state before them, the request after them.
TEST_F(gameStart, loadsInItsOrderThenEndsTheUpdatePhaseAndAsksForTheChannelList) {
    host::C_IsUpdating(1);
    CapturedLines lines;
    ASSERT_TRUE(init::load());
    std::vector<std::string> expected = {"databases", "player state"};
    for (const std::string& name : init::loadOrder()) expected.push_back(name);
    expected.push_back("request http://update.test/new2/update/channel.json");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(init::state().loaded, init::loadOrder());
    EXPECT_FALSE(host::isUpdating());
    ASSERT_FALSE(lines.lines().empty());
    EXPECT_EQ(lines.lines().front(), "update version:\t3001");
}

// The log holds only the databases entry, so neither the player state nor any unit is touched once
// the databases fail to open.
TEST_F(gameStart, withoutItsDatabasesTheGameDoesNotStart) {
    databasesOpen = false;
    EXPECT_FALSE(init::load());
    EXPECT_EQ(log, (std::vector<std::string>{"databases"}));
    EXPECT_TRUE(requests.empty());
}

// Besides stopping at the unit, the failed load must leave the updating flag raised and send no
// request: both belong to the end of a complete load.
TEST_F(gameStart, aUnitThatFailsToLoadStopsTheStartThere) {
    failingUnit = "template";
    host::C_IsUpdating(1);
    EXPECT_FALSE(init::load());
    EXPECT_EQ(log.back(), "template");
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(host::isUpdating());
}

TEST_F(gameStart, savedVolumesReplaceTheDeploymentOnes) {
    // One value that parses and one that does not: 0.25 replaces the music volume, while "loud" is
    // ignored and the effect volume stays at the 1 the deployment holds.
    settings = {{"musicVolume", "0.25"}, {"effectVolume", "loud"}};
    init::load();
    EXPECT_DOUBLE_EQ(deploy::state().musicVolume, 0.25);
    EXPECT_DOUBLE_EQ(deploy::state().effectVolume, 1);
    EXPECT_FALSE(deploy::state().initUserName.has_value());
}

TEST_F(gameStart, aChannelThatIsOpenOrNotListedStartsTheGameExactlyOnce) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty list", "{}"},
        {"other channels only", R"({"uc":{"open":false,"closeTip":"x"},"mi":{"open":true}})"},
        {"open among others", R"({"uc":{"open":false},"tavo":{"open":true},"mi":{"open":false}})"},
        {"open listed first", R"({"tavo":{"open":true},"uc":{"open":false}})"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        // Only the state is replaced between cases, so the hooks from SetUp stay in place. The
        // log, the requests and the index are cleared with it, since the counts below are per
        // case.
        init::state() = init::State{};
        log.clear();
        requests.clear();
        answered = 0;
        // Two requests go out before either is answered, so both replies arrive with a valid body,
        // and mainRuns must still end at 1.
        init::getChannelList();
        init::getChannelList();
        answer(body);
        answer(body);  // a late second reply does not start it again
        EXPECT_EQ(init::state().mainRuns, 1);
        EXPECT_EQ(count("serverScene"), 1);
        EXPECT_FALSE(init::state().notice.has_value());
    }
}

TEST_F(gameStart, aClosedChannelShowsItsNoticeWhoseOneButtonQuits) {
    channel = "uc";
    init::getChannelList();
    answer(R"({"uc":{"open":false,"closeTip":"渠道维护中"},"tavo":{"open":true}})");
    ASSERT_TRUE(init::state().notice.has_value());
    const init::Notice& notice = *init::state().notice;
    EXPECT_EQ(notice.title, "公告");
    EXPECT_EQ(notice.text, "渠道维护中");
    EXPECT_FALSE(notice.cancelShown);
    // With the cancel button hidden, the remaining button moves to the midpoint of the two layout
    // positions instead of keeping its own.
    EXPECT_DOUBLE_EQ(notice.okX, (init::kLayoutOkX + init::kLayoutCancelX) / 2);
    EXPECT_FALSE(notice.inputShown);
    EXPECT_FALSE(notice.warnShown);

    init::pressCancel();  // hidden: takes no touch
    EXPECT_FALSE(host::exitRequested());
    init::pressOk();
    EXPECT_TRUE(host::exitRequested());
    EXPECT_EQ(init::state().mainRuns, 0);
    EXPECT_EQ(count("serverScene"), 0);
}

TEST_F(gameStart, aClosedEntryWithoutItsOwnTipShowsTheDefaultNotice) {
    // Three ways to have no usable tip: none given, an empty one, and an entry that is not an
    // object. The second also shows that "yes" does not count as open; of the values tried in
    // these tests only the boolean true lets the game start.
    for (const std::string body : {R"({"tavo":{"open":false}})",
                                   R"({"tavo":{"open":"yes","closeTip":""}})", R"({"tavo":0})"}) {
        SCOPED_TRACE(body);
        init::state() = init::State{};
        // The requests are not cleared here. Each pass adds one and answers one, so the index
        // keeps pointing at the request just made.
        init::getChannelList();
        answer(body);
        ASSERT_TRUE(init::state().notice.has_value());
        EXPECT_EQ(init::state().notice->text, init::kClosedChannelText);
        EXPECT_EQ(init::state().mainRuns, 0);
    }
}

TEST_F(gameStart, aFailedOrMalformedListOffersARetryThatCanStartTheGame) {
    // Four bodies arrive as successful replies but are not a JSON object, the fourth being cut off
    // in the middle; the last case is a failed transfer. All must lead to the same retry notice
    // and not to a start.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"null", true}, {"42", true}, {"[1,2]", true}, {"{\"tavo\":", true}, {"", false}};
    for (const auto& [body, ok] : cases) {
        SCOPED_TRACE(body);
        init::state() = init::State{};
        host::reset();
        requests.clear();
        answered = 0;
        init::getChannelList();
        answer(body, ok);
        ASSERT_TRUE(init::state().notice.has_value());
        // This refers into the optional held by the state. The retry further down ends with that
        // optional empty, so every check through the reference has to come before pressOk.
        const init::Notice& notice = *init::state().notice;
        EXPECT_EQ(notice.text, "获取服务器信息失败，请重试！");
        EXPECT_EQ(notice.okCaption, "重试");
        EXPECT_EQ(notice.cancelCaption, "关闭");
        EXPECT_TRUE(notice.cancelShown);

        init::pressOk();
        // The retry sends a second request, and answer takes that one because the first already
        // moved the index to 1.
        ASSERT_EQ(requests.size(), 2u);
        answer(R"({"tavo":{"open":true}})");
        EXPECT_EQ(init::state().mainRuns, 1);
        EXPECT_FALSE(init::state().notice.has_value());
    }
    init::state() = init::State{};
    // The cancel path is tried on a notice made directly, with an empty function for the other
    // button. Pressing cancel must run only its own callback, here the exit.
    init::createAlert(
        "获取服务器信息失败，请重试！", {}, [] { host::C_exit(); }, "重试", "关闭");
    init::pressCancel();
    EXPECT_TRUE(host::exitRequested());
}

TEST_F(gameStart, aNoticeKeepsTheLayoutsCaptionsWhereNoneIsGiven) {
    // No captions are given but there is a cancel callback, and that is enough to show the second
    // button at the layout's normal positions.
    init::createAlert(
        "text", [] {}, [] {});
    EXPECT_EQ(init::state().notice->okCaption, init::kLayoutOkCaption);
    EXPECT_EQ(init::state().notice->cancelCaption, init::kLayoutCancelCaption);
    EXPECT_TRUE(init::state().notice->cancelShown);
    EXPECT_DOUBLE_EQ(init::state().notice->okX, init::kLayoutOkX);
    // A cancel caption alone keeps the second button.
    init::createAlert("text", {}, {}, std::nullopt, "关闭");
    EXPECT_TRUE(init::state().notice->cancelShown);
}

TEST_F(gameStart, mainSetsTheFrameRateTheSoundsAndOpensServerSelect) {
    host::setPlatformName("Android");
    // Starts from a different interval, so that 1/60 afterwards can only come from main.
    platform::engine::Director::instance().setAnimationInterval(1.0 / 30);
    init::main();
    // The second call must do nothing: mainRuns stays at 1 and the exact log comparison below
    // would show a repeated clearFile, loadAnim or serverScene.
    init::main();
    EXPECT_EQ(init::state().mainRuns, 1);
    EXPECT_DOUBLE_EQ(platform::engine::Director::instance().animationInterval(), 1.0 / 60);
    EXPECT_EQ(AudioEngine::state().effectSuffix, ".ogg");
    const auto& preloaded = platform::engine::audio::player().preloadedEffects;
    EXPECT_EQ(preloaded.size(), 18u);
    EXPECT_EQ(preloaded.count("system_01.ogg"), 1u);
    EXPECT_EQ(preloaded.count("system_15.ogg"), 1u);
    EXPECT_EQ(preloaded.count("voice_03.ogg"), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"clearFile", "loadAnim loadingmini2", "serverScene"}));
    EXPECT_TRUE(init::state().seed.has_value());
}

TEST_F(gameStart, aSavedTokenAndListedServerConnectAtOnce) {
    updateManager::globals().serverList = {Json{{"id", 1}, {"name", "一区"}},
                                           Json{{"id", 2}, {"name", "二区"}}};
    // The token is optional so that a setting that was never saved and one saved as an empty text
    // are separate cases; neither may connect.
    struct Case {
        std::string server;
        std::optional<std::string> token;
        std::vector<std::string> expected;
    };
    // A connection needs both a token and a server that is a number found in serverList. Id 2 is
    // listed and gives "autoConnect true 2" before the scene opens; 5 is a number but not listed,
    // and x is no number. The scene opens in every case.
    const std::vector<Case> cases = {
        {"2", "tok", {"autoConnect true 2", "serverScene"}},
        {"1", "tok", {"autoConnect true 1", "serverScene"}},
        {"5", "tok", {"serverScene"}},  // not listed
        {"x", "tok", {"serverScene"}},  // not a number
        {"2", "", {"serverScene"}},     // no token
        {"2", std::nullopt, {"serverScene"}},
        {"", "tok", {"serverScene"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server + "/" + c.token.value_or("none"));
        init::state() = init::State{};
        settings.clear();
        settings["loginServer"] = c.server;
        if (c.token) settings["loginToken"] = *c.token;
        init::main();
        // Each run of main first logs clearFile and loadAnim, so only the end of the log is
        // compared. The log has at least three entries by then, so stepping back one or two stays
        // inside it.
        std::vector<std::string> tail(log.end() - static_cast<long>(c.expected.size()), log.end());
        EXPECT_EQ(tail, c.expected);
        log.clear();
    }
}

TEST_F(gameStart, iosWithLittleMemoryRunsInLowMemoryMode) {
    host::setPlatformName("IOS");
    struct Case {
        double totalMegabytes;
        double freeMegabytes;
        bool low;
    };
    // Both figures must be low. 512 in total with 150 free switches the mode on, 512 with 200 free
    // does not, and 1024 with only 10 free does not either.
    for (const Case& c : {Case{512, 150, true}, Case{512, 200, false}, Case{1024, 10, false}}) {
        host::setIosResponder([c](const host::BridgeCall& call) {
            if (call.methodName == "getDeviceMemory") {
                // The two answers use different units: the total is given in bytes, so 512 becomes
                // 536870912, while the free memory is given in megabytes as it stands.
                return host::IosBridgeAnswer{true, c.totalMegabytes * 1024 * 1024};
            }
            if (call.methodName == "getDeviceMemoryFree") {
                return host::IosBridgeAnswer{true, c.freeMegabytes};
            }
            return host::IosBridgeAnswer{};
        });
        // Cleared before each load, since the first case leaves it true and the later ones expect
        // false even if the hook is not called.
        lowMemory = false;
        init::state() = init::State{};
        init::load();
        EXPECT_EQ(lowMemory, c.low) << c.totalMegabytes << " " << c.freeMegabytes;
    }
}

// Tables of a few rows for the derived fields and the point check.
class gameStartTables : public gameStart {
protected:
    // Builds a full table from objects that name only the fields a test cares about. {"id": 501}
    // becomes a row with 501 in the id column and the blank value of its type in every other.
    // Columns and cells follow the schema's order, so they line up. A key the schema lacks is
    // dropped without a word, so a misspelt field reads as blank.
    static std::unique_ptr<tpl::Table> rows(const tpl::Schema& schema, const Json& objects) {
        Json fields = Json::array();
        for (const std::string_view field : schema.fields) fields.push_back(std::string(field));
        Json list = Json::array();
        for (const Json& object : objects) {
            Json row = Json::array();
            for (const tpl::Field& field : schema.fields) {
                row.push_back(object.value(std::string(field.name), tpl::blankValue(field.type)));
            }
            list.push_back(row);
        }
        std::string error;
        // The rows pass through JSON text and the real parser, so a fixture the loader would
        // refuse fails here with the loader's own message.
        auto table = tpl::parseTable(schema, Json{{"fields", fields}, {"rows", list}}.dump(),
                                     "fixture", &error);
        EXPECT_TRUE(table) << error;
        return table;
    }
    // A point that passes the check unless the caller's lists break it; tests spoil single fields
    // afterwards. Monsters are groups of four numbers led by the monster id. A boss entry has two
    // leading numbers, the second being the monster count, then four numbers per monster:
    // "1,1,1,1,1,10" is one monster with id 1.
    static Json point(int id, const std::string& monsters, const std::string& bosses) {
        return {{"id", id},
                {"monsterList", monsters},
                {"bossList", bosses},
                {"linkPercent", "15,15,20,15,13"},
                {"perference", "1"},
                {"reward", "1,1000;3,1001"},
                {"starJudge", ""},
                {"starReward", ""},
                {"boosMonsterList", ""},
                {"groupId", 1}};
    }
    // Fixed tables around the caller's points. Monster 1 drops equipment 501, monster 2 drops 501
    // and 502, and monster 3 drops nothing. In reward_list, entries starting with 4 name an
    // equipment and those starting with 3 a magic stone; 999 is an equipment that has no row.
    void install(Json points) {
        tpl::data::gametemplate::Registry registry;
        registry.add(rows(tpl::data::equip::schema(), Json::array({{{"id", 501}}, {{"id", 502}}})));
        registry.add(
            rows(tpl::data::magicStone::schema(), Json::array({{{"id", 1}}, {{"id", 2}}})));
        registry.add(rows(tpl::data::battleMonster::schema(),
                          Json::array({{{"id", 1}, {"dropEquip", "501,1,25"}},
                                       {{"id", 2}, {"dropEquip", "501,1,25|502,1,10"}},
                                       {{"id", 3}, {"dropEquip", ""}}})));
        registry.add(rows(tpl::data::battlePoint::schema(), points));
        registry.add(rows(
            tpl::data::multiBattle::schema(),
            Json::array({{{"id", 1},
                          {"reward_list", "4,501,1|3,1,1|1,1000,0|4,501,2|4,999,1|4,501,1|2,0,1"}},
                         {{"id", 2}, {"reward_list", "3,1,1"}}})));
        tpl::data::gametemplate::adopt(std::move(registry));
    }
    // Tells a field that was never written ("absent") from one written as an empty list. The row
    // itself must exist, as the result of the lookup is used directly.
    static Json field(const char* table, int id, const char* name) {
        const Json* value = tpl::gamedata::row(table, id)->get(name);
        return value ? *value : Json("absent");
    }
};

TEST_F(gameStartTables, anEquipmentIsListedOncePerPointAndDungeonNamingsAreKept) {
    // Point 10 reaches equipment 501 three times, through monsters 1 and 2 and the boss, yet lists
    // it once. Dungeon 1 names 501 three times and keeps all three. A stone without points gets an
    // empty pointList, whereas a row no dungeon names gets no multiList at all.
    install(
        Json::array({point(10, "1,1,1,10|2,1,1,10", "1,1,1,1,1,10"), point(11, "3,1,1,10", "")}));
    init::initTemplate();
    EXPECT_EQ(field("equip", 501, "pointList"), Json::array({10}));
    EXPECT_EQ(field("equip", 502, "pointList"), Json::array({10}));
    EXPECT_EQ(field("magicStone", 1, "pointList"), Json::array());
    EXPECT_EQ(field("equip", 501, "multiList"), Json::array({1, 1, 1}));
    EXPECT_EQ(field("magicStone", 1, "multiList"), Json::array({1, 2}));
    EXPECT_EQ(field("equip", 502, "multiList"), "absent");
    EXPECT_EQ(field("magicStone", 2, "multiList"), "absent");

    init::initTemplate();  // a second run gives the same lists
    EXPECT_EQ(field("equip", 501, "multiList"), Json::array({1, 1, 1}));
}

TEST_F(gameStartTables, thePointCheckNamesEachFault) {
    // A wrong length ends the check of that list: monster 9 in the second group is not reported
    // for point 20. A value that is not a number does not end it: in point 21 the first group
    // fails on "a" and the second is still reported for monster 9.
    Json bad = point(20, "1,1,1|9,1,1,1", "1,2,1,1,1,1");
    bad["linkPercent"] = "15,15,x,15,13";
    Json shortReward = point(21, "1,a,1,1|9,1,1,1", "1,1,7,1,1,1");
    shortReward["reward"] = "1;3,1001";
    shortReward["linkPercent"] = "15,15";
    // Point 19 is sound and comes first; it must add no line between the heading and the faults of
    // point 20.
    install(Json::array({point(19, "1,1,1,1", ""), bad, shortReward}));
    CapturedLines lines;
    EXPECT_FALSE(init::teamplateCheck());
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{
                  "check battlePoint...",
                  "check Failed @20 monsterList [1] parmater length error",
                  "check Failed @20 boss [1] parmater length error ,monster cnt is 2 need "
                  "parmater 10 current 6",
                  "check Failed @20 linkPercent parmaters can not convert to number",
                  "check Failed @21 monsterList [1] parmater can not convert to number",
                  "check Failed @21 monsterList [2] monster not exist int battleMonster tid[9]",
                  "check Failed @21 boss [1] monster not exist int battleMonster tid[7]",
                  "check Failed @21 linkPercent parmaters cnt error need 5",
                  "check Failed @21 reward error type not vali",
                  "end of battlePoint",
              }));
}

TEST_F(gameStartTables, aBossCountTooLargeToReckonIsALengthFault) {
    // The needed length is 2 + 4 per monster, so a count of 2 needs 10. A count of
    // 4611686018427387904 needs about 1.8e19, more than a signed 64-bit integer holds, hence the
    // floating form in the message.
    install(Json::array({point(40, "1,1,1,1", "1,4611686018427387904,1,1,1,1")}));
    CapturedLines lines;
    EXPECT_FALSE(init::teamplateCheck());
    EXPECT_EQ(lines.lines().at(1),
              "check Failed @40 boss [1] parmater length error ,monster cnt is "
              "4611686018427387904 need parmater 1.844674407371e+19 current 6");
}

TEST_F(gameStartTables, aShortRewardAloneDoesNotFailTheCheck) {
    Json onlyReward = point(30, "1,1,1,1", "");
    // A reward of one number is the fault printed as a type error for point 21, but here it is the
    // only one, and the result stays true.
    onlyReward["reward"] = "7";
    install(Json::array({onlyReward}));
    EXPECT_TRUE(init::teamplateCheck());
}

TEST(gameStart_codes, base9ConversionBothWaysAndItsRefusals) {
    // The code is the base 9 form of the number read as a decimal: 80 is 8*9 + 8 and gives 88, and
    // 81 gives 100.
    const std::vector<std::pair<std::int64_t, std::int64_t>> pairs = {
        {0, 0}, {8, 8}, {9, 10}, {80, 88}, {81, 100}, {31935610, 66074371}};
    for (const auto& [n, code] : pairs) {
        EXPECT_EQ(init::to9(n), code) << n;
        EXPECT_EQ(init::from9(code), n) << code;
    }
    // The invitation code of a character and back.
    const std::int64_t charId = 10234;
    // The character id is subtracted from a fixed number before conversion, so the same
    // subtraction undoes it: 31935610 - 10234 = 31925376, whose code is 66058340.
    const auto code = init::to9(31935610 - charId);
    ASSERT_TRUE(code);
    EXPECT_EQ(31935610 - *init::from9(*code), charId);

    EXPECT_FALSE(init::to9(-1));
    // 19 and 90 contain the digit 9, which base 9 does not have. The largest 64-bit value is
    // refused by to9 because its 20 base 9 digits, read as a decimal, no longer fit in 64 bits.
    EXPECT_FALSE(init::from9(19));
    EXPECT_FALSE(init::from9(90));
    EXPECT_FALSE(init::from9(-5));
    EXPECT_FALSE(init::to9(std::numeric_limits<std::int64_t>::max()));
}

TEST(gameStart_codes, encodeStringEscapesQuotesBackslashesAndControls) {
    // Five of the eleven characters are escaped, each to two, the single quote included.
    // Multi-byte characters pass unchanged, as the next line checks.
    EXPECT_EQ(init::encodeString("a\\b\"c'd\ne\tf"), "a\\\\b\\\"c\\'d\\ne\\tf");
    EXPECT_EQ(init::encodeString("名字"), "名字");
}

}  // namespace
