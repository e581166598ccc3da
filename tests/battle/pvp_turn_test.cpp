// The arena's turns: who moves first, the turn steps with a redealt board, the judgement at the
// turn limit, the computer player and its score, the end and the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/arenaFixture.h"
#include "battle/numerial.h"
#include "battle/pvp.h"
#include "battle/view.h"

namespace core = battle::core;
namespace pvp = battle::pvp;
namespace view = battle::view;
using battle::conf::ROLE_STATUS;
using battle::conf::UserAction;
using battle::swapLogic::pathTile;
using support::arenaStart;
using support::badgeRecord;
using support::sideRecord;

namespace {

// Keeps a fresh arena battle in bf for each test. A test may call build() again in the middle,
// which replaces that battle, so hooks set on the old one and references into it have to be taken
// anew. The ids 1 to 3 and 11 to 13 given here are the ones the tests pass to fighter().
class pvp_turn : public support::ArenaFixture {
protected:
    // Three fighters a side: side 1 wind, fire, wood; side 2 two wood and a fire.
    void build() {
        bf = pvp::startPvpBattle(
            arenaStart(sideRecord({badgeRecord(1, 1, 500), badgeRecord(2, 2, 500),
                                   badgeRecord(3, 3, 500)}),
                       sideRecord({badgeRecord(11, 3, 500), badgeRecord(12, 3, 500),
                                   badgeRecord(13, 2, 500)})),
            false);
        // A fatal assertion can stand only in a function that returns void, so the new battle is
        // handed over through bf and not as a result.
        ASSERT_TRUE(bf);
    }
    void SetUp() override {
        ArenaFixture::SetUp();
        build();
    }
    // at() throws on an unknown id, so a mistyped id fails the test and adds no empty entry to the
    // map.
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // Taken before a step and then passed to newKinds(), this leaves out what was queued earlier.
    // Both look at the current round's list, so the pair works only while roundNum stays the same.
    size_t count() { return support::commandCount(*bf, bf->play.roundNum); }
    std::vector<std::string> newKinds(size_t from) {
        return support::kindsOf(*bf, bf->play.roundNum, from);
    }
    // Reads the list of the round the battle is in now, which must already hold a command. Once
    // the round has advanced, this is the last command of the new round and not of the one before.
    const view::ViewCommand& last() { return bf->play.playList.at(bf->play.roundNum).back(); }
    // The moves the computer submits, kept from being applied.
    std::vector<core::battleAction>& recordMoves() {
        // The hook sits on the battle in bf, while moves belongs to the fixture. After build() the
        // hook has to be set again, and moves still holds what earlier battles recorded.
        bf->netSender = [this](core::battleField&, int64_t, core::battleAction& move) {
            moves.push_back(move);
            return false;
        };
        return moves;
    }
    Json sentEnvelope(size_t index) { return Json::parse(host().sent.at(index).text); }

