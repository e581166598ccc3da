// The sale screen under the team hub over small equipment and badge tables: the supplies cells of
// stacks and worn pieces, the taps with their cap, shake and quantity popup, the sale lists and
// the result panel, the badge tab's team, lock and unequip rules, the tabs and the kept sort
// types, the capacity texts, the answers that rebuild, the long presses, the bound, the back and
// the pictures.
#include "scene/equipSell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/template/data/consume.h"
#include "common/template/data/equip.h"
#include "handler/badge.h"
#include "hubFixture.h"
#include "platform/engine/audio.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/badgeMarks.h"
#include "scene/badge_info.h"
#include "scene/buy.h"
#include "scene/skillAlert.h"
#include "scene/sortSetting.h"
#include "scene/team2.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace sell = scene::equipSell;
namespace marksOf = scene::badgeMarks;
using platform::engine::NodePtr;

// Equipment 5 and 7 (stack 0, levels 2 and 1), materials 501 (level 3) and 502 (stack 99); badge
// templates 60-62 of 100, 200 and 300 gold.
void installTables() {
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::equip::schema()),
        Json::array({{{"id", 5}, {"group", 1}, {"lv", 2}, {"stack", 0}, {"gold", 30}, {"icon", "005"}},
                     {{"id", 7}, {"group", 1}, {"lv", 1}, {"stack", 0}, {"gold", 20}, {"icon", "007"}},
                     {{"id", 501}, {"group", 0}, {"lv", 3}, {"stack", 99}, {"gold", 5}, {"icon", ""}},
                     {{"id", 502}, {"group", 0}, {"lv", 0}, {"stack", 99}, {"gold", 1}, {"icon", "502"}}})));
    Json badges = Json::array();
    // Quality, faction and price all follow from the id: 60 gives 1, 1 and 100 gold, 62 gives 3, 3
    // and 300 gold.
    for (int tid : {60, 61, 62})
        badges.push_back({{"id", tid}, {"img", "0" + std::to_string(tid)}, {"growID", "1,1"},
                          {"badgeType", 1}, {"quality", tid - 59}, {"factions", tid - 59},
                          {"gold", (tid - 59) * 100}});
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::badge::schema()), badges));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::consume::schema()),
        Json::array({{{"id", 3}, {"desc", "购买包裹"}, {"diamond", 500}, {"coupons", 1},
                      {"gold", -1}, {"limit", 99999}}})));
}

Json badge(std::int64_t id, std::int64_t tid, Json slots = Json::object()) {
    return Json{{"id", id}, {"tid", tid}, {"exp", 0}, {"equipList", std::move(slots)}};
}

