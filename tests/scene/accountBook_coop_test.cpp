// The stand-in game server's co-op pairing over loopback: two players of one account book, each
// on a connection of its own (plain wire clients that speak the framing, not the client units, so
// that two of them can run in one process), invite, accept, get ready, start, have their moves
// relayed to both and each report the end. Also what one client's answers must not leak to the
// other, and what a pairing refuses.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/cipher.h"
#include "platform/host/wire.h"
#include "support/account_book.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/loopback_socket.h"

namespace {

namespace wire = platform::host::wire;
namespace cipher = platform::host::cipher;

const std::string kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// One player's connection: sends envelopes, keeps every envelope that arrives, and waits for one
// by name.
class WireClient {
public:
    WireClient() : key_(*cipher::keyFromHex(kKey)) {}
    ~WireClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    bool connect(int port) {
        fd_ = support::connectLoopback(port);
        return fd_ >= 0;
    }

    void send(const std::string& name, Json parameters, int mode = 0) {
        const Json message = {{"functionName", name}, {"parameters", std::move(parameters)}};
        const std::optional<std::string> frame = wire::frameEnvelope(message.dump(), mode, &key_);
        ASSERT_TRUE(frame);
        ASSERT_EQ(::write(fd_, frame->data(), frame->size()), static_cast<ssize_t>(frame->size()));
    }

    // The parameters of the first not yet taken envelope of that name, waiting up to 5 s for it;
    // null when none came.
    Json take(const std::string& name) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            for (auto it = inbox_.begin(); it != inbox_.end(); ++it) {
                if (it->value("functionName", "") != name) continue;
                Json parameters = it->value("parameters", Json::array());
                inbox_.erase(it);
                return parameters;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return Json();
        }
    }

    // Every envelope name that arrived within the time and is not taken yet.
    std::vector<std::string> pending(int milliseconds = 200) {
        while (readSome(milliseconds)) {
        }
        std::vector<std::string> names;
        for (const Json& message : inbox_) names.push_back(message.value("functionName", ""));
        return names;
    }

private:
    bool readSome(int milliseconds) {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, milliseconds) <= 0) return false;
        char buffer[64 * 1024];
        const ssize_t count = ::read(fd_, buffer, sizeof buffer);
        if (count <= 0) return false;
        wire::takeEnvelopes(reader_, std::string_view(buffer, static_cast<std::size_t>(count)),
                            &key_, [this](int, std::string text) {
                                inbox_.push_back(Json::parse(text, nullptr, false));
                                return true;
                            });
        return true;
    }

    cipher::Key key_;
    int fd_ = -1;
    wire::FrameReader reader_;
    std::vector<Json> inbox_;
};

class accountBook_coop : public ::testing::Test {
protected:
    void SetUp() override {
        server.keepConnections();  // before the second client comes, or it replaces the first
        book.serve(server, login);
        ASSERT_TRUE(host.connect(server.port()) && guest.connect(server.port()));
        // The host is the test account; the guest a new device's player who names and creates
        // its character.
        host.send("loginWithToken", Json::array({support::kTestToken}));
        const Json hostLogin = host.take("onLoginSucceed");
        ASSERT_TRUE(hostLogin.is_array()) << "the host was not logged in";
        hostId = hostLogin[0]["charId"];
        guest.send("login", Json::array({0, "coop-guest-device"}));
        ASSERT_TRUE(guest.take("onLoginSucceed").is_array());
        guest.send("setInitUserNameAndSex", Json::array({"搭档", 2}));
        const Json named = guest.take("onSetInitNameSucceed");
        ASSERT_TRUE(named.is_array()) << "the guest could not name its character";
        guestId = named[0]["id"];
        guest.send("createCharacterV2", Json::array({2}));
        ASSERT_TRUE(guest.take("onCreateCharSucceed").is_array());
    }

