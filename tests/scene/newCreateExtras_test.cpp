// The creation screen's extras: the nature and starter badge tables (which control stands for
// which nature and pictures, the leaving order, the order the starter badges are offered in —
// always the sex's four ids, each once, on any seed —, where a card's picture stands, its star
// text), and on the screen the nature step, the starter badge step, the intro videos behind
// their switch and the receptionist.
#include "scene/newCreateExtras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/template/gamedata.h"
#include "newCreateFixture.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/random.h"
#include "platform/json.h"

namespace {

namespace extras = scene::newCreate::extras;

TEST(newCreate_natures, eachControlHasItsNatureImagesAndSentence) {
    struct Case {
        const char* image;
        int nature;
        const char* name;
        const char* plain;
        const char* chosen;
    };
    // The picture numbers do not follow the nature numbers: nature 1 uses pictures 02 and nature 4
    // uses 01. A path built from the nature number would therefore be wrong.
    const Case cases[] = {
        {"wx", 1, "外向型", "create/xingge02a.png", "create/xingge02b.png"},
        {"nx", 2, "内向型", "create/xingge03a.png", "create/xingge03b.png"},
        {"lz", 3, "理智型", "create/xingge04a.png", "create/xingge04b.png"},
        {"hh", 4, "混合型", "create/xingge01a.png", "create/xingge01b.png"},
        {"qx", 5, "情绪型", "create/xingge05a.png", "create/xingge05b.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        // A control can be looked up by its image name, "wx", or by the touch area inside it,
        // "wx_1". The check below is fatal because the result is dereferenced afterwards.
        const auto* byArea = extras::natureControlNamed(std::string(c.image) + "_1");
        ASSERT_NE(byArea, nullptr);
        // Pointers are compared, not contents: all three ways of looking up must lead to the same
        // table entry.
        EXPECT_EQ(byArea, extras::natureControlNamed(c.image));
        EXPECT_EQ(byArea, extras::natureControl(c.nature));
        EXPECT_EQ(byArea->nature, c.nature);
        EXPECT_STREQ(byArea->plainImage, c.plain);
        EXPECT_STREQ(byArea->chosenImage, c.chosen);
        // Natures count from 1 and the list from 0, hence the minus one.
        EXPECT_EQ(extras::natureList()[c.nature - 1], c.name);
        EXPECT_FALSE(extras::natureSentence(c.nature).empty());
    }
    // The sentences differ from one another.
    const auto& desc = extras::natureDesc();
    // A set drops duplicates, so its size is 5 just when no sentence is used twice.
    EXPECT_EQ(std::set<std::string>(desc.begin(), desc.end()).size(), 5u);
}

TEST(newCreate_natures, unknownNamesAndNumbersHaveNoControl) {
    // The valid numbers are 1 to 5; 0 and 6 are the nearest ones outside. They give no control and
    // an empty sentence, so callers have to check for null before using the control.
    for (int n : {0, 6, -1}) {
        EXPECT_EQ(extras::natureControl(n), nullptr) << n;
        EXPECT_EQ(extras::natureSentence(n), "") << n;
    }
    // Just the suffix "_1" after a known image name is accepted. A bare suffix, another number, a
    // missing underscore and the name of the surrounding panel must all find nothing.
    for (const char* name : {"", "_1", "wx_2", "wx1", "character"}) {
        EXPECT_EQ(extras::natureControlNamed(name), nullptr) << name;
    }
}

TEST(newCreate_natures, theImagesLeaveInTheirOrder) {
    std::vector<std::string> order;
    std::vector<double> delays;
    for (const auto& p : extras::leavingPops()) {
        order.push_back(p.image);
        delays.push_back(p.delay);
    }
    // This order is not the order of the nature numbers: qx, nature 5, leaves third.
    EXPECT_EQ(order, (std::vector<std::string>{"wx", "nx", "qx", "lz", "hh"}));
    // The delays are compared exactly. They need to be stored as these literals, because 3 * 0.05
    // worked out in double precision is not equal to 0.15.
    EXPECT_EQ(delays, (std::vector<double>{0.0, 0.05, 0.1, 0.15, 0.2}));
}

TEST(newCreate_badgeOrder, isAlwaysAPermutationOfTheSexsFourIds) {
    struct Case {
        int sex;
        std::vector<int> ids;
    };
    // Sex 2 has its own four ids. The 0 stands for a value that is neither sex, and it gets the
    // same ids as sex 1.
    const Case cases[] = {
        {1, {28, 29, 30, 31}}, {2, {1, 2, 3, 4}}, {0, {28, 29, 30, 31}}};
    for (const auto& c : cases) {
        std::set<std::vector<int>> seen;
        std::set<int> firsts;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            // Fixed seeds make the draws repeatable, so a failure names the seed that brings it
            // back.
            platform::engine::random::seed(seed);
            auto order = extras::orderBadges(c.sex);
            ASSERT_EQ(order.size(), 4u) << c.sex << " seed " << seed;
            // The drawn order is recorded before the sort below, which works in place and would
            // make all orders look alike.
            seen.insert(order);
            firsts.insert(order.front());
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, c.ids) << c.sex << " seed " << seed;
        }
        // The draw really mixes: many orders come up and every id leads some of them.
        EXPECT_GT(seen.size(), 10u) << c.sex;
        // Four ids can stand in 24 orders, so more than 10 different ones in 200 draws leaves
        // plenty of room. All four must also have come first at least once, since the first one is
        // the badge offered.
        EXPECT_EQ(firsts.size(), 4u) << c.sex;
    }
    // Ends the fixed sequence, so that later tests do not go on drawing from the last seed.
    platform::engine::random::reset();
}

