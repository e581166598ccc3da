// Players' head images and figure photos on screen: a load looks the player's file up in the
// per-run caches of the player state, asks the game server for the players it does not know
// (every id asked within 1/30 s goes out in one call), downloads the file through the media cache
// when it is not on the device, falls back to the default picture of the player's sex when the
// player has none, and tells the screen when the picture is in place. Owns the two pending id
// lists and the batch timer, which starts with the first load and runs for the whole run.
//
// Each screen owns an `EventHash`: the events its waiting loads listen to, with the listeners.
// A listener removes only itself when it fires, and `cleanEventHash` removes exactly the screen's
// own listeners, so one screen's clean-up never cancels another's wait for the same picture.
// Views and parents are held weakly: a late answer fills the cache and touches nothing released.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logic/event.h"
#include "platform/engine/node.h"
#include "platform/engine/widget.h"

namespace scene::tool {

// The events a screen's loads wait for, each with the listeners they registered.
struct EventHash {
    std::map<std::string, std::vector<logic::event::ListenerRef>> names;
};
using eventHash = EventHash;
using EventHashPtr = std::shared_ptr<EventHash>;
// Stops exactly the listeners recorded in hash and empties it.
void cleanEventHash(EventHash& hash);

// The ids waiting for the next batch, in order of request (an id may be there twice).
std::vector<std::int64_t>& RemoteImageList();
std::vector<std::int64_t>& RemotePhotoList();
// Whether the batch timer runs (it starts with the first load).
bool remoteBatchRunning();

inline constexpr const char* kManHead = "role/man_head.png";
inline constexpr const char* kGirlHead = "role/girl_head.png";
inline constexpr const char* kManPhoto = "role/man.png";
inline constexpr const char* kGirlPhoto = "role/girl.png";
inline constexpr const char* kDefaultBackground = "tvUI/bgx.jpg";
inline constexpr const char* kHeadMask = "Image/txzz02.png";
inline constexpr const char* kPhotoMask = "tvUI/photoMask.png";
inline constexpr const char* kHeadRing = "Image/rtq.png";

// What loadRemoteFile and loadMaskFile serve: head images or figure photos.
struct RemoteKind {
    const char* prefix;  // the event prefix and the remote call: "getImageFileList", ...
    const char* male;    // the default pictures
    const char* female;
    bool images;         // the head image cache and list, else the photo ones
};
extern const RemoteKind kRemoteImage;
extern const RemoteKind kRemotePhoto;

using Done = std::function<void()>;
using ImageViewPtr = std::shared_ptr<platform::engine::ui::ImageView>;

// The player's picture onto the view, then done (not called for a view released meanwhile).
void loadRemoteFile(const RemoteKind& kind, const EventHashPtr& hash, const ImageViewPtr& view,
                    std::int64_t charId, Done done);
void loadRemoteImage(const EventHashPtr& hash, const ImageViewPtr& view, std::int64_t charId,
                     Done done = {});
void loadRemotePhoto(const EventHashPtr& hash, const ImageViewPtr& view, std::int64_t charId,
                     Done done = {});

// The path of the player's picture through show: at once when the cache knows the player and
// holds the file, else once the answer or the download comes (the waits recorded in hash). With
// ask false the id is not put in the batch: the caller asks for it itself.
void lookUpRemote(const RemoteKind& kind, const EventHashPtr& hash, std::int64_t charId,
                  std::function<void(const std::string& path)> show, bool ask = true);

// The player's picture cut to the mask, added to parent at position (see addMaskHead); a negative
// id draws the default of sex at once, without asking. done after each drawing.
void loadMaskFile(const RemoteKind& kind, std::int64_t charId, const EventHashPtr& hash,
                  const platform::engine::NodePtr& parent, platform::engine::Vec2 position,
                  bool isCircle, platform::engine::Size size, std::int64_t sex, Done done,
                  const std::string& maskPath);
void loadMaskHead(std::int64_t charId, const EventHashPtr& hash,
                  const platform::engine::NodePtr& parent, platform::engine::Vec2 position,
                  bool isCircle, platform::engine::Size size, std::int64_t sex, Done done = {},
                  const std::string& maskPath = kHeadMask);
void loadMaskPhoto(std::int64_t charId, const EventHashPtr& hash,
                   const platform::engine::NodePtr& parent, platform::engine::Vec2 position,
                   bool isCircle, platform::engine::Size size, std::int64_t sex, Done done = {});
// A background by its server file id, or with isUrl by a download address "<base>=<file id>" (the
// base taken up to and including the "="); none or an empty one draws the default background.
void loadMaskBackground(const std::optional<std::string>& background, const EventHashPtr& hash,
                        const platform::engine::NodePtr& parent, platform::engine::Vec2 position,
                        bool isCircle, platform::engine::Size size, Done done = {},
                        bool isUrl = false);

// A media file by its server id ("a/b.jpg"): its local name puts the deploy's separator in place
// of each "/". show(path) gets the cached file at once when the cache holds it, else after its
// download from base (plain-file kind 0, its event listened for in hash); an empty id or a refused
// local name (printed) shows fallback at once.
void showMediaFile(const std::string& id, const EventHashPtr& hash, const std::string& fallback,
                   const std::function<void(const std::string& path)>& show,
                   const std::string& base);

// The picture at path scaled to the width of size and shown through the mask (a clipping node
// with the mask as its stencil), with the ring around it when isCircle; added to parent at
// position and answered. Null, and nothing drawn, when the picture cannot be loaded.
platform::engine::NodePtr addMaskHead(const platform::engine::NodePtr& parent,
                                      platform::engine::Vec2 position, bool isCircle,
                                      platform::engine::Size size, const std::string& path,
                                      const std::string& maskPath = kHeadMask);

// Empties the lists and stops the batch timer (tests).
void resetRemoteImages();

}  // namespace scene::tool
