// The point list as the chapter list opens it on the hub: which points it lists and how it marks
// them, the star row and its arrow, and the stamina check of a press with the room's half cost and
// the purchase offer.
#include "battleChapterScreenFixture.h"

namespace {

using namespace battleChapterScreenTest;

// On the main line the list ends at the point after pvePointClear, and that last point is the new
// one: clear 1 in chapter 1 lists 2 and 1 and marks 2. At clear 3 the chapter has no further
// point, so all three are listed and none is new. The limited chapter goes by pveClear instead:
// 1002 appears only once 1001 is in the set, while 1003 is listed in both cases.
TEST_F(battleChapter_list, theMainLineReachesTheNextPointAndTheLimitedChapterItsOpenPoints) {
    struct Case {
        const char* what;
        std::int64_t chapter;
        std::int64_t pvePointClear;
        std::set<std::int64_t> pveClear;
        std::vector<std::int64_t> ids;  // top first
        std::vector<std::int64_t> isNew;
    };
    const std::vector<Case> cases = {
        {"a new player", 1, 0, {}, {1}, {1}},
        {"point 1 cleared", 1, 1, {1}, {2, 1}, {2}},
        {"the chapter cleared", 1, 3, {1, 2, 3}, {3, 2, 1}, {}},
        {"a limited chapter, nothing cleared", 1001, 0, {}, {1003, 1001}, {}},
        {"a limited chapter, its first point cleared", 1001, 0, {1001}, {1003, 1002, 1001}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // The progress is set before openChapter, because the rows and their marks are worked out
        // while the list is being built.
        info().setPvePointClear(c.pvePointClear);
        data().pveClear = c.pveClear;
        openChapter(c.chapter);
        EXPECT_EQ(ids(), c.ids);
        // A main-line entry shows exactly one of the two marks, new or clear. A limited entry
        // shows neither, even 1001 when it is in pveClear.
        const bool mainLine = c.chapter == 1;
        for (std::size_t i = 0; i < s().btnList.size(); ++i) {
            const std::int64_t id = s().btnList[i].data.id();
            const bool isNew = std::find(c.isNew.begin(), c.isNew.end(), id) != c.isNew.end();
            EXPECT_EQ(s().btnList[i].newFlag, isNew) << id;
            EXPECT_EQ(shown(id, "new_img"), isNew) << id;
            EXPECT_EQ(shown(id, "clear_img"), mainLine && !isNew) << id;
            // The order of btnList must also be the order on screen, top first, so each row has to
            // stand strictly higher than the one after it.
            if (i > 0) { EXPECT_GT(world(s().btnList[i - 1].obj).y, world(s().btnList[i].obj).y); }
        }
    }
}

TEST_F(battleChapter_list, anEntryShowsItsPointAndTheTitleItsChapter) {
    info().setPvePointClear(1);
    openChapter(1);
    EXPECT_EQ(text(1, "name"), "一");
    EXPECT_EQ(text(1, "event_number"), "2");
    EXPECT_EQ(text(1, "life_number"), "5");
    EXPECT_EQ(text(1, "label_process"), "3");
    EXPECT_EQ(s().widget.at("top_bar/label")->obj->text(), "第一章");
    for (const char* mark : {"e_0", "e_1", "e_2", "e_3"}) EXPECT_FALSE(shown(1, mark));
    // The rows stand 130 apart.
    EXPECT_NEAR(world(entry(2)->obj).y - world(entry(1)->obj).y, 130, 1e-6);
}

// A chapter without a row still opens, as openChapter asserts, and keeps the title text that the
// layout itself carries.
TEST_F(battleChapter_list, aChapterWithoutARowListsNothingUnderTheLayoutsTitle) {
    openChapter(42);
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(s().widget.at("top_bar/label")->obj->text(), "章节");
}

TEST_F(battleChapter_list, theRoomsBonusMarksItsPointsWhileUnexpiredAtTheBuild) {
    struct Case {
        const char* what;
        Json kinds;
        double expireMs;
        std::vector<const char*> marks;  // of point 2
        std::string cost;
    };
    // A mark's index is the kind minus one: kind 1 shows e_0, kind 2 e_1 and kind 4 e_3. Only kind
    // 2 touches the cost, turning point 2's 30 into 15. The expiry is in milliseconds while kNow
    // is in seconds, hence the factor of 1000.
    const std::vector<Case> cases = {
        {"half cost", {{"2", 2}}, (kNow + 60) * 1000, {"e_1"}, "15"},
        {"double experience", {{"2", 1}}, (kNow + 60) * 1000, {"e_0"}, "30"},
        {"double 神力", {{"2", 4}}, (kNow + 60) * 1000, {"e_3"}, "30"},
        {"expired", {{"2", 2}}, (kNow - 1) * 1000, {}, "30"},
        {"another point", {{"1", 2}}, (kNow + 60) * 1000, {}, "30"},
        {"a kind without a mark", {{"2", 9}}, (kNow + 60) * 1000, {}, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        info().setPvePointClear(1);
        enterRoom(c.kinds, c.expireMs);
        // The capture has to stand before the list opens, since the line about an unknown kind is
        // printed during the build.
        platform::engine::CapturedLines printed;
        openChapter(1);
        std::vector<const char*> marks;
        for (const char* mark : {"e_0", "e_1", "e_2", "e_3"})
            if (shown(2, mark)) marks.push_back(mark);
        // EXPECT_EQ does not stop the test, so the loop below runs to the shorter length and a
        // differing count cannot index past either vector.
        EXPECT_EQ(marks.size(), c.marks.size());
        for (std::size_t i = 0; i < std::min(marks.size(), c.marks.size()); ++i)
            EXPECT_STREQ(marks[i], c.marks[i]);
        EXPECT_EQ(text(2, "life_number"), c.cost);
        EXPECT_EQ(printed.contains("bonus kind 9, which has no mark"),
                  std::string(c.what) == "a kind without a mark");
    }
}

// Point 1 costs 5, so the half is 2.5 and must reach the label without rounding.
TEST_F(battleChapter_list, aHalvedOddCostShowsItsHalf) {
    info().setPvePointClear(0);
    enterRoom({{"1", 2}}, (kNow + 60) * 1000);
    openChapter(1);
    EXPECT_EQ(text(1, "life_number"), "2.5");
}

// The text handed to the judgement popup is a clear digit followed by the judge's digits in their
// own order, while the row draws the lit stars first. A cleared point 1 with judge "01" hands over
// "101" but shows lit, lit, unlit. In the limited chapter the clear digit stays 0 although 1001 is
// in pveClear, so "11" becomes "011".
TEST_F(battleChapter_stars, litStarsComeFirstAndTheClearStarFollowsTheMainLine) {
    struct Case {
        const char* what;
        std::int64_t chapter;
        std::int64_t point;
        std::int64_t pvePointClear;
        std::optional<std::string> judge;
        std::vector<bool> stars;
        std::string handed;  // to the judgement popup
    };
    const std::vector<Case> cases = {
        {"cleared, \"01\"", 1, 1, 1, "01", {true, true, false}, "101"},
        {"cleared, no judge", 1, 1, 1, std::nullopt, {true, false, false}, "1000000000"},
        {"not cleared, \"10\"", 1, 2, 1, std::nullopt, {false, false}, "0000000000"},
        {"limited, \"11\"", 1001, 1001, 200, "11", {true, true, false}, "011"},
        {"a short judge counts the rest unlit", 1, 1, 1, "", {true, false, false}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        info().setPvePointClear(c.pvePointClear);
        data().pveClear = {1001};
        // A point without a judge gets no map entry at all. Its text is then the clear digit
        // followed by nine zeros.
        if (c.judge) data().pveJudge[c.point] = *c.judge;
        openChapter(c.chapter);
        EXPECT_EQ(stars(c.point), c.stars);
        EXPECT_EQ(entry(c.point)->starText, c.handed);
    }
}

TEST_F(battleChapter_stars, threeStarsSpreadOverTheRowAndAPointWithoutConditionsHasNone) {
    info().setPvePointClear(2);
    openChapter(1);
    const ui::WidgetPtr row = child(entry(1)->obj, "star_layout");
    std::vector<double> xs;
    // Adding 50 places the row's own position at 50, so the middle star stands on it and the outer
    // two 32 to either side.
    for (const NodePtr& star : row->children()) xs.push_back(world(star).x - world(row).x + 50);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 18, 1e-6);
    EXPECT_NEAR(xs[1], 50, 1e-6);
    EXPECT_NEAR(xs[2], 82, 1e-6);
    EXPECT_TRUE(child(entry(1)->obj, "img_arrow")->isTouchEnabled());
    // Point 3 has no conditions, so its row stays empty and its arrow takes no touches.
    EXPECT_TRUE(stars(3).empty());
    EXPECT_FALSE(child(entry(3)->obj, "img_arrow")->isTouchEnabled());
}

TEST_F(battleChapter_stars, theArrowOpensTheJudgementOfItsPoint) {
    info().setPvePointClear(1);
    data().pveJudge[1] = "01";
    openChapter(1);
    ASSERT_TRUE(ui::testing::tap(*child(entry(1)->obj, "img_arrow")));
    ASSERT_TRUE(scene::judgeAlert::isOpen());
    // One row for the clear star and one for each of point 1's two conditions.
    EXPECT_EQ(scene::judgeAlert::state().rows.size(), 3u);
    EXPECT_TRUE(s().slot.child == nullptr) << "the arrow is no press on the entry";
}

TEST_F(battleChapter_press, enoughStaminaOpensTeamConfirmationForThePoint) {
    info().setPvePointClear(1);
    info().setActive(5);  // point 1 costs 5
    openChapter(1);
    // A reference, so the later checks read the running count without fetching it again.
    int& clicks = counter("CLICK_OPEN_FUNCTION_402");
    press(1);
    EXPECT_EQ(clicks, 1);
    // The slot is filled within the press itself, while the list is hidden only after its leaving
    // has played.
    EXPECT_EQ(s().slot.child, &team::subWidget());
    EXPECT_EQ(team::state().questId, 1);
    advance(0.5);  // the list's leaving, then a frame
    EXPECT_FALSE(s().this_->isVisible());
    EXPECT_TRUE(entering(team::state().this_, team::state().widget, "team_container"));
    // A press while the slot is full only clicks.
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(entry(2)->obj),
                      ui::TouchEvent::releaseUp);
    // The click is counted before the full slot turns the press away, so the count rises while
    // questId stays at 1.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(team::state().questId, 1);
}

TEST_F(battleChapter_press, tooLittleStaminaAsksForALevelOrOffersThePurchase) {
    struct Case {
        const char* what;
        std::int64_t point;
        std::int64_t stamina;
        std::string box;  // "" when team confirmation opens
    };
    // The cost is compared with the stamina first, and equal is enough: 30 passes for point 2, 29
    // does not. On a shortfall the cap picks the box, since a refill cannot help when even full
    // stamina is below the cost.
    const std::vector<Case> cases = {
        {"one short", 2, 29, bc::kPurchaseText},
        {"the cap below the cost", 3, 99, bc::kLevelUpText},
        {"equal", 2, 30, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        info().setPvePointClear(2);
        info().setActive(c.stamina);
        openChapter(1);
        press(c.point);
        if (c.box.empty()) {
            EXPECT_EQ(s().slot.child, &team::subWidget());
            EXPECT_FALSE(scene::alert::this_());
            continue;
        }
        EXPECT_EQ(alertText(), c.box);
        EXPECT_EQ(s().slot.child, nullptr);
        const auto box = scene::alert::box();
        ASSERT_TRUE(box);
        if (c.box == bc::kLevelUpText) {
            // Exactly one of the two buttons may be shown, whichever it is.
            EXPECT_NE(box->okShown, box->cancelShown) << "one button";
        } else {
            EXPECT_EQ(box->okLabel, "购买活力");
            EXPECT_EQ(box->cancelLabel, "取 消");
        }
    }
    // The request goes out from the purchase dialog's confirm, so the offer alone must send
    // nothing.
    EXPECT_TRUE(sentOf("buyActive").empty());
}

TEST_F(battleChapter_press, theRoomsHalfCostCountsFromTheBuildUntilTheListIsBuiltAgain) {
    info().setPvePointClear(2);
    info().setActive(15);
    enterRoom({{"2", 2}}, (kNow + 60) * 1000);
    openChapter(1);
    EXPECT_EQ(text(2, "life_number"), "15");
    // Past the expiry the list keeps what it was built with.
    core::onSyncTime((kNow + 120) * 1000);
    // The clock is 60 seconds past the expiry, yet 15 stamina still passes, because the press uses
    // the cost stored in the entry at the build.
    press(2);
    EXPECT_EQ(s().slot.child, &team::subWidget());
    // Built again, the cost is whole.
    bc::exit();
    openChapter(1);
    EXPECT_EQ(text(2, "life_number"), "30");
    press(2);
    EXPECT_EQ(alertText(), bc::kPurchaseText);
    // A half cost of an odd point needs its whole half: 2 fails 2.5, 3 passes.
    enterRoom({{"1", 2}}, (kNow + 600) * 1000);
    // The clock stands at kNow + 120, so the new expiry at kNow + 600 is still ahead. The old box
    // is closed so that the next alertText belongs to the press on point 1.
    scene::alert::exit();
    bc::exit();
    openChapter(1);
    info().setActive(2);
    press(1);
    EXPECT_EQ(alertText(), bc::kPurchaseText);
    scene::alert::exit();
    // The stamina, unlike the cost, is read at the press: raising it to 3 changes the outcome
    // without a rebuild.
    info().setActive(3);
    press(1);
    EXPECT_EQ(s().slot.child, &team::subWidget());
}

TEST_F(battleChapter_press, thePurchaseOpensTheDialogAFrameLaterAndItsOkSendsAndWaits) {
    info().setActiveExp(150);  // level 2: cap 100
    info().setPvePointClear(2);
    info().setActive(7);
    openChapter(1);
    press(2);
    // Cleared here so that the later check on sent names covers only the OK and the opening of the
    // dialog.
    host().sent.clear();
    scene::alert::onOk();
    EXPECT_FALSE(scene::buy::isOpen()) << "a frame later";
    advance(0.05);
    ASSERT_TRUE(scene::buy::isOpen());
    const scene::buy::BuyDialog& dialog = *scene::buy::shown();
    EXPECT_EQ(dialog.title, "恢复活力");
    EXPECT_EQ(dialog.label, "当前活力");
    EXPECT_EQ(dialog.value, "7/100");
    EXPECT_EQ(dialog.effect, "此次操作将回复全部活力");
    EXPECT_EQ(dialog.priceRow, 2);
    EXPECT_TRUE(sentNames().empty());
    scene::buy::pressConfirm();
    EXPECT_EQ(sentOf("buyActive").size(), 1u);
    EXPECT_TRUE(scene::loadingMin::shown());
}

// The OK only schedules the dialog for the next frame. Closing the list before that frame must
// cancel the step, and half a second leaves it ample time to show up if it were still alive.
TEST_F(battleChapter_press, thePurchaseStepDiesWithTheList) {
    info().setPvePointClear(2);
    info().setActive(7);
    openChapter(1);
    press(2);
    scene::alert::onOk();
    bc::exit();
    advance(0.5);
    EXPECT_FALSE(scene::buy::isOpen());
}

}  // namespace