TEST(newCreate_badgeOrder, picturesShiftAndStarsAreWritten) {
    // Two of the pictures stand off centre, 28 to the left and 30 to the right by 50 each. Any
    // other id, even an unknown one such as 0, stays in place.
    EXPECT_EQ(extras::badgePictureShift(28), -50);
    EXPECT_EQ(extras::badgePictureShift(30), 50);
    for (int id : {1, 2, 29, 31, 0}) EXPECT_EQ(extras::badgePictureShift(id), 0) << id;
    // One "1" is written for each star, and zero or a negative number gives an empty text.
    EXPECT_EQ(extras::starText(3), "111");
    EXPECT_EQ(extras::starText(0), "");
    EXPECT_EQ(extras::starText(-2), "");
}

TEST(newCreate_badgeOrder, receptionistLinesHaveTheirClips) {
    // The list counts from 0 and the clips from 1, so entry 2 is voice_03.
    EXPECT_EQ(extras::dialogIndex()[0], "voice_01");
    EXPECT_EQ(extras::dialogIndex()[2], "voice_03");
    for (const auto& line : extras::dialogDesc()) EXPECT_FALSE(line.empty());
}

// ---- on the screen ------------------------------------------------------------------------------

using namespace newCreateTest;

// Fixture for the extra steps, which are started directly on an open creation screen. It tells the
// tests which step is active through the shared state of that screen, finds parts of the badge
// card on the pager's first page, and collects the calls made to the host for the video tests.
class ExtrasFixture : public NewCreateFixture {
protected:
    // The screen open and its opening over, the sex step parked off the screen as its leaving
    // parks it: the extras' steps replace it, though nothing in the flow opens them, and left in
    // place its figures would stand under theirs.
    void openScreen() {
        openAtSexStep();
        at("sex")->setPosition(create::kParkedX, 0);
    }
    // Waits until the five images have popped in, because the tests tap their touch areas right
    // afterwards.
    void openNatureStep() {
        openScreen();
        extras::startNatureStep();
        advance(0.5);
        ASSERT_EQ(create::state().step, "nature");
    }
    // The badge step opened directly, its entrance over.
    void openBadgeStep(int sex = 1) {
        openScreen();
        // The sex has to be stored before the step starts, since it decides which four badges are
        // drawn from.
        create::editState().selectSex = sex;
        extras::startBadgeStep();
    }
    // Looks on the first page of the pager, where the card stands. Without a page it returns null,
    // so a test may use the result directly only once the card is known to exist.
    static ui::WidgetPtr cardChild(const std::string& name) {
        const auto pager = std::dynamic_pointer_cast<ui::PageView>(at("badge_pos"));
        if (!pager || pager->pages().empty()) return nullptr;
        return scene::kit::findDescendant(pager->pages().front(), name);
    }
    // Gives the arguments of each call of one method in the order the calls were made, so back()
    // is the newest one.
    std::vector<Json> bridged(const std::string& method) {
        std::vector<Json> out;
        for (const auto& call : platform::host::bridgeCalls()) {
            if (call.methodName == method) out.push_back(call.args);
        }
        return out;
    }
};

