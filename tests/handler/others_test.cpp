/*
 * Calls the handlers directly and checks what they leave in the user data, push as events, send to
 * the backend and ask of the screens. The fixture installs recorders in place of the screens,
 * which write into one shared list in the order they are called, while listeners fill a second
 * list. Two flags answer the handlers' questions about whether the room and the lottery are open.
 * Tests start recording an event before they call the handler, since a push is noted only by
 * listeners already there. A second fixture builds on the first for the live stream.
 */
#include "handler/others.h"

#include <gtest/gtest.h>

#include "handler/handlerNames.h"

#include <set>
#include <string>
#include <vector>

#include "AudioEngine.h"
#include "deploy.h"
#include "globals.h"
#include "handler/all.h"
#include "logic/db.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/host/host.h"
#include "popup.h"
#include "support/fresh_platform.h"
#include "video.h"

namespace others = handler::others;
namespace core = common::system::core;
namespace event = logic::event;
using logic::userdata::data;

namespace {

// The screens above the handlers, as recorders (the popup seam's message box and room question
// among them): each call is noted as one line of text.
class OthersTest : public support::FreshPlatform {
protected:
    // The platform is set up first, then the popup seam and the screen table get their recorders.
    // The lambdas capture this and so read the flags and fill the lists of the running test at the
    // time of the call.
    void SetUp() override {
        FreshPlatform::SetUp();
        globals::state().NETWORK_TYPE = 2;
        popup::Screens popups;
        popups.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
            // The button text is noted only when the box brings its own, so a missing ok= in an
            // expected line is a check as well.
            calls.push_back("alert " + text + (box.okStr ? " ok=" + *box.okStr : ""));
            // Overwritten by each box, so a test can press the buttons of the latest one through
            // okFunc and cancelFunc.
            lastButtons = box;
        };
        // Answers with the flag's present value, so a test can open or close the room between two
        // messages.
        popups.roomSceneOpen = [this] { return room; };
        popup::install(std::move(popups));
        // A reference to the shared table: the assignments below change what the handlers call.
        // The invite, guide and rank screens aren't set here; the tests that need them install
        // their own.
        others::Screens& s = others::screens();
        s.showHomePage = [this] { calls.push_back("homepage"); };
        s.onTopFive = [this](const std::vector<Json>& list) {
            calls.push_back("onTopFive " + std::to_string(list.size()));
            // The list is given back reversed. A stored list in reverse order thus shows that the
            // handler keeps this answer and not the list it was sent.
            return std::vector<Json>(list.rbegin(), list.rend());
        };
        s.updateSysByTime = [this] { calls.push_back("updateSysByTime"); };
        s.setShowList = [this](const std::string& text) { calls.push_back("showList " + text); };
        s.chatAddToList = [this](const Json& line) { calls.push_back("chatAdd " + line.dump()); };
        s.updateTopList = [this] { calls.push_back("updateTopList"); };
        s.createTop = [this](const Json& line, bool isAll) {
            // A call that draws the whole list is marked "all ", which separates it from one that
            // adds a single line.
            calls.push_back(std::string("createTop ") + (isAll ? "all " : "") + line.dump());
        };
        s.createBottom = [this](const Json& line) {
            calls.push_back("createBottom " + line.dump());
        };
        s.systemAddToList = [this](const Json& entry) {
            calls.push_back("systemAdd " + entry.dump());
        };
        s.openSystemList = [this] { calls.push_back("openSystemList"); };
        s.showBanner = [this](const std::string& text) { calls.push_back("banner " + text); };
        s.lotteryOpen = [this] { return lottery; };
    }
    // Records every push of the names, with its first argument.
    void record(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // Both this and the name are captured, the name by value because the loop variable
            // ends with its turn.
            event::listen(name, [this, name](const std::vector<Json>& args) {
                // Arguments after the first are left out of the record. A text argument is dumped
                // with its quotes, a number without them.
                events.push_back(args.empty() ? name : name + " " + args[0].dump());
            });
        }
    }
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& sent : platform::host::fakeBackend().sent) {
            // The whole message is kept, function name and parameters, in the compact spelling of
            // dump().
            names.push_back(Json::parse(sent.text).dump());
        }
        return names;
    }

    // Boxes and screens share this one list, so a test can check the order between them as well as
    // the calls.
    std::vector<std::string> calls;
    std::vector<std::string> events;
    popup::MessageBox lastButtons;
    // Closed by default, so a test that says nothing about it sees notices filed as they are
    // without a lottery.
    bool lottery = false;
    // Closed by default; the stream fixture opens it in its SetUp.
    bool room = false;
};
using others_handlers = OthersTest;

