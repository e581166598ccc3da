// The operations of the player moves; see operation.h.
#include "battle/operation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/buff.h"
#include "battle/validator.h"
#include "battle/view.h"
#include "common/template/data/skill.h"
#include "common/template/gamedata.h"

namespace battle::operation {

namespace {

using conf::UserAction;
using tileList = battle::tileList;

core::MoveEffect& swapEntry(core::battleField& bf) {
    return bf.moveList[static_cast<size_t>(conf::code(UserAction::swap))].effect;
}

// Removes the linked tiles from the board: the removed tiles, and the star counters of their
// elements (counter type + 6 per tile, type + 2 once per linked element; counter 12 per tile in
// a burst).
tileList removeLinked(core::battleField& bf, const swapLogic::Path& path, bool burst) {
    if (path.empty()) return {};
    swapLogic::swapResult result = swapLogic::swapAction(bf.board, bf.swapData, path, false);
    if (result.outcome != swapLogic::swapOutcome::removed) return {};
    // The tiles of each element, counted with no branch on a tile's type (a link's types follow
    // no pattern a predictor learns): any other type goes to the unused slot 0. The elements
    // linked are then taken from a mask in rising order, mostly one, rather than by a test of
    // each of the four.
    std::array<int64_t, 5> perType{};
    for (const swapLogic::typeEntry& tile : result.types) {
        const bool element = static_cast<unsigned>(tile.type) - 1U < 4U;
        ++perType[element ? static_cast<size_t>(tile.type) : 0];
    }
    unsigned linked = 0;
    for (unsigned type = 1; type <= 4; ++type)
        linked |= static_cast<unsigned>(perType[type] > 0) << type;
    const auto tiles = static_cast<int64_t>(result.types.size());
    // A quest that counts one of these counters is judged at each tile, as the tiles go; when no
    // quest hears any of them, each counter takes its whole number at once.
    const auto heard = [&bf](int64_t id) {
        return !bf.hearsStarCount || bf.hearsStarCount(bf, id);
    };
    // The link's counters by id: type + 6 and type + 2 of each linked element, 12 in a burst.
    // When the mode's word of heard counters holds none of them, no add of this link reaches the
    // hook, tile by tile or at once, and the hook is not asked.
    uint64_t counters = (uint64_t{linked} << 6) | (uint64_t{linked} << 2);
    if (burst && tiles > 0) counters |= uint64_t{1} << 12;
    const bool wordHearsNone =
        bf.heardStarCounters != nullptr && (counters & *bf.heardStarCounters) == 0;
    bool anyHeard = false;
    if (bf.onUpdateStarCountMap && !wordHearsNone) {
        for (unsigned left = linked; left != 0 && !anyHeard; left &= left - 1) {
            const int type = std::countr_zero(left);
            anyHeard = heard(type + 6) || heard(type + 2);
        }
        if (burst && tiles > 0 && !anyHeard) anyHeard = heard(12);
    }
    if (anyHeard) {
        for (const swapLogic::typeEntry& tile : result.types) {
            if (tile.type >= 1 && tile.type <= 4) core::addStarCountMap(bf, tile.type + 6, 1);
            if (burst) core::addStarCountMap(bf, 12, 1);
        }
    } else {
        for (unsigned left = linked; left != 0; left &= left - 1) {
            const int type = std::countr_zero(left);
            const int64_t count = perType[static_cast<size_t>(type)];
            core::addStarCountMap(bf, type + 6, static_cast<double>(count));
        }
        if (burst && tiles > 0) core::addStarCountMap(bf, 12, static_cast<double>(tiles));
    }
    for (unsigned left = linked; left != 0; left &= left - 1)
        core::addStarCountMap(bf, std::countr_zero(left) + 2, 1);
    return std::move(result.types);
}

// Empties the turn's links; their lists go back to the board for the next removals.
void clearLinks(core::battleField& bf) {
    for (tileList& link : bf.cacheSwapList) bf.swapData._typesSpare.push_back(std::move(link));
    bf.cacheSwapList.clear();
}

void hideBoard(core::battleField& bf, const core::team& side, int64_t links) {
    view::afterSuperSwap(bf.play, links);
    view::endSuperSwap(bf.play);
    view::swapTouchStatus(bf.play, side.id, false);
    view::panelVisable(bf.play, side.id, false);
}

// The end of a burst closes the board before the scene is told the burst is over: the player's
// touch and the panel go first, the burst's own closing commands after them.
void hideBoardAfterBurst(core::battleField& bf, const core::team& side, int64_t links) {
    view::swapTouchStatus(bf.play, side.id, false);
    view::panelVisable(bf.play, side.id, false);
    view::afterSuperSwap(bf.play, links);
    view::endSuperSwap(bf.play);
}

// The burst lesson's tip; the texts are the lesson's own.
Json lessonTip(const char* text, bool closePlay) {
    return Json{{"tips", text},
                {"closePlay", closePlay},
                {"noClick", true},
                {"pos", Json{{"bottom", 100}, {"left", 39}}},
                {"pointType", conf::guidePointType::none},
                {"parms",
                 Json{{"pointPos", Json{{"roate", 180}, {"offset", Json{{"x", 0}, {"y", 120}}}}}}}};
}

void giveTurn(core::battleRole& fighter, double& t, bool superChain) {
    fighter.status = conf::ROLE_STATUS::CAN_ACTION;
    fighter.resumeTime = t;
    fighter.superChain = superChain;
    fighter.superConnect = superChain;
    t += 0.05;
}

void checkSideBuffs(core::battleField& bf, core::team& side) {
    for (int i = 1; i <= role::slotCount; ++i)
        if (core::battleRole* fighter = role::slot(side, i))
            if (fighter->status != conf::ROLE_STATUS::DEAD) battle::checkBuff(bf, *fighter);
}

}  // namespace

bool swapOp(core::battleField& bf, int64_t teamId, const core::battleAction& action) {
    core::team& side = core::teamOf(bf, teamId);
    core::closeAllAction(bf, teamId);
    tileList removed = removeLinked(bf, action.list, false);
    const bool linked = !removed.empty();
    // The link goes into the turn's record and is read from there (no copy).
    if (linked) bf.cacheSwapList.push_back(std::move(removed));
    const tileList& tiles = linked ? bf.cacheSwapList.back() : removed;
    if (linked) battle::applySwapEffect(bf, tiles, side);
    side.isSuperChain = false;
    if (!action.list.empty()) view::startMoveEffect(bf.play, side.id, std::nullopt);
    if (battle::linkCallsHostSkill(bf, tiles, side)) {
        view::stopRoundTimeCount(bf.play);
        battle::hostSkill(bf, side);
    }
    clearLinks(bf);
    hideBoard(bf, side, -1);
    onSwapEnd(bf, side, side.id == 1, false);
    return false;
}

void onSwapEnd(core::battleField& bf, core::team& side, bool newRound, bool superChain) {
    core::closeAllAction(bf, side.id);
    if (newRound) battle::startNewPveRound(bf);
    bf.roundStatus = "swapEffect";
    double t = bf.play.time;
    for (int i = 1; i <= role::slotCount; ++i) {
        core::battleRole* fighter = role::slot(side, i);
        if (fighter == nullptr) continue;
        if (fighter->status != conf::ROLE_STATUS::DEAD && fighter->battleHitCnt > 0)
            giveTurn(*fighter, t, superChain);
        else
            fighter->superChain = false;
    }
    checkSideBuffs(bf, side);
    view::stopRoundTimeCount(bf.play);
    view::getNextAction(bf.play);
}

bool actionSwapOp(core::battleField& bf, int64_t teamId, const core::battleAction&) {
    core::team& side = core::teamOf(bf, teamId);
    core::closeAllAction(bf, teamId);
    const double gauge = side.superChain;
    bf.superSeconds = std::floor(gauge / 50) * 5;
    side.superChain = std::fmod(gauge, 50);
    view::updateSuperChainCount(bf.play, side.id, side.superChain);
    core::openOp(bf, teamId, UserAction::swap);
    bf.cacheSwapList.clear();
    bf.superChain = true;
    side.isSuperChain = true;
    bf.superChainHurt = 0;
    swapEntry(bf) = superSwapOp;
    view::startSuperAction(bf.play, side.id);
    core::addStarCountMap(bf, 11, 1);
    const bool own = side.id == bf.selfTeamId;
    const double seconds = bf.superSeconds + (own ? 0 : conf::pkExtend);
    if (bf.timeCounter)
        view::roundActionStart(bf.play, bf.actionTeam->id == bf.selfTeamId, bf.actionTeam->id,
                               seconds);
    if (!bf.superTimeCounter) view::superTimeCounter(bf.play, side.id, bf.superSeconds);
    core::waitSwap(bf, teamId, -1);
    return false;
}

bool superSwapOp(core::battleField& bf, int64_t teamId, const core::battleAction& action) {
    core::team& side = core::teamOf(bf, teamId);
    core::closeAllAction(bf, teamId);
    const bool linked = !action.list.empty();
    tileList tiles = removeLinked(bf, action.list, true);
    if (linked) view::startSuperMoveEffect(bf.play, side.id);
    if (!tiles.empty()) {
        battle::applySwapEffect(bf, tiles, side);
        bf.cacheSwapList.push_back(std::move(tiles));
    }
    if (bf.cacheSwapList.size() == 1 && bf.superTimeCounter && linked)
        view::superTimeCounter(bf.play, side.id, bf.superSeconds);
    if (linked) {
        view::swapTouchStatus(bf.play, side.id, true);
        core::waitSwap(bf, teamId, -1);
        return false;
    }
    // The countdown ran out: the burst ends.
    bf.superChain = false;
    const auto links = static_cast<int64_t>(bf.cacheSwapList.size());
    if (bf.guide4RunFlag && links < 5) {
        for (int i = 1; i <= role::slotCount; ++i)
            if (core::battleRole* fighter = role::slot(side, i)) fighter->battleHitCnt = 0;
        hideBoardAfterBurst(bf, side, links);
        bf.cacheSwapList.clear();
        view::guideTips(bf.play, lessonTip("爆发很强，但连线太慢了", true));
        view::guideTips(bf.play, lessonTip("再试一次，至少连出5次", false));
        action::changeSuperChainCount(bf, bf.team1, conf::superChainMax);
        core::openOp(bf, 1, UserAction::actionSwap);
        view::swapCntManual(bf.play);
        view::swapTouchStatus(bf.play, side.id, true);
        view::panelVisable(bf.play, side.id, true);
        return false;
    }
    bf.guide4RunFlag = false;
    hideBoardAfterBurst(bf, side, links);
    onSwapEnd(bf, side, side.id == 1, true);
    clearLinks(bf);
    swapEntry(bf) = swapOp;
    return false;
}

bool skillOp(core::battleField& bf, int64_t teamId, const core::battleAction& action) {
    core::team& side = core::teamOf(bf, teamId);
    core::closeAllAction(bf, teamId);
    core::battleRole* fighter = nullptr;
    for (int i = 1; i <= role::slotCount; ++i)
        if (core::battleRole* member = role::slot(side, i))
            if (action.roleId && member->id == *action.roleId &&
                member->status != conf::ROLE_STATUS::DEAD)
                fighter = member;
    if (fighter == nullptr || fighter->skillList.empty()) return false;  // the check refuses it
    const int64_t skillId = fighter->skillList.front().id;
    const common::template_::templateRow* row = common::template_::gamedata::row("skill", skillId);
    const std::string propName = row ? row->text("propName") : std::string();
    if (common::template_::data::skill::needsChosenCell(propName)) {
        view::selectSwapPos(bf.play, side.id, propName, buff::rowJson(*row));
        core::openOp(bf, teamId, UserAction::selectSwap);
        side.selectSwapPos = role::pendingCell{fighter->id, skillId};
        return false;
    }
    battle::skillAction(bf, fighter->id, skillId, std::nullopt);
    return false;
}

bool selectSwapOp(core::battleField& bf, int64_t teamId, const core::battleAction& action) {
    core::team& side = core::teamOf(bf, teamId);
    core::closeAllAction(bf, teamId);
    view::endSelectSwapPos(bf.play);
    const std::optional<role::pendingCell> request = side.selectSwapPos;
    side.selectSwapPos.reset();
    if (!request) return false;
    // No position (the turn timer ran out, or an automatic player chose): the board's middle.
    battle::skillAction(bf, request->roleId, request->skillId,
                        action.pos.value_or(conf::Cell{4, 4}));
    return false;
}

bool endOp(core::battleField&, int64_t, const core::battleAction&) { return false; }

bool targetOp(core::battleField& bf, int64_t teamId, const core::battleAction& action) {
    core::team& own = teamId == 2 ? bf.team2 : bf.team1;
    const core::team& other = teamId == 2 ? bf.team1 : bf.team2;
    const int64_t id = action.id.value_or(0);
    if (own.attackTarget == id) {
        own.attackTarget = 0;
    } else {
        own.attackTarget = 0;
        for (int i = 1; i <= role::slotCount; ++i)
            if (const core::battleRole* member = role::slot(other, i))
                if (member->id == id && member->status != conf::ROLE_STATUS::DEAD)
                    own.attackTarget = id;
    }
    view::selectTarget(bf.play, own.id, own.attackTarget);
    core::waitSetFunc(bf);
    return false;
}

bool rebornOp(core::battleField& bf, int64_t, const core::battleAction&) {
    if (!validator::payRevival(bf)) return false;
    swapLogic::reSetData(bf.board, bf.swapData);
    battle::reborn(bf);
    return false;
}

bool messageOp(core::battleField& bf, int64_t, const core::battleAction& action) {
    if (bf.onMessage) bf.onMessage(bf, action);
    return false;
}

bool guideSwapOp(core::battleField& bf, int64_t teamId, const core::battleAction& action) {
    core::team& side = core::teamOf(bf, teamId);
    core::closeAllAction(bf, teamId);
    const tileList tiles = removeLinked(bf, action.list, false);
    if (!tiles.empty()) {
        bf.cacheSwapList.push_back(tiles);
        battle::applySwapEffect(bf, tiles, side);
    }
    const auto count = static_cast<int64_t>(tiles.size());
    const int64_t points = count >= 6 ? 6 : count >= 3 ? 3 : 0;
    const int64_t before = side.swapCnt;
    side.swapCnt = std::min<int64_t>(side.swapCnt + points, conf::MaxPoint * 3);
    view::setSwapCnt(bf.play, side.id, side.swapCnt, side.swapCnt - before);
    if (!action.list.empty()) view::startMoveEffect(bf.play, side.id, std::nullopt);
    bf.cacheSwapList.clear();
    hideBoard(bf, side, -1);
    view::getNextAction(bf.play);
    return false;
}

void onGuideSwapEnd(core::battleField& bf, core::team& side, bool) {
    core::closeOp(bf, side.id, UserAction::swap);
    core::closeOp(bf, side.id, UserAction::skill);
    battle::startNewPveRound(bf);
    bf.roundStatus = "swapEffect";
    double t = bf.play.time;
    for (const bool withHits : {true, false})
        for (int i = 1; i <= role::slotCount; ++i) {
            core::battleRole* fighter = role::slot(side, i);
            if (fighter == nullptr || fighter->status == conf::ROLE_STATUS::DEAD) continue;
            if ((fighter->battleHitCnt > 0) == withHits) giveTurn(*fighter, t, false);
        }
    checkSideBuffs(bf, side);
    view::stopRoundTimeCount(bf.play);
    view::getNextAction(bf.play);
}

}  // namespace battle::operation
