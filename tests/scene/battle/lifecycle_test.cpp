// The battle screen's creation, the fighters' run-in and run-out, and its exit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/battle/scene.h"
#include "battle/role.h"
#include "scene/battle/battleSceneFixture.h"
#include "support/pictures.h"
#include "client/globals.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "scene/tool_anim.h"
#include "platform/engine/armature.h"

namespace {

namespace bscene = battle::scene;
namespace ui = platform::engine::ui;
using platform::engine::Director;
using platform::engine::Node;
using platform::engine::NodeKind;

// Takes the battle screen from its creation through run-in and run-out to its exit, mostly by
// reading bscene::state() after each step. Tests that need particular fighters place them with
// fighter(), which bypasses the screen's own way of making them; the arena test uses those the
// battle brings. Time moves only through advance(), so a test can stop just before and just after
// a deadline.
class battleScene_lifecycle : public support::BattleSceneFixture {
protected:
    static ui::WidgetPtr at(const char* path) { return bscene::state().widget.at(path)->obj; }
    // A drawn fighter on the slot, its sprite on the field at the slot's place.
    std::shared_ptr<bscene::fighterView> fighter(int slot, bool dead = false) {
        // The view gets just the parts these tests need and starts hidden, so a later visible
        // sprite shows that a run-in happened. Slots above 10 are flipped: 11 is, 1 is not. The
        // view replaces whatever Role held for the slot.
        auto view = std::make_shared<bscene::fighterView>();
        view->sprite = Node::create(NodeKind::Sprite, "fighter" + std::to_string(slot));
        view->sprite->setVisible(false);
        view->sprite->setPosition(bscene::state().spaceInfo[slot].pos);
        view->hpBarBg = Node::create(NodeKind::Node, "hp");
        view->isDead = dead;
        view->flip = slot > 10;
        view->slot = slot;
        // The animation data is loaded first, since the armature on the next line is created from
        // it by name.
        scene::tool::loadAnim("animation_b_001");
        view->anim = platform::engine::Armature::create("animation_b_001");
        view->obj = view->anim;
        view->sprite->addChild(view->anim);
        at("battle_scene")->addChild(view->sprite, bscene::state().spaceInfo[slot].z);
        bscene::state().Role[slot] = view;
        return view;
    }
};

TEST_F(battleScene_lifecycle, createBuildsTheScreenAtTheBattleFrameRate) {
    show(battle());
    const bscene::State& s = bscene::state();
    ASSERT_TRUE(s.this_);
    // 0.02 s a frame is 50 frames a second; the exit test expects 1/45 s again afterwards.
    EXPECT_DOUBLE_EQ(Director::instance().animationInterval(), 0.02);
    EXPECT_EQ(logic::userdata::data().nowScene, "battle");
    EXPECT_FALSE(s.waitFlag);
    EXPECT_FALSE(s.autoFlag);
    EXPECT_FALSE(s.pve);
    // Slots and role widgets are crossed by ten: slot 1 takes its place from role_11, and slot 15
    // from role_5.
    EXPECT_EQ(s.spaceInfo.at(1).pos.x, at("battle_scene/role_11")->position().x);
    EXPECT_EQ(s.spaceInfo.at(15).pos.y, at("battle_scene/role_5")->position().y);
    for (const char* hidden : {"showLog", "skill", "quest", "boss", "oppo", "swapTip", "skillPanel",
                               "needConnect", "hostEffect", "questTip", "hostSkillShow",
                               "battle_scene/role_1", "battle_scene/role_15"}) {
        EXPECT_FALSE(at(hidden)->isVisible()) << hidden;
    }
    EXPECT_TRUE(at("nature")->isVisible());
    const auto lose = bscene::state().widget2.at("lose_plane")->obj;
    ASSERT_TRUE(lose && lose->parent());
    EXPECT_EQ(lose->parent()->localZOrder(), 100000);
    EXPECT_FALSE(lose->parent()->isVisible());
    // The scale follows the screen height: at a height of 1136 it is (1136 - 230) / 464, about
    // 1.95.
    EXPECT_DOUBLE_EQ(at("zhuanchang")->scaleY(), (globals::state().Screen.height - 230) / 464);
    EXPECT_FALSE(at("auto_btn")->isVisible()) << "until the entrance ends";
}

TEST_F(battleScene_lifecycle, theTallScreenMovesThePanelsByItsExtraHeight) {
    show(battle());
    // 176 units more than the 960 the layout is measured against; every expectation below derives
    // from this difference.
    const double extra = 1136 - 960;
    EXPECT_EQ(at("battle_scene")->layoutParameter().margin.top, 0);
    EXPECT_EQ(at("boss")->contentSize().height, extra);
    EXPECT_DOUBLE_EQ(at("zhuanchang")->scaleY(), (1136.0 - 230) / 464);
    // Our layout places both at y 480: the skill panel by 960 - H, the swap tip by -(H - 960) / 2.
    EXPECT_EQ(at("skill")->position().y, 480 + (960 - 1136));
    // With 176 extra the swap tip moves by half of it, to 392, while the skill panel above moves
    // by all of it, to 304.
    EXPECT_EQ(at("swapTip")->position().y, 480 - extra / 2);
}

TEST_F(battleScene_lifecycle, runToSceneTakesSevenTenthsWhateverTheTimeSays) {
    show(battle());
    // Past the screen's own entrance first, so that it cannot also run in the fighters added below
    // and disturb their positions.
    advance(3);  // the entrance is over
    auto a = fighter(11);
    auto b = fighter(12);
    int calls = 0;
    bscene::runToScene(2, 5, [&] { ++calls; });
    // The call itself moves the sprite 300 to the left of its slot; no time has to pass for that.
    EXPECT_EQ(a->sprite->position().x, bscene::state().spaceInfo[11].pos.x - 300);
    advance(0.65);
    EXPECT_EQ(calls, 0);
    // Now 0.75 s have passed, so the callback came between 0.65 and 0.75 s although 5 was passed.
    // Two fighters ran in, yet it was called once.
    advance(0.1);
    EXPECT_EQ(calls, 1);

    // Every selected fighter dead: at once.
    a->isDead = b->isDead = true;
    // With nobody left to run, the callback is made inside the call: the count goes from 1 to 2
    // without any advance.
    bscene::runToScene(2, 5, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(battleScene_lifecycle, leaveSceneCallsBackOnceAfterTheFirstFighterLeft) {
    show(battle());
    advance(3);
    auto own = fighter(1);
    auto oppo = fighter(11);
    // fighter() creates sprites hidden, so without this the check below that the run-out hides it
    // would prove nothing.
    own->sprite->setVisible(true);
    int calls = 0;
    bscene::leaveScene(3, 0.7, [&] { ++calls; });
    advance(0.65);
    EXPECT_EQ(calls, 0);
    advance(0.1);
    EXPECT_EQ(calls, 1);
    // One more second gives the other fighter time to finish; the count must stay at 1.
    advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(own->sprite->isVisible());
    // After the run-out the sprite is hidden and back at its slot, not left where the run ended.
    EXPECT_EQ(own->sprite->position().x, bscene::state().spaceInfo[1].pos.x);
}

TEST_F(battleScene_lifecycle, exitTwiceLeavesNoTimerActionOrFighter) {
    show(battle());
    auto own = fighter(1);
    int delayed = 0;
    bscene::performWithDelayBattle([&] { ++delayed; }, 1);
    // Held here because exit() clears this_, and the node is still needed to count its actions.
    const auto root = bscene::state().this_;
    bscene::exit();
    // The second call meets a state already torn down, with this_ empty, and must change nothing.
    bscene::exit();
    EXPECT_DOUBLE_EQ(Director::instance().animationInterval(), 1.0 / 45);
    EXPECT_FALSE(bscene::state().this_);
    EXPECT_EQ(bscene::state().timers->size(), 0u) << "the 0.5 s entrance timer is cancelled";
    EXPECT_EQ(root->runningActionCount(), 0u);
    EXPECT_FALSE(own->sprite->parent());
    EXPECT_TRUE(bscene::state().animList.empty());
    // Two seconds exceed both the 1 s delay and the 0.5 s entrance timer, so a callback that
    // survived the exit would have fired by now.
    advance(2);
    EXPECT_EQ(delayed, 0);
    EXPECT_FALSE(own->sprite->isVisible()) << "no run-in into a left battle";
}

TEST_F(battleScene_lifecycle, anArenaBattleShowsItsHeader) {
    show(arena({{"charName", "me"}, {"pvpExp", 10}}, {{"charName", "rival"}, {"pvpExp", 20}}));
    EXPECT_TRUE(at("pvp_info")->isVisible());
    EXPECT_EQ(at("pvp_info")->localZOrder(), 101);
    EXPECT_FALSE(at("info2")->isVisible());
    // The opponent is written to name_1 and the player to name_2, the reverse of the order in
    // which they are passed to arena().
    EXPECT_EQ(bscene::state().widget.at("pvp_info/name_1")->obj->text(), "rival");
    EXPECT_EQ(bscene::state().widget.at("pvp_info/name_2")->obj->text(), "me");
    EXPECT_EQ(bscene::state().widget.at("pvp_info/round")->obj->text(), "0");
    const auto& placed = at("nature")->layoutParameter();
    EXPECT_EQ(placed.align, ui::Align::parentLeftBottom);
    EXPECT_EQ(placed.margin.left, 264);
    EXPECT_EQ(placed.margin.bottom, 500);

    // Once everyone has run in, only the own badges show their SP bars and take touches on them.
    advance(3);
    // Slots below 10 are counted as own and the rest as opposing. The totals after the loop also
    // guard against an empty Role, for which the loop would check nothing.
    int own = 0, opposing = 0;
    for (const auto& [slot, view] : bscene::state().Role) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // Fatal, because the view and its parts are dereferenced next; touch may be null and is
        // tested separately.
        ASSERT_TRUE(view && view->powerBg && view->sprite);
        EXPECT_TRUE(view->sprite->isVisible()) << "run in";
        EXPECT_EQ(view->powerBg->isVisible(), slot < 10);
        if (view->touch) {
            EXPECT_EQ(view->touch->isTouchEnabled(), slot < 10);
        }
        ++(slot < 10 ? own : opposing);
    }
    EXPECT_EQ(own, 2);
    EXPECT_EQ(opposing, 2);
    support::savePicture(*Director::instance().runningScene(), "arenaHeader");
}

TEST_F(battleScene_lifecycle, holdingNatureShowsEachFightersHpAndMaximum) {
    show(battle());
    auto own = fighter(1);
    // The view made by fighter() has neither role data nor an HP label, so both are attached here
    // before the press.
    own->info = battle::role::slot(bf->team1, 1);
    own->hpText = ui::Label::create();
    own->hpText->setVisible(false);
    ui::testing::fire(*at("nature"), ui::TouchEvent::pushDown);
    EXPECT_TRUE(own->hpText->isVisible());
    // The text is current HP, a colon and the maximum; the fighter is unhurt, so both are 100.
    EXPECT_EQ(own->hpText->text(), "100:100");
    ui::testing::fire(*at("nature"), ui::TouchEvent::releaseUp);
    EXPECT_FALSE(own->hpText->isVisible());
}

}  // namespace
