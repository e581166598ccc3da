// The gift panel opened on a plain parent: its lists and their order, the stock page, choosing a
// row, the pages, the quantity presets, the header, and the send with its four messages, the paint
// pad's hand-off and the send button's state.
#include "scene/present.h"

#include <gtest/gtest.h>

#include "common/db.h"
#include "common/system/core.h"
#include "common/template/data/clipGuide.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "common/template/data/openFunction_new.h"
#include "common/template/data/vip.h"
#include "handler/all.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/alert.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "scene/presentEffect.h"
#include "scene/presentPaint.h"
#include "scene/sceneManager.h"
#include "sceneManagerFixture.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"
#include "support/table_rows.h"

namespace {

namespace panel = scene::present;
namespace effect = scene::presentEffect;
namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace touch = platform::engine::ui::testing;
using logic::userdata::data;

// The sender. ownOnOverlay() filters on this id, so gifts from other characters never count as the
// player's own.
constexpr std::int64_t kMe = 42;
constexpr std::int64_t kReceiver = 77;

// Builds one item row: defaults first, then extra laid over them. A plain call gives a type 1 gift
// with use 1, dear 2 and multi_shop_exp 7, and the info box test reads those last two back as ":2"
// and ":7".
Json item(std::int64_t id, const char* name, std::int64_t gold, std::int64_t diamonds,
          Json extra = Json::object()) {
    Json row = {{"id", id}, {"name", name}, {"type", 1}, {"icon", std::to_string(id)},
                {"gold", gold}, {"diamonds", diamonds}, {"use", 1}, {"dear", 2},
                {"multi_shop_exp", 7}};
    // update() replaces keys already present, so {"type", 2} in extra wins over the default 1,
    // while keys such as paint_num and vipLv exist just in the rows that pass them.
    row.update(extra);
    return row;
}

// Shared ground for the panel tests: a player at prestige level 0 with 1000 gold and a million
// diamonds, the tutorial finished, and a plain black scene running. Tests that need another state
// change the data before open(), since the panel builds its rows and first choices as it opens.
class Panel : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        installTables();
        data().UserInfo.setId(kMe);
        data().UserInfo.setName("我");
        data().UserInfo.setDiamonds(1'000'000);
        data().UserInfo.setGold(1000);
        data().UserInfo.setActive(30);
        data().UserInfo.setActiveExp(0);
        finishTutorial(true);
        install(SceneType::black, "plain");
        sceneManager::change(SceneType::black);
        advance(0.6);
    }
    // The panel's tables; with steps, the guide's step rows too.
    static void installTables(const Json& steps = nullptr) {
        namespace tables = common::template_::data;
        // Built anew on each call, so a second call made to add guide steps hands over the whole
        // set of tables again, not the step rows alone.
        tables::gametemplate::Registry registry;
        // The ids fall into groups the tests rely on: 1, 2 and 3 are ordinary gifts, 5 and 6 paint
        // gifts of the first page, 7 and 8 prestige gifts of the second, 22 and 23 stock gifts (23
        // with paint), and 30 a type 3 item that gets no row anywhere.
        registry.add(support::tableFromObjects(
            tables::item::schema(),
            Json::array({item(1, "玫瑰", 100, 0), item(2, "棒棒糖", 0, 20), item(3, "巧克力", 0, 10),
                         item(5, "画笔", 0, 30, {{"paint_num", 50}}),
                         item(6, "画卷", 0, 40, {{"paint_num", 100}}),
                         item(7, "王冠", 0, 100, {{"vipLv", 3}}),
                         item(8, "权杖", 0, 50, {{"vipLv", 1}}),
                         item(22, "小熊", 0, 0, {{"type", 2}, {"use", 0}}),
                         item(23, "画板", 0, 0, {{"type", 2}, {"use", 0}, {"paint_num", 20}}),
                         item(30, "果汁", 5, 0, {{"type", 3}, {"use", 2}})})));
        // Prestige levels start at 0, 100, 200 and 300 points, so 150 points mean level 1.
        registry.add(support::tableFromObjects(
            support::withoutCheck(tables::vip::schema()),
            Json::array({{{"id", 1}, {"lv", 0}, {"exp", 0}}, {{"id", 2}, {"lv", 1}, {"exp", 100}},
                         {{"id", 3}, {"lv", 2}, {"exp", 200}}, {{"id", 4}, {"lv", 3}, {"exp", 300}}})));
        // The header's stamina maximum comes from here: level 1 allows 100, which with the 30 set
        // in SetUp gives "30:100".
        registry.add(support::tableFromObjects(
            support::withoutCheck(tables::exp::schema()),
            Json::array({{{"id", 1}, {"lv", 1}, {"exp", 0}, {"active", 100}}})));
        // The default nullptr becomes a JSON null, and then no step tables are added. An empty
        // array is not null and would still add them.
        if (!steps.is_null()) {
            registry.add(support::tableFromObjects(
                support::withoutCheck(tables::openFunction_new::schema()), steps));
            registry.add(support::tableFromObjects(
                support::withoutCheck(tables::clipGuide::schema()), Json::array()));
        }
        tables::gametemplate::adopt(std::move(registry));
    }
    // The tutorial counts as finished when the finish list holds 10000 + kStepFinish; an empty
    // list means it is still running. Call it before open(), because the stock page's preselection
    // depends on it.
    static void finishTutorial(bool finished) {
        guide::core::onGetGuideFinishList(finished ? Json::array({10000 + panel::kStepFinish})
                                                   : Json::array());
    }
    // Sets the receiver before the panel is created. A failed assertion here leaves this helper
    // alone, and the calling test runs on.
    void open() {
        panel::state().charId = kReceiver;
        ASSERT_TRUE(panel::create(sceneManager::runningRoot(), std::any{}));
    }
    // Gives null for a path the panel lacks. Most callers dereference the result straight away, so
    // a misspelt path crashes the test instead of failing an expectation.
    static ui::WidgetPtr at(const std::string& path) {
        const auto* node = panel::state().widget.at(path);
        return node ? node->obj : nullptr;
    }
    // The item ids of a page in the order shown. Pages count from 1 while shopRows counts from 0,
    // hence the page - 1.
    static std::vector<std::int64_t> ids(int page) {
        std::vector<std::int64_t> out;
        if (page == panel::kStock) {
            // The stock list also holds entries without a row, such as the type 3 item 30; they
            // are skipped, so the result matches what is drawn.
            for (const auto& entry : panel::state().itemList)
                if (entry.row) out.push_back(entry.itemId);
        } else {
            for (const auto& row : panel::state().shopRows[static_cast<std::size_t>(page - 1)])
                out.push_back(row.data->id());
        }
        return out;
    }
    // Searches the two shop pages before the stock, so an id found in both gives its shop row.
    // Returns null when no row shows the id, as after the last piece of a stock gift is gone.
    static ui::WidgetPtr rowOf(std::int64_t id) {
        for (int page = 1; page <= 2; ++page)
            for (const auto& row : panel::state().shopRows[static_cast<std::size_t>(page - 1)])
                if (row.data->id() == id) return row.widget;
        for (const auto& entry : panel::state().itemList)
            if (entry.itemId == id && entry.row) return entry.row->widget;
        return nullptr;
    }
    // The place counts shown rows from 0. In stock {22, 30} gift 22 is at place 0, and 30, having
    // no row, has no place.
    static std::optional<std::size_t> placeOf(int page, std::int64_t id) {
        const auto list = ids(page);
        const auto found = std::find(list.begin(), list.end(), id);
        if (found == list.end()) return std::nullopt;
        return static_cast<std::size_t>(found - list.begin());
    }
    static void choose(int page, std::int64_t id) {
        const auto place = placeOf(page, id);
        // Stops before an empty optional is dereferenced, and prints the id that was not on the
        // page.
        ASSERT_TRUE(place) << id;
        panel::choose(page, *place);
    }
    // The extra second lets the page settle. Copying the stock counts and resetting a paint gift's
    // quantity happen on settling, so a check made right after tapTab would come too early.
    void toPage(int page) {
        panel::tapTab(page);
        advance(1);
    }
    static std::string quantity() { return panel::state().quantity->text(); }
    static std::string alertText() {
        // With no alert open there is no label to read; the marker text makes a comparison fail
        // readably.
        if (!scene::alert::this_()) return "<no box>";
        return scene::alert::widget().at("alert_bg/label")->obj->text();
    }
    // The gift messages among everything the host sent, oldest first. The search text is a common
    // part of all four names: sendGiftToUser, sendGiftFromItemList and their Special forms.
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent)
            if (s.text.find("sendGift") != std::string::npos) texts.push_back(s.text);
        return texts;
    }
    static bool sendEnabled() {
        const ui::WidgetPtr button = at("panel/send_btn");
        // Both flags must hold: a button that looks bright but ignores touches counts as disabled
        // here, and so does the reverse.
        return button->isTouchEnabled() && button->isBright();
    }
    // The quantities of the player's own gifts on the overlay, the one playing first and then
    // those queued. Two merged sends of 1 show as a single 2, not as two entries.
    static std::vector<std::int64_t> ownOnOverlay() {
        std::vector<std::int64_t> nums;
        const auto& overlay = effect::state();
        if (overlay.data && overlay.data->gift.charId == kMe) nums.push_back(overlay.data->gift.num);
        for (const auto& entry : overlay.giftList)
            if (entry.gift.charId == kMe) nums.push_back(entry.gift.num);
        return nums;
    }
};

