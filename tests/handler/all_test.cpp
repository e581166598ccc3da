/*
 * Checks that the handler-name tables of handler::all, the name lists kept per module and the
 * functions the modules export agree, and that registration wires exactly those names. The first
 * tests compare the tables alone. The later ones call all::load or all::registerAll, then look a
 * name up in core or deliver an envelope for it and read what was printed or called. The client
 * flag set by the fixture must stand before any registration, since without it nothing registers.
 */
#include "handler/all.h"

#include <gtest/gtest.h>

#include "handler/handlerNames.h"

#include <cctype>
#include <map>
#include <set>

#include "platform/engine/console.h"
#include "support/screen.h"

namespace all = handler::all;
namespace core = common::system::core;
using platform::engine::CapturedLines;

namespace {

class AllTest : public support::ScreenPlatform {
protected:
    // The base fixture goes first because the log folder is taken from its writable path.
    void SetUp() override {
        ScreenPlatform::SetUp();
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
        core::load();
    }
    // A handler that records its name when it runs.
    core::Handler tagged(const std::string& tag) {
        // The handler holds the fixture by pointer and the tag by copy, so it may run only while
        // the test is alive, but the tag it was given can be a temporary.
        return [this, tag](const std::vector<Json>&) { calls.push_back(tag); };
    }
    // Host events arrive from the host, the rest as the server sends them.
    void deliver(const std::string& name) {
        // The parameter array is empty, so a real module handler reached this way would get no
        // arguments; the tests deliver to tagged handlers or to names nobody registered.
        core::L_onRPC(Json{{"functionName", name}, {"parameters", Json::array()}}.dump(),
                      platform::host::isHostEventName(name) ? platform::host::Origin::host
                                                            : platform::host::Origin::server);
    }
    // Names in the order their handlers ran. A delivery that reaches no tagged handler adds
    // nothing, so a missing entry is as telling as a present one.
    std::vector<std::string> calls;
};
using all_registration = AllTest;

// The set folds repeated names together, which is why its size is compared with the row count of
// the table to find duplicates.
std::set<std::string> handlerNames() {
    std::set<std::string> names;
    for (const all::HandlerMapRow& row : all::handlerMap())
        names.insert(std::string(row.handlerName));
    return names;
}

// Names that have a row in the handler map although no module lists them; delivering one prints
// that it is not registered.
const std::vector<std::string> kWithoutModule = {"errorArgNum", "onBattleEnd"};

// ---- The tables agree with each other ----

TEST_F(all_registration, handlerMapHoldsEveryModuleNameOnceAndTwoWithoutModule) {
    const std::set<std::string> names = handlerNames();
    EXPECT_EQ(names.size(), all::handlerMap().size());  // no handler name stands twice

    // Remembers which module claimed a name first. The emplace below fails on a second claim, even
    // by the same module, and the message can then name both.
    std::map<std::string, std::string> owner;
    for (const support::ModuleNames& module : support::handlerNamesByModule()) {
        for (const std::string& name : module.messages) {
            EXPECT_TRUE(names.contains(name)) << module.key << " " << name;
            EXPECT_TRUE(owner.emplace(name, std::string(module.key)).second)
                << name << " stands in " << owner[name] << " and " << module.key;
        }
    }
    // The opposite direction: a name of the map needs an owner unless it is one of the exceptions,
    // and an exception that gains an owner fails as well.
    for (const std::string& name : names) {
        const bool none =
            std::find(kWithoutModule.begin(), kWithoutModule.end(), name) != kWithoutModule.end();
        EXPECT_EQ(owner.contains(name), !none) << name;
    }
}

TEST_F(all_registration, hostEventsOfTheModulesAreTheTwoHostLists) {
    // Multisets keep repeats, so an event listed twice on one side and once on the other makes
    // them differ.
    std::multiset<std::string> fromModules;
    for (const support::ModuleNames& module : support::handlerNamesByModule()) {
        fromModules.insert(module.hostEvents.begin(), module.hostEvents.end());
    }
    std::multiset<std::string> lists(all::fileCallBack().begin(), all::fileCallBack().end());
    lists.insert(all::C_Callback().begin(), all::C_Callback().end());
    EXPECT_EQ(fromModules, lists);
}

TEST_F(all_registration, modulesAndConstantsFollowTheirForm) {
    // Stops the test on a size mismatch, because the loop reads both lists with the same index.
    ASSERT_EQ(all::handlerModules().size(), support::handlerNamesByModule().size());
    for (std::size_t i = 0; i < all::handlerModules().size(); ++i) {
        const all::HandlerModule& module = all::handlerModules()[i];
        EXPECT_EQ(module.key, support::handlerNamesByModule()[i].key);
        EXPECT_EQ(module.unit, "handler/" + std::string(module.key));
    }
    for (const all::HandlerMapRow& row : all::handlerMap()) {
        for (char c : row.constant) {
            // The cast keeps isupper defined for negative char values. Digits fail here too.
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || c == '_') << row.constant;
        }
    }
}

