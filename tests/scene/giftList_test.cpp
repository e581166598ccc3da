// The reward mailbox: which packs get rows and how each kind is drawn, the icons of a reward and
// where they stand, taking one pack and all of them, packs that arrive, its entrance and exit,
// and the way back to the home page.
#include "scene/giftList.h"

#include <gtest/gtest.h>

#include "client/popup.h"
#include "giftListFixture.h"
#include "platform/engine/audio.h"
#include "platform/host/host.h"
#include "scene/backList.h"
#include "scene/badge_info.h"
#include "scene/roleinfo2.h"
#include "scene/homepage2.h"
#include "support/pictures.h"

namespace {

using namespace giftlisttest;

using giftList_rows = GiftListScreens;
using giftList_icons = GiftListScreens;
using giftList_taking = GiftListScreens;
using giftList_arrivals = GiftListScreens;
using giftList_motion = GiftListScreens;

// With no pack held the take-all button is hidden and also deaf to touches. This is the state on
// opening; taking the last pack while the mailbox is open leaves the button shown.
TEST_F(giftList_rows, anEmptyMailboxShowsNoRowsAndNoTakeAll) {
    openMailbox();
    EXPECT_TRUE(mailbox::state().btnList.empty());
    const ui::WidgetPtr all = mailbox::state().widget.at("get_all")->obj;
    EXPECT_FALSE(all->isVisible());
    EXPECT_FALSE(all->isTouchEnabled());
}

TEST_F(giftList_rows, onlyPacksWithSomethingToShowGetARow) {
    // Packs 2 and 6 name reward 999, which the table does not have, and get no row. Pack 3 needs
    // no table, since its gold is in num. Pack 7 names a badge that does not exist but still gets
    // a row, because its count can be shown.
    hold(Json::array({pack(1, 1, 100), pack(2, 1, 999), pack(3, 2, 0, 500), pack(4, 10001, 5, 30),
                      pack(5, 7, 100), pack(6, 7, 999), pack(7, 10001, 999, 2)}));
    openMailbox();
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{1, 3, 4, 5, 7}));
    EXPECT_TRUE(mailbox::state().widget.at("get_all")->obj->isVisible());
    // A pack of another kind that names a reward shows its take button alone.
    for (const char* part : {"btn_name", "name", "time"}) {
        // Rows are counted without the dropped packs: index 3 is pack 5, of type 7, and index 4 is
        // pack 7.
        EXPECT_EQ(rowPart(3, part)->text(), "") << part;
    }
    EXPECT_FALSE(rowPart(3, "icon")->isVisible());
    EXPECT_TRUE(rowPart(3, "get")->isVisible());
    // Crystals of a badge without a row still show their count, without a card.
    EXPECT_EQ(rowPart(4, "btn_name")->text(), "结晶x2");
    EXPECT_FALSE(rowPart(4, "badge")->isVisible());
}

TEST_F(giftList_rows, eachKindOfPackHasItsTitleNameDateAndPicture) {
    hold(Json::array({pack(1, 1, 100), pack(2, 2, 0, 500), pack(3, 10001, 5, 30)}));
    openMailbox();
    struct Case {
        std::size_t row;
        std::string title, name;
    };
    // The first row takes title and name from the reward's info and name. The other two build the
    // title from num, with the badge's name in front for type 10001, and have a fixed name for
    // their kind.
    const Case cases[] = {
        {0, "一袋金币", "金币礼"},
        {1, "金币 x500", "登陆奖励"},
        {2, "炎狼结晶x30", "红粉赠佳人"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(rowPart(c.row, "btn_name")->text(), c.title);
        EXPECT_EQ(rowPart(c.row, "name")->text(), c.name);
        EXPECT_EQ(rowPart(c.row, "time")->text(), "03月05日收取");
    }
    EXPECT_EQ(rowPart(1, "icon")->texture(), "tvUI/gold_gift.png");
    EXPECT_DOUBLE_EQ(rowPart(1, "icon")->scaleX(), 1);
    // The card is filled from the row of badge 5: factions 2 picks the frame, img 005 the portrait
    // and quality 3 the number. The plain icon gives way to it.
    const ui::WidgetPtr card = rowPart(2, "badge");
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Widget>(card->childByName("nature_icon"))->texture(),
              "Image/huanshenkuang2.png");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Widget>(card->childByName("badge_tmp"))->texture(),
              "Image/icon_circle_005.png");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Widget>(card->childByName("quality_num"))->text(), "3");
    EXPECT_FALSE(rowPart(2, "icon")->isVisible());
}