using present_lists = Panel;
using present_order = Panel;
using present_stock = Panel;
using present_choice = Panel;
using present_pages = Panel;
using present_quantity = Panel;
using present_header = Panel;
using present_send = Panel;
using present_paint = Panel;
using present_button = Panel;

// ---- Order and lists ----------------------------------------------------------------------------

TEST_F(present_order, theFirstRuleThatTellsTwoGiftsApartDecides) {
    // Marks item 3 through an open activity. Just one case below uses id 3, so the mark cannot
    // affect the others.
    data().operatingActivities[1] = {{"openFlag", true}, {"itemList", {3}}};
    struct Case {
        const char* name;
        Json a;
        Json b;
    };
    // In the first five cases a later rule would favour b, so a pass shows that the named rule
    // came first. In "the lower vipLv", for instance, a costs 99 diamonds and b a single gold, yet
    // a leads.
    const Case cases[] = {
        {"paint 100 before 50", item(10, "a", 0, 99, {{"paint_num", 100}}),
         item(11, "b", 0, 1, {{"paint_num", 50}})},
        {"paint before none", item(10, "a", 0, 99, {{"paint_num", 50}}), item(11, "b", 1, 0)},
        {"marked before unmarked", item(3, "a", 0, 99, {{"vipLv", 2}}), item(11, "b", 1, 0)},
        {"the lower vipLv", item(10, "a", 0, 99, {{"vipLv", 1}}), item(11, "b", 1, 0, {{"vipLv", 2}})},
        {"gold before diamonds", item(10, "a", 900, 0), item(11, "b", 0, 1)},
        {"gold by gold", item(10, "a", 5, 0), item(11, "b", 6, 0)},
        {"diamonds by diamonds", item(10, "a", 0, 5), item(11, "b", 0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = support::tableFromObjects(common::template_::data::item::schema(),
                                                     Json::array({c.a, c.b}));
        const auto* a = table->find(c.a["id"].get<std::int64_t>());
        const auto* b = table->find(c.b["id"].get<std::int64_t>());
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(panel::sortsBefore(*a, *b));
        // The reverse must be false as well: a comparison that held both ways would be no strict
        // ordering, and sorting with it would be undefined.
        EXPECT_FALSE(panel::sortsBefore(*b, *a));
    }
}

TEST_F(present_lists, theOrdinaryPageLeadsWithItsPaintGiftsAndPreselectsTheFirst) {
    open();
    // Paint 100, then paint 50, then the one gift priced in gold, then 10 diamonds before 20.
    // Gifts 7 and 8 are missing because their vipLv puts them on the second page.
    EXPECT_EQ(ids(1), (std::vector<std::int64_t>{6, 5, 1, 3, 2}));
    EXPECT_EQ(panel::getSelectTid(), 6);
    EXPECT_EQ(quantity(), "100") << "a paint gift's quantity";
    const ui::WidgetPtr rose = rowOf(1);
    EXPECT_EQ(scene::kit::findDescendant(rose, "price")->text(), "100");
    EXPECT_EQ(scene::kit::findDescendant(rose, "price_img")->texture(), panel::kGoldImage);
    // Gift 2 costs 20 diamonds and no gold, so its price must carry a different picture from the
    // rose's.
    EXPECT_NE(scene::kit::findDescendant(rowOf(2), "price_img")->texture(), panel::kGoldImage);
}

TEST_F(present_lists, atVipZeroEveryPrestigeGiftIsGreyNoneChosenAndATapSaysWhy) {
    open();
    EXPECT_EQ(ids(2), (std::vector<std::int64_t>{8, 7}));
    // selection counts from 0, so index 1 is page 2. It is an optional place, and empty means that
    // nothing is chosen.
    EXPECT_FALSE(panel::state().selection[1]);
    for (const std::int64_t id : {7, 8})
        EXPECT_EQ(scene::kit::findDescendant(rowOf(id), "icon")->color().r, 128) << id;
    choose(2, 7);
    // The message names the level of the tapped gift, 3 for gift 7, not the lowest level that
    // would open something.
    EXPECT_EQ(alertText(), "名望等级达到3级才能赠送");
    EXPECT_FALSE(panel::state().selection[1]);
    // 150 points lie between level 1 at 100 and level 2 at 200. That reaches gift 8 with vipLv 1
    // but not gift 7 with vipLv 3, and the open panel recolours its rows on the event.
    data().UserInfo.setVipExp(150);
    logic::event::pushEvent("VIPEXP_CHANGE");
    EXPECT_EQ(scene::kit::findDescendant(rowOf(8), "icon")->color().r, 255) << "level 1 reaches it now";
    EXPECT_EQ(scene::kit::findDescendant(rowOf(7), "icon")->color().r, 128);
}

// ---- Stock --------------------------------------------------------------------------------------

TEST_F(present_stock, onlyGiftItemsWithAPositiveCountAndARowAreListed) {
    // One entry for each way to be left out: a negative count, a zero count, a type 3 item, and an
    // id the item table does not know. Just 22 passes them all.
    data().itemList = {{1, -2}, {2, 0}, {22, 3}, {30, 5}, {99, 4}};
    open();
    EXPECT_EQ(ids(3), (std::vector<std::int64_t>{22}));
    ASSERT_EQ(panel::state().itemList.size(), 2u) << "the drink is counted, with no row";
    EXPECT_EQ(scene::kit::findDescendant(rowOf(22), "price")->text(), "剩余 3 个");
    // Index 2 is the stock page, and place 0 its first row.
    EXPECT_EQ(panel::state().selection[2], 0u) << "the tutorial is finished";
}

TEST_F(present_stock, theStockTabsBadgeCountsGiftItemsUpToNinetyNine) {
    for (const auto& [count, shown] : {std::pair{150, "99"}, std::pair{4, "4"}}) {
        SCOPED_TRACE(count);
        // Closes the previous round's panel so that open() builds the badge from the new counts.
        // On the first round no panel is open yet.
        panel::exit();
        // The 500 drinks must not be counted: the second round has to show "4", not a capped "99".
        data().itemList = {{22, count}, {30, 500}};
        open();
        const ui::WidgetPtr badge = at("panel/tab_3/num_bg");
        EXPECT_TRUE(badge->isVisible());
        EXPECT_EQ(scene::kit::findDescendant(badge, "num")->text(), shown);
        EXPECT_GT(badge->runningActionCount(), 0u) << "it pulses";
    }
    // The panel stays open here, so the badge has to follow the event, and with no gifts left it
    // hides instead of showing 0.
    data().itemList = {{22, 0}};
    logic::event::pushEvent("BAG_GIFT_NUM_CHANGE");
    EXPECT_FALSE(at("panel/tab_3/num_bg")->isVisible());
}

TEST_F(present_stock, theLastPieceOfTheChosenStockGiftTakesItsRowAndTheChoice) {
    data().itemList = {{22, 3}, {23, 1}};
    open();
    toPage(3);
    choose(3, 23);
    // The event carries just the item id and the panel reads the new count from the user data, so
    // the count has to be set before the event is pushed.
    data().itemList[22] = 2;
    logic::event::pushEvent("ITEM_NUM_CHANGE", {22});
    EXPECT_EQ(scene::kit::findDescendant(rowOf(22), "price")->text(), "剩余 2 个");
    logic::event::pushEvent("ITEM_NUM_CHANGE", {404});  // unknown: nothing
    // Zero removes the row. The choice goes with it and does not move on to gift 22, so
    // getSelectTid() gives 0.
    data().itemList[23] = 0;
    logic::event::pushEvent("ITEM_NUM_CHANGE", {23});
    EXPECT_EQ(ids(3), (std::vector<std::int64_t>{22}));
    EXPECT_EQ(panel::getSelectTid(), 0);
}

// ---- Choosing -----------------------------------------------------------------------------------

TEST_F(present_choice, aLongPressShowsTheInfoBoxAndSelectsNothingATapSelects) {
    open();
    const ui::WidgetPtr row = rowOf(2);
    // A point inside the row, turned from the row's own coordinates into the world coordinates
    // that the touch calls take.
    const engine::Vec2 centre = row->worldTransform().apply({300, 45});
    touch::press(centre);
    // Holding for 0.35 seconds is long enough to count as a long press. The second press below is
    // released with no time passing, so it is a tap.
    advance(0.35);
    EXPECT_TRUE(at("panel/info_layout")->isVisible());
    EXPECT_EQ(at("panel/info_layout/dear_atlas")->text(), ":2");
    EXPECT_EQ(at("panel/info_layout/exp_atlas")->text(), ":7");
    touch::release(centre);
    EXPECT_FALSE(at("panel/info_layout")->isVisible());
    EXPECT_EQ(panel::getSelectTid(), 6) << "the long press chose nothing";
    touch::press(centre);
    touch::release(centre);
    EXPECT_EQ(panel::getSelectTid(), 2);
    EXPECT_TRUE(scene::kit::findDescendant(row, "select_img")->isVisible());
    EXPECT_FALSE(scene::kit::findDescendant(rowOf(6), "select_img")->isVisible());
}

// ---- Pages and quantity -------------------------------------------------------------------------

TEST_F(present_pages, settlingOnTheStockPageCopiesTheCountsAndTellsTheGuide) {
    data().itemList = {{22, 3}};
    std::vector<std::string> heard;
    // Registered before the panel opens, so an event sent too early, on opening, would be counted
    // as well and break the single "806" expected below.
    logic::event::listen("CLICK_OPEN_FUNCTION_806",
                         [&heard](const std::vector<Json>&) { heard.push_back("806"); });
    open();
    // The copy is made on settling on the stock page, not on opening, so until then it is empty.
    EXPECT_TRUE(panel::state().stockCopy.empty());
    toPage(3);
    EXPECT_EQ(panel::state().page, 3);
    EXPECT_EQ(panel::state().stockCopy, (std::map<std::int64_t, std::int64_t>{{22, 3}}));
    EXPECT_EQ(heard, std::vector<std::string>{"806"});
    EXPECT_TRUE(at("panel/tab_3")->isBright());
    EXPECT_FALSE(at("panel/tab_1")->isBright());
}

TEST_F(present_quantity, aPaintGiftHoldsTheQuantityAndThePresetsStayShut) {
    open();
    // Leaves the preselected paint gift first, since the preset list opens just for a gift without
    // paint.
    choose(1, 2);
    panel::onQuantityButton();
    EXPECT_TRUE(at("panel/preset_layout")->isVisible());
    panel::choosePreset(520);
    EXPECT_EQ(quantity(), "520");
    EXPECT_FALSE(at("panel/preset_layout")->isVisible());
    // The mark sits on the row of the preset taken: 520 is layout_3, and layout_8 stays unmarked.
    EXPECT_TRUE(at("panel/preset_layout/layout_3/yes_img")->isVisible());
    EXPECT_FALSE(at("panel/preset_layout/layout_8/yes_img")->isVisible());
    panel::choosePreset(10);  // the list is shut: nothing
    EXPECT_EQ(quantity(), "520");
    choose(1, 5);
    EXPECT_EQ(quantity(), "50");
    panel::onQuantityButton();
    EXPECT_FALSE(at("panel/preset_layout")->isVisible()) << "inert with a paint gift";
    // Another page and back: settling on a page whose choice is a paint gift sets its quantity.
    choose(1, 2);
    // A telltale value. Gift 2 has no paint and page 2 has no choice at level 0, so neither page
    // turn may touch it and "1" must survive.
    panel::state().quantity->setText("1");
    toPage(2);
    toPage(1);
    EXPECT_EQ(quantity(), "1");
    choose(1, 6);
    // The same round trip with gift 6: settling on page 1 writes its paint quantity over the "1",
    // giving 100 again.
    panel::state().quantity->setText("1");
    toPage(2);
    toPage(1);
    EXPECT_EQ(quantity(), "100");
}

// ---- Header -------------------------------------------------------------------------------------

TEST_F(present_header, theHeaderShowsStaminaGoldAndDiamondsAndFollowsTheirEvents) {
    open();
    EXPECT_EQ(at("panel/header/active_atlas")->text(), "30:100");
    EXPECT_EQ(at("panel/header/active_label")->text(), "30/100");
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<ui::LoadingBar>(at("panel/header/active_bar"))->percent(), 30);
    EXPECT_EQ(at("panel/header/gold_atlas")->text(), "1000");
    data().UserInfo.setGold(5);
    data().UserInfo.setDiamonds(6);
    // One event refreshes both amounts: the diamonds were changed too, but no event of their own
    // is pushed.
    logic::event::pushEvent("GOLD_CHANGE");
    EXPECT_EQ(at("panel/header/gold_atlas")->text(), "5");
    EXPECT_EQ(at("panel/header/diamonds_atlas")->text(), "6");
}

// ---- Sending ------------------------------------------------------------------------------------

TEST_F(present_send, anOrdinaryGiftIsSentAndAnimatedWhenThePlayerCanPay) {
    open();
    choose(1, 2);
    // Choosing a gift without paint leaves the quantity as it was, so the 100 from gift 6 would be
    // sent unless it is replaced.
    EXPECT_EQ(quantity(), "100") << "the preselected paint gift's quantity stands";
    panel::state().quantity->setText("1");
    panel::onSend();
    // The parameters are receiver, gift and quantity, in that order.
    EXPECT_EQ(sent(), std::vector<std::string>{
                          R"({"functionName":"sendGiftToUser","parameters":[77,2,1]})"});
    ASSERT_TRUE(effect::state().data);
    EXPECT_EQ(effect::state().data->gift.targetCharId, kReceiver);
    // Clears the first animation; otherwise the check after the second send would find the old
    // gift still there.
    effect::exit();
    // One piece of gift 2 costs 20 diamonds, so 10 cannot pay for it.
    data().UserInfo.setDiamonds(10);
    panel::onSend();
    EXPECT_EQ(sent().size(), 2u) << "sent all the same: the server says why not";
    EXPECT_FALSE(effect::state().data) << "no animation for a gift the player cannot pay";
}

TEST_F(present_send, aStockGiftIsTestedAgainstTheCopyAndLowersIt) {
    data().itemList = {{22, 3}};
    open();
    toPage(3);
    // No row is chosen by hand: with the tutorial finished, gift 22 is preselected. Ten is more
    // than the three in the copy, so the send ends in an alert and the copy stays at 3.
    panel::state().quantity->setText("10");
    panel::onSend();
    EXPECT_EQ(alertText(), panel::kShortText);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(panel::state().stockCopy.at(22), 3);
    panel::state().quantity->setText("2");
    panel::onSend();
    EXPECT_EQ(sent(), std::vector<std::string>{
                          R"({"functionName":"sendGiftFromItemList","parameters":[77,22,2]})"});
    // The copy drops at once, 3 - 2 = 1, without waiting for a server answer. A second send of 2
    // would therefore be judged against 1.
    EXPECT_EQ(panel::state().stockCopy.at(22), 1);
    EXPECT_EQ(ownOnOverlay(), std::vector<std::int64_t>{2});
    EXPECT_TRUE(panel::isOpen());
}

TEST_F(present_send, beforeTheTutorialEndsOnlyItsStockGiftIsSentAndThePanelCloses) {
    // Must come before open(), which decides on the stock page's preselection.
    finishTutorial(false);
    data().itemList = {{22, 3}, {23, 1}};
    open();
    EXPECT_FALSE(panel::state().selection[2]) << "no preselection before the tutorial's end";
    // Still on the first page, so the answer is to go to the stock, whatever is chosen here.
    panel::onSend();
    EXPECT_EQ(alertText(), panel::kGateStockText);
    toPage(3);
    panel::state().quantity->setText("1");
    // Gift 23 is in stock but is not the tutorial's gift, so sending it brings an alert naming 小熊,
    // which is item 22.
    choose(3, 23);
    EXPECT_EQ(quantity(), "20") << "a paint gift's quantity";
    panel::onSend();
    EXPECT_EQ(alertText(), "请选择「小熊」");
    // Choosing gift 23 left 20 in the field, and a gift without paint does not reset it; 20 would
    // exceed the three bears in stock.
    panel::state().quantity->setText("1");
    choose(3, 22);
    EXPECT_TRUE(sent().empty());
    panel::onSend();
    EXPECT_EQ(sent(), std::vector<std::string>{
                          R"({"functionName":"sendGiftFromItemList","parameters":[77,22,1]})"});
    EXPECT_FALSE(panel::isOpen());
    EXPECT_EQ(panel::state().charId, kReceiver) << "kept after closing";
}

TEST_F(present_send, aQuantityOrReceiverThatIsNoWholeNumberSendsNothing) {
    // Holds the lines printed while the test runs.
    engine::CapturedLines printed;
    open();
    choose(1, 2);
    // Text that is not plain digits is refused even where it could be read as a number: "1e3" does
    // not become 1000.
    for (const char* text : {"0", "x", "", "-1", "1e3"}) {
        panel::state().quantity->setText(text);
        panel::onSend();
    }
    // Makes the quantity valid again, so that the receiver 0 is the one thing left to stop this
    // send.
    panel::state().quantity->setText("1");
    panel::state().charId = 0;
    panel::onSend();
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(effect::state().data);
}

// ---- Over loopback with the game-server stand-in ------------------------------------------------

class PanelOverLoopback : public Panel {
protected:
    void SetUp() override {
        Panel::SetUp();
        namespace core = common::system::core;
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        // The link only: the login that follows a connection has no part here.
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // The server's answer to a send: the gift as the sender's, then the stock's change.
    static std::vector<Json> answer(const std::string& name, const Json& message, bool stock) {
        // The request's parameters are receiver, gift and quantity. The answer carries an empty
        // list, the gift and then the receiver, so p[0] moves to the end.
        const Json& p = message["parameters"];
        const Json gift = {{"charId", kMe}, {"charName", "我"}, {"giftId", p[1]}, {"num", p[2]}};
        std::vector<Json> replies{{{"functionName", name},
                                   {"parameters", Json::array({Json::array(), gift, p[0]})}}};
        // Stock is lowered by a separate onAddItem with a negative count: sending one bear gives
        // [22, -1].
        if (stock) {
            replies.push_back({{"functionName", "onAddItem"},
                               {"parameters", Json::array({p[1], -p[2].get<std::int64_t>()})}});
        }
        return replies;
    }
    support::GameServerStandIn server;
};
using present_loopback = PanelOverLoopback;

TEST_F(present_loopback, theServersAnswersRaiseTheIntimacyAndLowerTheStockRow) {
    server.answerWith("sendGiftToUser", [](const Json& message) {
        return answer("onSendGiftSucceed", message, false);
    });
    server.answerWith("sendGiftFromItemList", [](const Json& message) {
        return answer("onSendGiftFromItemListSucceed", message, true);
    });
    // Filled by reference from the listener. Its size tells the test how many answers have been
    // handled, so each wait below asks for one more.
    std::vector<Json> dear;
    logic::event::listen("CHANGE_DEAR",
                         [&dear](const std::vector<Json>& args) { dear.push_back(args.at(0)); });
    data().itemList = {{22, 3}};
    open();
    choose(1, 2);
    panel::state().quantity->setText("1");
    panel::onSend();
    ASSERT_TRUE(effect::state().data) << "the own strip starts at once";
    ASSERT_TRUE(support::pumpUntil([&] { return dear.size() == 1; }));
    EXPECT_EQ(dear[0]["targetCharId"], kReceiver);
    toPage(3);
    // Gift 22 is preselected on the stock page and has no paint, so the quantity is still the "1"
    // typed for the first send.
    panel::onSend();
    ASSERT_TRUE(support::pumpUntil([&] { return dear.size() == 2; }));
    // The stock change is a message of its own after the success answer, so the intimacy event
    // does not mean the row is up to date yet. This needs its own wait.
    ASSERT_TRUE(support::pumpUntil([] {
        const ui::WidgetPtr row = rowOf(22);
        return row && scene::kit::findDescendant(row, "price")->text() == "剩余 2 个";
    }));
    EXPECT_EQ(data().itemList.at(22), 2);
}

// ---- Paint --------------------------------------------------------------------------------------

TEST_F(present_paint, aPaintGiftOpensThePadAndItsDrawingTravelsLast) {
    ASSERT_TRUE(logic::db::startDatabases());
    open();
    ASSERT_EQ(panel::getSelectTid(), 6);
    panel::onSend();
    EXPECT_TRUE(scene::presentPaint::isOpen());
    EXPECT_TRUE(sent().empty());
    // A drawing of 2500 characters with the first 30 set. It is not uniform, so a drawing reversed
    // on the way would not match.
    std::string paint(2500, '0');
    std::fill_n(paint.begin(), 30, '1');
    scene::presentPaint::pad().parent.presentWithPaint(paint);  // the pad's send hands it back
    // A paint gift uses the Special message, with the drawing as fourth parameter after the
    // quantity of 100 taken from gift 6.
    EXPECT_EQ(sent(), std::vector<std::string>{R"({"functionName":"sendGiftToUserSpecial","parameters":[77,6,100,")" +
                                                paint + R"("]})"});
    ASSERT_TRUE(effect::state().data);
    EXPECT_EQ(effect::state().data->gift.paint, paint);
}

