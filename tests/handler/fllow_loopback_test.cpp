// A real client's follows over loopback: the stand-in game server's follow book answers a follow,
// then the two lists the client asks for, the switches the client sends back, and a refused
// purchase of friend places.
#include <gtest/gtest.h>

#include <vector>

#include "handler/fllow.h"
#include "handler/ncFixture.h"
#include "handler/role.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "scene/pushSetting.h"
#include "support/follow_book.h"

namespace {

using namespace nctest;
using logic::userdata::data;

// Both ends run here: the handlers are registered with the client's core and the follow book
// answers on the server's side. Results arrive over the connection, so a test has to wait for them
// and may not check straight after a call.
class fllow_loopback : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        for (const auto* table : {&handler::fllow::exports(), &handler::role::exports()}) {
            for (const core::NamedHandler& handler : *table) core::regListner(handler.name, handler.function);
        }
        // The last argument says whether the player added follows the client's player back.
        // Following 5 therefore makes a friend, and following 6 only an entry in the follow list.
        follows.addPlayer({{"charId", 5}, {"charName", "甲"}, {"activeExp", 300}}, true);
        follows.addPlayer({{"charId", 6}, {"charName", "乙"}}, false);
        follows.serve(server);
        for (const char* name : {"ON_FOLLOW", "ON_GET_FOLLOW_LIST", "ON_GET_FRIEND_LIST"}) {
            // The name is captured by value, as the loop variable is gone when the event arrives;
            // the literal it points to lasts for the whole run.
            logic::event::listen(name, [this, name](const std::vector<Json>&) { events.push_back(name); });
        }
    }
    static std::vector<std::int64_t> idsOf(const logic::userdata::IdRecordMap& list) {
        std::vector<std::int64_t> ids;
        for (const auto& [id, row] : list) ids.push_back(id);
        return ids;
    }
    support::FollowBook follows;
    std::vector<std::string> events;
};

TEST_F(fllow_loopback, aFollowIsConfirmedAndBothListsAreReadAnew) {
    ASSERT_TRUE(connectAndOpen());
    core::call(logic::interface::follow, 5);  // follows the player: a friend
    // One follow brings three events, the confirmation and the two lists requested after it, so
    // the third marks the point at which both lists are in place.
    ASSERT_TRUE(waitFor([this] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{"ON_FOLLOW", "ON_GET_FOLLOW_LIST", "ON_GET_FRIEND_LIST"}));
    EXPECT_TRUE(data().attentionList.empty());
    EXPECT_EQ(idsOf(data().friendList), std::vector<std::int64_t>{5});
    EXPECT_EQ(data().friendList.at(5)["isFriend"], true);

    core::call(logic::interface::follow, 6);  // does not: followed only
    // The events are not cleared between the follows, so the wait is for 3 + 3.
    ASSERT_TRUE(waitFor([this] { return events.size() == 6; }));
    EXPECT_EQ(idsOf(data().attentionList), std::vector<std::int64_t>{6});
    EXPECT_EQ(idsOf(data().friendList), std::vector<std::int64_t>{5});
    ASSERT_EQ(seen.messages.size(), 2u);
    EXPECT_EQ(seen.messages[1].text, handler::fllow::kFollowedText);
}

TEST_F(fllow_loopback, theSwitchesSentComeBackIntoThePlayersRecord) {
    ASSERT_TRUE(connectAndOpen());
    // The text holds pairs of type and state, parted by semicolons. Only type 2 is off, which is
    // the second entry of kSwitches.
    core::call(logic::interface::setPushSwitch, "0,true;2,false;3,true;4,true");
    // The field turns into an object once the answer has been stored, so its type serves as the
    // signal to go on.
    ASSERT_TRUE(waitFor([] { return data().UserInfo.field("pushSwitch").is_object(); }));
    std::vector<bool> on;
    for (const auto& each : scene::pushSetting::kSwitches) {
        on.push_back(scene::pushSetting::switchOn(data().UserInfo.field("pushSwitch"), each.type));
    }
    EXPECT_EQ(on, (std::vector<bool>{true, false, true, true}));
}

TEST_F(fllow_loopback, aRefusedPurchaseClosesTheSpinnerAndSaysWhy) {
    ASSERT_TRUE(connectAndOpen());
    popup::openSpinner();
    core::call(logic::interface::addMoreFollowCnt);
    ASSERT_TRUE(waitFor([this] { return !seen.messages.empty(); }));
    EXPECT_EQ(seen.messages.back().text, "购买失败");
    EXPECT_EQ(seen.spinnerCloses, std::vector<bool>{true});
    // A refusal must leave the field absent, not set it to some count.
    EXPECT_FALSE(data().UserInfo.has("moreUserCnt"));
}

}  // namespace
