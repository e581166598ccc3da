/*
 * Builds the surroundings a campaign battle needs, in order: the platform, the game tables, the
 * wallet hooks and last the journal. startLive() then writes the battle's stores and creates the
 * battle from the same record.
 */
#include "battle/resumeFixture.h"

#include "common/template/gamedata.h"

namespace support {

namespace core = battle::core;
namespace pve = battle::pve;

Json battleDump(const core::battleField& bf) {
    return Json{{"state", battleState(bf)},
                {"playList", battle::view::playListJson(bf.play)},
                {"cursor", Json::array({bf.play.round, bf.play.playedAction})}};
}

void ResumeFixture::SetUp() {
    FreshPlatform::SetUp();
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    pve::pveHooks hooks;
    hooks.wallet = purseOver(coupons, diamonds);
    pve::setHooks(std::move(hooks));
    // The journal gets functions, not numbers, so a test that changes charId or bundle later is
    // seen at the next read.
    ASSERT_TRUE(openJournal([this] { return charId; }, [this] { return bundle; }));
}

void ResumeFixture::TearDown() {
    pve::reset();
    FreshPlatform::TearDown();
}

std::shared_ptr<core::battleField> ResumeFixture::startLive(int64_t pveId) {
    return startLive(demoStartRecord(pveId));
}

std::shared_ptr<core::battleField> ResumeFixture::startLive(const Json& record) {
    // What the campaign start does, without the screen it shows the battle on.
    pve::startBattleStores(record, false, false, 1200);
    std::shared_ptr<core::battleField> bf = pve::startPveBattle(record, false, false, 1200, false);
    // A fatal assertion cannot stand in a function that returns a value, so a failed start is
    // reported here and null is still returned.
    EXPECT_NE(bf, nullptr);
    return bf;
}

}  // namespace support