    std::shared_ptr<core::battleField> bf;
    std::vector<core::battleAction> moves;
};

// The battle scene's part for the player's side: the walk stops at its waits, and the other side
// is played by the battle's computer.
struct PlayerScene {
    // The hooks capture this, so the scene has to stay where it is and outlive every startPlay()
    // that uses its driver.
    explicit PlayerScene(core::battleField& field) : bf(field) {
        view::ControlHooks hooks;
        hooks.onRenderEnd = [this](view::PlayState&) { core::onRenderEnd(bf); };
        hooks.sync = [this](view::PlayState&) { core::sync(bf); };
        hooks.waitForMove = [this](view::PlayState&, const view::ViewCommand&) {
            // Stopping here is what makes startPlay() return to the test when the player is to
            // act. For the other side autoFunc submits a move and the walk goes on, so one
            // startPlay() call can run through the whole of side 2's turn.
            if (bf.actionTeam->id == bf.selfTeamId) return view::Answer::stopAction;
            bf.autoFunc(bf);
            return view::Answer::goOn;
        };
        view::registerControlDuties(driver, std::move(hooks));
    }
    core::battleField& bf;
    view::Driver driver;
};

// Runs one full exchange. The first startPlay() ends at the player's wait in round 1, and the
// second, after the player's move, ends at the next such wait in round 2.
TEST_F(pvp_turn, side1MovesFirst) {
    PlayerScene scene(*bf);
    view::startPlay(bf->play, scene.driver);
    EXPECT_EQ(bf->actionTeam, &bf->team1);
    EXPECT_EQ(bf->play.roundNum, 1);
    EXPECT_EQ(view::actionOf(last()), "waitAllAction");
    EXPECT_TRUE(core::isTeamCanOp(*bf, 1, UserAction::swap));
    EXPECT_FALSE(core::isTeamCanOp(*bf, 2, UserAction::swap));

    // The player links; side 2's computer answers and the turn comes back to the player.
    core::battleAction link;
    // Only the type is filled in, and the validator accepts the move. The scene is not walked by
    // that call, so startPlay() has to be called again to play what the move queued.
    link.type = battle::conf::code(UserAction::swap);
    EXPECT_TRUE(pvp::netValidator(*bf, link));
    view::startPlay(bf->play, scene.driver);
    EXPECT_EQ(bf->actionTeam, &bf->team1);
    EXPECT_EQ(bf->play.roundNum, 2);
    EXPECT_EQ(view::actionOf(last()), "waitAllAction");
    EXPECT_GE(support::countOfKind(*bf, "startMoveEffect"), 1);  // side 2 linked
}

TEST_F(pvp_turn, aRedealtBoardIsLinkedInTheSameTurn) {
    // The painted board offers no move, which is what makes the end of the round burst it and deal
    // another.
    support::paintPlain(bf->swapData, {"??????", "?????", "??????", "?????", "??????", "?????"});
    bf->actionTeam = &bf->team1;
    bf->roundStatus = "roundEnd";
    // Counted after the setup and just before the handler, so that newKinds() returns only what
    // endHandler() queued.
    const size_t from = count();
    pvp::endHandler(*bf, "roundEnd");
    // After the no-move burst's own commands, the new board is shown and the turn opens on it.
    const std::vector<std::string> kinds = newKinds(from);
    const std::vector<std::string> turn{"updateSwapData", "endSuperSwap",  "collectGold",
                                        "swapTouchStatus", "panelVisable", "syncEvent"};
    // Guards the subtraction below: with fewer than six new commands, kinds.end() - 6 would point
    // before the start of the vector.
    ASSERT_GE(kinds.size(), turn.size());
    // Only the tail is compared, so the number of commands the burst itself queues does not matter
    // here.
    EXPECT_EQ(std::vector<std::string>(kinds.end() - static_cast<long>(turn.size()), kinds.end()),
              turn);
    EXPECT_EQ(bf->status, "running");
    EXPECT_TRUE(battle::swapLogic::lineJudge(bf->swapData, true));
}

// The status is seen from side 1: "lose" means that side 2 won. The limit takes effect only when
// both conditions hold, round 31 and side 1 to act, and the last two cases each break one of them.
TEST_F(pvp_turn, theJudgementComesWhenSide1IsToActInRound31) {
    struct Case {
        const char* name;
        int64_t roundNum;
        int acting;
        int dead1, dead2;
        double hp1, hp2;  // the HP of side 1's and side 2's first living fighter; others 300
        double hurt1, hurt2;
        const char* status;  // "running": no judgement yet
    };
    // The HP case leaves living fighters and damage level, and sums 3 x 300 = 900 against 400 + 2
    // x 300 = 1000. The damage cases leave living fighters and HP level, so only teamHurt can
    // decide them. With everything level the result is "victory".
    const Case cases[] = {
        {"2 living against 3 loses", 31, 1, 1, 0, 300, 300, 0, 0, "lose"},
        {"3 against 2 wins", 31, 1, 0, 1, 300, 300, 0, 0, "victory"},
        {"HP 900 against 1000 loses", 31, 1, 0, 0, 300, 400, 0, 0, "lose"},
        {"less damage taken loses", 31, 1, 0, 0, 300, 300, 500, 700, "lose"},
        {"more damage taken wins", 31, 1, 0, 0, 300, 300, 700, 500, "victory"},
        {"all equal: side 2 loses", 31, 1, 0, 0, 300, 300, 600, 600, "victory"},
        {"round 30 is still played", 30, 1, 1, 0, 300, 300, 0, 0, "running"},
        {"side 2's turn in round 31 is played", 31, 2, 1, 0, 300, 300, 0, 0, "running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new battle for each case, since a judged one keeps its final status and its dead
        // fighters.
        build();
        bf->play.roundNum = c.roundNum;
        bf->actionTeam = c.acting == 1 ? &bf->team1 : &bf->team2;
        for (const int64_t id : {1, 2, 3, 11, 12, 13}) fighter(id).hp = 300;
        // The dead are taken from the front of each side, so the first living fighter comes right
        // after them: with dead1 = 1 fighter 1 dies and fighter 2 gets hp1.
        fighter(1 + c.dead1).hp = c.hp1;
        fighter(11 + c.dead2).hp = c.hp2;
        for (int i = 0; i < c.dead1; ++i) fighter(1 + i).status = ROLE_STATUS::DEAD;
        for (int i = 0; i < c.dead2; ++i) fighter(11 + i).status = ROLE_STATUS::DEAD;
        // The first entry belongs to side 1 and the second to side 2. With 700 against 500 side 1
        // wins.
        bf->teamHurt = {c.hurt1, c.hurt2};
        pvp::endHandler(*bf, "roundEnd");
        EXPECT_EQ(bf->status, c.status);
        // A battle that goes on ends its commands with the opening of the next turn, and a judged
        // one with the end command, so no turn may be opened after the judgement.
        EXPECT_EQ(view::actionOf(last()), bf->status == "running" ? "syncEvent" : "battleEnd");
    }
}

// The end has to be found at a "swapEffect" step, in the middle of a turn, without waiting for the
// round to end or for the turn limit.
TEST_F(pvp_turn, aWipedOutSideEndsTheBattleAtOnce) {
    for (const int64_t id : {11, 12, 13}) fighter(id).status = ROLE_STATUS::DEAD;
    // The fighters are marked dead directly, without a hit, so the request to check for the end
    // and the side to look at are set by hand as well.
    bf->checkBattleEnd = true;
    bf->checkTeam = 2;
    pvp::endHandler(*bf, "swapEffect");
    EXPECT_EQ(bf->status, "victory");
    EXPECT_EQ(view::actionOf(last()), "battleEnd");
}

// The first case has both a ready skill and a full gauge, so it shows the skill being preferred.
// The second takes the skill away, and the third leaves the gauge one point short of 150, which
// rules out the burst.
TEST_F(pvp_turn, theComputerCastsBeforeItBurstsAndBurstsBeforeItLinks) {
    struct Case {
        const char* name;
        bool readySkill;  // side 2's second fighter can cast
        double gauge;
        UserAction move;
    };
    const Case cases[] = {
        {"a ready skill and a full gauge", true, 150, UserAction::skill},
        {"a full gauge", false, 150, UserAction::actionSwap},
        {"a gauge short of full", false, 149, UserAction::swap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // build() has just made a new battle without the recorder, so it is installed again, and
        // the previous case's move is dropped so that moves[0] is this case's.
        recordMoves().clear();
        // waitSetFunc() is given no side, only the battle, so the acting team is set before it
        // opens the turn.
        bf->actionTeam = &bf->team2;
        core::waitSetFunc(*bf);
        bf->team2.superChain = c.gauge;
        // Only the second fighter is charged, to exactly its skill's cost, so the roleId of 12
        // checked below shows that the computer picks the fighter that can cast and not simply the
        // first.
        if (c.readySkill) fighter(12).power = fighter(12).skillList.front().spNeed;
        bf->autoFunc(*bf);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].type, battle::conf::code(c.move));
        EXPECT_EQ(moves[0].teamId, 2);
        if (c.move == UserAction::skill) {
            EXPECT_EQ(moves[0].roleId, 12);
        }
        if (c.move == UserAction::swap) {
            // A link takes at least three tiles.
            EXPECT_GE(moves[0].list.size(), 3u);
        }
    }
}

// Side 1 gets a charged fighter and a full gauge, so nothing but whose turn it is can keep the
// computer still. It is asked both through the battle's hook and directly for side 2.
TEST_F(pvp_turn, theComputerDoesNothingOnThePlayersTurn) {
    recordMoves();
    bf->actionTeam = &bf->team1;
    core::waitSetFunc(*bf);
    fighter(1).power = fighter(1).skillList.front().spNeed;
    bf->team1.superChain = 150;
    const size_t before = count();
    bf->autoFunc(*bf);
    pvp::autoFunc(*bf, 2, support::keepOrder);  // not the acting side either
    EXPECT_TRUE(moves.empty());
    // An unchanged count shows that no command was queued either, which the empty moves list alone
    // would not tell.
    EXPECT_EQ(count(), before);
}

TEST_F(pvp_turn, theComputerGivesAPendingBoardPositionFirst) {
    recordMoves();
    bf->actionTeam = &bf->team2;
    core::openOp(*bf, 2, UserAction::selectSwap);
    // Linking is opened too, so the computer has a real choice and the pending position has to
    // come before the link.
    core::openOp(*bf, 2, UserAction::swap);
    bf->team2.selectSwapPos = battle::role::pendingCell{12, 107};
    pvp::autoFunc(*bf, 2, support::keepOrder);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].type, battle::conf::code(UserAction::selectSwap));
    // The computer answers without naming a position: the move carries its type and an empty pos.
    EXPECT_FALSE(moves[0].pos.has_value());
}

