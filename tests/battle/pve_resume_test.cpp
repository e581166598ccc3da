// The campaign battle's journal and resume: a live battle's rows, and the resume check rebuilding
// the battle from its resume file and journal to where the player stopped.
#include <gtest/gtest.h>

#include "battle/resumeFixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"

namespace core = battle::core;
namespace data = battle::data;
namespace pve = battle::pve;
namespace view = battle::view;
using battle::conf::UserAction;
using support::battleDump;

namespace {

// Starts journalled stage battles, stops them at a chosen point and checks what the resume check
// rebuilds from the stores. A test plays a live battle through a walk, then puts its rows on disk
// by advancing the virtual clock or by calling execNow; the resume comes only after that, because
// it works from what is stored. The live battle stays in memory and serves as the expected value,
// compared through battleDump. The character, bundle and coupons are fixture members which the
// tests change between these steps to alter what the resume meets.
class pve_resume : public support::ResumeFixture {
protected:
    // The live player, stopped after `moves` of its moves.
    data::walkResult playLive(core::battleField& bf, std::optional<int64_t> moves) {
        // A fresh player drops the moves and the limit of the last call, so that player.moves
        // holds this walk's moves alone, also in tests that loop over cases.
        player = support::livePlayer{};
        // With no value there is no limit, and the player goes on to the battle's end.
        player.stopAfter = moves;
        return support::playLive(bf, player);
    }
    pve::remuseResult resume() { return pve::checkHasRemuseBattle(); }
    support::livePlayer player;
};

TEST_F(pve_resume, aLiveBattlesMovesAreJournalledInOrderWithinASecond) {
    auto bf = startLive(2);
    ASSERT_TRUE(bf);
    EXPECT_EQ(playLive(*bf, 6).outcome, data::walkOutcome::waiting);
    ASSERT_EQ(player.moves.size(), 6u);
    EXPECT_TRUE(support::rowsOnDisk().empty()) << "nothing at once";
    advance(0.99);
    EXPECT_TRUE(support::rowsOnDisk().empty()) << "nothing before 1 s";
    // The two steps bracket the flush: 0.99 s falls just short of the second, 0.99 + 0.05 = 1.04 s
    // is just past it.
    advance(0.05);
    // The player's moves, then the walk's own empty link when it stopped inside a burst.
    const std::vector<support::diskRow> rows = support::rowsOnDisk();
    // Six moves give six or seven rows. The lower bound also keeps the indexing in the loop below
    // within rows.
    ASSERT_GE(rows.size(), player.moves.size());
    ASSERT_LE(rows.size(), player.moves.size() + 1);
    if (rows.size() > player.moves.size()) {
        // Both sides are parsed first, so the spacing of the stored text does not matter.
        EXPECT_EQ(Json::parse(rows.back().param),
                  Json::parse(R"({"type":1,"teamId":1,"list":[],"noEffect":false})"));
    }
    for (size_t i = 0; i < player.moves.size(); ++i) {
        SCOPED_TRACE(i);
        // Ids count from 1 without gaps: the first move is row 1, the sixth is row 6.
        EXPECT_EQ(rows[i].id, static_cast<int64_t>(i + 1));
        // The kind is stored twice, in its own column and inside param, and both must agree with
        // the move; a resume with the two in conflict is refused further down.
        EXPECT_EQ(rows[i].type, player.moves[i]["type"]);
        const Json param = Json::parse(rows[i].param);
        EXPECT_EQ(param, player.moves[i]);
        EXPECT_EQ(param["teamId"], 1);
    }
}

TEST_F(pve_resume, aStopAtTheTurnRebuildsTheSameBattle) {
    // Zero is the stop before the player has made any move.
    for (const int64_t moves : {0, 1, 5}) {
        SCOPED_TRACE(moves);
        auto live = startLive(2);
        ASSERT_TRUE(live);
        ASSERT_EQ(playLive(*live, moves).outcome, data::walkOutcome::waiting);
        // Past the one second flush, so the moves are on disk before the resume reads them.
        advance(1.1);
        const pve::remuseResult resumed = resume();
        ASSERT_EQ(resumed.kind, pve::remuseKind::waiting);
        EXPECT_EQ(battleDump(*resumed.bf), battleDump(*live));
        // Equal dumps only show that both battles agree. This and the command under the cursor
        // show that the place is the player's turn.
        EXPECT_EQ(resumed.walk.stoppedAt, view::Kind::waitAllAction);
        EXPECT_EQ(std::string(view::actionOf(*view::commandAtCursor(resumed.bf->play))),
                  "waitAllAction");
        // The recorder stays in place: the resumed battle journals on.
        EXPECT_TRUE(resumed.bf->netSender);
    }
}

TEST_F(pve_resume, outsideTextAndEqualRowsReplayAsTheyWerePlayed) {
    auto live = startLive(2);
    ASSERT_TRUE(live);
    // The text closes a quote and adds a statement, so it survives only if the journal stores it
    // as data and not as part of its SQL.
    const Json chat{{"type", 6}, {"teamId", 1}, {"charId", 9}, {"content", "'); DROP TABLE x;--"}};
    size_t chats = 0;
    support::livePlayer livePlayer;
    // The limit counts the player's own moves; the two chats are fed outside it.
    livePlayer.stopAfter = 4;
    data::walkFeed player = support::liveFeed(livePlayer);
    data::walkFeed feed;
    // The walk runs as live play, not as a replay: what it feeds is expected in the journal.
    feed.recovery = false;
    // Two equal chat rows first, then the player's moves.
    feed.next = [&](core::battleField& bf, const view::ViewCommand* at) -> std::optional<Json> {
        if (chats < 2) {
            ++chats;
            return chat;
        }
        return player.next(bf, at);
    };
    ASSERT_EQ(data::walkBattle(*live, feed).outcome, data::walkOutcome::waiting);
    // Writes the waiting rows at once, without moving the virtual clock.
    data::execNow();
    const std::vector<data::userActionRow> rows = data::readAllUserAction();
    // Two chats and four moves make six; there can be more when the walk adds an empty link of its
    // own.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(Json::parse(rows[0].param)["content"], "'); DROP TABLE x;--");
    // Nothing in the text tells these two rows apart, so a replay that dropped duplicates would
    // feed one row too few.
    EXPECT_EQ(rows[0].param, rows[1].param);
    const pve::remuseResult resumed = resume();
    ASSERT_EQ(resumed.kind, pve::remuseKind::waiting);
    EXPECT_EQ(resumed.walk.fed, static_cast<int64_t>(rows.size())) << "both equal rows replay";
    EXPECT_EQ(battleDump(*resumed.bf), battleDump(*live));
}

TEST_F(pve_resume, whatTheResumeCheckRefuses) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        // Only true is checked: the resume must then leave an empty file. False makes no claim
        // about the file.
        bool fileEmptied;
    };
    const Case cases[] = {
        {"no resume file", [] { platform::engine::removeFile(data::jsonFileName()); },
         false},
        {"an empty resume file", [] { data::clearBattleJson(); }, false},
        {"another character's file", [this] { charId = 7002; }, true},
        {"another bundle build's file", [this] { bundle = 3006; }, true},
        {"a tampered file",
         [] {
             std::string text = *platform::engine::readFile(data::jsonFileName());
             // Changes one character in the middle and keeps the length. An 'A' becomes 'B' and
             // anything else becomes 'A', so the text is sure to differ.
             text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
             platform::engine::writeFile(data::jsonFileName(), text);
         },
         true},
        {"a tampered row",
         [] {
             // Still valid JSON, but the type is a string where the played rows hold a number.
             ASSERT_TRUE(support::execOnDisk("UPDATE BattleActionV2 SET param = ? WHERE id = 2;",
                                             {std::string(R"({"type": "link"})")}));
         },
         false},
        {"a row whose kind column was changed",
         [] {
             // Only the column changes; param keeps the kind the move was played with.
             ASSERT_TRUE(support::execOnDisk("UPDATE BattleActionV2 SET type = 5 WHERE id = 1;"));
         },
         false},
        {"a row the battle refuses",
         [] {
             // Well formed as text, but the link joins cell (1,1) to cell (6,6), five rows and
             // five columns away, so it breaks the rules of play and not the format.
             ASSERT_TRUE(support::execOnDisk(
                 "UPDATE BattleActionV2 SET param = ? WHERE id = 1;",
                 {std::string(R"({"type":1,"teamId":1,"list":[{"row":1,"col":1},{"row":6,"col":6}]})")}));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two of the cases change these members. They are set back before the start, so that every
        // battle begins under the same character and bundle.
        charId = 7001;
        bundle = 3005;
        auto live = startLive(2);
        ASSERT_TRUE(live);
        ASSERT_EQ(playLive(*live, 3).outcome, data::walkOutcome::waiting);
        // The rows must be on disk before spoil runs, since the row cases update ids 1 and 2
        // there.
        data::execNow();
        c.spoil();
        platform::engine::CapturedLines lines;
        const pve::remuseResult resumed = resume();
        EXPECT_EQ(resumed.kind, pve::remuseKind::none);
        // A refusal hands back no battle at all, not one replayed up to the bad row.
        EXPECT_EQ(resumed.bf, nullptr);
        if (c.fileEmptied) {
            // The fallback "?" keeps a missing file apart from an emptied one: the file must still
            // exist and hold nothing.
            EXPECT_EQ(platform::engine::readFile(data::jsonFileName()).value_or("?"), "");
        }
    }
}

TEST_F(pve_resume, aStopInsideABurstEndsItWithOneJournalledEmptyLink) {
    auto live = startLive(2);
    ASSERT_TRUE(live);
    // The player opens with a burst (the gauge starts at a third): the app stops after its
    // second link.
    support::livePlayer livePlayer;
    data::walkFeed player = support::liveFeed(livePlayer);
    int links = 0;
    data::walkFeed feed;
    feed.recovery = false;
    feed.next = [&](core::battleField& bf, const view::ViewCommand* at) -> std::optional<Json> {
        // The count rises only inside a burst and at a swap wait, because the increment is tested
        // last. Waits one and two go to the player; the third gets the text that is refused.
        if (bf.superChain && at && view::kindOf(*at) == view::Kind::waitForSwap && ++links > 2)
            return Json("the app stops");  // refused: nothing more happens
        return player.next(bf, at);
    };
    // A refused move ends the walk as a mismatch, which leaves the burst open instead of playing
    // on to the next turn.
    ASSERT_EQ(data::walkBattle(*live, feed).outcome, data::walkOutcome::mismatch);
    ASSERT_TRUE(live->superChain);
    data::execNow();
    const size_t before = support::rowsOnDisk().size();

    const pve::remuseResult resumed = resume();
    ASSERT_EQ(resumed.kind, pve::remuseKind::waiting);
    EXPECT_FALSE(resumed.bf->superChain);
    EXPECT_EQ(resumed.walk.stoppedAt, view::Kind::waitAllAction);
    // The resume itself has queued a row through the rebuilt battle's recorder, and it needs its
    // own flush to be counted.
    data::execNow();
    const std::vector<support::diskRow> rows = support::rowsOnDisk();
    ASSERT_EQ(rows.size(), before + 1) << "one empty link";
    const Json emptyLink = Json::parse(rows.back().param);
    EXPECT_EQ(emptyLink["type"], battle::conf::code(UserAction::swap));
    EXPECT_TRUE(emptyLink["list"].empty());

    // The battle that was not stopped, its burst ended by the countdown, is at the same turn.
    data::walkFeed none;
    // No next function is set, so this walk has no moves to give and only carries the live battle
    // on from where it stopped.
    none.recovery = false;
    ASSERT_EQ(data::walkBattle(*live, none).outcome, data::walkOutcome::waiting);
    EXPECT_EQ(battleDump(*resumed.bf), battleDump(*live));
}

TEST_F(pve_resume, aStopAtTheDefeatPanelOrAfterARevivalResumesThere) {
    struct Case {
        const char* name;
        int64_t coupons;
        view::Kind stoppedAt;
    };
    const Case cases[] = {
        {"defeated, the revival not paid", 0, view::Kind::showLoseSelect},
        {"revived with a coupon, stopped at the next turn", 2, view::Kind::waitAllAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coupons = c.coupons;
        auto live = startLive(2);
        ASSERT_TRUE(live);
        // The player passes every turn until the team falls, and revives once when it can pay;
        // then it makes no more moves.
        bool revived = false;
        data::walkFeed feed;
        feed.recovery = false;
        feed.next = [&](core::battleField&, const view::ViewCommand* at) -> std::optional<Json> {
            // Without coupons this is skipped, and the panel then gets no move from the test
            // below, so the walk waits there. The flag limits the revival to one although the
            // second case holds two coupons.
            if (at && view::kindOf(*at) == view::Kind::showLoseSelect && coupons > 0 && !revived) {
                revived = true;
                return Json{{"type", battle::conf::code(UserAction::reborn)}, {"teamId", 1}};
            }
            if (revived || !at || view::kindOf(*at) != view::Kind::waitAllAction)
                return std::nullopt;
            // An empty link passes the turn.
            return Json{{"type", battle::conf::code(UserAction::swap)}, {"teamId", 1},
                        {"list", Json::array()}};
        };
        const data::walkResult played = data::walkBattle(*live, feed);
        ASSERT_EQ(played.outcome, data::walkOutcome::waiting);
        EXPECT_EQ(played.stoppedAt, c.stoppedAt);
        // pay counts what was spent, not what is left: two coupons in hand and one revival give 1.
        EXPECT_EQ(live->pay.coupons, c.coupons > 0 ? 1 : 0);
        advance(1.1);
        // The next login's purse is the server's, as it was at the start.
        coupons = c.coupons;
        const pve::remuseResult resumed = resume();
        ASSERT_EQ(resumed.kind, pve::remuseKind::waiting);
        EXPECT_EQ(resumed.walk.stoppedAt, c.stoppedAt);
        EXPECT_EQ(battleDump(*resumed.bf), battleDump(*live));
    }
}

TEST_F(pve_resume, aBattleWonBeforeTheStopIsOverAndItsReportIsReady) {
    auto live = startLive(2);
    ASSERT_TRUE(live);
    ASSERT_EQ(playLive(*live, std::nullopt).outcome, data::walkOutcome::ended);
    advance(1.1);
    const pve::remuseResult resumed = resume();
    ASSERT_EQ(resumed.kind, pve::remuseKind::ended);
    EXPECT_EQ(resumed.walk.stoppedAt, view::Kind::missionCompleted);
    // The function is only checked to be there; sending is left to the caller.
    ASSERT_TRUE(resumed.sendReport);
    EXPECT_EQ(battleDump(*resumed.bf), battleDump(*live));
}

TEST_F(pve_resume, theFirstStagesHintTurnsResumeAndPlayOnAsTheUninterruptedBattle) {
    struct Case {
        const char* name;
        // Recognises the hint's turn by the moves it leaves open, so the same test can be put to
        // the live and to the resumed battle.
        std::function<bool(core::battleField&)> hintTurn;  // the open moves of the hint
    };
    const Case cases[] = {
        {"the burst hint",
         [](core::battleField& bf) {
             return core::isTeamCanOp(bf, 1, UserAction::actionSwap) &&
                    !core::isTeamCanOp(bf, 1, UserAction::swap);
         }},
        {"the skill hint",
         [](core::battleField& bf) {
             return core::isTeamCanOp(bf, 1, UserAction::skill) &&
                    !core::isTeamCanOp(bf, 1, UserAction::swap) &&
                    !core::isTeamCanOp(bf, 1, UserAction::actionSwap);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto uninterrupted = startLive(1);
        ASSERT_TRUE(uninterrupted);
        support::livePlayer whole;
        // Played to its end before the second battle starts, so that the stores the resume finds
        // are those of the interrupted one.
        ASSERT_EQ(support::playLive(*uninterrupted, whole).outcome, data::walkOutcome::ended);

        auto live = startLive(1);
        ASSERT_TRUE(live);
        support::livePlayer first;
        data::walkFeed player = support::liveFeed(first);
        data::walkFeed feed;
        feed.recovery = false;
        feed.next = [&](core::battleField& bf, const view::ViewCommand* at) -> std::optional<Json> {
            // At a hint there is no wait command under the cursor: the play list has simply run
            // out, hence the null and the listEnd outcome below.
            if (at == nullptr && c.hintTurn(bf)) return std::nullopt;  // the app stops here
            return player.next(bf, at);
        };
        ASSERT_EQ(data::walkBattle(*live, feed).outcome, data::walkOutcome::listEnd);
        advance(1.1);
        const pve::remuseResult resumed = resume();
        // The resume reports waiting here too, although its walk ended at the list's end and not
        // at a wait command.
        ASSERT_EQ(resumed.kind, pve::remuseKind::waiting);
        EXPECT_EQ(resumed.walk.outcome, data::walkOutcome::listEnd);
        EXPECT_EQ(battleDump(*resumed.bf), battleDump(*live));
        EXPECT_TRUE(c.hintTurn(*resumed.bf));

        support::livePlayer rest;
        // A new player finishes the resumed battle; its end is then held against the battle that
        // never stopped.
        ASSERT_EQ(support::playLive(*resumed.bf, rest).outcome, data::walkOutcome::ended);
        EXPECT_EQ(battleDump(*resumed.bf)["state"], battleDump(*uninterrupted)["state"]);
        EXPECT_EQ(battleDump(*resumed.bf)["playList"], battleDump(*uninterrupted)["playList"]);
    }
}

}  // namespace