TEST_F(giftList_rows, longTitlesAndNamesShrinkToTheirRoom) {
    hold(Json::array({pack(1, 1, 102)}));
    openMailbox();
    const ui::WidgetPtr title = rowPart(0, "btn_name");
    // contentSize is the width before scaling, so its product with the scale is the width drawn.
    // The product is compared with a small tolerance because the scale is itself a rounded
    // quotient.
    EXPECT_NEAR(title->contentSize().width * title->scaleX(), mailbox::kTitleWidth, 0.01);
    EXPECT_DOUBLE_EQ(rowPart(0, "name")->scaleX(), 1) << "a short name keeps its size";
}

TEST_F(giftList_rows, theDateIsTheLocalMonthAndDayOfTwoDigits) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // The fixture's UTC zone matters here: the second and third times are exactly midnight UTC, so
    // a zone west of it would show the day before, 30 December and 31 December.
    for (const Case& c : {Case{kFifthOfMarch, "03月05日收取"},
                          Case{1'735'603'200'000, "12月31日收取"},  // 31 December 2024
                          Case{0, "01月01日收取"}}) {
        EXPECT_EQ(mailbox::dateText(c.ms), c.text) << c.ms;
    }
}

// The entry icons of row 0: their pictures, positions from the icon place and scales.
struct Icon {
    std::string picture;
    double dx, dy, scale;
};
// Reads the icons back as offsets from the hidden "icon" widget, so the expected values do not
// depend on where the layout puts that widget. It needs at least one row, since at(0) throws on an
// empty list.
std::vector<Icon> entryIcons() {
    std::vector<Icon> icons;
    const ui::WidgetPtr row = mailbox::state().btnList.at(0).widget;
    const ui::WidgetPtr place = std::dynamic_pointer_cast<ui::Widget>(row->childByName("icon"));
    // Entries are numbered from 1 and the walk stops at the first number not found. A gap in the
    // numbering would therefore shorten the list and fail the count check in the test.
    for (int i = 1;; ++i) {
        const auto icon =
            std::dynamic_pointer_cast<ui::Widget>(row->childByName("entry_" + std::to_string(i)));
        if (!icon) break;
        // A badge entry is a whole card whose picture sits in its child badge_tmp; the other kinds
        // carry the texture on the icon itself.
        const auto card = std::dynamic_pointer_cast<ui::Widget>(icon->childByName("badge_tmp"));
        icons.push_back({card ? card->texture() : icon->texture(),
                         icon->position().x - place->position().x,
                         icon->position().y - place->position().y, icon->scaleX()});
    }
    return icons;
}

