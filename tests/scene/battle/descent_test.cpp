// The goddess skill on the battle screen: the descent show when it fires, the banner with the
// rounds its buffs still last, and the banner with a monster's skill name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "scene/battle/scene.h"
#include "scene/battle/turnsFixture.h"
#include "scene/battle/sceneHost.h"
#include "client/globals.h"
#include "logic/userdata.h"
#include "platform/engine/armature.h"
#include "platform/engine/random.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "scene/tool_remote.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
using engine::NodePtr;
using engine::Vec2;

// The title takes 2.09 s (five pictures 0.3 s apart, the last flash, a pause, narrowing and
// flying off); the portraits start 0.2 s later and fly for 0.9 s.
constexpr double kTitle = 0.3 * 4 + 0.24 + 0.1 + 0.1 + 0.25 + 0.2;
// 2.09 + 0.2 = 2.29 s after the start.
constexpr double kFlightStart = kTitle + 0.2;
// 2.29 + 0.9 = 3.19 s.
constexpr double kArrival = kFlightStart + 0.9;
// 3.19 + 3.9 = 7.09 s, the moment at which the walk goes on.
constexpr double kWholeShow = kArrival + 2.5 + 0.1 + 0.3 + 0.5 + 0.5;

// The node's own origin in screen coordinates, with the moves and scales of all its parents
// applied.
Vec2 world(const engine::Node& node) { return node.worldTransform().apply({0, 0}); }
// The middle is transformed as a point of the node, so the result holds wherever the anchor is and
// however the parents are scaled.
Vec2 worldCentre(const engine::Node& node) {
    const auto size = node.contentSize();
    return node.worldTransform().apply({size.width / 2, size.height / 2});
}

// Every node of the subtree, the root included.
void eachNode(const engine::Node& node, const std::function<void(const engine::Node&)>& visit) {
    visit(node);
    for (const NodePtr& child : node.children()) eachNode(*child, visit);
}

// Shared by the tests of the show and of both banners. Those that follow the show second by second
// use to(), which keeps the time since its start.
class DescentFixture : public support::TurnsFixture {
protected:
    void addGoddess(int64_t charId, const std::string& name) {
        battle::role::goddess g;
        g.entry = Json{{"charId", charId}, {"name", name}, {"equipList", Json::array()}};
        bf->team1.slaveList.push_back(std::move(g));
    }
    // Goddesses must be added before this call, as the show reads them when the command plays. The
    // mark behind the command tells when the walk has been let go.
    void startShow() {
        // The command only shows the skill, so the state of a fired skill is set by hand. The
        // banner that follows the show takes its rounds from it.
        bf->team1.hostSkillOpenFlag = true;
        bf->team1.hostSkillStartRound = bf->play.roundNum + 1;
        push(cmd::hostSkill{.teamId = bf->team1.id});
        mark("after");
        bscene::startPlay();
    }
    ui::WidgetPtr descent() const { return widget("hostEffect"); }
    // The title's pictures on the show, and those of them shown.
    int titlePictures(bool shownOnly) const {
        int count = 0;
        for (const NodePtr& child : descent()->children()) {
            if (child->texture().rfind("tvUI/jljnText0", 0) != 0) continue;
            // A flash uses the same texture as its title picture and differs from it by its z
            // order.
            if (child->localZOrder() != 9999) continue;  // a flash
            if (!shownOnly || child->isVisible()) ++count;
        }
        return count;
    }
    // The banner comes in by lifting the whole root, so the root's height tells whether it is
    // shown: half the screen at rest and 72 more with the banner.
    double rootY() const { return bscene::state().widget.obj->position().y; }
    // Advances the clock to `time` seconds after the show started.
    void to(double time) {
        advance(time - now);
        now = time;
    }
    double now = 0;
};

// ---- The descent show --------------------------------------------------------------------------

class battleScene_descentShow : public DescentFixture {};

