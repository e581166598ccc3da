// A battle of the small battle tables ready to be shown: the tables, a 640 x 960 screen, the
// scene switch on the black scene, and a battle record of two badges against two monsters made
// by the battle rules (its opening commands on its play list).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/core.h"
#include "scene/toolFixture.h"

namespace support {

class BattleSceneFixture : public ToolFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new battle of two badges against two monsters (the record is also the scene's bf).
    std::shared_ptr<battle::core::battleField> battle();
    // An arena round as the arena's start builds it: two badges a side, the pairing's player
    // records `me` (side 1) and `rival` (side 2).
    std::shared_ptr<battle::core::battleField> arena(const Json& me, const Json& rival);
    // Changes to the battle scene with the record (its entrance has just begun).
    void show(const std::shared_ptr<battle::core::battleField>& bf);

    std::shared_ptr<battle::core::battleField> bf;
};

}  // namespace support