// ---- What the start-up registration registers ----

TEST_F(all_registration, everyExportedTableNameReachesItsModule) {
    ASSERT_TRUE(all::load({}));
    // Taken after load, which fills the list.
    const std::set<std::string> registrable = all::callBackList();
    for (const all::HandlerModule& module : all::handlerModules()) {
        for (const core::NamedHandler& entry : module.exports()) {
            const core::Handler* registered = core::listener(entry.name);
            if (!registrable.contains(entry.name)) {
                // Internal functions and names missing from the tables stay unregistered, unless
                // another unit registered the name for itself.
                continue;
            }
            // A module answers the names of its own lists only.
            const support::ModuleNames& own = *std::find_if(
                support::handlerNamesByModule().begin(), support::handlerNamesByModule().end(),
                [&](const support::ModuleNames& names) { return names.key == module.key; });
            const auto listed = [&](const std::vector<std::string>& names) {
                return std::find(names.begin(), names.end(), entry.name) != names.end();
            };
            EXPECT_TRUE(listed(own.messages) || listed(own.hostEvents))
                << entry.name << " is not a name of " << module.key;
            ASSERT_NE(registered, nullptr) << module.key << " " << entry.name;
            // Two std::function objects cannot be compared with each other, so the type of the
            // stored callable is compared first.
            EXPECT_EQ(registered->target_type(), entry.function.target_type())
                << module.key << " " << entry.name;
            using Plain = void (*)(const std::vector<Json>&);
            // For a plain function the address can be compared too; for a lambda target gives null
            // and the type check has to do.
            if (const Plain* plain = entry.function.target<Plain>()) {
                EXPECT_EQ(*registered->target<Plain>(), *plain) << entry.name;
            }
        }
    }
}

TEST_F(all_registration, namesWithoutModulePrintNotRegister) {
    ASSERT_TRUE(all::load({}));
    for (const std::string& name : kWithoutModule) {
        // A fresh capture for each name, so a line printed for the first cannot satisfy the check
        // for the second.
        CapturedLines out;
        deliver(name);
        EXPECT_TRUE(out.contains(name + " not register")) << name;
    }
}

TEST_F(all_registration, callBackListHoldsEveryTableNameAndPrintsEach) {
    // The capture has to start before load, since load prints the names while it builds the list.
    CapturedLines out;
    ASSERT_TRUE(all::load({}));
    std::set<std::string> expected = handlerNames();
    expected.insert(all::fileCallBack().begin(), all::fileCallBack().end());
    expected.insert(all::C_Callback().begin(), all::C_Callback().end());
    EXPECT_EQ(all::callBackList(), expected);
    EXPECT_TRUE(out.contains("newFuncName\tonBeFollow"));
    EXPECT_TRUE(out.contains("newFuncName\tonRemuseFormBackground"));
}