// Opens the sale screen inside the team hub and reads it back as short strings, so a test compares
// whole grids and figures at once. A test fills the bag, badges and teams first and then calls
// open, since the grid is built from them at that moment. Requests are read from the fake backend,
// and answers are played by calling the screen, a handler export or an event.
class Sale : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        installTables();
        // These two limits are the right-hand numbers of the capacity texts, such as 2/100 for
        // supplies and 1/50 for badges.
        info().setItemMaxCnt(100);
        info().setBadgeMaxCnt(50);
        openHub();
        hub::createSubWidget(hub::widgetModule("Team"));
        advance(1.5);
        ASSERT_TRUE(scene::team2::isOpen());
    }
    // type 0: the tab the screen keeps.
    void open(int type = sell::kSupplies) {
        // The type must be set before the widget is created, as the screen builds the tab it finds
        // there.
        if (type != 0) sell::currentType() = type;
        scene::team2::createSubWidget(&sell::subWidget());
        advance(1);
        ASSERT_TRUE(sell::isOpen());
    }
    void close() {
        // A null sub-widget takes the sale screen off the hub. The time that follows lets the
        // change finish before a test opens it again.
        scene::team2::createSubWidget(nullptr);
        advance(2);
    }
    void reopen(int type) {
        close();
        open(type);
    }
    static ui::WidgetPtr at(const char* path) { return sell::state().widget.at(path)->obj; }
    static ui::WidgetPtr cell(std::int64_t sellId) { return sell::state().list->widgetOf(sellId); }
    // A hidden mask gives an empty string, so the result can be appended to a cell's text without
    // a condition.
    static std::string mask(const ui::WidgetPtr& c) {
        const auto m = c->childByName("mask");
        return m->isVisible() ? "[" + m->childByName("image")->texture() + "]" : "";
    }
    // Each shown cell: "tid", "tid×num" or the badge id, its mask's picture, "+" for the add cell.
    static std::vector<std::string> cells() {
        // Reading ends at the add cell or at the first cell without a widget. The list builds
        // widgets for the view only, so this suits small bags and not the bag of a million.
        std::vector<std::string> out;
        for (std::int64_t i = 1;; ++i) {
            const ui::WidgetPtr c = cell(i);
            if (!c) break;
            if (c->childByName("btn_down")->isVisible()) {
                out.push_back("+");
                break;
            }
            if (sell::currentType() == sell::kBadges) {
                // Cells count from 1 and btnList from 0, hence i - 1.
                out.push_back(std::to_string(sell::state().btnList[i - 1]) + mask(c));
                continue;
            }
            const auto count = c->childByName("badge_num");
            // The number is hidden on a cell of one piece, so a stack of 99 reads "501x99" and a
            // single left-over piece reads "501".
            out.push_back(std::to_string(scene::packageCells::at(sell::state().cells, i)->tid) +
                          (count->isVisible() ? "x" + count->text() : std::string()) + mask(c));
        }
        return out;
    }
    // Both events come at the same moment, which makes a tap. A long press needs time to pass
    // between them, as the tests of equipSell_life do with 0.6 s. The cell is looked up again for
    // the release.
    static void tap(std::int64_t sellId) {
        ui::testing::fire(*cell(sellId), ui::TouchEvent::pushDown);
        ui::testing::fire(*cell(sellId), ui::TouchEvent::releaseUp);
    }
    static void press(const char* path) {
        ui::testing::fire(*at(path), ui::TouchEvent::releaseUp);
    }
    static std::string figures() {
        return at("number_bg/sell_num")->text() + " " + at("gold_bg/gold_num")->text();
    }
    // Counts the click sounds since the player's log began, so a test takes the number before a
    // tap and compares it afterwards.
    static std::size_t clicks() {
        const auto& calls = platform::engine::audio::player().calls;
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [](const auto& c) {
            return c.rfind("playEffect system_16", 0) == 0;
        }));
    }
    // Gives the parameters of each logged request of this name, in sending order. The log is not
    // cleared here: a test that wants the requests of one step clears it just before that step.
    static std::vector<Json> sent(const std::string& name) {
        std::vector<Json> out;
        for (const auto& message : platform::host::fakeBackend().sent) {
            const Json parsed = Json::parse(message.text);
            if (parsed.value("functionName", "") == name) out.push_back(parsed.value("parameters", Json()));
        }
        return out;
    }
};

using equipSell_grid = Sale;

TEST_F(equipSell_grid, stacksSplitAtTheirSizeAndAsManyPiecesAreWornAsBadgesWearThem) {
    struct Case {
        const char* name;
        std::map<std::int64_t, std::int64_t> bag;
        std::vector<std::string> cells;
    };
    const std::vector<Case> cases = {
        {"250", {{501, 250}}, {"501x99", "501x99", "501x52", "+"}},
        {"198", {{501, 198}}, {"501x99", "501x99", "+"}},
        {"100", {{501, 100}}, {"501x99", "501", "+"}},
        {"99", {{501, 99}}, {"501x99", "+"}},
        // Badge 1 wears 5 in two slots (counted once), badge 2 in one: two of three pieces worn,
        // standing first.
        {"worn", {{5, 3}, {7, 1}}, {"5[text/zb.png]", "5[text/zb.png]", "5", "7", "+"}},
    };
    data().BadgeList = {{1, badge(1, 60, Json{{"1", 5}, {"2", 5}})}, {2, badge(2, 61, Json{{"3", 5}})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bag is replaced before each opening, so a case starts from a freshly built grid
        // while the badges stay the same for all of them.
        info().setIdCountMap("equipList", c.bag);
        open();
        EXPECT_EQ(cells(), c.cells);
        EXPECT_EQ(at("topBar/label")->text(), "物资出售");
        close();
    }
}

TEST_F(equipSell_grid, aBagOfAMillionWearablePiecesOpensWithTheWidgetsOfOneView) {
    info().setIdCountMap("equipList", {{5, 1000000}});
    open();
    EXPECT_EQ(sell::state().cells.size, 1000000);
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("main_list/scroll"));
    const std::size_t widgets = view->innerContainer()->children().size();
    // The bound is on widgets and not on cells: a widget for each of a million pieces would fail
    // here.
    EXPECT_LE(widgets, 60u);
    view->jumpToBottom();
    // The add cell stands one place after the last piece, so its number is the number of pieces
    // plus one.
    ASSERT_TRUE(cell(1000001));
    EXPECT_TRUE(cell(1000001)->childByName("btn_down")->isVisible());
    // The same count after the jump shows that scrolling reuses the widgets instead of adding more
    // for the new place.
    EXPECT_EQ(view->innerContainer()->children().size(), widgets);
}

