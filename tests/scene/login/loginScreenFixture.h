// The login screens on the fake host: the real screens behind the popup seam, the platform
// callbacks loaded, the settings database open, two servers listed and a device id known. Scenes
// change on the virtual clock.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "logic/init.h"
#include "common/db.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/setting.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "support/screen.h"

namespace logintest {

namespace SceneType = popup::SceneType;

inline Json serverEntry(int id, const std::string& name) {
    return Json{{"id", id},
                {"name", name},
                {"ip", "127.0.0.1"},
                {"port", 3000 + id},
                {"loginServerUrl", "http://login.test/lg"}};
}

class LoginScreens : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        common::system::core::setIsClient(true);
        common::system::core::load();
        logic::http::load();
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
        deploy::apply({{"syskey", "tstkey"}, {"release", {{"release", false}}}});
        globals::state().serverList = {serverEntry(1, "s1"), serverEntry(2, "s2")};
        logic::guideUpload::state().deviceId = "dev-1";
        scene::popupScreens::install();
        handler::init::load();
        frames(1);
    }
    void goTo(int id) {
        scene::sceneManager::change(id);
        advance(scene::sceneManager::kFadeSeconds + 0.2);
    }
    // The game-server messages sent, as their envelopes.
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent) texts.push_back(s.text);
        return texts;
    }
    bool bridgeCalled(const std::string& method) const {
        for (const auto& call : platform::host::bridgeCalls()) {
            if (call.methodName == method) return true;
        }
        return false;
    }
    // Taps the widget; false when it did not take the touch.
    static bool tap(const platform::engine::ui::WidgetPtr& widget) {
        if (!widget) return false;
        return platform::engine::ui::testing::tap(*widget) == widget.get();
    }
};

}  // namespace logintest