TEST_F(battleScene_descentShow, withOneGoddessItHoldsTheWalkAboutSevenSeconds) {
    addGoddess(31, "雅典");
    startShow();
    // The show runs on its own widgets: pausing the battle's animations does not hold it.
    bscene::switchAnim(true);
    EXPECT_TRUE(marks().empty()) << "the show holds the walk";
    ASSERT_TRUE(descent()->isVisible());
    EXPECT_NEAR(world(*descent()).x, 0, 1e-9) << "moved on screen";
    EXPECT_TRUE(played("system_60"));
    EXPECT_EQ(titlePictures(false), 5);
    // One title picture every 0.3 s.
    for (const auto& [at, shown] : {std::pair{0.05, 1}, {0.35, 2}, {0.65, 3}, {1.25, 5}}) {
        to(at);
        EXPECT_EQ(titlePictures(true), shown) << at;
    }
    // Just before and just after the 2.09 s mark: the portrait may not appear while the title is
    // still there.
    to(kTitle - 0.05);
    EXPECT_FALSE(widget("hostEffect/char1")->isVisible()) << "the title is still leaving";
    to(kTitle + 0.05);
    EXPECT_EQ(titlePictures(false), 0) << "the title has flown off";
    to(kFlightStart + 0.05);
    EXPECT_TRUE(widget("hostEffect/char1")->isVisible()) << "the portrait sets off";
    EXPECT_EQ(widget("hostEffect/char1/name")->text(), "雅典");
    EXPECT_FALSE(played("system_59"));
    to(kArrival + 0.05);
    EXPECT_TRUE(played("system_59")) << "arrived";
    // The spray starts on arrival, so its pieces are already on the layer 0.05 s later.
    EXPECT_GE(widget("hostEffect/ray")->children().size(), 40u) << "the star spray";
    to(kWholeShow - 0.05);
    // The last moment before the end: the walk must not resume early, nor may the banner lift the
    // board during the show.
    EXPECT_TRUE(marks().empty());
    EXPECT_DOUBLE_EQ(rootY(), globals::state().Screen.height / 2) << "no banner yet";
    to(kWholeShow + 0.05);
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_FALSE(descent()->isVisible());
    // Hiding is not all: the panel goes back to its margin of 2000, from where the next show has
    // to fetch it again.
    EXPECT_EQ(descent()->layoutParameter().margin.left, 2000) << "parked off screen again";
    EXPECT_DOUBLE_EQ(rootY(), globals::state().Screen.height / 2 + 72) << "the banner is in";
    // Undoes the pause from the beginning, so that the rest of the test runs on a normal battle.
    bscene::switchAnim(false);
    // Two seconds are longer than the 1.95 s that the slowest piece of a spray can take.
    to(kWholeShow + 2);
    EXPECT_EQ(widget("hostEffect/ray")->children().size(), 0u) << "every streak removed itself";
    EXPECT_EQ(widget("hostEffect/feath")->children().size(), 0u);
}

TEST_F(battleScene_descentShow, portraitsFlyInOnTheirPathsWithTheirPhotos) {
    struct Portrait {
        const char* path;
        Vec2 start, end;
    };
    struct Case {
        const char* name;
        int goddesses;
        std::vector<Portrait> portraits;
    };
    // The portraits come to rest at half the height of the screen, so the expected places follow
    // from the screen in use.
    const double half = globals::state().Screen.height / 2;
    const Case cases[] = {
        {"one goddess", 1, {{"hostEffect/char1", {320, 1300}, {320, half}}}},
        {"two goddesses",
         2,
         {{"hostEffect/char1", {640, 1300}, {210, half}},
          {"hostEffect/char2", {0, 1300}, {430, half}}}},
    };
    // With two goddesses the paths cross: the first goes from the right edge to 210 and the second
    // from the left edge to 430. A single one drops straight down in the middle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new battle, since the goddesses of the last one would still be in the
        // team's list.
        restart();
        for (int k = 1; k <= c.goddesses; ++k) {
            addGoddess(40 + k, "女神" + std::to_string(k));
            logic::userdata::data().CharIdToPhotoFile[40 + k] = {"", 2};
        }
        startShow();
        // One frame into the flight. The portraits have already moved a little, hence the
        // tolerance of 30 around the start.
        advance(kFlightStart + 1.0 / 60);
        for (const Portrait& p : c.portraits) {
            const Vec2 at = widget(p.path)->position();
            EXPECT_NEAR(at.x, p.start.x, 30) << p.path;
            EXPECT_NEAR(at.y, p.start.y, 30) << p.path;
        }
        advance(0.45);
        if (c.goddesses == 2) support::savePicture(*bscene::state().this_, "midFlight");
        // The two halves make up the 0.9 s of the flight. With the frame from above this is one
        // frame past the arrival, so the bobbing may have added up to 1 to the height.
        advance(0.45);
        for (const Portrait& p : c.portraits) {
            const Vec2 at = widget(p.path)->position();
            EXPECT_NEAR(at.x, p.end.x, 1e-6) << p.path;
            EXPECT_NEAR(at.y, p.end.y, 1) << p.path << ": arrived, bobbing up from there";
            EXPECT_NEAR(widget(p.path)->scaleX(), 1.3, 1e-9);
        }
        if (c.goddesses == 1) {
            // A portrait without a goddess must stay hidden instead of flying in empty.
            EXPECT_FALSE(widget("hostEffect/char2")->isVisible());
        }
        // The photos come through the players' pictures: here the cache knows the goddesses,
        // who have no photo of their own, so each shows the default of her sex.
        for (int k = 1; k <= c.goddesses; ++k) {
            EXPECT_EQ(widget("hostEffect/char" + std::to_string(k) +
                             "/char_icon_layout/member_icon")->texture(),
                      ::scene::tool::kGirlPhoto)
                << k;
        }
    }
}

