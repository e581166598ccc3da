// The item bag in the live hub over a small equipment table: its cells and their counts, the add
// cell, the count label, the orders and the sort button, a tap's info popup, the purchase offer
// and its answer, the back to the home page, and a bag at the bound scrolled to its end.
#include "scene/package.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/consume.h"
#include "common/template/data/equip.h"
#include "handler/badge.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "scene/buy.h"
#include "scene/badgeMarks.h"
#include "scene/homepage2.h"
#include "scene/loadingMin.h"
#include "scene/skillAlert.h"
#include "scene/sortSetting.h"
#include "scene/team2.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace bag = scene::package;

// Equipment 1-4 of levels 1-4 (stack 0), materials 501 and 502 (stack 99).
void installTables() {
    // The rows go into the shared game template in place, so installing them again in a test adds
    // to the same registry.
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    Json rows = Json::array();
    // The level equals the id here, so sorting by level and sorting by id give the same order for
    // equipment.
    for (int id = 1; id <= 4; ++id)
        rows.push_back({{"id", id}, {"group", 1}, {"lv", id}, {"stack", 0}, {"name", "装备"},
                        {"icon", "00" + std::to_string(id)}});
    // Level 0 places the materials after the equipment when sorting by grade, and a stack of 99
    // lets many pieces share a cell.
    for (int id : {501, 502})
        rows.push_back({{"id", id}, {"group", 0}, {"lv", 0}, {"stack", 99}, {"name", "材料"},
                        {"icon", ""}});
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::equip::schema()), rows));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::consume::schema()),
        Json::array({{{"id", 3}, {"desc", "购买包裹"}, {"diamond", 500}, {"coupons", 1},
                      {"gold", -1}, {"limit", 99999}}})));
}

// Opens the hub over the small tables and gives the tests a way to open the bag with chosen counts
// and read back what its cells show.
class Bag : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        // The tables and the capacity are set before the hub opens, so whatever it reads from them
        // is already there.
        installTables();
        // This capacity is the number after the slash in the count label. It does not cut the
        // bag's contents: 250 pieces still show as 250/100.
        info().setItemMaxCnt(100);
        openHub();
    }
    // Sets the held counts first and then creates the bag, since the cells are built from those
    // counts. The 0.6 seconds let the opening run before the check. A failed assertion leaves this
    // helper but not the test.
    void open(const std::map<std::int64_t, std::int64_t>& counts) {
        info().setIdCountMap("equipList", counts);
        hub::createSubWidget(&bag::subWidget());
        advance(0.6);
        ASSERT_TRUE(bag::isOpen());
    }
    // The path must exist in the bag's layout, because the lookup result is dereferenced without a
    // check.
    static ui::WidgetPtr at(const char* path) { return bag::state().widget.at(path)->obj; }
    // Each shown cell: "tid" or "tid×num", "+" for the add cell.
    static std::vector<std::string> cells() {
        // Walks from cell 1 to one past the item cells, where the add cell stands. The id comes
        // from the counted cells and the number from the visible label, so the result ties the
        // model to what is drawn.
        std::vector<std::string> out;
        for (std::int64_t i = 1; i <= bag::state().cells.size + 1; ++i) {
            const ui::WidgetPtr cell = bag::state().list->widgetOf(i);
            // A cell without a widget ends the walk, so for a bag larger than the view this gives
            // the leading cells and not the whole bag.
            if (!cell) break;
            // The add cell is told by its visible button. It has no entry among the counted cells,
            // so it must be handled before the lookup below.
            if (cell->childByName("btn_buy")->isVisible()) {
                out.push_back("+");
                continue;
            }
            const auto tid = scene::packageCells::at(bag::state().cells, i)->tid;
            const auto count = cell->childByName("badge_num");
            out.push_back(std::to_string(tid) +
                          (count->isVisible() ? "x" + count->text() : std::string()));
        }
        return out;
    }
};

