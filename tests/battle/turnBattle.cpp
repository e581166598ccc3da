/*
 * Builds two-member battles for tests and steers them through a small state machine: the
 * end-of-round handler stores the next round status, then asks the view to go on, until the
 * player's turn opens the board for swaps. With turns on, moves made here go out through the
 * battle's sender, and the partner's moves come back through a check and a queue before they are
 * played.
 */
#include "battle/turnBattle.h"

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/coreFixture.h"
#include "common/system/core.h"

namespace support {

namespace core = battle::core;
namespace view = battle::view;
namespace system = common::system::core;
using battle::conf::UserAction;

namespace {

void endHandler(core::battleField& bf, const std::string& status, bool master) {
    // A finished battle is settled before any status is looked at, so no further round step is
    // scheduled.
    if (bf.checkBattleEnd) {
        battle::action::battleEnad(bf);
        view::battleEnd(bf.play);
        return;
    }
    if (status == "startBattle" || status == "monsterAction") {
        bf.roundStatus = status == "startBattle" ? "monsterAction" : "roundEnd";
        view::getNextAction(bf.play);
    } else if (status == "swapEffect") {
        bf.roundStatus = "monsterActionCurrent";
        view::nextActionDelay(bf.play, 0.2);
        view::getNextAction(bf.play);
    } else if (status == "monsterActionCurrent") {
        battle::battle::monsterAction(bf);
    } else {  // "roundEnd": the player's turn
        if (bf.timeCounter) {
            // Odd rounds belong to the master and even ones to the partner: in round 2 the master
            // gets false == false-free comparison false == true, so false, while the partner gets
            // false == false, so true.
            bf.actionRound = (bf.play.roundNum % 2 == 1) == master;
            view::roundActionStart(bf.play, bf.actionRound, 1,
                                   bf.actionRound ? ownTurnSeconds : partnerTurnSeconds,
                                   bf.actionRound ? "tvUI/round1.png" : "tvUI/round2.png");
        } else {
            bf.actionRound = true;
        }
        view::swapTouchStatus(bf.play, 1, true);
        view::syncEvent(bf.play);
    }
}

}  // namespace

std::shared_ptr<core::battleField> turnBattle(bool master, bool turns, int64_t monsterHp) {
    auto bf = makeBattle(sideOf({badgeMember(1, 1, 3000), badgeMember(2, 2, 3000)}),
                         sideOf({monsterMember(2, monsterHp), monsterMember(3, monsterHp)}));
    // A failed build is handed back as null, so callers must check the result.
    if (!bf) return bf;
    bf->isMaster = master;
    bf->timeCounter = turns;
    // Only the flag is captured; the battle comes in as an argument, so the handler holds no
    // shared pointer to its own owner.
    bf->endRoundHandler = [master](core::battleField& b, const std::string& status) {
        endHandler(b, status, master);
    };
    bf->battleEndCallBack = [](core::battleField& b) {
        if (b.status == "victory")
            view::missionCompleted(b.play);
        else
            view::missionFailed(b.play);
    };
    bf->leaveSceneCallBack = [](core::battleField& b) {
        system::encryptCall("endTurnBattle",
                            Json{{"status", b.status}, {"round", b.play.roundNum}});
    };
    if (turns)
        bf->netSender = [](core::battleField&, int64_t, core::battleAction& move) {
            system::call("sendCoupePveAction", core::actionToJson(move));
            return true;
        };
    return bf;
}

void receiveMove(TurnClient& client, int64_t partnerId, const std::vector<Json>& args) {
    if (args.size() < 2 || !args[0].is_number_integer()) {
        ++client.refused;
        return;
    }
    const int64_t from = args[0].get<int64_t>();
    // Checked before decoding, so an echo is neither played twice nor counted as refused.
    if (from == client.charId) return;  // our own move, applied when it was made
    std::optional<core::battleAction> move = core::decodeAction(args[1]);
    if (from != partnerId || !move) {
        ++client.refused;
        return;
    }
    // The team is set here, whatever the received move says.
    move->teamId = 1;
    core::battleField& bf = *client.bf;
    // Messages skip the queue and go straight to the validator, even while a move is playing.
    if (move->type == battle::conf::code(UserAction::message)) {
        core::netValidator(bf, 1, *move, true);
        return;
    }
    bf.netActionQueue.push(*move);
    // A move that comes while the scene is not waiting stays in the queue and is counted;
    // otherwise play starts at once if the queue check passes.
    if (!client.scene->waitFlag()) ++client.queued;
    if (client.scene->waitFlag() && core::checkNetAction(bf) && bf.startPlay) bf.startPlay();
}

SceneStandIn::Hooks linkingPlayer(double seconds) {
    // The delayed call keeps a reference to the scene, which must still exist when it runs.
    return {.localPlayer = [seconds](SceneStandIn& scene, const view::ViewCommand&) {
        scene.later(seconds, [&scene] { scene.submit(linkMove(scene.bf(), 1)); });
    }};
}

}  // namespace support
