// The sort menu on the live hub: its entries with the current choice first, three a row, and its
// panel; what a choice does in each of the four menus; the background's release, which writes the
// saved badge order; and that the back key is left to the screen below.
#include "scene/sortSetting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/db.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/backList.h"
#include "scene/badgeMarks.h"
#include "scene/club.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace sorting = scene::sortSetting;
namespace db = logic::db;

// Opens the live hub over started databases and records what the menu announces: the first
// argument of each kSortChanged event lands in chosen, in order. The tests open the menu with
// create, find a button by its place in the panel, fire a touch release on it, then compare
// chosen, isOpen and the state the choice touched. Positions count from 1, and they follow the
// order shown, which differs from the menu's own list once a current choice is given.
class SortMenu : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test queries a database
        // that did not start.
        ASSERT_TRUE(db::startDatabases());
        openHub();
        listeners.push_back(logic::event::listen(
            sorting::kSortChanged, [this](const std::vector<Json>& args) {
                // An event without arguments is kept as a null entry, so it still counts and fails
                // a comparison with an empty list.
                chosen.push_back(args.empty() ? Json() : args[0]);
            }));
    }
    // The n-th entry's button (from 1).
    static ui::WidgetPtr button(std::size_t n) {
        // Null when the panel has no object, or no child of that name that is a Widget; tests use
        // this to prove an entry is absent. The label helper below dereferences the result
        // unchecked, so call it only for entries that exist.
        const auto* bg = sorting::popup().widget.at("sort_layout/bg");
        if (!bg || !bg->obj) return nullptr;
        return std::dynamic_pointer_cast<ui::Widget>(bg->obj->childByName("btn_" + std::to_string(n)));
    }
    static std::string label(std::size_t n) { return button(n)->childByName("label")->text(); }
    static sorting::Choice badgeChoice(std::int64_t type) {
        // Types count from 1 and the list from 0: type 3 is list entry 2.
        return sorting::sortConfig().badge.list.at(static_cast<std::size_t>(type - 1));
    }
    std::vector<Json> chosen;
};

using badgeSort_popup = SortMenu;

TEST_F(badgeSort_popup, sevenChoicesThreeARow) {
    sorting::create(nullptr, badgeChoice(3));
    ASSERT_TRUE(sorting::isOpen());
    std::vector<double> rows;
    // The set folds equal x values, so seven buttons leave three only if the rows line up exactly.
    std::set<double> columns;
    for (std::size_t n = 1; n <= 7; ++n) {
        rows.push_back(button(n)->position().y);
        columns.insert(button(n)->position().x);
    }
    EXPECT_FALSE(button(8));
    EXPECT_EQ(columns.size(), 3u);
    EXPECT_EQ(rows[0], rows[2]);
    // Rows run downwards: the fourth button's y is 80 less than the third's.
    EXPECT_DOUBLE_EQ(rows[2] - rows[3], 80);
    EXPECT_EQ(rows[3], rows[5]);
    EXPECT_DOUBLE_EQ(rows[5] - rows[6], 80);
    EXPECT_DOUBLE_EQ(button(2)->position().x - button(1)->position().x, 180);
    EXPECT_DOUBLE_EQ(sorting::popup().widget.at("sort_layout/bg")->obj->contentSize().height, 360);
    EXPECT_EQ(sorting::popup().root->localZOrder(), 30);
    support::savePicture(*scene::sceneManager::scene(), "popup");
}

TEST_F(badgeSort_popup, anotherChoiceRunsTheCurrentOneOnlyCloses) {
    struct Case {
        std::size_t button;
        std::vector<Json> pushed;
    };
    // The current choice (3) is the first button; the sixth is "攻击力" (6).
    const Case cases[] = {{6, {Json(6)}}, {1, {}}};
    for (const Case& c : cases) {
        chosen.clear();
        sorting::create(nullptr, badgeChoice(3));
        ui::testing::fire(*button(c.button), ui::TouchEvent::releaseUp);
        EXPECT_FALSE(sorting::isOpen()) << c.button;
        EXPECT_EQ(chosen, c.pushed) << c.button;
    }
}

using sortSetting_menu = SortMenu;

TEST_F(sortSetting_menu, theCurrentChoiceComesFirstDimmedAndItsTwinIsLeftOut) {
    const sorting::Menu& bag = sorting::sortConfig().package;
    // Entry 1 is the menu's second, so it moves ahead of entry 0; a fourth button would mean it
    // was also left in its old place.
    sorting::create(&bag, bag.list.at(1));
    EXPECT_EQ(label(1), "装备优先");
    EXPECT_EQ(label(2), "品阶优先");
    EXPECT_EQ(label(3), "装备材料优先");
    EXPECT_FALSE(button(4));
    EXPECT_NE(button(1)->color().r, button(2)->color().r) << "dimmed";
    sorting::exit();
    sorting::create(&bag);
    EXPECT_EQ(label(1), "品阶优先") << "without a current choice, the menu's order";
    EXPECT_EQ(button(1)->color().r, button(2)->color().r);
}