TEST_F(battleScene_descentShow, aGoddessWithABrokenEntryStillFliesAndTheWalkGoesOn) {
    battle::role::goddess broken;
    // Both fields have the wrong type, a number for the name and a text for the id. Reading them
    // must not throw, or the show would break off and keep the walk.
    broken.entry = Json{{"name", 5}, {"charId", "x"}};
    bf->team1.slaveList.push_back(std::move(broken));
    startShow();
    to(kArrival + 0.05);
    EXPECT_TRUE(widget("hostEffect/char1")->isVisible());
    EXPECT_NEAR(widget("hostEffect/char1")->position().x, 320, 1e-6);
    EXPECT_EQ(widget("hostEffect/char1/name")->text(), "");
    EXPECT_TRUE(printed("without a whole charId shows no photo"));
    to(kWholeShow + 0.05);
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
}

TEST_F(battleScene_descentShow, leavingMidShowLeavesNoNodeAndNoStep) {
    addGoddess(31, "雅典");
    startShow();
    advance(kFlightStart + 0.4);  // mid-flight, streaks and sprays flying
    // The held pointers keep the nodes alive after the scene has gone, so that they can still be
    // looked at.
    const NodePtr oldShow = descent();
    const NodePtr oldRoot = bscene::state().widget.obj;
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    // Longer than the whole show of about 7.09 s, so any step left over would have had its turn by
    // now.
    advance(10);
    EXPECT_TRUE(marks().empty()) << "the walk of the left battle never resumes";
    EXPECT_FALSE(oldShow->isRunning());
    std::size_t running = 0;
    // Adds up the running actions of the whole subtree, since portraits, streaks and sprays have
    // their steps on nodes of their own.
    eachNode(*oldShow, [&](const engine::Node& node) { running += node.runningActionCount(); });
    EXPECT_EQ(running, 0u) << "no pending step on the show's nodes";
    EXPECT_DOUBLE_EQ(oldRoot->position().y, globals::state().Screen.height / 2)
        << "the banner was never shown";

    // A new battle must find the show hidden and parked, with nothing carried over from the one
    // that was broken off.
    show(battle());
    advance(0.1);
    EXPECT_FALSE(descent()->isVisible());
    EXPECT_EQ(descent()->layoutParameter().margin.left, 2000);
}

