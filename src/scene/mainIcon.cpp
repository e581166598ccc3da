#include "scene/mainIcon.h"
#include "platform/resets.h"

namespace scene::mainIcon {
namespace {

::scene::sceneManager::NodePtr& icon() {
    static ::scene::sceneManager::NodePtr n;
    return n;
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::NodePtr create(const Json& roomId) {
    ::scene::stubModule::record(log(), "create", {roomId});
    icon() = platform::engine::Node::create(platform::engine::NodeKind::Node, "scene/mainIcon");
    return icon();
}

void exit() {
    ::scene::stubModule::record(log(), "exit");
    if (icon()) icon()->removeFromParent();
    icon().reset();
}

void reset() {
    log() = {};
    icon().reset();
}

TAVO_RESET(reset);

}  // namespace scene::mainIcon
