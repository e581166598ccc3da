// The reward mailbox inside a running main scene on the fake host: the real popups, the gift
// handler registered (its answers call the mailbox back), the item, reward, badge, equipment and
// stone tables of a few rows, local time in UTC, and helpers that hand the player packs, open the
// mailbox and read its rows.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/equip.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/reward.h"
#include "handler/gift.h"
#include "logic/event.h"
#include "logic/init.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/giftList.h"
#include "scene/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "support/screen.h"
#include "support/table_rows.h"

namespace giftlisttest {

namespace SceneType = scene::sceneManager::SceneType;
namespace ui = platform::engine::ui;
namespace mailbox = scene::giftList;
namespace userdata = logic::userdata;

// 5 March 2025, 08:00 UTC.
inline constexpr std::int64_t kFifthOfMarch = 1'741'161'600'000;

class GiftListScreens : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        common::system::core::setIsClient(true);
        common::system::core::load();
        for (const auto& named : handler::gift::exports())
            common::system::core::regListner(named.name, named.function);
        scene::popupScreens::install();
        handler::init::load();  // the host's back key among its callbacks
        userdata::data().UserInfo.setId(42);
        installTables();
        frames(1);
    }
    void TearDown() override {
        ScreenPlatform::TearDown();
        unsetenv("TZ");
        tzset();
    }
    // Rewards: 100 gold alone, 101 a pack icon over two entries, 102 five entries, 103 an item, a
    // badge, a piece of equipment, a stone and an entry of a kind no icon shows. Badge 5, item 2,
    // equipment 3, stone 4.
    static void installTables() {
        namespace data = common::template_::data;
        data::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(
            data::item::schema(), Json::array({{{"id", 2}, {"name", "玫瑰"}, {"icon", "rose"}}})));
        registry.add(support::tableFromObjects(
            data::reward::schema(),
            Json::array({{{"id", 100}, {"name", "金币礼"}, {"info", "一袋金币"}, {"itemList", "1,0,500"}},
                         {{"id", 101}, {"name", "豪华礼"}, {"info", "豪华礼包"},
                          {"itemList", "1,0,500;9,0,20"}, {"icon", "big"}},
                         {{"id", 102}, {"name", "五彩礼"}, {"info", "五彩缤纷的一个很长很长的礼包说明文字"},
                          {"itemList", "1,0,500;2,0,5;3,0,10;4,0,1;5,0,100"}},
                         {{"id", 103}, {"name", "杂货礼"}, {"info", "杂货"},
                          {"itemList", "6,2,1;7,5,1;10,3,1;11,4,1;12,1,1"}}})));
        registry.add(support::tableFromObjects(
            data::badge::schema(),
            Json::array({{{"id", 5}, {"name", "炎狼"}, {"quality", 3}, {"factions", 2}, {"img", "005"}, {"growID", "1,1"}}})));
        registry.add(support::tableFromObjects(
            support::withoutCheck(data::equip::schema()),
            Json::array({{{"id", 3}, {"name", "铁剑"}, {"icon", "sword"}}})));
        registry.add(support::tableFromObjects(
            support::withoutCheck(data::magicStone::schema()),
            Json::array({{{"id", 4}, {"name", "红石"}, {"icon", "stone"}}})));
        data::gametemplate::adopt(std::move(registry));
    }
    static Json pack(std::int64_t id, std::int64_t type, std::int64_t tid = 0,
                     std::int64_t num = 0, std::int64_t createTime = kFifthOfMarch) {
        return Json{{"id", id}, {"type", type}, {"tid", tid}, {"num", num},
                    {"createTime", createTime}};
    }
    // One server message through the host's entry.
    static void deliver(const std::string& name, std::vector<Json> parameters) {
        common::system::core::L_onRPC(
            Json{{"functionName", name}, {"parameters", Json(std::move(parameters))}}.dump());
    }
    // The player holds the packs (as the login's list gives them) and their count.
    static void hold(const Json& packs) {
        deliver("onGetGiftList", {packs});
        userdata::data().UserInfo.setGiftNum(static_cast<std::int64_t>(packs.size()));
    }
    // The main scene faded in on its home page, then the mailbox opened and its entrance played.
    void openHub() {
        scene::sceneManager::change(SceneType::mainScene);
        advance(scene::sceneManager::kFadeSeconds + 0.1);
    }
    void openMailbox() {
        if (!scene::main::isLive()) openHub();
        scene::main::createSubWidget(scene::main::widgetModule("giftList"));
        advance(kEntrance);
    }
    static std::vector<std::int64_t> rowIds() {
        std::vector<std::int64_t> ids;
        for (const mailbox::Row& row : mailbox::state().btnList) ids.push_back(row.data.id);
        return ids;
    }
    static ui::WidgetPtr rowPart(std::size_t index, const std::string& name) {
        const auto& rows = mailbox::state().btnList;
        if (index >= rows.size()) return nullptr;
        return std::dynamic_pointer_cast<ui::Widget>(rows[index].widget->childByName(name));
    }
    static bool tap(const ui::WidgetPtr& widget) {
        return widget && ui::testing::tap(*widget) == widget.get();
    }
    std::vector<std::string> sentNames() {
        std::vector<std::string> names;
        for (const auto& s : host().sent) {
            const Json message = Json::parse(s.text, nullptr, false);
            if (message.is_object()) names.push_back(message.value("functionName", "") + " " +
                                                     message.value("parameters", Json()).dump());
        }
        return names;
    }
    static std::string boxText() {
        const auto box = scene::alert::box();
        return box ? box->text : std::string();
    }
    static constexpr double kEntrance = 0.8;
};

}  // namespace giftlisttest
