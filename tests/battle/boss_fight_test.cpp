// The dungeon boss fight: the start record (slots kept, carried HP and SP, refused records), the
// round reports and their answers through a fake room server, the ways a fight fails, and the end
// report.
#include <gtest/gtest.h>

#include "battle/boss.h"
#include "battle/bossFixture.h"
#include "battle/numerial.h"
#include "battle/turnBattle.h"
#include "common/system/core.h"
#include "support/scene_stand_in.h"

namespace core = battle::core;
namespace boss = battle::boss;
namespace rpc = common::system::core;
using battle::conf::ROLE_STATUS;
using support::bossBadge;
using support::bossMonster;
using support::SceneStandIn;

namespace {

// Looks at the fight as the start record leaves it: no scene runs and no room answers, so the
// tests change hit points and ask for the report by hand.
class boss_start : public support::BattleFixture {};

TEST_F(boss_start, badgesAndMonstersKeepTheirSlotsWithCarriedHpAndSp) {
    // Badges fill slots 2 and 4 and monsters slots 1 and 3, so a start that closed the gaps would
    // put them in the wrong places. The end time of 0 does not make the start refuse the record.
    const Json info = support::bossStart(
        {std::nullopt, bossBadge{5, 1, 1000}, std::nullopt, bossBadge{6, 2, 1000, 300, 35}},
        {bossMonster{2001, 1000}, std::nullopt, bossMonster{2002, 1000, 600}}, true, 0);
    auto bf = boss::startMultiBattleFight(info, false);
    ASSERT_TRUE(bf);
    EXPECT_EQ(battle::role::slot(bf->team1, 1), nullptr);
    EXPECT_EQ(battle::role::slot(bf->team1, 2)->hp, 1000);  // -1: full
    EXPECT_EQ(battle::role::slot(bf->team1, 4)->hp, 300);
    EXPECT_EQ(battle::role::slot(bf->team1, 4)->power, 35);
    EXPECT_EQ(battle::role::slot(bf->team2, 3)->hp, 600);
    // The record's buffList holds one row and two badges are present, so 1 x 2 = 2 commands; the
    // monsters get none.
    EXPECT_EQ(support::countOfKind(*bf, "addBuff"),
              2);  // the bought buff on each own fighter

    // An empty own slot is reported as -1 in both lists, which keeps it apart from a fighter with
    // 0 SP such as the one in slot 2. An empty monster slot reports 0 damage.
    Json report = boss::getSyncInfo(*bf);
    EXPECT_FALSE(report.contains("action"));
    EXPECT_EQ(report["hpList"], Json::array({-1, 1000, -1, 300}));
    EXPECT_EQ(report["spList"], Json::array({-1, 0, -1, 35}));
    EXPECT_EQ(report["MonsterHpList"], Json::array({0, 0, 0, 0}));
    EXPECT_EQ(report["bossId"], 77);
    EXPECT_EQ(report["bossRunCnt"], 3);
    battle::role::slot(bf->team2, 1)->hp -= 10.5;
    // Asking for the report changes the fight: it gives the damage since the last call and moves
    // the mark forward. 10.5 lost is reported as the whole number 10, and the next call gives 0. A
    // needless extra call would therefore swallow damage.
    EXPECT_EQ(boss::getSyncInfo(*bf)["MonsterHpList"], Json::array({10, 0, 0, 0}));
    EXPECT_EQ(boss::getSyncInfo(*bf)["MonsterHpList"], Json::array({0, 0, 0, 0}));
}

TEST_F(boss_start, aMonsterWhosePassiveRaisesItsHpFirstReportsNoDamage) {
    support::installBattleTables(Json::array({Json{{"id", 9},
                                                   {"name", "tough"},
                                                   {"propName", "hp_up"},
                                                   {"propNum", "50"},
                                                   {"type", 1},
                                                   {"level", 1},
                                                   {"group", 9}}}));
    auto bf = boss::startMultiBattleFight(
        support::bossStart({bossBadge{5, 1, 1000}}, {bossMonster{2008, 100}}, true, 0), false);
    ASSERT_TRUE(bf);
    // Without this check the test would also pass if the passive had never been applied.
    ASSERT_GT(battle::role::slot(bf->team2, 1)->hp, 100);  // the passive counted
    // The mark that damage is measured from has to be the raised hit points. Measured from the
    // record's 100, the difference would not be 0 although nobody has struck yet.
    EXPECT_EQ(boss::getSyncInfo(*bf)["MonsterHpList"], Json::array({0, 0, 0, 0}));
}

TEST_F(boss_start, aStartRecordThatDoesNotCheckIsRefused) {
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
    };
    // Each case spoils one thing in a record that is otherwise accepted, so the refusal can be
    // laid to that change. A monster list holding just a null counts as having no monster.
    const Case cases[] = {
        {"no random sequence", [](Json& i) { i["battleRandomQue"] = Json::array(); }},
        {"no monster", [](Json& i) { i["monsterList"] = Json::array({nullptr}); }},
        {"no badge", [](Json& i) { i["badge"] = Json::array(); }},
        {"an unknown monster", [](Json& i) { i["monsterList"][0]["tid"] = 99999; }},
        {"an unknown badge", [](Json& i) { i["badge"][0]["tid"] = 99999; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one case's damage to the record does not reach the
        // next.
        Json info = support::bossStart({bossBadge{5, 1, 1000}}, {bossMonster{2001, 100}}, true, 0);
        c.spoil(info);
        EXPECT_EQ(boss::startMultiBattleFight(info, false), nullptr);
    }
}

// A fight played by the scene stand-in, its player linking 0.5 s after each wait, against the fake
// room.
class boss_sync : public support::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        rpc::setIsClient(true);
    }
    // An end time one hour ahead, in the milliseconds the record uses, while the synced clock
    // counts seconds: at 100 s it gives 3,700,000. The tests play for far less than an hour, so
    // time does not run out by itself.
    double later() const { return (rpc::getSyncedTime() + 3600) * 1000; }
    // `arrange` sets the room up before the first round end reports.
    void play(const Json& info, std::vector<double> monsterHp,
              const std::function<void(boss_sync&)>& arrange = {}) {
        // The order matters. The room is made after the fight and skips messages sent before that;
        // `arrange` needs both the fight and the room, and runs before the scene starts, so a
        // retreat made there is already in place at the first round end. The ids 77 and 3 are the
        // defaults of bossStart, without which the room's answers would not match.
        bf = boss::startMultiBattleFight(info, false);
        ASSERT_TRUE(bf);
        room = std::make_unique<support::FakeRoom>(std::move(monsterHp), 77, 3);
        if (arrange) arrange(*this);
        SceneStandIn::Hooks hooks = support::linkingPlayer(0.5);
        // Reports sent by an entry are answered at once this way, without the test having to look
        // for them.
        hooks.afterEntry = [this] { room->collect(); };
        // The retreat button at the player's turn: the retreat, then the turn ends unlinked.
        hooks.localPlayer = [this, link = hooks.localPlayer](SceneStandIn& s,
                                                             const battle::view::ViewCommand& c) {
            if (!retreatAtTurn) return link(s, c);
            // Cleared first, so the retreat happens at one turn and the following ones are linked
            // as usual.
            retreatAtTurn = false;
            boss::quitCall(s.bf());
            s.later(0.1, [&s] { s.submit(support::emptyLink(1)); });
        };
        // The scene is given the hooks here, so both have to be set before this line.
        scene = std::make_unique<SceneStandIn>(bf, hooks);
        scene->start();
    }
    bool playUntil(const std::function<bool()>& done, double seconds = 60) {
        // Moves time in steps of 0.05 s and checks before each, so a condition that already holds
        // costs no time, and one that comes true is seen at most one step late. The last check
        // covers the end of the final step.
        for (double t = 0; t < seconds; t += 0.05) {
            if (done()) return true;
            advance(0.05);
        }
        return done();
    }
    std::vector<Json> reports() {
        // Looking has an effect: a report found here is answered, and its answer delay runs from
        // this moment.
        room->collect();  // what the client sent from its own timers
        return room->records("updateMultiBattlePlayer");
    }
    // Searches the commands of all rounds for the first failure. No value means that the fight has
    // not failed, while an empty string means that it failed without naming a picture.
    std::optional<std::string> failedWith() {
        for (const auto& [round, list] : bf->play.playList)
            for (const auto& c : list)
                if (const auto* f = battle::view::payloadOf<battle::view::cmd::missionFailed>(c))
                    return f->img.value_or("");
        return std::nullopt;
    }

public:
    // Public because the `arrange` functions reach these members through a boss_sync reference,
    // which protected access does not allow from the class a TEST_F makes.
    bool retreatAtTurn = false;
    std::shared_ptr<core::battleField> bf;
    std::unique_ptr<support::FakeRoom> room;
    // Declared last and so destroyed first: its hooks use the room through the fixture.
    std::unique_ptr<SceneStandIn> scene;
};

