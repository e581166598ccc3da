// The dungeon creation wizard on the room scene: its defaults at every opening, the pages turned by
// the buttons and by a swipe, the choices and the level list, the masked password field, the hand
// over to the lobby and back to the table list, the floating chat, and the header's battle points
// with their refill answered by the handlers.
#include "scene/multiBattle/createRoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "handler/multiBattle.h"
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/buy.h"
#include "scene/chat.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "support/screen.h"

namespace {

namespace wizard = scene::multiBattle::createRoom;
namespace ui = platform::engine::ui;
namespace core = common::system::core;
using logic::userdata::data;

class multiBattleCreateRoom : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        scene::popupScreens::install();
        core::setIsClient(true);
        for (const auto& named : handler::multiBattle::exports()) core::regListner(named.name, named.function);
        data().UserInfo.record = {{"id", 5}, {"diamonds", 120}, {"coupons", 30}};
        data().UserInfo.setMultiBattleCnt(4);
        data().UserInfo.setMultiBattleTime(static_cast<std::int64_t>(core::getSyncedTime() * 1000));
        // The screens stand alone on a blank scene: on the room's game page they come with the room's
        // table pages, whose own tests place them there.
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        advance(1);
    }
    void open() {
        const auto root = wizard::create();
        ASSERT_TRUE(root);
        platform::engine::Director::instance().runningScene()->addChild(root);
        frames(1);
    }
    static ui::WidgetPtr at(const std::string& path) {
        const auto* node = wizard::widget().at(path);
        return node ? node->obj : nullptr;
    }
    static void tap(const std::string& path) {
        const auto widget = at(path);
        ASSERT_TRUE(widget) << path;
        ui::testing::tap(*widget);
    }
    static std::string text(const std::string& path) { return at(path)->text(); }
    static std::vector<bool> marks() {
        std::vector<bool> out;
        for (int i = 1; i <= 4; ++i) out.push_back(at("header/marks/p" + std::to_string(i))->isBright());
        return out;
    }
    static void deliver(const std::string& name, std::vector<Json> parameters) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", Json(parameters)}}.dump());
    }
};

using multiBattleCreateRoom_pages = multiBattleCreateRoom;

TEST_F(multiBattleCreateRoom_pages, everyOpeningStartsFromTheDefaults) {
    for (int opening = 0; opening < 2; ++opening) {
        open();
        EXPECT_EQ(wizard::multiBattleSetting(), (logic::multiBattle::Setting{1, 1, 2, "", 0}));
        EXPECT_EQ(text("page_lbl"), "1/3");
        EXPECT_TRUE(at("pages/page1/btn1")->isFocused());
        EXPECT_FALSE(at("pages/page1/btn2")->isFocused());
        EXPECT_TRUE(at("pages/page3/btn4")->isFocused());
        EXPECT_EQ(text("pages/page2/lv_lbl"), "无限制");
        EXPECT_EQ(text("pages/page2/psw_bg/psw_lbl"), "无密码");
        EXPECT_FALSE(at("level_list")->isVisible());
        EXPECT_TRUE(logic::cdTimer::state().multiBattleCntTimer);
        // Choices of this opening are not kept for the next.
        tap("pages/page1/btn2");
        EXPECT_EQ(wizard::multiBattleSetting().teamType, 2);
        EXPECT_TRUE(at("pages/page1/btn2")->isFocused());
        wizard::exit();
        EXPECT_FALSE(logic::cdTimer::state().multiBattleCntTimer);
    }
}

TEST_F(multiBattleCreateRoom_pages, buttonsAndSwipesTurnThePages) {
    open();
    tap("bottom/next_btn");
    frames(30);
    EXPECT_EQ(wizard::currentPage(), 2);
    EXPECT_EQ(text("page_lbl"), "2/3");
    // A swipe that starts on the level button turns the page and leaves the list closed.
    ui::testing::drag(*at("pages/page2/down_btn"), {-400, 0}, 8);
    frames(30);
    EXPECT_FALSE(at("level_list")->isVisible());
    EXPECT_EQ(wizard::currentPage(), 3);
    EXPECT_EQ(text("page_lbl"), "3/3");
    tap("pages/page3/btn3");
    EXPECT_EQ(wizard::multiBattleSetting().joinType, 1);

    // The last page hands the settings to the room for the lobby (the room's own tests show the
    // lobby in the wizard's place); nothing is sent.
    tap("bottom/next_btn");
    EXPECT_TRUE(host().sent.empty());
}