// ---- Registration ----

TEST_F(others_handlers, exportsEveryNameTheMessageTablesGiveTheModule) {
    std::set<std::string> exported;
    for (const core::NamedHandler& entry : others::exports()) {
        // A name exported without a function behind it would pass the name comparison at the end,
        // so it is checked here.
        EXPECT_TRUE(entry.function) << entry.name;
        // The set would swallow a repeated name silently; the false in second makes it fail.
        EXPECT_TRUE(exported.insert(entry.name).second) << entry.name << " exported twice";
    }
    std::set<std::string> expected;
    for (const support::ModuleNames& module : support::handlerNamesByModule()) {
        // The tables list every module by key, and the names of the others are passed over.
        if (module.key != "others") continue;
        expected.insert(module.messages.begin(), module.messages.end());
        expected.insert(module.hostEvents.begin(), module.hostEvents.end());
    }
    // Both sides are sets, so the order of the exports doesn't matter, but a missing or an extra
    // name does.
    EXPECT_EQ(exported, expected);
}

TEST_F(others_handlers, serverMessagesAndHostEventsReachTheHandlersThroughTheEntry) {
    // This test goes through the message entry instead of calling the handlers, so the core must
    // be loaded and the handlers registered before the first message.
    core::setIsClient(true);
    core::load();
    ASSERT_TRUE(handler::all::load({}));
    record({"ON_RESUME_FROM_BACKGROUND"});
    // A JSON text with the function name and its parameters picks the handler. The item message
    // takes the default origin; the two that follow are marked as coming from the host.
    core::L_onRPC(R"({"functionName": "onAddItem", "parameters": ["501", 2]})");
    core::L_onRPC(R"({"functionName": "onChangedNetwork", "parameters": [1]})", platform::host::Origin::host);
    core::L_onRPC(R"({"functionName": "onRemuseFormBackground", "parameters": []})", platform::host::Origin::host);
    EXPECT_EQ(data().itemList.at(501), 2);
    // The type goes from the fixture's 2 to 1, which shows that the host event was handled.
    EXPECT_EQ(globals::state().NETWORK_TYPE, 1);
    EXPECT_EQ(events, std::vector<std::string>{"ON_RESUME_FROM_BACKGROUND"});
}

// ---- Network type and background ----

TEST_F(others_handlers, networkChangeClosesTheConnectionOnlyWhenTheTypeChanges) {
    record({"ON_CHANGED_NETWORK"});
    struct Step {
        Json type;
        // The closes counted since the start of the test, so a step that closes nothing repeats
        // the number before it.
        int closesAfter;
    };
    // Starts on Wi-Fi (2): the same type again closes nothing; each change closes once.
    const std::vector<Step> steps = {{2, 0}, {1, 1}, {1, 1}, {"1", 1}, {0, 2}, {2, 3}};
    for (const Step& step : steps) {
        // Traced: 2 stays 2, no close; 2 to 1, one close; 1 and "1" are no change; 1 to 0, the
        // second close; 0 to 2, the third.
        others::onChangedNetwork({step.type});
        EXPECT_EQ(platform::host::fakeBackend().closes, step.closesAfter) << step.type;
    }
    EXPECT_EQ(globals::state().NETWORK_TYPE, 2);
    // Pushed once per step whether or not the type changed, and with the number 1 for the text
    // "1".
    EXPECT_EQ(events, (std::vector<std::string>{"ON_CHANGED_NETWORK 2", "ON_CHANGED_NETWORK 1",
                                                "ON_CHANGED_NETWORK 1", "ON_CHANGED_NETWORK 1",
                                                "ON_CHANGED_NETWORK 0", "ON_CHANGED_NETWORK 2"}));
}