using equipSell_taps = Sale;

TEST_F(equipSell_taps, wornPiecesTakeNoTapAndTheCapOfTenShakesAnUnmarkedCell) {
    data().BadgeList = {{1, badge(1, 60, Json{{"1", 5}})}};
    // This gives the worn 5 at cell 1, the free 5 at cell 2 and the twelve 7s at cells 3 to 14,
    // enough single pieces to go past ten.
    info().setIdCountMap("equipList", {{5, 2}, {7, 12}});
    open();
    ASSERT_EQ(cells()[0], "5[text/zb.png]");
    const std::size_t before = clicks();
    tap(1);
    EXPECT_EQ(clicks(), before) << "no sound on a worn piece";
    EXPECT_EQ(figures(), "0 0");
    // Cells 2 (the free 5) and 3.. (the 7s): ten single pieces reach the cap.
    for (std::int64_t i = 2; i <= 11; ++i) tap(i);
    // One 5 at 30 gold and nine 7s at 20 gold: 30 + 9 × 20 = 210.
    EXPECT_EQ(figures(), "10 210");
    EXPECT_EQ(mask(cell(2)), "[text/xz.png]");
    tap(12);
    EXPECT_EQ(sell::counter(), 10);
    EXPECT_EQ(mask(cell(12)), "");
    // The shake is an action on the cell, so it is looked for at once, before any time passes.
    // Afterwards the rotation must be back at exactly 0, or the cell would stay tilted.
    EXPECT_FALSE(cell(12)->runningActions().empty()) << "the refused cell shakes";
    advance(0.2);
    EXPECT_DOUBLE_EQ(cell(12)->rotation(), 0);
    // Tapped again, a marked single cell comes off with its gold.
    tap(2);
    // The 5 takes its own 30 gold off: 210 - 30 = 180.
    EXPECT_EQ(figures(), "9 180");
    EXPECT_EQ(mask(cell(2)), "");
}

TEST_F(equipSell_taps, aStacksQuantityStopsAtItsPiecesAndAtTenAndComesOffWhole) {
    // 102 pieces make a full stack of 99 and a stack of 3, so both limits of the quantity can be
    // reached: the cell's pieces on cell 2 and the cap of ten on cell 1.
    info().setIdCountMap("equipList", {{501, 102}, {7, 1}});
    open();
    ASSERT_EQ(cells(), (std::vector<std::string>{"501x99", "501x3", "7", "+"}));
    tap(2);
    ASSERT_TRUE(sell::popupShown());
    EXPECT_TRUE(at("sell_alert")->isVisible());
    EXPECT_EQ(at("sell_alert/alert/num")->text(), "1");
    // From 1, two presses reach the cell's 3 pieces and the other two change nothing.
    for (int i = 0; i < 4; ++i) press("sell_alert/alert/jia");
    EXPECT_EQ(at("sell_alert/alert/num")->text(), "3") << "no more than the cell holds";
    EXPECT_EQ(figures(), "0 0") << "shown on confirm";
    press("sell_alert/alert/confirm");
    EXPECT_FALSE(sell::popupShown());
    EXPECT_FALSE(at("sell_alert")->isVisible());
    // Three pieces at 5 gold each.
    EXPECT_EQ(figures(), "3 15");
    EXPECT_EQ(mask(cell(2)), "[text/xz.png]");
    tap(2);
    EXPECT_EQ(figures(), "0 0") << "the chosen three and their gold come off";

    tap(3);  // one piece of 7
    tap(1);
    // The marked 7 already counts as one, which leaves nine for the stack. Twelve presses run past
    // that on purpose.
    for (int i = 0; i < 12; ++i) press("sell_alert/alert/jia");
    EXPECT_EQ(at("sell_alert/alert/num")->text(), "9") << "the counter stops at ten";
    press("sell_alert/alert/jian");
    EXPECT_EQ(at("sell_alert/alert/num")->text(), "8");
    press("sell_alert/alert/confirm");
    // The figures cover both cells: 8 + 1 pieces, and 8 × 5 + 20 = 60 gold.
    EXPECT_EQ(figures(), "9 60");
    // This button clears every mark at once, the stack's as well as the single piece's, so both
    // masks are checked.
    press("number_bg/btn_cancle");
    EXPECT_EQ(figures(), "0 0");
    EXPECT_EQ(mask(cell(1)), "");
    EXPECT_EQ(mask(cell(3)), "");
}

