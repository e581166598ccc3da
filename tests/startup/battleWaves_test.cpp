// The campaign's waves on the real battle screen with the packaged tables, played by the
// unattended player: the first stage's guards give way to its lone boss, and what the screen
// keeps of the guards afterwards (their records and their nodes) is checked by pressing the
// HP-number button over every slot; each stage's entrance counts its waves from the first.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/numerial.h"
#include "battle/pve.h"
#include "battle/role.h"
#include "common/system/core.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/battle/scene.h"
#include "startup/autoplay.h"
#include "support/client_units.h"
#include "support/demo_start.h"
#include "support/fresh_platform.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
using platform::engine::NodeWeak;

class battleScene_waves : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        support::startClientUnits(writable);
        if (HasFatalFailure()) return;
        autoplay::start(true);
    }

    static int opposingCount(const battle::core::battleField& bf) {
        int count = 0;
        for (int i = 1; i <= battle::role::slotCount; ++i)
            count += battle::role::slot(bf.team2, i) ? 1 : 0;
        return count;
    }
};

TEST_F(battleScene_waves, afterTheFirstStagesWaveChangeOnlyTheBossIsOnTheField) {
    // As the server's start message does: the resume file and an empty journal come with it.
    battle::pve::onStartPveBattle(support::demoStartRecord(1), false, false, 0);
    std::shared_ptr<battle::core::battleField> bf;
    // The guards' sprites and HP bars, taken while the first wave stands.
    std::vector<NodeWeak> guards;
    bool boss = false;
    for (double t = 0; t < 600 && !boss; t += 0.05) {
        advance(0.05);
        const auto& s = bscene::state();
        if (!s.this_ || !s.bf) continue;
        bf = s.bf;
        if (guards.empty() && opposingCount(*bf) == 4) {
            for (int slot = 11; slot <= 14; ++slot) {
                const auto found = s.Role.find(slot);
                if (found == s.Role.end() || !found->second) continue;
                guards.push_back(found->second->sprite);
                guards.push_back(found->second->hpBarBg);
            }
        }
        boss = s.Role.count(15) > 0;
    }
    ASSERT_TRUE(boss) << "the boss never came";
    ASSERT_EQ(guards.size(), 8u) << "four guards with a sprite and an HP bar each";

    const auto& s = bscene::state();
    std::vector<int> opposing;
    for (const auto& [slot, view] : s.Role)
        if (slot > 10) opposing.push_back(slot);
    EXPECT_EQ(opposing, std::vector<int>{15}) << "only the boss has a record";
    for (const NodeWeak& weak : guards) {
        const auto node = weak.lock();
        EXPECT_TRUE(!node || !node->parent()) << "a guard's node is still on the field";
    }

    // Held down, every readout shows its fighter's HP and maximum as the rules have them.
    const bscene::WidgetDesc* nature = s.widget.at("nature");
    ASSERT_TRUE(nature && nature->obj);
    ASSERT_TRUE(platform::engine::ui::testing::press(*nature->obj));
    int shown = 0;
    for (const auto& [slot, view] : s.Role) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        if (!view || !view->hpText) continue;
        battle::core::battleRole* role = view->info.get();
        ASSERT_TRUE(role) << "a drawn fighter without its role";
        EXPECT_TRUE(view->hpText->isVisible());
        const auto number = [](double v) { return common::system::core::detail::printText(v); };
        EXPECT_EQ(view->hpText->text(), number(battle::numerial::getBattleHp(*bf, *role)) + ":" +
                                            number(battle::numerial::getHpMax(*bf, *role)));
        ++shown;
    }
    EXPECT_EQ(shown, static_cast<int>(s.Role.size()));
    support::savePicture(*platform::engine::Director::instance().runningScene(), "bossHpNumbers");
    platform::engine::ui::testing::release();
    for (const auto& [slot, view] : s.Role) {
        if (view && view->hpText) {
            EXPECT_FALSE(view->hpText->isVisible()) << "slot " << slot;
        }
    }
}

// The stage's entrance, as the server's start message opens it, counts from the first wave of
// the stage's own total and shows the drops so far (none yet).
struct EntranceCase {
    int64_t pveId;
    const char* counter;
};
class battleScene_stageEntrance : public battleScene_waves,
                                  public ::testing::WithParamInterface<EntranceCase> {};

TEST_P(battleScene_stageEntrance, countsFromTheFirstWave) {
    battle::pve::onStartPveBattle(support::demoStartRecord(GetParam().pveId), false, false, 0);
    const auto& s = bscene::state();
    for (double t = 0; t < 30 && !s.this_; t += 0.05) advance(0.05);
    ASSERT_TRUE(s.this_) << "the battle never showed";
    const auto text = [&s](const char* path) {
        const bscene::WidgetDesc* node = s.widget.at(path);
        return node && node->obj ? node->obj->text() : std::string("(none)");
    };
    EXPECT_EQ(text("info2/process/text"), GetParam().counter);
    EXPECT_EQ(text("info2/gold_num"), "x0");
    EXPECT_EQ(text("info2/box_num"), "x0");
}

INSTANTIATE_TEST_SUITE_P(stages, battleScene_stageEntrance,
                         ::testing::Values(EntranceCase{1, "1:2"}, EntranceCase{2, "1:3"}),
                         [](const auto& info) { return "stage" + std::to_string(info.param.pveId); });

}  // namespace