TEST_F(others_handlers, networkTypeThatIsNotANumberChangesNothing) {
    record({"ON_CHANGED_NETWORK"});
    // Neither a text that isn't a number nor an empty argument list may touch the stored type, so
    // it keeps the fixture's 2.
    others::onChangedNetwork({"wifi"});
    others::onChangedNetwork({});
    EXPECT_EQ(globals::state().NETWORK_TYPE, 2);
    EXPECT_EQ(platform::host::fakeBackend().closes, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(others_handlers, returnFromBackgroundPushesTheResumeEvent) {
    record({"ON_RESUME_FROM_BACKGROUND"});
    others::onRemuseFormBackground({});
    EXPECT_EQ(events, std::vector<std::string>{"ON_RESUME_FROM_BACKGROUND"});
}

// ---- Boxes and the spinner ----

TEST_F(others_handlers, boxesShowTheTextsAndCloseTheSpinnerAsEachAnswerDoes) {
    struct Case {
        // A plain function pointer is enough, since the handlers share one signature.
        void (*handler)(const others::Args&);
        Json text;
        std::string alert;
        std::vector<std::string> events;
    };
    // The rows differ in how the spinner is closed: at once through the NOW event, with true, with
    // no argument or not at all. The first two handlers are given null, so their texts are their
    // own.
    const std::vector<Case> cases = {
        {others::needMoreDiamonds, Json(), "alert 钻石不足", {}},
        {others::needMoreGold, Json(), "alert 哎呀！您的金币不够用了！ ok=确认", {}},
        {others::onServerMessage, "维护中", "alert 维护中 ok=确认", {"LOADINGMIN_CHANGE_NOW"}},
        {others::onGetRankListFailed, "排行榜失败", "alert 排行榜失败", {"LOADINGMIN_CHANGE true"}},
        {others::onBindFailed, "绑定失败", "alert 绑定失败", {}},
        {others::onRegisterInviteFailed,
         "邀请码错误",
         "alert 邀请码错误",
         {"LOADINGMIN_CHANGE true"}},
        {others::onSendChatContextFailed, "发送失败", "alert 发送失败", {}},
        {others::onQuickExploreFailed, "探索失败", "alert 探索失败", {"LOADINGMIN_CHANGE"}},
    };
    record({"LOADINGMIN_CHANGE", "LOADINGMIN_CHANGE_NOW"});
    for (const Case& c : cases) {
        // Emptied for each row because the recorders only ever append.
        calls.clear();
        events.clear();
        c.handler({c.text});
        // The whole list is compared, so a second box or a screen call beside the box would fail
        // the row.
        EXPECT_EQ(calls, std::vector<std::string>{c.alert});
        EXPECT_EQ(events, c.events) << c.alert;
    }
}

TEST_F(others_handlers, answersWithoutABoxOnlyCloseTheSpinner) {
    record({"LOADINGMIN_CHANGE", "LOADINGMIN_CHANGE_NOW"});
    others::onQuickExploreSucceed({});
    others::onSendChatContextSucceed({Json::object()});
    others::onLoginToRemind({Json{{"x", 1}}});
    // One event for three answers: the others close nothing, and neither list shows a trace of the
    // reminder's content.
    EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE"});
    EXPECT_TRUE(calls.empty());
}

TEST_F(others_handlers, bindSucceededLogsInWithTheTokenFromEitherButton) {
    others::onBindSucceed({"tok-1"});
    ASSERT_EQ(calls, std::vector<std::string>{"alert 绑定成功！"});
    ASSERT_TRUE(lastButtons.okFunc);
    ASSERT_TRUE(lastButtons.cancelFunc);
    // The token isn't sent while the box is still open.
    EXPECT_TRUE(platform::host::fakeBackend().sent.empty());
    // Both functions are called although a player would press one, to show that each of them logs
    // in and shows the home page.
    lastButtons.okFunc();
    lastButtons.cancelFunc();
    const std::string login = R"({"functionName":"loginWithToken","parameters":["tok-1"]})";
    EXPECT_EQ(sentNames(), (std::vector<std::string>{login, login}));
    // One home page per button, and no further box after the first.
    EXPECT_EQ(calls, (std::vector<std::string>{"alert 绑定成功！", "homepage", "homepage"}));
}

// ---- Another player's summary ----

TEST_F(others_handlers, simpleUserInfoOfAPlayerThatDoesNotExistShowsABoxAndNoEvent) {
    record({"simple_user_info", "LOADINGMIN_CHANGE"});
    // With 0 as the first argument the object and the intimacy 3 are ignored, and the box is the
    // only result.
    others::onGetSimpleUserInfo({0, Json::object(), 3});
    EXPECT_EQ(calls, std::vector<std::string>{"alert 玩家不存在"});
    EXPECT_TRUE(events.empty());
}

TEST_F(others_handlers, simpleUserInfoIsHandedOnWithTheIntimacy) {
    std::vector<Json> received;
    event::listen("simple_user_info",
                  [&](const std::vector<Json>& args) { received.push_back(args.at(0)); });
    others::onGetSimpleUserInfo({1, Json{{"charId", 42}, {"charName", "小明"}}, 130});
    ASSERT_EQ(received.size(), 1u);
    // The intimacy joins the object as "dear" and the two fields that came with it are unchanged.
    EXPECT_EQ(received[0], (Json{{"charId", 42}, {"charName", "小明"}, {"dear", 130}}));
    EXPECT_TRUE(calls.empty());
}

// ---- Items, invitations, campaign lists ----

TEST_F(others_handlers, itemListKeysAndCountsBecomeNumbers) {
    // Keys are text in JSON and numbers in the map. "5" with "7" gives 5 to 7, "x" can't become an
    // id and is skipped, and "6" with 2.7 gives 2.
    others::onGetItemList(
        {Json{{"3", 2}, {"5", "7"}, {"x", 1}, {"6", 2.7}, {"4", 1e30}},
         Json{{"1001", 1'700'000'000'000}}});
    // A fraction is rounded down; a real too large for a count is left out.
    EXPECT_EQ(data().itemList, (logic::userdata::IdCountMap{{3, 2}, {5, 7}, {6, 2}}));
    EXPECT_EQ(data().itemRecover, (logic::userdata::IdCountMap{{1001, 1'700'000'000'000}}));
    // A new list replaces the old one whole.
    others::onGetItemList({Json{{"9", 1}}, Json()});
    // The ids 3, 5 and 6 from the first list are gone, not merged with the new one.
    EXPECT_EQ(data().itemList, (logic::userdata::IdCountMap{{9, 1}}));
    // Null in place of the second list counts as an empty one.
    EXPECT_TRUE(data().itemRecover.empty());
}

TEST_F(others_handlers, addedItemCountsFromZeroAndAnnouncesTheItem) {
    record({"ITEM_NUM_CHANGE", "BAG_GIFT_NUM_CHANGE"});
    // The first add creates the entry with 3 and the second raises it to 5, so a text id and a
    // number id must reach the same key.
    others::onAddItem({"501", 3});
    others::onAddItem({501, 2});
    EXPECT_EQ(data().itemList.at(501), 5);
    // Each add pushes the pair in this order, the first with the id as a number and the second
    // with no argument.
    EXPECT_EQ(events, (std::vector<std::string>{"ITEM_NUM_CHANGE 501", "BAG_GIFT_NUM_CHANGE",
                                                "ITEM_NUM_CHANGE 501", "BAG_GIFT_NUM_CHANGE"}));
}

TEST_F(others_handlers, itemRecoverSetsOneEntryOfBothMaps) {
    data().itemList = {{1001, 1}, {1002, 4}};
    // The second value replaces the count of 1001, and the third is stored under the same id in
    // the recover map, which was empty before.
    others::onUpdateItemRecover({"1001", 2, 1'700'000'123'000});
    EXPECT_EQ(data().itemList, (logic::userdata::IdCountMap{{1001, 2}, {1002, 4}}));
    EXPECT_EQ(data().itemRecover, (logic::userdata::IdCountMap{{1001, 1'700'000'123'000}}));
}

TEST_F(others_handlers, inviteCountIsStoredOnlyWhenTheLoginCarriedTheList) {
    // The user info has no list yet, and has() shows that the handler doesn't start one.
    others::onUpdateInviteInfo({3, 1});
    EXPECT_FALSE(data().UserInfo.has("inviteList"));
    data().UserInfo.record["inviteList"] = Json{{"1", 4}};
    others::onUpdateInviteInfo({3, "2"});
    // The new entry is added beside the old one, with its count turned from the text "2" into a
    // number.
    EXPECT_EQ(data().UserInfo.inviteList(),
              (std::map<std::string, std::int64_t>{{"1", 4}, {"3", 2}}));
}

TEST_F(others_handlers, inviteRegisteredStoresTheInviterAndTellsTheScreen) {
    record({"LOADINGMIN_CHANGE"});
    bool told = false;
    // Installed for this test alone; it is the one trace the call to the screen leaves, since it
    // isn't noted in calls.
    others::screens().onRegisterInviteSucceed = [&] { told = true; };
    others::onRegisterInviteSucceed({77});
    EXPECT_EQ(data().UserInfo.inviteCharId(), 77);
    EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE true"});
    EXPECT_TRUE(told);
}

TEST_F(others_handlers, pointListsAreRebuiltWithNumberKeys) {
    // An entry from before, which shows that the list is rebuilt and not added to.
    data().pveClear = {99};
    others::onGetPointClearList({Json::array({1, "2", 3})});
    EXPECT_EQ(data().pveClear, (logic::userdata::IdSet{1, 2, 3}));
    data().pveJudge = {{99, "1"}};
    others::onGetPointJudgeList({Json{{"1", "110"}, {"12", "001"}}});
    // The judgements keep their text form: "001" as a number would lose its zeros.
    EXPECT_EQ(data().pveJudge, (std::map<std::int64_t, std::string>{{1, "110"}, {12, "001"}}));
}

TEST_F(others_handlers, personalityAndGuideAnswersReachTheirOwners) {
    others::onSetPersonality({4, 2003});
    EXPECT_EQ(data().UserInfo.personality(), 4);
    EXPECT_EQ(data().UserInfo.tid(), 2003);
    std::vector<std::string> guide;
    // The id is dumped rather than read, so the check also shows its type: the text "12" arrives
    // at the guide with its quotes, unconverted.
    others::screens().onSetGuideSucceed = [&](const Json& id) { guide.push_back(id.dump()); };
    others::screens().onGetGuideFinishList = [&](const Json& list) {
        guide.push_back(list.dump());
    };
    others::onSetGuideSucceed({"12"});
    others::onGetGuideFinishList({Json::array({1, 2})});
    // The calls are listed in the order they were made, and the list of finished steps is handed
    // on unchanged.
    EXPECT_EQ(guide, (std::vector<std::string>{"\"12\"", "[1,2]"}));
}

TEST_F(others_handlers, rankListIsHandedOnWhole) {
    record({"LOADINGMIN_CHANGE"});
    Json seen;
    others::screens().onGetRankListSucceed = [&](const Json& a, const Json& b, const Json& c,
                                                 const Json& d, const Json& e) {
        // The five arguments are packed into one array so that a single comparison covers their
        // values and their order.
        seen = Json::array({a, b, c, d, e});
    };
    others::onGetRankListSucceed({"vip", 2, Json::array({Json{{"rank", 11}}}), 5, nullptr});
    // The null at the end is handed on as well, and the rank of 11 reaches the screen as it came.
    EXPECT_EQ(seen, Json::array({"vip", 2, Json::array({Json{{"rank", 11}}}), 5, nullptr}));
    EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE true"});
}

// ---- The login's notices and pinned lines ----

TEST_F(others_handlers, contextListFilesNoticesKeepingThirtyAndOrdersThePinnedLines) {
    record({"ON_GET_CONTEXT_LIST"});
    // One short of the limit of 30, so the three new notices force two old ones out.
    for (int i = 0; i < 29; ++i) data().announceList.push_back(Json{{"old", i}});
    const Json notices = Json::array({Json{{"id", 1}}, Json{{"id", 2}}, Json{{"id", 3}}});
    const Json pinned = Json::array({Json{{"p", 1}}, Json{{"p", 2}}, Json{{"p", 3}}});
    others::onGetContextList({notices, pinned});

    ASSERT_EQ(data().announceList.size(), 30u);
    EXPECT_EQ(data().announceList.front(), (Json{{"old", 2}}));  // the two oldest went
    EXPECT_EQ(data().announceList.back(), (Json{{"id", 3}}));
    // The queue takes the new notices in the order they came, with no reversing as for the pinned
    // lines.
    EXPECT_EQ(Json(data().sysQueue), notices);
    EXPECT_EQ(Json(data().topMessage),
              Json::array({Json{{"p", 3}}, Json{{"p", 2}}, Json{{"p", 1}}}));
    // The pinned lines are passed on before the ticker is updated, and each is called once for the
    // whole answer.
    EXPECT_EQ(calls, (std::vector<std::string>{"onTopFive 3", "updateSysByTime"}));
    EXPECT_EQ(events, std::vector<std::string>{"ON_GET_CONTEXT_LIST"});
}

TEST_F(others_handlers, contextListThatIsNotAListChangesNothing) {
    record({"ON_GET_CONTEXT_LIST"});
    data().sysQueue = {Json{{"id", 9}}};
    // The pinned list is valid, but the text in first place makes the handler drop the whole
    // answer.
    others::onGetContextList({"broken", Json::array()});
    EXPECT_EQ(data().sysQueue.size(), 1u);
    EXPECT_TRUE(events.empty());
}

// ---- System notices ----

TEST_F(others_handlers, systemNoticesAreFiledByKindAndTheLotteryHoldsThePlayersHints) {
    // The three inputs of a case come first, then the list that must hold the notice and whether
    // the system list is told.
    struct Case {
        int type;
        bool aboutPlayer;
        bool lotteryOpen;
        const char* filedIn;  // "sysQueue", "oncMessage", "minMessage" or ""
        bool listed;          // added to the system announcement list
    };
    // Only a type 4 notice about the player is held back, and only while the lottery is open: it
    // goes to minMessage and not to the list. Change one of the two inputs and it lands in
    // oncMessage.
    const std::vector<Case> cases = {
        {3, false, false, "sysQueue", true},   {3, true, true, "sysQueue", true},
        {4, false, false, "oncMessage", true}, {4, true, false, "oncMessage", true},
        {4, false, true, "oncMessage", true},  {4, true, true, "minMessage", false},
        {7, true, false, "", false},
    };
    for (const Case& c : cases) {
        // This clears the lists and the player's id alike, which is why the id is set again right
        // after.
        logic::userdata::reset();
        data().UserInfo.record["id"] = 10;
        calls.clear();
        events.clear();
        // Dropping the old listeners keeps it at one per row; with two, a single push would be
        // noted twice.
        event::reset();
        record({"NEW_SYSTEM_CONTEXT"});
        // Read by the lotteryOpen recorder when the handler asks.
        lottery = c.lotteryOpen;
        const Json notice = {{"id", 5}, {"type", c.type}, {"charId", c.aboutPlayer ? 10 : 11}};
        others::onSendSystemContext({notice});

        const std::string where = c.filedIn;
        const std::string label = std::to_string(c.type) + " " + where;
        EXPECT_EQ(data().sysQueue.size(), where == "sysQueue" ? 1u : 0u) << label;
        EXPECT_EQ(data().oncMessage.size(), where == "oncMessage" ? 1u : 0u) << label;
        EXPECT_EQ(data().minMessage.size(), where == "minMessage" ? 1u : 0u) << label;
        // The one call that can be expected is the system list taking the notice; a box would
        // count here too and fail the row.
        EXPECT_EQ(calls.size(), c.listed ? 1u : 0u) << label;
        // Pushed in each case, also for type 7, which no list takes.
        EXPECT_EQ(events, std::vector<std::string>{"NEW_SYSTEM_CONTEXT " + notice.dump()}) << label;
    }
}

TEST_F(others_handlers, removingNoticeZeroDoesNothingAndAnotherIdRemovesEveryCopy) {
    record({"REMOVE_SYSTEM_CONTEXT"});
    data().sysQueue = {Json{{"id", 0}}, Json{{"id", 7}}, Json{{"id", 8}}, Json{{"id", "7"}}};
    // An entry with the id 0 is in the queue and must survive, so 0 is treated as no id at all.
    others::onRemoveSystemContext({0});
    EXPECT_EQ(data().sysQueue.size(), 4u);
    EXPECT_TRUE(events.empty());
    others::onRemoveSystemContext({7});
    // Two entries go in one call, the number 7 and the text "7", and the rest keep their order.
    EXPECT_EQ(Json(data().sysQueue), Json::array({Json{{"id", 0}}, Json{{"id", 8}}}));
    EXPECT_EQ(events, std::vector<std::string>{"REMOVE_SYSTEM_CONTEXT 7"});
}

// ---- World chat ----

Json chatLine(int n, int type) {
    // A line with known content for a given n: n = 2 has the text "话2", charId 2 and time 1002, so
    // lines can be told apart after they have moved.
    return {{"context", "话" + std::to_string(n)},
            {"type", type},
            {"charId", n},
            {"name", "甲"},
            {"exp", 100},
            {"charmExp", 20},
            {"cost", 1},
            {"time", 1000 + n}};
}

TEST_F(others_handlers, plainChatLineGoesToTheBoardTheFeedAndTheCount) {
    record({"REFRESH_SETTING_NUM", "ON_ANNOUNCE_LIST"});
    const Json line = chatLine(1, 1);
    others::onSendChatContext({line});
    // The line is stored here unchanged; the feed entry below has "announctType" on top of the
    // line's own fields.
    EXPECT_EQ(Json(data().announceListAche), Json::array({line}));
    ASSERT_EQ(data().allMessageList.size(), 1u);
    const Json expected = {{"announctType", 2}, {"context", "话1"}, {"cost", 1},
                           {"time", 1001},      {"exp", 100},       {"type", 1},
                           {"charId", 1},       {"name", "甲"},     {"charmExp", 20}};
    EXPECT_EQ(data().allMessageList[0], expected);
    EXPECT_TRUE(data().topMessage.empty());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"chatAdd " + line.dump(), "createBottom " + line.dump()}));
    EXPECT_EQ(events, std::vector<std::string>{"REFRESH_SETTING_NUM"});
}

