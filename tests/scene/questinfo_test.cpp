// The point details in the chapter list's slot: the monster and boss sets of a point, the info
// panel, the boss row and the drop list, the start button's request, the helper list passed on,
// the back, the effects and the screen's own slot.
#include "scene/questinfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/battleMonster.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/friendChoose.h"
#include "scene/subScreenStub.h"
#include "support/pictures.h"

namespace {

using namespace pointsTest;
namespace qi = scene::questinfo;
namespace bq = scene::battlequest;

// Shared base of both suites below. The set tests need just the tables that SetUp installs; the
// screen tests also call openDetails, and the static helpers then read qi::state(), so they need
// the details open.
class Details : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        auto& tables = tmpl::data::gametemplate::gameTemplate();
        // Point 11: monsters 1-3, bosses 3 and 4 (3 in both lists). Point 12: no boss. Point 13:
        // lists that do not decode.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::battlePoint::schema()), Json::parse(R"([
                {"id": 11, "groupId": 1, "name": "森林深处", "loss": 12, "sceneMap": "3",
                 "monsterList": "1,1,1,106|2,1,1,106|3,1,1,0",
                 "bossList": "1,2,3,1,1,0,4,1,1,0"},
                {"id": 12, "groupId": 1, "name": "小道", "loss": 5, "sceneMap": "1",
                 "monsterList": "2,1,1,0", "bossList": ""},
                {"id": 13, "groupId": 1, "name": "坏", "loss": 5, "sceneMap": "1",
                 "monsterList": "x", "bossList": "1,1"}
            ])")));
        // Monster 1 and 3 drop badge 50, 2 nothing, 4 a badge without a row.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::battleMonster::schema()), Json::parse(R"([
                {"id": 1, "img": "001", "factions": 1, "quality": 2, "dropBadge": "50,10"},
                {"id": 2, "img": "002", "factions": 2, "quality": 2, "dropBadge": ""},
                {"id": 3, "img": "003", "factions": 3, "quality": 4, "dropBadge": "50,5"},
                {"id": 4, "img": "004", "factions": 4, "quality": 5, "dropBadge": "999,1"}
            ])")));
    }
    // The hub, its chapter list, and the details of the point in its slot, entered.
    void openDetails(std::int64_t point) {
        // The hub and the chapter list are opened just once, so a test may call this again for
        // another point or after something else has taken the slot. The zhuxian flag is set before
        // the chapter list is created.
        if (!hub::isLive()) openHub();
        if (!bq::isOpen()) {
            bq::setZhuxian(true);
            hub::createSubWidget(hub::widgetModule("battleQuest"));
            advance(1.1);
        }
        // The time step lets the change of slot finish before the screen is checked. A failed
        // ASSERT here ends this helper but not the test that called it.
        bq::onQuest(point);
        advance(0.8);
        ASSERT_TRUE(qi::isOpen());
    }
    // Looks the path up in the current state on each call. A test that compares a part before and
    // after an effect keeps the returned pointer instead.
    static ui::WidgetPtr at(const char* path) { return qi::state().widget.at(path)->obj; }
    // The cast is unchecked, so the named child has to exist and be an ImageView.
    static std::string picture(const ui::WidgetPtr& icon, const char* name) {
        return std::static_pointer_cast<ui::ImageView>(scene::tool::findChild(icon, name))
            ->texture();
    }
    // Keeps the order of the icons, so a comparison also checks the order in which they were laid
    // out.
    static std::vector<std::string> pictures(const std::vector<ui::WidgetPtr>& icons) {
        std::vector<std::string> out;
        for (const ui::WidgetPtr& icon : icons) out.push_back(picture(icon, "badge"));
        return out;
    }
};

// ---- The sets ------------------------------------------------------------------------------------

class questinfo_sets : public Details {};

// In monsterList the id leads each group between bars, giving 1, 2 and 3 for point 11. In its
// bossList the ids are the third and seventh numbers, 3 and 4, each leading a group of four after
// two other numbers. The union is 1 to 4, with 3 held once.
TEST_F(questinfo_sets, everyMonsterOnceAndTheBossesAmongThem) {
    platform::engine::CapturedLines printed;
    struct Case {
        std::int64_t point;
        std::set<std::int64_t> monsters, bosses;
    };
    // Point 12 has an empty boss list, point 13 has two lists that cannot be read and point 99 has
    // no row. Each of these gives empty sets where data is absent, not a failure.
    const Case cases[] = {
        {11, {1, 2, 3, 4}, {3, 4}},
        {12, {2}, {}},
        {13, {}, {}},
        {99, {}, {}},
    };
    for (const Case& c : cases) {
        const qi::Monsters set = qi::monstersOf(c.point);
        EXPECT_EQ(set.monsters, c.monsters) << c.point;
        EXPECT_EQ(set.bosses, c.bosses) << c.point;
    }
    // A list that cannot be read is reported with its point and field, so a bad table row can be
    // found although the screen still gets usable, empty sets.
    EXPECT_TRUE(printed.contains("battlePoint 13 monsterList does not decode"));
    EXPECT_TRUE(printed.contains("battlePoint 13 bossList does not decode"));
    // Both run between 0 and 180, the backdrop's full opacity. Each fade-out step is 180 minus the
    // fade-in step at the same place, so 72 becomes 108; the second list is not the first one
    // reversed.
    EXPECT_EQ(qi::fadeInSteps(), (std::vector<double>{0, 18, 72, 162, 180}));
    EXPECT_EQ(qi::fadeOutSteps(), (std::vector<double>{180, 162, 108, 18, 0}));
}

