// The computer's link choice: the path score, the path it plays and how, and the round handler
// in which side 2 is played by the computer after side 1.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/arenaFixture.h"
#include "battle/battle.h"
#include "battle/view.h"

namespace core = battle::core;
namespace turns = battle::battle;
namespace view = battle::view;
using battle::conf::ROLE_STATUS;
using battle::conf::UserAction;
using battle::swapLogic::Path;
using battle::swapLogic::pathTile;
using support::badgeMember;
using support::sideOf;

namespace {

// The scene's part in a battle of this round handler: it plays the computer's link commands and
// stops at a wait for the player or at the battle's end.
struct CpuDriver {
    // The hooks and handlers below capture `this`, so a driver has to stay where it was built: a
    // copy or a moved object would leave them pointing at the old one. The field is held by
    // reference and must outlive the driver.
    explicit CpuDriver(core::battleField& field) : bf(field) {
        view::ControlHooks hooks;
        hooks.onRenderEnd = [this](view::PlayState&) { core::onRenderEnd(bf); };
        hooks.sync = [this](view::PlayState&) { core::sync(bf); };
        view::registerControlDuties(driver, std::move(hooks));
        view::registerActionHandler(driver, view::Kind::connectSwap,
                                    [this](view::PlayState&, view::ViewCommand& command) {
                                        const auto* link =
                                            view::payloadOf<view::cmd::connectSwap>(command);
                                        // A command without a path counts as an empty link and one
                                        // without the flag as a plain link. The result of the link
                                        // is dropped, so a refused one does not stop the playback.
                                        turns::connectSwap(bf, link->list.value_or(Path{}),
                                                           link->super.value_or(false));
                                        return view::Answer::goOn;
                                    });
        // Sets `ended` before it stops the playback, so that after `play` a test can tell a
        // finished battle from one that halted for another reason, such as a wait for the player.
        view::registerActionHandler(driver, view::Kind::battleEnd,
                                    [this](view::PlayState&, view::ViewCommand&) {
                                        ended = true;
                                        return view::Answer::stopAction;
                                    });
    }
    void play() { view::startPlay(bf.play, driver); }

    core::battleField& bf;
    view::Driver driver;
    bool ended = false;
};

// The elements of the two sides do not overlap: fire and wind belong to side 1, wood to side 2. A
// score or a hit count therefore shows which side the code looked at.
class battle_cpu : public support::ArenaFixture {
protected:
    // Side 1: one wind and two fire fighters; side 2: two wood fighters.
    void SetUp() override {
        ArenaFixture::SetUp();
        build();
    }
    // Also called inside tests to start over. It replaces the battle, so references got from
    // `fighter` or `last` before the call must not be used afterwards. The assertion ends only
    // this helper; a test that calls it goes on running.
    void build() {
        bf = support::makeBattle(
            sideOf({badgeMember(1, 1, 1000), badgeMember(2, 2, 1000), badgeMember(3, 2, 1000)}),
            sideOf({badgeMember(11, 3, 1000), badgeMember(12, 3, 1000)}));
        ASSERT_TRUE(bf);
    }
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // `from` has to come from `count` while the same round was current, because both read the list
    // of whatever round `roundNum` names at the time of the call.
    std::vector<std::string> newKinds(size_t from) {
        return support::kindsOf(*bf, bf->play.roundNum, from);
    }
    size_t count() { return support::commandCount(*bf, bf->play.roundNum); }
    // Counts from the end: in a list of 5 commands `last()` is index 4 and `last(1)` index 3. The
    // list must hold more than `back` commands, as the unsigned subtraction would otherwise wrap
    // around.
    const view::ViewCommand& last(size_t back = 0) {
        const auto& list = bf->play.playList.at(bf->play.roundNum);
        return list[list.size() - 1 - back];
    }