TEST_F(boss_sync, aSharedFightOpensEachTurnOnlyWithTheAnswer) {
    play(support::bossStart({bossBadge{5, 1, 5000}}, {bossMonster{2001, 5000}}, true, later()),
         {5000}, [](boss_sync& t) { t.room->answerDelay = 2; });
    // The first report goes out before any link. Counted from it, the answer is due at 2 s: at 1.5
    // s the turn must still be closed, at 2.1 s it is open, and the link follows at about 2.5 s.
    ASSERT_TRUE(playUntil([&] { return reports().size() == 1; }));
    advance(1.5);
    EXPECT_FALSE(scene->waitFlag());
    advance(0.6);  // the answer came; the player links 0.5 s after the turn opened
    EXPECT_TRUE(scene->waitFlag());
    ASSERT_TRUE(playUntil([&] { return reports().size() == 2; }));
    // Refers into the room's message list, which the next reports() call may move, so it is read
    // before that call.
    const support::RoomMessage& sent = room->messages().back();
    EXPECT_EQ(sent.roomId, 900);
    EXPECT_EQ(sent.sub, "onGameAction");
    EXPECT_EQ(sent.mode, 1);
    // The damage of the first link, reported once and taken by the room.
    const double dealt = reports()[1]["MonsterHpList"][0].get<double>();
    EXPECT_GT(dealt, 0);
    // Longer than the 2 s delay, so the second answer has been applied. It sets the hit points to
    // the room's count; taking the damage off once more would give 5000 less twice `dealt`.
    advance(2.5);
    EXPECT_EQ(battle::role::slot(bf->team2, 1)->hp, 5000 - dealt);
}

