/*
 * Turns a player id or file id into a picture path and hands it to a show callback, which loads it
 * into a view or draws it through a mask. A cached entry whose file is on the device is shown
 * within the call. Otherwise the load registers a one-time listener and, for an unknown player,
 * leaves the id in a pending list that a timer drains. The answer's event leads back to the cache,
 * where a file still absent means a second wait, for its download. The pending lists and the timer
 * are shared by all screens.
 */
#include "scene/tool_remote.h"
#include "platform/resets.h"

#include <algorithm>

#include "common/system/core.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "logic/fileManager.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/sprite.h"

namespace scene::tool {

// The prefix is also the start of the event name a load waits for: for player 42 that is
// getImageFileList42.
const RemoteKind kRemoteImage{"getImageFileList", kManHead, kGirlHead, true};
const RemoteKind kRemotePhoto{"getPhotoFileList", kManPhoto, kGirlPhoto, false};

namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace fileManager = logic::fileManager;
using platform::engine::NodePtr;
using platform::engine::NodeWeak;
using platform::engine::Size;
using platform::engine::Vec2;

constexpr double kBatchPeriod = 1.0 / 30;
// The ring stands this much wider than the picture.
constexpr double kRingMargin = 12;
// Mask pixels above this alpha let the picture through.
constexpr double kMaskThreshold = 0.5;

struct RemoteState {
    std::vector<std::int64_t> images;
    std::vector<std::int64_t> photos;
    std::optional<core::TimerHandle> timer;
};

RemoteState& remote() {
    static RemoteState state;
    return state;
}

void sendPending(std::vector<std::int64_t>& pending, std::string_view call) {
    if (pending.empty()) return;
    // The list is emptied before the call, so an id added while the call runs stays for the next
    // tick instead of being cleared with this batch. Duplicates go out as they are.
    const std::vector<std::int64_t> ids = std::move(pending);
    pending.clear();
    core::call(call, Json(ids));
}

void startBatch() {
    RemoteState& state = remote();
    if (state.timer) return;
    state.timer = core::schedule(
        [](double) {
            sendPending(remote().images, logic::interface::getImageFileList);
            sendPending(remote().photos, logic::interface::getPhotoFileList);
        },
        kBatchPeriod);
}

using Cache = std::map<std::int64_t, logic::userdata::MediaFile>;

Cache& cacheOf(const RemoteKind& kind) {
    logic::userdata::UserData& data = logic::userdata::data();
    return kind.images ? data.CharIdToImageFile : data.CharIdToPhotoFile;
}

std::vector<std::int64_t>& pendingOf(const RemoteKind& kind) {
    return kind.images ? remote().images : remote().photos;
}

// Only 1 selects the male picture; 0 or any other value gets the female one.
const char* defaultFor(const RemoteKind& kind, std::int64_t sex) {
    return sex == 1 ? kind.male : kind.female;
}

// Listens once for name on behalf of the screen's hash. The listener stops only itself and leaves
// the other listeners of the name (another screen waiting for the same picture) in place.
void listenOnce(const EventHashPtr& hash, const std::string& name, std::function<void()> then) {
    // The callback needs its own listener to remove it, yet the listener exists only after the
    // callback is made, so the reference goes through this shared slot. It is weak because a
    // strong one would make the listener own itself and never be freed.
    auto self = std::make_shared<std::weak_ptr<const event::Listener>>();
    const std::weak_ptr<EventHash> weakHash = hash;
    const event::ListenerRef ref =
        event::makeListener([self, weakHash, name, then](const std::vector<Json>&) {
            const event::ListenerRef me = self->lock();
            if (!me) return;
            // Removal comes before then(), so the same event raised again from inside then() does
            // not run it a second time.
            event::unListen(name, me);
            if (const EventHashPtr held = weakHash.lock()) {
                auto found = held->names.find(name);
                if (found != held->names.end()) {
                    std::erase(found->second, me);
                    if (found->second.empty()) held->names.erase(found);
                }
            }
            then();
        });
    *self = ref;
    // The slot is filled before registration, so an event raised at once finds the listener; with
    // an empty slot the callback would return without running then.
    event::listen(name, ref);
    if (hash) hash->names[name].push_back(ref);
}

// A cached file as the picture to load, or nothing when the cache does not hold it yet. A name the
// cache refuses is no picture: the default.
enum class FileState { none, held, missing };
FileState fileState(const std::string& file) {
    if (file.empty() || !fileManager::safeName(file, "a picture")) return FileState::none;
    const auto found = fileManager::state().hash.find(file);
    return found != fileManager::state().hash.end() && found->second ? FileState::held
                                                                      : FileState::missing;
}

// Shows the entry through show(path), at once or once the file has come.
void applyEntry(const RemoteKind& kind, const EventHashPtr& hash,
                const logic::userdata::MediaFile& entry,
                const std::function<void(const std::string& path)>& show) {
    switch (fileState(entry.file)) {
    case FileState::none:
        show(defaultFor(kind, entry.sex));
        return;
    case FileState::held:
        show(*fileManager::filePath(entry.file));
        return;
    case FileState::missing: {
        // The name is copied because entry refers to storage, such as the cache, that may change
        // before the download ends.
        const std::string file = entry.file;
        // Listening starts before the download is requested, so a completion raised at once is not
        // missed.
        listenOnce(hash, file, [file, show] {
            if (const std::optional<std::string> path = fileManager::filePath(file)) show(*path);
        });
        fileManager::download(globals::state().downloadURL, file, 0, 0);
        return;
    }
    }
}

// Looks the player up, or asks for them and shows the answer when it comes.
void lookUp(const RemoteKind& kind, const EventHashPtr& hash, std::int64_t charId,
            const std::function<void(const std::string& path)>& show, bool ask = true) {
    startBatch();
    const Cache& cache = cacheOf(kind);
    if (const auto found = cache.find(charId); found != cache.end()) {
        applyEntry(kind, hash, found->second, show);
        return;
    }
    // Weak, because the hash holds the listener and the listener holds this closure; a strong
    // reference would close the circle and keep them all alive.
    const std::weak_ptr<EventHash> weakHash = hash;
    // The pointer is used after this call returns, so kind must last as long as the wait, as the
    // two namespace constants do.
    const RemoteKind* of = &kind;
    listenOnce(hash, kind.prefix + std::to_string(charId), [of, weakHash, charId, show] {
        // The event's arguments are not used: the answer is read from the cache, which has to be
        // filled before the event is raised. If the player is still absent, the wait ends without
        // show.
        const Cache& answered = cacheOf(*of);
        const auto found = answered.find(charId);
        if (found == answered.end()) return;
        applyEntry(*of, weakHash.lock(), found->second, show);
    });
    // The id joins the list after the listener is in place. Two loads of the same unknown player
    // each add it, and each has its own listener.
    if (ask) pendingOf(kind).push_back(charId);
}

}  // namespace

