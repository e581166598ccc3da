// scene/tool: armature loading, synchronous and in the background, with the held-back unloads.
#include "scene/tool_anim.h"
#include "platform/resets.h"

#include <utility>

#include "common/system/core.h"
#include "platform/engine/armature.h"
#include "platform/engine/texture.h"
#include "platform/host/host.h"

namespace scene::tool {
namespace {

namespace core = common::system::core;
namespace engine = platform::engine;

struct AnimState {
    // Raised by loadAnimAsync and lowered by completeLoad. While it is above 0, unLoadAnimAsync
    // only queues.
    int loadingAnim = 0;
    std::vector<UnloadEntry> unloadQueue;
};

AnimState& state() {
    static AnimState s;
    return s;
}

std::string sheetPath(const std::string& name, int sheet, const char* extension) {
    return "Anim/" + name + "/" + name + std::to_string(sheet) + extension;
}

void dropSheets(const std::string& name, int pngNum) {
    for (int i = 0; i < pngNum; ++i) {
        engine::spriteFrameCache().removeSpriteFramesFromFile(sheetPath(name, i, ".plist"));
        const std::string picture = sheetPath(name, i, ".png");
        // A picture that is not cached has no key and is skipped, so dropping the same sheets
        // twice does no harm here.
        if (const std::optional<std::string> key = engine::textureCache().keyFor(picture))
            engine::textureCache().removeTextureForKey(*key);
    }
}

// What the host calls once the background load of the handle's file is done.
void completeLoad(const std::weak_ptr<animLoadHandle>& weak, const std::string& name, int pngNum,
                  const std::function<void()>& callBack) {
    AnimState& s = state();
    if (const std::shared_ptr<animLoadHandle> handle = weak.lock()) {
        if (handle->delete_) {
            unLoadAnimAsync(name, pngNum);  // queued: this load still counts as pending
        } else {
            // A callback that throws must not leave the load counted forever (the queue would
            // never be flushed again).
            if (callBack) core::xpcall(callBack);
            handle->loaded = true;
        }
    }
    // Lowered after the callback, so unloads requested inside it are still queued. The test keeps
    // the count from going negative when a load started before resetAnimLoading reports after it.
    if (s.loadingAnim > 0) --s.loadingAnim;
    // With two loads pending, the first report takes the count from 2 to 1 and keeps the queue;
    // the second reaches 0 and flushes it.
    if (s.loadingAnim == 0) checkUnloadQueue();
}

}  // namespace

std::string animDescriptionPath(const std::string& name) {
    return "Anim/" + name + "/" + name + ".ExportJson";
}

void loadAnim(const std::string& name, std::optional<int> pngNum) {
    (void)pngNum;
    engine::armatureRegistry().addArmatureFileInfo(animDescriptionPath(name));
}

void unLoadAnim(const std::string& name, std::optional<int> pngNum) {
    engine::armatureRegistry().removeArmatureFileInfo(animDescriptionPath(name));
    if (pngNum) dropSheets(name, *pngNum);
}

std::shared_ptr<animLoadHandle> loadAnimAsync(const std::string& name, int pngNum,
                                              std::function<void()> callBack) {
    auto handle = std::make_shared<animLoadHandle>();
    handle->path = animDescriptionPath(name);
    // A strong capture in func or remove would make the handle own itself, and it would never be
    // freed.
    const std::weak_ptr<animLoadHandle> weak = handle;
    // The handle's own functions hold it weakly; the host's completion holds it until the report.
    handle->func = [weak, name, pngNum, callBack = std::move(callBack)] {
        completeLoad(weak, name, pngNum, callBack);
    };
    handle->remove = [weak, name, pngNum] {
        const std::shared_ptr<animLoadHandle> self = weak.lock();
        if (!self) return;
        if (self->loaded) {
            unLoadAnimAsync(name, pngNum);
        } else {
            self->delete_ = true;
        }
    };
    // Counted before the host is called: a completion reported within that call would otherwise
    // find 0, and the later increment would leave the count stuck at 1, holding back queued
    // unloads.
    ++state().loadingAnim;
    platform::host::C_LoadAnimAsync(handle->path, [handle] { handle->func(); });
    return handle;
}

void unLoadAnimAsync(const std::string& name, int pngNum) {
    state().unloadQueue.push_back(UnloadEntry{name, pngNum});
    if (state().loadingAnim == 0) checkUnloadQueue();
}

void checkUnloadQueue() {
    // The queue is emptied before the work starts, so the loop walks its own list and an entry
    // added meanwhile waits for the next flush. Entries are not merged: a name queued twice is
    // unloaded twice.
    const std::vector<UnloadEntry> queue = std::exchange(state().unloadQueue, {});
    for (const UnloadEntry& entry : queue) unLoadAnim(entry.name, entry.pngNum);
}

int loadingAnim() { return state().loadingAnim; }
// A live reference: its contents change with the next queued unload, flush or reset, so copy it to
// keep a snapshot.
const std::vector<UnloadEntry>& unloadQueue() { return state().unloadQueue; }

// Drops queued unloads without carrying them out.
void resetAnimLoading() { state() = AnimState{}; }

TAVO_RESET(resetAnimLoading);

}  // namespace scene::tool
