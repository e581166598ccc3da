// The battle screen's entrance: the timer before the run-in, the top-bar icons' drop-in that
// holds it back, the super button's rings and the arena header it fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "battle/role.h"
#include "scene/battle/scene.h"
#include "scene/battle/battleSceneFixture.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/pvpExp.h"
#include "platform/engine/armature.h"
#include "platform/engine/director.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/widget.h"
#include "scene/tool_anim.h"
#include "scene/tool_remote.h"
#include "support/pictures.h"
#include "support/table_rows.h"

namespace {

namespace bscene = battle::scene;
namespace ui = platform::engine::ui;
using platform::engine::Director;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::Vec2;

// Puts hand-built fighters and icons into the real battle screen. The helpers write straight into
// bscene::state(), so order matters. Icons go into RoleIcon before show(), which reads them.
// Fighters are added after it, because fighter() needs the screen's widgets and slot places.
class battleScene_entrance : public support::BattleSceneFixture {
protected:
    static ui::WidgetPtr at(const char* path) { return bscene::state().widget.at(path)->obj; }
    // A drawn fighter on the slot, hidden at the slot's place, as the roster set-up leaves it.
    std::shared_ptr<bscene::fighterView> fighter(int slot) {
        // The view is only as complete as the run-in needs: a sprite, an empty HP bar node and an
        // armature. Storing it in state().Role at the end is what lets the screen find it by slot.
        auto view = std::make_shared<bscene::fighterView>();
        view->sprite = Node::create(NodeKind::Sprite, "fighter" + std::to_string(slot));
        view->sprite->setVisible(false);
        view->sprite->setPosition(bscene::state().spaceInfo[slot].pos);
        view->hpBarBg = Node::create(NodeKind::Node, "hp");
        // Slots above 10 belong to the opposing side, so slot 1 gives false and slot 11 gives
        // true.
        view->flip = slot > 10;
        view->slot = slot;
        // The armature is created by name, so its data has to be loaded first.
        scene::tool::loadAnim("animation_b_001");
        view->anim = platform::engine::Armature::create("animation_b_001");
        view->obj = view->anim;
        view->sprite->addChild(view->anim);
        at("battle_scene")->addChild(view->sprite, bscene::state().spaceInfo[slot].z);
        bscene::state().Role[slot] = view;
        return view;
    }
    // A top-bar icon at x with an HP bar showing percent.
    static platform::engine::NodePtr icon(double x, bool visible, double percent = 80) {
        // The names "hpbg" and "bar" are the path that barOf() walks, so both must stay in step
        // with it.
        auto node = Node::create(NodeKind::Node, "icon");
        node->setPosition(x, 900);
        node->setVisible(visible);
        auto holder = Node::create(NodeKind::Node, "hpbg");
        holder->setName("hpbg");
        auto bar = ui::LoadingBar::create();
        bar->setName("bar");
        bar->setPercent(percent);
        holder->addChild(bar);
        node->addChild(holder);
        return node;
    }
    // Works on nodes made by icon(), since neither the two lookups nor the cast is checked for
    // null.
    static double barOf(const platform::engine::NodePtr& node) {
        return std::dynamic_pointer_cast<ui::LoadingBar>(
                   node->childByName("hpbg")->childByName("bar"))
            ->percent();
    }
};

// The steps add up to 0.45, 0.55, 1.30, 2.05 and 2.55 s after the screen is shown. Each
// expectation sits just before or after a stage of the entrance, so a changed delay shows up at
// the stage it belongs to.
TEST_F(battleScene_entrance, waitsHalfASecondThenRunsTheFightersInAndBringsTheBoard) {
    show(battle());
    auto own = fighter(1);
    auto oppo = fighter(11);
    // Stops 0.05 s short of the half-second timer; the next step ends 0.05 s past it.
    advance(0.45);
    EXPECT_FALSE(own->sprite->isVisible());
    advance(0.1);
    EXPECT_TRUE(own->sprite->isVisible());
    EXPECT_EQ(own->anim->getAnimation().currentMovementID(), "run");
    EXPECT_FALSE(oppo->sprite->isVisible()) << "the opposing side runs in after the local side";
    advance(0.75);
    EXPECT_TRUE(oppo->sprite->isVisible());
    advance(0.75);
    EXPECT_FALSE(at("auto_btn")->isVisible()) << "the board slides in first (0.51 s)";
    advance(0.5);
    EXPECT_TRUE(at("auto_btn")->isVisible());
    EXPECT_EQ(own->anim->getAnimation().currentMovementID(), "wait");
    // Compared exactly, because the run-in must end on the slot's own place and not merely near
    // it.
    EXPECT_EQ(oppo->sprite->position().x, bscene::state().spaceInfo[11].pos.x);
    support::savePicture(*Director::instance().runningScene(), "entrance");
}

TEST_F(battleScene_entrance, aBattleWithoutAutoPlayKeepsBothSwitchFacesHidden) {
    auto record = battle();
    record->noAuto = true;
    show(record);
    // Well past the 2.55 s after which an ordinary battle shows its auto button, so a late
    // appearance would be caught.
    advance(4);
    for (const char* face : {"auto_btn", "not_auto_btn"}) {
        SCOPED_TRACE(face);
        EXPECT_FALSE(at(face)->isVisible());
        EXPECT_FALSE(at(face)->isTouchEnabled());
    }
}

TEST_F(battleScene_entrance, shownTopBarIconsDropInBeforeTheRunIn) {
    // A reference, so the icons set here are the ones the screen moves, and later reads see their
    // current state.
    auto& icons = bscene::state().RoleIcon;
    icons[0] = icon(100, true);
    icons[1] = icon(200, true, 40);
    icons[2] = icon(300, false);
    show(battle());
    auto own = fighter(1);
    // Held until the scene's enter transition has finished; the icons start hidden.
    for (const auto& i : icons) {
        // RoleIcon has places that this test leaves empty, hence the null check.
        if (i) {
            EXPECT_FALSE(i->isVisible());
        }
    }
    // This call starts the drop-in; until it comes, no amount of waiting would show the icons.
    bscene::enterTransitionFinish();
    EXPECT_TRUE(icons[1]->isVisible());
    EXPECT_FALSE(icons[2]->isVisible()) << "an icon hidden before stays hidden";
    // The icon's own place is x 200, yet it starts at 740, because the start is measured from the
    // first icon at x 100.
    EXPECT_EQ(icons[1]->position().x, 100 + 640) << "from 640 px right of the first icon";
    // The first leg ends at the first icon's x; only after the tilt does the icon move on to its
    // own place at 200.
    advance(0.21);
    EXPECT_NEAR(icons[1]->position().x, 100, 1e-6);
    double tilt = 0;  // a 0.05 s pause, 0.2 s of tilt to 15 degrees, then it rights itself
    // Takes 27 samples of 0.01 s, from 0.21 s to 0.48 s, and keeps the largest tilt. The peak is
    // due at about 0.45 s, which lies inside that window.
    for (int i = 0; i < 27; ++i) {
        advance(0.01);
        tilt = std::max(tilt, icons[1]->rotation());
    }
    EXPECT_NEAR(tilt, 15, 1e-6);
    // Now at 0.79 s: the icon has reached its own place upright, while its bar is still filling.
    advance(0.31);
    EXPECT_NEAR(icons[1]->position().x, 200, 1e-6);
    EXPECT_NEAR(icons[1]->rotation(), 0, 1e-6);
    EXPECT_LT(barOf(icons[1]), 40) << "the HP bar refills from 0";
    advance(0.25);
    EXPECT_NEAR(barOf(icons[1]), 40, 1e-6);
    EXPECT_NEAR(barOf(icons[0]), 80, 1e-6);
    EXPECT_FALSE(own->sprite->isVisible()) << "then the 0.5 s timer";
    // Just over the 0.5 s timer, which starts only once the drop-in is done.
    advance(0.55);
    EXPECT_TRUE(own->sprite->isVisible());
}

// The first pass leaves before the transition ends, so the drop-in is requested only after exit().
// The second leaves while the icons are already moving. In both, the late enterTransitionFinish()
// must do nothing.
TEST_F(battleScene_entrance, anIconDropInThatOutlivesTheBattleStartsNoRunIn) {
    for (const bool dropping : {false, true}) {
        SCOPED_TRACE(dropping ? "left during the drop-in" : "left before the transition ended");
        restart();
        bscene::state().RoleIcon[0] = icon(100, true);
        show(battle());
        auto own = fighter(1);
        if (dropping) bscene::enterTransitionFinish();
        bscene::exit();
        bscene::enterTransitionFinish();
        // Longer than the drop-in of about a second and the 0.5 s timer together, so a run-in that
        // still started would have shown the fighter.
        advance(3);
        EXPECT_FALSE(own->sprite->isVisible());
        EXPECT_EQ(bscene::state().timers->size(), 0u);
    }
}

TEST_F(battleScene_entrance, theSuperButtonGetsItsRings) {
    show(battle());
    const bscene::State& s = bscene::state();
    EXPECT_EQ(at("superBtn/round")->text(), "9");
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(at("superBtn/super_btn"))->isBright());
    struct Case {
        const char* name;
        std::shared_ptr<platform::engine::ProgressTimer> ring;
        const char* parent;
        double rotation;
        Vec2 position;
        double scaleX, scaleY;
    };
    // The opponent's ring mirrors the local one: the rotation changes sign, the negative x scale
    // flips it, and it is drawn at 0.7 size, 8 px to the left.
    for (const Case& c : {Case{"own", s.superLoading, "superBtn", 30, {0, 0}, 1, 1},
                          Case{"opponent", s.superLoading2, "oppoSuper", -30, {-8, 0}, -0.7, 0.7}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.ring);
        EXPECT_EQ(c.ring->parent(), at(c.parent).get());
        EXPECT_EQ(c.ring->localZOrder(), 1);
        EXPECT_EQ(c.ring->type(), platform::engine::ProgressType::radial);
        EXPECT_TRUE(c.ring->isReverseDirection());
        EXPECT_EQ(c.ring->percentage(), 0);
        EXPECT_EQ(c.ring->rotation(), c.rotation);
        EXPECT_EQ(c.ring->position().x, c.position.x);
        EXPECT_EQ(c.ring->position().y, c.position.y);
        EXPECT_EQ(c.ring->scaleX(), c.scaleX);
        EXPECT_EQ(c.ring->scaleY(), c.scaleY);
    }
    // Leaving must release the ring from the state, which outlives the screen.
    bscene::exit();
    EXPECT_FALSE(bscene::state().superLoading);
}

