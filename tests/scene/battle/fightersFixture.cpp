/*
 * Brings a battle on screen to the point where its entrance is over, then lets tests build its
 * fighters and look them up. SetUp shows the battle, trims the play list and notes how many walks
 * have begun; stage is a separate step that needs that screen. The lookups read the shared scene
 * state at each call, and an empty slot gives null, 0 or an empty string instead of failing.
 */
#include "scene/battle/fightersFixture.h"

#include "battle/role.h"
#include "scene/battle/scene.h"
#include "battle/view.h"
#include "platform/engine/armature.h"
#include "platform/engine/random.h"
#include "scene/tool_anim.h"

namespace support {

namespace bscene = battle::scene;

void FightersFixture::SetUp() {
    BattleSceneFixture::SetUp();
    lines.reset();  // a restart inside a test: the capture before goes first
    lines = std::make_unique<platform::engine::CapturedLines>();
    for (const char* name : {"animation_b_001", "animation_b_002", "effects_a035", "effects_a036",
                             "function_10", "effects_a998"}) {
        scene::tool::loadAnim(name);
    }
    platform::engine::random::seed(81);
    show(battle());
    advance(1);  // the entrance, with nobody on the field yet
    // The opening wish-skill show pauses the walk for a frame even without goddesses; it is left
    // out so that the walks a test counts are those its own commands start.
    for (auto& [round, list] : bf->play.playList) {
        if (round < bf->play.round) continue;
        // Entries already played stay: with playedAction 3 in the current round, removal starts at
        // index 2, while later rounds are searched from 0. A playedAction of 0 gives -1, and the
        // next check skips that round.
        const auto from = round == bf->play.round ? bf->play.playedAction - 1 : 0;
        if (from < 0 || from > static_cast<int64_t>(list.size())) continue;
        std::erase_if(list, [&list, from](const battle::view::ViewCommand& c) {
            // The predicate is handed only the element, so its index is worked out from its
            // address in the list.
            return &c - list.data() >= from &&
                   battle::view::payloadOf<battle::view::cmd::startHostSkillShow>(c) != nullptr;
        });
    }
    walksAtStart = bscene::state().walks;
}

void FightersFixture::stage() {
    bscene::State& s = bscene::state();
    int own = 0;
    int other = 0;
    // Counted first, because an opponent's slot depends on how many there are.
    for (int i = 1; i <= battle::role::slotCount; ++i) {
        if (battle::role::slot(bf->team2, i)) ++other;
    }
    for (int i = 1; i <= battle::role::slotCount; ++i) {
        if (auto* role = battle::role::slot(bf->team1, i)) bscene::addRole(++own, false, *role);
        if (auto* role = battle::role::slot(bf->team2, i)) {
            // Own fighters close ranks through ++own, but opponents keep their gaps: team slots 1
            // and 3 become 11 and 13.
            const int slot = other == 1 ? 15 : 10 + i;
            bscene::addRole(slot, false, *role);
            s.Role[slot]->roleId = other == 1 ? 1 : i;
        }
    }
    for (const auto& [slot, view] : s.Role) {
        view->sprite->setVisible(true);
        if (view->hpBarBg) view->hpBarBg->setVisible(true);
    }
}

std::shared_ptr<bscene::fighterView> FightersFixture::at(int slot) const {
    const auto found = bscene::state().Role.find(slot);
    return found == bscene::state().Role.end() ? nullptr : found->second;
}

int64_t FightersFixture::idAt(int slot) const {
    const auto view = at(slot);
    return view && view->roleinfo ? view->roleinfo->id : 0;
}

int FightersFixture::walksStarted() const { return bscene::state().walks - walksAtStart; }

platform::engine::NodePtr FightersFixture::battlefield() const {
    return bscene::state().widget.at("battle_scene")->obj;
}

int FightersFixture::armaturesOnField(const std::string& name) const {
    int count = 0;
    for (const auto& node : battlefield()->children()) {
        const auto* armature = dynamic_cast<const platform::engine::Armature*>(node.get());
        if (armature && armature->armatureName() == name) ++count;
    }
    return count;
}

std::string FightersFixture::movement(int slot) const {
    const auto view = at(slot);
    return view && view->anim ? view->anim->getAnimation().currentMovementID() : "";
}

}  // namespace support