using equipSell_sale = Sale;

TEST_F(equipSell_sale, thePiecesGoInGridOrderAndThePanelHasRowsOfFour) {
    // 501 pieces fill five stacks of 99 and a sixth of 6, so the two 7s stand at cells 7 and 8.
    info().setIdCountMap("equipList", {{501, 501}, {7, 2}});
    open();
    ASSERT_EQ(cells()[0], "501x99");
    ASSERT_EQ(cells()[6], "7");
    // The taps go 7, 1, 8, out of grid order. A list kept in tap order would start with a 7 and
    // fail the checks below.
    tap(7);
    tap(1);
    press("sell_alert/alert/jia");
    press("sell_alert/alert/jia");
    press("sell_alert/alert/confirm");
    tap(8);
    EXPECT_EQ(figures(), "5 55");
    press("btn_sell");
    ASSERT_TRUE(sell::panelOpen());
    const NodePtr area = sell::panelItems();
    const NodePtr templ = sell::panelBox()->childByName("item_tmp");
    const double itemW = templ->contentSize().width;
    const double itemH = templ->contentSize().height;
    // Five pieces in rows of four need two rows, with 8 between them.
    const double h = 2 * itemH + 8;
    EXPECT_DOUBLE_EQ(sell::panelBox()->contentSize().height, 215 + h);
    EXPECT_DOUBLE_EQ(sell::panelBox()->contentSize().width, 600);
    EXPECT_DOUBLE_EQ(area->contentSize().height, h);
    ASSERT_EQ(area->children().size(), 5u);
    // Four columns have five gaps, the outer two included, which share what the items leave of a
    // width of 540.
    const double gap = (540 - 4 * itemW) / 5;
    std::vector<std::string> icons;
    for (std::size_t k = 0; k < 5; ++k) {
        const NodePtr item = area->children()[k];
        // Columns and rows count from 1: k = 3 is column 4 of row 1 and k = 4 is column 1 of row
        // 2. Positions are item centres and y grows upwards, so the first row lies at h - itemH /
        // 2.
        const double column = static_cast<double>(k % 4) + 1;
        const double row = static_cast<double>(k / 4) + 1;
        EXPECT_DOUBLE_EQ(item->position().x, column * gap + (column - 1) * itemW + itemW / 2) << k;
        EXPECT_DOUBLE_EQ(item->position().y, h - (row - 1) * (8 + itemH) - itemH / 2) << k;
        icons.push_back(item->childByName("img")->texture());
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"item/icon_item_100.png", "item/icon_item_100.png",
                                               "item/icon_item_100.png", "item/icon_item_007.png",
                                               "item/icon_item_007.png"}));
    // Earlier requests are dropped, so the checks below see what the OK button sends and nothing
    // else.
    platform::host::fakeBackend().sent.clear();
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(sell::panelBox()->childByName("ok_btn")),
                      ui::TouchEvent::releaseUp);
    EXPECT_FALSE(sell::panelOpen());
    // The outer array holds the call's parameters and the inner one is its single argument, the
    // list with one id for each piece.
    EXPECT_EQ(sent("sellEquip"), (std::vector<Json>{Json::array({Json::array({501, 501, 501, 7, 7})})}));
    EXPECT_TRUE(sent("sellStone").empty());
    EXPECT_EQ(figures(), "5 55") << "the marks stay until the answer";

    // The answer: the bag replaced by the handler, the grid built anew and nothing marked.
    info().setIdCountMap("equipList", {{501, 498}});
    sell::onSellEquipSucceed(Json{{"501", 498}});
    EXPECT_EQ(figures(), "0 0");
    EXPECT_EQ(cells().back(), "+");
    // 498 pieces make five stacks of 99 and one of 3. The 7s are gone with the old bag, so the add
    // cell is the seventh.
    EXPECT_EQ(cells().size(), 7u);
}