using newCreate_natureStep = ExtrasFixture;

TEST_F(newCreate_natureStep, eachControlMarksItsNatureAndAsksWithItsSentence) {
    openNatureStep();
    EXPECT_DOUBLE_EQ(at("character/qx")->scaleX(), 1) << "all five have popped in";
    for (const auto& control : extras::natureControls()) {
        SCOPED_TRACE(control.image);
        // The image and the area that takes the touch are two controls, the second inside the
        // first, as in character/qx/qx_1.
        tap(std::string("character/") + control.image + "/" + control.image + "_1");
        EXPECT_EQ(create::state().selectNature, control.nature);
        for (const auto& other : extras::natureControls()) {
            // Each round checks all five images, so the mark of the previous choice must have gone
            // back to its plain picture.
            EXPECT_EQ(texture(std::string("character/") + other.image),
                      &other == &control ? other.chosenImage : other.plainImage);
        }
        ASSERT_TRUE(alertOpen());
        EXPECT_EQ(alertText(), extras::natureSentence(control.nature));
        tapAlert("cancel_btn");
        EXPECT_EQ(create::state().step, "nature") << "返回 leaves the step as it was";
    }
    EXPECT_TRUE(sent("createCharacterV2").empty());
    tap("character/nx/nx_1");
    tapAlert("ok_btn");
    // The last number is the nature, 2 for nx. The many choices cancelled before this one sent
    // nothing; the request waits for the OK.
    EXPECT_EQ(sent("createCharacterV2"), std::vector<Json>{(Json{1, 1, 2})});
    tap("character/lz/lz_1");
    EXPECT_FALSE(alertOpen()) << "no second choice once the creation is out";
}

TEST_F(newCreate_natureStep, leavingPopsTheImagesInOrderThenTheFrameGoesAndTheBadgeStepOpens) {
    openNatureStep();
    extras::leaveNatureStep();
    // Touches are cut off at once, before an image has moved, so no choice can be made while the
    // step is leaving.
    EXPECT_FALSE(at("character/wx/wx_1")->isTouchEnabled());
    // Each pop out takes 0.3 s after its delay: wx 0, nx 0.05, qx 0.1, lz 0.15, hh 0.2.
    advance(0.3);
    // At 0.3 s the first image is gone and nx, which ends at 0.35 s, is still shrinking. In the
    // same way qx ends at 0.4 s, lz at 0.45 s and hh at 0.5 s, and the next advances stop on both
    // sides of these times.
    EXPECT_DOUBLE_EQ(at("character/wx")->scaleX(), 0);
    EXPECT_GT(at("character/nx")->scaleX(), 0);
    advance(0.1);
    EXPECT_DOUBLE_EQ(at("character/qx")->scaleX(), 0);
    EXPECT_GT(at("character/lz")->scaleX(), 0);
    advance(0.1);
    EXPECT_DOUBLE_EQ(at("character/hh")->scaleX(), 0);
    EXPECT_TRUE(at("center")->isVisible());
    // The frame starts to shrink after the last image, from 0.5 s to 0.8 s.
    advance(0.3);
    EXPECT_FALSE(at("center")->isVisible()) << "the frame shrinks to 0 in 0.3 s and hides";
    EXPECT_DOUBLE_EQ(at("character")->position().x, -900);
    // The step keeps its name until the badge step really opens, a moment after the frame has
    // gone.
    EXPECT_EQ(create::state().step, "nature");
    advance(0.1);
    EXPECT_EQ(create::state().step, "badge");
}