TEST_F(others_handlers, pinnedLinesKeepFiveAndTheFirstOfTheListGoes) {
    record({"ON_ANNOUNCE_LIST"});
    // Filled directly to stand one below the limit of five.
    for (int n = 1; n <= 4; ++n) data().topMessage.push_back(chatLine(n, 2));
    const Json fifth = chatLine(5, 2);
    others::onSendChatContext({fifth});
    ASSERT_EQ(data().topMessage.size(), 5u);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"chatAdd " + fifth.dump(), "createTop " + fifth.dump(),
                                        "showList 甲： 话5", "createBottom " + fifth.dump()}));

    calls.clear();
    const Json sixth = chatLine(6, 2);
    others::onSendChatContext({sixth});
    ASSERT_EQ(data().topMessage.size(), 5u);
    EXPECT_EQ(data().topMessage.front(), chatLine(2, 2));
    EXPECT_EQ(data().topMessage.back(), sixth);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"chatAdd " + sixth.dump(), "updateTopList",
                                        "createTop all " + Json(data().topMessage).dump(),
                                        "showList 甲： 话6", "createBottom " + sixth.dump()}));
    // One event per pinned line, whether or not an old one had to go.
    EXPECT_EQ(events, (std::vector<std::string>{"ON_ANNOUNCE_LIST", "ON_ANNOUNCE_LIST"}));
}

