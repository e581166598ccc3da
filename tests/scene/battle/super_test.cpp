// The battle screen's super chain and summon attack: the gauge on `swapCnt`, the super action's
// banners, grey field and tip, its countdown, the result tally and its clean-up, the summon
// attack's staging, and the skill-point touches' status.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "scene/battle/scene.h"
#include "scene/battle/turnsFixture.h"
#include "scene/battle/sceneSuper.h"
#include "scene/battle/sceneTurns.h"
#include "scene/battle/swap.h"
#include "platform/engine/armature.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/widget.h"
#include "scene/tool_anim.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
namespace core = battle::core;
using battle::conf::UserAction;
using battle::view::Answer;
using platform::engine::NodePtr;
using platform::engine::Vec2;

// The battle screen at a quiet point with the super chain's armatures loaded.
class SuperFixture : public support::TurnsFixture {
protected:
    // The armatures are loaded after the base set-up because the tests search for nodes by these
    // names. The sound position is taken last, so that whatever the set-up played stays out of the
    // tally.
    void SetUp() override {
        TurnsFixture::SetUp();
        for (const char* name : {"ui_shanguang", "function_6", "summon_anim_001"})
            scene::tool::loadAnim(name);
        soundsAtStart = effects().size();
    }
    // Runs one handler directly on the battle's play state, without queueing a command or starting
    // a walk. Tests that depend on pauses or on the order of commands use push and startPlay
    // instead.
    template <class P>
    Answer play(Answer (*handler)(battle::view::PlayState&, battle::view::ViewCommand&),
                P payload) {
        battle::view::ViewCommand command{battle::view::Payload(std::move(payload)), std::nullopt,
                                          0};
        return handler(bf->play, command);
    }
    static NodePtr root() { return bscene::state().this_; }
    // The children of the screen root that show the picture.
    static std::vector<NodePtr> onRoot(const std::string& picture) {
        std::vector<NodePtr> found;
        for (const NodePtr& node : root()->children())
            if (node->texture() == picture) found.push_back(node);
        return found;
    }
    // Looks at direct children only, and the cast gives null for nodes of other types. An effect
    // that has finished and left its parent therefore no longer counts.
    static std::vector<NodePtr> armaturesOn(const NodePtr& parent, const std::string& name) {
        std::vector<NodePtr> found;
        for (const NodePtr& node : parent->children()) {
            const auto* armature = dynamic_cast<const platform::engine::Armature*>(node.get());
            if (armature && armature->armatureName() == name) found.push_back(node);
        }
        return found;
    }
    // The result sounds and the tally's counting sounds, in order.
    std::vector<std::string> tallySounds() const {
        std::vector<std::string> out;
        const std::vector<std::string> all = effects();
        for (std::size_t i = soundsAtStart; i < all.size(); ++i) {
            const std::string& effect = all[i];
            // The extension is cut at the first dot, so "system_31.mp3" becomes "system_31"; a
            // name without a dot stays whole. The prefixes then let 31 to 39 and 40 to 44 through,
            // while system_29, the sound of the super round's start, stays out.
            const std::string name = effect.substr(0, effect.find('.'));
            if (name.rfind("system_3", 0) == 0 || name.rfind("system_4", 0) == 0)
                out.push_back(name);
        }
        return out;
    }
    std::size_t soundsAtStart = 0;
};

// ---- The gauge ----------------------------------------------------------------------------------

class battleScene_gauge : public SuperFixture {};

