// The server link over loopback: the choice of login message on each new connection.
#include "handler/nc.h"

#include <gtest/gtest.h>

#include "handler/ncFixture.h"
#include "logic/guideUpload.h"
#include "platform/engine/console.h"
#include "scene/fastlogin.h"

namespace {

using namespace nctest;
using platform::engine::CapturedLines;
namespace link = logic::nc;

// ---- login choice ------------------------------------------------------------------------------

TEST_F(nc_handler, loginChoiceFirstMatchingRuleWins) {
    // Rows fill these fields by name in declaration order, so a new field needs a default to leave
    // the existing rows valid. deviceId defaults to a usable id, and just the row about a missing
    // id overrides it.
    struct Case {
        const char* name = "";
        std::string channel{};        // "" = the own build
        bool token = false;           // a login token is stored
        std::string storedType{};     // the stored loginType
        std::string playerType{};     // the player state's loginType
        std::optional<std::string> haimaToken{};
        bool afterLoss = false;
        std::string beforeConnect{};
        Json expected{};              // the one login message, or null
        bool channelLogin = false;    // the connection closed, the token cleared, sdkLogin
        std::optional<int> scene{};   // a scene change
        bool toast = false;
        bool fast = false;
        std::string deviceId = "device-7";  // what the platform reported
        const char* box = nullptr;          // a message box the player is shown
    };
    const Json withToken = {{"functionName", "loginWithToken"}, {"parameters", {kToken}}};
    const Json deviceLogin = {{"functionName", "login"}, {"parameters", {0, "device-7"}}};
    // The rows with a token show that it is sent unless an sdk channel, the stored type "sdk" and
    // a first connection come together. Without a token the player's type decides: "normal"
    // changes to the fast scene, a channel token is sent with 1, and otherwise the device id is
    // sent with 0. With an empty device id nothing is sent and a box appears instead.
    const std::vector<Case> cases = {
        {.name = "sharesdk with token", .channel = "sharesdk", .token = true, .storedType = "sdk",
         .playerType = "sdk", .expected = withToken},
        {.name = "sdk channel, first, fast", .channel = "uc", .token = true, .storedType = "fast",
         .playerType = "sdk", .expected = withToken},
        {.name = "sdk channel, first, sdk", .channel = "uc", .token = true, .storedType = "sdk",
         .playerType = "sdk", .channelLogin = true},
        {.name = "sdk channel after a loss", .channel = "uc", .token = true, .storedType = "sdk",
         .playerType = "sdk", .afterLoss = true, .expected = withToken},
        {.name = "own build with token", .token = true, .storedType = "fast",
         .playerType = "normal", .expected = withToken},
        {.name = "token after a loss in a room", .token = true, .storedType = "fast",
         .playerType = "fast", .afterLoss = true, .beforeConnect = "chat", .expected = withToken,
         .toast = true},
        {.name = "no token, account login", .playerType = "normal", .scene = SceneType::fastScene},
        {.name = "no token, channel token", .channel = "uc", .playerType = "sdk",
         .haimaToken = "acct-5",
         .expected = {{"functionName", "login"}, {"parameters", {1, "acct-5"}}}},
        {.name = "no token, haima without channel token", .playerType = "haima",
         .expected = deviceLogin, .fast = true},
        {.name = "no token, device login", .playerType = "fast", .expected = deviceLogin,
         .fast = true},
        {.name = "no token, no device id yet: a box", .playerType = "fast", .deviceId = "",
         .box = handler::nc::kNoDeviceIdText},
    };
    CapturedLines lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written in each row, with null for the absent ones, so that nothing
        // from the row before takes part in the choice.
        logic::setting::saveSetting("loginToken", c.token ? Json(kToken) : Json(nullptr));
        logic::setting::saveSetting("loginType",
                                    c.storedType.empty() ? Json() : Json(c.storedType));
        logic::userdata::UserData& player = logic::userdata::data();
        player.sdkplatform = c.channel;
        player.loginType = c.playerType;
        player.haimaLoginToken = c.haimaToken;
        player.beforeConnect = c.beforeConnect;
        // Stands in for an earlier loss; in the "uc" rows with stored type "sdk" it alone decides
        // between the token and the channel login.
        link::state().reConnectFlag = c.afterLoss;
        // Written per row because it is shared state: an empty id would otherwise stay for
        // whatever row comes next.
        logic::guideUpload::state().deviceId = c.deviceId;
        // Clears the recorded popups in place; the scene must be set after it, since a new Seen
        // starts on the main scene.
        seen = Seen{};
        seen.scene = SceneType::serverScene;  // where first connections start
        // This state belongs to the scene module and is not part of seen, so it is reset
        // separately. Otherwise the "1" of one device login would show up in the following row.
        scene::fastlogin::state().fast.reset();
        platform::host::clearBridgeCalls();

        ASSERT_TRUE(connectAndOpen());
        const int connection = server.connectionCount();
        if (c.expected.is_null()) {
            // Covers the rows that send nothing, such as the channel login and the missing device
            // id; the heartbeat is already filtered out by loginsOn.
            settle(0.3);
            EXPECT_TRUE(loginsOn(connection).empty());
        } else {
            ASSERT_TRUE(waitFor([&] { return !loginsOn(connection).empty(); }));
            settle(0.1);
            // Exactly one login may be sent per connection, and the short settle before this gives
            // a duplicate the time to show.
            ASSERT_EQ(loginsOn(connection).size(), 1u);
            EXPECT_EQ(loginsOn(connection)[0], c.expected);
        }
        if (c.channelLogin) {
            // The close is reported like any loss; on server select nothing reconnects.
            EXPECT_TRUE(
                waitFor([&] { return !server.connected() && link::state().reConnectFlag; }));
            // The count is unchanged, so the closed connection was not replaced.
            EXPECT_EQ(server.connectionCount(), connection);
            EXPECT_EQ(logic::setting::value("loginToken"), "");
            EXPECT_TRUE(androidCalled("platformLogin"));
        } else {
            // A row that stays connected must end with the flag down, even if it started with it
            // up.
            EXPECT_FALSE(link::state().reConnectFlag);
            EXPECT_FALSE(androidCalled("platformLogin"));
        }
        // The whole list is compared, so a row without a scene must cause no change at all.
        EXPECT_EQ(seen.changes, c.scene ? std::vector<int>{*c.scene} : std::vector<int>{});
        if (c.toast) {
            ASSERT_EQ(seen.toasts.size(), 1u);
            EXPECT_EQ(seen.toasts[0].first, "断线导致退出主播房间，不影响主播在战斗中的收益");
            EXPECT_EQ(seen.toasts[0].second, 25);
            EXPECT_EQ(player.beforeConnect, "");
        } else {
            EXPECT_TRUE(seen.toasts.empty());
        }
        // The value is an optional string: "1" after a device login, and still unset in the other
        // rows.
        EXPECT_EQ(scene::fastlogin::state().fast, c.fast ? std::optional<std::string>("1") : std::nullopt);
        // Comparing the list of texts checks number and wording together; a row without a box
        // expects an empty list.
        std::vector<std::string> boxes;
        for (const auto& message : seen.messages) boxes.push_back(message.text);
        EXPECT_EQ(boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
    EXPECT_FALSE(lines.contains(kToken));
    // This line comes from the row with the empty device id and is found here because one capture
    // covers the whole loop.
    EXPECT_TRUE(lines.contains("no device id yet: the quick login is not sent"));
}

}  // namespace
