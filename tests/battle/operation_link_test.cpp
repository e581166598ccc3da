// The link moves through the pipeline: the order of check, sender and effect, the link's star
// counters and goddess skill, the end of the link turn, the burst with its lesson and the
// tutorial's link points.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/battle.h"
#include "battle/operation.h"
#include "battle/ruleFixture.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace op = battle::operation;
using battle::conf::ROLE_STATUS;
using battle::conf::UserAction;
using battle::swapLogic::Path;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// Tile types. Fire and wood are also elements of fighters; heal and wildcard appear here on tiles
// alone.
constexpr int fire = 2, wood = 3, heal = 5, wildcard = 6;

// A chain of neighbouring tiles: the odd rows rightwards, the even rows leftwards, up to the
// whole board (33 tiles).
Path chain(size_t length) {
    // Two rows together give 11 tiles, six rightwards and five leftwards, because the even rows
    // start at column 2. Three such pairs make the 33.
    Path path;
    for (int row = 1; row <= 6; row += 2) {
        for (int col = 1; col <= 6; ++col) path.push_back({row, col});
        for (int col = 6; col >= 2; --col) path.push_back({row + 1, col});
    }
    // Cuts the full chain to its first tiles. The length must not exceed 33, since resize would
    // then append default cells that are no part of the chain.
    path.resize(length);
    return path;
}

// Without a path this is the empty link, the move that ends a link turn or a burst.
core::battleAction move(UserAction kind, int64_t teamId, Path path = {}) {
    core::battleAction a;
    a.type = battle::conf::code(kind);
    a.teamId = teamId;
    a.list = std::move(path);
    return a;
}

using OpFn = bool (*)(core::battleField&, int64_t, const core::battleAction&);

// Fixture for whole moves. start builds a field with a uniform board, setTile changes single
// tiles, send passes a move through the pipeline, and the command helpers read what the battle
// announced.
class operation_link : public support::RuleFixture {
protected:
    // Side 1: fire fighters 1 and 3 around a wood fighter 2, with a goddess when asked.
    void start(bool goddess = false) {
        battle::role::teamData side1 = sideOf(
            {badgeMember(1, fire, 1000), badgeMember(2, wood, 1000), badgeMember(3, fire, 1000)});
        if (goddess) side1.slaveList = {Json{{"tid", 1}, {"clubExp", 0}}};
        bf = battleOf(side1, sideOf({monsterMember(1, 9999)}));
        // Comes last, so the board is the same in every run whatever tiles the battle was created
        // with.
        paint(fire);
    }
    // Every tile of the board becomes a plain tile of the type.
    void paint(int type) {
        for (const battle::conf::Cell& c : battle::conf::boardCells()) {
            battle::swapLogic::cell& tile = *battle::swapLogic::getCell(bf->swapData, c);
            tile.type = type;
            // The flags are cleared as well, because a leftover bonus would change the weight of a
            // link and a leftover mark would make its tile refuse the link.
            tile.streng = tile.bomb = tile.mark = false;
        }
    }
    void setTile(battle::conf::Cell at, int type, bool bonus = false) {
        battle::swapLogic::cell& tile = *battle::swapLogic::getCell(bf->swapData, at);
        tile.type = type;
        // Sets the type and the bonus flag only. Bombs and marks stay as they are, so call it on a
        // painted board.
        tile.streng = bonus;
    }
    bool send(core::battleAction a, bool recovery = true) {
        // A link is accepted only while its flag is open, so it is opened here. For a burst the
        // test has to open the flags itself. With recovery true the move counts as replayed and
        // does not reach netSender.
        if (a.type == battle::conf::code(UserAction::swap)) core::waitSwapFlag(*bf, a.teamId);
        return core::netValidator(*bf, a.teamId, a, recovery);
    }
    std::vector<std::string> kindsSince(size_t skip) {
        std::vector<std::string> kinds;
        // Joins the rounds in order into one list, so a count taken earlier marks the place where
        // the new commands begin.
        for (const auto& [round, list] : bf->play.playList)
            for (const auto& c : list) kinds.emplace_back(battle::view::actionOf(c));
        // The skip must come from allCommands on the same field. A larger number would move the
        // end of the range past the list.
        kinds.erase(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(skip));
        return kinds;
    }
    size_t allCommands() { return kindsSince(0).size(); }
    std::vector<int> boardTypes() {
        std::vector<int> types;
        for (const battle::conf::Cell& c : battle::conf::boardCells())
            types.push_back(battle::swapLogic::getCell(bf->swapData, c)->type);
        return types;
    }
    OpFn swapEntry() {
        // target gives null when the entry holds something other than a plain function of this
        // type, such as a lambda. Otherwise the function can be compared by address, which tells
        // whether the normal or the burst link is installed.
        const OpFn* fn =
            bf->moveList[battle::conf::code(UserAction::swap)].effect.target<OpFn>();
        return fn ? *fn : nullptr;
    }
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    int countOf(const std::string& kind) { return support::countOfKind(*bf, kind); }