TEST_F(battleScene_gauge, ringPictureHintFullMarkAndGlowFollowTheCount) {
    struct Case {
        double count;
        double percent;
        const char* picture;
        bool tap, full, glow;
    };
    // A full count of 150 fills 64 percent of the ring, so 50 gives 50 / 150 * 64 = 21.3. The
    // values sit on both sides of the steps at 50, 100 and 150. The closing 10 comes straight
    // after the full gauge and shows that the mark and the glow are taken away again when the
    // count falls.
    const Case cases[] = {
        {0, 0, "02", false, false, false},      {49, 20.9, "02", false, false, false},
        {50, 21.3, "03", true, false, true},    {99, 42.2, "03", true, false, true},
        {100, 42.7, "04", true, false, true},   {149, 63.6, "04", true, false, true},
        {150, 64, "04", false, true, true},     {10, 4.3, "02", false, false, false},
    };
    const NodePtr gauge = widget("swapCnt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(play(bscene::changeSuperChainCount,
                       cmd::updateSuperChainCount{.teamId = 1, .count = c.count}),
                  Answer::goOn);
        // The table holds percentages rounded to one decimal, hence the tolerance of half a unit
        // in that place.
        EXPECT_NEAR(bscene::superState().swapLoading->percentage(), c.percent, 0.05);
        EXPECT_TRUE(bscene::superState().swapLoading->isVisible());
        EXPECT_EQ(widget("swapCnt/top/Image_55")->texture(),
                  std::string("dispel/xingdongdian") + c.picture + ".png");
        EXPECT_EQ(widget("swapCnt/tap")->isVisible(), c.tap);
        EXPECT_EQ(widget("swapCnt/full")->isVisible(), c.full);
        const auto glows = armaturesOn(gauge, "ui_shanguang");
        ASSERT_EQ(glows.size(), c.glow ? 1u : 0u);  // added once, however often the count rises
        if (c.glow) {
            EXPECT_EQ(glows[0]->position().x, 40);
            EXPECT_EQ(glows[0]->position().y, 65);
            EXPECT_EQ(glows[0]->localZOrder(), 206);
            EXPECT_EQ(glows[0]->scaleX(), 0.5);
        }
    }
    EXPECT_EQ(bscene::superState().swapLoading2->percentage(), 0);  // the second ring stays empty
}

TEST_F(battleScene_gauge, aBattleWithTheSuperChainOffShowsAnEmptyGauge) {
    bf->superChainOpen = false;
    // 150 would fill the gauge and light the full mark if the chain were on; here it has to look
    // like a count of zero.
    play(bscene::changeSuperChainCount, cmd::updateSuperChainCount{.teamId = 1, .count = 150});
    EXPECT_EQ(bscene::superState().swapLoading->percentage(), 0);
    EXPECT_EQ(widget("swapCnt/top/Image_55")->texture(), "dispel/xingdongdian02.png");
    EXPECT_FALSE(widget("swapCnt/tap")->isVisible());
    EXPECT_FALSE(widget("swapCnt/full")->isVisible());
    EXPECT_TRUE(armaturesOn(widget("swapCnt"), "ui_shanguang").empty());
}

TEST_F(battleScene_gauge, anotherTeamsCountChangesNothing) {
    // The local team's 20 draws about 8.5 percent. The other team's 150 must leave that value in
    // place instead of filling the ring.
    play(bscene::changeSuperChainCount, cmd::updateSuperChainCount{.teamId = 1, .count = 20});
    play(bscene::changeSuperChainCount, cmd::updateSuperChainCount{.teamId = 2, .count = 150});
    EXPECT_NEAR(bscene::superState().swapLoading->percentage(), 20.0 / 150 * 64, 1e-9);
    EXPECT_FALSE(widget("swapCnt/full")->isVisible());
}

TEST_F(battleScene_gauge, theScreenBuildsBothRingsOnTheGaugeAndTheFieldSetUpShowsTheStartCount) {
    const bscene::SuperState& u = bscene::superState();
    ASSERT_TRUE(u.swapLoading && u.swapLoading2);
    EXPECT_EQ(u.swapLoading->parent(), widget("swapCnt/bg").get());
    EXPECT_EQ(u.swapLoading2->parent(), widget("swapCnt/bg").get());
    EXPECT_EQ(u.swapLoading->sprite()->texture(), "dispel/chaojijindu.png");
    EXPECT_EQ(u.swapLoading2->sprite()->texture(), "dispel/chaojijindu2.png");
    EXPECT_TRUE(u.swapLoading->isReverseDirection());
    EXPECT_FALSE(u.swapLoading2->isReverseDirection());
    EXPECT_FALSE(widget("swapCnt/cnt")->isVisible());
    // The entrance's end drew the local team's gauge as the battle started it (one segment).
    EXPECT_NEAR(u.swapLoading->percentage(), bf->t1->superChain / 150 * 64, 1e-9);
    // Without this check the comparison above would also hold for a gauge that was never drawn and
    // a start count of zero.
    EXPECT_GT(u.swapLoading->percentage(), 0);
}

