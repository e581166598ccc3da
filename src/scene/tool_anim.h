// Armature loading of the screen toolkit: registers an armature's description file with the
// engine's registry before a screen makes the armature by name, and releases the registration,
// the sheets' frame lists and their pictures when the screen is done. The asynchronous pair counts
// the loads still running (`loadingAnim`); unloads asked for meanwhile wait in `unloadQueue` and
// are done together once the last load has been reported, so no sheet goes while a background
// load may still use it. Owns the counter and the queue; the handles belong to their screens.
//
// Files of the armature N: "Anim/N/N.ExportJson" and, per sheet i from 0, "Anim/N/N<i>.plist" and
// "Anim/N/N<i>.png". The sheet count is the caller's (a table row or a constant).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scene::tool {

// "Anim/N/N.ExportJson".
std::string animDescriptionPath(const std::string& name);

// Registers the armature now; the sheet count plays no part.
void loadAnim(const std::string& name, std::optional<int> pngNum = std::nullopt);
// Unregisters it; with a sheet count also drops each sheet's frames and picture (the picture by the
// full path it is cached under). Without one the frames and pictures stay cached.
void unLoadAnim(const std::string& name, std::optional<int> pngNum = std::nullopt);

// What loadAnimAsync answers. `loaded` becomes true after the callback has run; `delete_` marks a
// handle removed before its load was reported. `remove` unloads a loaded armature (through
// unLoadAnimAsync), or marks the handle so that the unload follows the report and the callback
// never runs. `func` is the completion handed to the host.
struct animLoadHandle {
    std::string path;
    bool loaded = false;
    bool delete_ = false;
    std::function<void()> func;
    std::function<void()> remove;
};

// Starts a background load and answers at once; callBack runs on the frame thread once the
// armature can be made, unless the handle was removed first.
std::shared_ptr<animLoadHandle> loadAnimAsync(const std::string& name, int pngNum,
                                              std::function<void()> callBack = {});
// Queues the unload; with no load pending the queue is flushed at once.
void unLoadAnimAsync(const std::string& name, int pngNum);
// Unloads every queued entry in order (as unLoadAnim with its count) and empties the queue.
void checkUnloadQueue();

struct UnloadEntry {
    std::string name;
    int pngNum = 0;
};
// Loads started and not yet reported.
int loadingAnim();
const std::vector<UnloadEntry>& unloadQueue();

void resetAnimLoading();

}  // namespace scene::tool
