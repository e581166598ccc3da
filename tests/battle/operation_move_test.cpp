// The other moves: the decoder of moves from outside, the reasons of refusals, skills with the
// board position they may ask for, the chosen opponent and the revival paid through the battle's
// purse.
#include <gtest/gtest.h>

#include <functional>

#include "battle/operation.h"
#include "battle/ruleFixture.h"
#include "battle/validator.h"
#include "platform/engine/console.h"
#include "support/battle_player.h"

namespace core = battle::core;
using battle::conf::ROLE_STATUS;
using battle::conf::UserAction;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

class operation_move : public support::RuleFixture {
protected:
    void start() {
        bf = battleOf(sideOf({badgeMember(1, 1, 1000), badgeMember(2, 2, 1000)}),
                      sideOf({monsterMember(1, 1000), monsterMember(2, 1000)}));
        core::waitAllAction(*bf, 1);
    }
    bool send(const Json& move) { return core::netValidator(*bf, 1, move, true); }
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    core::battleRole& monster(int slot) { return *battle::role::slot(bf->team2, slot); }
    static Json kind(UserAction a) { return Json{{"type", battle::conf::code(a)}, {"teamId", 1}}; }
    static Json with(Json move, const char* field, Json value) {
        move[field] = std::move(value);
        return move;
    }
    std::shared_ptr<core::battleField> bf;
};

TEST_F(operation_move, movesFromOutsideAreDecodedFirst) {
    const Json swap = kind(UserAction::swap);
    struct Case {
        const char* name;
        Json move;
    };
    const Case refused[] = {
        {"not an object", Json::array({1})},
        {"no kind", Json{{"teamId", 1}}},
        {"an unknown kind code", with(swap, "type", 42)},
        {"a kind that is text", with(swap, "type", "1")},
        {"a path that is no list", with(swap, "list", "1,1")},
        {"a path of pairs", with(swap, "list", Json::array({Json::array({1, 1})}))},
        {"a path with half a column",
         with(swap, "list", Json::array({Json{{"row", 1}, {"col", 1.5}}}))},
        {"a path entry without its row", with(swap, "list", Json::array({Json{{"col", 1}}}))},
        {"a position off the board",
         with(kind(UserAction::selectSwap), "pos", Json{{"row", 2}, {"col", 1}})},
        {"a position of text", with(kind(UserAction::selectSwap), "pos", "4,4")},
        {"a target id that is not whole", with(kind(UserAction::target), "id", 1.5)},
        {"a fighter id of text", with(kind(UserAction::skill), "roleId", "1")},
        {"a side that is not whole", with(swap, "teamId", 0.5)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(core::decodeAction(c.move, &why));
        EXPECT_FALSE(why.empty());
    }

    core::battleAction link;
    link.type = battle::conf::code(UserAction::swap);
    link.teamId = 2;
    link.list = {{1, 1}, {1, 2}, {1, 3}};
    const std::optional<core::battleAction> back = core::decodeAction(core::actionToJson(link));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->list, link.list);
    EXPECT_EQ(back->teamId, 2);
    const std::optional<core::battleAction> aimed = core::decodeAction(
        with(with(kind(UserAction::selectSwap), "pos", Json{{"row", 2}, {"col", 2}}), "x", 1));
    ASSERT_TRUE(aimed && aimed->pos);
    EXPECT_EQ(*aimed->pos, (battle::conf::Cell{2, 2}));
}

TEST_F(operation_move, anUndecodableMoveReachesNoSenderAndLogsOneLine) {
    start();
    int sends = 0;
    bf->netSender = [&](core::battleField&, int64_t, core::battleAction&) { return ++sends, true; };
    const size_t commands = support::commandCount(*bf);
    platform::engine::CapturedLines out;
    EXPECT_FALSE(core::netValidator(*bf, 1, with(kind(UserAction::swap), "type", 9), false));
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(support::commandCount(*bf), commands);
    ASSERT_EQ(out.lines().size(), 1u);
    EXPECT_NE(out.lines()[0].find("refused move"), std::string::npos);
}

