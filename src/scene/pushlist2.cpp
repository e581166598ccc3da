#include "scene/pushlist2.h"
#include "platform/resets.h"

#include "logic/event.h"
#include "logic/userdata.h"
#include "message/pushMessage.h"
#include "scene/sceneManager.h"

namespace scene::pushlist2 {
namespace {

constexpr const char* kModule = "scene/pushlist2";

std::optional<std::vector<Json>>& mutableShown() {
    static std::optional<std::vector<Json>> s;
    return s;
}

void close() {
    mutableShown().reset();
}

sceneManager::SubSceneModule& module() {
    static sceneManager::SubSceneModule m{nullptr, [] {
                                              if (m.this_) m.this_->removeFromParent();
                                              m.this_.reset();
                                              close();
                                          }};
    return m;
}

void redraw() {
    const std::vector<Json>& list = logic::userdata::data().announceList;
    mutableShown() = std::vector<Json>(list.rbegin(), list.rend());
}

}  // namespace

bool create() {
    exit();
    if (!sceneManager::runningSceneHasRoot()) return false;
    module().this_ = platform::engine::Node::create(platform::engine::NodeKind::Node, kModule);
    sceneManager::addSubScene(module(), 0);
    message::pushMessage::readAllMessage(logic::userdata::data().UserInfo.id());
    redraw();
    return true;
}

void exit() {
    if (!mutableShown()) return;
    sceneManager::removeSubScene(module());
    module().exit();
}

void onBack() {
    logic::event::pushEvent("REFRESH_SETTING_NUM");
    exit();
}

void addToList(const Json& entry) {
    std::vector<Json>& list = logic::userdata::data().announceList;
    if (list.size() >= kListCap) list.erase(list.begin());
    list.push_back(entry);
    if (mutableShown()) redraw();
}

const std::optional<std::vector<Json>>& shown() { return mutableShown(); }


void reset() {
    module().this_.reset();
    close();
}

TAVO_RESET(reset);

}  // namespace scene::pushlist2