// ---- The screen ----------------------------------------------------------------------------------

class questinfo_screen : public Details {};

TEST_F(questinfo_screen, showsThePointItsBossesAndTheBadgesItsMonstersDrop) {
    platform::engine::CapturedLines printed;
    openDetails(11);
    EXPECT_EQ(at("info/name_label")->text(), "森林深处");
    EXPECT_EQ(at("info/huoyue_num")->text(), "12");
    // The number has a second label as its shadow, reached through a weak pointer. Both texts have
    // to change together, or the shadow would show another number.
    EXPECT_EQ(qi::state().widget.at("info/huoyue_num")->shadow.lock()->text(), "12");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(at("info/bg"))->texture(),
              "battle/map_3a.jpg");
    // Monster 3 stands in both lists: one boss icon; its drop once, beside monster 1's.
    ASSERT_EQ(qi::state().targetList.size(), 2u);
    EXPECT_EQ(pictures(qi::state().targetList),
              (std::vector<std::string>{"Monster/icon_monster_003.png",
                                        "Monster/icon_monster_004.png"}));
    // The nature picture follows the monster's factions, 3 here, and the circle follows its
    // quality, 4.
    EXPECT_EQ(picture(qi::state().targetList[0], "nature"), "Image/icon_nature_3.png");
    EXPECT_EQ(picture(qi::state().targetList[0], "circle"), "Image/icon_charm_4.png");
    EXPECT_DOUBLE_EQ(qi::state().targetList[1]->position().x -
                         qi::state().targetList[0]->position().x,
                     120);
    // Icons are per monster and not per badge: 1 and 3 both drop badge 50, so its picture stands
    // twice. Monster 2 drops nothing, and monster 4's badge 999 is logged and skipped, which
    // leaves two icons for four monsters.
    EXPECT_EQ(pictures(qi::state().dropList),
              (std::vector<std::string>{"Image/icon_circle_7.png", "Image/icon_circle_7.png"}));
    EXPECT_EQ(picture(qi::state().dropList[0], "circle"), "Image/icon_charm_3.png");
    EXPECT_TRUE(printed.contains("monster 4 drops badge \"999\", which has no row"));
    support::savePicture(*scene::sceneManager::scene(), "pointDetails");

    // No boss, no drop.
    openDetails(12);
    // The details of point 11 were still open when point 12 was chosen, so icons left over from
    // the earlier point would be caught here.
    EXPECT_TRUE(qi::state().targetList.empty());
    EXPECT_TRUE(qi::state().dropList.empty());
    EXPECT_EQ(at("info/name_label")->text(), "小道");
}

TEST_F(questinfo_screen, startAsksForHelpersEachTimeAndChangesNothing) {
    openDetails(11);
    // Drops what opening the screens sent, so the counts below cover the taps alone.
    host().sent.clear();
    const std::string name = at("info/name_label")->text();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(ui::testing::tap(*at("info/start_btn")));
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"getPveHelper", "getPveHelper"}));
    EXPECT_EQ(Json::parse(host().sent[0].text).contains("parameters"), false);
    // The tap just sends the request. The details keep the slot until a helper list arrives
    // through onGetNotFriendUser, which the next test covers.
    EXPECT_EQ(bq::state().slot.child, &qi::subWidget());
    EXPECT_EQ(at("info/name_label")->text(), name);
    // The sweep button does nothing.
    ASSERT_TRUE(ui::testing::tap(*at("info/shaodang_btn")));
    EXPECT_EQ(host().sent.size(), 2u);
}