TEST_F(equipSell_sale, nothingMarkedSaysSoAndCancelKeepsTheMarks) {
    struct Case {
        int type;
        const char* text;
    };
    data().BadgeList = {{1, badge(1, 60)}};
    info().setIdCountMap("equipList", {{7, 1}});
    // One badge and one piece are enough for both kinds: cell 1 can be marked on either tab.
    for (const Case& c : {Case{sell::kSupplies, "请选择要卖出的道具"}, Case{sell::kBadges, "请选择要卖出的幻神"}}) {
        SCOPED_TRACE(c.type);
        open(c.type);
        press("btn_sell");
        EXPECT_FALSE(sell::panelOpen());
        ASSERT_TRUE(scene::alert::box());
        EXPECT_EQ(scene::alert::box()->text, c.text);
        // The box is closed here so that it does not lie over the rest of the round or pass for
        // the next round's message.
        scene::alert::exit();
        tap(1);
        press("btn_sell");
        ASSERT_TRUE(sell::panelOpen());
        ui::testing::fire(
            *std::static_pointer_cast<ui::Widget>(sell::panelBox()->childByName("cancel_btn")),
            ui::TouchEvent::releaseUp);
        EXPECT_FALSE(sell::panelOpen());
        EXPECT_EQ(sell::counter(), 1);
        close();
    }
}

using equipSell_badges = Sale;

TEST_F(equipSell_badges, teamBadgesAreMaskedLockedOnesSilentAndAWornSlotOneAsksToUnequip) {
    // Each badge stands for one rule: 1 is in a team other than team 1, 2 is in team 1, 3 wears a
    // piece in slot 1, 4 has slot 1 empty but slot 2 filled, 5 is locked and 6 is exploring.
    data().BadgeList = {{1, badge(1, 60)}, {2, badge(2, 61)}, {3, badge(3, 62, Json{{"1", 5}})},
                        {4, badge(4, 60, Json{{"1", 0}, {"2", 7}})}, {5, badge(5, 61)}, {6, badge(6, 60)}};
    // Of these lists only team 1's keeps a badge from being sold, and the 0 in it adds no id, so
    // teamIds holds just badge 2.
    data().newTeamList = {{1, Json{{"badgeList", Json::array({2, 0})}}},
                          {8, Json{{"badgeList", Json::array({1})}}}};
    data().badgeLockHash = {5};
    info().record["explore"] = Json{{"roleList", Json::array({Json{{"badgeId", 6}}})}};
    open(sell::kBadges);
    EXPECT_EQ(at("topBar/label")->text(), "幻神出售");
    const std::vector<std::string> shown = cells();
    ASSERT_EQ(shown.size(), 6u) << "the exploring badge is left out";
    EXPECT_EQ(shown[0], "2[text/sz.png]") << "the team badge first, masked";
    EXPECT_EQ(sell::state().teamIds, (std::vector<std::int64_t>{2}));
    // Turns a badge id into its cell number. An id that is not listed would give the place after
    // the last badge, so it is called for listed badges only.
    const auto place = [](std::int64_t id) {
        const auto& list = sell::state().btnList;
        return static_cast<std::int64_t>(std::ranges::find(list, id) - list.begin()) + 1;
    };
    // The mark keeps the badge's cell number, counted from 1 like the cells.
    EXPECT_EQ(marksOf::of(3).index, place(3));

    // The team badge must leave the count as it is and the locked one must raise it by one, so a
    // single starting value serves both taps.
    std::size_t before = clicks();
    tap(place(2));
    EXPECT_EQ(clicks(), before);
    tap(place(5));
    EXPECT_EQ(clicks(), before + 1) << "a locked badge sounds and stays unmarked";
    EXPECT_EQ(sell::counter(), 0);
    tap(place(3));
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, "该幻神穿戴了装备，是否先卸载装备？");
    EXPECT_EQ(scene::alert::box()->okLabel, scene::alert::countStr("卸载"));
    EXPECT_EQ(sell::counter(), 0);
    platform::host::fakeBackend().sent.clear();
    // OK in the box sends the badge and the piece from its slot 1, here 3 and 5. The fake backend
    // gives no answer by itself, so the event after it plays the answer.
    scene::alert::onOk();
    EXPECT_EQ(sent("badgeUnEquip"), (std::vector<Json>{Json::array({3, 5})}));
    logic::event::pushEvent("ON_BADGE_UNEQUIP_SUCCEED", {3, 5});
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, "卸载成功");
    scene::alert::exit();

    tap(place(1));  // only in team 8
    tap(place(4));  // slot 1 holds 0
    // Badges 1 and 4 both come from template 60, at 100 gold each.
    EXPECT_EQ(figures(), "2 200");
    EXPECT_EQ(mask(cell(place(1))), "[text/xz.png]");

    // Locked on the detail page: the grid is built anew and nothing stays marked.
    data().badgeLockHash.insert(1);
    // The lock list is changed before the event, because the rebuild started by the event reads
    // it.
    logic::event::pushEvent("BADGE_LOCK_REFRESH");
    EXPECT_EQ(figures(), "0 0");
    // The count is taken anew, since the taps in between have made sounds of their own.
    before = clicks();
    tap(place(1));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(sell::counter(), 0);
    EXPECT_TRUE(marksOf::isLocked(1));

    close();
    EXPECT_FALSE(sell::isOpen());
    // The marks are kept by badge id outside the screen and can still be read after it has closed.
    // A flag or index left behind would reach whatever reads them next.
    for (std::int64_t id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        const marksOf::Marks& m = marksOf::of(id);
        EXPECT_FALSE(m.isEquip || m.isLocked || m.isDisabled || m.isExplore || m.index != 0);
    }
}