// ---- The super action ---------------------------------------------------------------------------

class battleScene_superAction : public SuperFixture {};

TEST_F(battleScene_superAction, theStartGreysTheFieldShowsTheTipAndSlidesTheBannersIn) {
    // The banners, their flash and later the level's picture share this height, 150 below the top
    // of the screen.
    const double y = globals::state().Screen.height - 150;
    EXPECT_EQ(bscene::superActionY(), y);
    EXPECT_EQ(play(bscene::startSuperAction, cmd::startSuperAction{.teamId = 1}), Answer::goOn);
    const auto bg = widget("battle_scene/bg")->color();
    EXPECT_EQ(bg.r, 100);
    EXPECT_EQ(bg.g, 100);
    EXPECT_EQ(bg.b, 100);
    EXPECT_TRUE(widget("swapTip")->isVisible());
    EXPECT_TRUE(widget("swapTip/info1")->isVisible());
    EXPECT_FALSE(widget("swapTip/info2")->isVisible());
    EXPECT_FALSE(widget("swapTip/info3")->isVisible());
    EXPECT_FALSE(widget("swapTip/info1/count")->isVisible());
    EXPECT_FALSE(widget("superBtn/round")->isVisible());
    const auto text = onRoot("dispel/chaijitext.png");
    const auto back = onRoot("dispel/chaojiBG.png");
    ASSERT_EQ(text.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    // The caption starts off the left edge and its background off the right; both reach x 320
    // after a tenth of a second. The z orders put the flash at 98, the background at 99 and the
    // caption at 100.
    EXPECT_EQ(text[0]->position().x, -640);
    EXPECT_EQ(back[0]->position().x, 1280);
    EXPECT_EQ(text[0]->localZOrder(), 100);
    EXPECT_EQ(back[0]->localZOrder(), 99);
    // The flash belongs to the banners' arrival, so it must not exist while they are still
    // sliding.
    EXPECT_TRUE(armaturesOn(root(), "function_6").empty());
    advance(0.1);
    for (const NodePtr& banner : {text[0], back[0]}) {
        EXPECT_NEAR(banner->position().x, 320, 1e-6);
        EXPECT_EQ(banner->position().y, y);
    }
    const auto flash = armaturesOn(root(), "function_6");
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_EQ(flash[0]->localZOrder(), 98);
    EXPECT_EQ(flash[0]->position().x, 320);
    EXPECT_EQ(flash[0]->position().y, y);
    // The caption pulses in from transparent.
    advance(0.35);
    const double opacity = widget("swapTip/info1/info1")->opacity();
    EXPECT_GT(opacity, 0);
    EXPECT_LT(opacity, 255);
    support::savePicture(*root(), "superActionBanners");
    // By now 1.55 seconds have passed since the flash appeared, and it has removed itself.
    advance(1.2);  // the flash has played once
    EXPECT_TRUE(armaturesOn(root(), "function_6").empty());
    EXPECT_EQ(onRoot("dispel/chaijitext.png").size(), 1u);  // the banners stay
}

TEST_F(battleScene_superAction, withoutTheFlashLoadedOrForTheOtherTeamTheStartShowsLess) {
    // Undoes the registration made in the set-up. The start then has no flash to show, but must
    // still bring in its banners.
    platform::engine::armatureRegistry().removeArmatureFileInfo(
        scene::tool::animDescriptionPath("function_6"));
    play(bscene::startSuperAction, cmd::startSuperAction{.teamId = 2});
    // Twice the sliding time, so a flash would have appeared by now if one were coming.
    advance(0.2);
    EXPECT_EQ(onRoot("dispel/chaijitext.png").size(), 1u);
    EXPECT_TRUE(armaturesOn(root(), "function_6").empty());
    EXPECT_EQ(widget("battle_scene/bg")->color().r, 100);
    EXPECT_FALSE(widget("swapTip")->isVisible());  // the tip is the local team's
    EXPECT_EQ(battle::swap::state().superTeamId, 2);
    EXPECT_TRUE(widget("superBtn/round")->isVisible());
}

TEST_F(battleScene_superAction, aSecondStartReplacesTheBannersStillShown) {
    play(bscene::startSuperAction, cmd::startSuperAction{.teamId = 1});
    // No result comes between the two starts, so the first pair is still on the root and has to be
    // removed by the second start.
    play(bscene::startSuperAction, cmd::startSuperAction{.teamId = 1});
    EXPECT_EQ(onRoot("dispel/chaijitext.png").size(), 1u);
    EXPECT_EQ(onRoot("dispel/chaojiBG.png").size(), 1u);
}

TEST_F(battleScene_superAction, theTallyPausesTheWalkForItsLinksAndShowsTheLevel) {
    struct Case {
        int64_t cnt;
        bool banners;
        const char* picture;
        const char* resultSound;
    };
    // The level changes between 5 and 6 links and again between 10 and 11, and both sides of these
    // steps are listed. 7 and 9 fall on different levels, while 8 is not tested. The first two
    // rows differ only in the banners, which lengthen the pause without changing the level.
    const Case cases[] = {
        {7, true, "dispel/lian2.png", "system_42"},  {7, false, "dispel/lian2.png", "system_42"},
        {11, false, "dispel/lian4.png", "system_44"}, {9, false, "dispel/lian3.png", "system_43"},
        {10, false, "dispel/lian3.png", "system_43"}, {6, false, "dispel/lian2.png", "system_42"},
        {5, false, "dispel/lian1.png", "system_41"},  {1, false, "dispel/lian1.png", "system_41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cnt);
        SCOPED_TRACE(c.banners);
        restart();
        if (c.banners) push(cmd::startSuperAction{.teamId = 1});
        push(cmd::afterSuperSwap{.cnt = c.cnt});
        mark("after");
        bscene::startPlay();
        // Seven links with banners pause for 7 * 0.2 + 1.3 + 0.1 = 2.8 seconds. The picture is
        // checked at 1.75, the walk must still wait at 2.75 and must have gone on at 2.85. Without
        // banners each of these times is 0.1 earlier.
        const double pause = static_cast<double>(c.cnt) * 0.2 + 1.3 + (c.banners ? 0.1 : 0);
        const double shown = pause - 1.1;  // the level's picture has arrived
        advance(shown + 0.05);
        const auto picture = onRoot(c.picture);
        ASSERT_EQ(picture.size(), 1u);
        EXPECT_NEAR(picture[0]->position().x, 320, 1e-6);
        EXPECT_EQ(picture[0]->position().y, globals::state().Screen.height - 150);
        EXPECT_TRUE(onRoot("dispel/chaijitext.png").empty());
        EXPECT_TRUE(onRoot("dispel/combos.png").empty());  // the counter went with the result
        // Only the last sound is compared, so the counting sounds before it do not matter here;
        // the next test checks the whole sequence.
        EXPECT_EQ(tallySounds().back(), c.resultSound);
        advance(pause - shown - 0.1);
        EXPECT_TRUE(marks().empty());
        advance(0.1);
        EXPECT_EQ(marks(), std::vector<std::string>{"after"});
        advance(0.2);
        EXPECT_TRUE(onRoot(c.picture).empty());
    }
}

TEST_F(battleScene_superAction, theTallyCountsTenSoundsRoundAndThenTheResult) {
    // Twelve links pass the ten counting sounds: the eleventh and twelfth start again at
    // system_31. The result then follows with the sound for more than ten links. The tally takes
    // 12 * 0.2 + 1.3 = 3.7 seconds, well inside the five allowed.
    push(cmd::afterSuperSwap{.cnt = 12});
    bscene::startPlay();
    advance(5);
    EXPECT_EQ(tallySounds(),
              (std::vector<std::string>{"system_31", "system_32", "system_33", "system_34",
                                        "system_35", "system_36", "system_37", "system_38",
                                        "system_39", "system_40", "system_31", "system_32",
                                        "system_44"}));
}

TEST_F(battleScene_superAction, theCounterRisesTowardTheBannersAtMostTwentyAStep) {
    struct Case {
        int64_t cnt;
        double step;
    };
    const double banners = globals::state().Screen.height - 150;
    // The counter starts at y 500 and spreads the distance to the banners over its links, with a
    // cap of 20 a step. On a screen 1136 high, 30 links rise 486 / 30 = 16.2 each, while 5 links
    // would need 97.2 and are held to 20, ending at 600.
    for (const Case c : {Case{30, (banners - 500) / 30}, Case{5, 20}}) {
        SCOPED_TRACE(c.cnt);
        restart();
        push(cmd::afterSuperSwap{.cnt = c.cnt});
        bscene::startPlay();
        // The first link is counted at once, so the label already reads 1 and the counter stands
        // one step above 500.
        advance(0.01);
        const auto counter = onRoot("dispel/combos.png");
        ASSERT_EQ(counter.size(), 1u);
        EXPECT_EQ(counter[0]->position().x, 280);
        EXPECT_NEAR(counter[0]->position().y, 500 + c.step, 1e-9);
        EXPECT_EQ(counter[0]->localZOrder(), 100);
        EXPECT_EQ(counter[0]->childByName("label")->text(), "1");
        // The remaining links come 0.2 seconds apart: five links need another 0.8 to reach the
        // last step.
        advance(0.2 * static_cast<double>(c.cnt - 1));
        EXPECT_NEAR(counter[0]->position().y, 500 + c.step * static_cast<double>(c.cnt), 1e-9);
        EXPECT_EQ(counter[0]->childByName("label")->text(), std::to_string(c.cnt));
    }
}

TEST_F(battleScene_superAction, anOrdinaryLinksResultRemovesTheBannersWithoutPausing) {
    push(cmd::startSuperAction{.teamId = 1});
    // A count of -1 stands for a link without a tally. The handler still has to clear the banners
    // and the tip, but gives the walk nothing to wait for.
    push(cmd::afterSuperSwap{.cnt = -1});
    mark("after");
    bscene::startPlay();
    // No time has been advanced, so the mark shows that the walk passed the result within
    // startPlay itself.
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_TRUE(onRoot("dispel/chaijitext.png").empty());
    EXPECT_TRUE(onRoot("dispel/chaojiBG.png").empty());
    EXPECT_FALSE(widget("swapTip/info1")->isVisible());
    // Hiding the caption is not enough: its pulse has to be stopped too, or the action would go on
    // running on a hidden node.
    EXPECT_EQ(widget("swapTip/info1/info1")->runningActionCount(), 0u);
    // Long enough for a counter or a counting sound that was merely delayed to show up.
    advance(3);
    EXPECT_TRUE(onRoot("dispel/combos.png").empty());
    EXPECT_TRUE(tallySounds().empty());
}

TEST_F(battleScene_superAction, theCountdownsEndSubmitsAnEmptyLinkForTheSuperTeam) {
    // The swap operation is opened before the countdown because the countdown's end submits an
    // action of that type for team 1.
    core::openOp(*bf, 1, UserAction::swap);
    push(cmd::startSuperAction{.teamId = 1});
    push(cmd::superTimeCounter{.teamId = 1, .second = 10});
    mark("after");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});  // the countdown does not stop
    EXPECT_TRUE(widget("swapTip")->isVisible());
    EXPECT_TRUE(widget("swapTip/info2")->isVisible());
    // The countdown takes over the tip from the start's caption: info2 replaces info1, and its two
    // side labels stay hidden.
    EXPECT_FALSE(widget("swapTip/info1")->isVisible());
    EXPECT_FALSE(widget("swapTip/info2/self")->isVisible());
    EXPECT_FALSE(widget("swapTip/info2/oppo")->isVisible());
    EXPECT_EQ(widget("swapTip/info2/min")->text(), "10");
    EXPECT_EQ(bscene::turns().superTeamId, 1);
    // 9.9 and then 10.1 seconds bracket the ten-second limit: nothing may be submitted before it,
    // and exactly one action after it.
    advance(9.9);
    EXPECT_TRUE(applied.empty());
    advance(0.2);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].teamId, 1);
    EXPECT_EQ(applied[0].action.type, battle::conf::code(UserAction::swap));
    EXPECT_TRUE(applied[0].action.list.empty());
    EXPECT_FALSE(widget("swapTip")->isVisible());
    // Another full countdown's length passes to show that the timer ended with its submission and
    // does not fire again.
    advance(10);
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(battleScene_superAction, theEndBrightensTheField) {
    // The start has to run first: it sets the field to 100, so the 255 below proves a change and
    // not just an untouched colour.
    play(bscene::startSuperAction, cmd::startSuperAction{.teamId = 1});
    EXPECT_EQ(play(bscene::endSuperSwap, cmd::endSuperSwap{}), Answer::goOn);
    EXPECT_EQ(widget("battle_scene/bg")->color().r, 255);
    EXPECT_EQ(widget("battle_scene/bg")->color().b, 255);
}

