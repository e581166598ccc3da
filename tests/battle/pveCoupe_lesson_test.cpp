// The co-op lesson: its hints, and the automatic partner that plays the partner's turns on the
// local client (a ready skill first, then a full burst gauge, else the best path by its score).
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/coupeFixture.h"
#include "battle/numerial.h"
#include "battle/view.h"
#include "platform/host/fake_backend.h"

namespace {

using namespace coupeTest;
namespace core = battle::core;
namespace pve = battle::pve;
namespace view = battle::view;
namespace swapLogic = battle::swapLogic;
using battle::conf::ROLE_STATUS;
using battle::conf::UserAction;

using pveCoupe_lesson = CoupeFixture;

// The moves the client sent to its partner, in order.
std::vector<Json> sentMoves() {
    std::vector<Json> moves;
    for (const auto& sent : platform::host::fakeBackend().sent) {
        const Json envelope = Json::parse(sent.text);
        // Other calls the client sent are skipped. The default keeps an envelope without a
        // functionName from throwing; it just does not match.
        if (envelope.value("functionName", "") == "sendCoupePveAction")
            moves.push_back(envelope["parameters"][0]);
    }
    return moves;
}

// The rows take the conditions away one by one: skills and a full gauge give a skill, a full gauge
// alone gives a burst, and neither gives a link. Only the first move sent is judged, since later
// turns may follow within the same five seconds.
TEST_F(pveCoupe_lesson, theAutomaticPartnerCastsAReadySkillThenBurstsThenLinks) {
    struct Case {
        const char* what;
        std::function<void(core::battleField&)> prepare;
        UserAction expected;
        int slot;  // of the fighter whose skill is cast
    };
    // A skill is ready when the fighter's power reaches its own spMax.
    const auto readySkill = [](core::battleField& bf, int slot) {
        core::battleRole& fighter = *battle::role::slot(bf.team1, slot);
        fighter.power = fighter.spMax;
    };
    const Case cases[] = {
        {"two ready skills: the first in slot order",
         [&](core::battleField& bf) {
             // Slot 3 is filled before slot 2, so the expected slot 2 can only come from the slot
             // order and not from the order of filling. The gauge is full as well, which shows
             // that a skill goes before a burst.
             readySkill(bf, 3);
             readySkill(bf, 2);
             bf.team1.superChain = 150;
         },
         UserAction::skill, 2},
        {"a full gauge", [](core::battleField& bf) { bf.team1.superChain = 150; },
         UserAction::actionSwap, 0},
        {"a gauge short of full, no skill",
         [](core::battleField& bf) { bf.team1.superChain = 149; }, UserAction::swap, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guest = Client{};
        // The scripted player submits nothing, so a move found in the sent list comes from the
        // automatic partner.
        submits = [](const Client&) { return false; };
        open(guest, guestId, coupeRecord(2, true), 1);  // round 1 is the partner's
        // A lesson record sets autoFunc; the ordinary co-op record leaves it empty.
        ASSERT_EQ(guest.bf->autoFunc != nullptr, true);
        c.prepare(*guest.bf);
        // Cleared after the preparation and before the scene starts, so that moves[0] is the
        // partner's first move.
        platform::host::fakeBackend().sent.clear();
        guest.scene->start();
        advance(5);  // the opening hints are tapped away, the drawn link is submitted
        const std::vector<Json> moves = sentMoves();
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves[0]["type"], battle::conf::code(c.expected));
        if (c.expected == UserAction::skill) {
            EXPECT_EQ(moves[0]["roleId"], battle::role::slot(guest.bf->team1, c.slot)->id);
        }
        if (c.expected == UserAction::swap) {
            // The path is not fixed here, only that the partner chose one of at least three tiles.
            EXPECT_GE(moves[0]["list"].size(), 3u);
        }
        guest.scene.reset();
    }
}

// For an element the score is the sum of the tile weights times the living fighters of that
// element. Three plain fire tiles with three fire fighters give 3 * 3 = 9. A bonus tile gives (5 +
// 1 + 1) * 3 = 21, and a bomb tile with the one wood fighter gives (8 + 1 + 1) * 1 = 10.
TEST_F(pveCoupe_lesson, thePathScoreWeighsElementsByLivingFightersAndHealByTheWounded) {
    // The joint team: badges 1-3 are of fire (2), badge 4 of wood (3).
    const auto tiles = [](int type, int count, bool streng = false, bool bomb = false) {
        std::vector<swapLogic::pathTile> path(static_cast<size_t>(count));
        // The tiles lie in row 1 from column 1 on, and a bonus or bomb flag goes to the first tile
        // only, so a flagged path of three has two plain tiles left.
        for (size_t i = 0; i < path.size(); ++i)
            path[i] = {1, static_cast<int>(i) + 1, type, false, false};
        // Writing to path[0] of an empty vector would be undefined.
        if (!path.empty()) {
            path[0].streng = streng;
            path[0].bomb = bomb;
        }
        return path;
    };
    // Sets hp as a share of the maximum computed for this battle. The limit is strict: at 0.7 the
    // fighter does not count as wounded, at 0.69 it does, and three heal tiles then score 3 * 1 =
    // 3.
    const auto wound = [](core::battleField& bf, int slot, double share) {
        core::battleRole& fighter = *battle::role::slot(bf.team1, slot);
        fighter.hp = battle::numerial::getHpMax(bf, fighter) * share;
    };
    const struct {
        const char* what;
        std::function<void(core::battleField&)> prepare;
        std::vector<swapLogic::pathTile> path;
        double score;
    } cases[] = {
        {"three heal tiles, everyone at 70 % or more",
         [&](core::battleField& bf) { wound(bf, 1, 0.7); }, tiles(5, 3), 0},
        {"three heal tiles, one below 70 %", [&](core::battleField& bf) { wound(bf, 1, 0.69); },
         tiles(5, 3), 3},
        {"three fire tiles, three fire fighters", [](core::battleField&) {}, tiles(2, 3), 9},
        {"three fire tiles, two of them dead",
         [](core::battleField& bf) {
             // Only the status changes and hp stays, so the score has to go by the status. One
             // fire fighter is left, hence 3 * 1 = 3.
             battle::role::slot(bf.team1, 1)->status = ROLE_STATUS::DEAD;
             battle::role::slot(bf.team1, 2)->status = ROLE_STATUS::DEAD;
         },
         tiles(2, 3), 3},
        {"water tiles, nobody of water", [](core::battleField&) {}, tiles(1, 4), 0},
        {"a bonus fire tile counts 5", [](core::battleField&) {}, tiles(2, 3, true), 21},
        {"a bomb wood tile counts 7 more", [](core::battleField&) {}, tiles(3, 3, false, true), 10},
        {"wildcards weigh 1", [](core::battleField&) {}, tiles(6, 3), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets its own battle, because the preparations wound or kill fighters and would
        // spoil the next row.
        auto bf = start(hostId, coupeRecord(2, true));
        ASSERT_NE(bf, nullptr);
        c.prepare(*bf);
        EXPECT_EQ(pve::pveAutoSelectFunc(*bf, bf->team1, c.path), c.score);
    }
}

TEST_F(pveCoupe_lesson, theHintsShowOnceTheSecondTurningTheBoardToWoodAtTheOwnSecondRound) {
    // With no scripted moves, round 1 passes through the automatic partner alone, and round 2, the
    // guest's own, stays open for the checks.
    submits = [](const Client&) { return false; };
    open(guest, guestId, coupeRecord(2, true), 1);
    // Counts over all rounds of the play list, so the total includes earlier hints: 5 in round 2
    // means the opening's two and three new ones.
    const auto guideTips = [&] {
        size_t count = 0;
        for (const auto& [round, list] : guest.bf->play.playList)
            for (const view::ViewCommand& command : list)
                if (view::kindOf(command) == view::Kind::guideTips) ++count;
        return count;
    };
    EXPECT_EQ(guideTips(), 2u);  // the opening's two
    guest.scene->start();
    // Half-second steps stop soon after the round changes, before much of the guest's turn has
    // passed. The limit of 60 seconds ends the loop if the partner never moves, and the assertion
    // then reports it.
    for (double t = 0; t < 60 && guest.bf->play.roundNum < 2; t += 0.5) advance(0.5);
    ASSERT_EQ(guest.bf->play.roundNum, 2);
    // The round number changes before the scene has finished its animations, so the board is read
    // only once the scene waits for a move.
    for (double t = 0; t < 5 && !guest.scene->waitFlag(); t += 0.5) advance(0.5);
    EXPECT_EQ(guideTips(), 5u);
    EXPECT_TRUE(guest.bf->actionRound);
    for (const swapLogic::swapRow& row : guest.bf->swapData.list)
        for (const swapLogic::cell& tile : row.list) EXPECT_EQ(tile.type, 3);
    // The turn still has its countdown, and the hint shows no more.
    EXPECT_TRUE(turnBanners(*guest.bf).back()["self"].get<bool>());
    // Another 20 seconds without a submitted move must add no hint.
    advance(20);
    EXPECT_EQ(guideTips(), 5u);
}

}  // namespace