using newCreate_badgeStep = ExtrasFixture;

TEST_F(newCreate_badgeStep, theCardIsTheFirstBadgesRowWithItsPictureShifted) {
    // The cases cover both shifted pictures and two unshifted ones. The names and values come from
    // the badge table, so a change to those rows has to be made here as well.
    const struct {
        int sex;
        int first;
        const char* name;
        const char* atk;
        const char* def;
        const char* hp;
        const char* picture;
        const char* stars;
        double shift;
    } cases[] = {
        {1, 28, "水灵8·觉醒2", "400", "195", "1600", "Image/icon_npc_028.png", "11111", -50},
        {1, 30, "火灵9·觉醒1", "450", "220", "1800", "Image/icon_npc_030.png", "111111", 50},
        {1, 29, "火灵9", "400", "195", "1600", "Image/icon_npc_029.png", "11111", 0},
        {2, 3, "火灵·究极", "300", "150", "1200", "Image/icon_npc_003.png", "11111", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // A seed whose draw puts this badge first.
        bool found = false;
        // Tries seeds until the draw puts the wanted badge first. With one badge in four leading,
        // a match is expected long before 500, and the check after the loop catches the case that
        // none is found.
        for (std::uint64_t seed = 1; seed < 500 && !found; ++seed) {
            platform::engine::random::seed(seed);
            found = extras::orderBadges(c.sex).front() == c.first;
            if (found) {
                restart();
                openScreen();
                // The seed is set a second time because the search has used up its draw and
                // opening the screen may draw as well. The next draw has to be the one made by the
                // badge step.
                platform::engine::random::seed(seed);
            }
        }
        ASSERT_TRUE(found);
        create::editState().selectSex = c.sex;
        // Taken from the template the card is made from, so the expected place is this x plus the
        // shift of the badge.
        const double templateX = at("badge/role_img")->position().x;
        extras::startBadgeStep();
        // Three seconds outlast the whole entrance, so the card is read at rest.
        advance(3);
        EXPECT_EQ(create::state().selectBadge, c.first);
        EXPECT_EQ(create::state().badgeList.size(), 4u);
        const auto pager = std::dynamic_pointer_cast<ui::PageView>(at("badge_pos"));
        ASSERT_EQ(pager->pages().size(), 1u) << "one page: the first badge only";
        EXPECT_FALSE(at("jt_effect")->isVisible());
        EXPECT_EQ(cardChild("name")->text(), c.name);
        EXPECT_EQ(cardChild("atk_num")->text(), c.atk);
        EXPECT_EQ(cardChild("def_num")->text(), c.def);
        EXPECT_EQ(cardChild("hp_num")->text(), c.hp);
        EXPECT_EQ(cardChild("star")->text(), c.stars);
        EXPECT_EQ(cardChild("role_img")->texture(), c.picture);
        EXPECT_DOUBLE_EQ(cardChild("role_img")->position().x, templateX + c.shift);
    }
}

TEST_F(newCreate_badgeStep, theEntranceRunsInItsTimesAndOkSendsTheNatureNotTheBadge) {
    openScreen();
    // Nature 4 cannot be mistaken for a badge, because the badges of sex 1 have the ids 28 to 31.
    // This lets the request further down show which of the two was sent.
    create::editState().selectNature = 4;
    // The places at rest are read before the step starts, since starting moves these parts off the
    // screen at once.
    const double titleX = at("badge_bg/title")->position().x;
    const double circleY = at("badge_bg/magic_panel/magic_bg1")->position().y;
    const double pictureY = at("badge/role_img")->position().y;
    const double nameX = at("badge/name")->position().x;
    extras::startBadgeStep();
    EXPECT_DOUBLE_EQ(at("center")->position().x, -1500);
    // The background is laid exactly where the pager stands, so the card and the circles behind it
    // line up.
    EXPECT_DOUBLE_EQ(at("badge_bg")->position().x, at("badge_pos")->position().x);
    EXPECT_DOUBLE_EQ(at("badge_bg")->position().y, at("badge_pos")->position().y);
    EXPECT_TRUE(at("badge_bg")->isVisible());
    // The trail stands on the background.
    std::shared_ptr<platform::engine::ParticleSystem> trail;
    // The particle system is found by its type among the children, as no name is used for it.
    for (const auto& child : at("badge_bg")->children()) {
        if (auto system = std::dynamic_pointer_cast<platform::engine::ParticleSystem>(child))
            trail = system;
    }
    ASSERT_TRUE(trail);
    EXPECT_DOUBLE_EQ(trail->position().x, 320);
    EXPECT_DOUBLE_EQ(trail->position().y, 80);
    EXPECT_DOUBLE_EQ(at("badge_bg/title")->position().x, titleX - 900);
    EXPECT_DOUBLE_EQ(at("badge_bg/magic_panel/magic_bg1")->position().y, circleY - 900);

    advance(0.5);
    // After 0.5 s the title has covered 850 of its 900, and the last 50 take until 0.65 s.
    EXPECT_NEAR(at("badge_bg/title")->position().x, titleX - 50, 1e-6);
    // The height of the first circle is used for the second one, so the test also expects both to
    // rest at the same height.
    EXPECT_NEAR(at("badge_bg/magic_panel/magic_bg2")->position().y, circleY - 900 + 900, 1e-6);
    EXPECT_NEAR(cardChild("role_img")->position().y, pictureY - 900, 1e-6) << "the picture waits";
    advance(0.15);
    EXPECT_NEAR(at("badge_bg/title")->position().x, titleX, 1e-6);
    // The circles turn: one way over 2 s a mark, the other the other way over 1 s.
    advance(0.35);
    EXPECT_NEAR(at("badge_bg/magic_panel/magic_bg1")->rotation(), 30, 1e-6);
    // The second circle turns the opposite way at twice the speed, so it stands at -60 when the
    // first has reached 30.
    EXPECT_NEAR(at("badge_bg/magic_panel/magic_bg2")->rotation(), -60, 1e-6);
    EXPECT_NEAR(cardChild("role_img")->position().y, pictureY, 1e-6);
    // The parts come in one after another: when the picture has arrived at 1 s, the name is still
    // 700 to the left, and it needs until 1.5 s.
    EXPECT_NEAR(cardChild("name")->position().x, nameX - 700, 1e-6);
    advance(0.5);
    EXPECT_NEAR(cardChild("name")->position().x, nameX, 1e-6);

    // OK takes touches only once it has faded in, 1 s after the picture, over 0.5 s.
    EXPECT_DOUBLE_EQ(at("badge_ok/ok")->opacity(), 0);
    // This tap at 1.5 s comes while OK is still invisible, and it must not create the character.
    tap("badge_ok/ok");
    EXPECT_TRUE(sent("createCharacterV2").empty());
    // The fade ends at 1 + 1 + 0.5 = 2.5 s; this brings the clock to 2.55 s, just past it.
    advance(1.05);
    EXPECT_NEAR(at("badge_ok/ok")->opacity(), 255, 1e-6);
    EXPECT_TRUE(at("badge_pos")->isTouchEnabled());
    // Round and round over many turns, always the same way.
    advance(12);
    // An angle that only added up would be well past 360 by now, so the turn has to begin again
    // from its start each time round.
    const double turned = at("badge_bg/magic_panel/magic_bg1")->rotation();
    EXPECT_GE(turned, 0);
    EXPECT_LE(turned, 360);
    support::savePicture(*create::root(), "badgeStep");

    tap("badge_ok/ok");
    // The badge is remembered in the state, although the request below carries the nature in its
    // last place.
    EXPECT_EQ(create::state().selectBadge, create::state().badgeList.front());
    EXPECT_EQ(sent("createCharacterV2"), std::vector<Json>{(Json{1, 1, 4})});
    EXPECT_FALSE(at("badge_ok/ok")->isTouchEnabled());
    tap("badge_ok/ok");
    EXPECT_EQ(sent("createCharacterV2").size(), 1u);

    // The answer: nothing on the step takes touches and the trail goes.
    logic::event::pushEvent("ON_CREATECHAR_SUCCEED");
    EXPECT_FALSE(at("badge_pos")->isTouchEnabled());
    EXPECT_FALSE(at("badge_bg/magic_panel")->isTouchEnabled());
    // The test still holds the particle system itself, so its removal shows as a missing parent
    // and not as a destroyed object.
    EXPECT_EQ(trail->parent(), nullptr);
}

TEST_F(newCreate_badgeStep, aStarterWithoutABadgeRowGivesNoCard) {
    // All four ids are taken out, so the row is missing whichever badge the draw puts first.
    installBadgesWithout({28, 29, 30, 31});
    // Has to exist before the step opens, because the message is written while the card is being
    // made.
    platform::engine::CapturedLines lines;
    openBadgeStep(1);
    EXPECT_TRUE(lines.contains("no badge row for the starter badge"));
    const auto pager = std::dynamic_pointer_cast<ui::PageView>(at("badge_pos"));
    EXPECT_TRUE(pager->pages().empty());
    advance(3);
    tap("badge_ok/ok");
    EXPECT_EQ(sent("createCharacterV2").size(), 1u) << "the creation still goes out";
}

TEST_F(newCreate_badgeStep, leavingFadesAndDropsTheStep) {
    openBadgeStep(2);
    advance(3);
    // Read after the entrance, so the distances below are measured from the places at rest.
    const double pagerY = at("badge_pos")->position().y;
    const double arrowsY = at("jt_effect")->position().y;
    extras::leaveBadgeStep();
    // The OK button fades out in the first half second. After a full second the pager has gone
    // down by 2000 and the arrows by 1000.
    advance(0.5);
    EXPECT_NEAR(at("badge_ok")->opacity(), 0, 1e-6);
    advance(0.5);
    EXPECT_NEAR(at("badge_pos")->position().y, pagerY - 2000, 1e-6);
    EXPECT_NEAR(at("jt_effect")->position().y, arrowsY - 1000, 1e-6);
}

TEST_F(newCreate_badgeStep, afterExitNothingMovesAndNothingIsSent) {
    openNatureStep();
    extras::leaveNatureStep();
    // Stops in the middle of the leaving, with images still shrinking and the badge step still to
    // come.
    advance(0.2);
    scene::sceneManager::change(SceneType::black);
    // Far longer than the leaving would have needed, so a step or an action that survived the
    // scene change would have shown itself by now.
    advance(5);
    EXPECT_TRUE(sent("createCharacterV2").empty());
    EXPECT_EQ(create::root(), nullptr);
    EXPECT_EQ(create::state().step, "");
    EXPECT_TRUE(create::state().badgeList.empty());
}

using newCreate_videos = ExtrasFixture;

TEST_F(newCreate_videos, theSwitchKeepsThemOffSoTheFlashFollowsTheAnswerAtOnce) {
    // Android is one of the platforms on which the videos play when forced on, so it is the switch
    // and not the platform that keeps them away here.
    platform::host::setPlatformName("Android");
    EXPECT_FALSE(extras::introVideosOn());
    openScreen();
    create::sendCreation();
    logic::event::pushEvent("ON_CREATECHAR_SUCCEED");
    EXPECT_TRUE(bridged("playVideo").empty());
    EXPECT_EQ(extras::playingVideo(), 0);
    // With no video to wait for, the flash starts with the answer and the next scene is there
    // within 0.6 s.
    advance(0.6);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::newGuide);
}

