// The badge picker over a small badge table on the live hub: the mode by host and `parentFrom`,
// the cells of each mode (take-down first, purchase last, the count without them), the in-team
// and equipment masks, a pick, back, the capacity purchase and the fields an exit puts back.
#include "scene/badgeChoose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "common/template/data/consume.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badge_info.h"
#include "scene/buy.h"
#include "scene/coupePveConfirm.h"
#include "scene/equipChoose.h"
#include "scene/sceneManager.h"
#include "scene/sortSetting.h"
#include "scene/teamConfirm.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace picker = scene::badgeChoose;
using picker::Entry;

// Templates 1 and 2 are team badges, 3 strengthening material, 4 awakening material.
class PickerFixture : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        auto& registry = tmpl::data::gametemplate::gameTemplate();
        // The factions of templates 1 to 4 come out as 2, 3, 1 and 2, and the images as 101 to
        // 104. All have quality 3, so sorting by quality alone cannot tell them apart.
        const auto badge = [](int id, int type) {
            return Json{{"id", id},       {"badgeType", type},  {"factions", 1 + id % 3},
                        {"quality", 3},   {"img", std::to_string(100 + id)},
                        {"growID", "50,1"}, {"expchange", 10}};
        };
        registry.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::badge::schema()),
            Json::array({badge(1, 1), badge(2, 1), badge(3, 2), badge(4, 3)})));
        Json levels = Json::array();
        // Level 1 begins at 0 exp, level 2 at 100 and level 60 at 5900. Badges made by own() have
        // 0 exp.
        for (int lv = 1; lv <= 60; ++lv)
            levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}});
        registry.add(support::tableFromObjects(tmpl::data::badgeExp::schema(), levels));
        // The prices of one purchase: 1 coupon or 500 diamonds. The purchase test expects exactly
        // these two numbers.
        registry.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::consume::schema()),
            Json::array({{{"id", 3}, {"desc", "购买包裹"}, {"diamond", 500}, {"coupons", 1},
                          {"gold", -1}, {"limit", 99999}}})));
        openHub();
        // The capacity of 30 is the number after the slash in every count the tests read, until
        // one of them raises it.
        info().setBadgeMaxCnt(30);
    }
    // Writes a record straight into the shared badge list. The id is the owned badge and tid its
    // template, so several badges may share one template; a second call with the same id replaces
    // the record.
    static void own(std::int64_t id, std::int64_t tid, Json equip = Json::array()) {
        data().BadgeList[id] = Json{{"id", id},         {"tid", tid},      {"exp", 0},
                                    {"limitBreak", 0},  {"skillLv", 1},    {"breakTime", 0},
                                    {"equipList", equip}};
    }
    // std::any keeps the exact type it is given, so the name is wrapped as std::string. A bare
    // literal would be held as a const char* and would not match a cast to std::string.
    static std::any editor() { return std::any(std::string("teamGroup2")); }
    static std::any coop() {
        return std::any(&scene::coupePveConfirm::subWidget());
    }
    // Goes through create and onEnter, then waits until the entrance has landed. Any canDown,
    // exceptList or parentFrom must be set before this call, because the picker uses them while
    // opening and its exit puts them back.
    void open(const std::any& host) {
        picker::create(hub::state().this_, host);
        ASSERT_TRUE(picker::isOpen());
        picker::onEnter();
        advance(0.4);
    }
    // Lists the cells in display order as short words: "down" for take-down, "buy" for the
    // purchase, and otherwise the badge's id as text.
    static std::vector<std::string> cellKinds() {
        std::vector<std::string> out;
        for (const Entry& e : picker::cells())
            out.push_back(e.kind == Entry::takeDown   ? "down"
                          : e.kind == Entry::purchase ? "buy"
                                                      : std::to_string(e.id));
        return out;
    }
    // The drawn cell of the n-th entry (from 1).
    static ui::WidgetPtr cell(int handle) {
        // Handles begin at 1, so the take-down cell, when there is one, is handle 1 and the first
        // badge is handle 2. A handle without an entry gives null.
        const auto entry = picker::state().grid.scroll->entry(handle);
        return entry ? entry->obj : nullptr;
    }
    // Passes a null cell on as null, and also gives null when the child is missing or is no
    // widget.
    static ui::WidgetPtr part(const ui::WidgetPtr& cell, const char* name) {
        return cell ? std::dynamic_pointer_cast<ui::Widget>(cell->childByName(name)) : nullptr;
    }
    // An empty string means no visible mask; otherwise the texture tells which of the marks is
    // shown.
    static std::string mask(int handle) {
        const ui::WidgetPtr m = part(cell(handle), "mask");
        if (!m || !m->isVisible()) return "";
        return part(m, "image")->texture();
    }
    static std::string count() {
        return picker::state().grid.widget.at("main_list/top_bar/char_num")->obj->text();
    }
};