using package_grid = Bag;

// The label counts pieces while the grid counts stacks: 250 pieces fill 99, 99 and 52, which makes
// three cells plus the add cell. A count of 0 makes no cell at all.
TEST_F(package_grid, stacksCountsAndTheAddCellLast) {
    struct Case {
        const char* name;
        std::map<std::int64_t, std::int64_t> bag;
        std::vector<std::string> cells;
        std::string count;
    };
    const std::vector<Case> cases = {
        {"250 of a material", {{501, 250}}, {"501x99", "501x99", "501x52", "+"}, "数量250/100"},
        {"198", {{501, 198}}, {"501x99", "501x99", "+"}, "数量198/100"},
        {"99", {{501, 99}}, {"501x99", "+"}, "数量99/100"},
        {"one piece", {{501, 1}}, {"501", "+"}, "数量1/100"},
        {"three of stack 0", {{2, 3}}, {"2", "2", "2", "+"}, "数量3/100"},
        {"a count of 0", {{2, 0}}, {"+"}, "数量0/100"},
        {"empty", {}, {"+"}, "数量0/100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.bag);
        EXPECT_EQ(cells(), c.cells);
        EXPECT_EQ(at("main_list/top_bar/char_num")->text(), c.count);
        EXPECT_EQ(at("topBar/label")->text(), "道具一览");
        // The bag is closed after each case, so the next one is built afresh from its own counts.
        bag::exit();
    }
}

TEST_F(package_grid, theOrdersAndTheSortButtonHoldAcrossOpenings) {
    // Id 2 is left out, so the expected order has a gap and cannot come from simple counting.
    open({{1, 1}, {3, 1}, {4, 1}, {501, 1}, {502, 1}});
    EXPECT_EQ(cells(), (std::vector<std::string>{"4", "3", "1", "502", "501", "+"}));
    EXPECT_EQ(at("main_list/sort_btn/text")->text(), "品阶优先");
    ui::testing::fire(*at("main_list/sort_btn"), ui::TouchEvent::releaseUp);
    ASSERT_TRUE(scene::sortSetting::isOpen());
    // The third entry of the bag's menu: materials first.
    const auto choice = scene::sortSetting::popup().widget.at("sort_layout/bg")->obj->childByName("btn_3");
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(choice), ui::TouchEvent::releaseUp);
    EXPECT_EQ(cells(), (std::vector<std::string>{"502", "501", "4", "3", "1", "+"}));
    // The chosen order has to outlive the closed bag: the next opening uses it for both the
    // button's text and the cells.
    bag::exit();
    open({{1, 1}, {501, 1}});
    EXPECT_EQ(at("main_list/sort_btn/text")->text(), "装备材料优先");
    EXPECT_EQ(cells(), (std::vector<std::string>{"501", "1", "+"}));
    // Calls the change handler directly, without the menu. The open bag has to rebuild its cells
    // at once, here swapping 501 and 1.
    bag::onSortSettingChangeWithType(scene::packageCells::kEquipFirst);
    EXPECT_EQ(cells(), (std::vector<std::string>{"1", "501", "+"}));
}

using package_taps = Bag;