TEST_F(newCreate_videos, forcedOnTheyArePlacedRestartOnAnErrorAndVideo2ComesBeforeTheFlash) {
    // Android gets the place as a list of texts and iOS as an object with numbers. Between the
    // heights 1136 and 960 the second Android value falls from 110 to 22, which is 88 or half the
    // difference in height.
    const struct {
        const char* platform;
        double height;
        Json place;
    } cases[] = {
        {"Android", 1136, Json{"81", "110", "490", "368"}},
        {"Android", 960, Json{"81", "22", "490", "368"}},
        {"IOS", 1136, Json{{"x", 0}, {"y", 110}, {"width", 182}, {"height", 320}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.height));
        restart();
        // The platform, the height and the switch must all be set before the screen opens, because
        // opening it already starts video 1 and places it.
        platform::host::setPlatformName(c.platform);
        screen(c.height);
        extras::setIntroVideosForTest(true);
        openScreen();
        EXPECT_EQ(extras::playingVideo(), 1);
        EXPECT_EQ(bridged("playVideo").size(), 1u);
        ASSERT_EQ(bridged("setVideoSize").size(), 1u);
        EXPECT_EQ(bridged("setVideoSize")[0], c.place);
        extras::onVideoEvent("start");
        // An error while video 1 plays starts it again, so both calls go out a second time with
        // the same place.
        extras::onVideoEvent("error");
        EXPECT_EQ(bridged("playVideo").size(), 2u) << "an error restarts it in the same place";
        EXPECT_EQ(bridged("setVideoSize").back(), c.place);

        create::sendCreation();
        // The answer does not lead to the flash directly as it does without videos; it starts
        // video 2, and the light waits for that one to end.
        logic::event::pushEvent("ON_CREATECHAR_SUCCEED");
        EXPECT_EQ(extras::playingVideo(), 2);
        const std::string last = bridged("playVideo").back().dump();
        EXPECT_NE(last.find("video/shipin02.mp4"), std::string::npos) << last;
        advance(1);
        EXPECT_DOUBLE_EQ(at("light")->scaleX(), 0) << "no flash while video 2 plays";
        // An error does not count as the end: video 2 stays the current one and the flash is still
        // held back.
        extras::onVideoEvent("error");
        EXPECT_EQ(extras::playingVideo(), 2);
        // This event releases the flash, and the change to the next scene follows as in the case
        // without videos.
        extras::onVideoEvent("end");
        advance(0.6);
        EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::newGuide);
        // Searches the arguments of each call as text, so the file would be found wherever it
        // stood in them.
        for (const auto& args : bridged("playVideo")) {
            EXPECT_EQ(args.dump().find("shipin03"), std::string::npos) << "video 3 never starts";
        }
    }
}

