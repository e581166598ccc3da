/*
 * Keeps one logging sub-screen record per path, built when module or log first asks for that path
 * and reused afterwards.
 */
#include "scene/subScreenStub.h"
#include "platform/resets.h"

#include <map>

namespace scene::subScreenStub {
namespace {

struct Entry {
    sceneManager::SubWidgetModule module;
    stubModule::Log log;
};

// std::map keeps its elements where they are, so the addresses handed out stay good.
std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> e;
    return e;
}

Entry& entry(const std::string& path) {
    auto [it, inserted] = entries().try_emplace(path);
    // Wired only after the insertion, because the hooks refer to the module and log inside the
    // map's own element.
    if (inserted) stubModule::makeSubWidget(it->second.module, path, it->second.log);
    return it->second;
}

}  // namespace

sceneManager::SubWidgetModule& module(const std::string& path) { return entry(path).module; }

stubModule::Log& log(const std::string& path) { return entry(path).log; }

void reset() {
    // Refills the entries instead of erasing them, so addresses handed out earlier remain usable.
    for (auto& [path, e] : entries()) {
        e.log = {};
        stubModule::makeSubWidget(e.module, path, e.log);
    }
}

TAVO_RESET(reset);

}  // namespace scene::subScreenStub