TEST_F(present_paint, aStockPaintGiftIsTestedBeforeThePadAndLowersTheCopyAfterIt) {
    ASSERT_TRUE(logic::db::startDatabases());
    data().itemList = {{23, 30}};
    open();
    toPage(3);
    ASSERT_EQ(panel::getSelectTid(), 23);
    EXPECT_EQ(quantity(), "20");
    // One short of the 20 that gift 23 needs. The user data still says 30, so the alert shows that
    // the copy is what gets tested.
    panel::state().stockCopy[23] = 19;
    panel::onSend();
    EXPECT_EQ(alertText(), panel::kShortText);
    EXPECT_FALSE(scene::presentPaint::isOpen()) << "tested before the pad opens";
    panel::state().stockCopy[23] = 30;
    panel::onSend();
    ASSERT_TRUE(scene::presentPaint::isOpen());
    const std::string paint(2500, '1');
    scene::presentPaint::pad().parent.presentWithPaint(paint);
    EXPECT_EQ(sent(), std::vector<std::string>{R"({"functionName":"sendGiftFromItemListSpecial","parameters":[77,23,20,")" +
                                                paint + R"("]})"});
    // 30 - 20 = 10, lowered when the drawing comes back and the gift is really sent.
    EXPECT_EQ(panel::state().stockCopy.at(23), 10);
}