TEST_F(pvp_turn, theComputerDrawsItsLinkThroughTheBoardView) {
    recordMoves();
    bf->actionTeam = &bf->team2;
    core::waitSetFunc(*bf);
    std::vector<std::pair<size_t, double>> drawn;
    // With this hook set the computer hands its path over and does not submit it. The path size
    // and the delay are noted so that they can be checked after the call.
    bf->cpuSelectEffect = [&](core::battleField&, const battle::swapLogic::Path& path,
                              int64_t teamId, bool, double delay) {
        EXPECT_EQ(teamId, 2);
        drawn.emplace_back(path.size(), delay);
    };
    pvp::autoFunc(*bf, 2, support::keepOrder);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_GE(drawn[0].first, 3u);
    EXPECT_EQ(drawn[0].second, 0.5);
    EXPECT_TRUE(moves.empty());  // the board view submits it once drawn
    EXPECT_EQ(view::actionOf(last()), "panelVisable");
}

// A path's score adds up over its tiles and depends on the side's living fighters. Three plain
// wood tiles with two wood fighters give 3 x 2 = 6, and three tiles of type 6 give one point each.
TEST_F(pvp_turn, theScoreWeighsEveryElementAndTheWildcard) {
    const auto three = [](int type, bool firstStrengthened = false) {
        return std::vector<pathTile>{{1, 1, type, firstStrengthened, false},
                                     {1, 2, type, false, false},
                                     {1, 3, type, false, false}};
    };
    const core::team& side = bf->team2;  // two wood fighters and one fire
    EXPECT_EQ(pvp::pveAutoSelectFunc(*bf, side, three(3)), 6);
    // Two plain tiles still give 2 each, so the strengthened one accounts for 14 - 4 = 10.
    EXPECT_EQ(pvp::pveAutoSelectFunc(*bf, side, three(3, true)), 14);
    EXPECT_EQ(pvp::pveAutoSelectFunc(*bf, side, three(5)), 0);
    EXPECT_EQ(pvp::pveAutoSelectFunc(*bf, side, three(6)), 3);
    EXPECT_EQ(pvp::pveAutoSelectFunc(*bf, side, {{1, 1, 3, true, true}}), 24);
    // Type 5 scored 0 while the whole side had full HP. With one fighter at 69 percent the same
    // three tiles score 3.
    fighter(13).hp = battle::numerial::getHpMax(*bf, fighter(13)) * 0.69;
    EXPECT_EQ(pvp::pveAutoSelectFunc(*bf, side, three(5)), 3);
    // A dead fighter no longer counts, so wood falls from 2 points a tile to 1. The change shows
    // through side because it refers to the battle's own team and is no copy.
    fighter(11).status = ROLE_STATUS::DEAD;
    EXPECT_EQ(pvp::pveAutoSelectFunc(*bf, side, three(3)), 3);
}