TEST_F(boss_sync, anAnswerThatEmptiesTheLastMonsterWinsAfterTheNextLink) {
    play(support::bossStart({bossBadge{5, 1, 5000}}, {bossMonster{2001, 5000}}, true, later()),
         {5000},
         [](boss_sync& t) { t.room->answer = [](const Json&) { return Json::array({0}); }; });
    // The answer [0] kills the monster without a blow from the player. The end is then just marked
    // as due: the turn opens as usual, and the victory follows once that turn has been linked.
    ASSERT_TRUE(
        playUntil([&] { return battle::role::slot(bf->team2, 1)->status == ROLE_STATUS::DEAD; }));
    EXPECT_TRUE(bf->checkBattleEnd);
    EXPECT_TRUE(scene->waitFlag());  // the turn still opens
    EXPECT_FALSE(scene->left());
    ASSERT_TRUE(playUntil([&] { return scene->left(); }, 10));
    EXPECT_EQ(bf->status, "victory");
    const auto end = room->records("endMultiBattleFight");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["result"], 1);
    // Leaving is called a second time by hand; the end report must not go out again.
    bf->leaveSceneCallBack(*bf);
    room->collect();
    EXPECT_EQ(room->records("endMultiBattleFight").size(), 1u) << "a second leave reports nothing";
}

