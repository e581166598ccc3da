// The social menu and its two lists inside a running main scene on the fake host: the real
// popups, the data tables, a player of level 1 with id 10, and the helpers that open the menu and
// the lists, deliver the server's answers and read what was sent.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "common/db.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/fllow.h"
#include "handler/others.h"
#include "logic/event.h"
#include "logic/http.h"
#include "logic/init.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "scene/alert.h"
#include "scene/attentionList.h"
#include "scene/friend.h"
#include "scene/friendList.h"
#include "scene/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "support/screen.h"

namespace friendtest {

namespace ui = platform::engine::ui;
namespace menu = scene::friend_;
namespace friends = scene::friendList;
namespace follows = scene::attentionList;
using logic::userdata::data;

class SocialScreens : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        common::system::core::setIsClient(true);
        common::system::core::load();
        logic::http::load();
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        deploy::apply({{"syskey", "tstkey"}, {"release", {{"release", false}}}});
        globals::state().loginServerUrl = "http://login.test/lg";
        platform::host::setPlatformName("Android");
        scene::popupScreens::install();
        handler::init::load();  // the host's back key among its callbacks
        data().UserInfo.setId(10);
        data().UserInfo.setName("玩家");
        frames(1);
    }
    // The main scene faded in, with the social menu opened from its table and its entrance played.
    void openMenu() {
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        advance(scene::sceneManager::kFadeSeconds + 0.1);
        scene::main::createSubWidget(scene::main::widgetModule("social"));
        advance(kEntrance);
    }
    // The menu's entry at place i (0 the friend list, 1 the follow list, 2 add by ID).
    static ui::WidgetPtr entry(std::size_t i) {
        const auto& rows = menu::state().rows;
        return i < rows.size() ? rows[i].widget : nullptr;
    }
    static bool tap(const ui::WidgetPtr& widget) {
        if (!widget) return false;
        return ui::testing::tap(*widget) == widget.get();
    }
    // A row of the follow lists as the server sends it.
    static Json person(std::int64_t charId, const std::string& name, Json extra = Json::object()) {
        Json row{{"charId", charId}, {"charName", name}, {"activeExp", 0}, {"charmExp", 0},
                 {"dear", 0},        {"pvpExp", 0},      {"lastLoginTime", 0}};
        for (const auto& [key, value] : extra.items()) row[key] = value;
        return row;
    }
    static void setList(logic::userdata::IdRecordMap& list, const std::vector<Json>& rows) {
        list.clear();
        for (const Json& row : rows) list[row["charId"].get<std::int64_t>()] = row;
    }
    // A server message through the follow handler that takes it.
    static void deliver(const std::string& name, const std::vector<Json>& args) {
        for (const auto& handler : handler::fllow::exports()) {
            if (handler.name == name) handler.function(args);
        }
    }
    // The menu open, then the friend list opened by its entry and the server's answer.
    void openFriends(const std::vector<Json>& rows) {
        if (!menu::state().this_) openMenu();
        ASSERT_TRUE(tap(entry(0)));
        deliver("onGetFriendList", {Json(rows)});
        advance(kEntrance);
        ASSERT_TRUE(friends::isOpen());
    }
    void openFollows(const std::vector<Json>& rows) {
        if (!menu::state().this_) openMenu();
        ASSERT_TRUE(tap(entry(1)));
        deliver("onGetFollowList", {Json(rows)});
        advance(kEntrance);
        ASSERT_TRUE(follows::isOpen());
    }
    // The parameters of every message of that name sent to the game server.
    std::vector<Json> sentOf(const std::string& name) {
        std::vector<Json> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            if (envelope.value("functionName", "") == name)
                out.push_back(envelope.value("parameters", Json::array()));
        }
        return out;
    }
    // The server's answer to getSimpleUserInfo: a summary, or the refusal of an unknown id.
    static void answerSummary(const Json& summary) {
        logic::event::pushEvent("simple_user_info", {summary});
    }
    static void refuseSummary() { handler::others::onGetSimpleUserInfo({0, Json::object(), 0}); }
    static std::string boxText() {
        const auto box = scene::alert::box();
        return box ? box->text : std::string("<none>");
    }
    // The texts of a row's child at any depth.
    static std::string textIn(const ui::WidgetPtr& row, const char* name) {
        const ui::WidgetPtr child = scene::kit::findDescendant(row, name);
        return child ? child->text() : std::string("<missing>");
    }
    static bool shownIn(const ui::WidgetPtr& row, const char* name) {
        const ui::WidgetPtr child = scene::kit::findDescendant(row, name);
        return child && child->isVisible();
    }
    // Long enough for any of the screens' entrances and exits.
    static constexpr double kEntrance = 0.8;
};

}  // namespace friendtest