void cleanEventHash(EventHash& hash) {
    // The names are moved to a local first, so the loop walks a map nothing else can reach, and
    // the hash is empty and usable again before the first listener is removed.
    const auto names = std::move(hash.names);
    hash.names.clear();
    for (const auto& [name, listeners] : names)
        for (const event::ListenerRef& listener : listeners) event::unListen(name, listener);
}

void lookUpRemote(const RemoteKind& kind, const EventHashPtr& hash, std::int64_t charId,
                  std::function<void(const std::string& path)> show, bool ask) {
    lookUp(kind, hash, charId, show, ask);
}

std::vector<std::int64_t>& RemoteImageList() { return remote().images; }
std::vector<std::int64_t>& RemotePhotoList() { return remote().photos; }
bool remoteBatchRunning() { return remote().timer.has_value(); }

void loadRemoteFile(const RemoteKind& kind, const EventHashPtr& hash, const ImageViewPtr& view,
                    std::int64_t charId, Done done) {
    if (!view) {
        core::print(std::string("load of ") + kind.prefix + ": no view for", charId);
        return;
    }
    const std::weak_ptr<platform::engine::ui::ImageView> weakView = view;
    lookUp(kind, hash, charId, [weakView, done](const std::string& path) {
        const auto shown = weakView.lock();
        if (!shown) return;  // the screen let it go
        shown->loadTexture(path);
        if (done) done();
    });
}

