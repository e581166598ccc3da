// The badge detail page over small badge, level, skill, passive and equipment tables in the live
// hub: what a badge shows (cap and marks, stars, bonus colours, skill cost, passive and equipment
// lines), the lock and its table, and paging through an opener's list. The strengthening result
// and the older page are in badgeInfoStreng_test.cpp.
#include "badgeInfoFixture.h"

namespace {

using namespace badgeInfoTest;

class badgeInfo_show : public PageFixture {};

// 100000 experience is far beyond the 7900 where level 80 begins. Level and bar must both stop at
// the cap instead of running on along the level table.
TEST_F(badgeInfo_show, capMarksStarsAndAFullBarAtTheCap) {
    // Cap 70 + 2 x 5 = 80, reached at 79 x 100 experience.
    open(owned(5, 1, {{"limitBreak", 2}, {"exp", 100000}}));
    EXPECT_EQ(text("Panel_info/Label_all_lv"), "/80");
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "80");
    EXPECT_DOUBLE_EQ(
        std::static_pointer_cast<ui::LoadingBar>(at("Panel_info/Image_bar/ProgressBar"))->percent(),
        100);
    EXPECT_TRUE(at("Image_jiexian")->isVisible());
    // Five marks exist whatever the badge has; only the first two, one for each limit break, may
    // be lit.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(at("Image_jiexian/break" + std::to_string(n) + "/img")->isVisible(), n <= 2) << n;
    EXPECT_EQ(text("Panel_info/star"), "11100");
    EXPECT_EQ(text("Panel_info/Label_name"), "幻神1");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(at("Panel_shuxing/Image_shuxing/image"))
                  ->texture(),
              "dispel/lei.png");
    // The expected figures come from the game's own calculation over the stored badge, so a change
    // of the growth formula does not break this test.
    const auto stats = logic::countLv::getBadgeBaseAttributeByInfo(data().BadgeList.at(5));
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_number"), std::to_string(stats.atk));
    EXPECT_EQ(text("Panel_shuxing/Image_xueliang/Label_number"), std::to_string(stats.hp));
}

// Checks the computed values through shownOf() without opening a page, then opens one to see that
// the decision to hide reaches the labels.
TEST_F(badgeInfo_show, bonusTextsAndColoursAgainstTheirCaps) {
    struct Case {
        const char* what;
        std::int64_t tid, breaks, atkAdd;
        bool shown;
        const char* text;
        info::Colour colour;
    };
    // The attack limit is 100 for badge 1. A bonus of 100 sits at the cap without breaks but below
    // it after one, so the same text changes colour. Badge 4 has limit 0, which hides the bonuses
    // though their text is still made.
    const Case cases[] = {
        {"at the cap", 1, 0, 100, true, "+100", info::kAtCap},
        {"a break raises the cap above it", 1, 1, 100, true, "+100", info::kBelowCap},
        {"below the cap", 1, 0, 0, true, "+0", info::kBelowCap},
        {"negative keeps its sign", 1, 0, -5, true, "-5", info::kBelowCap},
        {"attack limit 0 hides all three", 4, 0, 10, false, "+10", info::kBelowCap},
    };
    for (const Case& c : cases) {
        const Json record =
            owned(5, c.tid, {{"limitBreak", c.breaks}, {"atkAdd", c.atkAdd}, {"hpAdd", 200}});
        const info::Shown shown = info::shownOf(c.tid, 0, 1, record);
        EXPECT_EQ(shown.bonuses, c.shown) << c.what;
        EXPECT_EQ(shown.atkAdd.text, c.text) << c.what;
        // The colour matters only when the bonus is shown, so hidden cases leave it unchecked.
        if (c.shown) {
            EXPECT_EQ(shown.atkAdd.colour, c.colour) << c.what;
        }
    }
    // Badge 4 still has a defence limit of 50 and here a defence bonus of 10, yet its labels hide
    // as well: the attack limit alone decides for all three.
    open(owned(6, 4, {{"defAdd", 10}}));
    for (const char* stat : {"Image_gongji", "Image_fangyu", "Image_xueliang"})
        EXPECT_FALSE(at(std::string("Panel_shuxing/") + stat + "/Label_add_number")->isVisible());
}

