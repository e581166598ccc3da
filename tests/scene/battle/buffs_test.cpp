// The battle screen's buff icons (the row under a fighter, the seal mark, the countdown, removal),
// the campaign's wave progress (the bar, its separators and the wave transition), the gold
// result's big counter and the choice event.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "scene/battle/effect.h"
#include "scene/battle/scene.h"
#include "scene/battle/fightersFixture.h"
#include "scene/battle/sceneBuffs.h"
#include "client/globals.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/texture.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

// Calls the battle screen's functions directly with hand-built commands, moves time on with
// advance() or frames(), and reads nodes and shared state back. Many effects start after a delay,
// so checks often stand just before and just after the moment of change. A buff icon is followed
// in three places that must agree: the fighter's buffList, the children of its sprite, and the
// registry buffState().buffList, which is keyed by buff id. Gold, wave and event checks read the
// widgets by path along with the scene's state.
class battleScene_buffIcons : public support::FightersFixture {
protected:
    // The default propName gives an icon without a seal mark, so tests that only count icons are
    // not disturbed.
    static Json row(const std::string& icon, const std::string& propName = "atkUp") {
        return Json{{"icon", icon}, {"propName", propName}};
    }
    // The answer must be goOn even where nothing is drawn, so the cases that are passed over check
    // this too.
    void add(int slot, int64_t buffId, Json buffRow = row("3"), std::string flag = "role") {
        auto c = command(cmd::addBuff{
            .roleid = idAt(slot), .flag = std::move(flag), .buff = std::move(buffRow),
            .buffId = buffId});
        EXPECT_EQ(bscene::addBuff(bf->play, c), battle::view::Answer::goOn);
    }
    void remove(int slot, int64_t buffId) {
        auto c = command(cmd::removeBuff{.roleid = idAt(slot), .flag = "role", .buffId = buffId});
        bscene::removeBuff(bf->play, c);
    }
    void countdown(int slot, int64_t buffId, int64_t round) {
        auto c = command(
            cmd::buffRoundChange{.roleId = idAt(slot), .buffId = buffId, .round = round});
        bscene::buffRoundChange(bf->play, c);
    }
    // The order is that of buffList, which is the order in which the buffs were added.
    std::vector<double> iconXs(int slot) const {
        std::vector<double> xs;
        for (const auto& icon : at(slot)->buffList) xs.push_back(icon->image->position().x);
        return xs;
    }
    // The container's children at z 999 (icons) or 10 (seal marks).
    int childrenAtZ(int slot, int z) const {
        int count = 0;
        // This counts attached nodes. An icon that is still fading out after remove() is counted
        // here although buffList has already dropped it.
        for (const NodePtr& node : at(slot)->sprite->children())
            count += node->localZOrder() == z ? 1 : 0;
        return count;
    }
};

// ---- Buff icons ---------------------------------------------------------------------------------

TEST_F(battleScene_buffIcons, rowIsCentredAndClosesUpAfterARemoval) {
    for (int64_t id : {7, 8, 9}) add(1, id);
    // Icons stand 35 apart around the fighter's centre: three give -35, 0 and 35, two give -17.5
    // and 17.5.
    EXPECT_EQ(iconXs(1), (std::vector<double>{-35, 0, 35}));
    for (const auto& icon : at(1)->buffList) {
        EXPECT_EQ(icon->image->position().y, -45);
        EXPECT_EQ(icon->image->parent(), at(1)->sprite.get());
        EXPECT_EQ(icon->image->localZOrder(), 999);
        EXPECT_TRUE(icon->image->isVisible());
    }
    // buffList drops the icon as soon as it is removed, so the node is kept here to watch it fade.
    const NodePtr middle = at(1)->buffList[1]->image;
    remove(1, 8);
    // No time has passed since the removal: the row closes up at once while the removed icon is
    // still on screen.
    EXPECT_EQ(iconXs(1), (std::vector<double>{-17.5, 17.5}));
    EXPECT_FALSE(bscene::buffState().buffList.contains(8));
    // The removed icon sinks and fades, then leaves the container.
    advance(0.1);
    EXPECT_LT(middle->position().y, -45);
    EXPECT_LT(middle->opacity(), 255);
    advance(0.2);
    EXPECT_EQ(middle->parent(), nullptr);
    // The same id can be shown again once it is gone.
    add(1, 8);
    // The id was free again in the registry, and the returning icon joins the row at its end.
    EXPECT_EQ(iconXs(1), (std::vector<double>{-35, 0, 35}));
}

