// The engine's pictures: the texture cache, which answers a picture's texture and size, and the
// sprite frame cache, which keeps the frame lists of sprite sheets by file. Nothing is decoded: a
// packaged resource is present (the images of res/ do not exist), sized by res/images.manifest.json
// or 100 x 100; a file under the writable folder (a downloaded picture) is present only when it
// exists and starts like a PNG or a JPEG, and is sized from its header. Textures are shared: a node
// that shows one holds it, and removeUnusedTextures drops those that only the cache holds.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"

namespace platform::engine {

struct Texture {
    std::string key;   // the full path it is cached under
    std::string path;  // as it was asked for
    Size size;
    // Sampled without smoothing, so hard edges stay hard.
    bool aliased = false;
};

// The width and height a PNG or JPEG file's first bytes give, or nothing when they are not such a
// header (or are cut short).
std::optional<Size> imageHeaderSize(std::string_view bytes);

class TextureCache {
public:
    // The texture of a picture, or null (printed) when it cannot be loaded: a resource marked
    // missing or with an unsafe path, a writable-folder file that is absent or not a PNG or JPEG,
    // a path anywhere else. A path under the writable folder passes its confinement check first.
    TexturePtr addImage(const std::string& path);
    // The cached texture, without loading; null when not cached.
    TexturePtr textureForKey(const std::string& path) const;
    // Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    // By the full path it is cached under (the path it was asked for is also taken).
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }
    // The full path a picture is cached under, or nothing when the path is refused. A resource
    // name's answer is remembered, so that a sprite taking a cached texture touches no file; an
    // installed update, which can put a newer file in front of it, forgets them.
    std::optional<std::string> keyFor(const std::string& path) const;
    void forgetResolvedNames();

    // The size widgets take for a picture: its texture's, 0 x 0 when it cannot be loaded.
    Size imageSize(const std::string& path);

    // Test hooks: a resource that is treated as absent.
    void markMissing(const std::string& relativePath);
    // Back to an empty cache, nothing marked missing, the manifest read again.
    void reset();

private:
    struct Manifest {
        std::string root;  // the resource folder it was read from
        bool read = false;
        std::map<std::string, Size, std::less<>> sizes;
    };
    const Manifest& manifest();
    TexturePtr load(const std::string& path, const std::string& key);
    std::optional<std::string> resolve(const std::string& path) const;

    // Resource names as asked for, with their keys, for the resource and writable folders named.
    struct Resolved {
        std::string resourceRoot, writablePath;
        std::map<std::string, std::optional<std::string>, std::less<>> keys;
    };

    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::set<std::string, std::less<>> missing_;
    Manifest manifest_;
    mutable Resolved resolved_;
};

TextureCache& textureCache();

// The frame lists of sprite sheets, by the file that describes them.
class SpriteFrameCache {
public:
    // Adds (or replaces) the frames of a sheet's file.
    void addSpriteFrames(const std::string& file, std::vector<std::string> frameNames = {});
    void removeSpriteFramesFromFile(const std::string& file);
    bool isFileLoaded(const std::string& file) const;
    // The frames of a file, empty when it is not loaded.
    std::vector<std::string> framesOf(const std::string& file) const;
    // Whether a loaded file has a frame of that name.
    bool hasFrame(const std::string& frameName) const;
    std::size_t fileCount() const { return files_.size(); }
    void reset() { files_.clear(); }

private:
    std::map<std::string, std::vector<std::string>, std::less<>> files_;
};

SpriteFrameCache& spriteFrameCache();

}  // namespace platform::engine