// The bonus label keeps the minus sign, but the attack figure treats -50 as 0 and equals that of a
// badge without bonuses.
TEST_F(badgeInfo_show, aNegativeBonusCountsNothingInTheStats) {
    const Json broken = owned(5, 1, {{"atkAdd", -50}});
    const Json plain = owned(5, 1);
    EXPECT_EQ(info::shownOf(1, 0, 1, broken).atk, info::shownOf(1, 0, 1, plain).atk);
}

TEST_F(badgeInfo_show, skillLevelAboveItsLimitAndTheMissingPassive) {
    // Level 15 is past skill 7's limit of 10, so both the text and the cost use 10. An unlimited
    // level would bring the cost to 20 - 14 = 6 instead of 11.
    open(owned(5, 1, {{"skillLv", 15}}));
    EXPECT_EQ(text("Image_jineng/Label_jineng"), "Lv 10 烈焰");
    EXPECT_EQ(text("Image_jineng/Label_sp"), "Sp  11") << "20 - (10 - 1) x 1";
    EXPECT_EQ(text("Image_jineng/Panel_jineng/label"), "灼烧");
    EXPECT_TRUE(at("Image_jineng/Label_tianfu")->isVisible());
    EXPECT_EQ(text("Image_jineng/Label_tianfu"), "坚守");

    // Badge 4 has skill 0, passive 99 and group 0, none of which lead to anything. Each part must
    // go blank or hide by itself while the page still opens.
    open(owned(6, 4));
    EXPECT_FALSE(at("Image_jineng/Label_tianfu")->isVisible());
    EXPECT_FALSE(at("Image_jineng/Panel_tianfu/label")->isVisible());
    EXPECT_EQ(text("Image_jineng/Label_jineng"), "") << "no skill row";
    EXPECT_FALSE(at("Image_jiexian")->isVisible()) << "group 0";
}

// Slots follow the equipList by position, so the number of entries decides whether the second slot
// is shown at all.
TEST_F(badgeInfo_show, equipmentSlots) {
    open(owned(5, 1, {{"equipList", Json::array({11, 12})}}));
    const auto icon = [](int slot) {
        return std::static_pointer_cast<ui::ImageView>(
            at("Panel_zhuangbei/Image_bg_" + std::to_string(slot) + "/Image_zb"));
    };
    EXPECT_TRUE(at("Panel_zhuangbei/Image_bg_2")->isVisible());
    EXPECT_EQ(icon(1)->texture(), "item/icon_item_100.png") << "an empty icon";
    EXPECT_EQ(icon(2)->texture(), "item/icon_item_7.png");
    EXPECT_FALSE(at("Panel_zhuangbei/Image_bg_1/Image_title")->isVisible());
    EXPECT_EQ(text("Panel_zhuangbei/Image_bg_1/Label_name"), "短剑");
    // The slot grows with its name: 110 plus the label's width. The check that the name is wider
    // than 80 guards the test itself, since a short name would not exercise the widening.
    const double nameWidth = at("Panel_zhuangbei/Image_bg_2/Label_name")->contentSize().width;
    ASSERT_GT(nameWidth, 80) << "the fixture's long name";
    EXPECT_DOUBLE_EQ(at("Panel_zhuangbei/Image_bg_2")->contentSize().width, 110 + nameWidth);

    // Id 99 has no row, so the slot stays but falls back to its title, as an unfilled one does.
    // With a single entry the second slot disappears.
    open(owned(6, 1, {{"equipList", Json::array({99})}}));
    EXPECT_FALSE(at("Panel_zhuangbei/Image_bg_2")->isVisible());
    EXPECT_TRUE(at("Panel_zhuangbei/Image_bg_1/Image_title")->isVisible()) << "no such equipment";
    EXPECT_FALSE(at("Panel_zhuangbei/Image_bg_1/Image_zb")->isVisible());
}