TEST_F(operation_move, skillMoves) {
    start();
    fighter(1).power = 100;
    fighter(2).power = 100;
    // The player-skill buttons name no fighter.
    EXPECT_FALSE(send(with(kind(UserAction::skill), "main", true)));
    // A selectSwap with no skill waiting is refused even with its flag open.
    core::openOp(*bf, 1, UserAction::selectSwap);
    EXPECT_FALSE(send(kind(UserAction::selectSwap)));

    fighter(2).skillList.front().id = 107;  // aimed at a board position
    core::waitAllAction(*bf, 1);
    ASSERT_TRUE(send(with(kind(UserAction::skill), "roleId", 2)));
    EXPECT_EQ(support::countOfKind(*bf, "selectSwapPos"), 1);
    ASSERT_TRUE(bf->team1.selectSwapPos);
    EXPECT_EQ(bf->team1.selectSwapPos->roleId, 2);
    EXPECT_DOUBLE_EQ(fighter(2).power, 100);  // nothing is cast yet
    ASSERT_TRUE(send(kind(UserAction::selectSwap)));
    EXPECT_FALSE(bf->team1.selectSwapPos);
    ASSERT_TRUE(fighter(2).userControl);
    EXPECT_EQ(fighter(2).userControl->parm, (battle::conf::Cell{4, 4}));  // no position given
    EXPECT_DOUBLE_EQ(fighter(2).power, 0);

    core::waitAllAction(*bf, 1);
    ASSERT_TRUE(send(with(kind(UserAction::skill), "roleId", 1)));  // cast at once
    EXPECT_EQ(fighter(1).status, ROLE_STATUS::SKILL);
    EXPECT_EQ(support::countOfKind(*bf, "selectSwapPos"), 1);
}

TEST_F(operation_move, aRefusalSaysWhyAndTheLogLineCarriesIt) {
    struct Case {
        const char* name;
        std::function<void(core::battleField&)> arrange;
        Json move;
        const char* why;  // the start of the reason
    };
    const auto nothing = [](core::battleField&) {};
    const Case cases[] = {
        {"a player-skill button", nothing, with(kind(UserAction::skill), "main", true),
         "the move names no fighter"},
        {"a skill of a dead fighter",
         [](core::battleField& b) { b.roleMap.at(1)->status = ROLE_STATUS::DEAD; },
         with(kind(UserAction::skill), "roleId", 1), "side 1 has no standing fighter 1"},
        {"a skill without its SP", [](core::battleField& b) { b.roleMap.at(1)->power = 0; },
         with(kind(UserAction::skill), "roleId", 1), "fighter 1 cannot release skill "},
        {"a board position nobody asked for", nothing, kind(UserAction::selectSwap),
         "no skill waits for a board position"},
        {"a burst on a low gauge", [](core::battleField& b) { b.team1.superChain = 4; },
         kind(UserAction::actionSwap), "side 1's burst gauge holds 4, below the 5 a burst needs"},
        {"a burst inside a burst", [](core::battleField& b) { b.superChain = true; },
         kind(UserAction::actionSwap), "a burst is running"},
        {"a target while the side's moves are closed",
         [](core::battleField& b) { core::closeAllAction(b, 1); },
         with(kind(UserAction::target), "id", 1), "side 1 may not make a target move now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.arrange(*bf);
        const std::optional<core::battleAction> move = core::decodeAction(c.move);
        ASSERT_TRUE(move);
        const core::Refusal refused = core::refusal(*bf, 1, *move);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->rfind(c.why, 0), 0u) << *refused;
        platform::engine::CapturedLines out;
        EXPECT_FALSE(send(c.move));
        ASSERT_FALSE(out.lines().empty());
        EXPECT_NE(out.lines()[0].find(": " + *refused), std::string::npos) << out.lines()[0];
    }
}

TEST_F(operation_move, targetMoves) {
    start();
    const int64_t first = monster(1).id;
    const int64_t second = monster(2).id;
    monster(2).status = ROLE_STATUS::DEAD;
    const Json target = kind(UserAction::target);
    ASSERT_TRUE(send(with(target, "id", first)));
    EXPECT_EQ(bf->team1.attackTarget, first);
    ASSERT_TRUE(send(with(target, "id", first)));  // the same twice clears
    EXPECT_EQ(bf->team1.attackTarget, 0);
    ASSERT_TRUE(send(with(target, "id", first)));
    ASSERT_TRUE(send(with(target, "id", second)));  // a dead one passes and leaves none
    EXPECT_EQ(bf->team1.attackTarget, 0);
    EXPECT_FALSE(send(with(target, "id", 2)));  // an own fighter
    EXPECT_FALSE(send(target));                 // no id
    EXPECT_TRUE(bf->team1.actionFlag[battle::conf::code(UserAction::target)]);
}

