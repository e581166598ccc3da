/*
 * Gives scene tests modules that leave a trace: their hooks append to one list in the fixture, so
 * a test can compare the order of calls across scenes and popups. The hooks capture the fixture
 * itself, so they must not run once it is gone.
 */
#include "sceneManagerFixture.h"

namespace support {

namespace sceneManager = scene::sceneManager;
using platform::engine::Node;

sceneManager::SceneModule SceneFixture::recording(const std::string& tag) {
    sceneManager::SceneModule module;
    module.path = tag;
    module.create = [this, tag] {
        calls.push_back(tag + ".create");
        return Node::create(platform::engine::NodeKind::Node, tag);
    };
    module.enter = [this, tag] { calls.push_back(tag + ".enter"); };
    module.enterTransitionFinish = [this, tag] { calls.push_back(tag + ".finish"); };
    module.exitTransitionStart = [this, tag] { calls.push_back(tag + ".exitStart"); };
    module.exit = [this, tag] { calls.push_back(tag + ".exit"); };
    return module;
}

void SceneFixture::install(int id, const std::string& tag) {
    sceneManager::setSceneModule(id, recording(tag));
}

void SceneFixture::makeExitable(Popup& popup) {
    popup.module.exit = [this, &popup] {
        ++popup.exits;
        calls.push_back("popup.exit");
        // The root is detached before its handle is dropped; a second exit finds a null handle and
        // only counts.
        if (popup.module.this_) popup.module.this_->removeFromParent();
        popup.module.this_.reset();
    };
}

void SceneFixture::open(Popup& popup, int z) {
    if (!popup.module.exit) makeExitable(popup);
    popup.module.this_ = Node::create();
    sceneManager::addSubScene(popup.module, z);
}

}  // namespace support