TEST_F(battleScene_buffIcons, commandsThatDrawNothing) {
    add(1, 7);
    // The registry covers all fighters, so a shown id blocks a second icon on any slot. Of the
    // flags used here only "role" draws one.
    const struct {
        const char* what;
        int slot;
        int64_t id;
        const char* flag;
    } cases[] = {
        {"a second add of a shown id", 1, 7, "role"},
        {"the same id on another fighter", 2, 7, "role"},
        {"a team buff", 2, 20, "team"},
        {"a battle buff", 2, 21, "battle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        add(c.slot, c.id, row("3"), c.flag);
        EXPECT_EQ(at(1)->buffList.size(), 1u);
        EXPECT_TRUE(at(2)->buffList.empty());
        EXPECT_EQ(childrenAtZ(2, 999), 0);
    }
    // Only id 7 is registered. Had a passed-over id been kept, a later add of it would draw
    // nothing.
    EXPECT_EQ(bscene::buffState().buffList.size(), 1u);
    // A fighter no slot holds, and a countdown or removal of an id without an icon.
    auto unknown = command(cmd::addBuff{.roleid = 99999, .flag = "role", .buff = row("3"),
                                        .buffId = 30});
    bscene::addBuff(bf->play, unknown);
    countdown(1, 31, 2);
    remove(2, 32);
    EXPECT_EQ(bscene::buffState().buffList.size(), 1u);
    // The countdown for id 31 must not land on the icon of id 7, which is the only one on this
    // fighter.
    EXPECT_EQ(at(1)->buffList[0]->round, nullptr);
}

TEST_F(battleScene_buffIcons, sealMarkOnPlayerFightersOnly) {
    // The table below relies on slot 1 holding a player fighter and slot 11 one of another type,
    // so the test stops if the fixture differs.
    ASSERT_EQ(at(1)->roleinfo->type, battle::conf::ROLE_TYPE::player);
    ASSERT_NE(at(11)->roleinfo->type, battle::conf::ROLE_TYPE::player);
    const struct {
        const char* propName;
        int slot;
        int marks;
    } cases[] = {
        {"seal", 1, 1},   {"frozen", 1, 1}, {"petrifaction", 1, 1}, {"restriction", 1, 1},
        {"seal", 11, 0},  {"atkUp", 1, 0},
    };
    int64_t id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.propName) + " on slot " + std::to_string(c.slot));
        // Each row starts from bare fighters, so the counts below come from a single buff.
        bscene::removeAllBuff();
        add(c.slot, ++id, row("3", c.propName));
        // The icon itself is drawn in every row, also for "seal" on slot 11. Only the mark depends
        // on the fighter's type.
        EXPECT_EQ(childrenAtZ(c.slot, 999), 1);
        EXPECT_EQ(childrenAtZ(c.slot, 10), c.marks);
        const auto& icon = at(c.slot)->buffList.at(0);
        if (c.marks) {
            // The record's obj is the mark and its image is the icon in the row.
            EXPECT_EQ(icon->obj->texture(), "res/dispel/fengyinIcon.png");
        }
    }
    // Removing the buff takes its mark with it.
    bscene::removeAllBuff();
    add(1, 200, row("3", "seal"));
    remove(1, 200);
    // The mark is gone without any time passing, whereas the icon takes a moment to fade.
    EXPECT_EQ(childrenAtZ(1, 10), 0);
}

TEST_F(battleScene_buffIcons, missingRowOrPictureShowsTheDefaultIcon) {
    // Makes this one picture count as missing, so the row with icon 404 does not depend on the
    // files on disk.
    platform::engine::textureCache().markMissing("buff_icon/iocn_buff_404.png");
    const struct {
        const char* what;
        Json buffRow;
        std::string picture;
        const char* line;
    } cases[] = {
        {"a row with its icon", row("3"), "buff_icon/iocn_buff_3.png", nullptr},
        {"no row", Json(), "buff_icon/buff_def.png", "without an icon"},
        {"a row without an icon", Json{{"propName", "seal"}}, "buff_icon/buff_def.png",
         "without an icon"},
        {"an icon that does not load", row("404"), "buff_icon/buff_def.png", "does not load"},
        {"an icon name that leaves the folder", row("../../x"), "buff_icon/buff_def.png",
         "does not load"},
    };
    // Every row gets a fresh id, 41 to 45, because a repeated id would draw nothing and back()
    // would still be the previous icon.
    int64_t id = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        add(2, ++id, c.buffRow);
        EXPECT_EQ(at(2)->buffList.back()->image->texture(), c.picture);
        // A null line marks the row that expects no message.
        if (c.line) {
            EXPECT_TRUE(printed(c.line));
        }
    }
}