    // Host invites, guest accepts, guest gets ready, host starts: the start record each got.
    void pairAndStart(std::int64_t point = 2) {
        host.send("inviteCoupePve", Json::array({point, guestId, Json::array({101, 102}), 7001}));
        ASSERT_TRUE(host.take("onInviteCoupePveSucceed").is_array());
        const Json invited = guest.take("onBeInviteCoupePve");
        ASSERT_EQ(invited, Json::array({hostId, "测试员", point}));
        guest.send("reposeCoupePve", Json::array({hostId, 0, Json::array({1, 2}), nullptr}));
        const Json entered = guest.take("onReposeCoupeSucceed");
        ASSERT_TRUE(entered.is_array());
        EXPECT_EQ(entered[0], 0);
        EXPECT_EQ(host.take("onReposeCoupeBattle"), Json::array({"搭档", 0}));
        const Json lobby = host.take("onEnterReadyCoupeBattle");
        ASSERT_TRUE(lobby.is_array());
        EXPECT_EQ(lobby[0], entered[1]) << "both sides sit in the same lobby";
        EXPECT_EQ(lobby[0]["masterId"], hostId);
        EXPECT_EQ(lobby[0]["inviteId"], guestId);
        EXPECT_EQ(lobby[0]["master"].value("charId", Json()), 7001) << "the host's role";
        guest.send("readyForCoupePve", Json::array({true}));
        EXPECT_EQ(guest.take("onReadyForCoupeSucceed"), Json::array({true}));
        EXPECT_EQ(host.take("changeCoupeReady"), Json::array({true}));
        host.send("startCoupePve", Json::array());
        hostStart = host.take("onStartCoupeBattleSucceed");
        guestStart = guest.take("onStartCoupeBattleSucceed");
    }

    support::GameServerStandIn server{kKey};
    support::HttpStandIn login;
    support::AccountBook book;
    WireClient host;
    WireClient guest;
    Json hostId;
    Json guestId;
    Json hostStart;
    Json guestStart;
};

TEST_F(accountBook_coop, twoPlayersPairPlayTheSameBattleAndEachSeesItsResult) {
    pairAndStart();
    ASSERT_TRUE(hostStart.is_array());
    ASSERT_EQ(hostStart, guestStart) << "both play the one battle";
    const Json& info = hostStart[0];
    EXPECT_EQ(info["pveId"], 2);
    EXPECT_EQ(info["masterId"], hostId);
    EXPECT_FALSE(info["randomList"].empty());
    ASSERT_EQ(info["badgeList"].size(), 4u) << "the joint team of two and two";
    EXPECT_EQ(info["badgeList"][0]["id"], 101);
    EXPECT_EQ(info["badgeList"][2]["id"], 1) << "the guest's starter badge";

    // Each move reaches both, the sender's own echo included, with the sender's id, in order.
    const Json hostMove = {{"type", "link"}, {"path", Json::array({1, 2, 3})}};
    const Json guestMove = {{"type", "link"}, {"path", Json::array({4, 5, 6})}};
    host.send("sendCoupePveAction", Json::array({hostMove}));
    guest.send("sendCoupePveAction", Json::array({guestMove}));
    for (WireClient* player : {&host, &guest}) {
        EXPECT_EQ(player->take("onPushCoupeAction"), Json::array({hostId, hostMove}));
        EXPECT_EQ(player->take("onPushCoupeAction"), Json::array({guestId, guestMove}));
    }

    // Each sends its own report and gets its own answer.
    host.send("endPveCoupeBattle", Json::array({Json{{"pveId", 2}, {"result", 1}, {"gold", 30}}}),
              1);
    guest.send("endPveCoupeBattle", Json::array({Json{{"pveId", 2}, {"result", 1}, {"gold", 30}}}),
               1);
    const Json hostEnd = host.take("onEndCoupePveBattleSucceed");
    const Json guestEnd = guest.take("onEndCoupePveBattleSucceed");
    ASSERT_TRUE(hostEnd.is_array() && guestEnd.is_array());
    EXPECT_EQ(hostEnd[0]["result"], 1);
    EXPECT_EQ(guestEnd[0]["result"], 1);
    EXPECT_EQ(hostEnd[1], false) << "the host had point 2 cleared already";
    EXPECT_EQ(guestEnd[1], true) << "the guest's first clear";
    EXPECT_TRUE(host.pending().empty()) << "nothing of the guest's reached the host";
    EXPECT_TRUE(guest.pending().empty());

    // The pairing is over: a second report is refused.
    host.send("endPveCoupeBattle", Json::array({Json{{"pveId", 2}, {"result", 1}}}), 1);
    EXPECT_TRUE(host.take("onEndCoupePveBattleFailed").is_array());
}

