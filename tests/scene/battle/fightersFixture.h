// The battle screen with its fighters standing: the small battle of two badges (slots 1, 2)
// against two monsters (slots 11, 12) shown, its entrance over, every fighter built by addRole
// and standing visible with its HP bar, the armatures the fighters use registered and the
// cosmetic random source seeded. Helpers make a command of any kind and find fighters.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "scene/battle/battleSceneFixture.h"
#include "scene/battle/sceneFighters.h"
#include "platform/engine/console.h"

namespace support {

class FightersFixture : public BattleSceneFixture {
protected:
    void SetUp() override;
    // Builds Role for the record's fighters (own side on 1-4, the other on 11-14, a lone
    // opponent on 15), every fighter shown as if it had run in.
    void stage();
    // The fighter on the slot and its battleRole id.
    std::shared_ptr<battle::scene::fighterView> at(int slot) const;
    int64_t idAt(int slot) const;
    template <class P>
    static battle::view::ViewCommand command(P payload, std::optional<double> need = {}) {
        return battle::view::ViewCommand{battle::view::Payload(std::move(payload)), need, 0};
    }
    // The walks of the command list (startPlay) begun since the set-up.
    int walksStarted() const;
    int walksAtStart = 0;  // the walks the set-up started
    // The nodes on the battlefield that are armatures of that name.
    int armaturesOnField(const std::string& name) const;
    platform::engine::NodePtr battlefield() const;
    // The current movement of the slot's body armature.
    std::string movement(int slot) const;
    // Whether a line printed since the set-up holds the fragment.
    bool printed(const std::string& fragment) const { return lines->contains(fragment); }

    std::unique_ptr<platform::engine::CapturedLines> lines;
};

}  // namespace support