TEST_F(operation_move, theRevivalIsPaidFromThePurse) {
    struct Case {
        const char* name;
        int64_t couponPrice;
        int64_t coupons, diamonds;
        bool everyoneDead;
        bool revived;
        battle::core::battlePay paid;
    };
    const Case cases[] = {
        {"a coupon first", 1, 1, 600, true, true, {1, 0, 0}},
        {"no coupon and too few diamonds", 1, 0, 499, true, false, {0, 0, 0}},
        {"coupons not taken: 500 diamonds", -1, 5, 500, true, true, {0, 500, 0}},
        {"a fighter still stands", 1, 1, 600, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        revivalCoupons = c.couponPrice;
        start();
        int64_t coupons = c.coupons, diamonds = c.diamonds;
        bf->wallet = support::purseOver(coupons, diamonds);
        fighter(1).status = ROLE_STATUS::DEAD;
        if (c.everyoneDead) fighter(2).status = ROLE_STATUS::DEAD;
        EXPECT_EQ(send(kind(UserAction::reborn)), c.revived);
        EXPECT_EQ(bf->pay.coupons, c.paid.coupons);
        EXPECT_EQ(bf->pay.diamonds, c.paid.diamonds);
        EXPECT_EQ(coupons, c.coupons - c.paid.coupons);
        EXPECT_EQ(diamonds, c.diamonds - c.paid.diamonds);
        EXPECT_EQ(fighter(1).status == ROLE_STATUS::DEAD, !c.revived);
    }
}

}  // namespace