TEST_F(battleScene_buffIcons, countdownReplacesItsLabelAndLoops) {
    add(1, 7);
    countdown(1, 7, 3);
    // The first label is held so that its removal can be checked once the second countdown has
    // taken its place.
    const NodePtr first = at(1)->buffList[0]->round;
    ASSERT_NE(first, nullptr);
    countdown(1, 7, 2);
    const auto label = std::dynamic_pointer_cast<ui::LabelAtlas>(at(1)->buffList[0]->round);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    const NodePtr icon = at(1)->buffList[0]->image;
    int labels = 0;
    // The label is a child of the icon at z 2, so it moves and disappears with the icon. Two of
    // them would print one number over the other.
    for (const NodePtr& node : icon->children()) labels += node->localZOrder() == 2 ? 1 : 0;
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(label->text(), "2");
    EXPECT_EQ(label->charMapFile(), "tavo/number35.png");
    EXPECT_EQ(label->itemWidth(), 25);
    EXPECT_EQ(label->itemHeight(), 30);
    EXPECT_EQ(label->scaleX(), 0.8);
    // One cycle: in from 20 px above by 0.5 s, held, faded by 1.8 s, back above at 6.8 s.
    advance(0.1);
    // At 0.1 s the label is still waiting at its starting height.
    EXPECT_EQ(label->position().y, 20);
    advance(0.5);
    EXPECT_NEAR(label->position().y, 0, 1e-9);
    EXPECT_EQ(label->opacity(), 255);
    advance(1.3);  // 1.9 s
    EXPECT_EQ(label->opacity(), 0);
    // 0.1 + 0.5 + 1.3 + 5 is 6.9 s, just past the cycle's end at 6.8 s. The height and full
    // opacity match the first moments of a cycle again.
    advance(5);  // 6.9 s: the next cycle started
    EXPECT_EQ(label->position().y, 20);
    EXPECT_EQ(label->opacity(), 255);
}

// The buffs cover a mark, a countdown and fighters on both sides, so everything that hangs on an
// icon has to go with it.
TEST_F(battleScene_buffIcons, removeAllClearsEveryFighterAndTheRegistry) {
    add(1, 7, row("3", "seal"));
    add(1, 8);
    add(11, 9);
    countdown(1, 7, 2);
    support::savePicture(*bscene::state().this_, "fighterWithIcons");
    bscene::removeAllBuff();
    for (int slot : {1, 11}) {
        EXPECT_TRUE(at(slot)->buffList.empty());
        // No time passes between the call and this count. Removing all takes the nodes off at
        // once, without the fade of a single removal.
        EXPECT_EQ(childrenAtZ(slot, 999), 0);
        EXPECT_EQ(childrenAtZ(slot, 10), 0);
    }
    EXPECT_TRUE(bscene::buffState().buffList.empty());
}

TEST_F(battleScene_buffIcons, leavingTheBattleForgetsItsIds) {
    add(1, 7);
    // An id left in the registry would keep the next battle from drawing a buff with the same
    // number.
    bscene::leaveThisScene(false);
    EXPECT_TRUE(bscene::buffState().buffList.empty());
}

TEST_F(battleScene_buffIcons, threeIconsPicture) {
    for (int64_t id : {7, 8, 9}) add(1, id, row(std::to_string(id), id == 8 ? "seal" : "atkUp"));
    countdown(1, 9, 4);
    // At 0.6 s the countdown label has come down and is fully opaque, so the picture shows it.
    advance(0.6);
    support::savePicture(*bscene::state().this_, "threeIcons");
    EXPECT_EQ(iconXs(1).size(), 3u);
}

// ---- Waves --------------------------------------------------------------------------------------

class battleScene_waves : public support::FightersFixture {
protected:
    static std::string text(const std::string& path) {
        return bscene::state().widget.at(path)->obj->text();
    }
    // The cast gives null for a widget of another kind, and the callers use the result unchecked.
    static std::shared_ptr<ui::LoadingBar> bar() {
        return std::dynamic_pointer_cast<ui::LoadingBar>(
            bscene::state().widget.at("quest/loadingbar")->obj);
    }
    static NodePtr marker() { return bar()->childByName("special"); }
    // Looks only at direct children of the quest panel. The bar has a child of its own called
    // "point", the pattern for the separators, and that one is not counted.
    static std::vector<NodePtr> separators() {
        std::vector<NodePtr> found;
        for (const NodePtr& node : bscene::state().widget.at("quest")->obj->children())
            if (node->name() == "point") found.push_back(node);
        return found;
    }
};