TEST_F(present_send, aNonPlayerRoleReceivesTheSameMessage) {
    open();
    // Set after open() and followed by a normal send: the flag changes neither the message name
    // nor its parameters, just the receiver id differs.
    panel::state().isNpc = true;
    panel::state().charId = 9001;
    choose(1, 2);
    panel::state().quantity->setText("1");
    panel::onSend();
    EXPECT_EQ(sent(), std::vector<std::string>{
                          R"({"functionName":"sendGiftToUser","parameters":[9001,2,1]})"});
    panel::exit();
    EXPECT_FALSE(panel::state().isNpc) << "cleared as the panel closes";
}

// ---- The send button ----------------------------------------------------------------------------

TEST_F(present_button, oneOfAnOrdinaryGiftStaysEnabledALargerSendWaitsForTheOverlay) {
    open();
    choose(1, 2);
    panel::onQuantityButton();
    panel::choosePreset(1);
    panel::onSend();
    // Sent again while the first is still on the overlay: the two gifts of 1 join into one entry
    // of 2, and the button stays enabled throughout.
    panel::onSend();
    EXPECT_TRUE(sendEnabled());
    EXPECT_EQ(ownOnOverlay(), std::vector<std::int64_t>{2}) << "repeated sends merge";
    // Empties the overlay so that the next send starts alone.
    effect::exit();
    panel::onQuantityButton();
    panel::choosePreset(520);
    panel::onSend();
    EXPECT_FALSE(sendEnabled());
    // At most 3000 frames of a sixtieth, 50 seconds of scene time. The limit keeps an overlay that
    // never closes from hanging the test; the expectation below then fails instead.
    for (int frame = 0; frame < 3000 && effect::isOpen(); ++frame) advance(1.0 / 60);
    EXPECT_TRUE(sendEnabled()) << "the overlay's closing re-enabled it";
}