// Each case ends the battle in its own way and then leaves the scene, which is when the one report
// goes out. Leaving from the settings counts as a defeat.
TEST_F(pvp_turn, theReportIsSentOnceWithTheOutcome) {
    struct Case {
        const char* name;
        std::function<void(core::battleField&)> end;
        int succeed;
        const char* lastKind;
    };
    const Case cases[] = {
        {"a victory",
         [](core::battleField& b) {
             b.status = "victory";
             core::battleEndCallBack(b);
         },
         1, "missionCompleted"},
        {"a defeat",
         [](core::battleField& b) {
             b.status = "lose";
             core::battleEndCallBack(b);
         },
         0, "missionFailed"},
        {"ended from the settings", [](core::battleField& b) { core::onExit(b); }, 0,
         "missionFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // Messages from building the battle or from the case before would otherwise be counted as
        // reports.
        host().sent.clear();
        std::vector<Json> results;
        pvp::setResultCallBack([&](const Json& result) { results.push_back(result); });
        c.end(*bf);
        EXPECT_EQ(view::actionOf(last()), c.lastKind);
        // payloadOf() gives null when the command is of another kind, so each case runs just one
        // of these two checks. The kind itself is already settled by lastKind.
        if (const auto* done = view::payloadOf<view::cmd::missionCompleted>(last())) {
            EXPECT_EQ(done->effect, true);
        }
        if (const auto* failed = view::payloadOf<view::cmd::missionFailed>(last())) {
            EXPECT_FALSE(failed->img.has_value());
        }
        core::onLeaveScene(*bf);
        // The second call must add nothing: both the message to the host and the result callback
        // are expected exactly once.
        core::onLeaveScene(*bf);
        ASSERT_EQ(host().sent.size(), 1u);
        EXPECT_EQ(host().sent[0].mode, 1);
        const Json envelope = sentEnvelope(0);
        EXPECT_EQ(envelope["functionName"], "endPvpBattle");
        EXPECT_EQ(envelope["parameters"],
                  Json::array({Json{{"pvpId", 77}, {"succeed", c.succeed}}}));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]["succeed"], c.succeed);
    }
}

