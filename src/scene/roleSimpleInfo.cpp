#include "scene/roleSimpleInfo.h"

#include "common/system/core.h"
#include "platform/resets.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"

namespace scene::roleSimpleInfo {

using platform::engine::Node;
using platform::engine::NodeKind;

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const Json& data, int type) {
    exit();
    State& s = state();
    s.isChat = false;
    s.data = data;
    s.sceneRoot = sceneManager::runningRoot();
    ::scene::stubModule::record(log(), "create", {data, type});
    s.this_ = Node::create(NodeKind::Node, "scene/roleSimpleInfo");
    if (s.sceneRoot) s.sceneRoot->addChild(s.this_, 11);
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    ::scene::stubModule::record(log(), "exit");
    s.this_->removeFromParent();
    s.this_.reset();
}

void onPlayerInfo(const std::string& event) {
    if (event != "releaseUp") return;
    State& s = state();
    ::scene::stubModule::record(log(), "onPlayerInfo", {event});
    if (!s.data.is_object()) {
        common::system::core::print("roleSimpleInfo: no player shown yet; no profile card opens");
        return;
    }
    roleinfo2::create(s.sceneRoot, s.data, false, s.isChat);
    exit();
}

void reset() {
    State& s = state();
    if (s.this_) s.this_->removeFromParent();
    s = {};
    log() = {};
}

TAVO_RESET(reset);

}  // namespace scene::roleSimpleInfo
