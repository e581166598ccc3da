/*
 * Tests the game start from the loading of its units to the opening of server select, together
 * with the table checks and the code conversions of the same module. The fixture replaces each
 * unit loader and the server screen with recorders that write to one log, so a test can read what
 * ran and in which order. Network replies are handed over by the test itself, which lets it decide
 * when the channel list arrives, or that it fails. Tests that go through several cases reset the
 * start-up state for each, because the main step runs once per state.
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
#include "deploy.h"
#include "globals.h"
#include "logic/db.h"
#include "logic/http.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "login/serverlist.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/alert.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "support/fresh_platform.h"

namespace {

namespace host = platform::host;
namespace tpl = common::template_;
namespace sceneManager = scene::sceneManager;
using platform::engine::CapturedLines;

// The game start over the fake host with its own databases, the real screens, and recorders in
// place of the unit loaders and of the server-select screen.
class GameStart : public support::FreshPlatform {
protected:
    // The base set-up comes first and the recorders last, so nothing is logged before the test
    // body runs. The recorders keep the address of the fixture and may be called only while it
    // lives.
    void SetUp() override {
        FreshPlatform::SetUp();
        deploy::state().updateDownLoadURL = "http://update.test/new2/";
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
        scene::popupScreens::install();
        // Going through loadOrder itself gives each unit in the order a recorder, including one
        // added later, so no real loader from that list runs in these tests.
        for (const std::string& name : init::loadOrder()) {
            init::loaders()[name] = [this, name] {
                // The log is empty only for the first unit, so this notes whether the database was
                // already open before any unit loaded.
                if (log.empty()) databasesOpenFirst = logic::db::fDB().connection != nullptr;
                log.push_back(name);
                // The name is logged before the result is given, so a failing unit is still the
                // last entry of the log.
                return name != failingUnit;
            };
        }
        sceneManager::SceneModule server;
        server.create = [this] {
            log.push_back("serverScene");
            return true;
        };
        sceneManager::setSceneModule(sceneManager::SceneType::serverScene, std::move(server));
    }
    // The requests asked of the HTTP unit and not yet answered.
    std::vector<std::string> waiting() const {
        std::vector<std::string> urls;
        for (const auto& request : host::fakeBackend().httpRequests) {
            if (logic::http::state().requireList.count(request.id) != 0) urls.push_back(request.url);
        }
        return urls;
    }
    // Answers the oldest unanswered channel-list request as the HTTP unit hands a reply over.
    void answer(const std::string& body, bool ok = true) {
        auto& list = logic::http::state().requireList;
        ASSERT_FALSE(list.empty());
        // The callback is moved out and its entry erased before the call, because the callback may
        // send a new request and so change the list it came from.
        const logic::http::Callback callback = std::move(list.begin()->second);
        list.erase(list.begin());
        callback(ok ? "header" : "", ok ? body : "", ok);
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    static const std::optional<scene::alert::Notice>& notice() { return scene::alert::notice(); }
    std::vector<std::string> log;
    std::string failingUnit;
    bool databasesOpenFirst = false;
};
using init_load = GameStart;
using init_channel = GameStart;
using init_main = GameStart;

// The log shows what the loaders did and state().loaded what the start noted down; both must equal
// the load order. The request address is the download base from SetUp followed by
// update/channel.json.
TEST_F(init_load, loadsInItsOrderThenEndsTheUpdatePhaseAndAsksForTheChannelList) {
    // The update phase is switched on first, so that the later check that it is off shows that
    // load ended it.
    host::C_IsUpdating(1);
    CapturedLines lines;
    ASSERT_TRUE(init::load());
    EXPECT_TRUE(databasesOpenFirst);
    EXPECT_EQ(log, init::loadOrder());
    EXPECT_EQ(init::state().loaded, init::loadOrder());
    EXPECT_EQ(waiting(),
              std::vector<std::string>{"http://update.test/new2/update/channel.json"});
    EXPECT_FALSE(host::isUpdating());
    // This has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_FALSE(lines.lines().empty());
    EXPECT_EQ(lines.lines().front(), "update version:\t3001");
}

// SetUp has already opened the databases, so they are reset here; load then has to open them
// again, in a folder that cannot hold them. It gives up before the first unit and sends no
// request.
TEST_F(init_load, withoutItsDatabasesTheGameDoesNotStart) {
    logic::db::reset();
    // A writable folder whose place holds a file: no database can be made in it.
    platform::engine::writeFile(writable + "blocked", "");
    platform::engine::setWritablePath(writable + "blocked/");
    CapturedLines lines;
    EXPECT_FALSE(init::load());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(waiting().empty());
    EXPECT_TRUE(lines.contains("the local databases cannot be opened"));
}

// The units after the failing one are not loaded, the channel list is not asked for, and the
// update phase stays on, because load ends that phase only after its units have loaded.
TEST_F(init_load, aUnitThatFailsToLoadStopsTheStartThere) {
    failingUnit = "template";
    host::C_IsUpdating(1);
    EXPECT_FALSE(init::load());
    EXPECT_EQ(log.back(), "template");
    EXPECT_TRUE(waiting().empty());
    EXPECT_TRUE(host::isUpdating());
}

// Settings are saved as text. "0.25" converts and replaces the deployment volume; "loud" is not a
// number, so the effect volume keeps its 1. No user name was saved, so that field stays empty.
TEST_F(init_load, savedVolumesReplaceTheDeploymentOnes) {
    ASSERT_TRUE(logic::setting::saveSetting("musicVolume", "0.25"));
    ASSERT_TRUE(logic::setting::saveSetting("effectVolume", "loud"));
    init::load();
    EXPECT_DOUBLE_EQ(deploy::state().musicVolume, 0.25);
    EXPECT_DOUBLE_EQ(deploy::state().effectVolume, 1);
    EXPECT_FALSE(deploy::state().initUserName.has_value());
}

// With no platform set, the entry looked up is "tavo". A list without that entry counts as open,
// and the state of other channels does not matter: in the third case uc and mi are closed and the
// game still starts.
TEST_F(init_channel, aChannelThatIsOpenOrNotListedStartsTheGameExactlyOnce) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty list", "{}"},
        {"other channels only", R"({"uc":{"open":false,"closeTip":"x"},"mi":{"open":true}})"},
        {"open among others", R"({"uc":{"open":false},"tavo":{"open":true},"mi":{"open":false}})"},
        {"open listed first", R"({"tavo":{"open":true},"uc":{"open":false}})"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        // A fresh state sets mainRuns back to zero; without it the second case would find the game
        // already started.
        init::state() = init::State{};
        sceneManager::change(sceneManager::SceneType::black);  // leaves server select
        log.clear();
        // Two calls leave two requests waiting, which is what gives each of the two answers below
        // a callback to run.
        init::getChannelList();
        init::getChannelList();
        answer(body);
        answer(body);  // a late second reply does not start it again
        EXPECT_EQ(init::state().mainRuns, 1);
        EXPECT_EQ(count("serverScene"), 1);
        EXPECT_FALSE(notice().has_value());
    }
}

// The platform is "uc", so its closed entry decides and the open "tavo" entry does not help. The
// notice takes its text from closeTip, and the game is not started behind it.
TEST_F(init_channel, aClosedChannelShowsItsNoticeWhoseOneButtonQuits) {
    logic::userdata::data().sdkplatform = "uc";
    init::getChannelList();
    answer(R"({"uc":{"open":false,"closeTip":"渠道维护中"},"tavo":{"open":true}})");
    ASSERT_TRUE(notice().has_value());
    EXPECT_EQ(notice()->title, "公告");
    EXPECT_EQ(notice()->text, "渠道维护中");
    EXPECT_FALSE(notice()->cancelShown);

    scene::alert::pressNoticeCancel();  // hidden: takes no touch
    EXPECT_FALSE(host::exitRequested());
    scene::alert::pressNoticeOk();
    EXPECT_TRUE(host::exitRequested());
    EXPECT_EQ(init::state().mainRuns, 0);
    EXPECT_EQ(count("serverScene"), 0);
}

// Only a real true opens a listed channel. The first entry has no tip; the second has the text
// "yes" for open and an empty tip; the third is a plain number instead of an object. All three
// count as closed and show the default text.
TEST_F(init_channel, aClosedEntryWithoutItsOwnTipShowsTheDefaultNotice) {
    for (const std::string body : {R"({"tavo":{"open":false}})",
                                   R"({"tavo":{"open":"yes","closeTip":""}})", R"({"tavo":0})"}) {
        SCOPED_TRACE(body);
        init::state() = init::State{};
        init::getChannelList();
        answer(body);
        ASSERT_TRUE(notice().has_value());
        EXPECT_EQ(notice()->text, "当前渠道暂未开放");
        EXPECT_EQ(init::state().mainRuns, 0);
    }
}

// The first three bodies are valid JSON but not objects, the fourth is cut off, and the last is a
// failed request. None of them says whether the channel is open, so the player is offered a retry
// instead of the closed notice.
TEST_F(init_channel, aFailedOrMalformedListOffersARetryThatCanStartTheGame) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"null", true}, {"42", true}, {"[1,2]", true}, {"{\"tavo\":", true}, {"", false}};
    for (const auto& [body, ok] : cases) {
        SCOPED_TRACE(body);
        init::state() = init::State{};
        sceneManager::change(sceneManager::SceneType::black);
        host::reset();
        init::getChannelList();
        answer(body, ok);
        ASSERT_TRUE(notice().has_value());
        EXPECT_EQ(notice()->text, "获取服务器信息失败，请重试！");
        EXPECT_EQ(notice()->okCaption, "重试");
        EXPECT_EQ(notice()->cancelCaption, "关闭");
        EXPECT_TRUE(notice()->cancelShown);

        scene::alert::pressNoticeOk();
        // The answered request has left the list, so the one waiting here was sent by the retry
        // button.
        ASSERT_EQ(waiting().size(), 1u);
        answer(R"({"tavo":{"open":true}})");
        EXPECT_EQ(init::state().mainRuns, 1);
        EXPECT_FALSE(notice().has_value()) << "the change to server select leaves it";
    }
    // The loop ended with a started game, so the other button is tried from a new state: closing
    // the notice quits.
    init::state() = init::State{};
    init::getChannelList();
    answer("null");
    scene::alert::pressNoticeCancel();
    EXPECT_TRUE(host::exitRequested());
}

// The second call of main must change nothing: one run is counted and server select is opened
// once. The interval starts at 1/30, so that finding 1/60 shows main has set it.
TEST_F(init_main, mainSetsTheFrameRateTheSoundsAndOpensServerSelect) {
    host::setPlatformName("Android");
    platform::engine::Director::instance().setAnimationInterval(1.0 / 30);
    CapturedLines lines;
    init::main();
    init::main();
    EXPECT_EQ(init::state().mainRuns, 1);
    EXPECT_DOUBLE_EQ(platform::engine::Director::instance().animationInterval(), 1.0 / 60);
    EXPECT_EQ(AudioEngine::state().effectSuffix, ".ogg");
    const auto& preloaded = platform::engine::audio::player().preloadedEffects;
    // The total catches a missing or an extra effect; the three names below also check that the
    // Android suffix is part of the preloaded name.
    EXPECT_EQ(preloaded.size(), 18u);
    EXPECT_EQ(preloaded.count("system_01.ogg"), 1u);
    EXPECT_EQ(preloaded.count("system_15.ogg"), 1u);
    EXPECT_EQ(preloaded.count("voice_03.ogg"), 1u);
    EXPECT_TRUE(lines.contains("loadAnim\tloadingmini2"));
    EXPECT_EQ(log, std::vector<std::string>{"serverScene"});
    EXPECT_EQ(sceneManager::currentScene(), sceneManager::SceneType::serverScene);
    EXPECT_TRUE(init::state().seed.has_value());
}

// Connecting at once needs both a token that is not empty and a saved server id that is in the
// list. If either is missing, server select opens as usual with connectIdAuto at 0.
TEST_F(init_main, aSavedTokenAndListedServerConnectAtOnce) {
    globals::state().serverList = {Json{{"id", 1}, {"name", "一区"}},
                                   Json{{"id", 2}, {"name", "二区"}}};
    struct Case {
        std::string server;
        std::optional<std::string> token;
        std::optional<int> autoIndex;  // the server select's connectIdAuto, when told to connect
    };
    const std::vector<Case> cases = {
        {"2", "tok", 2},
        {"1", "tok", 1},
        {"5", "tok", std::nullopt},  // not listed
        {"x", "tok", std::nullopt},  // not a number
        {"2", "", std::nullopt},     // no token
        {"2", std::nullopt, std::nullopt},
        {"", "tok", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server + "/" + c.token.value_or("none"));
        init::state() = init::State{};
        // A case that connects leaves notShowNow and connectIdAuto set, so they are cleared before
        // the next one.
        login::serverlist::reset();
        sceneManager::change(sceneManager::SceneType::black);
        ASSERT_TRUE(logic::setting::saveSetting("loginServer", c.server));
        // A missing token is saved as JSON null, which differs from the empty text of the case
        // before it; both must count as no token.
        ASSERT_TRUE(logic::setting::saveSetting("loginToken", c.token ? Json(*c.token) : Json()));
        log.clear();
        init::main();
        EXPECT_EQ(login::serverlist::state().notShowNow, c.autoIndex.has_value());
        EXPECT_EQ(login::serverlist::state().connectIdAuto, c.autoIndex.value_or(0));
        // Server select is opened in every case, also when it is told to connect by itself.
        EXPECT_EQ(log, std::vector<std::string>{"serverScene"});
    }
}

// Both conditions are needed: 512 MB in total with 150 free is low, the same total with 200 free
// is not, and 1024 in total is not low even with 10 free.
TEST_F(init_load, iosWithLittleMemoryRunsInLowMemoryMode) {
    host::setPlatformName("IOS");
    struct Case {
        double totalMegabytes;
        double freeMegabytes;
        bool low;
    };
    for (const Case& c : {Case{512, 150, true}, Case{512, 200, false}, Case{1024, 10, false}}) {
        // The case is captured by value, because the responder stays installed after this pass of
        // the loop has ended.
        host::setIosResponder([c](const host::BridgeCall& call) {
            if (call.methodName == "getDeviceMemory") {
                // The total is answered in bytes but the free memory below in megabytes, so only
                // this one is multiplied.
                return host::IosBridgeAnswer{true, c.totalMegabytes * 1024 * 1024};
            }
            if (call.methodName == "getDeviceMemoryFree") {
                return host::IosBridgeAnswer{true, c.freeMegabytes};
            }
            return host::IosBridgeAnswer{};
        });
        // The first case sets lowMemory; without this reset the flag could carry over into the
        // cases that expect it off.
        logic::userdata::reset();
        init::state() = init::State{};
        init::load();
        EXPECT_EQ(logic::userdata::data().lowMemory, c.low)
            << c.totalMegabytes << " " << c.freeMegabytes;
    }
}

// Tables of a few rows for the derived fields and the point check.
class GameStartTables : public GameStart {
protected:
    // Writes the objects as the text form the loader reads, a list of field names and rows of
    // values by position, and parses that. Values are placed in schema order, so the order of keys
    // in an object does not matter, and a field left out gets the blank value of its type.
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
        auto table = tpl::parseTable(schema, Json{{"fields", fields}, {"rows", list}}.dump(),
                                     "fixture", &error);
        // EXPECT is used because a fatal assertion may stand only in a function that returns void.
        // The loader's own message tells which value it refused.
        EXPECT_TRUE(table) << error;
        return table;
    }
    // The defaults pass the point check, so each fault a test expects comes from the lists it
    // passes or from a field it overwrites afterwards.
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
    // All tables go into one registry that is adopted in a single step, so the code under test
    // does not meet new points beside old monsters.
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
        // The first number of a reward entry is its kind: 4 goes with an equipment id and 3 with a
        // stone id. Dungeon 1 names 501 three times, and also 999, which has no equipment row.
        registry.add(rows(
            tpl::data::multiBattle::schema(),
            Json::array({{{"id", 1},
                          {"reward_list", "4,501,1|3,1,1|1,1000,0|4,501,2|4,999,1|4,501,1|2,0,1"}},
                         {{"id", 2}, {"reward_list", "3,1,1"}}})));
        tpl::data::gametemplate::adopt(std::move(registry));
    }
    // The text "absent" keeps a field that was not set apart from one that holds an empty list.
    static Json field(const char* table, int id, const char* name) {
        const Json* value = tpl::gamedata::row(table, id)->get(name);
        return value ? *value : Json("absent");
    }
};
using init_tables = GameStartTables;

// The two lists are counted differently. Point 10 drops 501 through several monsters and is listed
// once, while dungeon 1 names 501 in three entries and is listed three times. Stone 1 is named
// once by each dungeon, hence 1 and 2.
TEST_F(init_tables, anEquipmentIsListedOncePerPointAndDungeonNamingsAreKept) {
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
    // Lists that were added to instead of built anew would hold six entries here.
    EXPECT_EQ(field("equip", 501, "multiList"), Json::array({1, 1, 1}));
}

// The lines come point by point, and within a point in the order monsters, bosses, linkPercent,
// reward. The boss of point 20 claims 2 monsters, which takes 2 + 4 * 2 = 10 parts, but it has 6.
// The third part of a boss entry is its first monster id, which is 7 in point 21.
TEST_F(init_tables, thePointCheckNamesEachFault) {
    Json bad = point(20, "1,1,1|9,1,1,1", "1,2,1,1,1,1");
    bad["linkPercent"] = "15,15,x,15,13";
    Json shortReward = point(21, "1,a,1,1|9,1,1,1", "1,1,7,1,1,1");
    shortReward["reward"] = "1;3,1001";
    shortReward["linkPercent"] = "15,15";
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

TEST_F(init_tables, aBossCountTooLargeToReckonIsALengthFault) {
    install(Json::array({point(40, "1,1,1,1", "1,4611686018427387904,1,1,1,1")}));
    CapturedLines lines;
    EXPECT_FALSE(init::teamplateCheck());
    EXPECT_EQ(lines.lines().at(1),
              "check Failed @40 boss [1] parmater length error ,monster cnt is "
              "4611686018427387904 need parmater 1.844674407371e+19 current 6");
}

// The result stays true for a reward of one part, unlike the list and linkPercent faults, which
// make the check fail.
TEST_F(init_tables, aShortRewardAloneDoesNotFailTheCheck) {
    Json onlyReward = point(30, "1,1,1,1", "");
    onlyReward["reward"] = "7";
    install(Json::array({onlyReward}));
    EXPECT_TRUE(init::teamplateCheck());
}

// The code is the base 9 form of a number, read as if it were decimal: 80 is 8 * 9 + 8 and gives
// 88, and 81 gives 100.
TEST(init_codes, base9ConversionBothWaysAndItsRefusals) {
    const std::vector<std::pair<std::int64_t, std::int64_t>> pairs = {
        {0, 0}, {8, 8}, {9, 10}, {80, 88}, {81, 100}, {31935610, 66074371}};
    for (const auto& [n, code] : pairs) {
        EXPECT_EQ(init::to9(n), code) << n;
        EXPECT_EQ(init::from9(code), n) << code;
    }
    // The invitation code of a character and back.
    const std::int64_t charId = 10234;
    // For 10234 the difference is 31925376, whose code is 66058340. An id above 31935610 would
    // make the difference negative, and to9 refuses that.
    const auto code = init::to9(31935610 - charId);
    ASSERT_TRUE(code);
    EXPECT_EQ(31935610 - *init::from9(*code), charId);

    EXPECT_FALSE(init::to9(-1));
    // The digit 9 does not exist in base 9, so a code that holds one anywhere is refused.
    EXPECT_FALSE(init::from9(19));
    EXPECT_FALSE(init::from9(90));
    EXPECT_FALSE(init::from9(-5));
    // The largest 64-bit number has 20 digits in base 9, too many for a code that is itself a
    // 64-bit number.
    EXPECT_FALSE(init::to9(std::numeric_limits<std::int64_t>::max()));
}

// Each escaped character becomes two, a backslash and a sign, so a line break turns into a
// backslash and the letter n. Bytes of UTF-8 text pass unchanged.
TEST(init_codes, encodeStringEscapesQuotesBackslashesAndControls) {
    EXPECT_EQ(init::encodeString("a\\b\"c'd\ne\tf"), "a\\\\b\\\"c\\'d\\ne\\tf");
    EXPECT_EQ(init::encodeString("名字"), "名字");
}

}  // namespace