TEST_F(boss_sync, aFightFailsWithThePictureOfItsCause) {
    struct Case {
        const char* name;
        std::function<void(boss_sync&)> arrange;
        bool syncHp;
        bool pastEnd;
        const char* img;
        size_t reportsSent;
    };
    // The number of reports tells when each failure strikes. A retreat made before the scene
    // starts takes effect after the first report. One made at the turn comes after that report was
    // answered, and the unlinked turn that follows sends the second. With the time already up,
    // timeUp is sent in place of a report.
    const Case cases[] = {
        {"the boss's life changed", [](boss_sync& t) { t.room->answerRunCnt = 4; }, true, false,
         "tvUI/round3.png", 1},
        {"the dungeon's time is up", [](boss_sync&) {}, true, true, "tvUI/round4.png", 0},
        {"the fight already ended elsewhere",
         [](boss_sync& t) {
             t.room->answer = [](const Json&) -> std::optional<Json> {
                 rpc::L_onRPC(R"({"functionName":"onMultiBattleAlreadyEnded","parameters":[]})");
                 return std::nullopt;
             };
         },
         true, false, "tvUI/round4.png", 1},
        {"a retreat, in a shared fight", [](boss_sync& t) { boss::quitCall(*t.bf); }, true, false,
         "tvUI/round7.png", 1},
        {"a retreat at the player's turn", [](boss_sync& t) { t.retreatAtTurn = true; }, true,
         false, "tvUI/round7.png", 2},
        {"a retreat, in a fight of its own", [](boss_sync& t) { boss::quitCall(*t.bf); }, false,
         false, "tvUI/round7.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before play makes the new room, which then starts counting at 0.
        host().sent.clear();
        // 1000 ms is second 1 of the synced clock, so the end has passed when the fight begins.
        play(support::bossStart({bossBadge{5, 1, 5000}}, {bossMonster{2001, 5000}}, c.syncHp,
                                c.pastEnd ? 1000 : later()),
             {5000}, c.arrange);
        ASSERT_TRUE(playUntil([&] { return scene->left(); }));
        EXPECT_EQ(failedWith(), c.img);
        EXPECT_EQ(reports().size(), c.reportsSent);
        EXPECT_EQ(room->records("timeUp").size(), c.pastEnd ? 1u : 0u);
        if (c.pastEnd) {
            // The timeUp message is the first one sent and goes out plain, unlike the reports and
            // the end report, which have mode 1.
            EXPECT_EQ(room->messages().front().mode, 0);
        }
        const auto end = room->records("endMultiBattleFight");
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(end[0]["result"], 0);
        // Dropped before the next play replaces the fight and the room that this scene still uses.
        scene.reset();
    }
}

TEST_F(boss_sync, withoutAnAnswerTheSameReportGoesOnceMoreAndThenTheFightFails) {
    play(support::bossStart({bossBadge{5, 1, 5000}}, {bossMonster{2001, 5000}}, true, later()),
         {5000}, [](boss_sync& t) { t.room->answer = [](const Json&) { return std::nullopt; }; });
    ASSERT_TRUE(playUntil([&] { return reports().size() == 1; }));
    // Checks both sides of the limit: 0.1 s before it one report has been sent, 0.1 s after it
    // two. The second equals the first in every field, and resending alone does not fail the
    // fight.
    advance(battle::conf::bossSyncResendSeconds - 0.1);
    EXPECT_EQ(reports().size(), 1u);
    advance(0.2);
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0], reports()[1]);
    EXPECT_FALSE(failedWith());
    advance(battle::conf::bossSyncFailSeconds);
    EXPECT_EQ(failedWith(), "tvUI/round4.png");
    ASSERT_TRUE(playUntil([&] { return scene->left(); }, 5));

    // A late answer changes nothing.
    const size_t before = support::commandCount(*bf, bf->play.roundNum);
    // Boss id and life counter both match and the 0 would kill the monster, so it is the fight's
    // end alone that makes this answer void.
    rpc::L_onRPC(R"({"functionName":"onSyncHpSucceed","parameters":[77,3,[0]]})");
    advance(1);
    EXPECT_EQ(support::commandCount(*bf, bf->play.roundNum), before);
    EXPECT_NE(battle::role::slot(bf->team2, 1)->status, ROLE_STATUS::DEAD);
}

TEST_F(boss_sync, answersAreCheckedBeforeTheyChangeAnything) {
    play(support::bossStart(
             {bossBadge{5, 1, 5000}},
             {bossMonster{2001, 5000}, bossMonster{2002, 5000}, bossMonster{2003, 5000}}, true,
             later()),
         {5000, 5000, 5000},
         [](boss_sync& t) { t.room->answer = [](const Json&) { return std::nullopt; }; });
    // From here on no time passes, so neither a resend nor a timeout can mix with the answers
    // given by hand.
    ASSERT_TRUE(playUntil([&] { return reports().size() == 1; }));
    const auto answer = [](const std::string& params) {
        rpc::L_onRPC(R"({"functionName":"onSyncHpSucceed","parameters":)" + params + "}");
    };
    answer(R"([0,3,[1,1,1]])");   // boss id 0
    answer(R"([78,3,[1,1,1]])");  // another boss
    EXPECT_FALSE(scene->waitFlag());
    EXPECT_EQ(battle::role::slot(bf->team2, 1)->hp, 5000);
    // The ids match, so the turn opens within this call, and each entry is judged by itself: text
    // leaves 5000 as it is, 1e12 is cut to the maximum, and -5 kills. One bad entry does not void
    // the rest.
    answer(R"([77,3,["x",1e12,-5]])");
    EXPECT_TRUE(scene->waitFlag());
    EXPECT_EQ(battle::role::slot(bf->team2, 1)->hp, 5000);  // not a number: kept
    EXPECT_EQ(battle::role::slot(bf->team2, 2)->hp,
              battle::numerial::getHpMax(*bf, *battle::role::slot(bf->team2, 2)));
    EXPECT_EQ(battle::role::slot(bf->team2, 3)->status, ROLE_STATUS::DEAD);
    // Two of the three monsters still stand.
    EXPECT_FALSE(bf->checkBattleEnd);
    // An answer nobody waits for now opens nothing twice.
    const size_t before = support::commandCount(*bf, bf->play.roundNum);
    // The list is valid, but the wait ended with the answer before. Taking it would set all three
    // to 1 HP and open the turn again.
    answer(R"([77,3,[1,1,1]])");
    EXPECT_EQ(support::commandCount(*bf, bf->play.roundNum), before);
}

