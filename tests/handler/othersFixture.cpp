// The members of the "others" handlers' fixture, compiled once for all its test files.
#include "handler/othersFixture.h"

#include "scene/sceneManager.h"

namespace othersTest {

void OthersTest::SetUp() {
    ScreenPlatform::SetUp();
    // Network type 2 is the starting point that the network tests count their changes from.
    globals::state().NETWORK_TYPE = 2;
    popup::Screens popups;
    popups.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
        // A box without its own button text leaves out the ok= part, so a test can tell "alert
        // 绑定失败" from "alert 维护中 ok=确认".
        calls.push_back("alert " + text + (box.okStr ? " ok=" + *box.okStr : ""));
        lastButtons = box;
    };
    popup::install(std::move(popups));
}

void OthersTest::record(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // The name is captured by value because the listener is called after the loop variable is
        // gone.
        event::listen(name, [this, name](const std::vector<Json>& args) {
            events.push_back(args.empty() ? name : name + " " + args[0].dump());
        });
    }
}

void OthersTest::enterRoom() {
    scene::sceneManager::change(scene::sceneManager::SceneType::chatScene);
    // Time runs 0.1 s past the fade, so the change has ended before the test goes on.
    advance(scene::sceneManager::kFadeSeconds + 0.1);
}

void OthersTest::leaveRoom() {
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(scene::sceneManager::kFadeSeconds + 0.1);
}

std::vector<std::string> OthersTest::sentNames() const {
    std::vector<std::string> names;
    for (const auto& sent : platform::host::fakeBackend().sent) {
        // Parsing and dumping again evens out the spacing, so tests compare content.
        names.push_back(Json::parse(sent.text).dump());
    }
    return names;
}

}  // namespace othersTest
