/*
 * Extends the tool fixture with a media address and the pieces that remote picture tests need.
 * Picture files are built from a size alone and written to the writable folder, and list answers
 * are fed straight to the registered message handlers. Outgoing messages are read back from the
 * fake backend.
 */
#include "toolRemoteFixture.h"

#include "client/globals.h"
#include "handler/file.h"
#include "logic/fileManager.h"
#include "platform/engine/fileutils.h"
#include "platform/host/fake_backend.h"

namespace support {

std::string pngHeader(unsigned width, unsigned height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit lengths keep the zero bytes, which would otherwise end the literal. The chunk
    // length 13 covers two 4-byte sizes and the 5 bytes after them.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Sizes go out highest byte first: a width of 300 becomes 0, 0, 1, 44.
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

void RemoteFixture::SetUp() {
    ToolFixture::SetUp();
    globals::state().downloadURL = "http://media/";
}

std::shared_ptr<platform::engine::ui::ImageView> RemoteFixture::view() {
    return platform::engine::ui::ImageView::create("old.png");
}

scene::tool::EventHashPtr RemoteFixture::hash() { return std::make_shared<scene::tool::EventHash>(); }

void RemoteFixture::reply(const std::string& message, const Json& list) {
    // Runs the handlers registered under this name; a name that matches none does nothing, without
    // an error.
    for (const auto& entry : handler::file::exports())
        if (entry.name == message) entry.function({list});
}

Json RemoteFixture::entry(std::int64_t charId, const Json& file, int sex) {
    return {{"charId", charId}, {"file", file}, {"sex", sex}};
}

std::vector<std::string> RemoteFixture::sent() {
    std::vector<std::string> texts;
    for (const auto& message : platform::host::fakeBackend().sent) texts.push_back(message.text);
    return texts;
}

void RemoteFixture::writePicture(const std::string& name, unsigned width, unsigned height) {
    platform::engine::writeFile(writable + name, pngHeader(width, height));
}

void RemoteFixture::cached(const std::string& name, unsigned width, unsigned height) {
    writePicture(name, width, height);
    // The name must match the file just written, as the hash is keyed by it.
    logic::fileManager::state().hash[name] = true;
}

// Gives the first child, or null when there is no sprite or it has no children.
platform::engine::NodePtr RemoteFixture::pictureOf(const platform::engine::NodePtr& masked) {
    return masked && !masked->children().empty() ? masked->children().front() : nullptr;
}

}  // namespace support
