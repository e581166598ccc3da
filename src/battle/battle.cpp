// The render pass and the end test of the fighters' turns; see battle.h.
#include "battle/battle.h"

namespace battle::battle {

void startResume(core::battleField& bf) {
    if (bf.inRender || bf.resuming != nullptr) {
        core::errorHandler("a render pass was started inside another", bf);
        return;
    }
    bf.inRender = true;
    for (int passes = 1;; ++passes) {
        if (passes > maxPasses) {
            core::errorHandler("a render pass made more than " + std::to_string(maxPasses) +
                                   " passes at battle time " + std::to_string(bf.play.time),
                               bf);
            break;
        }
        bool resumedAny = false;
        for (core::team* side : {&bf.team1, &bf.team2}) {
            for (int i = 1; i <= role::slotCount && !bf.error; ++i) {
                core::battleRole* fighter = role::slot(*side, i);
                if (fighter == nullptr) continue;
                if (fighter->co.alive() && core::isDue(bf, *fighter)) {
                    resumedAny = true;
                    core::resumeRole(bf, *fighter);
                }
                // Kept as the rules have it: the end stops the walk of the side being walked
                // only, so side 2's walk still looks at its first fighter after side 1 ended it.
                if (checkBfEnd(bf)) break;
            }
        }
        if (!resumedAny || bf.error) break;
    }
    bf.inRender = false;
    if (bf.error) return;  // the battle stands still

    const double earliest = core::getMinResumeTime(bf);
    if (checkBfEnd(bf)) {
        view::battleEnd(bf.play);
        return;
    }
    view::nextActionDelay(bf.play, earliest >= conf::timeMax ? 0 : earliest - bf.play.time);
    view::getNextAction(bf.play);
}

bool checkBfEnd(const core::battleField& bf) { return bf.status != "running"; }

}  // namespace battle::battle