    std::shared_ptr<core::battleField> bf;
};

TEST_F(operation_link, theSenderSeesTheBoardBeforeTheLinkAndMaySayNo) {
    struct Case {
        const char* name;
        bool recovery;
        bool accepts;
        bool result;
        int sends;
        bool applied;
    };
    // The sender's answer decides for a live move, while a replayed one is applied without asking,
    // even though the sender here would refuse.
    const Case cases[] = {
        {"accepted: sent, then applied", false, true, true, 1, true},
        {"a sender that says no: nothing applies", false, false, false, 1, false},
        {"replayed: never sent, applied", true, false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        const std::vector<int> before = boardTypes();
        int sends = 0;
        // The lambda refers to locals of this loop step. That holds because the next step installs
        // a new one on a new field before it sends.
        bf->netSender = [&](core::battleField&, int64_t, core::battleAction&) {
            ++sends;
            // Compared inside the sender, at the moment of sending: had the effect run first, the
            // linked tiles would already have been removed.
            EXPECT_EQ(boardTypes(), before);
            return c.accepts;
        };
        const int64_t round = bf->play.roundNum;
        EXPECT_EQ(send(move(UserAction::swap, 1, chain(3)), c.recovery), c.result);
        EXPECT_EQ(sends, c.sends);
        // Three fire tiles give the fire fighter three hits, and an applied link moves the battle
        // on by one round. A refused one leaves both numbers alone.
        EXPECT_EQ(fighter(1).battleHitCnt, c.applied ? 3 : 0);
        EXPECT_EQ(bf->play.roundNum, round + (c.applied ? 1 : 0));
    }
}

TEST_F(operation_link, aRefusedMoveReachesNoSenderAndChangesNothing) {
    start();
    int sends = 0;
    // Counts the call and accepts, so a bad path that got this far would go on to be applied.
    bf->netSender = [&](core::battleField&, int64_t, core::battleAction&) { return ++sends, true; };
    Path repeated = chain(3);
    repeated.push_back(repeated.front());
    // The three faults are a tile used twice, a link of two tiles, which is too short, and a step
    // from row 1, column 1 to row 3, column 3, which are not neighbours.
    for (const Path& path : {repeated, Path{{1, 1}, {1, 2}}, Path{{1, 1}, {3, 3}, {1, 2}}}) {
        const size_t commands = allCommands();
        platform::engine::CapturedLines out;
        EXPECT_FALSE(send(move(UserAction::swap, 1, path), false));
        EXPECT_EQ(commands, allCommands());
        int refusals = 0;
        // One console line per refused move: none would hide the refusal, and two would mean that
        // it was checked and reported twice.
        for (const std::string& line : out.lines())
            refusals += line.find("refused move") != std::string::npos ? 1 : 0;
        EXPECT_EQ(refusals, 1);
    }
    EXPECT_EQ(sends, 0);
}

// The link row's own check spares the removal a second look at the path, and nothing else does:
// a row with another check leaves the removal to refuse a path that does not link, and once the
// move is over the same path object is checked again by any later removal.
TEST_F(operation_link, onlyTheLinkRowsOwnCheckSparesTheRemovalItsCheck) {
    struct Case {
        const char* name;
        bool checkPassesAnything;
        Path path;
        int hits;
    };
    const Case cases[] = {
        {"the link row's check: the sound path goes", false, chain(3), 3},
        {"a check that passes anything: the removal still refuses tiles apart", true,
         Path{{1, 1}, {1, 3}, {1, 5}}, 0},
        {"a check that passes anything: a sound path goes", true, chain(3), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // Replaces the check in this battle's own move table; the next start brings the usual one
        // back.
        if (c.checkPassesAnything)
            bf->moveList[battle::conf::code(UserAction::swap)].check =
                [](const core::battleField&, int64_t, const core::battleAction&) -> core::Refusal {
                return std::nullopt;
            };
        // Kept in a variable and passed on directly, because send takes a copy. The later removal
        // must see the very same path object that was checked during the move.
        core::battleAction link = move(UserAction::swap, 1, c.path);
        core::waitSwapFlag(*bf, 1);
        // The move counts as accepted once its check has passed, even if the removal then refuses
        // the tiles: the second case returns true with 0 hits.
        EXPECT_TRUE(core::netValidator(*bf, 1, link, true));
        EXPECT_EQ(fighter(1).battleHitCnt, c.hits);
        paint(fire);
        // Makes the path unsound after the move. If the spared check were remembered for this path
        // object, the removal below would take the marked tile.
        battle::swapLogic::getCell(bf->swapData, c.path[1])->mark = true;
        EXPECT_EQ(battle::swapLogic::swapAction(bf->board, bf->swapData, link.list, false).outcome,
                  battle::swapLogic::swapOutcome::refused);
    }
}

TEST_F(operation_link, anEmptyLinkEndsTheTurn) {
    // The sides differ in one point: the empty link of side 1 ends the round and raises its
    // number, while that of side 2 does neither.
    for (const int64_t side : {1, 2}) {
        SCOPED_TRACE(side);
        start();
        const int64_t round = bf->play.roundNum;
        const size_t skip = allCommands();
        ASSERT_TRUE(send(move(UserAction::swap, side)));
        const std::vector<std::string> kinds = kindsSince(skip);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "startMoveEffect"), 0);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "endRound"), side == 1 ? 1 : 0);
        EXPECT_EQ(bf->play.roundNum, round + (side == 1 ? 1 : 0));
        // Guards the index below, since size() - 2 would wrap round on a shorter list.
        ASSERT_GE(kinds.size(), 2u);
        EXPECT_EQ(kinds[kinds.size() - 2], "stopRoundTimeCount");
        EXPECT_EQ(kinds.back(), "getNextAction");
        // Ending the link turn closes all nine action flags of the side, so nothing more is
        // accepted until one is opened again.
        EXPECT_EQ(core::teamOf(*bf, side).actionFlag, (std::array<bool, 9>{}));
        EXPECT_EQ(bf->roundStatus, "swapEffect");
    }
}