TEST_F(others_handlers, enteringTheChatRoomOpensTheSystemList) {
    record({"LOADINGMIN_CHANGE", "ON_ENTER_CHAT_ROOM"});
    // The argument is null, so opening the list can't depend on anything the server sends with the
    // answer.
    others::onEnterChatRoom({Json()});
    EXPECT_EQ(events, (std::vector<std::string>{"LOADINGMIN_CHANGE", "ON_ENTER_CHAT_ROOM"}));
    EXPECT_EQ(calls, std::vector<std::string>{"openSystemList"});
}

// ---- Room notifications ----

TEST_F(others_handlers, roomNotificationsShowTheBannerAndKeepTheMessage) {
    ASSERT_TRUE(logic::db::startDatabases());
    // Matches "bePushCharId" in both messages, so they are addressed to this player.
    data().UserInfo.record["id"] = 10;
    const Json charge = {
        {"bePushCharId", 10}, {"messageId", 1}, {"mType", 6}, {"time", 5}, {"charName", "阿花"}};
    const Json recruit = {{"bePushCharId", 10}, {"messageId", 2},     {"mType", 7},
                          {"time", 6},          {"charName", "小李"}, {"lv", 3}};
    others::onChargeReturn({charge});
    others::onPushUpgradeRecruit({recruit});
    // The text depends on the handler: the first uses only the name, the second also the level, 3,
    // as the number of stars.
    EXPECT_EQ(calls, (std::vector<std::string>{"banner 阿花在你的房间充值啦！",
                                               "banner 小李从你空间招募的使者亲密进阶至3星！"}));
    ASSERT_EQ(data().pushMessageCache.size(), 2u);
    // The second message in the cache still has the field that the first one lacks, so messages
    // are kept with their own fields.
    EXPECT_EQ(data().pushMessageCache[1].value("lv", 0), 3);
}