TEST_F(badgeInfo_show, aTemplateWithoutARowShowsAnEmptyPageWithoutLock) {
    const Json badge = owned(5, 77);
    // Template 77 has no row. The lock button goes by whether the badge is held in BadgeList and
    // not by its template, so it is shown beside an empty name.
    data().BadgeList[5] = badge;
    info::create(hub::state().this_, pageRecord(badge), info::Opener{}, false, true);
    ASSERT_TRUE(info::isOpen());
    EXPECT_EQ(text("Panel_info/Label_name"), "");
    EXPECT_TRUE(at("lock_btn")->isVisible()) << "the badge itself is owned";
}

class badgeInfo_lock : public PageFixture {};

// A lock lives in two places, the loaded set and the BadgeLock table, and each release has to
// change both. The button's focused state mirrors the set.
TEST_F(badgeInfo_lock, lockingAndUnlockingLeavesTheTableAsBefore) {
    // Loads the character first, so that the new row carries its id, 1001.
    ASSERT_TRUE(userdata::initUserData(kMe));
    // Held by reference, so it follows the hub's counter: locking and unlocking each send one
    // refresh, two in all.
    int& refreshes = counter("BADGE_LOCK_REFRESH");
    open(owned(5, 1));
    const auto lock = std::static_pointer_cast<ui::Button>(at("lock_btn"));
    ASSERT_TRUE(lock->isVisible());
    EXPECT_FALSE(lock->isFocused());
    ui::testing::fire(*lock, ui::TouchEvent::releaseUp);
    EXPECT_TRUE(lock->isFocused());
    EXPECT_EQ(data().badgeLockHash, (userdata::IdSet{5}));
    EXPECT_EQ(lockRows(), (std::vector<std::string>{"5/1001"}));
    ui::testing::fire(*lock, ui::TouchEvent::releaseUp);
    EXPECT_FALSE(lock->isFocused());
    EXPECT_TRUE(data().badgeLockHash.empty());
    EXPECT_TRUE(lockRows().empty());
    EXPECT_EQ(refreshes, 2);
}