void loadRemoteImage(const EventHashPtr& hash, const ImageViewPtr& view, std::int64_t charId,
                     Done done) {
    loadRemoteFile(kRemoteImage, hash, view, charId, std::move(done));
}

void loadRemotePhoto(const EventHashPtr& hash, const ImageViewPtr& view, std::int64_t charId,
                     Done done) {
    loadRemoteFile(kRemotePhoto, hash, view, charId, std::move(done));
}

void loadMaskFile(const RemoteKind& kind, std::int64_t charId, const EventHashPtr& hash,
                  const NodePtr& parent, Vec2 position, bool isCircle, Size size,
                  std::int64_t sex, Done done, const std::string& maskPath) {
    if (!parent) {
        core::print(std::string("masked load of ") + kind.prefix + ": no parent for", charId);
        return;
    }
    const NodeWeak weakParent = parent;
    const auto show = [weakParent, position, isCircle, size, maskPath,
                       done](const std::string& path) {
        const NodePtr held = weakParent.lock();
        if (!held) return;
        addMaskHead(held, position, isCircle, size, path, maskPath);
        if (done) done();
    };
    // Only this branch uses the sex argument; for other ids, 0 included, the sex comes from the
    // cache entry.
    if (charId < 0) {
        // Computer-played characters are not asked for: the default of the given sex.
        startBatch();
        // The empty file name makes fileState answer none, so show runs within this call: for id
        // -1 and sex 1 it gets kind.male.
        applyEntry(kind, hash, {"", sex}, show);
        return;
    }
    lookUp(kind, hash, charId, show);
}

void loadMaskHead(std::int64_t charId, const EventHashPtr& hash, const NodePtr& parent,
                  Vec2 position, bool isCircle, Size size, std::int64_t sex, Done done,
                  const std::string& maskPath) {
    loadMaskFile(kRemoteImage, charId, hash, parent, position, isCircle, size, sex,
                 std::move(done), maskPath);
}

void loadMaskPhoto(std::int64_t charId, const EventHashPtr& hash, const NodePtr& parent,
                   Vec2 position, bool isCircle, Size size, std::int64_t sex, Done done) {
    loadMaskFile(kRemotePhoto, charId, hash, parent, position, isCircle, size, sex,
                 std::move(done), kPhotoMask);
}

void loadMaskBackground(const std::optional<std::string>& background, const EventHashPtr& hash,
                        const NodePtr& parent, Vec2 position, bool isCircle, Size size, Done done,
                        bool isUrl) {
    if (!parent) {
        core::print("loadMaskBackground: no parent");
        return;
    }
    startBatch();
    const NodeWeak weakParent = parent;
    const auto draw = [weakParent, position, isCircle, size, done](const std::string& path) {
        const NodePtr held = weakParent.lock();
        if (!held) return;
        addMaskHead(held, position, isCircle, size, path, kPhotoMask);
        if (done) done();
    };
    std::string base = globals::state().downloadURL;
    std::string id = background.value_or("");
    if (isUrl && !id.empty()) {
        const std::size_t equals = id.find('=');
        if (equals == std::string::npos) {
            core::print("loadMaskBackground: no \"=\" in the address; the default background");
            id.clear();
        } else {
            // For get?id=a/b.jpg the base becomes get?id= and the id a/b.jpg.
            base = id.substr(0, equals + 1);
            const std::size_t next = id.find('=', equals + 1);
            // The id ends before a second "=", if there is one: in get?id=7=x the signs are at 6
            // and 8, so the count is 8 - 6 - 1 = 1 and the id is 7. Without one, npos takes the
            // rest. An address ending in its first "=" leaves an empty id, which draws the
            // default.
            id = id.substr(equals + 1, next == std::string::npos ? next : next - equals - 1);
        }
    }
    showMediaFile(id, hash, kDefaultBackground, draw, base);
}