TEST_F(battleScene_superAction, theSuperRoundRingsFollowTheirPercentAndTheRoundStartsOnlyAtNine) {
    // The second argument picks the ring: 1 drives superLoading and 2 drives superLoading2. The
    // rings are not drawn to 100: half gives 37.5 on the first, and a whole gives 70 on the
    // second.
    bscene::updateRoundPercent(0.5, 1);
    bscene::updateRoundPercent(1, 2);
    EXPECT_EQ(bscene::state().superLoading->percentage(), 37.5);
    EXPECT_EQ(bscene::state().superLoading2->percentage(), 70);
    EXPECT_FALSE(bscene::checkAndStartSuperSwap());  // the rules' round counter never gets there
    EXPECT_FALSE(played("system_29"));
    // The counter is set by hand to the one value tested that lets the round start.
    bf->team1.superRound = 9;
    // Taken before the call, so that the rise below shows that the call itself started a walk.
    const int walks = bscene::state().walks;
    EXPECT_TRUE(bscene::checkAndStartSuperSwap());
    EXPECT_TRUE(played("system_29"));
    EXPECT_GT(bscene::state().walks, walks);
    EXPECT_TRUE(widget("swapTip/info1")->isVisible());  // the walk played the start
}

// ---- The summon attack and the skill-point touches ----------------------------------------------

