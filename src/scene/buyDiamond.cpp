#include "scene/buyDiamond.h"
#include "platform/resets.h"

#include <utility>

#include "common/system/core.h"
#include "scene/sceneManager.h"

namespace scene::buyDiamond {
namespace {

namespace core = common::system::core;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;

struct Store {
    State state;
    platform::engine::NodeWeak root;
    sceneManager::SubSceneModule module{nullptr, [] { exit(); }};
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

State& state() { return store().state; }

void create(std::optional<long long> bCharId) {
    Store& s = store();
    exit();
    ++s.state.opened;
    s.state.lastCharId = bCharId;
    core::print("buyDiamond: the store is a stand-in");
    const NodePtr root = Node::create(NodeKind::Node, "buyDiamond");
    sceneManager::removeSubScene(s.module);
    s.module.this_ = root;
    sceneManager::addSubScene(s.module, kZOrder);
    s.root = root;
}

void exit() {
    Store& s = store();
    const NodePtr root = s.root.lock();
    if (!root) return;
    root->removeFromParent();
    s.root.reset();
    s.module.this_.reset();
    if (std::function<void()> hook = std::exchange(s.state.onExitCallBack, nullptr)) hook();
}

NodePtr this_() { return store().root.lock(); }

void reset() { store() = Store{}; }

TAVO_RESET(reset);

}  // namespace scene::buyDiamond