TEST_F(battleScene_descentShow, spraysComeFromTheSeededSourceAndRemoveThemselves) {
    struct Case {
        const char* name;
        const char* layer;
        std::function<void()> run;
        std::size_t least, most;
        double scaleX;
    };
    // The stars always number 40, while the number of feathers is itself drawn and lies between 50
    // and 100.
    const Case cases[] = {{"stars", "hostEffect/ray", [] { bscene::starEffect(); }, 40, 40, 0.5},
                          {"feathers", "hostEffect/feath", [] { bscene::feathEffect(); }, 50,
                           100, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layer = widget(c.layer);
        // Pieces left from elsewhere would spoil both the count and the comparison of the two
        // rounds.
        layer->removeAllChildren();
        std::vector<Vec2> first;
        // Two bursts from the same seed: the first is stored and the second must match it piece by
        // piece.
        for (int round = 0; round < 2; ++round) {
            engine::random::seed(77);
            c.run();
            advance(0.2);  // none has arrived yet: each is turned the way it flies, give or take 20
            const Vec2 centre{320, globals::state().Screen.height / 2};
            for (const NodePtr& piece : layer->children()) {
                const double dx = piece->position().x - centre.x;
                const double dy = piece->position().y - centre.y;
                // A piece this close to the centre has not set off yet, and the angle of so short
                // a line says nothing.
                if (std::hypot(dx, dy) < 1) continue;
                // The arguments are swapped on purpose. atan2(dx, dy) measures from straight up
                // and clockwise, as the rotation does: a piece flying right has dx > 0 and dy = 0
                // and gets 90.
                const double heading = std::atan2(dx, dy) * 180 / std::numbers::pi;
                // The difference is brought into -180 to 180, so a rotation of 355 and a heading
                // of 5 are 10 apart and not 350.
                const double off = std::remainder(piece->rotation() - heading, 360.0);
                EXPECT_LE(std::abs(off), 20 + 1e-6) << "from straight up, clockwise";
            }
            advance(0.3);  // every piece is on its way
            std::vector<Vec2> places;
            for (const NodePtr& piece : layer->children()) {
                EXPECT_TRUE(piece->blendFunc() == engine::kAdditiveBlend);
                EXPECT_DOUBLE_EQ(piece->scaleX(), c.scaleX);
                places.push_back(piece->position());
            }
            EXPECT_GE(places.size(), c.least);
            EXPECT_LE(places.size(), c.most);
            if (round == 0) first = places;
            else EXPECT_EQ(places.size(), first.size()) << "the same seed, the same burst";
            // Runs in the second round alone and stops at the shorter list, so a wrong count is
            // reported without reading past the end.
            for (std::size_t i = 0; round == 1 && i < places.size() && i < first.size(); ++i) {
                EXPECT_NEAR(places[i].x, first[i].x, 1e-9);
                EXPECT_NEAR(places[i].y, first[i].y, 1e-9);
            }
            // Together with the 0.5 s already passed this makes 2.1 s, more than the longest life
            // of 1.95 s.
            advance(1.6);  // the longest: 0.35 + 0.1 + 1.5 s
            EXPECT_EQ(layer->children().size(), 0u) << "each removed itself";
        }
    }
}

// ---- The goddess-skill banner ------------------------------------------------------------------

class battleScene_hostBanner : public DescentFixture {
protected:
    // The skill fired in round `fired`; the refresh comes at round `now`.
    void firedIn(int64_t fired, int64_t now) {
        bf->team1.hostSkillOpenFlag = true;
        bf->team1.hostSkillStartRound = fired + 1;
        bf->team1.hostBuffName = "攻击+20%";
        bf->play.roundNum = now;
    }
};

TEST_F(battleScene_hostBanner, itCountsTheRoundsLeftAndCollapsesWhenNoneAre) {
    struct Case {
        const char* name;
        bool fired;
        int64_t now;
        const char* shows;  // null: collapsed
    };
    // The banner counts three rounds from the start round. Fired in round 4 means a start at 5, so
    // 5 + 3 - 5 = 3 is shown in round 5, 1 in round 7, and in round 8 nothing is left.
    for (const Case c :
         {Case{"the round after", true, 5, "3"}, Case{"one round later", true, 6, "2"},
          Case{"the last round", true, 7, "1"}, Case{"run out", true, 8, nullptr},
          Case{"not fired yet", false, 5, nullptr}}) {
        SCOPED_TRACE(c.name);
        restart();
        firedIn(4, 5);
        // Overrides the flag that firedIn() has just set, for the case in which the skill has not
        // fired.
        bf->team1.hostSkillOpenFlag = c.fired;
        bscene::showHostRunningPanel();
        // The banner is brought in at round 5 first, so the cases without rounds left test that it
        // goes away and not just that it stays out.
        bf->play.roundNum = c.now;
        bscene::updateHostRoundStaus();
        EXPECT_EQ(widget("hostRunning/name")->text(), "攻击+20%");
        if (c.shows) {
            EXPECT_EQ(widget("hostRunning/round")->text(), c.shows);
            EXPECT_DOUBLE_EQ(rootY(), globals::state().Screen.height / 2 + 72);
        } else {
            EXPECT_DOUBLE_EQ(rootY(), globals::state().Screen.height / 2) << "back in its place";
            // The pulse repeats without end, so collapsing the banner has to stop it.
            EXPECT_EQ(widget("hostRunning/top")->runningActionCount(), 0u) << "no pulse";
        }
    }
}

TEST_F(battleScene_hostBanner, theEndOfARoundRefreshesIt) {
    // This has to come before firedIn(), which sets roundNum to 5: commands are filed under
    // roundNum, and the walk would not find one filed there.
    push(cmd::endRound{});  // on the round the walk is at
    firedIn(4, 5);
    bscene::showHostRunningPanel();
    ASSERT_DOUBLE_EQ(rootY(), globals::state().Screen.height / 2 + 72);
    // The round is read when the command plays, not when it was written.
    bf->play.roundNum = 8;
    bscene::startPlay();
    // The start was round 5, so in round 8 there are 5 + 3 - 8 = 0 rounds left.
    EXPECT_DOUBLE_EQ(rootY(), globals::state().Screen.height / 2)
        << "collapsed once the rounds have run out";
}

TEST_F(battleScene_hostBanner, theLiftBringsTheBannerInUnderTheBoardAndKeepsTheTopBar) {
    for (const double height : {960.0, 1136.0}) {
        SCOPED_TRACE(height);
        restart();
        // The old battle is left before the size changes, so that the next one is laid out for the
        // new height from the beginning.
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        advance(1);
        screen(height);
        show(battle());
        advance(3);
        const char* topBar[] = {"info2", "mian_btn", "pvp_info"};
        std::vector<Vec2> before;
        for (const char* path : topBar) before.push_back(worldCentre(*widget(path)));
        EXPECT_NEAR(worldCentre(*widget("info2")).y, height - 40, 1e-6) << "at the top";
        const auto banner = widget("hostRunning");
        // The upper edge of the banner is at or below the bottom of the screen, so no strip of it
        // can be seen.
        EXPECT_LE(banner->worldBounds().y + banner->worldBounds().height, 0) << "out of sight";
        const double board = world(*widget("swapPanel")).y;
        firedIn(4, 5);
        bscene::showHostRunningPanel();
        for (std::size_t i = 0; i < before.size(); ++i) {
            // The lift raises everything under the root by 72, so the parts of the top bar must be
            // moved down by as much to stay where they were.
            EXPECT_NEAR(worldCentre(*widget(topBar[i])).y, before[i].y, 1e-6) << topBar[i];
            EXPECT_NEAR(worldCentre(*widget(topBar[i])).x, before[i].x, 1e-6) << topBar[i];
        }
        EXPECT_NEAR(banner->worldBounds().y, 0, 1e-6) << "its bottom on the screen's";
        EXPECT_NEAR(banner->worldBounds().height, 72, 1e-6);
        // The board is not moved back like the top bar. It makes room for the banner, whose height
        // is the same 72.
        EXPECT_NEAR(world(*widget("swapPanel")).y, board + 72, 1e-6) << "the board rose";
        if (height == 1136) support::savePicture(*bscene::state().this_, "bannerShown");
        // With no rounds and the second argument true the call puts the banner away again. The top
        // bar must then lose its shift together with the lift, or it would end up 72 too low.
        bscene::showHostRunningPanel(0, true);
        EXPECT_LE(banner->worldBounds().y + banner->worldBounds().height, 0);
        EXPECT_NEAR(worldCentre(*widget("info2")).y, before[0].y, 1e-6);
    }
}

TEST_F(battleScene_hostBanner, theBannerPulsesAndTheRoundNumberBounces) {
    firedIn(4, 5);
    bscene::showHostRunningPanel();
    const auto top = widget("hostRunning/top");
    EXPECT_TRUE(top->blendFunc() == engine::kAdditiveBlend);
    EXPECT_NEAR(top->opacity(), 0, 1);
    const auto round = widget("hostRunning/round");
    advance(0.3);
    // The number shrinks to 0.7 at 0.3 s, springs to 1.2 at 0.4 s and settles at 1 within the
    // first second.
    EXPECT_NEAR(round->scaleX(), 0.7, 0.02);
    advance(0.1);
    EXPECT_NEAR(round->scaleX(), 1.2, 0.02);
    advance(0.6);
    EXPECT_NEAR(round->scaleX(), 1, 1e-9);
    // The pulse takes 2 s: full at 1 s, dark at 2 s and full again at 3 s. The last reading shows
    // that it repeats.
    EXPECT_NEAR(top->opacity(), 255, 5) << "faded in over 1 s";
    advance(1);
    EXPECT_NEAR(top->opacity(), 0, 5) << "and out again";
    advance(1);
    EXPECT_NEAR(top->opacity(), 255, 5) << "for as long as it runs";
}

// ---- The skill-name banner ---------------------------------------------------------------------

class battleScene_skillName : public DescentFixture {
protected:
    ui::WidgetPtr banner() const { return widget("skill_tips"); }
    // Whether the battle's animations are paused, seen on a fighter's body and armature.
    bool animationsPaused(int slot) const {
        const auto fighter = at(slot);
        // A fighter may have no armature; then the paused actions of its body decide alone.
        return fighter->obj->actionsPaused() &&
               (!fighter->anim || fighter->anim->getAnimation().isPaused());
    }
};

TEST_F(battleScene_skillName, theNameSlidesInWhileTheBattleWaitsEightTenths) {
    struct Case {
        const char* name;
        int64_t roleId;
        bool pulse;
    };
    for (const Case c : {Case{"a monster on the field", -1, true},
                         Case{"an id without a fighter", 9999, false}}) {
        SCOPED_TRACE(c.name);
        restart();
        // -1 stands for the monster in slot 11, whose id is looked up after the restart because it
        // belongs to the new battle.
        const int64_t caster = c.roleId < 0 ? idAt(11) : c.roleId;
        const double home = banner()->position().x;
        push(cmd::skillNameEffect{.roleId = caster, .name = "烈焰风暴"});
        mark("after");
        bscene::startPlay();
        EXPECT_TRUE(marks().empty());
        EXPECT_TRUE(banner()->isVisible());
        EXPECT_EQ(widget("skill_tips/label")->text(), "烈焰风暴");
        EXPECT_NEAR(banner()->position().x, home - 500, 1e-6) << "starts off to the left";
        EXPECT_TRUE(animationsPaused(1));
        // The two sides agree in both cases: a caster on the field is hidden behind its pulse, and
        // with an unknown id the monster stays visible.
        EXPECT_EQ(!at(11)->obj->isVisible(), c.pulse) << "the caster's body gives way to its pulse";
        if (!c.pulse) {
            EXPECT_TRUE(printed("no fighter on the field"));
        }
        advance(0.31);
        EXPECT_NEAR(banner()->position().x, home, 1e-6) << "home after 0.3 s";
        EXPECT_NEAR(banner()->opacity(), 255, 1e-9);
        // 0.76 s and then 0.82 s lie on either side of the 0.8 s for which the walk and the
        // animations are held.
        advance(0.45);  // 0.76 s
        EXPECT_TRUE(marks().empty());
        EXPECT_TRUE(animationsPaused(1));
        advance(0.06);
        EXPECT_EQ(marks(), std::vector<std::string>{"after"});
        EXPECT_FALSE(animationsPaused(1));
        // The walk does not wait for the fade, so the banner is still on the screen while the next
        // commands play.
        EXPECT_TRUE(banner()->isVisible()) << "fading";
        advance(0.45);
        EXPECT_FALSE(banner()->isVisible());
        // The body must come back once the pulse is over, or the fighter would stay invisible for
        // the rest of the battle.
        EXPECT_TRUE(at(11)->obj->isVisible());
    }
}

TEST_F(battleScene_skillName, aNameDuringTheSlideStillComesHomeToTheLayoutsPlace) {
    // A copy of the layout taken before the first slide, to compare with after both names have
    // come and gone.
    const auto homeParameter = banner()->layoutParameter();
    const double home = banner()->position().x;
    bscene::startPlay();
    for (const char* name : {"一", "二"}) {
        push(cmd::skillNameEffect{.roleId = idAt(11), .name = name});
        bscene::startPlay();
        // Half of the 0.3 s slide, so the second name finds the banner away from its place. Taking
        // that position for home would leave it shifted for good.
        advance(0.15);  // mid-slide
    }
    advance(1.5);
    EXPECT_EQ(banner()->layoutParameter().margin.left, homeParameter.margin.left);
    // The layout places the banner from its margin again. A margin left over from the slide would
    // show here even if the position had looked right before.
    ui::layoutDirtyWidgets();
    advance(0.1);
    EXPECT_NEAR(banner()->position().x, home, 1e-6);
}

}  // namespace