    std::shared_ptr<core::battleField> bf;
};

// Builds a straight path along the first coordinate 1, from (1,1) to (1,n), all of one type. Only
// its first tile can carry the bonus or the bomb; `tiles(2, 3)` gives three plain fire tiles.
std::vector<pathTile> tiles(int type, int n, bool streng = false, bool bomb = false) {
    std::vector<pathTile> path;
    for (int i = 1; i <= n; ++i) path.push_back({1, i, type, i == 1 && streng, i == 1 && bomb});
    return path;
}

// A plain tile weighs as much as its element has living fighters on the side: 3 fire tiles x 2
// fire fighters = 6, and 3 wood tiles x 0 = 0. The bonus and the bomb do not simply add up: 10 and
// 16 alone, but 24 on one tile. Both score functions must agree on every row.
TEST_F(battle_cpu, pathScoresWeighTheSidesLivingFightersOfEachElement) {
    struct Case {
        const char* name;
        std::vector<pathTile> path;
        double score;
    };
    std::vector<pathTile> bonusFire{{1, 1, 2, true, false}};
    std::vector<pathTile> bonusFireBomb{{1, 1, 2, true, true}};
    std::vector<pathTile> plainFireBomb{{1, 1, 2, false, true}};
    const Case cases[] = {
        {"three fire tiles, two fire fighters", tiles(2, 3), 6},
        {"three heal tiles, nobody hurt", tiles(5, 3), 0},
        {"three thunder tiles weigh 3 each", tiles(4, 3), 9},
        {"a bonus fire tile", bonusFire, 10},
        {"a bonus fire bomb", bonusFireBomb, 24},
        {"a plain fire bomb", plainFireBomb, 16},
        {"three wood tiles, no wood fighter", tiles(3, 3), 0},
        {"wildcards weigh nothing", tiles(6, 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(turns::pveAutoSelectFunc(*bf, bf->team1, c.path), c.score);
        EXPECT_EQ(turns::pvpAutoSelectFunc(*bf, bf->team1, c.path), c.score);
    }
}

TEST_F(battle_cpu, aHurtFighterMakesHealTilesCountAndTheDeadCountForNothing) {
    // 600 of 1000 HP is 60 %. With one hurt fighter each heal tile weighs 1, so three of them give
    // 3.
    fighter(2).hp = 600;  // below 70 %
    EXPECT_EQ(turns::pveAutoSelectFunc(*bf, bf->team1, tiles(5, 3)), 3);
    fighter(2).status = ROLE_STATUS::DEAD;  // the hurt one falls: nobody living is hurt
    EXPECT_EQ(turns::pveAutoSelectFunc(*bf, bf->team1, tiles(5, 3)), 0);
    // Only fighter 3 is left of the two fire fighters, so the three tiles give 3 x 1 instead of
    // the 6 they give with both alive.
    EXPECT_EQ(turns::pveAutoSelectFunc(*bf, bf->team1, tiles(2, 3)), 3);
}

// Three wood tiles give 3 x 2 = 6 for side 2 and 0 for side 1, which has no wood fighter, so the
// score alone tells which side a status selects.
TEST_F(battle_cpu, theRoundStatusNamesTheSideThatIsScored) {
    const struct {
        const char* status;
        double woodScore;
    } cases[] = {{"T2SwapEffect", 6}, {"T2SwapEffectAngle", 6}, {"monsterAction", 0},
                 {"swapEffect", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        bf->roundStatus = c.status;
        EXPECT_EQ(turns::autoSelectFunc(*bf, tiles(3, 3)), c.woodScore);
    }
}

TEST_F(battle_cpu, theBestPathIsDrawnThenPlayedAsALinkOrASuperLink) {
    support::paintPlain(bf->swapData, {"222???", "?????", "??????", "?????", "??????", "?????"});
    const Path fire{{1, 1}, {1, 2}, {1, 3}};
    // The expected path is exact, down to the order of its tiles, so the shuffle is pinned to one
    // that keeps the order.
    bf->cpuShuffle = support::keepOrder;
    EXPECT_EQ(turns::getNextCupBestPathForPve(*bf), fire);

    for (const bool super : {false, true}) {
        SCOPED_TRACE(super ? "super" : "plain");
        turns::getNextCupBestPath(*bf, super);
        // Each call ends with two commands: the drawing of the path, then the command that plays
        // it. That is why the drawing is looked up one place before the last.
        const auto* drawn = view::payloadOf<view::cmd::cpuSelectEffect>(last(1));
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->list, fire);
        EXPECT_EQ(drawn->super, super);
        // The flag decides the kind of the playing command, not only a field in it: a super link
        // goes out as `onSuperConnectSwap`, a plain one as `connectSwap` with `super` false.
        if (super) {
            const auto* played = view::payloadOf<view::cmd::onSuperConnectSwap>(last());
            ASSERT_NE(played, nullptr);
            EXPECT_EQ(played->list, fire);
        } else {
            const auto* played = view::payloadOf<view::cmd::connectSwap>(last());
            ASSERT_NE(played, nullptr);
            EXPECT_EQ(played->list, fire);
            EXPECT_EQ(played->super, false);
        }
    }
}

TEST_F(battle_cpu, connectSwapPlaysTheLinkOfSide2ThroughThePipeline) {
    support::paintPlain(bf->swapData, {"333???", "?????", "??????", "?????", "??????", "?????"});
    bf->roundStatus = "T2SwapEffect";
    const size_t before = count();
    // (3,3) does not touch (1,2), so the link is refused, and a refused link must leave no command
    // behind.
    EXPECT_FALSE(turns::connectSwap(*bf, {{1, 1}, {1, 2}, {3, 3}}, false));  // not a chain
    EXPECT_EQ(count(), before);
    // Side 2 has no open permission to swap at this point, and yet the next link succeeds: a
    // caller does not have to open one for the computer.
    EXPECT_FALSE(core::isTeamCanOp(*bf, 2, UserAction::swap));

    ASSERT_TRUE(turns::connectSwap(*bf, {{1, 1}, {1, 2}, {1, 3}}, false));
    // Three wood tiles give the wood fighter of side 2 three hits. Fighter 1 checks that nothing
    // reaches the other side.
    EXPECT_EQ(fighter(11).battleHitCnt, 3);
    EXPECT_EQ(fighter(1).battleHitCnt, 0);
    EXPECT_EQ(bf->roundStatus, "T2SwapEffect");  // side 2's link phase keeps its name
    EXPECT_EQ(fighter(11).status, ROLE_STATUS::CAN_ACTION);
    EXPECT_EQ(view::actionOf(last()), "getNextAction");
}

TEST_F(battle_cpu, superLinksGoOnUntilTheEmptyLinkEndsTheTurn) {
    support::paintPlain(bf->swapData, {"333???", "?????", "??????", "?????", "??????", "?????"});
    bf->roundStatus = "T2SwapEffect";
    bf->cpuShuffle = support::keepOrder;
    bf->team2.inSuperAction = true;
    bf->team2.superChain = 150;
    // Puts side 2 into a running burst by hand: the swap of the burst is opened first, then the
    // validator has to accept it before any super link is played.
    core::openOp(*bf, 2, UserAction::actionSwap);
    core::battleAction burst;
    burst.type = battle::conf::code(UserAction::actionSwap);
    ASSERT_TRUE(core::netValidator(*bf, 2, burst, false));

    size_t from = count();
    turns::superConnectSwap(*bf, {{1, 1}, {1, 2}, {1, 3}});
    auto kinds = newKinds(from);
    EXPECT_EQ(kinds.front(), "onSuperSwapAction");
    EXPECT_EQ(kinds.back(), "onSuperConnectSwap");  // the burst goes on: the computer links again
    EXPECT_EQ(fighter(11).battleHitCnt, 3);
    // A link made during the burst is stored here, one entry per link so far.
    EXPECT_EQ(bf->cacheSwapList.size(), 1u);

    from = count();
    // An empty path is the signal to finish and not a refused link: it clears both burst flags and
    // lets the fighters attack with the hits they collected.
    turns::superConnectSwap(*bf, {});  // the time is up
    EXPECT_FALSE(bf->team2.inSuperAction);
    EXPECT_FALSE(bf->superChain);
    EXPECT_EQ(bf->roundStatus, "T2SwapEffect");
    EXPECT_EQ(view::actionOf(last()), "getNextAction");
    EXPECT_EQ(fighter(11).status, ROLE_STATUS::CAN_ACTION);

    // Without a burst the super link is the turn's one link.
    build();
    // The rebuilt battle has none of the earlier settings, so the board and the status are set
    // again, while the burst is left out on purpose.
    support::paintPlain(bf->swapData, {"333???", "?????", "??????", "?????", "??????", "?????"});
    bf->roundStatus = "T2SwapEffect";
    from = count();
    turns::superConnectSwap(*bf, {{1, 1}, {1, 2}, {1, 3}});
    kinds = newKinds(from);
    EXPECT_EQ(kinds.back(), "getNextAction");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "onSuperConnectSwap"), 0);
}

// A refused start changes nothing on the side. An accepted one uses up the counter, from 9 back to
// 0, so the next start needs nine rounds again.
TEST_F(battle_cpu, theSuperActionStartsOnlyAtNineRounds) {
    bf->team2.superRound = 8;
    EXPECT_FALSE(turns::enterSuperAction(*bf, 2));
    EXPECT_FALSE(bf->team2.inSuperAction);
    bf->team2.superRound = 9;
    const size_t from = count();
    EXPECT_TRUE(turns::enterSuperAction(*bf, 2));
    EXPECT_EQ(bf->team2.superRound, 0);
    EXPECT_TRUE(bf->team2.inSuperAction);
    EXPECT_EQ(newKinds(from).front(), "startSuperAction");
    EXPECT_EQ(view::actionOf(last()), "updateSuperRoundCnt");
}

TEST_F(battle_cpu, side2CastsEveryReadySkillBeforeItLinks) {
    bf->roundStatus = "T2Skill";
    core::battleRole& caster = fighter(12);
    // Exactly the SP the first skill needs, so the caster is ready and the cast leaves 0.
    caster.power = caster.skillList.front().spNeed;
    const size_t from = count();
    turns::pvpEndRoundHandler(*bf, "T2Skill");
    EXPECT_EQ(caster.power, 0);
    // One call handles one step. The status stays in the skill phase after a cast so that the next
    // call looks for another caster; only a call that finds nobody moves on to the link.
    EXPECT_EQ(bf->roundStatus, "T2Skill");
    const auto kinds = newKinds(from);
    EXPECT_EQ(kinds.front(), "playEffect");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "onSkillActionEffect"), kinds.end());

    turns::pvpEndRoundHandler(*bf, "T2Skill");  // nobody else can cast
    EXPECT_EQ(bf->roundStatus, "T2AutoSwapEffect");
    EXPECT_EQ(view::actionOf(last()), "getNextAction");
}

