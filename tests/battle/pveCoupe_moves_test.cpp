// The co-op battle on one client: the start record's checks and the battle's switches, whose turn
// each round is, and what a relayed move does (the own echo, a stranger's, a broken one, one that
// comes while the scene still plays, chat).
#include <gtest/gtest.h>

#include "battle/coupeFixture.h"
#include "battle/view.h"
#include "platform/engine/console.h"
#include "platform/host/fake_backend.h"
#include "support/battle_player.h"

namespace {

using namespace coupeTest;
namespace core = battle::core;
namespace pve = battle::pve;
namespace view = battle::view;
using battle::conf::UserAction;

using pveCoupe_start = CoupeFixture;

TEST_F(pveCoupe_start, aRecordThatDoesNotCheckStartsNoBattle) {
    // Replaces one top-level field of a valid record, so that each row breaks a single thing.
    const auto with = [](const char* field, Json value) {
        Json record = coupeRecord(2);
        record[field] = std::move(value);
        return record;
    };
    // This fault sits inside the first badge, where the helper cannot reach, so the record is
    // changed by hand.
    Json unknownBadge = coupeRecord(2);
    unknownBadge["badgeList"][0]["tid"] = 999999;
    // The four null slots have the right length and still start nothing, so the length and the
    // presence of a badge both matter.
    const struct {
        const char* what;
        Json record;
    } cases[] = {
        {"not a record", Json::array()},
        {"an empty random list", with("randomList", Json::array())},
        {"a stage without a row", with("pveId", 987654)},
        {"three badge slots", with("badgeList", Json::array({nullptr, nullptr, nullptr}))},
        {"no badge at all", with("badgeList", Json::array({nullptr, nullptr, nullptr, nullptr}))},
        {"a goddess that is not a record", with("master", "goddess")},
        {"no host id", with("masterId", "host")},
        {"a badge of an unknown template", unknownBadge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::engine::CapturedLines printed;
        // hostId is among the players given, so the refusal comes from the record. It must also
        // print something, though the wording is left open.
        EXPECT_EQ(pve::startCoupePveBattle(c.record, Json::array(), {hostId, guestId}, false),
                  nullptr);
        EXPECT_FALSE(printed.lines().empty());
    }
}

// Both clients start from the same record and differ in isMaster, which follows from whether the
// local id is the host's. The other switches have to agree on both.
TEST_F(pveCoupe_start, theBattleKnowsItsSideAndIsATimedChatBattleWithoutExit) {
    auto hostBattle = start(hostId, coupeRecord(2));
    auto guestBattle = start(guestId, coupeRecord(2));
    ASSERT_TRUE(hostBattle && guestBattle);
    EXPECT_TRUE(hostBattle->isMaster);
    EXPECT_FALSE(guestBattle->isMaster);
    for (const auto* bf : {hostBattle.get(), guestBattle.get()}) {
        EXPECT_TRUE(bf->timeCounter);
        EXPECT_FALSE(bf->superTimeCounter);
        EXPECT_TRUE(bf->canChat);
        EXPECT_TRUE(bf->noExit);
        EXPECT_TRUE(bf->superChainOpen);
        EXPECT_TRUE(bf->hostSkillOpen);
        EXPECT_EQ(bf->copyUp, 0);
        // coupleGuide and autoFunc belong to the lesson, so an ordinary record leaves them unset.
        EXPECT_FALSE(bf->coupleGuide);
        EXPECT_FALSE(bf->autoFunc);
        EXPECT_EQ(bf->team1.roleCount, 4);
    }
    // The same record draws the same battle on both clients.
    EXPECT_EQ(support::battleState(*hostBattle), support::battleState(*guestBattle));
}

// Both clients open in round 1, an odd round, so it is the host's turn on both screens.
TEST_F(pveCoupe_start, theHostPlaysTheOddRoundsTheGuestTheEvenOnes) {
    open(host, hostId, coupeRecord(2), 1);
    open(guest, guestId, coupeRecord(2), 1);
    host.scene->start();
    guest.scene->start();
    ASSERT_FALSE(host.scene->countdowns().empty());
    ASSERT_FALSE(guest.scene->countdowns().empty());
    // The acting client counts 15 seconds and the waiting one 17. The two extra seconds leave room
    // for a move made at the last moment to arrive.
    const auto& own = host.scene->countdowns()[0];
    EXPECT_TRUE(own.self);
    EXPECT_EQ(own.second, 15);
    EXPECT_EQ(own.img, "tvUI/round1.png");
    const auto& partner = guest.scene->countdowns()[0];
    EXPECT_FALSE(partner.self);
    EXPECT_EQ(partner.second, 17);
    EXPECT_EQ(partner.img, "tvUI/round2.png");
    EXPECT_TRUE(host.bf->actionRound);
    EXPECT_FALSE(guest.bf->actionRound);
}

// Here the guest is the local client and round 1 is the host's, so the battle depends on a relayed
// move.
class RelayedMoves : public CoupeFixture {
protected:
    void SetUp() override {
        CoupeFixture::SetUp();
        // The scene is opened but not started. The tests choose when to start it, because a move
        // that comes earlier is queued and one that comes during the wait is applied.
        open(guest, guestId, coupeRecord(2), 1);
        // The scripted player stays silent, so that no local move mixes with the relayed ones.
        submits = [](const Client&) { return false; };
    }
    // The link is searched on the guest's own board. It is valid as the host's move because the
    // same record draws the same board on both clients.
    Json hostLink() { return core::actionToJson(support::bestLink(*guest.bf)); }
    Json chat(const char* text) {
        core::battleAction line;
        line.type = battle::conf::code(UserAction::message);
        line.charId = hostId;
        line.charName = "阿明";
        line.content = text;
        return core::actionToJson(line);
    }
};
using pveCoupe_relay = RelayedMoves;

TEST_F(pveCoupe_relay, theOwnEchoAStrangersAndABrokenMoveChangeNothing) {
    guest.scene->start();
    // The scene must already be waiting for the host. A good move would apply at once here, so an
    // unchanged battle means that the move was refused and not merely delayed.
    ASSERT_TRUE(guest.scene->waitFlag());
    // Rules state and play list are both kept, since a refused move must add no view command
    // either.
    const Json state = support::battleState(*guest.bf);
    const Json list = view::playListJson(guest.bf->play);
    const struct {
        const char* what;
        Json from;
        Json move;
    } cases[] = {
        {"the own move echoed", guestId, hostLink()},
        {"a move of someone else", 12345, hostLink()},
        {"an id that is not a number", "host", hostLink()},
        {"a move that does not decode", hostId, Json{{"type", "link"}}},
        {"a path off the board", hostId,
         Json{{"type", 1}, {"list", Json::array({Json{{"row", 9}, {"col", 9}}})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last row names the right sender and a known kind, but row 9, column 9 is not on the
        // board. Such a move is neither applied nor left in the queue, where it would come up
        // again at the next wait.
        pve::onPushCoupeAction(*guest.bf, c.from, c.move);
        EXPECT_EQ(support::battleState(*guest.bf), state);
        EXPECT_EQ(view::playListJson(guest.bf->play), list);
        EXPECT_TRUE(guest.bf->netActionQueue.empty());
    }
}

TEST_F(pveCoupe_relay, thePartnersMoveAppliesAtOnceWhileTheSceneWaitsForIt) {
    guest.scene->start();
    ASSERT_TRUE(guest.scene->waitFlag());
    const int64_t round = guest.bf->play.roundNum;
    pve::onPushCoupeAction(*guest.bf, hostId, hostLink());
    EXPECT_TRUE(guest.bf->netActionQueue.empty());
    // The round is compared with the one noted before the move, which shows that the link was
    // played and not just taken off the queue.
    EXPECT_GT(guest.bf->play.roundNum, round);  // the link ended the host's turn
}

// The counterpart of the move that applies at once: the same link arrives before start(), so it
// has to be kept and played later without being sent again.
TEST_F(pveCoupe_relay, aMoveThatComesDuringTheAnimationsWaitsForTheNextWait) {
    // The scene has not played the opening yet: the move waits in the queue.
    pve::onPushCoupeAction(*guest.bf, hostId, hostLink());
    EXPECT_EQ(guest.bf->netActionQueue.entries.size(), 1u);
    EXPECT_EQ(guest.bf->play.roundNum, 1);
    guest.scene->start();  // the rules take it when they wait for the host's move
    EXPECT_TRUE(guest.bf->netActionQueue.empty());
    EXPECT_GT(guest.bf->play.roundNum, 1);
}

TEST_F(pveCoupe_relay, chatShowsAtOnceWhateverTheBattleDoes) {
    guest.scene->start();
    pve::onPushCoupeAction(*guest.bf, hostId, chat("加油"));
    // The host's link plays its animations (the clock stands still): the line does not wait.
    pve::onPushCoupeAction(*guest.bf, hostId, hostLink());
    // Proves that the scene is busy when the second line arrives; otherwise the test would not
    // show that chat passes by the wait.
    ASSERT_FALSE(guest.scene->waitFlag());
    pve::onPushCoupeAction(*guest.bf, hostId, chat("再来"));
    // Both lines appear in the order of arrival, each as the name, a colon and the text.
    EXPECT_EQ(guest.scene->chat(), (std::vector<std::string>{"阿明: 加油", "阿明: 再来"}));
    EXPECT_TRUE(guest.bf->netActionQueue.empty());
}

// The sender given by the relay counts, not the charId written in the line. A partner therefore
// cannot put words in the guest's mouth.
TEST_F(pveCoupe_relay, aChatLineIsThePartnersWhateverSenderItNames) {
    guest.scene->start();
    std::vector<int64_t> senders;
    // Takes the place of the handler that shows the line and notes the sender id instead. A
    // missing id would be noted as 0 and fail the comparison with hostId.
    guest.bf->onMessage = [&](core::battleField&, const core::battleAction& line) {
        senders.push_back(line.charId.value_or(0));
    };
    Json forged = chat("我是你");
    forged["charId"] = guestId;
    pve::onPushCoupeAction(*guest.bf, hostId, forged);
    Json unnamed = chat("无名");
    // Without a charId the line still has to be shown under the partner's id.
    unnamed.erase("charId");
    pve::onPushCoupeAction(*guest.bf, hostId, unnamed);
    EXPECT_EQ(senders, (std::vector<int64_t>{hostId, hostId}));
}

TEST_F(pveCoupe_relay, theOwnMovesGoToThePartnerUnchanged) {
    open(host, hostId, coupeRecord(2), 1);
    host.scene->start();
    ASSERT_TRUE(host.scene->waitFlag());
    core::battleAction link = support::bestLink(*host.bf);
    // Taken before submit, so a change made to the link on its way out would show up as a
    // difference.
    const Json sent = core::actionToJson(link);
    platform::host::fakeBackend().sent.clear();
    ASSERT_TRUE(host.scene->submit(link));
    ASSERT_FALSE(platform::host::fakeBackend().sent.empty());
    // Only the first message is looked at, since further ones may follow the move.
    const Json envelope = Json::parse(platform::host::fakeBackend().sent.front().text);
    EXPECT_EQ(envelope["functionName"], "sendCoupePveAction");
    EXPECT_EQ(envelope["parameters"], Json::array({sent}));
    // Moves go out with mode 0, whereas the battle's report uses mode 1.
    EXPECT_EQ(platform::host::fakeBackend().sent.front().mode, 0);
}

}  // namespace
