/*
 * Turns picture paths into shared textures that carry a key, the path asked for and a size, and
 * records which frame names belong to which sprite frame file. addImage maps the path to a key,
 * returns the texture held under it, or calls load and stores the result. Pictures below the
 * writable folder are sized from the first bytes of the file; others take their size from the
 * manifest, or a default square. Resolved names depend on both root folders and the manifest on
 * the resource root, so each is rebuilt when its folder changes.
 */
#include "platform/engine/texture.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/json.h"

namespace platform::engine {
namespace {

constexpr double kDefaultImageSide = 100;
// A JPEG's size stands after its leading segments (EXIF and the like, each under 64 KiB); a
// picture whose size is not within this many first bytes is refused rather than read whole.
constexpr std::size_t kHeaderBytes = 1 << 20;

// The caller checks that count bytes exist from at, and count is at most 4 to fit the result. The
// bytes 01 2C give 1 * 256 + 44 = 300. The cast to unsigned char keeps bytes from 0x80 up from
// being sign-extended over the higher bits.
unsigned bigEndian(std::string_view bytes, std::size_t at, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::optional<Size> pngSize(std::string_view bytes) {
    // The signature, then the first chunk, which must be the header: length, "IHDR", width, height.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    // Eight signature bytes, four of length and four of type put the width at 16 and the height at
    // 20, so the 24-byte check covers both.
    const unsigned width = bigEndian(bytes, 16, 4), height = bigEndian(bytes, 20, 4);
    // PNG limits each side to 1 through 2^31 - 1.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return std::nullopt;
    return Size{static_cast<double>(width), static_cast<double>(height)};
}

bool isFrameHeader(unsigned char marker) {
    // Start-of-frame markers C0..CF, except the table and arithmetic-coding markers among them.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<Size> jpegSize(std::string_view bytes) {
    // Skips the FF D8 that imageHeaderSize has already matched.
    std::size_t at = 2;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xff) return std::nullopt;
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xff) ++at;  // fill
        if (at >= bytes.size()) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at++]);
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length
        // The picture's data or its end came before any frame header.
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;
        if (at + 2 > bytes.size()) return std::nullopt;
        // The length counts its own two bytes, so a value below 2 is malformed.
        const unsigned length = bigEndian(bytes, at, 2);
        if (length < 2) return std::nullopt;
        if (isFrameHeader(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 7 > bytes.size()) return std::nullopt;
            // Two length bytes and one precision byte come first, and height stands before width,
            // the reverse of PNG.
            const unsigned height = bigEndian(bytes, at + 3, 2);
            const unsigned width = bigEndian(bytes, at + 5, 2);
            if (width == 0 || height == 0) return std::nullopt;
            return Size{static_cast<double>(width), static_cast<double>(height)};
        }
        // at still points to the length field, so this lands on the next marker. After FF D8 FF E0
        // 00 10, at is 4 and the length 16, so the next marker is looked for at 20. A segment
        // reaching past the bytes read ends the loop without a size.
        at += length;
    }
    return std::nullopt;
}

// A file shorter than the buffer is cut to the count really read. One that cannot be opened gives
// an empty string, which imageHeaderSize then refuses.
std::string readHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(kHeaderBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// The part of a path below a folder, without leading slashes ("folder//a.png" is "a.png"); nothing
// when the path is not below it.
std::optional<std::string> below(const std::string& path, const std::string& folder) {
    // compare gives nonzero when the prefix differs. A path equal to the folder counts as not
    // below it.
    if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder))
        return std::nullopt;
    std::size_t start = folder.size();
    while (start < path.size() && path[start] == '/') ++start;
    return path.substr(start);
}

}  // namespace

std::optional<Size> imageHeaderSize(std::string_view bytes) {
    static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return pngSize(bytes);
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
        static_cast<unsigned char>(bytes[1]) == 0xd8)
        return jpegSize(bytes);
    return std::nullopt;
}

// ---- Texture cache -------------------------------------------------------------------------------

TextureCache& textureCache() {
    static TextureCache cache;
    return cache;
}

const TextureCache::Manifest& TextureCache::manifest() {
    const std::string root = resourceRoot();
    if (manifest_.read && manifest_.root == root) return manifest_;
    // Marked as read before the file is opened, so a missing or refused manifest leaves an empty
    // table and is not tried again on each picture.
    manifest_ = Manifest{root, true, {}};
    const std::optional<std::string> text = readFile(root + "images.manifest.json");
    if (!text) return manifest_;
    std::string error;
    const std::optional<Json> document = readJson(*text, error);
    const Json* images = document && document->is_object() && document->contains("images")
                             ? &(*document)["images"]
                             : nullptr;
    if (!images || !images->is_object()) {
        writeLine("images.manifest.json refused: " +
                  (error.empty() ? std::string("no \"images\" object") : error));
        return manifest_;
    }
    for (const auto& [name, size] : images->items()) {
        // The order matters: the array and its length are checked before its elements are touched.
        const bool valid = size.is_array() && size.size() == 2 && size[0].is_number() &&
                           size[1].is_number() && size[0].get<double>() > 0 &&
                           size[1].get<double>() > 0;
        if (!valid) {
            writeLine("images.manifest.json: the size of " + name +
                      " is not two positive numbers; it gets the default size");
            continue;
        }
        manifest_.sizes[name] = Size{size[0].get<double>(), size[1].get<double>()};
    }
    return manifest_;
}