TEST_F(all_registration, buildCallBackListHoldsRepeatsOnceAndRefusesRepeatedHostEvents) {
    // onA stands under two constants, so three rows and two host events give four names.
    const std::vector<all::HandlerMapRow> rows = {{"A", "onA"}, {"A_AGAIN", "onA"}, {"B", "onB"}};
    auto built = all::buildCallBackList(rows, {"onUpload"}, {"onConnect"});
    ASSERT_TRUE(built);
    EXPECT_EQ(*built, (std::set<std::string>{"onA", "onB", "onUpload", "onConnect"}));

    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> callbacks;
    };
    // In turn: a file event that is already a handler name, one event in both host lists, a
    // callback that is a handler name, and a repeat within one list.
    for (const Case& c : std::vector<Case>{
             {{"onA"}, {}}, {{"onUpload"}, {"onUpload"}}, {{}, {"onB"}}, {{"x", "x"}, {}}}) {
        CapturedLines out;
        EXPECT_FALSE(all::buildCallBackList(rows, c.files, c.callbacks));
        EXPECT_TRUE(out.contains("funcName has exist"));
    }
}

TEST_F(all_registration, registerAllWiresOnlyTableNamesAndTheDiceTableLast) {
    // The last two entries have functions but no place in the name tables, so they must stay
    // unregistered.
    const core::HandlerTable others = {
        {"onRemuseFormBackground", tagged("others.onRemuseFormBackground")},
        {"onGetItemList", tagged("others.onGetItemList")},
        {"sortByTime", tagged("sortByTime")},
        {"checkImageFileLegal", tagged("checkImageFileLegal")},
    };
    // onUserCall is given here and again by the dice table, which is registered later and
    // therefore wins.
    const core::HandlerTable room = {{"onUserCall", tagged("room.onUserCall")},
                                     {"onEnterRoomSucceed", tagged("room.onEnterRoomSucceed")}};
    core::HandlerTable dice;
    for (const std::string& name : all::chatMapList())
        dice.push_back({name, tagged("dice." + name)});

    ASSERT_TRUE(all::registerAll({&others, &room}, dice));
    for (const char* name : {"onRemuseFormBackground", "onGetItemList", "onEnterRoomSucceed",
                             "onUserCall", "onStartGame", "sortByTime", "checkImageFileLegal"}) {
        deliver(name);
    }
    // Seven deliveries leave five calls, in delivery order.
    EXPECT_EQ(calls, (std::vector<std::string>{"others.onRemuseFormBackground",
                                               "others.onGetItemList", "room.onEnterRoomSucceed",
                                               "dice.onUserCall", "dice.onStartGame"}));
    EXPECT_FALSE(core::hasListener("sortByTime"));
    EXPECT_FALSE(core::hasListener("checkImageFileLegal"));
}

TEST_F(all_registration, missingDiceFunctionIsPrintedAndTheRestRegister) {
    core::HandlerTable dice;
    for (const std::string& name : all::chatMapList()) {
        // Leaves a single gap in an otherwise full dice table; registerAll still returns true.
        if (name != "onGameEnd") dice.push_back({name, tagged(name)});
    }
    CapturedLines out;
    ASSERT_TRUE(all::registerAll({}, dice));
    EXPECT_TRUE(out.contains("ERROR: regListner: onGameEnd without a function"));
    EXPECT_FALSE(core::hasListener("onGameEnd"));
    EXPECT_TRUE(core::hasListener("onResumeGame"));
}

TEST_F(all_registration, withoutIsClientNothingRegisters) {
    // The reset undoes the client flag from SetUp. The name used below does register on a client,
    // so a count of zero comes from the flag and not from the name.
    core::reset();
    const core::HandlerTable others = {{"onGetItemList", tagged("x")}};
    ASSERT_TRUE(all::registerAll({&others}, {}));
    EXPECT_EQ(core::listenerCount(), 0u);
}

}  // namespace
