// The settings menu and its sub-screens inside a running main scene on the fake host: the real
// popups behind the popup seam, the settings database open, a quick-login player on Android, and
// the helpers that open the menu and read its rows.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/deploy.h"
#include "common/system/core.h"
#include "logic/init.h"
#include "client/globals.h"
#include "common/db.h"
#include "logic/http.h"
#include "logic/event.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/engine/audio.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/alert.h"
#include "scene/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "scene/setting.h"
#include "support/screen.h"

namespace settingtest {

namespace SceneType = scene::sceneManager::SceneType;
namespace ui = platform::engine::ui;
namespace menu = scene::setting;

class SettingScreens : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        common::system::core::setIsClient(true);
        common::system::core::load();
        logic::http::load();
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
        deploy::apply({{"syskey", "tstkey"}, {"release", {{"release", false}}}});
        globals::state().loginServerUrl = "http://login.test/lg";
        platform::host::setPlatformName("Android");
        scene::popupScreens::install();
        handler::init::load();  // the host's back key among its callbacks
        logic::userdata::data().UserInfo.setChangeUserName(true);
        logic::userdata::data().UserInfo.setName("玩家");
        frames(1);
    }
    // The main scene faded in, with the menu opened and its entrance played.
    void openMenu() {
        scene::sceneManager::change(SceneType::mainScene);
        advance(scene::sceneManager::kFadeSeconds + 0.1);
        scene::main::createSubWidget(&menu::subWidget());
        advance(kEntrance);
    }
    // The labels of the rows in order, as their image names.
    static std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        for (const menu::Row& row : menu::state().rows) names.push_back(row.name);
        return names;
    }
    static ui::WidgetPtr row(const std::string& name) {
        for (const menu::Row& each : menu::state().rows) {
            if (each.name == name) return each.widget;
        }
        return nullptr;
    }
    // Taps a row of the menu, scrolling the list to its end first when the row lies below its
    // view (a tap there would reach the hub's bottom bar instead).
    static bool tapRow(const std::string& name) {
        const ui::WidgetPtr widget = row(name);
        if (!widget) return false;
        const auto view = menu::state().list->obj;
        const auto inView = [&] {
            const platform::engine::Vec2 c = ui::testing::centreOf(*widget);
            const platform::engine::Rect shown = view->worldBounds();
            return c.y >= shown.y && c.y <= shown.y + shown.height;
        };
        if (inView()) return tap(widget);
        view->jumpToBottom();
        const bool taken = tap(widget);
        if (menu::state().list) menu::state().list->obj->jumpToTop();
        return taken;
    }
    static bool tap(const ui::WidgetPtr& widget) {
        if (!widget) return false;
        return ui::testing::tap(*widget) == widget.get();
    }
    // The game-server messages sent, as their envelopes.
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent) texts.push_back(s.text);
        return texts;
    }
    static std::string boxText() {
        const auto box = scene::alert::box();
        return box ? box->text : std::string();
    }
    static int audioCalls(const std::string& prefix) {
        int count = 0;
        for (const std::string& call : platform::engine::audio::player().calls) {
            if (call.rfind(prefix, 0) == 0) ++count;
        }
        return count;
    }
    static bool bridgeCalled(const std::string& method) {
        for (const auto& call : platform::host::bridgeCalls()) {
            if (call.methodName == method) return true;
        }
        return false;
    }
    // Long enough for any of the menu's entrances and exits.
    static constexpr double kEntrance = 0.6;
};

}  // namespace settingtest
