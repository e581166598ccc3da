/*
 * Keeps one log, one page counter and one hook set in function-local statics. addBtnList raises
 * the counter, and the exit hook, wrapped when subWidget first fills the set, brings it back to
 * zero.
 */
#include "scene/attentionConfirmList.h"
#include "platform/resets.h"

#include <utility>

namespace scene::attentionConfirmList {
namespace {

constexpr const char* kPath = "scene/attentionConfirmList";

int& pages() {
    static int n = 0;
    return n;
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

sceneManager::SubWidgetModule& subWidget() {
    static sceneManager::SubWidgetModule module;
    // An empty create hook means not yet filled, so after reset the next call fills and wraps
    // again.
    if (!module.create) {
        ::scene::stubModule::makeSubWidget(module, kPath, log());
        // A closed list holds no page: the next followers page opens it again.
        module.exit = [exit = std::move(module.exit)] {
            pages() = 0;
            if (exit) exit();
        };
    }
    return module;
}

int confirm_page() { return pages(); }

void addBtnList(const Json& rows) {
    ::scene::stubModule::record(log(), "addBtnList", {rows});
    ++pages();
}

void reset() {
    log() = {};
    pages() = 0;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::attentionConfirmList