TEST_F(operation_link, theEndOfTheTurnStaggersOnlyTheFightersWithHits) {
    start();
    // The time from which the fighters resume. The first one with hits gets 2 itself, and the next
    // one 0.05 later.
    bf->play.time = 2;
    fighter(1).battleHitCnt = 3;
    fighter(3).battleHitCnt = 1;
    // Set beforehand to show that the end of the turn takes the flag away from a fighter without
    // hits.
    fighter(2).superChain = true;
    op::onSwapEnd(*bf, bf->team1, false, true);
    EXPECT_EQ(fighter(1).status, ROLE_STATUS::CAN_ACTION);
    EXPECT_DOUBLE_EQ(fighter(1).resumeTime, 2);
    EXPECT_EQ(fighter(3).status, ROLE_STATUS::CAN_ACTION);
    // Fighter 2 stands between the two but has no hits and takes no place in the row, so this is
    // 2.05 and not 2.10.
    EXPECT_DOUBLE_EQ(fighter(3).resumeTime, 2.05);
    EXPECT_TRUE(fighter(1).superConnect && fighter(3).superChain);
    EXPECT_FALSE(fighter(2).superChain);
    EXPECT_NE(fighter(2).status, ROLE_STATUS::CAN_ACTION);
    // A fighter that does not act gets the largest time, so its turn to resume does not come up.
    EXPECT_EQ(fighter(2).resumeTime, battle::conf::timeMax);
}