TEST_F(battleScene_waves, entranceShowsTheWaveAtOnce) {
    // Waves count from 0 here but from 1 on screen: wave 0 of 4 reads 1/4 and fills 25 percent.
    // The last argument is the time in seconds, and 0 shows the result at once.
    bscene::setPvePercent(0, 0, 4, 0);
    EXPECT_EQ(bar()->percent(), 25);
    EXPECT_EQ(text("quest/percent"), "关卡进度 1/4");
    EXPECT_EQ(text("info2/process/text"), "1:4");
    // The marker runs from right to left as the bar fills, at width * (0.5 - share / 100) from the
    // centre: a quarter of the width at 25 percent, 0 at 50.
    EXPECT_NEAR(marker()->position().x, bar()->contentSize().width * 0.25, 1e-9);
}

TEST_F(battleScene_waves, barAnimatesFromWaveToWave) {
    bscene::setPvePercent(0, 1, 4, 1);
    EXPECT_EQ(bar()->percent(), 25);
    EXPECT_EQ(text("quest/percent"), "关卡进度 1/4");
    EXPECT_EQ(marker()->texture(), "tvUI/jindu_002.png");  // ceil(25 / 3) = 9; 9 mod 4 + 1
    advance(0.5);
    // Halfway from 25 to 50 percent is about 37.5, and the bounds leave room around it.
    EXPECT_GT(bar()->percent(), 33);
    EXPECT_LT(bar()->percent(), 42);
    // The number changes only when the bar has arrived, not on the way.
    EXPECT_EQ(text("quest/percent"), "关卡进度 1/4");
    const double share = bar()->percent();
    // The marker's picture changes with every 3 percent and goes round four pictures. At 37.5 the
    // sum is ceil(12.5) = 13, 13 mod 4 = 1, plus 1 gives picture 2.
    const int n = static_cast<int>(std::ceil(share / 3)) % 4 + 1;
    EXPECT_EQ(marker()->texture(), "tvUI/jindu_00" + std::to_string(n) + ".png");
    EXPECT_NEAR(marker()->position().x, bar()->contentSize().width * (0.5 - share / 100), 1e-9);
    advance(0.6);
    EXPECT_EQ(bar()->percent(), 50);
    EXPECT_EQ(text("quest/percent"), "关卡进度 2/4");
    EXPECT_EQ(text("info2/process/text"), "2:4");
    EXPECT_NEAR(marker()->position().x, 0, 1e-9);
    // A new animation stops the one running.
    bscene::setPvePercent(1, 3, 4, 1);
    // Wave 2 of 4 shows 75 percent at once. If the animation to wave 3 were still running, it
    // would have ended at 100 percent and 4/4 by the check below.
    bscene::setPvePercent(2, 2, 4, 0);
    advance(1.2);
    EXPECT_EQ(bar()->percent(), 75);
    EXPECT_EQ(text("quest/percent"), "关卡进度 3/4");
}

TEST_F(battleScene_waves, numbersOutOfRangeDrawNothingAndResume) {
    // Gives the bar a known state, 25 percent and 1/4, which each refused call must leave as it
    // is.
    bscene::setPvePercent(0, 0, 4, 0);
    // A valid call has a total above 0 and both waves from 0 to total - 1. With 4 waves, 4 is
    // already one too many, and a start of 5 is refused although the target 1 is fine.
    const struct {
        int64_t from, to, total;
    } cases[] = {{0, 1, 0}, {0, 0, -2}, {-1, 0, 4}, {0, 4, 4}, {5, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " of " +
                     std::to_string(c.total));
        int done = 0;
        // The callback resumes the battle, so it must come exactly once even when there is nothing
        // to draw; otherwise the battle would stand still.
        bscene::updatePvePrecent(c.from, c.to, c.total, [&done] { ++done; });
        bscene::setPvePercent(c.from, c.to, c.total, 1);
        advance(1.5);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(bar()->percent(), 25);
        EXPECT_EQ(text("quest/percent"), "关卡进度 1/4");
        EXPECT_TRUE(separators().empty());
    }
    EXPECT_TRUE(printed("which do not exist"));
}