TEST_F(package_taps, aCellsTapOpensItsInfoAndTheAddCellsButtonOffersPlaces) {
    // One piece makes cell 1 the item and cell 2 the add cell, which the lookups below rely on.
    open({{3, 1}});
    ui::testing::fire(*bag::state().list->widgetOf(1), ui::TouchEvent::pushDown);
    ui::testing::fire(*bag::state().list->widgetOf(1), ui::TouchEvent::releaseUp);
    ASSERT_TRUE(scene::skillAlert::isOpen());
    EXPECT_EQ(scene::skillAlert::cType(), "equip");
    scene::skillAlert::exit();
    // The offer is opened twice, first without and then with the running activity, which raises
    // the added places from 5 to 10. The activity record stays set for the rest of the test.
    for (const bool activity : {false, true}) {
        if (activity) data().operatingActivities[3] = Json{{"running", true}};
        // The button is looked up again in every round, from the add cell's current widget.
        const auto buy = std::dynamic_pointer_cast<ui::Widget>(
            bag::state().list->widgetOf(2)->childByName("btn_buy"));
        ui::testing::fire(*buy, ui::TouchEvent::releaseUp);
        ASSERT_TRUE(scene::buy::isOpen());
        EXPECT_EQ(scene::buy::state().open->effect, activity ? "此次操作将增加10个包裹容量"
                                                            : "此次操作将增加5个包裹容量");
        EXPECT_EQ(scene::buy::state().open->title, "道具包裹扩充");
        // Pieces held over the present capacity, before anything is bought.
        EXPECT_EQ(scene::buy::state().open->value, "1/100");
        scene::buy::exit();
    }
    // OK sends the purchase behind the spinner; the answer's capacity closes it.
    ui::testing::fire(*std::dynamic_pointer_cast<ui::Widget>(
                          bag::state().list->widgetOf(2)->childByName("btn_buy")),
                      ui::TouchEvent::releaseUp);
    // Earlier messages are dropped, so the size check below counts what the confirmation sends and
    // nothing else.
    platform::host::fakeBackend().sent.clear();
    scene::buy::pressConfirm();
    ASSERT_EQ(platform::host::fakeBackend().sent.size(), 1u);
    EXPECT_EQ(Json::parse(platform::host::fakeBackend().sent[0].text).value("functionName", ""),
              "buyItemMaxCnt");
    EXPECT_TRUE(scene::loadingMin::shown());
    EXPECT_TRUE(scene::buy::purchaseWaits());
    // The answer's new capacity shows at once; the cells stay.
    for (const auto& named : handler::badge::exports()) {
        if (named.name == "onBuyMaxItemCntSucceed") named.function({Json(110)});
    }
    EXPECT_EQ(info().itemMaxCnt(), 110);
    EXPECT_FALSE(scene::buy::purchaseWaits());
    // The purchase stops waiting as soon as the answer is handled, but the spinner is checked
    // after a short advance.
    advance(0.1);
    EXPECT_FALSE(scene::loadingMin::shown());
    EXPECT_EQ(at("main_list/top_bar/char_num")->text(), "数量1/110");
    EXPECT_EQ(cells(), (std::vector<std::string>{"3", "+"}));
}

// Opened straight from the hub, the bag has no screen to return to, so going back leads to the
// home page.
TEST_F(package_taps, theBackUnderTheHubOpensTheHomePage) {
    open({{3, 1}});
    scene::backList::goBackScene();
    advance(1);
    EXPECT_FALSE(bag::isOpen());
    EXPECT_TRUE(scene::homepage2::isOpen());
}

// The bag is opened here as a child of the team screen, which hides its own root meanwhile. Going
// back must show that root again, empty the child slot and leave no entry on the back list.
TEST_F(package_taps, theBackUnderTheTeamHubGivesTheBagBackToIt) {
    info().setIdCountMap("equipList", {{3, 1}});
    hub::createSubWidget(hub::widgetModule("Team"));
    advance(1.5);
    ASSERT_TRUE(scene::team2::isOpen());
    // The bag is created through the team screen and not through the hub; this is what decides
    // where the back leads.
    scene::team2::createSubWidget(&bag::subWidget());
    advance(1);
    ASSERT_TRUE(bag::isOpen());
    EXPECT_FALSE(scene::team2::state().this_->isVisible());
    scene::backList::goBackScene();
    advance(2);
    EXPECT_FALSE(bag::isOpen());
    EXPECT_TRUE(scene::team2::state().this_->isVisible());
    EXPECT_FALSE(scene::team2::state().slot.child);
    EXPECT_TRUE(scene::backList::_list().empty());
}