TEST_F(battleScene_entrance, theArenaHeaderShowsRankTitlesAndAsksForBothHeads) {
    namespace data = common::template_::data;
    // A title belongs to the highest row whose exp is reached: 10 reaches only the row at 0, while
    // 150 passes the row at 100. The table must be in place before show() fills the header.
    data::gametemplate::gameTemplate().add(support::tableFromObjects(
        data::pvpExp::schema(), Json::array({Json{{"id", 1}, {"exp", 0}, {"name", "新兵"}},
                                             Json{{"id", 2}, {"exp", 100}, {"name", "老兵"}}})));
    show(arena({{"charName", "me"}, {"pvpExp", 10}, {"charId", 71}},
               {{"charName", "rival"}, {"pvpExp", 150}, {"charId", 72}}));
    EXPECT_EQ(at("pvp_info/lv_1")->text(), "老兵") << "slot 1 is the second record";
    EXPECT_EQ(at("pvp_info/lv_2")->text(), "新兵");
    EXPECT_EQ(at("pvp_info/exp_1")->text(), "150");
    // Only membership is checked, so the order in which the two heads are requested is free.
    const auto& asked = scene::tool::RemoteImageList();
    EXPECT_NE(std::find(asked.begin(), asked.end(), 72), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), 71), asked.end());
    EXPECT_FALSE(bscene::state().eventHash->names.empty()) << "the head loads wait on the screen's hash";
    // Leaving empties the hash, so a head that arrives later finds no screen waiting for it.
    bscene::exit();
    EXPECT_TRUE(bscene::state().eventHash->names.empty());
}

}  // namespace