TEST_F(battleScene_waves, transitionRunsToTheNextWave) {
    bscene::setPvePercent(0, 0, 4, 0);
    // Both panels stand where their positions put them (the root's layout does not align them):
    // what moves them is their position, measured from where each stood.
    const auto curtain = bscene::state().widget.at("zhuanchang")->obj;
    const auto quest = bscene::state().widget.at("quest")->obj;
    const double curtainHome = curtain->position().x;
    const double questHome = quest->position().x;
    // Gives each panel's distance from its own home, so 0 means back in place for either of them.
    auto left = [curtainHome, questHome, curtain](const ui::WidgetPtr& w) {
        return w->position().x - (w == curtain ? curtainHome : questHome);
    };
    int done = 0;
    bscene::updatePvePrecent(0, 1, 4, [&done] { ++done; });
    const std::vector<NodePtr> made = separators();
    // Four waves need three separators, one at each inner border. They exist as soon as the call
    // returns.
    ASSERT_EQ(made.size(), 3u);
    const double width = bar()->contentSize().width;
    const NodePtr point = bar()->childByName("point");
    for (std::size_t i = 0; i < made.size(); ++i) {
        // The bar's x is its centre, hence the half width taken off. A bar 400 wide would have
        // them at -100, 0 and 100 from its centre.
        EXPECT_NEAR(made[i]->position().x,
                    width / 4 * static_cast<double>(i + 1) - width / 2 + bar()->position().x, 1e-9);
        // The pattern's height is relative to the bar, but the separators belong to the quest
        // panel, so the bar's own height is added.
        EXPECT_EQ(made[i]->position().y, bar()->position().y + point->position().y);
        EXPECT_TRUE(made[i]->isVisible());
    }
    EXPECT_FALSE(point->isVisible());
    EXPECT_EQ(point->localZOrder(), 10);
    advance(0.75);  // the fighters ran off; the curtain moves
    EXPECT_GT(left(curtain), 0);
    EXPECT_FALSE(quest->isVisible());
    advance(1.6);  // the curtain is over and the quest panel in: the bar is on its way
    // By 2.35 s the curtain has run its full way and stands 966 to the right of its home.
    EXPECT_NEAR(left(curtain), 966, 1e-6);
    EXPECT_TRUE(quest->isVisible());
    EXPECT_NEAR(left(quest), 0, 1e-6);
    EXPECT_GT(bar()->percent(), 25);
    EXPECT_LT(bar()->percent(), 50);
    support::savePicture(*bscene::state().this_, "waveBarMidTransition");
    advance(1);
    EXPECT_EQ(text("quest/percent"), "关卡进度 2/4");
    EXPECT_EQ(text("info2/process/text"), "2:4");
    // The new number is already shown, but the battle must not resume before the rest of the
    // transition is over.
    EXPECT_EQ(done, 0);
    advance(6);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(quest->isVisible());
    // Both panels are back home at the end. The next transition starts from there, so an offset
    // left over would add up from wave to wave.
    EXPECT_NEAR(left(quest), 0, 1e-6);
    EXPECT_NEAR(left(curtain), 0, 1e-6);
    for (int slot : {1, 2, 11, 12}) {
        ASSERT_NE(at(slot), nullptr) << slot;
        EXPECT_TRUE(at(slot)->sprite->isVisible()) << slot;
    }
    // The separators are made at the first transition only.
    bscene::updatePvePrecent(1, 2, 4, [&done] { ++done; });
    // Still three and not six: the second transition uses the ones already there.
    EXPECT_EQ(separators().size(), 3u);
    advance(12);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(text("info2/process/text"), "3:4");
}

// ---- Gold result --------------------------------------------------------------------------------

class battleScene_goldResult : public support::FightersFixture {
protected:
    // The base class builds the screen first. The counter then starts at 100, so taking off 30
    // gives the 70 checked below.
    void SetUp() override {
        FightersFixture::SetUp();
        bscene::setGoldCnt(100);
    }
    // This at() hides the fixture's at() for slots, so inside this class the name takes only
    // widget paths.
    static ui::WidgetPtr at(const std::string& path) {
        return bscene::state().widget.at(path)->obj;
    }
    // The big counter hangs on the screen and not on the info panel, so the panel's position is
    // added to the icon's to compare the two.
    static platform::engine::Vec2 goldIcon() {
        return {at("info2")->position().x + at("info2/gold")->position().x,
                at("info2")->position().y + at("info2/gold")->position().y};
    }
    battle::view::Answer show(double gold) {
        auto c = command(cmd::resultGoldShow{.gold = gold});
        return bscene::resultGoldShow(bf->play, c);
    }
    battle::view::Answer over(double from, double to) {
        auto c = command(cmd::resultGoldOver{.from = from, .to = to});
        return bscene::resultGoldOver(bf->play, c);
    }
};