TEST_F(pvp_turn, theResultDataSumsEachSide) {
    // Stored before the battle is built, and expected back unchanged as side 1's info.
    pvp::team1() = Json{{"name", "me"}};
    build();
    fighter(1).hp = 100;
    fighter(2).hp = 200;
    fighter(3).hp = 50;
    // The dead fighter's 50 is left out, so side 1's HP is 100 + 200 = 300.
    fighter(3).status = ROLE_STATUS::DEAD;
    bf->teamHurt = {40, 60};
    const Json result = pvp::resultData(*bf);
    // The battle has not been won, and anything short of a victory is reported as 0.
    EXPECT_EQ(result["succeed"], 0);
    EXPECT_EQ(result["team1"]["hp"], 300);
    EXPECT_EQ(result["team1"]["hurt"], 40);
    EXPECT_EQ(result["team2"]["hurt"], 60);
    EXPECT_EQ(result["team1"]["info"], (Json{{"name", "me"}}));
    // The badges come in slot order with template id and level: two of template 3, then one of
    // template 2.
    EXPECT_EQ(result["team2"]["badgeList"],
              Json::array({Json{{"tid", 3}, {"lv", 1}}, Json{{"tid", 3}, {"lv", 1}},
                           Json{{"tid", 2}, {"lv", 1}}}));
}

}  // namespace