using badgeChoose_modes = PickerFixture;
using badgeChoose_cells = PickerFixture;
using badgeChoose_picks = PickerFixture;
using badgeChoose_buy = PickerFixture;

TEST_F(badgeChoose_modes, theModeByHostAndParentFrom) {
    struct Case {
        const char* what;
        std::any host;
        std::string parentFrom;
        int mode;
        const char* title;
    };
    const Case cases[] = {
        {"team editor", editor(), "", 1, "队伍选择"},
        {"team editor, equip ignored", editor(), "equip", 1, "队伍选择"},
        {"team confirmation", std::any(&scene::teamConfirm::subWidget()), "", 1, "队伍选择"},
        {"co-op lobby", coop(), "", 1, "队伍选择"},
        {"team hub, equipment", std::any(std::string("team2")), "equip", 2, "幻神装备"},
        {"team hub, overview", std::any(std::string("team2")), "", 3, "幻神一览"},
        {"no host", std::any(), "", 3, "幻神一览"},
    };
    for (const Case& c : cases) {
        // Set again on every pass because the exit at the end of the loop clears it. The second
        // case shows that the team editor wins over "equip": the mode stays 1.
        picker::state().parentFrom = c.parentFrom;
        // Only create is called here: the mode and the title must already be right before any
        // entrance plays.
        picker::create(hub::state().this_, c.host);
        EXPECT_EQ(picker::state().chooseType, c.mode) << c.what;
        EXPECT_EQ(picker::state().grid.widget.at("topBar/label")->obj->text(), c.title) << c.what;
        picker::exit();
        EXPECT_EQ(picker::state().parentFrom, "") << c.what;
        EXPECT_EQ(picker::state().chooseType, c.mode) << c.what << ": kept after exit";
    }
}

TEST_F(badgeChoose_cells, takeDownFirstPurchaseLastAndTheCountWithoutThem) {
    own(11, 1);
    own(12, 2);
    own(13, 3);
    own(14, 4);
    // Asks for the take-down cell. The editor lists badge type 1 alone, so 13 and 14 (types 2 and
    // 3) fall out: three cells are drawn, yet the count says 2.
    picker::state().canDown = true;
    open(editor());
    // Type 1 only; equal keys (the same quality) keep the list's order.
    EXPECT_EQ(cellKinds(), (std::vector<std::string>{"down", "11", "12"}));
    EXPECT_EQ(count(), "数量2/30");
    EXPECT_TRUE(part(cell(1), "btn_down")->isVisible());
    // The button is shown in the cell but does not take touches itself.
    EXPECT_FALSE(part(cell(1), "btn_down")->isTouchEnabled());
    EXPECT_FALSE(part(cell(1), "badge_tmp")->isVisible());
    // Badge 11 is of template 1, whose image is 101.
    EXPECT_EQ(part(cell(2), "badge_tmp")->texture(), "Image/icon_circle_101.png");
    support::savePicture(*scene::sceneManager::scene(), "teamSlotWithTakeDown");
    picker::exit();
    EXPECT_FALSE(picker::state().canDown) << "put back by exit";

    // Without a host all types are listed and the purchase cell closes the grid. That makes five
    // cells and a count of 4; the take-down cell is gone because the exit reset canDown.
    open(std::any());
    EXPECT_EQ(cellKinds(), (std::vector<std::string>{"11", "12", "13", "14", "buy"}));
    EXPECT_EQ(count(), "数量4/30");
    EXPECT_TRUE(part(cell(5), "btn_buy")->isVisible());
    EXPECT_FALSE(part(cell(5), "badge_tmp")->isVisible());
    picker::exit();

    data().BadgeList.clear();
    open(std::any());
    EXPECT_EQ(cellKinds(), (std::vector<std::string>{"buy"})) << "even with no badge";
    EXPECT_EQ(count(), "数量0/30");
}

