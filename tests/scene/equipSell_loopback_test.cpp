// The sale screen over loopback against the stand-in game server's account book, which buys the
// test account's free pieces and its badges outside the teams at the packaged tables' gold: a
// stack's chosen pieces sold come back as the new bag and the new gold, and two badges sold leave
// the grid with the badge handler's box of the gold gained.
#include "common/template/gamedata.h"
#include "loopbackHubFixture.h"
#include "scene/equipSell.h"
#include "scene/team2.h"

namespace {

using namespace loopbackHub;
namespace sell = scene::equipSell;

// Each test runs a real client against the server's account book, so a sale is checked twice: in
// the client's data and in what the book holds afterwards.
class equipSell_loopback : public LoopbackHub {
protected:
    void SetUp() override {
        support::SceneFixture::SetUp();
        startClient();
        // The book is filled before the login, so the bag the client receives is already the one
        // the tests count on: 120 of material 501 and one of equipment 6.
        ASSERT_TRUE(book.setEquipment(testAccount(), {{501, 120}, {6, 1}}, {}));
        logInToHub();
        // A failed ASSERT inside logInToHub ends only that function, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        hub::createSubWidget(hub::widgetModule("Team"));
        ASSERT_TRUE(run([] { return scene::team2::isOpen(); }, 3));
        settle(1);
        // The tab is set before the widget is created, because the screen opens on the kept type.
        sell::currentType() = sell::kSupplies;
        scene::team2::createSubWidget(&sell::subWidget());
        ASSERT_TRUE(run([] { return sell::isOpen(); }, 3));
        settle(1);
    }
    void TearDown() override {
        // The sale screen is left first, while the hub and the client under it still stand.
        sell::exit();
        LoopbackHub::TearDown();
    }
    static ui::WidgetPtr at(const char* path) { return sell::state().widget.at(path)->obj; }
    static void tap(std::int64_t sellId) {
        const ui::WidgetPtr cell = sell::state().list->widgetOf(sellId);
        ASSERT_TRUE(cell) << sellId;
        // No time passes between the two events, so the cell sees a tap and not a long press.
        ui::testing::fire(*cell, ui::TouchEvent::pushDown);
        ui::testing::fire(*cell, ui::TouchEvent::releaseUp);
    }
    static void press(const char* path) { ui::testing::fire(*at(path), ui::TouchEvent::releaseUp); }
    static void pressOk() {
        ASSERT_TRUE(sell::panelOpen());
        ui::testing::fire(*std::static_pointer_cast<ui::Widget>(sell::panelBox()->childByName("ok_btn")),
                          ui::TouchEvent::releaseUp);
    }
    static std::string figures() {
        return at("number_bg/sell_num")->text() + " " + at("gold_bg/gold_num")->text();
    }
};

TEST_F(equipSell_loopback, aStacksChosenPiecesSoldComeBackAsTheNewBagAndTheNewGold) {
    // Equipment 6 (level 2) first, then the material's stacks of 99 and 21.
    ASSERT_EQ(sell::state().cells.size, 3);
    // 120 pieces split as 99 + 21, so the third cell is the short stack.
    ASSERT_EQ(scene::packageCells::at(sell::state().cells, 3)->num, 21);
    const std::int64_t goldBefore = data().UserInfo.gold();
    int goldChanges = 0;
    const auto listening = logic::event::listen(
        "GOLD_CHANGE", [&goldChanges](const std::vector<Json>&) { ++goldChanges; });
    // The tap starts the quantity at 1 and two presses of plus make it 3. At 20 gold a piece that
    // is the 600 shown.
    tap(3);
    press("sell_alert/alert/jia");
    press("sell_alert/alert/jia");
    press("sell_alert/alert/confirm");
    EXPECT_EQ(figures(), "3 600");
    press("btn_sell");
    pressOk();
    EXPECT_EQ(data().UserInfo.gold(), goldBefore) << "the total is only shown";
    ASSERT_TRUE(run([] { return data().UserInfo.equipList().at(501) == 117; }, 20));
    // The new bag and the gold event are waited for separately, so the test does not depend on
    // which arrives first.
    ASSERT_TRUE(run([&goldChanges] { return goldChanges > 0; }, 20));
    EXPECT_EQ(data().UserInfo.gold(), goldBefore + 600);
    EXPECT_EQ(character().value("gold", Json()), goldBefore + 600);
    EXPECT_EQ(goldChanges, 1);
    EXPECT_EQ(figures(), "0 0");
    EXPECT_EQ(scene::packageCells::at(sell::state().cells, 3)->num, 18);
    // 117 of the material and the one piece of equipment 6 make 118.
    EXPECT_EQ(at("main_list/top_bar/char_num")->text(),
              "数量118/" + std::to_string(data().UserInfo.itemMaxCnt()));
    picture("supplies-sold");
}

TEST_F(equipSell_loopback, twoBadgesSoldLeaveTheGridWithTheGoldInTheBox) {
    press("bottom/btn_right");
    ASSERT_EQ(sell::currentType(), sell::kBadges);
    // Places count from 1 as the cells do, which leaves 0 free to mean that the badge is not in
    // the grid.
    const auto placeOf = [](std::int64_t id) {
        const auto& list = sell::state().btnList;
        const auto found = std::ranges::find(list, id);
        return found == list.end() ? 0 : static_cast<std::int64_t>(found - list.begin()) + 1;
    };
    ASSERT_NE(placeOf(105), 0);
    ASSERT_NE(placeOf(106), 0);
    tap(placeOf(101));  // in a team: not marked
    tap(placeOf(105));
    tap(placeOf(106));
    EXPECT_EQ(sell::counter(), 2);
    const auto* row = common::template_::gamedata::table("badge")->find(1003);
    ASSERT_TRUE(row);
    // Both sold badges are priced from row 1003, hence twice its gold.
    const std::int64_t gained = 2 * row->integer("gold");
    press("btn_sell");
    pressOk();
    ASSERT_TRUE(run([] { return !data().BadgeList.contains(105); }, 20));
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, "卖出成功,获得" + std::to_string(gained) + "金币");
    EXPECT_EQ(placeOf(105), 0);
    EXPECT_EQ(placeOf(106), 0);
    EXPECT_NE(placeOf(101), 0);
    EXPECT_EQ(figures(), "0 0");
    EXPECT_EQ(book.byAccId(testAccount())->badges.size(), 5u);
    picture("badges-sold");
}

}  // namespace