TEST_F(present_lists, pageOneWithThePresetListOpen) {
    open();
    choose(1, 2);
    panel::onQuantityButton();
    // Saves the scene as a picture and expects nothing of it; the checks here are those inside
    // open() and choose().
    support::savePicture(*sceneManager::scene(), "presets");
}

TEST_F(present_stock, theGuidesHandsPointAtTheStockTabTheTutorialGiftAndTheSend) {
    finishTutorial(false);
    Json steps = Json::array();
    // One row for each guide step the panel shows, alike but for the id. They have to be installed
    // before open() for the panel to find them.
    for (const std::int64_t id : {panel::kStepStockTab, panel::kStepGiftChoose, panel::kStepSendButton})
        steps.push_back({{"id", id}, {"limitType", 1}, {"limitNum", 1}, {"arrow", 1}});
    installTables(steps);
    data().itemList = {{2, 150}, {22, 3}, {23, 1}};
    open();
    auto handOn = [](const ui::WidgetPtr& control) {
        // The guide keeps a weak reference to its hand, so a control can have a record whose hand
        // is already gone; lock() tells the two apart.
        const auto* record = guide::openFunction::guideOf(*control);
        return record && record->open_hand1.lock() != nullptr;
    };
    // The stock tab's and the send's steps lay a guide button over the control that acts for it.
    EXPECT_TRUE(guide::openFunction::guideOf(*at("panel/tab_3/img")));
    EXPECT_TRUE(handOn(rowOf(22)));
    // Gift 2 has a row on the first page, and that is the one rowOf finds. It must not get the
    // hand meant for the tutorial's gift.
    EXPECT_FALSE(handOn(rowOf(2)));
    toPage(3);
    EXPECT_EQ(panel::getSelectTid(), 0) << "no preselection before the tutorial's end";
    support::savePicture(*sceneManager::scene(), "stock");
    // The send's guide button waits for the tutorial gift: absent while nothing is chosen, present
    // once 22 is.
    EXPECT_FALSE(guide::openFunction::guideOf(*at("panel/send_btn")));
    choose(3, 22);
    EXPECT_TRUE(guide::openFunction::guideOf(*at("panel/send_btn")));
}

}  // namespace