// The badge chooser's cell look the bag carries: a disabled badge greys, a team badge is masked.
TEST_F(package_taps, theChoosersCellLookGreysDisabledBadgesAndMasksTeamOnes) {
    // With an empty bag, widget 1 is the add cell. It serves here just as a cell whose look can be
    // changed.
    open({});
    // Id 0 is listed as well as 7, yet it must stay unmasked: an empty place is not a team badge.
    bag::state().exceptList = {0, 7};
    scene::badgeMarks::of(8).isDisabled = true;
    const ui::WidgetPtr cell = bag::state().list->widgetOf(1);
    struct Case {
        std::int64_t id;
        const char* shader;
        bool masked;
    };
    for (const Case& c : {Case{7, platform::engine::kShaderNormal, true},
                          Case{8, platform::engine::kShaderGray, false},
                          Case{0, platform::engine::kShaderNormal, false}}) {
        SCOPED_TRACE(c.id);
        // The same widget is reused for the three cases, so each call also has to undo the look
        // before it: badge 8 clears the mask left by 7, and id 0 brings back the normal shader
        // after the grey of 8.
        bag::showTitleEffectCurrent(cell, c.id);
        for (const char* name : {"img_1", "badge_tmp", "nature_icon"}) {
            EXPECT_EQ(cell->childByName(name)->shaderKey(), c.shader) << name;
        }
        EXPECT_EQ(cell->childByName("mask")->isVisible(), c.masked);
    }
    // The root is hidden by hand to stand for an open badge info, whose closing must show the bag
    // again.
    bag::state().this_->setVisible(false);
    bag::onCloseBadgeInfo();
    EXPECT_TRUE(bag::state().this_->isVisible());
}

TEST_F(package_taps, twoHundredEntriesAtTheBoundOpenScrollToTheEndAndCountRight) {
    // The hub is already open at this point but the bag is not, so the new rows are in place
    // before the cells are built.
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    Json rows = Json::array();
    for (int id = 1001; id <= 1200; ++id)
        rows.push_back({{"id", id}, {"group", 0}, {"lv", 0}, {"stack", 99}, {"icon", ""}});
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::equip::schema()), rows));
    std::map<std::int64_t, std::int64_t> counts;
    for (int id = 1001; id <= 1200; ++id) counts[id] = logic::userdata::kHeldMax;
    open(counts);
    // 200 entries of a million pieces each give 200000000, which the label has to show in full.
    EXPECT_EQ(at("main_list/top_bar/char_num")->text(), "数量200000000/100");
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("main_list/scroll"));
    // The widget count is noted before scrolling, so the end of the test can show that the jump
    // reused widgets and made no new ones.
    const std::size_t widgets = view->innerContainer()->children().size();
    // A million pieces at 99 to a cell need 10102 cells, so 200 entries make 2020400. A widget for
    // each of them would be far beyond this limit.
    EXPECT_LE(widgets, 60u);
    view->jumpToBottom();
    // The add cell stands one past the item cells, so its index is 2020401.
    const std::int64_t last = bag::state().cells.size + 1;
    ASSERT_TRUE(bag::state().list->widgetOf(last));
    EXPECT_TRUE(bag::state().list->widgetOf(last)->childByName("btn_buy")->isVisible());
    // All levels are equal, so larger ids come first and the smallest id fills the last item cell.
    EXPECT_EQ(scene::packageCells::at(bag::state().cells, last - 1)->tid, 1001);
    EXPECT_EQ(view->innerContainer()->children().size(), widgets);
}

TEST_F(package_taps, picture) {
    // Eight cells in one picture: equipment, a full and a partly filled stack, a small count and
    // the add cell. Nothing about the picture itself is asserted.
    open({{1, 1}, {4, 2}, {501, 250}, {502, 7}});
    support::savePicture(*scene::sceneManager::runningRoot(), "bag");
}

}  // namespace
