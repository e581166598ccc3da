// The player card's tests on the running hub: the player with a known record, another player's
// record, a gift item of the card's own, and the lookups of the card's widgets, the sent messages,
// the open message box and the bridges' calls.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/alert.h"
#include "scene/playerInfo.h"
#include "scene/sceneManager.h"
#include "support/table_rows.h"
#include "toolFixture.h"

namespace playerInfoTest {

namespace card = scene::playerInfo;
namespace ui = platform::engine::ui;
namespace userdata = logic::userdata;
namespace sceneManager = scene::sceneManager;
using platform::engine::NodePtr;

constexpr std::int64_t kMe = 77;
constexpr std::int64_t kOther = 12;
constexpr std::int64_t kGift = 50;           // the test's gift: intimacy 7, charm 2500 a piece
constexpr double kMarch7 = 1425729600000.0;  // 2015-03-07 12:00 UTC, in milliseconds

class CardFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        common::system::core::setIsClient(true);
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        auto& user = userdata::data().UserInfo;
        user.setName("小青");
        user.setId(kMe);
        user.setCharId(kMe);
        user.setSex(2);
        user.setGold(3400);
        user.setRmb(12.5);
        for (const auto& [key, value] :
             std::vector<std::pair<const char*, Json>>{{"vipExp", 1500},  // VIP 1, half way
                                                       {"activeExp", 150},  // level 2
                                                       {"charmExp", 0},
                                                       {"fansCount", 8},
                                                       {"believer", 3},
                                                       {"roomId", 0},
                                                       {"sign", "我的签名"},
                                                       {"createTime", kMarch7}})
            user.record[key] = value;
        parent = sceneManager::runningRoot();
    }

    // Another player: a man offline with intimacy 40, recruited 50 times.
    static Json otherRecord(std::int64_t roomId = 0) {
        return Json{{"charId", kOther},  {"charName", "小红"}, {"dear", 40},
                    {"sex", 1},          {"isLogin", false},  {"roomId", roomId},
                    {"fansCount", 7},    {"sign", "来玩"},     {"createTime", kMarch7},
                    {"recruitCnt", 50},  {"activeExp", 0},    {"charmExp", 0},
                    {"vipExp", 0}};
    }
    // The item of gifts, in place of the shipped table.
    static void installGiftItem() {
        common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            common::template_::data::item::schema(),
            Json::array({{{"id", kGift}, {"dear", 7}, {"charm_exp", 2500}}})));
    }

    NodePtr open(const Json& record, card::Opener opener = {}) {
        return card::create(parent, std::move(opener), record);
    }
    NodePtr openOwn(card::Opener opener = {}) {
        return open(card::initSimpleUserInfo(), std::move(opener));
    }

    // A widget of the card: on the content layer by its name, or at a path from the root.
    static ui::WidgetPtr at(const std::string& path) {
        const scene::tool::WidgetDesc* desc = card::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    static ui::WidgetPtr w(const std::string& name) {
        return at("scroll_layout/content_layout/" + name);
    }
    static std::string text(const std::string& name) {
        const ui::WidgetPtr widget = w(name);
        return widget ? widget->text() : "<missing>";
    }
    static std::string title() { return at("top_layout/title_lbl")->text(); }
    static bool shown(const std::string& name) {
        const ui::WidgetPtr widget = w(name);
        return widget && widget->isVisible();
    }
    // Shown and taking touches.
    static bool offered(const ui::WidgetPtr& widget) {
        return widget && widget->isVisible() && widget->isTouchEnabled();
    }
    static bool offered(const std::string& name) { return offered(w(name)); }
    static void release(const std::string& name) {
        ui::Widget* widget = w(name).get();
        ASSERT_TRUE(widget) << name;
        ui::testing::fire(*widget, ui::TouchEvent::releaseUp);
    }

    // The gift button's normal and pressed pictures.
    static std::pair<std::string, std::string> giftTextures() {
        const auto gift = std::dynamic_pointer_cast<ui::Button>(w("present_btn"));
        if (!gift) return {"<missing>", ""};
        return {gift->normalTexture(), gift->pressedTexture()};
    }
    // The parameters of each message of that name sent so far.
    std::vector<Json> sentOf(const std::string& name) {
        std::vector<Json> found;
        for (const auto& sent : host().sent) {
            const Json message = Json::parse(sent.text, nullptr, false);
            if (message.is_object() && message.value("functionName", "") == name)
                found.push_back(message.value("parameters", Json::array()));
        }
        return found;
    }
    static std::string boxText() {
        if (!scene::alert::this_()) return "<no box>";
        return scene::alert::widget().at("alert_bg/label")->obj->text();
    }
    // A box button's caption without the spacing the box puts into two-character captions.
    static std::string boxButton(const char* which) {
        std::string caption =
            scene::alert::widget().at(std::string("alert_bg/") + which + "/label")->obj->text();
        std::erase(caption, ' ');
        return caption;
    }

    NodePtr parent;
};

}  // namespace playerInfoTest
