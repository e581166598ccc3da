/*
 * Brings the battle screen to rest for a test and gives the tests short ways to queue commands,
 * touch the board and read back what was played. SetUp replaces the battle's operation with a
 * recorder, so an accepted move lands in applied and is answered by a queued effect instead of
 * changing the battle. Queued commands go to bf->play and wait there until the walk is started or
 * resumed.
 */
#include "scene/battle/turnsFixture.h"

#include "scene/battle/scene.h"
#include "scene/battle/swap.h"
#include "battle/swapLogic.h"

namespace support {

namespace bscene = battle::scene;
namespace bswap = battle::swap;

void TurnsFixture::SetUp() {
    FightersFixture::SetUp();
    advance(2);  // the board's entrance and the first walk are over
    // Timers left from the entrance would otherwise fire while a test advances the clock.
    bscene::state().timers->cancelAll();
    battle::view::reset(bf->play);
    stage();
    bf->actionRound = true;
    bf->actionTeam = &bf->team1;
    bf->selfTeamId = 1;
    for (battle::swapLogic::swapRow& row : bf->swapData.list) {
        for (battle::swapLogic::cell& cell : row.list) {
            cell.type = 1;
            cell.mark = false;
            cell.ice = false;
            cell.bomb = false;
            cell.streng = false;
        }
    }
    bswap::setData();
    applied.clear();
    bf->operation = [this](battle::core::battleField& b, int64_t teamId,
                           battle::core::battleAction& action) {
        applied.push_back({teamId, action});
        battle::view::push(b.play, battle::view::cmd::playEffect{.effect = "mark_applied"});
        return false;
    };
}

void TurnsFixture::push(battle::view::Payload payload) {
    battle::view::pushAction(bf->play,
                             battle::view::ViewCommand{std::move(payload), std::nullopt, 0});
}

void TurnsFixture::mark(const std::string& name) {
    push(battle::view::cmd::playEffect{.effect = "mark_" + name});
}

std::vector<std::string> TurnsFixture::marks() const {
    std::vector<std::string> out;
    for (const std::string& effect : effects()) {
        if (effect.rfind("mark_", 0) != 0) continue;
        // For "mark_after.x" the dot is at 10, so 10 - 5 = 5 characters give "after". Without a
        // dot the count is huge and substr stops at the string's end.
        out.push_back(effect.substr(5, effect.find('.') - 5));
    }
    return out;
}

void TurnsFixture::touch(const std::string& event, int row, int col, double dx, double dy) {
    const auto tile = bswap::tileAt(row, col);
    // The offset is added before the transform, so it follows the panel's scale.
    const auto world = bswap::state().panel->worldTransform().apply({tile->x + dx, tile->y + dy});
    bswap::onTouch(event, world);
}

bool TurnsFixture::played(const std::string& name) const {
    for (const std::string& effect : effects())
        if (effect.substr(0, effect.find('.')) == name) return true;
    return false;
}

platform::engine::ui::WidgetPtr TurnsFixture::widget(const std::string& path) const {
    auto* node = bscene::state().widget.at(path);
    return node ? node->obj : nullptr;
}

}  // namespace support