TEST_F(giftList_icons, aRewardsIconsStandBySizeAndCount) {
    struct Case {
        const char* name;
        std::int64_t reward;
        std::vector<Icon> icons;
    };
    // An icon alone stands at the place, at scale 1 for a single entry and 0.5 for a pack icon.
    // Four or more are halved and go to the corners, 25 to each side, row by row from the top
    // left; the fifth goes back to the middle. Reward 103 has five entries too, but the one of
    // kind 12 has no icon, so its four others fill just the corners.
    const Case cases[] = {
        {"one entry at full size", 100, {{"tvUI/gold_gift.png", 0, 0, 1}}},
        {"a pack icon alone at half size, whatever its entries", 101,
         {{"item/gift_big.png", 0, 0, 0.5}}},
        {"five entries: four in a square, the fifth at the place", 102,
         {{"tvUI/gold_gift.png", -25, 25, 0.5},
          {"tvUI/jew_gift2.png", 25, 25, 0.5},
          {"tvUI/active_gift.png", -25, -25, 0.5},
          {"tvUI/charm_gift.png", 25, -25, 0.5},
          {"tvUI/exp_gift.png", 0, 0, 0.5}}},
        {"item, badge card, equipment and stone; an unknown kind left out", 103,
         {{"item/icon_item_rose.png", -25, 25, 0.5},
          {"Image/icon_circle_005.png", 25, 25, 0.5},
          {"item/icon_item_sword.png", -25, -25, 0.5},
          {"item/icon_item_stone.png", 25, -25, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mailbox of the round before has to be closed first: opening an open one changes
        // nothing, and the old reward's icons would be read again. In the first round nothing is
        // open and the call does nothing that matters.
        mailbox::exit();
        hold(Json::array({pack(1, 1, c.reward)}));
        openMailbox();
        const std::vector<Icon> icons = entryIcons();
        ASSERT_EQ(icons.size(), c.icons.size());
        for (std::size_t i = 0; i < icons.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(icons[i].picture, c.icons[i].picture);
            EXPECT_DOUBLE_EQ(icons[i].dx, c.icons[i].dx);
            EXPECT_DOUBLE_EQ(icons[i].dy, c.icons[i].dy);
            EXPECT_DOUBLE_EQ(icons[i].scale, c.icons[i].scale);
        }
        EXPECT_FALSE(rowPart(0, "icon")->isVisible()) << "the place itself shows nothing";
    }
}

TEST_F(giftList_taking, theTakeButtonsSendTheirRequestsWithTheirSound) {
    hold(Json::array({pack(11, 2, 0, 5), pack(12, 2, 0, 6)}));
    openMailbox();
    host().sent.clear();
    // Counts the matching calls in the player's whole log. The test compares the count before and
    // after the two taps, so sounds from the opening do not disturb it.
    const auto sounds58 = [] {
        int sounds = 0;
        for (const std::string& call : platform::engine::audio::player().calls)
            sounds += call.find("system_58") != std::string::npos;
        return sounds;
    };
    const int before = sounds58();
    ASSERT_TRUE(tap(rowPart(1, "get")));
    ASSERT_TRUE(tap(mailbox::state().widget.at("get_all")->obj));
    // Row 1 is pack 12, and its id is the only parameter. The second request has no parameters,
    // which sentNames() writes as null.
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"openGiftPack [12]", "openAllGiftPack null"}));
    EXPECT_EQ(sounds58() - before, 2);
    EXPECT_FALSE(rowPart(0, "time")->isTouchEnabled());
    EXPECT_FALSE(mailbox::state().btnList[0].widget->isTouchEnabled())
        << "the rest of the row does not react";
}

TEST_F(giftList_taking, aTakenPackLeavesARefusedOneStays) {
    // Two packs share the id 12 on purpose and differ in their gold, 6 and 7, so the title tells
    // which of them is left.
    hold(Json::array({pack(11, 2, 0, 5), pack(12, 2, 0, 6), pack(12, 2, 0, 7)}));
    openMailbox();
    deliver("onOpenGiftPackFailed", {"礼包已过期"});
    EXPECT_EQ(boxText(), "礼包已过期");
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{11, 12, 12}));
    // The refusal's box is closed first, so that the text read next can only be that of the
    // success.
    scene::alert::exit();
    deliver("onOpenGiftPackSucceed", {12});
    EXPECT_EQ(boxText(), "礼包领取成功");
    // One answer removes one row, even though two have the id: the pack with 6 gold goes, the one
    // with 7 moves up to index 1, and the count falls from 3 to 2.
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(rowPart(1, "btn_name")->text(), "金币 x7") << "the first row of the id left";
    EXPECT_EQ(userdata::data().UserInfo.giftNum(), 2);
}