TEST_F(battle_cpu, side1WaitsForThePlayerUnlessAutoPlayIsOn) {
    bf->roundStatus = "monsterAction";
    size_t from = count();
    turns::pvpEndRoundHandler(*bf, "monsterAction");
    auto kinds = newKinds(from);
    EXPECT_EQ(kinds.back(), "waitForSwap");
    EXPECT_TRUE(core::isTeamCanOp(*bf, 1, UserAction::swap));

    // The same phase end now goes the other way: the handler links for side 1 itself and must not
    // also queue a wait, which would halt the playback.
    bf->autoFlag = true;
    from = count();
    turns::pvpEndRoundHandler(*bf, "monsterAction");
    kinds = newKinds(from);
    EXPECT_EQ(kinds.back(), "connectSwap");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "waitForSwap"), 0);
}

TEST_F(battle_cpu, fromRound31TheBattleEndsByCount) {
    struct Case {
        const char* name;
        int deadOfSide1, deadOfSide2;
        double hp1, hp2;  // each living fighter's HP
        double hurt1, hurt2;
        int64_t losing;
    };
    // Side 1 has three fighters and side 2 two; one of side 1 falls to make it two against two.
    const Case cases[] = {
        {"fewer living fighters", 2, 0, 500, 500, 0, 0, 1},
        {"more living fighters", 1, 1, 500, 500, 0, 0, 2},
        {"less HP", 1, 0, 450, 500, 0, 0, 1},
        {"less damage taken", 1, 0, 500, 500, 500, 700, 1},
        {"more damage taken", 1, 0, 500, 500, 700, 500, 2},
        {"all equal", 1, 0, 500, 500, 600, 600, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deaths and HP would carry over to the next row, so each row gets a battle of its own.
        build();
        bf->play.roundNum = 31;
        const int64_t ids1[] = {1, 2, 3};
        const int64_t ids2[] = {11, 12};
        for (int i = 0; i < 3; ++i) {
            // The fallen fighters get HP too, which shows that the dead are left out: counted in,
            // side 1 would have 3 x 500 = 1500 against 1000 in the last three rows and these would
            // never come down to the damage.
            fighter(ids1[i]).hp = c.hp1;
            if (i < c.deadOfSide1) fighter(ids1[i]).status = ROLE_STATUS::DEAD;
        }
        for (int i = 0; i < 2; ++i) {
            fighter(ids2[i]).hp = c.hp2;
            if (i < c.deadOfSide2) fighter(ids2[i]).status = ROLE_STATUS::DEAD;
        }
        bf->teamHurt = {c.hurt1, c.hurt2};
        EXPECT_EQ(turns::losingTeamByCount(*bf), c.losing);
        turns::pvpEndRoundHandler(*bf, "monsterAction");
        EXPECT_EQ(bf->checkTeam, c.losing);
        // The result is told from side 1's view: its loss is "lose", a loss of side 2 is
        // "victory".
        EXPECT_EQ(bf->status, c.losing == 1 ? "lose" : "victory");
        EXPECT_EQ(view::actionOf(last()), "battleEnd");
    }
}

TEST_F(battle_cpu, manualQuitLosesTheBattle) {
    // Quitting counts as a loss of side 1 whatever the state of the fighters, who are all unhurt
    // here.
    turns::manualQuit(*bf);
    EXPECT_EQ(bf->checkTeam, 1);
    EXPECT_EQ(bf->status, "lose");
    EXPECT_EQ(view::actionOf(last()), "battleEnd");
}

// A whole battle in this cycle, side 1 on auto play: both sides link, attack and cast until one
// is wiped out or the count decides, and the same shuffle plays the same battle.
TEST_F(battle_cpu, aBattlePlayedThroughTheHandlerIsTheSameTwice) {
    Json lists[2];
    std::string outcome[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        build();
        bf->endRoundHandler = turns::pvpEndRoundHandler;
        // Starts as if side 2 had just finished, so the handler's first step is the turn of side
        // 1.
        bf->roundStatus = "monsterAction";
        // Without auto play the first turn of side 1 would end in a wait for the player, and
        // `ended` would stay false.
        bf->autoFlag = true;
        // Made anew with the same argument in each run, so both battles start from the same
        // shuffle.
        bf->cpuShuffle = support::countingShuffle(5);
        // Lives for one pass of the loop only and is gone before the next `build` replaces the
        // battle it refers to.
        CpuDriver driver(*bf);
        driver.play();
        ASSERT_TRUE(driver.ended);
        EXPECT_FALSE(bf->error.has_value());
        EXPECT_NE(bf->status, "running");
        // Guards against a battle that ends almost at once, for which the comparison of the two
        // runs would prove little.
        EXPECT_GT(support::countOfKind(*bf, "connectSwap"), 2);
        lists[run] = view::playListJson(bf->play);
        outcome[run] = bf->status;
    }
    // Compares the whole list of commands and not just the winner, so a difference at any step of
    // the battle shows.
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_EQ(outcome[0], outcome[1]);
}

}  // namespace
