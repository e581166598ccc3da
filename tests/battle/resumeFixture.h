// Campaign battles on the packaged tables with a real journal: started as the campaign start
// starts them (resume file written, journal emptied), played live by the demo player through the
// headless walk (so every move is journalled), and rebuilt by the resume check.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/dataFixture.h"
#include "battle/pve.h"
#include "support/battle_player.h"
#include "support/fresh_platform.h"

namespace support {

// What a rebuilt battle must equal: the demo player's battle state, the play list and the cursor.
Json battleDump(const battle::core::battleField& bf);

class ResumeFixture : public FreshPlatform {
protected:
    void SetUp() override;
    void TearDown() override;

    // The campaign start of the stage's record: its stores, and its battle without a screen.
    std::shared_ptr<battle::core::battleField> startLive(int64_t pveId);
    std::shared_ptr<battle::core::battleField> startLive(const Json& record);

    int64_t charId = 7001;
    int64_t bundle = 3005;
    int64_t coupons = 0;
    int64_t diamonds = 0;
};

}  // namespace support
