// The binding of a quick-login account over loopback: the account service's stand-in answers the
// account login, the game server's stand-in the binding, and the client logs in again with the
// bound account's token and shows the home page.
#include "scene/bind.h"

#include <gtest/gtest.h>

#include "client/deploy.h"

#include "handler/ncFixture.h"
#include "handler/others.h"
#include "scene/login/qmlogin.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "scene/setting.h"

namespace {

using namespace nctest;
namespace ui = platform::engine::ui;

class bind_flow : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        for (const core::NamedHandler& handler : handler::others::exports()) {
            core::regListner(handler.name, handler.function);
        }
        scene::popupScreens::install();
        // The deployment's account-service key; the update address stays the stand-in's.
        const std::string updates = deploy::state().updateDownLoadURL;
        deploy::apply({{"syskey", "tstkey"}, {"release", {{"release", false}}}});
        deploy::state().updateDownLoadURL = updates;
        logic::userdata::data().UserInfo.setChangeUserName(true);
    }
    static std::string boxText() {
        const auto box = scene::alert::box();
        return box ? box->text : std::string();
    }
    static bool tap(const ui::WidgetPtr& widget) {
        return widget && ui::testing::tap(*widget) == widget.get();
    }
    bool receivedLoginWith(const std::string& token) const {
        for (const Json& envelope : receivedOn(1)) {
            if (envelope.value("functionName", "") == "loginWithToken" &&
                envelope.value("parameters", Json::array()) == Json::array({token})) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(bind_flow, anAccountLoginBindsAndTheClientLogsInAgainWithItsToken) {
    storeToken();
    // The guides of the hub and its home page would stand over the screens this test taps.
    deploy::state().skipAllGuide = true;
    scene::sceneManager::change(SceneType::mainScene);
    settle(scene::sceneManager::kFadeSeconds + 0.2);
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(waitFor([&] { return receivedOn(1, "loginWithToken"); }));

    // The connected server's login server is the account service's stand-in.
    globals::state().loginServerUrl = http.base() + "lg";
    http.reply("/lg", 200, R"({"errCode":0,"token":"acc-5","key":"k3y9","time":5})");
    server.answer("bindAccount",
                  {{{"functionName", "onBindSucceed"}, {"parameters", {"tok-bound"}}}});

    scene::main::createSubWidget(&scene::setting::subWidget());
    scene::setting::createSubWidget(scene::setting::widgetID("bindUser"));
    // The menu's exit and the binding screen's entrance take 0.6 s of frames, which a fixed real
    // time may not pump on a loaded machine: wait for the frames' time.
    const platform::engine::Director& director = platform::engine::Director::instance();
    const double entered = director.elapsed() + 0.6;
    ASSERT_TRUE(waitFor([&] { return director.elapsed() >= entered; }));
    // On a loaded machine the binding screen may still be on its way in.
    ASSERT_TRUE(waitFor([] { return scene::bind::state().widget.at("btn") != nullptr; }));
    ASSERT_TRUE(tap(scene::bind::state().widget.at("btn")->obj));
    scene::alert::onOk();  // "账号登陆"
    ASSERT_TRUE(login::qmlogin::isOpen());
    login::qmlogin::state().nameInput->setText("abcde");
    login::qmlogin::state().pwdInput->setText("abcdef");
    ASSERT_TRUE(tap(login::qmlogin::state().widget.at("confirm_btn")->obj));
    ASSERT_TRUE(waitFor([] { return boxText() == scene::bind::kConfirmText; }));
    scene::alert::onOk();

    ASSERT_TRUE(waitFor([] { return boxText() == "绑定成功！"; }));
    const Json bound = receivedOn(1).back();
    EXPECT_EQ(bound.value("functionName", ""), "bindAccount");
    EXPECT_EQ(bound.value("parameters", Json()), Json::array({1, "acc-5"}));
    scene::alert::onOk();
    ASSERT_TRUE(waitFor([&] { return receivedLoginWith("tok-bound"); }));
    EXPECT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));
}

}  // namespace
