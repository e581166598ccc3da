/*
 * Builds the start record of a test duel and walks the battle's commands without a scene. DuelWalk
 * ties the control hooks to the core calls and sets itself as the battle's startPlay, so a restart
 * the battle asks for comes back into play(). The other functions let the test act as a player and
 * read what was sent.
 */
#include "battle/duelFixture.h"

#include <utility>

#include "platform/host/fake_backend.h"

namespace support {

Json duelStart(int64_t hp) {
    return Json{{"battleRandomQue", startSequence()},
                {"playerA", sideRecord({badgeRecord(1, 2, hp), badgeRecord(2, 3, hp)},
                                       Json::array({Json(), Json()}))},
                {"playerB", sideRecord({badgeRecord(11, 1, hp), badgeRecord(12, 1, hp)})},
                {"roleIdA", playerA},
                {"roleIdB", playerB}};
}

DuelWalk::DuelWalk(std::shared_ptr<battle::core::battleField> bf) : bf_(std::move(bf)) {
    namespace view = battle::view;
    namespace core = battle::core;
    view::ControlHooks hooks;
    hooks.onRenderEnd = [this](view::PlayState&) { core::onRenderEnd(*bf_); };
    hooks.sync = [this](view::PlayState&) { core::sync(*bf_); };
    hooks.loadingEnd = [this](view::PlayState&) { core::loadingFinish(*bf_, {}); };
    hooks.battleEndCallBack = [this](view::PlayState&) { core::battleEndCallBack(*bf_); };
    view::registerControlDuties(driver_, std::move(hooks));
    // Captures `this`, as the hooks do, so the DuelWalk must stay in place as long as the battle
    // may call startPlay.
    bf_->startPlay = [this] { play(); };
}

void DuelWalk::play() {
    // A call made during the walk only sets a flag, and the running loop then starts once more.
    // Several such calls in one pass give one restart, without nesting.
    if (walking_) {
        again_ = true;
        return;
    }
    walking_ = true;
    do {
        again_ = false;
        battle::view::startPlay(bf_->play, driver_);
    } while (again_);
    walking_ = false;
}

Json linkMoveJson(battle::core::battleField& bf) {
    battle::core::battleAction link;
    link.type = battle::conf::code(battle::conf::UserAction::swap);
    link.list = positionsOf(battle::swapLogic::pvpCpuBestPath(bf.swapData, {}, keepOrder));
    Json move = battle::core::actionToJson(link);
    move.erase("teamId");
    return move;
}

std::vector<Json> sentSince(size_t from) {
    std::vector<Json> envelopes;
    const auto& sent = platform::host::fakeBackend().sent;
    for (size_t i = from; i < sent.size(); ++i) envelopes.push_back(Json::parse(sent[i].text));
    return envelopes;
}

std::string lastKind(const battle::core::battleField& bf) {
    const auto round = bf.play.playList.rbegin();
    // The newest round may exist with no commands yet; both cases give an empty text.
    if (round == bf.play.playList.rend() || round->second.empty()) return {};
    return std::string(battle::view::actionOf(round->second.back()));
}

}  // namespace support