// Two ways to have no lock: a badge that is not among the owned ones, and a held badge whose page
// record carries no badgeId. The page is created directly because open() would add the badge.
TEST_F(badgeInfo_lock, noLockForABadgeNotHeld) {
    const Json badge = owned(5, 1);
    info::create(hub::state().this_, pageRecord(badge), info::Opener{}, false, true);
    EXPECT_FALSE(at("lock_btn")->isVisible());
    Json preview = pageRecord(badge);
    preview.erase("badgeId");
    data().BadgeList[5] = badge;
    info::create(hub::state().this_, preview, info::Opener{}, false, true);
    EXPECT_FALSE(at("lock_btn")->isVisible()) << "no badge id";
    // Fires the handler of the hidden button, which must itself refuse to write a row.
    ui::testing::fire(*at("lock_btn"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(lockRows().empty());
}

TEST_F(badgeInfo_lock, eachCharacterLoadsItsOwnRowsAndThoseOfNoOwner) {
    // One row for each character and one without an owner, which both of them load.
    ASSERT_TRUE(db::exec(db::fDB(), "INSERT INTO BadgeLock (id, charId) VALUES (1, 1001), "
                                    "(2, 2002), (3, NULL)"));
    ASSERT_TRUE(userdata::initUserData(kMe));
    EXPECT_EQ(data().badgeLockHash, (userdata::IdSet{1, 3}));
    // Loading another character replaces the set instead of adding to it, so 1 disappears while
    // the ownerless 3 stays.
    ASSERT_TRUE(userdata::initUserData(2002));
    EXPECT_EQ(data().badgeLockHash, (userdata::IdSet{2, 3})) << "the first one's locks went";
}

class badgeInfo_paging : public PageFixture {
protected:
    // An opener over a list of n badges 101.. (template 1), counting the pages asked for.
    info::Opener listOf(int n) {
        // The badges must be in BadgeList before the page asks for them. The index in the list
        // counts from 1, so index 3 is badge 103.
        for (int i = 1; i <= n; ++i) data().BadgeList[100 + i] = owned(100 + i, 1);
        // The opener captures the fixture and so must not be called after the test has ended. An
        // index outside 1 to n gives no page, which is how the page learns that the list ends
        // there.
        return {[n, this](std::int64_t index) -> std::optional<info::PageInfo> {
                    asked.push_back(index);
                    if (index < 1 || index > n) return std::nullopt;
                    return info::pageInfoOf(pageRecord(data().BadgeList.at(100 + index), index));
                },
                [this] { ++closed; }};
    }
    // Builds the list, then opens at the given place with paging on. The index has to match the
    // badge, because the neighbours are asked for by it.
    void openAt(int n, int index) {
        const info::Opener opener = listOf(n);
        info::create(hub::state().this_, pageRecord(data().BadgeList.at(100 + index), index),
                     opener, true, true);
    }
    // A page without a badge id reads as 0, which no badge of the list has.
    static std::vector<std::int64_t> pageIds() {
        std::vector<std::int64_t> ids;
        for (const info::Page& page : s().pages) ids.push_back(page.info.badgeId.value_or(0));
        return ids;
    }
    std::vector<std::int64_t> asked;
    int closed = 0;
};

// At opening the page in view gets a neighbour on each side where the list has one, so at most
// three are built. An arrow shows exactly where a neighbour exists.
TEST_F(badgeInfo_paging, arrowsAndPagesAtOpening) {
    struct Case {
        int n, index;
        bool left, right;
        std::vector<std::int64_t> pages;
    };
    const Case cases[] = {
        {1, 1, false, false, {101}},
        {3, 3, true, false, {102, 103}},
        {3, 1, false, true, {101, 102}},
        {5, 3, true, true, {102, 103, 104}},
    };
    for (const Case& c : cases) {
        openAt(c.n, c.index);
        const std::string what = std::to_string(c.index) + " of " + std::to_string(c.n);
        // With a single page the group around the arrows may be hidden while an arrow keeps its
        // own visible flag, so both flags are needed to say whether it is seen.
        const bool arrows = at("jt_effect")->isVisible();
        EXPECT_EQ(arrows && at("jt_effect/left")->isVisible(), c.left) << what;
        EXPECT_EQ(arrows && at("jt_effect/right")->isVisible(), c.right) << what;
        EXPECT_EQ(pageIds(), c.pages) << what;
        EXPECT_EQ(s().shown.badgeId, 100 + c.index) << what;
    }
}

// Opening at 3 builds 102 to 104. Turning to the first page puts 101 in front of it, and turning
// to the last page adds 105 behind it.
TEST_F(badgeInfo_paging, turningToAnEndAddsTheNextBadgeThere) {
    openAt(5, 3);
    const auto view = std::static_pointer_cast<ui::PageView>(at("pageview"));
    // Scrolling by code is followed by a direct call of the turn handler, so the test does not
    // depend on touch timing.
    view->scrollToPage(0);
    info::onPageTurned();
    EXPECT_EQ(pageIds(), (std::vector<std::int64_t>{101, 102, 103, 104}));
    EXPECT_EQ(s().shown.badgeId, 102);
    // Inserting in front shifts the pages by one. Without moving the index from 0 to 1 the view
    // would jump to badge 101.
    EXPECT_EQ(view->currentPageIndex(), 1) << "the page in view stays in view";
    // Index 3 is badge 104 now that four pages exist.
    view->scrollToPage(3);
    info::onPageTurned();
    EXPECT_EQ(pageIds(), (std::vector<std::int64_t>{101, 102, 103, 104, 105}));
    EXPECT_EQ(s().shown.badgeId, 104);
    EXPECT_EQ(text("Panel_info/Label_name"), "幻神1");
}

// Closing directly tells the opener, and a second call adds nothing. Leaving by the button also
// runs the back action, but only once the exit effects have ended.
TEST_F(badgeInfo_paging, closingTellsTheOpenerOnceAndTheBackActionOnlyAfterBack) {
    openAt(1, 1);
    info::exit();
    info::exit();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(info::isOpen());

    int backs = 0;
    const info::Opener opener = listOf(1);
    info::create(hub::state().this_, pageRecord(data().BadgeList.at(101)), opener, false, true,
                 [&backs] { ++backs; });
    ui::testing::fire(*at("back_btn"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(info::isOpen()) << "the exit effects run first";
    // The page is already closing, so neither another release nor the switch button may have an
    // effect.
    ui::testing::fire(*at("back_btn"), ui::TouchEvent::releaseUp);
    ui::testing::fire(*at("Panel_info/Button_qiehuan"), ui::TouchEvent::releaseUp);
    EXPECT_FALSE(at("Image_info")->isVisible()) << "inert while closing";
    advance(0.6);
    EXPECT_FALSE(info::isOpen());
    // Both openers of this test raise the same counter: one from the first page and one from this.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(backs, 1) << "a second release while closing does nothing";
}

TEST_F(badgeInfo_paging, thePicturesTapSlidesThePanelsAwayAndBack) {
    openAt(1, 1);
    // Waits until the entering effects have ended, because positions read earlier would not be the
    // resting ones.
    advance(0.4);
    const ui::WidgetPtr lock = at("lock_btn");
    const ui::WidgetPtr stats = at("Panel_shuxing");
    const double lockX = lock->position().x;
    const double statsX = stats->position().x;
    const ui::WidgetPtr picture =
        std::dynamic_pointer_cast<ui::Widget>(s().pages[0].page->childByName("picture"));
    ASSERT_TRUE(picture);
    ui::testing::fire(*picture, ui::TouchEvent::releaseUp);
    advance(0.3);
    // The lock leaves to the right and the stats to the left by the same 400 points. The second
    // tap must bring them back exactly, so that repeated taps cannot drift.
    EXPECT_DOUBLE_EQ(lock->position().x, lockX + 400);
    EXPECT_DOUBLE_EQ(stats->position().x, statsX - 400);
    ui::testing::fire(*picture, ui::TouchEvent::releaseUp);
    advance(0.3);
    EXPECT_DOUBLE_EQ(lock->position().x, lockX);
    EXPECT_TRUE(!s().panelsHidden);
}

TEST_F(badgeInfo_show, aLongSkillTextScrollsAndWrapsToThePanelsEdge) {
    // Adds the skill table again with a text of 300 letters in place of the fixture's short one.
    // This has to happen before the page opens and reads it.
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::skill::schema()),
        Json::array({{{"id", 7},
                      {"name", "烈焰"},
                      {"lvLimit", 10},
                      {"needSp", 20},
                      {"reduceSp", 1},
                      {"description", std::string(300, 'x')}}})));
    open(owned(5, 1));
    const ui::WidgetPtr label = at("Image_jineng/Panel_jineng/label");
    const double width = label->contentSize().width;
    const double panel = at("Image_jineng/Panel_jineng")->contentSize().width;
    // Scrolling starts only for a text wider than its panel, so the checks below mean nothing
    // without this.
    ASSERT_GT(width, panel);
    const double start = label->position().x;
    advance(0.1);
    const double moved = start - label->position().x;
    EXPECT_GT(moved, 0);
    // The number of steps in a tenth of a second is left open; each step moves 2 points, so the
    // distance must be a multiple of 2.
    EXPECT_DOUBLE_EQ(std::fmod(moved, 2), 0) << "2 points a step";
    // Leaves a single point of the text in view, so the next step carries it out on the left and
    // it has to come back in on the right.
    label->setPosition(-width + 1, label->position().y);
    advance(0.02);
    // The margin of 10 allows for the few steps that may follow the wrap within the same advance.
    EXPECT_GT(label->position().x, panel - 10) << "back in from the right edge";
    EXPECT_TRUE(at("Image_jineng/Panel_tianfu/label")->position().x == 0) << "short: stays";
    info::exit();
    EXPECT_TRUE(!info::isOpen());
}

// Leaves the page in its changed state, with the other panel showing and the side panels slid
// away, to prove that none of it survives into the next opening.
TEST_F(badgeInfo_paging, reopeningStartsWithTheSkillPanelAndThePanelsInView) {
    openAt(1, 1);
    advance(0.4);
    const double lockX = at("lock_btn")->position().x;
    ui::testing::fire(*at("Panel_info/Button_qiehuan"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(at("Image_info")->isVisible());
    EXPECT_FALSE(at("Image_jineng")->isVisible());
    info::onPicture();
    advance(0.3);
    ASSERT_TRUE(s().panelsHidden);
    info::exit();
    openAt(1, 1);
    advance(0.4);
    EXPECT_FALSE(at("Image_info")->isVisible());
    EXPECT_TRUE(at("Image_jineng")->isVisible());
    EXPECT_FALSE(s().panelsHidden);
    EXPECT_DOUBLE_EQ(at("lock_btn")->position().x, lockX);
}

TEST_F(badgeInfo_show, theEquipmentChoiceHidesThePageAndItsCloseRedrawsTheSlots) {
    // Id 0 makes one slot that is empty but can be tapped.
    open(owned(5, 1, {{"equipList", Json::array({0})}}));
    ui::testing::fire(*at("Panel_zhuangbei/Image_bg_1"), ui::TouchEvent::releaseUp);
    ASSERT_TRUE(scene::equipChoose::isOpen());
    EXPECT_EQ(scene::equipChoose::state().info, 5);
    EXPECT_FALSE(s().this_->isVisible());
    // The page is only hidden under the choice, so its buttons still have handlers; they must do
    // nothing until it is back.
    ui::testing::fire(*at("back_btn"), ui::TouchEvent::releaseUp);
    EXPECT_FALSE(s().closing) << "inert under the choice";

    // Changes the owned badge while the choice is open. The slots are redrawn from BadgeList on
    // its close, not from the record the page was opened with.
    data().BadgeList[5]["equipList"] = Json::array({11});
    scene::equipChoose::onBack();
    advance(0.4);
    EXPECT_FALSE(scene::equipChoose::isOpen());
    EXPECT_TRUE(s().this_->isVisible());
    EXPECT_EQ(text("Panel_zhuangbei/Image_bg_1/Label_name"), "短剑");
}

TEST_F(badgeInfo_show, equipmentTapsOpenNothingForABadgeNoLongerHeld) {
    open(owned(5, 1, {{"equipList", Json::array({11, 12})}}));
    // The badge goes away while its page is open. The tap has to look it up again, find nothing
    // and leave the page as it is.
    data().BadgeList.erase(5);
    ui::testing::fire(*at("Panel_zhuangbei/Image_bg_2"), ui::TouchEvent::releaseUp);
    EXPECT_FALSE(scene::equipChoose::isOpen());
    EXPECT_TRUE(s().this_->isVisible());
}

// Going over to the envoy's page is not a closing for the opener, so its counter must stay. While
// paging the tab does not lead there at all.
TEST_F(badgeInfo_paging, theRoleTabLeavesWithoutTellingTheOpener) {
    const info::Opener opener = listOf(1);
    Json record = pageRecord(data().BadgeList.at(101));
    record["roleTid"] = 3;
    info::create(hub::state().this_, record, opener, true, true);
    info::onTab("releaseUp");
    EXPECT_TRUE(info::isOpen()) << "not while paging";

    info::create(hub::state().this_, record, opener, false, true);
    // Taken after the second opening, so that only the tab's own effect is measured.
    const int before = closed;
    info::onTab("releaseUp");
    EXPECT_FALSE(info::isOpen());
    EXPECT_EQ(closed, before);
    ASSERT_TRUE(scene::roleinfo::isOpen()) << "the envoy's page opens in its place";
    // The whole page record is handed over, not just the roleTid.
    EXPECT_EQ(scene::roleinfo::state().data, record);
}

// Opened in the middle of three so that the left arrow exists. Its two lights must be opposite at
// every moment looked at and have swapped after 0.32 seconds.
TEST_F(badgeInfo_paging, theArrowsLightsTakeTurns) {
    openAt(3, 2);
    const auto lit = [](const char* which) {
        return at(std::string("jt_effect/left/") + which + "/light")->isVisible();
    };
    const bool first = lit("img1");
    EXPECT_NE(lit("img1"), lit("img2"));
    advance(0.32);
    EXPECT_NE(lit("img1"), first);
    EXPECT_NE(lit("img1"), lit("img2"));
}

// The button is hidden and its handler inert during a playback, yet the back key still runs the
// usual exit with one back action.
TEST_F(badgeInfo_show, aPlaybackHidesTheBackButtonButTheBackKeyStillCloses) {
    Json record = pageRecord(owned(5, 1));
    record["needPlayEvolutionEffect"] = true;
    int backs = 0;
    info::create(hub::state().this_, record, info::Opener{}, false, true, [&backs] { ++backs; });
    EXPECT_FALSE(at("back_btn")->isVisible());
    ui::testing::fire(*at("back_btn"), ui::TouchEvent::releaseUp);
    scene::backList::goBackScene();
    advance(0.6);
    EXPECT_FALSE(info::isOpen());
    EXPECT_EQ(backs, 1);
}

TEST_F(badgeInfo_show, awakeningImagesByQualityThenTheClosingCatcher) {
    struct Case {
        std::int64_t tid;
        int count;
        const char* first;
        bool spins;
    };
    // Quality 6 plays five images that spin, and quality 2 plays the set of three that do not.
    const Case cases[] = {{5, 5, "text/6star01.png", true}, {4, 3, "text/3star01.png", false}};
    for (const Case& c : cases) {
        Json record = pageRecord(owned(5, c.tid));
        record["needPlayEvolutionEffect"] = true;
        int closedCount = 0;
        info::create(hub::state().this_, record, info::Opener{{}, [&closedCount] { ++closedCount; }},
                     false, true);
        advance(0.35);
        std::vector<ui::WidgetPtr> images;
        // Looks one past the largest set, so that a surplus image would show in the count.
        for (int i = 1; i <= 6; ++i) {
            if (const auto image =
                    std::dynamic_pointer_cast<ui::Widget>(s().this_->childByName(
                        "awake_" + std::to_string(i))))
                images.push_back(image);
        }
        ASSERT_EQ(static_cast<int>(images.size()), c.count) << c.tid;
        EXPECT_EQ(images[0]->texture(), c.first);
        bool turned = false;
        // Watches for up to 0.6 seconds, because the spin need not have begun on the first frame.
        // For the set that does not spin, the whole stretch must pass without any rotation.
        for (int frame = 0; frame < 30 && !turned; ++frame) {
            advance(0.02);
            turned = images[0]->rotation() != 0;
        }
        EXPECT_EQ(turned, c.spins) << c.tid;
        // A tap catcher this early would let the player close the page in the middle of the
        // images.
        EXPECT_FALSE(scene::effectPanel::layer()) << "not before the images have gone";
        advance(6);
        EXPECT_FALSE(s().this_->childByName("awake_1"));
        EXPECT_TRUE(scene::effectPanel::layer()) << "the closing tap";
        info::exit();
        EXPECT_FALSE(scene::effectPanel::layer()) << "the catcher goes with the page";
        EXPECT_EQ(closedCount, 1);
    }
}

// Four seconds let the set of three images run out and the catcher appear. The tap then takes the
// same way out as the button, exit effects and back action included.
TEST_F(badgeInfo_show, theClosingTapClosesThePageAsTheBackButtonDoes) {
    Json record = pageRecord(owned(5, 4));
    record["needPlayEvolutionEffect"] = true;
    int backs = 0;
    info::create(hub::state().this_, record, info::Opener{}, false, true, [&backs] { ++backs; });
    advance(4);
    ASSERT_TRUE(scene::effectPanel::layer());
    ui::testing::press(platform::engine::Vec2{320, 480});
    ui::testing::release();
    advance(0.6);
    EXPECT_FALSE(info::isOpen());
    EXPECT_EQ(backs, 1);
}

TEST_F(badgeInfo_show, aStrengtheningShowsTheOldValuesUntilItsOneFinish) {
    Json record = pageRecord(owned(5, 1, {{"exp", 250}, {"atkAdd", 30}}));
    record["needPlayStrengEffect"] = true;
    record["oldBadgeExp"] = 50;
    record["oldBadgeSkillLv"] = 1;
    record["oldBadgeInfo"] = owned(5, 1, {{"exp", 50}});
    // Type 2 picks the second banner picture, checked below as qiang02.
    record["successType"] = 2;
    info::create(hub::state().this_, record, info::Opener{}, false, true);
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "1");
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+0");
    advance(0.35);
    const auto banner =
        std::dynamic_pointer_cast<ui::Widget>(s().this_->childByName("streng_banner"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->texture(), "tvUI/qiang02.png");
    advance(1.2);
    // The banner removes itself before the climb begins; 50 to 250 experience then takes the level
    // from 1 to 3.
    EXPECT_FALSE(s().this_->childByName("streng_banner"));
    advance(1.2);
    EXPECT_TRUE(s().strengFinished) << "after the climb";
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "3");
    // The bonus label changes only after the finish, so it is read a little later than the level.
    advance(0.6);
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+30");
    EXPECT_TRUE(scene::effectPanel::layer()) << "the closing tap";
}

TEST_F(badgeInfo_show, aSubScreenHidesThePageAndItsCloseShowsItAgain) {
    open(owned(5, 1));
    std::vector<std::string> calls;
    // A stand-alone module that only records its calls. The page keeps using it until it is
    // closed, so it must live until the second createSubWidget call.
    scene::sceneManager::SubWidgetModule sub;
    sub.create = [&calls](const platform::engine::NodePtr&, const std::any& host,
                          const std::vector<std::any>& args) -> platform::engine::NodePtr {
        // The host arrives as a std::any; a type other than string is recorded as a question mark
        // instead of throwing.
        const std::string* name = std::any_cast<std::string>(&host);
        calls.push_back("create " + (name ? *name : std::string("?")) + " " +
                        std::to_string(args.size()));
        return nullptr;
    };
    // Must call done, because the exit that follows waits for it. Here it does so at once, which
    // lets the test check the order without advancing time.
    sub.onExit = [&calls](std::function<void()> done) {
        calls.push_back("onExit");
        done();
    };
    sub.exit = [&calls] { calls.push_back("exit"); };
    info::createSubWidget(&sub, Json{{"teamId", 1}});
    EXPECT_FALSE(s().this_->isVisible());
    // A null module means closing the current one: its onExit runs first, then its exit, and the
    // page is shown again.
    info::createSubWidget(nullptr);
    EXPECT_TRUE(s().this_->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"create teamGroup2 1", "onExit", "exit"}));
}

TEST_F(badgeInfo_show, pictureOfABadgeWithTwoBreaksBonusesAndTwoSlots) {
    // Brings the variants together in one picture: two breaks, level 26 from 2500 experience, an
    // attack bonus at its cap of 140, one below its cap, one negative, and both slots filled.
    open(owned(5, 1, {{"limitBreak", 2}, {"exp", 2500}, {"atkAdd", 140}, {"defAdd", 20},
                      {"hpAdd", -5}, {"equipList", Json::array({11, 12})}}));
    // The picture is taken after the entering effects, so the panels stand in their final places.
    advance(0.4);
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+140");
    EXPECT_EQ(text("Panel_info/Label_all_lv"), "/80");
    EXPECT_TRUE(at("Panel_zhuangbei/Image_bg_2")->isVisible());
    support::savePicture(*scene::sceneManager::scene(), "page");
}

}  // namespace