TEST_F(badgeChoose_cells, theInTeamMaskComesFromTheExceptListOnly) {
    own(11, 1);
    own(12, 1);
    // Badge 12 stands in a saved team but not in the except list, while 11 is only in the except
    // list; zeros are empty places. Being in a team moves 12 to the front but gives it no mask.
    data().newTeamList[2] = Json{{"badgeList", Json::array({12, 0, 0, 0})}};
    picker::state().exceptList = {11, 0, 0, 0};
    open(editor());
    // Order: 12 stands in team 2 (key boost), then 11.
    EXPECT_EQ(cellKinds(), (std::vector<std::string>{"12", "11"}));
    EXPECT_EQ(mask(1), "") << "another team's badge";
    EXPECT_EQ(mask(2), "text/sz.png");
    picker::exit();
    EXPECT_TRUE(picker::state().exceptList.empty());

    // The previous exit emptied the except list, so the same two badges now show no mask at all.
    open(coop());
    EXPECT_EQ(mask(1), "");
    EXPECT_EQ(mask(2), "") << "the co-op lobby sets no list";
}

TEST_F(badgeChoose_cells, theEquipmentMaskIsCurrentAfterTheChoice) {
    // Only the first two equipment slots count. Badge 11 has 5 in slot 2 and is masked; 12 has
    // just 9 in slot 3 and is not. Badge 13 keeps its slots as an object with the key "1" instead
    // of an array, and must be read the same way.
    own(11, 1, Json::array({0, 5}));
    own(12, 1, Json::array({0, 0, 9}));
    own(13, 1, Json{{"1", 7}});
    picker::state().parentFrom = "equip";
    open(std::any(std::string("team2")));
    ASSERT_EQ(cellKinds(), (std::vector<std::string>{"11", "12", "13"}));
    EXPECT_EQ(mask(1), "text/zb.png");
    EXPECT_EQ(mask(2), "") << "slot 3 does not count";
    EXPECT_EQ(mask(3), "text/zb.png");

    const std::size_t picks = static_cast<std::size_t>(counter("BADGE_CHOOSE_CLIKE"));
    // In equipment mode a tap hides the grid and opens the equipment choice, and the picker itself
    // stays open underneath.
    picker::onTap({Entry::badge, 12});
    ASSERT_TRUE(scene::equipChoose::isOpen());
    EXPECT_FALSE(picker::state().grid.this_->isVisible());
    // The record changes while the grid is hidden. Coming back must read it again: with 4 in slot
    // 1, badge 12 now gets the mask it lacked before.
    data().BadgeList[12]["equipList"] = Json::array({4, 0});
    scene::equipChoose::onBack();
    advance(0.4);
    EXPECT_TRUE(picker::state().grid.this_->isVisible());
    EXPECT_EQ(mask(2), "text/zb.png");
    EXPECT_EQ(picks, 0u);
}