TEST_F(accountBook_coop, eachConnectionIsAnsweredForItsOwnAccount) {
    // The guest logged in last; the host's lists are still the host's.
    host.send("getBadgeList", Json::array());
    guest.send("getBadgeList", Json::array());
    const Json hostBadges = host.take("onGetBadgeList");
    const Json guestBadges = guest.take("onGetBadgeList");
    ASSERT_TRUE(hostBadges.is_array() && guestBadges.is_array());
    EXPECT_EQ(hostBadges[0][0]["id"], 101);
    EXPECT_EQ(guestBadges[0][0]["id"], 1);
}

TEST_F(accountBook_coop, aStartedBattleOutlivesACancelButAWaitingPairingEnds) {
    pairAndStart();
    ASSERT_TRUE(hostStart.is_array());
    // The lobby closing at the start must not end the battle.
    host.send("cancelCoupePve", Json::array());
    EXPECT_TRUE(guest.pending().empty()) << "the guest was told of a cancel";
    const Json move = {{"type", "link"}};
    host.send("sendCoupePveAction", Json::array({move}));
    EXPECT_EQ(guest.take("onPushCoupeAction"), Json::array({hostId, move}));
}

TEST_F(accountBook_coop, theLobbyRefusesWhatDoesNotFitThePairing) {
    // An invitation to a player who is not logged in.
    host.send("inviteCoupePve", Json::array({2, 999999, Json::array(), nullptr}));
    EXPECT_TRUE(host.take("onInviteCoupePveFailed").is_array());
    // An answer with no invitation.
    guest.send("reposeCoupePve", Json::array({hostId, 0, Json::array(), nullptr}));
    EXPECT_TRUE(guest.take("onReposeCoupeFailed").is_array());

    host.send("inviteCoupePve", Json::array({2, guestId, Json::array({101}), nullptr}));
    ASSERT_TRUE(host.take("onInviteCoupePveSucceed").is_array());
    ASSERT_TRUE(guest.take("onBeInviteCoupePve").is_array());
    guest.send("reposeCoupePve", Json::array({hostId, 0, Json::array({1}), nullptr}));
    ASSERT_TRUE(guest.take("onReposeCoupeSucceed").is_array());
    // The host cannot start before the guest is ready, nor the guest at all.
    host.send("startCoupePve", Json::array());
    EXPECT_EQ(host.take("onStartCoupeBattleFailed"), Json::array({"对方尚未准备"}));
    guest.send("startCoupePve", Json::array());
    EXPECT_TRUE(guest.take("onStartCoupeBattleFailed").is_array());
    // Moves before the start are not relayed.
    host.send("sendCoupePveAction", Json::array({Json{{"type", "link"}}}));
    // A cancel in the lobby ends the pairing for both.
    guest.send("cancelCoupePve", Json::array());
    EXPECT_TRUE(guest.take("onCancelCoupeBattle").is_array());
    EXPECT_TRUE(host.take("onCancelCoupeBattle").is_array());
    EXPECT_EQ(guest.pending(), (std::vector<std::string>{})) << "no move was relayed";
    host.send("startCoupePve", Json::array());
    EXPECT_TRUE(host.take("onStartCoupeBattleFailed").is_array());
}

TEST_F(accountBook_coop, aRefusedInvitationTellsTheHostAndEndsThePairing) {
    host.send("inviteCoupePve", Json::array({2, guestId, Json::array(), nullptr}));
    ASSERT_TRUE(host.take("onInviteCoupePveSucceed").is_array());
    ASSERT_TRUE(guest.take("onBeInviteCoupePve").is_array());
    guest.send("reposeCoupePve", Json::array({hostId, 1, Json::array(), nullptr}));
    EXPECT_EQ(guest.take("onReposeCoupeSucceed"), Json::array({1, nullptr}));
    EXPECT_EQ(host.take("onReposeCoupeBattle"), Json::array({"搭档", 1}));
    EXPECT_EQ(host.pending(), (std::vector<std::string>{})) << "no lobby after a refusal";
    // The host may invite again.
    host.send("inviteCoupePve", Json::array({2, guestId, Json::array(), nullptr}));
    EXPECT_TRUE(host.take("onInviteCoupePveSucceed").is_array());
}

}  // namespace
