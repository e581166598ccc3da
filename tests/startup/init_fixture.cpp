/*
 * Prepares a game start in which loaders and the server-select screen only write to log, so tests
 * can read the order of events from it. Databases and settings are opened before the recorders go
 * in. Replies are delivered by hand through answer, which takes the pending callback from the HTTP
 * unit's list.
 */
#include "init_fixture.h"

#include <algorithm>

#include "client/deploy.h"
#include "startup/init.h"
#include "common/db.h"
#include "logic/http.h"
#include "logic/setting.h"
#include "platform/host/fake_backend.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"

namespace initTest {

namespace sceneManager = scene::sceneManager;

void GameStart::SetUp() {
    FreshPlatform::SetUp();
    deploy::state().updateDownLoadURL = "http://update.test/new2/";
    ASSERT_TRUE(logic::db::startDatabases());
    ASSERT_TRUE(logic::setting::initSetting());
    scene::popupScreens::install();
    for (const std::string& name : init::loadOrder()) {
        init::loaders()[name] = [this, name] {
            // Looked at only for the first unit, while log is still empty: it tells whether the
            // database connection existed before loading began.
            if (log.empty()) databasesOpenFirst = logic::db::fDB().connection != nullptr;
            // Logged before the result is decided, so a failing unit is the last entry.
            log.push_back(name);
            return name != failingUnit;
        };
    }
    sceneManager::SceneModule server;
    server.create = [this] {
        log.push_back("serverScene");
        return platform::engine::Node::create();
    };
    sceneManager::setSceneModule(sceneManager::SceneType::serverScene, std::move(server));
}

std::vector<std::string> GameStart::waiting() const {
    std::vector<std::string> urls;
    for (const auto& request : platform::host::fakeBackend().httpRequests) {
        if (logic::http::state().requireList.count(request.id) != 0) urls.push_back(request.url);
    }
    return urls;
}

void GameStart::answer(const std::string& body, bool ok) {
    auto& list = logic::http::state().requireList;
    ASSERT_FALSE(list.empty());
    // The callback is taken out and its entry erased before it runs, because it may send a new
    // request and so change the list.
    const logic::http::Callback callback = std::move(list.begin()->second);
    list.erase(list.begin());
    callback(ok ? "header" : "", ok ? body : "", ok);
}

int GameStart::count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace initTest
