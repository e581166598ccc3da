// The computer's link choice and the computer-turn round handler; see battle.h.
#include <array>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/numerial.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/skill.h"
#include "common/template/gamedata.h"
#include "common/template/tableHandle.h"

namespace battle::battle {

namespace {

// The tables the rules read rows of, found by name once per load.
common::template_::gamedata::tableHandle skillTable{"skill"};

using conf::ROLE_STATUS;

bool living(const core::battleRole& fighter) { return fighter.status != ROLE_STATUS::DEAD; }

// The heal tile is worth taking only while someone of the side is hurt.
bool anyoneHurt(const core::battleField& bf, const core::team& side) {
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* fighter = role::slot(side, i))
            if (living(*fighter) && numerial::getHpPercent(bf, *fighter) < 0.7) return true;
    return false;
}

swapLogic::Path positionsOf(const std::vector<swapLogic::pathTile>& tiles) {
    swapLogic::Path path;
    for (const swapLogic::pathTile& tile : tiles) path.push_back({tile.row, tile.col});
    return path;
}

bool linksOfSide2(const std::string& status) {
    return status == "T2SwapEffect" || status == "T2SwapEffectAngle";
}

void endBattle(core::battleField& bf) {
    action::battleEnad(bf);
    view::battleEnd(bf.play);
}

// The first fighter of the side, in slot order, whose first skill can be released now.
core::battleRole* firstCaster(core::battleField& bf, core::team& side, double* spNeed) {
    for (int i = 1; i <= role::slotCount; ++i) {
        core::battleRole* fighter = role::slot(side, i);
        if (fighter == nullptr || fighter->skillList.empty()) continue;
        const canSkill check = checkCanSkill(bf, *fighter, fighter->skillList.front().id);
        if (check.result > 0) {
            *spNeed = check.spNeed;
            return fighter;
        }
    }
    return nullptr;
}

// Releases the fighter's first skill from the round handler, outside the move pipeline: the
// computer's side has no move flags of its own in this cycle.
void releaseSkill(core::battleField& bf, core::battleRole& fighter, double spNeed) {
    const int64_t skillId = fighter.skillList.front().id;
    view::playEffect(bf.play, "effect_12");
    action::changeSp(bf, fighter, -spNeed);
    const common::template_::templateRow* row = skillTable.row(skillId);
    beforeSkillStart(
        bf, fighter, row ? common::template_::data::skill::castFieldsOf(*row).name : std::string());
    view::onSkillActionEffect(bf.play, skillId, fighter.id);
    core::createCo(bf, fighter);
    fighter.status = ROLE_STATUS::SKILL;
    fighter.userControl = core::battleRole::skillRelease{skillId, std::nullopt};
    fighter.resumeTime = bf.play.time;
    startResume(bf);
}

// The board check before a side links: false when the battle ended through it or the side's
// turn went by without a link (no link was possible; the board has been dealt anew).
bool boardAllowsLink(core::battleField& bf) {
    const bool possible = swapLogic::checkMove(bf.board, bf.swapData);
    if (bf.checkBattleEnd) {
        endBattle(bf);
        return false;
    }
    if (!possible) {
        view::updateSwapData(bf.play);
        connectSwap(bf, {}, false);
        return false;
    }
    return true;
}

}  // namespace

double pveAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& path) {
    std::array<double, 7> weight{};  // by tile type 1 to 6
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* fighter = role::slot(side, i))
            if (living(*fighter) && fighter->factions >= conf::NATURE::wind &&
                fighter->factions <= conf::NATURE::wood)
                weight[static_cast<size_t>(fighter->factions)] += 1;
    weight[4] = 3;
    weight[5] = anyoneHurt(bf, side) ? 1 : 0;
    return weightedPathScore(weight, path);
}

double weightedPathScore(const std::array<double, 7>& weight,
                         const std::vector<swapLogic::pathTile>& path) {
    double score = 0;
    for (const swapLogic::pathTile& tile : path) {
        if (tile.type < 1 || tile.type > 6) continue;
        const double factor = (tile.streng ? 5 : 1) + (tile.bomb ? 7 : 0);
        score += weight[static_cast<size_t>(tile.type)] * factor;
    }
    return score;
}

double pvpAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& path) {
    return pveAutoSelectFunc(bf, side, path);
}

core::team& cpuSide(core::battleField& bf) {
    return linksOfSide2(bf.roundStatus) ? *bf.t2 : *bf.t1;
}

double autoSelectFunc(const core::battleField& bf, const std::vector<swapLogic::pathTile>& path) {
    const core::team& side = linksOfSide2(bf.roundStatus) ? *bf.t2 : *bf.t1;
    return pveAutoSelectFunc(bf, side, path);
}

swapLogic::Path getNextCupBestPathForPve(core::battleField& bf) {
    const swapLogic::scoreFunc score = [&bf](const std::vector<swapLogic::pathTile>& path) {
        return autoSelectFunc(bf, path);
    };
    return positionsOf(swapLogic::pvpCpuBestPath(bf.swapData, score, bf.cpuShuffle));
}

void getNextCupBestPath(core::battleField& bf, bool super) {
    const swapLogic::Path path = getNextCupBestPathForPve(bf);
    view::cpuSelectEffect(bf.play, path, super, std::nullopt, std::nullopt);
    if (super)
        view::push(bf.play, view::cmd::onSuperConnectSwap{.list = path});
    else
        view::push(bf.play, view::cmd::connectSwap{.list = path, .super = false});
}