// The battle server reads the clients' plain move texts straight into moves; every other text
// goes through the JSON reader and the decoder. Whatever the plain reader takes must decode to
// exactly what the general way gives, and a text it leaves must be left whole to the general way.
TEST(core_plainMoveText, readsWhatTheGeneralWayReadsAndLeavesTheRestToIt) {
    constexpr size_t kMaxPath = 3;
    struct Case {
        const char* text;
        bool plain;  // read by the plain reader
    };
    const Case cases[] = {
        {R"({"type":7,"teamId":1})", true},
        {R"({"type":1,"teamId":1,"list":[],"noEffect":false})", true},
        {R"({"type":1,"teamId":2,"list":[{"row":1,"col":3},{"row":2,"col":3}],"noEffect":true})",
         true},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":1},{"row":1,"col":2},{"row":1,"col":3}]})",
         true},
        {R"({"type":2,"teamId":1,"roleId":12,"main":true})", true},
        {R"({"type":4,"teamId":null,"id":-5})", true},
        {R"({"type":8,"teamId":1,"pos":{"row":2,"col":2}})", true},
        {R"({"type":6,"teamId":1,"charId":9,"charName":"Lin","content":"hi there!"})", true},
        {R"({"type":1,"list":null,"pos":null,"roleId":null})", true},
        {R"({"teamId":1,"type":5})", true},
        // Cells past one digit, or below 0, are read the long way and give the same.
        {R"({"type":1,"list":[{"row":12,"col":3},{"row":-1,"col":10}],"noEffect":false})", true},
        {R"({"type":6,"content":"x","charName":"y","charId":3,"teamId":2})", true},
        // Left to the general way, which reads some of them and refuses the others.
        {R"({"type": 7})", false},
        {R"({"type":7.0,"teamId":1})", false},
        {R"({"type":7,"teamId":1,"extra":1})", false},
        {R"({"types":7})", false},
        {R"({"type":7,"team":1})", false},
        {R"({"type":1,"list":[{"row":1,"col":3x}]})", false},
        {R"({"type":1,"list":[{"row":1,"col":3})", false},
        {R"({"type":7,"type":1})", false},
        {R"({"type":6,"content":"a\nb"})", false},
        {"{\"type\":6,\"content\":\"\xe4\xbd\xa0\xe5\xa5\xbd\"}", false},
        {R"({"type":1,"list":[{"col":3,"row":1}]})", false},
        {R"({"type":1,"list":[{"row":1,"col":1},{"row":1,"col":2},{"row":1,"col":3},{"row":1,"col":4}]})",
         false},
        {R"({"type":1,"list":[{"row":1,"col":1},]})", false},
        {R"({"type":8,"pos":{"row":40,"col":2}})", false},
        {R"({"type":7} )", false},
        {R"({"type":99,"teamId":1})", false},
        {R"({"teamId":1})", false},
        {R"({"type":4,"id":1234567890123456})", false},
        {R"({"type":4,"id":01})", false},
        {R"({"type":2,"main":1})", false},
        {R"({"type":4,"id":-})", false},
        {R"({})", false},
        {R"([7])", false},
        {"", false},
        // The one-step forms (a one-digit code and side leading, one-digit cells, one-digit
        // numbers) and the texts just beside them.
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2},{"row":1,"col":12}]})", true},
        {R"({"type":1,"teamId":12,"list":[{"row":12,"col":1},{"row":1,"col":2}]})", true},
        {R"({"type":4,"teamId":1,"id":9})", true},
        {R"({"type":7,"teamId":1,"type":2})", false},
        {R"({"type":7,"teamId":1,"teamId":2})", false},
        {R"({"type":7,"teamId":1,})", false},
        {R"({"type":7,"teamId":1 })", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}x]})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2},{"row":9,"col":0}]})", true},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":1},{"row":1,"col":2},{"row":1,"col":3}]})",
         true},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":1},{"row":1,"col":2},{"row":1,"col":3},{"row":1,"col":4}]})",
         false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2},{"row":/,"col":2}]})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2},{"row":1,"col"::}]})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2},{"rov":1,"col":2}]})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2},{"row":1,"cel":2}]})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2},{"row":1,"col":2)]})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2},]})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}])", false},
        {R"({"type":4,"teamId":1,"id":9.5})", false},
        {R"({"type":4,"teamId":1,"id":9)", false},
        // The swap's whole rest read at once (a path, then the flag or the record's end), and
        // the texts beside it, which the field reading takes or refuses.
        {R"({"type":1,"teamId":1,"list":[],"noEffect":true})", true},
        {R"({"type":1,"teamId":1,"list":[]})", true},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}],"noEffect":true,"pos":null})", true},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}],"main":true,"noEffect":true})", true},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}],"noEffect":false,"list":[]})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}],"noEffect":fals})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}],"noEffect":tru})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}],"noEffect":false}})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}],"noEffect":true )", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}],"noEffort":true})", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}]})", true},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2}])", false},
        {R"({"type":1,"teamId":1,"list":[{"row":1,"col":2},{"row":1,"col":3}]x)", false},
        {R"({"type":0,"teamId":1,"list":[{"row":1,"col":2}]})", false},
        {R"({"type":9,"teamId":1,"list":[],"noEffect":false})", false},
    };
    platform::ReadLimits limits;
    limits.maxListLength = kMaxPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<core::battleAction> plain = core::decodePlainActionText(c.text, kMaxPath);
        EXPECT_EQ(plain.has_value(), c.plain);
        if (!plain) continue;
        std::string error;
        const std::optional<Json> read = platform::readJson(c.text, error, limits);
        ASSERT_TRUE(read) << error;
        const std::optional<core::battleAction> general = core::decodeAction(*read);
        ASSERT_TRUE(general);
        EXPECT_EQ(plain->type, general->type);
        EXPECT_EQ(plain->teamId, general->teamId);
        EXPECT_EQ(plain->list, general->list);
        EXPECT_EQ(plain->noEffect, general->noEffect);
        EXPECT_EQ(plain->roleId, general->roleId);
        EXPECT_EQ(plain->main, general->main);
        EXPECT_EQ(plain->id, general->id);
        EXPECT_EQ(plain->pos, general->pos);
        EXPECT_EQ(plain->charId, general->charId);
        EXPECT_EQ(plain->charName, general->charName);
        EXPECT_EQ(plain->content, general->content);
    }
}