TEST_F(questinfo_screen, aHelperListGoesUnchangedToTheHelperChoiceAndBackGoesToThePointList) {
    struct Case {
        const char* what;
        Json list;
        Json shown;
    };
    const Json helpers = Json::parse(R"([{"charId": 9, "tid": 0}, {"charId": 8}])");
    // A null list reaches the helper choice as an empty array. The other list mixes an entry with
    // tid 0 and one without tid, and both have to come through.
    const Case cases[] = {
        {"nothing", nullptr, Json::array()},
        {"unfiltered", helpers, helpers},
    };
    for (const Case& c : cases) {
        openDetails(11);
        qi::onGetNotFriendUser(c.list);
        // Checked before time moves on: the list is handed over at once, ahead of the exit effect
        // and the change of slot.
        EXPECT_EQ(scene::friendChoose::btnList(), c.shown) << c.what;
        advance(0.8);  // the details leave, then the helper choice takes the slot
        EXPECT_EQ(bq::state().slot.child, &scene::friendChoose::subWidget()) << c.what;
        EXPECT_FALSE(qi::isOpen()) << c.what;
    }
    // The loop left the helper choice in the slot, so the details are opened afresh before the way
    // back is tried.
    openDetails(11);
    ASSERT_TRUE(ui::testing::tap(*at("top")));
    advance(0.8);
    EXPECT_EQ(bq::state().slot.child, &scene::battleChapter::subWidget());
    EXPECT_TRUE(scene::battleChapter::isOpen());
    EXPECT_FALSE(qi::isOpen());
}

TEST_F(questinfo_screen, partsSlideInFromTheirSidesAndTheBackdropFadesInAndOut) {
    openDetails(11);
    const ui::WidgetPtr top = at("top");
    const ui::WidgetPtr info = at("info");
    const ui::WidgetPtr boss = qi::state().targetList[0];
    const double topX = top->position().x, infoX = info->position().x;
    const double bossX = boss->position().x;
    EXPECT_EQ(at("layout")->opacity(), 180);
    bool arrived = false;
    // The effect is run again by hand on a screen already at rest, so the places and the opacity
    // read above are the ones it has to end on.
    qi::onEnter([&arrived] { arrived = true; });
    // The parts jump to their starting places within the call itself: the top bar and the bosses
    // 400 to the left, the info panel 400 to the right.
    EXPECT_DOUBLE_EQ(top->position().x, topX - 400);
    EXPECT_DOUBLE_EQ(info->position().x, infoX + 400);
    EXPECT_DOUBLE_EQ(boss->position().x, bossX - 400);
    EXPECT_EQ(at("layout")->opacity(), 0);
    advance(0.35);
    EXPECT_TRUE(arrived);
    EXPECT_DOUBLE_EQ(top->position().x, topX);
    EXPECT_EQ(at("layout")->opacity(), 180);

    bool left = false;
    qi::onExit([&left] { left = true; });
    // Partway through the effect, where just the direction of each part can be checked.
    advance(0.15);
    EXPECT_LT(top->position().x, topX);
    EXPECT_GT(info->position().x, infoX);
    advance(0.2);
    EXPECT_TRUE(left);
    EXPECT_FALSE(qi::state().this_->isVisible());
    // Once hidden, the part is put back at its resting place. Otherwise the next entrance, which
    // works from an offset of 400, would start from a shifted position.
    EXPECT_DOUBLE_EQ(top->position().x, topX) << "back in its place";
    EXPECT_EQ(at("layout")->opacity(), 0);
}

TEST_F(questinfo_screen, itsOwnSlotHidesItForAChildAndShowsItAgain) {
    openDetails(11);
    // The stub writes down the calls made to it. The log is held by reference, so entries added
    // later show up in it.
    qi::SubWidgetModule* child = &scene::subScreenStub::module("scene/giftList");
    auto& calls = scene::subScreenStub::log("scene/giftList").calls;
    qi::createSubWidget(child);
    // Touches go off as soon as the child is asked for, so no button can be pressed while the
    // screen is leaving.
    EXPECT_FALSE(at("top")->isTouchEnabled());
    EXPECT_FALSE(at("info/start_btn")->isTouchEnabled());
    EXPECT_TRUE(calls.empty()) << "after the exit effect";
    advance(0.35);
    EXPECT_FALSE(qi::state().this_->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"create", "onEnter"}));

    // Null means leave the child: the details show again at once, while the child runs onExit and
    // is closed with exit after its effect.
    qi::createSubWidget(nullptr);
    EXPECT_TRUE(qi::state().this_->isVisible());
    advance(0.35);
    EXPECT_EQ(calls, (std::vector<std::string>{"create", "onEnter", "onExit", "exit"}));
    EXPECT_TRUE(at("top")->isTouchEnabled());
    EXPECT_FALSE(qi::state().slot.child);

    // Nothing and no child: the buttons take touches.
    qi::setTouchEnabled(false);
    // Touches were turned off first, so this shows that the call restores them even when there is
    // no child to remove.
    qi::createSubWidget(nullptr);
    EXPECT_TRUE(at("info/shaodang_btn")->isTouchEnabled());

    // The close takes a child down with it and stops the fade.
    qi::createSubWidget(child);
    advance(0.35);
    // Keeps the root node alive past the close, so that its parent can still be asked for
    // afterwards.
    const NodePtr root = qi::state().this_;
    qi::exit();
    EXPECT_EQ(calls.back(), "exit");
    EXPECT_FALSE(root->parent());
    EXPECT_TRUE(qi::state().targetList.empty());
    EXPECT_TRUE(qi::state().dropList.empty());
}

}  // namespace