// ---- Live stream ----

class StreamTest : public OthersTest {
protected:
    // Adds to the base set-up what playing needs: a platform with a player, an address prefix, a
    // volume to return to and an open room.
    void SetUp() override {
        OthersTest::SetUp();
        platform::host::setPlatformName("IOS");  // the phone builds have the video player
        video::setVideoURI("rtmp://live/");
        deploy::state().musicVolume = 0.7;
        room = true;
        record({"ON_STREAM_MESSAGE"});
    }
    // Wraps the raw text as the handler's single argument; parsing it is left to the handler.
    void stream(const std::string& text) { others::onStreamMessage({text}); }
};
using others_stream = StreamTest;

TEST_F(others_stream, liveAnchorStartsPlaybackAndSilencesTheMusic) {
    stream(R"({"type": 1, "streamId": "s1"})");
    EXPECT_TRUE(video::getVideoPlaying());
    // The prefix and the id are joined as they are, so the slash has to come from the prefix.
    EXPECT_EQ(video::state().playingAddress, "rtmp://live/s1");
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0);
    EXPECT_EQ(events, std::vector<std::string>{
                          R"(ON_STREAM_MESSAGE "{\"type\": 1, \"streamId\": \"s1\"}")"});
}

TEST_F(others_stream, liveAnchorWhilePlayingOnlyUpdatesTheStream) {
    stream(R"({"type": 1, "streamId": "s1"})");
    // A value in between, so that neither another silencing to 0 nor a return to 0.7 could pass
    // unseen.
    AudioEngine::setMusicVolume(0.3);
    stream(R"({"type": "1", "streamId": "s2"})");
    EXPECT_EQ(video::getVideoRealID(), "s2");
    // The stored id has moved on to s2 while the player keeps the address it was started with.
    EXPECT_EQ(video::state().playingAddress, "rtmp://live/s1");
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.3);
}