bool connectSwap(core::battleField& bf, const swapLogic::Path& path, bool) {
    const std::string status = bf.roundStatus;
    const int64_t teamId = cpuSide(bf).id;
    core::openOp(bf, teamId, conf::UserAction::swap);
    core::battleAction move;
    move.type = conf::code(conf::UserAction::swap);
    move.teamId = teamId;
    move.list = path;
    if (!core::netValidator(bf, teamId, move, false)) {
        core::closeOp(bf, teamId, conf::UserAction::swap);
        return false;
    }
    // The link's end names every side's link phase "swapEffect"; this cycle tells side 2's
    // apart, so its name is put back.
    if (linksOfSide2(status) && bf.roundStatus == "swapEffect") bf.roundStatus = status;
    return true;
}

void superConnectSwap(core::battleField& bf, const swapLogic::Path& path) {
    core::team& side = cpuSide(bf);
    if (path.empty()) {
        side.inSuperAction = false;
        connectSwap(bf, {}, true);
        return;
    }
    view::push(bf.play, view::cmd::onSuperSwapAction{.list = path});
    if (!connectSwap(bf, path, true)) return;
    // A burst goes on while the side may link again; the computer links once more.
    if (core::isTeamCanOp(bf, side.id, conf::UserAction::swap)) getNextCupBestPath(bf, true);
}

bool enterSuperAction(core::battleField& bf, int64_t id) {
    core::team& side = id == 2 ? bf.team2 : bf.team1;
    if (side.superRound < 9) return false;
    side.superRound = 0;
    side.superAction = false;
    side.inSuperAction = true;
    view::startSuperAction(bf.play, side.id);
    view::setSpBtnStatus(bf.play, false);
    view::swapTouchStatus(bf.play, bf.actionTeam->id, true);
    view::panelVisable(bf.play, bf.actionTeam->id, true);
    view::push(bf.play, view::cmd::updateSuperRoundCnt{
                            .cnt = 9 - side.superRound,
                            .teamId = side.id,
                            .percent = static_cast<double>(side.superRound) / 9});
    if (side.id == 1) core::waitSwap(bf, 1, -1);
    return true;
}

int64_t losingTeamByCount(const core::battleField& bf) {
    struct count {
        int living = 0;
        double hp = 0;
    };
    const auto of = [&bf](const core::team& side) {
        count c;
        for (int i = 1; i <= role::slotCount; ++i)
            if (const core::battleRole* fighter = role::slot(side, i))
                if (living(*fighter)) {
                    ++c.living;
                    c.hp += numerial::getBattleHp(bf, *fighter);
                }
        return c;
    };
    const count one = of(bf.team1);
    const count two = of(bf.team2);
    if (one.living != two.living) return one.living < two.living ? 1 : 2;
    if (one.hp != two.hp) return one.hp < two.hp ? 1 : 2;
    // Kept as the rule has it: with all else equal, the side that has taken less damage loses.
    return bf.teamHurt[0] < bf.teamHurt[1] ? 1 : 2;
}

void pvpEndRoundHandler(core::battleField& bf, const std::string& roundName) {
    if (bf.checkBattleEnd) {
        endBattle(bf);
        return;
    }
    if (roundName == "swapEffect") {
        seriesSameLinkCheck(bf, *bf.t1);
        bf.roundStatus = "T2Skill";
        view::getNextAction(bf.play);
    } else if (roundName == "T2Skill") {
        double spNeed = 0;
        if (core::battleRole* caster = firstCaster(bf, *bf.t2, &spNeed)) {
            releaseSkill(bf, *caster, spNeed);  // the status stays: the next caster follows
            return;
        }
        bf.roundStatus = "T2AutoSwapEffect";
        view::getNextAction(bf.play);
    } else if (roundName == "T2AutoSwapEffect") {
        bf.roundStatus = "T2SwapEffect";
        if (!boardAllowsLink(bf)) return;
        getNextCupBestPath(bf, enterSuperAction(bf, 2));
    } else if (roundName == "T2SwapEffect") {
        bf.roundStatus = "monsterAction";
        seriesSameLinkCheck(bf, *bf.t2);
        view::getNextAction(bf.play);
    } else if (roundName == "monsterAction") {
        if (bf.play.roundNum >= 31) {
            bf.checkTeam = losingTeamByCount(bf);
            endBattle(bf);
            return;
        }
        if (bf.autoFlag) {
            double spNeed = 0;
            if (core::battleRole* caster = firstCaster(bf, *bf.t1, &spNeed)) {
                releaseSkill(bf, *caster, spNeed);
                return;
            }
        }
        if (!boardAllowsLink(bf)) return;
        view::setSpBtnStatus(bf.play, true);
        view::endSuperSwap(bf.play);
        view::collectGold(bf.play);
        if (bf.autoFlag) {
            // Auto play: side 1 plays the computer's own path.
            getNextCupBestPath(bf, false);
            return;
        }
        view::swapTouchStatus(bf.play, bf.actionTeam->id, true);
        view::panelVisable(bf.play, bf.actionTeam->id, true);
        core::waitSwap(bf, bf.t1->id, -1);
    }
}

void manualQuit(core::battleField& bf) {
    bf.checkTeam = 1;
    endBattle(bf);
}

}  // namespace battle::battle