TEST_F(battleScene_goldResult, theShowTakesTheGoldOffAndGrowsABigCounter) {
    EXPECT_EQ(show(30), battle::view::Answer::goOn);
    // The checks stand on both sides of the 2 s delay, at 1.95 s and at 2.05 s.
    advance(1.95);
    EXPECT_EQ(bscene::effectState().goldCnt, 100) << "after a 2 s battle delay";
    EXPECT_FALSE(bscene::buffState().goldObj);
    advance(0.1);
    EXPECT_EQ(bscene::effectState().goldCnt, 70);
    EXPECT_EQ(at("info2/gold_num")->text(), "x70");
    const auto big = std::dynamic_pointer_cast<ui::Label>(bscene::buffState().goldObj);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->parent(), bscene::state().this_.get());
    EXPECT_EQ(big->localZOrder(), 9999);
    EXPECT_EQ(big->text(), "30");
    EXPECT_EQ(big->fontSize(), 60);
    ASSERT_EQ(big->children().size(), 1u);
    // The coin is a child of the label, so it follows the label's moves and scaling without
    // actions of its own.
    const auto coin = big->children().front();
    EXPECT_EQ(coin->position().x, -70);
    EXPECT_EQ(coin->scaleX(), 2);
    advance(0.5);
    EXPECT_DOUBLE_EQ(big->scaleX(), 1);
    EXPECT_NEAR(big->position().x, 320, 1e-9);
    EXPECT_NEAR(big->position().y, globals::state().Screen.height * 6 / 8, 1e-9);
}

TEST_F(battleScene_goldResult, theEndCountsUpOneAFrameThenFliesHomeWithTheGold) {
    show(30);
    // By 2.6 s the counter has appeared and finished growing, so the end starts from its resting
    // state.
    advance(2.6);
    const auto big = std::dynamic_pointer_cast<ui::Label>(bscene::buffState().goldObj);
    ASSERT_TRUE(big);
    EXPECT_EQ(over(0, 30), battle::view::Answer::goOn);
    // The text goes from the shown 30 back to the start value at once, before the first frame.
    EXPECT_EQ(big->text(), "0");
    // The count goes by frames and not by seconds: ten frames add 10, and twenty more reach 30.
    frames(10);
    EXPECT_EQ(big->text(), "10");
    frames(20);
    EXPECT_EQ(big->text(), "30");
    EXPECT_EQ(bscene::effectState().goldCnt, 70) << "not before it is home";
    advance(1.05);  // three blinks in 0.5 s, then 0.5 s home
    // The test's own pointer keeps the label alive after it has left the screen, so its last place
    // and scale can still be read.
    EXPECT_FALSE(big->parent());
    EXPECT_FALSE(bscene::buffState().goldObj);
    EXPECT_NEAR(big->position().x, goldIcon().x, 1e-9);
    EXPECT_DOUBLE_EQ(big->scaleX(), 0.2);
    EXPECT_EQ(bscene::effectState().goldCnt, 100);
    EXPECT_EQ(at("info2/gold_num")->text(), "x100");
}

TEST_F(battleScene_goldResult, anEndWithoutTheBigCounterStillGivesTheGoldBack) {
    // Without a counter to fly home, the 25 gold is added at once, 100 + 25 = 125, and no time
    // needs to pass.
    over(0, 25);
    EXPECT_EQ(bscene::effectState().goldCnt, 125);
    EXPECT_TRUE(printed("big counter is not shown"));
    // An amount that is not a number must not reach the counter. The wait of 2.1 s goes beyond the
    // delay after which a valid one would appear.
    show(std::nan(""));
    advance(2.1);
    EXPECT_FALSE(bscene::buffState().goldObj);
    EXPECT_TRUE(printed("without a gold amount"));
}

TEST_F(battleScene_goldResult, leavingMidCountStopsItAndTheNextBattleStartsWithout) {
    show(30);
    advance(2.6);
    // At one a frame, a count to 1000 is far from over after five frames, so exit() meets it still
    // running.
    over(0, 1000);
    frames(5);
    bscene::exit();
    EXPECT_FALSE(bscene::buffState().goldObj);
    EXPECT_EQ(bscene::buffState().goldCount, 0u);
    advance(1);  // the cancelled count does not run on
}

