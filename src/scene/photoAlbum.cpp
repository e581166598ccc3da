/*
 * Keeps one root node as the page's whole open state and records each call in a log; create builds
 * the root and exit detaches and drops it.
 */
#include "scene/photoAlbum.h"

#include "platform/resets.h"

namespace scene::photoAlbum {
namespace {

platform::engine::NodePtr& root() {
    static platform::engine::NodePtr node;
    return node;
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log record;
    return record;
}

platform::engine::NodePtr this_() { return root(); }
bool isOpen() { return root() != nullptr; }

platform::engine::NodePtr create(const platform::engine::NodePtr&, const std::any&) {
    // Opening again closes the earlier page first, so the log then holds "exit" before the new
    // "create".
    if (root()) exit();
    stubModule::record(log(), "create");
    root() = platform::engine::Node::create(platform::engine::NodeKind::Node, "scene/photoAlbum");
    return root();
}

void onAddChild() { stubModule::record(log(), "onAddChild"); }

void reGetAlbumList() { stubModule::record(log(), "reGetAlbumList"); }

void exit() {
    if (!root()) return;
    stubModule::record(log(), "exit");
    root()->removeFromParent();
    root().reset();
}

// Empties the record too, which exit leaves in place.
void reset() {
    root().reset();
    log() = {};
}

TAVO_RESET(reset);

}  // namespace scene::photoAlbum
