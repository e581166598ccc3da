#include "scene/setting.h"

#include "client/bridge.h"
#include "common/system/core.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "scene/sceneManager.h"

namespace scene::setting {

void onLogout() {
    // The token and the mark go before the host reports the close, so that the report finds the
    // server-select scene and nothing reconnects.
    logic::nc::disConnect();
    logic::setting::saveSetting("loginToken", "");
    bridge::clearPush();
    logic::nc::state().reConnectFlag = false;
    sceneManager::change(sceneManager::SceneType::serverScene);
    common::system::core::performWithDelay([] { bridge::accountSwitch(); },
                                           kAccountSwitchDelaySeconds);
}

}  // namespace scene::setting
