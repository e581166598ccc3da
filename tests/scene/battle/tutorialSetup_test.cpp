// The battle screen's second field set-up, for a scripted first battle: what it shows, the play
// record it makes, and where the board's links go.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "battle/conf.h"
#include "scene/battle/fightersFixture.h"
#include "scene/battle/scene.h"
#include "scene/battle/swap.h"
#include "scene/battle/effect.h"
#include "platform/engine/audio.h"
#include "platform/engine/widget.h"

namespace {

namespace bscene = battle::scene;
namespace ui = platform::engine::ui;

class battleScene_tutorialSetup : public support::FightersFixture {
protected:
    // Looks up a widget by its path. The name hides the base fixture's lookup of a fighter by slot
    // for the tests of this class.
    static ui::WidgetPtr at(const char* path) { return bscene::state().widget.at(path)->obj; }
};

TEST_F(battleScene_tutorialSetup, itMakesThePlayRecordShowsTheFirstWaveAndStartsTheWalk) {
    advance(3);  // the ordinary entrance is over: its auto and menu buttons are up
    // Both controls are shown first, so that finding them hidden afterwards is the set-up's doing.
    at("mian_btn")->setVisible(true);
    at("quest")->setVisible(true);
    // A caption other than "x0", so that the later check shows a real reset.
    bscene::setGoldCnt(40);
    const int walks = walksStarted();
    bscene::setForNewGuide();

    ASSERT_TRUE(bscene::state().pve);
    const bscene::TutorialPlay& record = *bscene::state().pve;
    EXPECT_FALSE(record.autoFlag);
    EXPECT_EQ(record.gold, 0);
    EXPECT_TRUE(record.newGuide);
    EXPECT_EQ(record.playedAction, 1);
    EXPECT_FALSE(record.pvp);
    EXPECT_EQ(record.round, 1);
    EXPECT_EQ(record.lotteryType, battle::conf::LotteryType::Battle);
    // The record holds only a weak reference: locking it must lead to the board inside this battle
    // and not to a copy, and the record does not keep that board alive.
    EXPECT_EQ(record.swapData.lock().get(), &bf->swapData) << "the battle's own board";
    EXPECT_FALSE(record.buttonStatus.visible);
    EXPECT_FALSE(record.buttonStatus.enabled);

    EXPECT_EQ(at("info2/process/text")->text(), "1:1");
    EXPECT_EQ(at("info2/gold_num")->text(), "x0");
    for (const char* control : {"auto_btn", "mian_btn"}) {
        SCOPED_TRACE(control);
        EXPECT_FALSE(at(control)->isVisible());
        EXPECT_FALSE(at(control)->isTouchEnabled());
    }
    EXPECT_FALSE(at("quest")->isVisible());
    EXPECT_TRUE(at("oppo")->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(at("battle_scene/bg"))->texture(),
              "battle/map1.jpg");
    EXPECT_EQ(bscene::state().animList.at("effects_a998"), 1);
    EXPECT_EQ(platform::engine::audio::player().musicFile, "bgm_02.mp3");
    EXPECT_TRUE(platform::engine::audio::player().musicLoop);
    for (const int slot : {1, 2, 11, 12}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(bscene::state().Role.count(slot)) << "both teams placed";
    }
    // The count was read just before the call, so one more means the set-up itself started the
    // walk, with no time advanced in between.
    EXPECT_EQ(walksStarted(), walks + 1) << "at once, without an entrance";

    // A finished link goes to the guided end, which leaves the link-count caption alone (the
    // ordinary end hides it) and hands the path on.
    at("needConnect")->setVisible(true);
    ASSERT_TRUE(battle::swap::state().endCall);
    // Called directly with a link of three cells, as the board would do once a link is finished.
    battle::swap::state().endCall({{1, 1}, {1, 2}, {1, 3}}, std::nullopt, std::nullopt);
    EXPECT_TRUE(at("needConnect")->isVisible());
}

TEST_F(battleScene_tutorialSetup, theCardEntranceCountsOnlyOwnDeadMembersOutsideTheTutorial) {
    const int64_t own = idAt(1);
    // Entries of the map can be null, hence the check before the id is compared.
    for (const auto& member : bf->t1->roleMap)
        if (member && member->id == own) member->status = battle::conf::ROLE_STATUS::dead;
    struct Case {
        const char* name;
        std::optional<bscene::TutorialPlay> record;
        int64_t id;
        bool dead;
    };
    // This record differs from the tutorial's in one flag, and the arena's differs from this one
    // in pvp alone. Each flag is thus shown to switch the count off by itself.
    bscene::TutorialPlay later;
    later.newGuide = false;
    bscene::TutorialPlay arena = later;
    arena.pvp = true;
    // The own member is dead in the first four cases, yet only the fourth reports it. An id that
    // matches no member, such as 999, also counts as dead.
    for (const Case& c : {Case{"no record", std::nullopt, own, false},
                          Case{"the tutorial", bscene::TutorialPlay{}, own, false},
                          Case{"the arena", arena, own, false},
                          Case{"a dead member", later, own, true},
                          Case{"a living member", later, idAt(2), false},
                          Case{"no such member", later, 999, true}}) {
        SCOPED_TRACE(c.name);
        bscene::state().pve = c.record;
        EXPECT_EQ(bscene::isDead(c.id), c.dead);
    }
}

}  // namespace