TEST_F(multiBattleCreateRoom_pages, previousOnTheFirstPageAsksForTheTableList) {
    open();
    tap("bottom/next_btn");
    frames(30);
    tap("bottom/pre_btn");
    frames(30);
    EXPECT_EQ(wizard::currentPage(), 1);
    EXPECT_TRUE(host().sent.empty());
    tap("bottom/pre_btn");
    ASSERT_EQ(host().sent.size(), 1u) << "the room asks for its tables, the dungeon list rebuilt";
    EXPECT_EQ(Json::parse(host().sent[0].text)["parameters"][1], "getGameList");
    EXPECT_TRUE(scene::chat::tables().needRefreshMultiBattleRoomList);
    EXPECT_FALSE(scene::chat::tables().needRefreshBigScreenRoomList);
    EXPECT_TRUE(wizard::isOpen()) << "the wizard stays until the list arrives";

    tap("bottom/chat_btn");
    EXPECT_FALSE(at("bottom")->isVisible()) << "the room's chat bar opened over the wizard";
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {false});
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {true});
    EXPECT_FALSE(at("bottom")->isVisible());
    EXPECT_FALSE(at("bottom/pre_btn")->isTouchEnabled());
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {false});
    EXPECT_TRUE(at("bottom")->isVisible());
    EXPECT_TRUE(at("bottom/next_btn")->isTouchEnabled());
}

TEST_F(multiBattleCreateRoom_pages, levelListAndPasswordField) {
    open();
    tap("bottom/next_btn");
    frames(30);
    tap("pages/page2/down_btn");
    const auto list = at("level_list");
    ASSERT_TRUE(list->isVisible());
    std::vector<std::string> rows;
    for (const auto& row : list->children()) rows.push_back(row->text());
    EXPECT_EQ(rows, (std::vector<std::string>{"无限制", "Lv.15及以上", "Lv.30及以上", "Lv.45及以上",
                                              "Lv.60及以上"}));
    ui::testing::tap(*list->children()[2]);
    frames(1);
    EXPECT_EQ(wizard::multiBattleSetting().lvLimit, 30);
    EXPECT_EQ(text("pages/page2/lv_lbl"), "Lv.30及以上");
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(list->children().empty());

    const auto field = wizard::passwordField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->inputMode(), ui::EditBoxInputMode::emailAddress);
    EXPECT_EQ(field->returnType(), ui::KeyboardReturnType::done);
    tap("pages/page2/psw_bg");
    EXPECT_TRUE(field->isEditing());
    field->typeText("abc1234");
    EXPECT_EQ(wizard::multiBattleSetting().psw, "abc123") << "six characters, no seventh";
    EXPECT_EQ(text("pages/page2/psw_bg/psw_lbl"), "******");
    field->setText("");
    field->pressReturn();
    EXPECT_EQ(wizard::multiBattleSetting().psw, "");
    EXPECT_EQ(text("pages/page2/psw_bg/psw_lbl"), "无密码");
}

using multiBattleCreateRoom_header = multiBattleCreateRoom;

TEST_F(multiBattleCreateRoom_header, fullPointsMakeTheMarksAndRefillInert) {
    open();
    EXPECT_EQ(text("header/diamond_lbl"), "120");
    EXPECT_EQ(text("header/coupon_lbl"), "30");
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true, true}));
    tap("header/marks");
    tap("header/buy_btn");
    frames(1);
    EXPECT_FALSE(scene::alert::box());
    EXPECT_FALSE(scene::buy::isOpen());
}

TEST_F(multiBattleCreateRoom_header, threePointsShowTheWaitAndRefill) {
    data().UserInfo.setMultiBattleCnt(3);
    // 1 h 54 min 51 s since the last point by the device clock: 1 h 5 min 9 s to go.
    data().UserInfo.setMultiBattleTime(static_cast<std::int64_t>((core::localTime() - 6891) * 1000));
    open();
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true, false}));
    tap("header/marks");
    frames(1);
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, "01:05:09后恢复1点战斗点，每3小时恢复一点");
    scene::alert::exit();

    tap("header/buy_btn");
    frames(1);
    ASSERT_TRUE(scene::buy::isOpen());
    const auto& dialog = *scene::buy::shown();
    EXPECT_EQ(dialog.title, "恢复战斗点");
    EXPECT_EQ(dialog.label, "现有战斗点");
    EXPECT_EQ(dialog.value, "3/4");
    EXPECT_EQ(dialog.effect, "此次操作将恢复全部战斗点");
    EXPECT_EQ(dialog.priceRow, 11);
    scene::buy::pressConfirm();
    ASSERT_EQ(host().sent.size(), 1u);
    EXPECT_EQ(host().sent[0].text, R"({"functionName":"buyMultiBattleCnt"})");
    EXPECT_TRUE(scene::buy::purchaseWaits());

    deliver("onBuyMultiBattleCntSucceed", {4, 1000});
    frames(1);
    EXPECT_EQ(scene::alert::box()->text, "购买成功");
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(scene::buy::purchaseWaits()) << "the next purchase may go";
}

// Page 1 as its own picture, page 2 as the test's end picture.
TEST_F(multiBattleCreateRoom_header, pictures) {
    open();
    advance(1);
    support::savePicture(*scene::sceneManager::runningRoot(), "page1");
    tap("bottom/next_btn");
    advance(1);
    EXPECT_EQ(text("page_lbl"), "2/3");
}

}  // namespace