TEST_F(sortSetting_menu, rowsOfThreeAndThePanelsHeight) {
    struct Case {
        std::size_t entries;
        double height;
    };
    // The height is 120 plus 80 a row: 2 or 3 entries make one row (200), 4 make two (280), 7 make
    // three (360).
    for (const Case& c : {Case{7, 360}, Case{2, 200}, Case{3, 200}, Case{4, 280}}) {
        EXPECT_DOUBLE_EQ(sorting::panelHeight(c.entries), c.height) << c.entries;
    }
    sorting::create(&sorting::sortConfig().stone);
    EXPECT_DOUBLE_EQ(sorting::popup().widget.at("sort_layout/bg")->obj->contentSize().height, 200);
}

TEST_F(sortSetting_menu, eachMenusChoiceDoesItsOwnThing) {
    data().BadgeList[7] = Json{{"id", 7}, {"tid", 10}, {"exp", 0}};
    const auto& config = sorting::sortConfig();
    scene::club::state().hash = {5};
    // Both club fields start opposite to what the last checks expect, so only a real reset can
    // satisfy them.
    scene::club::state().needGetPlayList = false;
    struct Case {
        const sorting::Menu* menu;
        std::size_t button;
        std::vector<Json> pushed;
        bool keyed;                  // the badge keys were written
        std::vector<std::string> sent;
    };
    // No current choice is passed, so button n is the menu's n-th entry. The club's choice raises
    // no event and shows up as a request instead.
    const std::vector<Case> cases = {
        {&config.badge, 4, {Json(4)}, true, {}},
        {&config.stone, 2, {Json(2)}, false, {}},
        {&config.package, 3, {Json(3)}, false, {}},
        {&config.club, 2, {}, false, {"getRoomList"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu->name);
        chosen.clear();
        // The badge case leaves a key on badge 7; without this reset the later cases would find it
        // and fail.
        scene::badgeMarks::of(7).sortNum.reset();
        platform::host::fakeBackend().sent.clear();
        sorting::create(c.menu);
        ui::testing::fire(*button(c.button), ui::TouchEvent::releaseUp);
        EXPECT_EQ(chosen, c.pushed);
        EXPECT_EQ(scene::badgeMarks::sortNum(7).has_value(), c.keyed);
        std::vector<std::string> sent;
        for (const auto& message : platform::host::fakeBackend().sent) {
            const Json envelope = Json::parse(message.text);
            sent.push_back(envelope.value("functionName", ""));
            if (sent.back() == "getRoomList") {
                // The parameters are the chosen type and then the page, matching clubType 2 and
                // requestPage 1 below.
                EXPECT_EQ(envelope.value("parameters", Json()), Json::array({2, 1}));
            }
        }
        EXPECT_EQ(sent, c.sent);
    }
    EXPECT_EQ(scene::club::state().clubType, 2);
    EXPECT_EQ(scene::club::state().requestPage, 1);
    // The room order emptied the directory's list, which asks for the anchors anew.
    EXPECT_TRUE(scene::club::state().hash.empty());
    EXPECT_TRUE(scene::club::state().needGetPlayList);
}

TEST_F(sortSetting_menu, theBackgroundsReleaseClosesAndWritesTheSavedOrder) {
    data().sortSetting = {2, 3, 1};
    sorting::create();
    data().sortSetting = {9, 9, 9};  // changed while open: the copy taken at opening wins
    ui::testing::fire(*sorting::popup().widget.at("layout")->obj, ui::TouchEvent::releaseUp);
    EXPECT_FALSE(sorting::isOpen());
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(data().sortSetting, (std::vector<std::int64_t>{2, 3, 1}));
    const auto rows = db::query(db::fDB(), "SELECT id, setting FROM SortSetting");
    ASSERT_EQ(rows.rows.size(), 1u);
    // The order is stored as one comma-joined text, and a key of 0 is written like the others, as
    // the second release shows.
    EXPECT_EQ(rows.rows[0].at("setting"), "2,3,1");
    // A second release updates row 1 in place.
    data().sortSetting = {4, 1, 0};
    sorting::create();
    ui::testing::fire(*sorting::popup().widget.at("layout")->obj, ui::TouchEvent::releaseUp);
    const auto again = db::query(db::fDB(), "SELECT id, setting FROM SortSetting");
    ASSERT_EQ(again.rows.size(), 1u);
    EXPECT_EQ(again.rows[0].at("setting"), "4,1,0");
}

TEST_F(sortSetting_menu, theBackKeyIsLeftToTheScreenBelow) {
    // The count is compared with the one before opening, since the hub may have handlers of its
    // own.
    const std::size_t handlers = scene::backList::_list().size();
    sorting::create();
    EXPECT_EQ(scene::backList::_list().size(), handlers);
    sorting::exit();
    EXPECT_FALSE(sorting::isOpen());
    sorting::exit();  // closed: nothing
}

// Nothing about the layout is asserted here; sevenChoicesThreeARow checks the positions.
TEST_F(sortSetting_menu, pictureOfTheSeven) {
    sorting::create();
    advance(1);  // the panel's entrance settled
    support::savePicture(*scene::sceneManager::scene(), "menu");
}

}  // namespace