TEST_F(others_stream, anchorOffStopsPlaybackAndRestoresTheMusicVolume) {
    stream(R"({"type": 1, "streamId": "s1"})");
    stream(R"({"type": 0})");
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_EQ(video::getVideoRealID(), std::nullopt);
    // The value comes from the configured volume, not from a reading taken before the music was
    // silenced.
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.7);
}

TEST_F(others_stream, liveAnchorWithoutAVideoPlayerLeavesTheMusicOn) {
    platform::host::setPlatformName("Windows");
    // The engine's volume is set here because SetUp sets only the configured one.
    AudioEngine::setMusicVolume(0.7);
    stream(R"({"type": 1, "streamId": "s1"})");
    EXPECT_FALSE(video::getVideoPlaying());
    // Silencing is tied to actual playing: with no player the live message leaves the volume at
    // 0.7.
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.7);
}

TEST_F(others_stream, streamOutsideTheRoomOrUnreadableLeavesPlaybackAlone) {
    room = false;
    // The room is closed, so the id is remembered but no playback starts.
    stream(R"({"type": 1, "streamId": "s1"})");
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_EQ(video::getVideoRealID(), "s1");  // kept for when the room opens
    room = true;
    // With the room open again, a live message without an id starts the remembered s1.
    stream(R"({"type": 1})");  // no id: the one set before plays
    EXPECT_EQ(video::state().playingAddress, "rtmp://live/s1");
    // Emptied so that the last check sees just the event of the unreadable text.
    events.clear();
    stream("not json");
    EXPECT_TRUE(video::getVideoPlaying());
    EXPECT_EQ(events, std::vector<std::string>{R"(ON_STREAM_MESSAGE "not json")"});
}

}  // namespace