TEST_F(giftList_taking, afterTakingAllTheRowsAreBuiltFromWhatIsLeftAndTakeAllStays) {
    hold(Json::array({pack(11, 2, 0, 5), pack(12, 1, 100), pack(13, 10001, 5, 3)}));
    openMailbox();
    // The answer lists the ids that were taken, not those left. Packs 11 and 13 go and 12 stays,
    // so a partial answer must not empty the mailbox.
    deliver("onOpenAllGiftPackSucceed", {Json::array({11, 13})});
    EXPECT_EQ(boxText(), "领取所有礼包成功");
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{12}));
    scene::alert::exit();
    deliver("onOpenAllGiftPackSucceed", {Json::array({12})});
    EXPECT_TRUE(mailbox::state().btnList.empty());
    // The button was shown at the opening, and running out of rows does not hide it again.
    EXPECT_TRUE(mailbox::state().widget.at("get_all")->obj->isVisible());
    EXPECT_EQ(userdata::data().UserInfo.giftNum(), 0);
}

TEST_F(giftList_arrivals, aPackArrivingWhileOpenIsAddedAtTheEndAtOnce) {
    hold(Json::array({pack(11, 2, 0, 5)}));
    openMailbox();
    // The pack is held, counted and given a row in one step: the count goes from 1 to 2 and the
    // new row is visible without a second opening.
    deliver("onNewGiftSend", {pack(12, 1, 100)});
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{11, 12}));
    EXPECT_TRUE(mailbox::state().btnList.back().widget->isVisible());
    EXPECT_EQ(userdata::data().UserInfo.giftNum(), 2);
}

// Only the hub is opened, so the arrival has no rows to go to. The home page's number must follow
// the count by itself, from nothing to 1.
TEST_F(giftList_arrivals, whileClosedAnArrivalOnlyRaisesTheHomeCount) {
    openHub();
    ASSERT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));
    deliver("onNewGiftSend", {pack(12, 1, 100)});
    EXPECT_FALSE(mailbox::isOpen());
    EXPECT_TRUE(mailbox::state().btnList.empty());
    const auto count = scene::homepage2::state().widget.at("center/top/btn_gift/num_bg/num_atlas");
    ASSERT_TRUE(count && count->obj);
    EXPECT_TRUE(scene::homepage2::state().widget.at("center/top/btn_gift/num_bg")->obj->isVisible());
    EXPECT_EQ(count->obj->text(), "1");
    // The answers of a closed mailbox do nothing.
    deliver("onOpenGiftPackSucceed", {12});
    // Neither answer may raise an alert, since the player has left the screen it belongs to.
    deliver("onOpenAllGiftPackSucceed", {Json::array()});
    EXPECT_FALSE(scene::alert::box());
}

TEST_F(giftList_motion, theBackButtonAndTheBackKeyOpenTheHomePage) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        openMailbox();
        ASSERT_TRUE(mailbox::isOpen());
        if (byKey) {
            // The key arrives as a host event, which is handled in a frame and not within the
            // call; without the frame the mailbox would still be open.
            platform::host::postEvent("onBack", Json::array());
            frames(1);
        } else {
            const ui::WidgetPtr back = mailbox::state().widget.at("top_bar/back_btn")->obj;
            ui::Widget* hit = ui::testing::tap(*back);
            // tap returns the widget that was really hit, so something lying over the button fails
            // the test here, and the message names it with the point touched.
            ASSERT_EQ(hit, back.get()) << (hit ? hit->name() : "nothing") << " at "
                                       << ui::testing::centreOf(*back).x << ","
                                       << ui::testing::centreOf(*back).y;
        }
        advance(kEntrance);
        EXPECT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));
        EXPECT_FALSE(mailbox::isOpen());
        // The mailbox's back handler must leave the list with the screen, by whichever way it
        // closed, or it would still be listed over the home page.
        for (const auto& handler : scene::backList::_list()) {
            EXPECT_NE(handler, mailbox::backHandler());
        }
    }
}