TEST_F(operation_link, theGoddessSkillByWeight) {
    struct Case {
        const char* name;
        size_t tiles;
        bool bonus;
        bool battleAllows;
        int fired;
    };
    // A bonus tile weighs 5 and a plain one 1. The skill needs 15, so three bonus tiles are enough
    // and fourteen plain ones are one short.
    const Case cases[] = {
        {"three bonus tiles weigh 15", 3, true, true, 1},
        {"fourteen plain tiles weigh 14", 14, false, true, 0},
        {"not while the battle closes it", 3, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(true);
        // The battle can close the skill. The third case has the weight of the first and still
        // must not fire.
        bf->hostSkillOpen = c.battleAllows;
        for (const battle::conf::Cell& at : chain(c.tiles)) setTile(at, fire, c.bonus);
        ASSERT_TRUE(send(move(UserAction::swap, 1, chain(c.tiles))));
        EXPECT_EQ(countOf("hostSkill"), c.fired);
    }
}

TEST_F(operation_link, starCountersCountElementTilesNotHealTiles) {
    start();
    const Path path = chain(4);
    // The link is one of wood: the wildcard counts as a wood tile, and the heal tile belongs to
    // the link without being counted.
    setTile(path[0], wood);
    setTile(path[1], wood);
    setTile(path[2], wildcard);
    setTile(path[3], heal);
    // The battle may already have counted something, so the test compares the growth and not the
    // values themselves.
    const std::map<int64_t, int64_t> before = bf->startCountMap;
    ASSERT_TRUE(send(move(UserAction::swap, 1, path)));
    std::map<int64_t, int64_t> added;  // the link counters: 3 to 6 per element, 7 to 10 per tile
    for (const auto& [id, value] : bf->startCountMap)
        if (const int64_t was = before.contains(id) ? before.at(id) : 0;
            value != was && id >= 3 && id <= 12)
            added[id] = value - was;
    // Wood is 3, so its link counter is 3 + 2 = 5 and its tile counter 3 + 6 = 9. One link adds 1
    // to the first and its three wood tiles add 3 to the second.
    EXPECT_EQ(added, (std::map<int64_t, int64_t>{{5, 1}, {9, 3}}));
}

// The counters no one hears take a link's whole count at once, up to a link of the whole board,
// for each element up to the highest.
TEST_F(operation_link, anUnheardLinkCountsEveryTileOfItsElementUpToTheWholeBoard) {
    struct Case {
        int element;
        size_t length;
    };
    const Case cases[] = {{1, 3}, {fire, 17}, {4, 17}, {4, 33}, {wood, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << ", " << c.length << " tiles");
        start();
        paint(c.element);
        bf->startCountMap.clear();
        // With no listener for any counter the tiles can be added as one sum; this path must give
        // the same totals as counting them singly.
        bf->hearsStarCount = [](const core::battleField&, int64_t) { return false; };
        ASSERT_TRUE(send(move(UserAction::swap, 1, chain(c.length))));
        std::map<int64_t, int64_t> link;
        for (const auto& [id, value] : bf->startCountMap)
            if (id >= 3 && id <= 12) link[id] = value;
        const auto tiles = static_cast<int64_t>(c.length);
        // For element 4 and 33 tiles that is counter 6 with 1 and counter 10 with 33, the top of
        // both ranges.
        EXPECT_EQ(link, (std::map<int64_t, int64_t>{{c.element + 2, 1}, {c.element + 6, tiles}}));
    }
}

// A counter a quest hears is judged at every tile of the link, with each value it passes (an
// "at most" quest can be met only on the way); the counters no one hears take their sums at once
// and end equal.
TEST_F(operation_link, aHeardCounterIsJudgedAtEveryTileAndTheSumsStayEqual) {
    struct Case {
        const char* name;
        std::function<bool(const core::battleField&, int64_t)> hears;
        std::vector<int64_t> seenOfNine;  // the values of counter 9 the hook was told of
    };
    // An empty function means that nothing is known about listeners, and each change is then told,
    // as for a heard counter. With no listener the hook hears once, with the final 3.
    const Case cases[] = {
        {"every change heard when the mode says nothing", {}, {1, 2, 3}},
        {"a quest on counter 9", [](const core::battleField&, int64_t id) { return id == 9; },
         {1, 2, 3}},
        {"no quest hears the link", [](const core::battleField&, int64_t) { return false; }, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        const Path path = chain(4);
        setTile(path[0], wood);
        setTile(path[1], wood);
        setTile(path[2], wildcard);
        setTile(path[3], heal);
        bf->startCountMap.clear();
        std::vector<int64_t> seenOfNine;
        // The hook runs after the counter has changed, so at finds the entry and reads the new
        // value.
        bf->onUpdateStarCountMap = [&seenOfNine](core::battleField& field, int64_t id) {
            if (id == 9) seenOfNine.push_back(field.startCountMap.at(9));
        };
        bf->hearsStarCount = c.hears;
        ASSERT_TRUE(send(move(UserAction::swap, 1, path)));
        EXPECT_EQ(seenOfNine, c.seenOfNine);
        std::map<int64_t, int64_t> link;
        for (const auto& [id, value] : bf->startCountMap)
            if (id >= 3 && id <= 12) link[id] = value;
        // The totals are the same in the three cases; what differs is the number of times the hook
        // is called.
        EXPECT_EQ(link, (std::map<int64_t, int64_t>{{5, 1}, {9, 3}}));
    }
}

TEST_F(operation_link, theBurstLastsFiveSecondsPerFiftyOfTheGauge) {
    struct Case {
        double gauge;
        bool accepted;
        double seconds;
        double left;
    };
    // Full fifties are spent and the rest stays: 120 gives 2 x 5 = 10 seconds and leaves 20. A
    // gauge of 5 or 49 is accepted with a burst of 0 seconds; 4 is too little and is refused.
    const Case cases[] = {
        {150, true, 15, 0}, {120, true, 10, 20}, {49, true, 0, 49},
        {5, true, 0, 5},    {4, false, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        start();
        bf->team1.superChain = c.gauge;
        // Opens the action flags of side 1, so a refusal of the gauge of 4 is due to the gauge and
        // not to a closed flag.
        core::waitAllAction(*bf, 1);
        EXPECT_EQ(send(move(UserAction::actionSwap, 1)), c.accepted);
        EXPECT_DOUBLE_EQ(bf->team1.superChain, c.left);
        EXPECT_EQ(bf->superChain, c.accepted);
        if (!c.accepted) continue;
        EXPECT_DOUBLE_EQ(bf->superSeconds, c.seconds);
        // During a burst the entry for links in the move table is exchanged, so the same kind of
        // move runs other code until the burst ends.
        EXPECT_EQ(swapEntry(), &op::superSwapOp);
        EXPECT_TRUE(bf->team1.actionFlag[1]);  // the link flag is open
        // A second burst is refused while this one runs, even with its flag open.
        bf->team1.superChain = 150;
        // With the gauge full and the flag open again, the running burst is the one reason left to
        // refuse.
        core::openOp(*bf, 1, UserAction::actionSwap);
        EXPECT_FALSE(send(move(UserAction::actionSwap, 1)));
    }
}

TEST_F(operation_link, burstLinksCountEveryTileAndTheEmptyLinkEndsTheBurst) {
    for (const bool countdownAtStart : {true, false}) {
        SCOPED_TRACE(countdownAtStart);
        start(true);
        // When this flag is already set, the start of the burst does not announce the countdown
        // and the first link does. In both cases it is announced once.
        bf->superTimeCounter = !countdownAtStart;
        bf->team1.superChain = 150;
        core::waitAllAction(*bf, 1);
        ASSERT_TRUE(send(move(UserAction::actionSwap, 1)));
        EXPECT_EQ(countOf("superTimeCounter"), countdownAtStart ? 1 : 0);
        // Counter 12 takes the tiles of burst links. Its value is noted first, so the two links of
        // three tiles must add exactly 6.
        const int64_t counted = bf->startCountMap[12];
        for (int link = 0; link < 2; ++link) {
            // The first link takes tiles off the board, so it is painted again to make the second
            // one valid.
            paint(fire);
            // Three bonus tiles weigh 15, which would call the goddess outside a burst. That makes
            // the count of 0 below meaningful.
            for (const battle::conf::Cell& at : chain(3)) setTile(at, fire, true);
            ASSERT_TRUE(send(move(UserAction::swap, 1, chain(3))));
        }
        EXPECT_EQ(bf->startCountMap[12] - counted, 6);
        EXPECT_EQ(countOf("superTimeCounter"), 1);  // at the start or with the first link
        EXPECT_EQ(countOf("hostSkill"), 0);         // burst links never call the goddess
        // Two links of three bonus tiles, each worth 5 hits, add up to 30: the hits are kept over
        // the whole burst.
        EXPECT_EQ(fighter(1).battleHitCnt, 30);

        ASSERT_TRUE(send(move(UserAction::swap, 1)));
        EXPECT_FALSE(bf->superChain);
        // The end of the burst must put the normal link back into the table, or later links would
        // still be handled as burst links.
        EXPECT_EQ(swapEntry(), &op::swapOp);
        EXPECT_TRUE(bf->cacheSwapList.empty());
        EXPECT_EQ(fighter(1).status, ROLE_STATUS::CAN_ACTION);
        EXPECT_TRUE(fighter(1).superConnect);
        EXPECT_FALSE(fighter(2).superConnect);
    }
}

// The empty link that ends a burst takes the player's touch and the panel away before the scene
// hears that the burst is over, in the burst lesson as in any battle.
TEST_F(operation_link, theEndOfABurstClosesTheBoardFirst) {
    for (const bool lesson : {false, true}) {
        SCOPED_TRACE(lesson);
        start();
        bf->guide4RunFlag = lesson;
        bf->team1.superChain = 150;
        core::waitAllAction(*bf, 1);
        ASSERT_TRUE(send(move(UserAction::actionSwap, 1)));
        paint(fire);
        ASSERT_TRUE(send(move(UserAction::swap, 1, chain(3))));
        // Counted after the last link with tiles, so the search below looks only at what the empty
        // link announces.
        const size_t before = allCommands();
        ASSERT_TRUE(send(move(UserAction::swap, 1)));
        std::vector<std::string> closing = kindsSince(before);
        const auto first = std::find(closing.begin(), closing.end(), "swapTouchStatus");
        ASSERT_NE(first, closing.end());
        // At least four commands must follow, because the range compared next reaches four places
        // on from the first.
        ASSERT_GE(closing.end() - first, 4);
        EXPECT_EQ(std::vector<std::string>(first, first + 4),
                  (std::vector<std::string>{"swapTouchStatus", "panelVisable", "afterSuperSwap",
                                            "endSuperSwap"}));
    }
}

TEST_F(operation_link, theBurstLessonLetsThePlayerTryAgain) {
    // Three links of three plain tiles would leave 9 hits. The lesson drops them at the end of the
    // burst, fills the gauge to 150 again and opens the burst flag, so the player can start over.
    start();
    bf->guide4RunFlag = true;
    bf->team1.superChain = 150;
    core::waitAllAction(*bf, 1);
    ASSERT_TRUE(send(move(UserAction::actionSwap, 1)));
    for (int link = 0; link < 3; ++link) {
        paint(fire);
        ASSERT_TRUE(send(move(UserAction::swap, 1, chain(3))));
    }
    ASSERT_TRUE(send(move(UserAction::swap, 1)));
    EXPECT_EQ(fighter(1).battleHitCnt, 0);
    EXPECT_EQ(countOf("guideTips"), 2);
    EXPECT_DOUBLE_EQ(bf->team1.superChain, 150);
    EXPECT_TRUE(bf->team1.actionFlag[battle::conf::code(UserAction::actionSwap)]);
    // The lesson goes on, so its flag stays set and the fighters are not released to act.
    EXPECT_TRUE(bf->guide4RunFlag);
    EXPECT_NE(fighter(1).status, ROLE_STATUS::CAN_ACTION);
}

TEST_F(operation_link, theTutorialLinkGivesPointsUpTo27) {
    struct Case {
        int64_t before;
        size_t tiles;
        int64_t after;
    };
    // Points come in threes: four tiles give 3 and six give 6. The total stops at 27, so 25 and
    // six tiles do not make 31.
    const Case cases[] = {{0, 6, 6}, {0, 4, 3}, {0, 3, 3}, {25, 6, 27}, {27, 4, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.tiles));
        start();
        bf->team1.swapCnt = c.before;
        core::battleAction a = move(UserAction::swap, 1, chain(c.tiles));
        // Called directly and not through the pipeline, so no flag has to be opened and no sender
        // is asked.
        op::guideSwapOp(*bf, 1, a);
        EXPECT_EQ(bf->team1.swapCnt, c.after);
        // The hits follow the tiles and not the points: four tiles give four hits for 3 points,
        // and still four when the points are already at 27.
        EXPECT_EQ(fighter(1).battleHitCnt, static_cast<int64_t>(c.tiles));
    }
}

}  // namespace