TEST_F(equipSell_badges, aSaleAnswerTakesTheSoldCellsOutAndKeepsTheOthersInOrder) {
    data().BadgeList = {{1, badge(1, 60)}, {2, badge(2, 61)}, {3, badge(3, 62)}, {4, badge(4, 61)}};
    open(sell::kBadges);
    // This is a copy, so it still holds the first order after the sale has changed btnList.
    const std::vector<std::int64_t> order = sell::state().btnList;
    ASSERT_EQ(order.size(), 4u);
    tap(1);
    tap(3);
    press("btn_sell");
    ASSERT_TRUE(sell::panelOpen());
    EXPECT_EQ(sell::panelItems()->children().size(), 2u);
    platform::host::fakeBackend().sent.clear();
    sell::onResultOk();
    // Cells 1 and 3 were tapped, which are places 0 and 2 of the copied order.
    EXPECT_EQ(sent("sellBadge"), (std::vector<Json>{Json::array({Json::array({order[0], order[2]})})}));
    // A key that would put the last badge first if the grid were sorted again.
    marksOf::of(order[3]).sortNum = 1000000000000;
    // The answer goes in through the handler's exported function, found by name, so the way from
    // handler to screen is covered too. The 99 in it is no listed badge and must not disturb the
    // others.
    for (const auto& named : handler::badge::exports()) {
        if (named.name == "onSellBadgeScueed")
            named.function({Json::array({order[0], order[2], 99}), 400});
    }
    EXPECT_EQ(sell::state().btnList, (std::vector<std::int64_t>{order[1], order[3]}));
    EXPECT_EQ(cells(), (std::vector<std::string>{std::to_string(order[1]), std::to_string(order[3]), "+"}));
    EXPECT_EQ(figures(), "0 0");
    // The last badge moves from place 4 to 2, and its mark has to follow, or it would point at a
    // cell that is no longer its own.
    EXPECT_EQ(marksOf::of(order[3]).index, 2);
    EXPECT_EQ(at("main_list/top_bar/char_num")->text(), "数量2/50");
}

using equipSell_tabs = Sale;

TEST_F(equipSell_tabs, theTabsSwitchKindsAndOnlyTheOtherTabTakesTouches) {
    data().BadgeList = {{1, badge(1, 60)}};
    info().setIdCountMap("equipList", {{7, 2}});
    open(sell::kBadges);
    // The shown tab is focused and takes no touches, so it cannot be pressed again. The other one
    // stays open to touches.
    EXPECT_TRUE(at("bottom/btn_right")->isFocused());
    EXPECT_FALSE(at("bottom/btn_right")->isTouchEnabled());
    EXPECT_TRUE(at("bottom/btn_left")->isTouchEnabled());
    EXPECT_EQ(at("main_list/top_bar/char_num")->text(), "数量1/50");
    // This mark has to be gone after the switch, because the figures belong to the shown tab
    // alone.
    tap(1);
    press("bottom/btn_left");
    EXPECT_EQ(sell::currentType(), sell::kSupplies);
    EXPECT_EQ(at("topBar/label")->text(), "物资出售");
    EXPECT_EQ(figures(), "0 0");
    EXPECT_EQ(cells(), (std::vector<std::string>{"7", "7", "+"}));
    EXPECT_EQ(at("main_list/top_bar/char_num")->text(), "数量2/100");
    EXPECT_TRUE(at("bottom/btn_right")->isTouchEnabled());
    EXPECT_FALSE(at("bottom/btn_left")->isTouchEnabled());
    // The tab shown last is the one the next opening shows.
    reopen(0);
    EXPECT_EQ(sell::currentType(), sell::kSupplies);
}