TEST_F(giftList_motion, itEntersFromTheLeftAndLeavesRowByRow) {
    hold(Json::array({pack(11, 2, 0, 5), pack(12, 2, 0, 6)}));
    openMailbox();
    const ui::WidgetPtr list = mailbox::state().widget.at("scroll")->obj;
    const ui::WidgetPtr all = mailbox::state().widget.at("get_all")->obj;
    // The resting places are read after the entrance has finished; the positions after the second
    // entrance are measured against them.
    const double listRest = list->position().x, allRest = all->position().x;
    std::vector<double> rowRest;
    for (const mailbox::Row& row : mailbox::state().btnList) rowRest.push_back(row.widget->position().x);

    bool left = false;
    mailbox::onExit([&left] { left = true; });
    advance(mailbox::kMoveSeconds + 0.05);
    EXPECT_TRUE(left) << "the callback runs once the top bar has left";
    // Leaving hides the root but keeps it and its widgets, which is why the same pointers are
    // still good when onEnter brings them back.
    EXPECT_FALSE(mailbox::state().this_->isVisible());

    mailbox::onEnter();
    frames(1);
    // One frame into the entrance the list and the button must still be near their starting points
    // on the left. The factor 0.8 leaves room for what that first frame has already moved them.
    EXPECT_LT(list->position().x, listRest - 0.8 * mailbox::kListSlide);
    EXPECT_LT(all->position().x, allRest - 0.8 * mailbox::kTakeAllSlide);
    advance(kEntrance);
    EXPECT_DOUBLE_EQ(list->position().x, listRest);
    EXPECT_DOUBLE_EQ(all->position().x, allRest);
    // The rows were moved one by one during the exit, so the entrance has to put each of them back
    // exactly; an error here would add up with every visit.
    for (std::size_t i = 0; i < rowRest.size(); ++i)
        EXPECT_DOUBLE_EQ(mailbox::state().btnList[i].widget->position().x, rowRest[i]);

    // Row i leaves by 640 + (7 - i) x 50.
    mailbox::onExit();
    // Row 0 has 990 to go and row 1 only 940 in the same time, so halfway through the first must
    // be ahead. The differences are positive because the rows leave to the left.
    advance(mailbox::kMoveSeconds / 2);
    const double first = rowRest[0] - mailbox::state().btnList[0].widget->position().x;
    const double second = rowRest[1] - mailbox::state().btnList[1].widget->position().x;
    EXPECT_GT(first, second);
    advance(kEntrance);
}

TEST_F(giftList_motion, closingItClosesAnOpenRolePageAndBadgePage) {
    openMailbox();
    // Both pages are created on the mailbox's parent, not on its root. Removing the root would not
    // take them along, so the mailbox has to close them itself when it goes.
    const platform::engine::NodePtr over = mailbox::state().thisParent;
    scene::roleinfo2::create(over, scene::roleinfo2::getRoleInfoByIndex(1));
    scene::badge_info::create(over, Json{{"id", 1}, {"tid", 5}, {"exp", 0}}, {}, false, false);
    advance(kEntrance);
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    ASSERT_TRUE(scene::badge_info::isOpen());
    scene::main::createSubWidget(scene::main::widgetModule("homepage"));
    advance(kEntrance);
    EXPECT_FALSE(mailbox::isOpen());
    EXPECT_FALSE(scene::roleinfo2::isOpen());
    EXPECT_FALSE(scene::badge_info::isOpen());
}

TEST_F(giftList_motion, openingAgainWhileOpenChangesNothing) {
    hold(Json::array({pack(11, 2, 0, 5)}));
    openMailbox();
    const platform::engine::NodePtr root = mailbox::state().this_;
    // A second create returns the root already there and builds nothing, so the single pack still
    // has a single row.
    EXPECT_EQ(mailbox::create(mailbox::state().thisParent, {}), root);
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{11}));
}

TEST_F(giftList_rows, oneRowOfEachKind) {
    // The four packs cover a reward of five entries, plain gold, a badge card and a pack icon, so
    // the picture shows each way a row is drawn. The count is checked first, so that no picture is
    // saved with a row missing.
    hold(Json::array({pack(1, 1, 102), pack(2, 2, 0, 500), pack(3, 10001, 5, 30), pack(4, 1, 101)}));
    openMailbox();
    ASSERT_EQ(mailbox::state().btnList.size(), 4u);
    support::savePicture(*scene::sceneManager::scene(), "fourKinds");
}

}  // namespace