class battleScene_summon : public SuperFixture {
protected:
    static Json ids(std::initializer_list<int64_t> list) {
        Json out = Json::array();
        for (int64_t id : list) out.push_back(id);
        return out;
    }
    static Vec2 spot(int slot) { return bscene::state().spaceInfo[slot].pos; }
    // The summon figure's container, checked to stand on the battlefield at z 100.
    NodePtr figure() const {
        // A figure that is missing, has another parent or stands at another z order comes back as
        // null. A single ASSERT_TRUE in a test thus covers its whole placement.
        const NodePtr image = bscene::superState().image;
        if (!image || image->parent() != battlefield().get() || image->localZOrder() != 100)
            return nullptr;
        return image;
    }
};

TEST_F(battleScene_summon, theTeamStepsAsideAndTheFigureDescendsForThreePointOneSeconds) {
    const Vec2 home1 = spot(1);
    const Vec2 home2 = spot(2);
    // Kept from before the attack, as the field's later rise is measured against it.
    const double fieldY = battlefield()->position().y;
    push(cmd::preSuperAttack{.hideList = ids({idAt(1), idAt(2)})});
    mark("after");
    bscene::startPlay();
    // These effects belong to the command's first moment and are checked before any time passes:
    // the HP bars are gone and the role already runs.
    EXPECT_FALSE(at(1)->hpBarBg->isVisible());
    EXPECT_FALSE(at(2)->hpBarBg->isVisible());
    EXPECT_EQ(movement(1), "run");
    EXPECT_FALSE(bscene::superState().flip);
    const NodePtr image = figure();
    ASSERT_TRUE(image);
    const double w = battlefield()->contentSize().width;
    const double h = battlefield()->contentSize().height;
    // The figure rests at 10/16 of the field's width, 50 below its middle, and starts 400 higher.
    // On a field 640 wide that is x 400.
    const Vec2 rest{w * 10 / 16, h / 2 - 50};
    EXPECT_EQ(image->position().x, rest.x);
    EXPECT_EQ(image->position().y, rest.y + 400);
    EXPECT_EQ(image->scaleX(), 1);
    // The figure has two layers: the container carries place and mirroring, while its one child
    // holds the armature, offset by (100, -100).
    ASSERT_EQ(image->children().size(), 1u);
    const NodePtr body = image->children()[0];
    ASSERT_EQ(armaturesOn(body, "summon_anim_001").size(), 1u);
    EXPECT_EQ(body->children()[0]->position().x, 100);
    EXPECT_EQ(body->children()[0]->position().y, -100);
    // Just past one second the roles have finished their step of 500, purely sideways, while the
    // figure is still falling.
    advance(1.05);
    EXPECT_NEAR(at(1)->sprite->position().x, home1.x + 500, 1e-6);
    EXPECT_NEAR(at(2)->sprite->position().x, home2.x + 500, 1e-6);
    EXPECT_EQ(at(1)->sprite->position().y, home1.y);
    EXPECT_LT(image->position().y, rest.y + 400);  // on its way down
    // The lower bound leaves room for the figure to pass under its resting height before it
    // settles.
    EXPECT_GT(image->position().y, rest.y - 100);
    // Shortly before the landing neither the sound nor the field's rise may have begun; both are
    // looked for again at 1.75 seconds.
    advance(0.4);  // 1.45 s
    EXPECT_FALSE(played("effect_24"));
    EXPECT_NEAR(battlefield()->position().y, fieldY, 1e-6);
    advance(0.3);  // 1.75 s: landed, and the field rose to it
    EXPECT_NEAR(image->position().y, rest.y, 1e-6);
    // The field rises by what the screen lacks of the field's 1136 (nothing on the real screen).
    const double lift = (1136 - globals::state().Screen.height) / 2;
    // A screen 960 high would lift the field by (1136 - 960) / 2 = 88.
    EXPECT_NEAR(battlefield()->position().y, fieldY + lift, 1e-6);
    EXPECT_TRUE(played("effect_24"));
    // 3.05 and 3.15 seconds bracket the pause of 3.1 after which the walk goes on.
    advance(1.3);  // 3.05 s
    EXPECT_TRUE(marks().empty());
    advance(0.1);
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    // The figure's animation played once and holds its first frame.
    const auto* anim = dynamic_cast<platform::engine::Armature*>(body->children()[0].get());
    EXPECT_TRUE(anim->getAnimation().isPaused());
}