std::optional<std::string> TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return std::nullopt;
    const std::string& writable = writablePath();
    // A downloaded file's confinement is checked at every use: a link can take its place later.
    if (const auto inWritable = below(path, writable)) return confinedWritablePath(*inWritable);
    const std::string& root = resourceRoot();
    // The remembered names hold for one pair of folders; when either changes they are all dropped.
    if (resolved_.resourceRoot != root || resolved_.writablePath != writable)
        resolved_ = Resolved{root, writable, {}};
    if (const auto found = resolved_.keys.find(path); found != resolved_.keys.end())
        return found->second;
    // Refusals are remembered too, as an empty optional, so a bad path is resolved once.
    return resolved_.keys.emplace(path, resolve(path)).first->second;
}

// Needed when files appear or move under unchanged folders, since a remembered name is not looked
// up again. Textures already held stay.
void TextureCache::forgetResolvedNames() { resolved_ = Resolved{}; }

std::optional<std::string> TextureCache::resolve(const std::string& path) const {
    std::string relative = path;
    // Stripping the root makes the full path and the relative one resolve to the same key.
    if (const auto inResources = below(path, resourceRoot())) relative = *inResources;
    if (!isSafeRelativePath(relative)) return std::nullopt;
    // A name that is not found still gets a key, below the resource root, so load can give it a
    // size from the manifest or the default.
    return fullPathForFilename(relative).value_or(resourceRoot() + relative);
}

TexturePtr TextureCache::addImage(const std::string& path) {
    const std::optional<std::string> key = keyFor(path);
    if (!key) {
        writeLine("addImage: refused the path \"" + path + "\"");
        return nullptr;
    }
    if (auto found = textures_.find(*key); found != textures_.end()) return found->second;
    TexturePtr texture = load(path, *key);
    // Failures are not stored, so a picture that arrives later can be loaded by the next call.
    if (texture) textures_[*key] = texture;
    return texture;
}

TexturePtr TextureCache::load(const std::string& path, const std::string& key) {
    if (below(path, writablePath())) {
        if (!isFileExist(key)) {
            writeLine("addImage: no picture at " + key);
            return nullptr;
        }
        const std::optional<Size> size = imageHeaderSize(readHead(key));
        if (!size) {
            writeLine("addImage: " + key + " is not a PNG or JPEG picture");
            return nullptr;
        }
        return std::make_shared<Texture>(Texture{key, path, *size, false});
    }
    std::string relative = path;
    if (const auto inResources = below(path, resourceRoot())) relative = *inResources;
    // missing_ holds relative names, which is why the root is stripped first.
    if (missing_.contains(relative)) {
        writeLine("addImage: no picture at " + relative);
        return nullptr;
    }
    const Manifest& sizes = manifest();
    const auto listed = sizes.sizes.find(relative);
    const Size size = listed != sizes.sizes.end() ? listed->second
                                                  : Size{kDefaultImageSide, kDefaultImageSide};
    return std::make_shared<Texture>(Texture{key, path, size, false});
}

// Takes either a key or a path: the text is tried as a key first, then resolved. It never loads a
// picture.
TexturePtr TextureCache::textureForKey(const std::string& path) const {
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;
    const std::optional<std::string> key = keyFor(path);
    if (!key) return nullptr;
    found = textures_.find(*key);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 means that the cache's own pointer is the last one.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path) > 0) return;
    if (const std::optional<std::string> key = keyFor(path)) textures_.erase(*key);
}

void TextureCache::removeAllTextures() { textures_.clear(); }

Size TextureCache::imageSize(const std::string& path) {
    const TexturePtr texture = addImage(path);
    return texture ? texture->size : Size{};
}

void TextureCache::markMissing(const std::string& relativePath) {
    missing_.insert(relativePath);
    // Dropping the held texture makes the next addImage reach load, which refuses the name. Nodes
    // already showing the texture keep it through their own pointer.
    if (const std::optional<std::string> key = keyFor(relativePath)) textures_.erase(*key);
}

void TextureCache::reset() {
    textures_.clear();
    resolved_ = Resolved{};
    missing_.clear();
    manifest_ = Manifest{};
}

// ---- Sprite frame cache --------------------------------------------------------------------------

SpriteFrameCache& spriteFrameCache() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrames(const std::string& file,
                                       std::vector<std::string> frameNames) {
    // Adding a file again replaces its list instead of extending it.
    files_[file] = std::move(frameNames);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& file) { files_.erase(file); }

bool SpriteFrameCache::isFileLoaded(const std::string& file) const {
    return files_.contains(file);
}

std::vector<std::string> SpriteFrameCache::framesOf(const std::string& file) const {
    auto found = files_.find(file);
    return found == files_.end() ? std::vector<std::string>{} : found->second;
}

// Searches the lists of all files, so a name listed by two files is still found after one of them
// is removed.
bool SpriteFrameCache::hasFrame(const std::string& frameName) const {
    for (const auto& [file, frames] : files_) {
        if (std::find(frames.begin(), frames.end(), frameName) != frames.end()) return true;
    }
    return false;
}

}  // namespace platform::engine