// ---- Choice event -------------------------------------------------------------------------------

class battleScene_choiceEvent : public support::FightersFixture {
protected:
    static ui::WidgetPtr at(const std::string& path) {
        return bscene::state().widget.at(path)->obj;
    }
    // The event is optional: std::nullopt stands for a command that carries none.
    battle::view::Answer start(battle::view::Value event) {
        auto c = command(cmd::startEvent{.event = std::move(event)});
        return bscene::startEvent(bf->play, c);
    }
    static Json event() {
        return Json{{"name", "迷雾"}, {"description", "前方有光"}, {"optionsA", "前进"},
                    {"optionsB", "后退"}};
    }
    // Filtering by definition file leaves out other particle systems on the field. The pointers
    // are borrowed from the scene and end with their nodes, so they are fetched anew after time
    // has passed.
    static std::vector<platform::engine::ParticleSystem*> particles() {
        std::vector<platform::engine::ParticleSystem*> found;
        for (const NodePtr& node : at("battle_scene")->children())
            if (auto* p = dynamic_cast<platform::engine::ParticleSystem*>(node.get()))
                if (p->definitionFile() == "effect/time.plist") found.push_back(p);
        return found;
    }
    // The field is darkened by tinting its background black, so the tint tells whether an event is
    // showing.
    static bool dark() {
        const auto colour = at("battle_scene/bg")->color();
        return colour.r == 0 && colour.g == 0 && colour.b == 0;
    }
};

TEST_F(battleScene_choiceEvent, withoutTheRecordOrItsEventTheWalkGoesOn) {
    struct Case {
        const char* name;
        std::optional<bscene::TutorialPlay> record;
        battle::view::Value event;
        const char* line;
    };
    for (const Case& c :
         {Case{"no tutorial record", std::nullopt, event(), "without the tutorial"},
          Case{"no event", bscene::TutorialPlay{}, std::nullopt, "without its event"},
          Case{"an event that is no record", bscene::TutorialPlay{}, Json("x"),
               "without its event"}}) {
        SCOPED_TRACE(c.name);
        bscene::state().pve = c.record;
        // With goOn the battle carries on by itself. Answering stopAction here would leave it
        // waiting for an event that never shows.
        EXPECT_EQ(start(c.event), battle::view::Answer::goOn);
        EXPECT_TRUE(printed(c.line));
        // The wait goes past the 0.5 s delay, so an event started by mistake would be visible by
        // now.
        advance(0.6);
        EXPECT_FALSE(at("text_bg")->isVisible());
        EXPECT_TRUE(particles().empty());
    }
    bscene::state().pve.reset();
    int called = 0;
    // Without a record there is no panel to bring in, so the callback runs within the call itself.
    bscene::endEvent(true, Json(), [&called] { ++called; });
    EXPECT_EQ(called, 1) << "without the record only the callback";
    EXPECT_FALSE(at("oppo")->isVisible());
}

TEST_F(battleScene_choiceEvent, theEventDarkensTheFieldAndShowsItsCaption) {
    bscene::state().pve = bscene::TutorialPlay{};
    // Any round other than 1 would do: it lets the check below see that the event sets it back.
    bscene::state().pve->round = 4;
    at("quest")->setVisible(true);
    // The battle stops here and goes on only once the event has ended.
    EXPECT_EQ(start(event()), battle::view::Answer::stopAction);
    const bscene::TutorialPlay& record = *bscene::state().pve;
    // The record is changed during the call itself, before the delay that holds back what is seen.
    EXPECT_EQ(record.round, 1);
    EXPECT_EQ(record.playedAction, 3);
    advance(0.45);
    EXPECT_TRUE(particles().empty()) << "after a 0.5 s battle delay";
    advance(0.1);
    EXPECT_FALSE(at("quest")->isVisible()) << "the quest panel left";
    const auto shown = particles();
    ASSERT_EQ(shown.size(), 1u);
    const auto size = at("battle_scene")->contentSize();
    EXPECT_EQ(shown.front()->localZOrder(), 3);
    EXPECT_DOUBLE_EQ(shown.front()->position().x, size.width / 2);
    EXPECT_TRUE(dark());
    EXPECT_EQ(record.glassStatus, "select");
    EXPECT_EQ(at("text_bg/event_name")->text(), "迷雾");
    EXPECT_EQ(at("text_bg/event_des")->text(), "前方有光");
    EXPECT_TRUE(at("text_bg")->isVisible());
    EXPECT_LT(at("text_bg")->opacity(), 255);
    // The caption needs 1 s after the delay, so at 1.6 s it is fully opaque.
    advance(1.05);
    EXPECT_EQ(at("text_bg")->opacity(), 255);
    ASSERT_TRUE(bscene::state().Role.count(11));
    EXPECT_TRUE(bscene::state().Role.at(11)->sprite->isVisible()) << "the opposing side ran in";
}