TEST_F(battleScene_summon, rolesOfTheOpposingSideStepTheOtherWayAndTheFigureIsMirrored) {
    const Vec2 home = spot(11);
    push(cmd::preSuperAttack{.hideList = ids({idAt(11)})});
    bscene::startPlay();
    EXPECT_TRUE(bscene::superState().flip);
    const NodePtr image = figure();
    ASSERT_TRUE(image);
    // 6/16 is the mirror image of the other side's 10/16 about the field's middle: on a field 640
    // wide, x 240 instead of 400.
    EXPECT_EQ(image->position().x, battlefield()->contentSize().width * 6 / 16);
    EXPECT_EQ(image->scaleX(), -1);
    advance(1);
    EXPECT_NEAR(at(11)->sprite->position().x, home.x - 500, 1e-6);
}

TEST_F(battleScene_summon, theEndShakesTheScreenSendsTheFigureOffAndBringsTheTeamBack) {
    // The end needs a figure on stage and a raised field, so the opening is played through first;
    // 3.2 seconds lie just past its 3.1.
    push(cmd::preSuperAttack{.hideList = ids({idAt(1)})});
    bscene::startPlay();
    advance(3.2);
    // This is the raised height, so the end is expected to bring the field below it by the same
    // lift.
    const double fieldY = battlefield()->position().y;
    const NodePtr image = figure();
    ASSERT_TRUE(image);
    push(cmd::endSuperAttack{.hideList = ids({idAt(1)})});
    mark("after");
    bscene::startPlay();
    // Nine moves of 0.05 seconds make 0.45 in all. The last target is the origin, so the shake
    // must not leave the screen displaced.
    const Vec2 shake[] = {{0, 20}, {0, -20}, {20, 20}, {-20, 20}, {0, 10},
                          {0, -10}, {10, 10}, {-10, 10}, {0, 0}};
    for (const Vec2 to : shake) {
        advance(0.05);
        EXPECT_NEAR(root()->position().x, to.x, 1e-6);
        EXPECT_NEAR(root()->position().y, to.y, 1e-6);
    }
    // The shake has already used 0.45 seconds, which is subtracted to keep the times counted from
    // the start of the end command.
    advance(3.6 - 0.45);  // 3.6 s: the field is back down, the figure on its way
    EXPECT_NEAR(battlefield()->position().y, fieldY - (1136 - globals::state().Screen.height) / 2,
                1e-6);
    EXPECT_TRUE(image->parent());
    EXPECT_GT(image->scaleX(), 1);
    advance(0.5);  // 4.1 s: the figure has gone off the top left
    // The figure has to be gone in both places: detached from the battlefield, and dropped from
    // the state that would otherwise still point to it.
    EXPECT_FALSE(image->parent());
    EXPECT_FALSE(bscene::superState().image);
    EXPECT_FALSE(at(1)->hpBarBg->isVisible());
    // The role gets home before the walk goes on: at 5.08 seconds it stands there with its bar
    // while the mark is still missing, and the mark follows by 5.18.
    advance(0.98);  // 5.08 s: the role is home with its HP bar
    EXPECT_NEAR(at(1)->sprite->position().x, spot(1).x, 1e-6);
    EXPECT_TRUE(at(1)->hpBarBg->isVisible());
    EXPECT_TRUE(marks().empty());
    advance(0.1);
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
}