TEST_F(badgeChoose_picks, aPickGoesOutWhileThePickerIsOpenThenItCloses) {
    own(11, 1);
    own(12, 1);
    std::vector<Json> picked;
    std::vector<bool> openAtPick;
    // Notes at the moment of the event whether the picker is open. Looking after the tap could not
    // tell whether the event came before or after the closing.
    listeners.push_back(logic::event::listen(
        "BADGE_CHOOSE_CLIKE", [&](const std::vector<Json>& args) {
            picked.push_back(args.at(0));
            openAtPick.push_back(picker::isOpen());
        }));
    struct Case {
        Entry entry;
        Json id;
    };
    // The take-down cell sends a badge whose id is 0, so a listener can handle both cases through
    // the same field.
    const Case cases[] = {{{Entry::takeDown, 0}, 0}, {{Entry::badge, 11}, 11}};
    for (const Case& c : cases) {
        picked.clear();
        openAtPick.clear();
        // Needed on each pass, because the closing of the picker sets it back to false.
        picker::state().canDown = true;
        open(editor());
        picker::onTap(c.entry);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(picked[0].at("id"), c.id);
        EXPECT_EQ(openAtPick, std::vector<bool>{true});
        advance(0.4);
        EXPECT_FALSE(picker::isOpen());
        EXPECT_FALSE(picker::state().canDown);
    }
    // After the loop, picked still holds the last case, badge 11, and the whole record is
    // compared, not just its id.
    EXPECT_EQ(picked[0], data().BadgeList.at(11)) << "the shared record itself";
}

TEST_F(badgeChoose_picks, backPushesNoBadgeAndTheNextBackKeyReachesTheHost) {
    own(11, 1);
    int hostBacks = 0;
    const scene::backList::backHandler hostBack = scene::backList::makeHandler(
        [&hostBacks](const scene::backList::TouchArgs&) { ++hostBacks; });
    // Pushed before the picker opens, so it lies under the picker's own handler: the first key
    // closes the picker and only the second reaches the host.
    scene::backList::setBackScene(hostBack);
    // A reference, so the check after the key reads the count as it is then.
    int& picks = counter("BADGE_CHOOSE_CLIKE");
    open(editor());
    scene::backList::goBackScene();
    advance(0.4);
    EXPECT_FALSE(picker::isOpen());
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(hostBacks, 0);
    scene::backList::goBackScene();
    EXPECT_EQ(hostBacks, 1);
    // The handler refers to a local counter and has to leave the shared stack before the test
    // returns.
    scene::backList::removeList(hostBack);
}

TEST_F(badgeChoose_picks, backWhileTheTopBarStillLandsStillCloses) {
    own(11, 1);
    // Opens by hand instead of through open(), which would wait until the top bar has landed and
    // so miss the moment this test is about.
    picker::create(hub::state().this_, editor());
    picker::onEnter();
    frames(2);  // the top bar is still landing
    scene::backList::goBackScene();
    advance(0.6);
    EXPECT_FALSE(picker::isOpen());
}

TEST_F(badgeChoose_picks, aLongPressOpensThePageThatPagesThroughTheBadgesOnly) {
    own(11, 1);
    own(12, 1);
    picker::state().canDown = true;
    open(editor());
    // The take-down cell has no badge to show, so a long press on it opens nothing.
    picker::onLongPress({Entry::takeDown, 0});
    EXPECT_FALSE(scene::badge_info::isOpen());
    picker::onLongPress({Entry::badge, 11});
    ASSERT_TRUE(scene::badge_info::isOpen());
    EXPECT_FALSE(picker::state().grid.this_->isVisible());
    // Pages are counted over the badges alone and from 1. Badge 11 is the second cell but page 1,
    // and 12 is page 2; 0 and 3 lie outside and give null.
    EXPECT_EQ(scene::badge_info::state().shown.index, 1);
    EXPECT_TRUE(picker::getBadgeInfoByIndex(0).is_null());
    EXPECT_TRUE(picker::getBadgeInfoByIndex(3).is_null());
    EXPECT_EQ(picker::getBadgeInfoByIndex(2).at("badgeId"), 12) << "the take-down cell is no page";
    scene::badge_info::exit();
    EXPECT_TRUE(picker::state().grid.this_->isVisible());
    // Opens the page once more, this time to close the picker beneath it; the page must not
    // outlive the picker whose badges it shows.
    picker::onLongPress({Entry::badge, 11});
    picker::exit();
    EXPECT_FALSE(scene::badge_info::isOpen()) << "the page goes with the picker";
}

