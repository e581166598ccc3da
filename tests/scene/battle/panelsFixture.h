// The battle screen with both teams put on their slots by the roster set-up (initSelfPlayer and
// initOppoPlayer), every fighter shown as after its run-in. Another pair of sides can replace the
// fixture's battle on the running screen. Helpers find the battlefield's number labels and the
// skill panel's widgets.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/coreFixture.h"
#include "scene/battle/scene.h"
#include "scene/battle/fightersFixture.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/scenePanels.h"
#include "platform/engine/widget.h"

namespace support {

class PanelsFixture : public FightersFixture {
protected:
    void SetUp() override {
        FightersFixture::SetUp();
        place();
    }
    // Both teams of the screen's battle onto their slots, shown.
    void place() {
        battle::scene::initSelfPlayer();
        battle::scene::initOppoPlayer();
        for (const auto& [slot, view] : battle::scene::state().Role) {
            view->sprite->setVisible(true);
            if (view->hpBarBg) view->hpBarBg->setVisible(true);
        }
    }
    // The screen now shows a battle of these sides (the fighters placed again).
    void replaceBattle(const battle::role::teamData& own, const battle::role::teamData& other) {
        bf = makeBattle(own, other, true);
        battle::scene::state().bf = bf;
        place();
    }
    battle::view::Answer play(battle::view::Answer (*handler)(battle::view::PlayState&,
                                                              battle::view::ViewCommand&),
                              battle::view::ViewCommand command) {
        return handler(bf->play, command);
    }
    // The widget of the screen's tree at path.
    static platform::engine::ui::WidgetPtr widget(const std::string& path) {
        auto* node = battle::scene::state().widget.at(path);
        return node ? node->obj : nullptr;
    }
    // The battlefield's children at z.
    std::vector<platform::engine::NodePtr> onFieldAt(int z) const {
        std::vector<platform::engine::NodePtr> found;
        for (const auto& node : battlefield()->children())
            if (node->localZOrder() == z) found.push_back(node);
        return found;
    }
};

}  // namespace support