TEST_F(boss_sync, idsPastTheWholeNumbersMatchNoAnswer) {
    // Two different boss ids too large for a whole number must not be taken as the same one.
    Json info = support::bossStart({bossBadge{5, 1, 5000}}, {bossMonster{2001, 5000}}, true, later());
    // Both 1e19 and the 2e19 below lie above the largest 64-bit whole number, about 9.2e18. Forced
    // into that type they could come out equal, and the 0 in the answer would then kill the
    // monster. The life counter 3 is right, so the refusal rests on the id.
    info["bossId"] = 1e19;
    play(info, {5000}, [](boss_sync& t) { t.room->answer = [](const Json&) { return std::nullopt; }; });
    ASSERT_TRUE(playUntil([&] { return reports().size() == 1; }));
    rpc::L_onRPC(R"({"functionName":"onSyncHpSucceed","parameters":[2e19,3,[0]]})");
    EXPECT_FALSE(scene->waitFlag());
    EXPECT_EQ(battle::role::slot(bf->team2, 1)->hp, 5000);
    EXPECT_NE(battle::role::slot(bf->team2, 1)->status, ROLE_STATUS::DEAD);
}

TEST_F(boss_sync, aFightWithoutSharingReportsOnceAndOneWithoutTheSwitchNever) {
    struct Case {
        const char* name;
        std::optional<bool> syncHp;
        size_t reports;
    };
    const Case cases[] = {{"syncHp false", false, 1}, {"syncHp absent", std::nullopt, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().sent.clear();
        play(support::bossStart({bossBadge{5, 1, 5000}}, {bossMonster{2001, 5000}}, c.syncHp,
                                later()),
             {5000});
        // Reaching round 4 leaves several round ends at which a further report would show. It also
        // shows that these fights open their turns without waiting for a room.
        ASSERT_TRUE(playUntil([&] { return bf->play.roundNum >= 4; }));
        EXPECT_EQ(reports().size(), c.reports);
        scene.reset();
    }
}

TEST_F(boss_sync, theEndReportCarriesTheFightsOutcomeAndSpoils) {
    // A monster of 30 HP makes for a quick victory, and without syncHp no round reports are sent.
    play(
        support::bossStart({bossBadge{5, 1, 5000}}, {bossMonster{2005, 30}}, std::nullopt, later()),
        {30});
    ASSERT_TRUE(playUntil([&] { return scene->left(); }));
    const auto end = room->records("endMultiBattleFight");
    ASSERT_EQ(end.size(), 1u);
    const Json& r = end[0];
    EXPECT_EQ(r["result"], 1);
    for (const char* zero : {"restartGold", "resultDiamonds", "resultCoupons"})
        EXPECT_EQ(r[zero], 0) << zero;
    EXPECT_EQ(r["actionList"], Json::array());
    // These keys have to be missing altogether; a 0 or an empty list would not do.
    for (const char* absent : {"equipList", "equipCnt", "pveId", "point", "startCountMap"})
        EXPECT_FALSE(r.contains(absent)) << absent;
    // Each count has to agree with the length of the list sent beside it.
    EXPECT_EQ(r["itemCnt"], r["itemList"].size());
    EXPECT_EQ(r["giftCnt"], r["giftList"].size());
    EXPECT_EQ(r["fragmentCnt"], r["fragmentList"].size());
    EXPECT_EQ(r["gold"].get<double>(), bf->drop.gold);
    // The same record that getSyncInfo gives, nested without an action of its own. It has four
    // slots although one badge fights.
    EXPECT_FALSE(r["syncInfo"].contains("action"));
    EXPECT_EQ(r["syncInfo"]["hpList"].size(), 4u);
    EXPECT_TRUE(r["questInfo"].contains("fireCnt"));
    EXPECT_EQ(room->messages().back().mode, 1);
}

}  // namespace