using newCreate_receptionist = ExtrasFixture;

TEST_F(newCreate_receptionist, showingHidesHerTextIsIgnoredAndTheBubbleFades) {
    openScreen();
    const ui::WidgetPtr head = at("zhezhao_panel/head_panel");
    const ui::WidgetPtr bubble = at("zhezhao_panel/head_panel/dialog_bg");
    const std::string before = at("zhezhao_panel/head_panel/dialog_bg/dialog")->text();
    // The call is made with a real line, yet the text on the screen must stay as it was.
    extras::changeDialog(extras::dialogDesc()[0]);
    EXPECT_EQ(at("zhezhao_panel/head_panel/dialog_bg/dialog")->text(), before);
    extras::showBubble();
    // Showing a visible bubble must not start a fade, which would make it flicker; hiding a hidden
    // one is checked the same way below.
    EXPECT_EQ(bubble->runningActionCount(), 0u) << "already showing";
    extras::hideBubble();
    advance(0.25);
    // Half of the 0.5 s fade is over, so the opacity is near 255 / 2 = 127.5.
    EXPECT_NEAR(bubble->opacity(), 127.5, 1);
    advance(0.25);
    EXPECT_NEAR(bubble->opacity(), 0, 1e-6);
    extras::hideBubble();
    EXPECT_EQ(bubble->runningActionCount(), 0u) << "already hidden";
    extras::showBubble();
    advance(0.5);
    EXPECT_NEAR(bubble->opacity(), 255, 1e-6);
    // Despite its name this call leaves the head hidden, and the test holds on to that behaviour.
    extras::showHead();
    EXPECT_FALSE(head->isVisible());
    // The head is made visible by hand, as the call above has hidden it and a fade can be measured
    // only from full opacity.
    head->setVisible(true);
    head->setOpacity(255);
    extras::hideHead();
    advance(0.5);
    // The head fades over 1 s, twice as long as the bubble, so it is half gone after 0.5 s.
    EXPECT_NEAR(head->opacity(), 127.5, 1);
    advance(0.5);
    EXPECT_NEAR(head->opacity(), 0, 1e-6);
}

}  // namespace