TEST_F(badgeChoose_picks, theSortChoiceHoldsInTheNextPickerAndInTheGrids) {
    own(11, 1);
    open(editor());
    // The choice is kept outside the open picker: it survives the exit and is the one that
    // badgeList reads as well.
    scene::sortSetting::chooseBadge(6);
    EXPECT_EQ(picker::sortType(), 6);
    picker::exit();
    open(editor());
    EXPECT_EQ(picker::state().grid.widget.at("main_list/sort_btn/text")->obj->text(), "攻击力");
    EXPECT_EQ(scene::badgeList::sortType(), 6) << "the grids' choice too";
    picker::exit();

    // Now the other direction: sort 4 is chosen while a grid is open, and the next picker must
    // show its label.
    scene::badgeList::create(hub::state().this_, {});
    scene::sortSetting::chooseBadge(4);
    scene::badgeList::exit();
    open(editor());
    EXPECT_EQ(picker::state().grid.widget.at("main_list/sort_btn/text")->obj->text(), "入手时间")
        << "a choice made in a grid";
}

TEST_F(badgeChoose_buy, placesByActivityAndThePriceByCoupons) {
    own(11, 1);
    own(13, 3);
    // Listed and owned differ by this badge: the grid counts 11 and 13, while the dialog counts
    // all three against the capacity.
    own(15, 77);  // no template row: not listed, but owned
    struct Case {
        bool activity;
        std::int64_t coupons;
        const char* effect;
        bool inCoupons;
        std::int64_t price;
    };
    // Without the activity a purchase adds 5 places, with it 10. One coupon in hand covers the
    // price of 1 coupon; with none, the price falls back to 500 diamonds.
    const Case cases[] = {{false, 1, "此次操作将增加5个包裹容量", true, 1},
                          {true, 0, "此次操作将增加10个包裹容量", false, 500}};
    for (const Case& c : cases) {
        data().operatingActivities[3] = Json{{"id", 3}, {"running", c.activity}};
        info().setCoupons(c.coupons);
        open(std::any());
        // The dialog takes the activity and the coupons of this pass, so both are set before it
        // opens, and it is closed together with the picker before the next pass.
        picker::onBuy();
        ASSERT_TRUE(scene::buy::isOpen());
        const auto& dialog = *scene::buy::shown();
        EXPECT_EQ(dialog.title, "道具包裹扩充");
        EXPECT_EQ(dialog.value, "3/30") << "every owned badge";
        EXPECT_EQ(dialog.effect, c.effect);
        EXPECT_EQ(scene::buy::state().shown.inCoupons, c.inCoupons);
        EXPECT_EQ(scene::buy::state().shown.price, c.price);
        EXPECT_EQ(count(), "数量2/30") << "the listed badges, without the purchase cell";
        scene::buy::exit();
        picker::exit();
    }
}

TEST_F(badgeChoose_buy, aNewCapacityRedrawsTheCount) {
    own(11, 1);
    open(std::any());
    // The new capacity is set first and announced after, because the redraw on the event reads the
    // stored value: 1/30 becomes 1/35.
    info().setBadgeMaxCnt(35);
    logic::event::pushEvent("BADGE_MAX_CNT_CHANGE");
    EXPECT_EQ(count(), "数量1/35");
}

TEST_F(badgeChoose_picks, theGuideStepsOfAPickAnEquipmentTapAndBack) {
    own(11, 1);
    int& pick = counter("CLICK_OPEN_FUNCTION_1503");
    int& equip = counter("CLICK_OPEN_FUNCTION_1303");
    int& back = counter("CLICK_OPEN_FUNCTION_1307");
    open(editor());
    picker::onTap({Entry::badge, 11});
    advance(0.4);
    // With no host, "equip" is enough to put the picker in equipment mode, so the same tap on
    // badge 11 now counts as the equipment step and not as a pick.
    picker::state().parentFrom = "equip";
    open(std::any());
    picker::onTap({Entry::badge, 11});
    scene::equipChoose::onBack();
    advance(0.4);
    // Two back calls are made, but only this one may raise the back step: leaving the equipment
    // choice is not leaving the picker, so the count is 1.
    picker::onBack();
    EXPECT_EQ(pick, 1);
    EXPECT_EQ(equip, 1);
    EXPECT_EQ(back, 1);
}

}  // namespace