void showMediaFile(const std::string& id, const EventHashPtr& hash, const std::string& fallback,
                   const std::function<void(const std::string& path)>& show,
                   const std::string& base) {
    if (id.empty()) {
        show(fallback);
        return;
    }
    std::string local;
    // For a/b.jpg the first pass adds a; the second, with start at 2, adds the separator and b.jpg
    // and ends the loop. On the last piece end is npos, and substr cuts the huge count down to
    // what is left.
    for (std::size_t start = 0;;) {
        const std::size_t end = id.find('/', start);
        if (start > 0) local += deploy::state().splitURLChar;
        local += id.substr(start, end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    switch (fileState(local)) {
    case FileState::none:
        show(fallback);
        return;
    case FileState::held:
        show(*fileManager::filePath(local));
        return;
    case FileState::missing:
        listenOnce(hash, local, [local, show] {
            if (const std::optional<std::string> path = fileManager::filePath(local)) show(*path);
        });
        fileManager::download(base, local, 0, 0);
        return;
    }
}

NodePtr addMaskHead(const NodePtr& parent, Vec2 position, bool isCircle, Size size,
                    const std::string& path, const std::string& maskPath) {
    const auto ring = platform::engine::Sprite::create(kHeadRing);
    const auto picture = platform::engine::Sprite::create(path);
    const auto mask = platform::engine::Sprite::create(maskPath);
    if (!picture) return nullptr;  // printed by the texture cache
    if (!mask) {
        core::print("addMaskHead: no mask", maskPath, "for", path);
        return nullptr;
    }
    const double w = size.width;
    const Size pictureSize = picture->contentSize();
    const Size maskSize = mask->contentSize();
    // One factor for both axes keeps the picture's proportions: a picture 200 by 400 for a width
    // of 100 gets 0.5 and is drawn 200 high. size.height has no part in this. A zero width falls
    // back to 1 instead of dividing by zero.
    const double pictureScale = pictureSize.width > 0 ? w / pictureSize.width : 1;
    picture->setScale(pictureScale);
    picture->setPosition(0, 0);
    mask->setScale(maskSize.width > 0 ? w / maskSize.width : 1);
    // Only the photo mask is moved. With a picture drawn 200 high and a mask 150 high the offset
    // is -(200 - 150) / 2 = -25; equal heights give 0.
    if (maskPath == kPhotoMask)
        mask->setPosition(0, -(pictureSize.height * pictureScale - maskSize.height) / 2);
    else
        mask->setPosition(0, 0);
    const auto clip = platform::engine::ClippingNode::create(mask);
    clip->setAlphaThreshold(kMaskThreshold);
    clip->addChild(picture);
    if (isCircle && ring) {
        const double ringWidth = ring->contentSize().width;
        ring->setScale(ringWidth > 0 ? (w + kRingMargin) / ringWidth : 1);
        ring->setPosition(size.width / 2, size.height / 2);
        clip->addChild(ring);
    }
    clip->setPosition(position);
    if (parent) parent->addChild(clip);
    return clip;
}

void resetRemoteImages() {
    RemoteState& state = remote();
    // The handle is lost when the state is replaced, so the timer has to be stopped first.
    // Listeners already registered are left alone.
    if (state.timer) core::unSchedule(*state.timer);
    state = RemoteState{};
}

TAVO_RESET(resetRemoteImages);

}  // namespace scene::tool