TEST_F(battleScene_summon, theSkillPointTouchesFollowTheFlagAndThePanelsStayShown) {
    const auto own = at(1);
    const auto dead = at(2);
    // Both panels are dereferenced below, so the test stops here if either role lacks one.
    ASSERT_TRUE(own->powerBg && dead->powerBg);
    // Death is set directly on the view and its touch switched off by hand, which gives the dead
    // role a known state that the handler must leave alone.
    dead->isDead = true;
    dead->spTouch(false);
    // Both panels are hidden first, so one that is visible afterwards was shown by the handler.
    for (const auto& view : {own, dead}) view->powerBg->setVisible(false);
    play(bscene::setSpBtnStatus, cmd::setSpBtnStatus{.flag = true});
    EXPECT_TRUE(own->powerBg->isVisible());
    EXPECT_TRUE(own->powerBtn->isTouchEnabled());
    EXPECT_FALSE(dead->powerBg->isVisible());
    EXPECT_FALSE(dead->powerBtn->isTouchEnabled());
    // Clearing the flag takes away the touch but not the panel: the living role's points stay
    // readable.
    play(bscene::setSpBtnStatus, cmd::setSpBtnStatus{.flag = false});
    EXPECT_TRUE(own->powerBg->isVisible());
    EXPECT_FALSE(own->powerBtn->isTouchEnabled());
    // The role's own touch node may be missing, and then counts as not enabled.
    EXPECT_FALSE(own->touch && own->touch->isTouchEnabled());
}

}  // namespace
