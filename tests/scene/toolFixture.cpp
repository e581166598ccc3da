/*
 * Sets up the platform state that the scene tests share and gives them a stage, a screen height,
 * layout files and a record of played sounds. SetUp must run before the helpers, because they work
 * on the platform it starts. Derived fixtures call it first and then add their own state.
 */
#include "toolFixture.h"

#include "client/globals.h"
#include "platform/engine/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"

namespace support {

void ToolFixture::SetUp() {
    ScreenPlatform::SetUp();
    globals::state().platform = "Android";
    globals::state().DEFAULT_FONT = "Droid Sans Fallback";
}

platform::engine::NodePtr ToolFixture::stagedRoot() {
    using platform::engine::Node;
    // The scene is made current before the root is added, so whatever is later put on the root
    // belongs to the running scene.
    const platform::engine::NodePtr scene = Node::create(platform::engine::NodeKind::Scene);
    platform::engine::Director::instance().replaceScene(scene, 0);
    const platform::engine::NodePtr root = Node::create();
    scene->addChild(root);
    return root;
}

void ToolFixture::screen(double height) { useScreen(height); }

void ToolFixture::layout(const std::string& name, const std::string& json) {
    ASSERT_TRUE(platform::engine::writeFile(writable + "update/tavo/" + name + ".json", json));
}

std::vector<std::string> ToolFixture::effects() const {
    std::vector<std::string> played;
    const std::string prefix = "playEffect ";
    for (const std::string& call : platform::engine::audio::player().calls) {
        // Only calls that begin with the prefix count: "playEffect system_01.wav" yields
        // "system_01.wav".
        if (call.rfind(prefix, 0) == 0) played.push_back(call.substr(prefix.size()));
    }
    return played;
}

}  // namespace support