TEST_F(battleScene_choiceEvent, theEndBringsThePanelInThenCallsBack) {
    // The flag picks the panel that comes in: the opponent's when a battle follows, the quest
    // panel otherwise.
    for (const bool hasBattle : {true, false}) {
        SCOPED_TRACE(hasBattle ? "a battle follows" : "no battle");
        bscene::state().pve = bscene::TutorialPlay{};
        // Hidden before each round, so that finding it visible later is the work of endEvent().
        at("oppo")->setVisible(false);
        start(event());
        advance(1.6);
        ASSERT_EQ(particles().size(), 1u);
        auto* system = particles().front();
        int called = 0;
        bscene::endEvent(hasBattle, Json(), [&called] { ++called; });
        EXPECT_FALSE(dark());
        // Stopping ends the emission only. The node stays so that particles already in the air can
        // fade, and is removed after 2 s.
        EXPECT_FALSE(system->isActive());
        EXPECT_TRUE(at(hasBattle ? "oppo" : "quest")->isVisible());
        advance(0.9);
        EXPECT_EQ(called, 0) << "the panel comes in over 1 s";
        // 1.1 s is past the panel's 1 s but short of the particles' 2 s, so both can be checked
        // here.
        advance(0.2);
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(at("text_bg")->isVisible()) << "faded out";
        EXPECT_EQ(particles().size(), 1u) << "the stopped particles stay 2 s";
        advance(1);
        EXPECT_TRUE(particles().empty());
    }
}

TEST_F(battleScene_choiceEvent, theAnswerButtonsComeWithTheCaptionAndTheFirstAnswerEndsTheEvent) {
    bscene::state().pve = bscene::TutorialPlay{};
    const auto a = std::dynamic_pointer_cast<ui::Button>(at("event_a"));
    const auto b = std::dynamic_pointer_cast<ui::Button>(at("event_b"));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->isVisible());
    // The places are noted before the event starts, because the buttons and the quest panel are
    // moved during it.
    const double home = a->position().x;
    const double questHome = at("quest")->position().x;
    start(event());
    advance(0.55);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(a->titleText(), "A. 前进");
    EXPECT_EQ(b->titleText(), "B. 后退");
    EXPECT_FALSE(a->isTouchEnabled()) << "not before the caption has faded in";
    // The button is already visible at this point, so an early tap is possible and has to be
    // ignored.
    ui::testing::tap(*a);
    EXPECT_EQ(bscene::state().pve->choice, 0) << "an answer before the buttons take touches";
    advance(1.05);
    EXPECT_TRUE(a->isTouchEnabled());
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_NEAR(a->position().x, home, 1e-9) << "slid in from the left";
    support::savePicture(*bscene::state().this_, "answerButtons");
    // Counted just before the answer, so that walks started earlier do not matter.
    const int walks = walksStarted();
    ui::testing::tap(*b);
    EXPECT_EQ(bscene::state().pve->choice, 'B');
    EXPECT_TRUE(bscene::state().pve->glassStatus.empty());
    EXPECT_FALSE(a->isTouchEnabled());
    EXPECT_FALSE(dark());
    // The handler is called directly, past the button that no longer takes touches. It has to
    // refuse a second answer by itself.
    bscene::onEventOptionA({"releaseUp", std::nullopt, nullptr, {}});
    EXPECT_EQ(bscene::state().pve->choice, 'B') << "only the first answer counts";
    EXPECT_EQ(walksStarted(), walks) << "the walk waits for the quest panel";
    advance(1.1);
    EXPECT_TRUE(at("quest")->isVisible());
    EXPECT_NEAR(at("quest")->position().x, questHome, 1e-9);
    // Exactly one walk: the answer resumes the battle once, after the panel's 1 s, and the refused
    // second answer adds none.
    EXPECT_EQ(walksStarted(), walks + 1);
}

}  // namespace