TEST_F(equipSell_tabs, aBadgeOrderChosenHereHoldsAtTheNextOpening) {
    // The two badges are chosen to swap places: badge 1 has more stars but no experience, badge 2
    // has fewer stars and 150 experience. By stars the order is 1, 2 and by level it is 2, 1.
    data().BadgeList = {{1, Json{{"id", 1}, {"tid", 62}, {"exp", 0}}},
                        {2, Json{{"id", 2}, {"tid", 60}, {"exp", 150}}}};
    open(sell::kBadges);
    EXPECT_EQ(sell::state().btnList, (std::vector<std::int64_t>{1, 2})) << "stars first";
    press("main_list/sort_btn");
    ASSERT_TRUE(scene::sortSetting::isOpen());
    scene::sortSetting::chooseBadge(3);  // "等级"
    scene::sortSetting::exit();
    EXPECT_EQ(at("main_list/sort_btn/text")->text(), "等级");
    EXPECT_EQ(sell::state().btnList, (std::vector<std::int64_t>{2, 1}));
    // The change without a type builds the tab anew in the kept order, unmarked.
    tap(1);
    sell::onSortSettingChange();
    EXPECT_EQ(sell::state().btnList, (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(figures(), "0 0");
    reopen(sell::kBadges);
    EXPECT_EQ(at("main_list/sort_btn/text")->text(), "等级");
    EXPECT_EQ(at("main_list/sort_btn/text2")->text(), "等级");
    EXPECT_EQ(sell::state().btnList, (std::vector<std::int64_t>{2, 1}));
    // A badge order leaves the supplies' sort type as it was: each kind keeps its own.
    EXPECT_EQ(sell::suppliesSortType(), 1);
}

TEST_F(equipSell_tabs, theAddCellOffersThePlacesOfTheShownKind) {
    struct Case {
        int type;
        bool activity;
        const char* title;
        const char* effect;
        const char* value;
        const char* request;
    };
    data().BadgeList = {{1, badge(1, 60)}};
    info().setIdCountMap("equipList", {{7, 1}});
    const Case cases[] = {
        {sell::kSupplies, false, "道具包裹扩充", "此次操作将增加5个包裹容量", "1/100", "buyItemMaxCnt"},
        {sell::kSupplies, true, "道具包裹扩充", "此次操作将增加10个包裹容量", "1/100", "buyItemMaxCnt"},
        {sell::kBadges, false, "幻神队列扩充", "此次操作将增加5个幻神名额", "1/50", "buyMaxBadgeCnt"},
        {sell::kBadges, true, "幻神队列扩充", "此次操作将增加10个幻神名额", "1/50", "buyMaxBadgeCnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // Each round ends with a limit of 120 and may leave the activity running, so both are set
        // back before the next opening.
        data().operatingActivities.clear();
        info().setItemMaxCnt(100);
        info().setBadgeMaxCnt(50);
        // While activity 3 runs, the offer is 10 places instead of 5.
        if (c.activity) data().operatingActivities[3] = Json{{"running", true}};
        open(c.type);
        // With one piece or one badge listed, the add cell is the second.
        ui::testing::fire(*std::static_pointer_cast<ui::Widget>(cell(2)->childByName("btn_down")),
                          ui::TouchEvent::releaseUp);
        ASSERT_TRUE(scene::buy::isOpen());
        EXPECT_EQ(scene::buy::state().open->title, c.title);
        EXPECT_EQ(scene::buy::state().open->effect, c.effect);
        EXPECT_EQ(scene::buy::state().open->value, c.value);
        platform::host::fakeBackend().sent.clear();
        scene::buy::pressConfirm();
        EXPECT_EQ(sent(c.request).size(), 1u);
        for (const auto& named : handler::badge::exports()) {
            // Each kind has its own answer handler, and the name picks the one that matches the
            // request just sent.
            if (named.name == (c.type == sell::kBadges ? "onBuyMaxBadgeCntSucceed" : "onBuyMaxItemCntSucceed"))
                named.function({Json(120)});
        }
        // The limit shown is the answer's 120 and not the old one plus the 5 or 10 offered, so the
        // text takes the server's number.
        EXPECT_EQ(at("main_list/top_bar/char_num")->text(), "数量1/120");
        scene::buy::exit();
        close();
    }
}

using equipSell_life = Sale;

TEST_F(equipSell_life, longPressesOpenThePiecesInfoOrTheBadgesPageOverAHiddenScreen) {
    data().BadgeList = {{1, badge(1, 60)}};
    info().setIdCountMap("equipList", {{7, 1}});
    open();
    ui::testing::fire(*cell(1), ui::TouchEvent::pushDown);
    // 0.6 s of holding is enough for the long press, which fires while the finger is still down.
    advance(0.6);
    ui::testing::fire(*cell(1), ui::TouchEvent::releaseUp);
    ASSERT_TRUE(scene::skillAlert::isOpen());
    EXPECT_EQ(scene::skillAlert::cType(), "equip");
    EXPECT_EQ(sell::counter(), 0) << "the release after a long press is no tap";
    scene::skillAlert::exit();

    press("bottom/btn_right");
    ui::testing::fire(*cell(1), ui::TouchEvent::pushDown);
    advance(0.6);
    ui::testing::fire(*cell(1), ui::TouchEvent::releaseUp);
    ASSERT_TRUE(scene::badge_info::isOpen());
    // The badge's page covers the whole screen, so the sale screen is hidden under it and must be
    // shown again when the page closes.
    EXPECT_FALSE(sell::state().this_->isVisible());
    scene::badge_info::exit();
    EXPECT_TRUE(sell::state().this_->isVisible());
    EXPECT_EQ(sell::counter(), 0);
}

TEST_F(equipSell_life, theBackGivesTheScreenBackToTheTeamHub) {
    info().setIdCountMap("equipList", {{7, 1}});
    open();
    EXPECT_FALSE(at("topBar/guide_btn")->isVisible());
    // The way back goes through the shared back list, not through the close helper. The empty list
    // at the end shows that the screen has left no entry behind.
    scene::backList::goBackScene();
    advance(2);
    EXPECT_FALSE(sell::isOpen());
    EXPECT_TRUE(scene::team2::state().this_->isVisible());
    EXPECT_TRUE(scene::backList::_list().empty());
}

// Opened a second ago, the first tip rests at x 12 (it came in 0.3 s after the opening, in 0.3 s);
// after its hold of 0.5 s and its way out the second follows.
TEST_F(equipSell_life, theTickerShowsTheTipsInTurn) {
    open();
    const ui::WidgetPtr label = at("main_list/top_bar/layout/label");
    const std::string first = label->text();
    ASSERT_FALSE(first.empty());
    EXPECT_DOUBLE_EQ(label->position().x, 12);
    EXPECT_DOUBLE_EQ(label->position().y, 18);
    // The wait is the hold of 0.5 s, then the way out at half a second for each 24 units of the
    // label's width, and a small margin. A label 240 wide would need 0.5 + 5 + 0.05 s.
    advance(0.5 + 0.5 * label->contentSize().width / 24 + 0.05);
    EXPECT_NE(label->text(), first);
}

using equipSell_pictures = Sale;

TEST_F(equipSell_pictures, suppliesWithAMarkedStackAndWornPieces) {
    data().BadgeList = {{1, badge(1, 60, Json{{"1", 5}})}};
    info().setIdCountMap("equipList", {{5, 3}, {7, 2}, {501, 250}, {502, 7}});
    open();
    // Cell 4 has to be a stack, because the presses that follow need its quantity popup. The first
    // picture is taken with the popup open, the second after the confirm.
    tap(4);
    press("sell_alert/alert/jia");
    support::savePicture(*scene::sceneManager::runningRoot(), "equipSell-popup");
    press("sell_alert/alert/confirm");
    tap(6);
    support::savePicture(*scene::sceneManager::runningRoot(), "equipSell-supplies");
}

TEST_F(equipSell_pictures, badgesWithTeamBadgesMarked) {
    data().BadgeList = {{1, badge(1, 60)}, {2, badge(2, 61)}, {3, badge(3, 62)}, {4, badge(4, 61)},
                        {5, badge(5, 60)}, {6, badge(6, 62)}};
    data().newTeamList = {{1, Json{{"badgeList", Json::array({1, 2})}}}};
    open(sell::kBadges);
    // The team's badges 1 and 2 stand first and take no marks, so the taps begin at cell 3.
    for (std::int64_t i = 3; i <= 6; ++i) tap(i);
    support::savePicture(*scene::sceneManager::runningRoot(), "equipSell-badges");
}

TEST_F(equipSell_pictures, theResultPanelOfFivePieces) {
    info().setIdCountMap("equipList", {{7, 3}, {501, 20}});
    open();
    // The material stands first as a stack of 20. Two of its pieces and the three 7s at cells 2 to
    // 4 make the five.
    tap(1);
    press("sell_alert/alert/jia");
    press("sell_alert/alert/confirm");
    for (std::int64_t i = 2; i <= 4; ++i) tap(i);
    ASSERT_EQ(sell::counter(), 5);
    press("btn_sell");
    ASSERT_TRUE(sell::panelOpen());
    // Gives the panel half a second to settle before the picture is taken.
    advance(0.5);
    support::savePicture(*scene::sceneManager::runningRoot(), "equipSell-result");
}

}  // namespace
