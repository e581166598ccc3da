/*
 * Loads pictures through the shared texture cache and checks the size, the identity and the
 * lifetime of what comes back. Files in the writable folder are built here byte by byte and sized
 * from their headers, while packaged resources take their size from a manifest or a default. A
 * refused picture gives null and prints a line, so most load tests pair the returned pointer with
 * the captured output. The cache, the sprite frame cache and the resource root are reached through
 * global functions, so the tests share them and lean on the fixture for a known start. The cache
 * tests then follow one texture through lookup, removal and reload.
 */
#include "platform/engine/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widget.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::engine;

// Three names for the same fixture, so that results are grouped by subject while the setup stays
// in one place.
class texture_load : public support::FreshPlatform {};
class texture_cache : public support::FreshPlatform {};
class texture_frames : public support::FreshPlatform {};

// Gives the first 29 bytes of a PNG: 8 of signature, 4 of chunk length, 4 of chunk type and 13 of
// IHDR data. The chunk's checksum and the pixels are left out, so this is enough to read a size
// from and not enough to draw.
std::string pngHeader(unsigned width, unsigned height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length is needed because the bytes begin with zeros: built from a plain C
    // string, this would be empty. The value 0x0d is 13, the size of the IHDR data.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (unsigned value : {width, height}) {
        // PNG numbers are big-endian, so the highest byte goes first: 37 becomes 0, 0, 0, 37.
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    }
    // Depth, colour type, compression, filter, interlace.
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

// Start of image, an APP0 segment, a quantisation table, then the frame header.
std::string jpegHeader(unsigned width, unsigned height) {
    std::string bytes = "\xff\xd8";
    // A segment's length counts its own two bytes but not the marker: 0x10 is 16, and with the 2
    // marker bytes that makes the 18 given here.
    bytes += std::string("\xff\xe0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);
    bytes += std::string("\xff\xdb\x00\x04\x00\x00", 6);
    // The frame header's length 0x11 is 17: 2 for the length itself, 1 for the sample depth, 4 for
    // the two sizes and the 10 filler bytes added last.
    bytes += std::string("\xff\xc0\x00\x11\x08", 5);
    // JPEG stores the height before the width, each in two big-endian bytes: 480 is written as
    // 0x01 0xe0 and 640 as 0x02 0x80. Swapping the pairs would turn the picture on its side.
    bytes += static_cast<char>(height >> 8);
    bytes += static_cast<char>(height & 0xff);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(width & 0xff);
    bytes += std::string(10, '\x01');
    return bytes;
}

TEST_F(texture_load, writableFilesAreSizedFromTheirHeaderAndAnythingElseIsNull) {
    struct Case {
        const char* file;
        std::string bytes;
        bool loads;
        Size size;
    };
    // The cut files stop just before their size is complete. 19 bytes of PNG are 16 up to the end
    // of the chunk type and 3 of the width's 4; 30 bytes of JPEG end inside the frame header,
    // after its length. A zero width counts as no picture, even in a well-formed header.
    const Case cases[] = {
        {"photo.png", pngHeader(37, 21) + "rest of the picture", true, {37, 21}},
        {"photo.jpg", jpegHeader(640, 480) + "scan data", true, {640, 480}},
        {"x.png", "just some text, not a picture", false, {}},
        {"cut.png", pngHeader(37, 21).substr(0, 19), false, {}},
        {"zero.png", pngHeader(0, 21), false, {}},
        {"cut.jpg", jpegHeader(640, 480).substr(0, 30), false, {}},
        {"empty.png", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(writeFile(writable + c.file, c.bytes));
        // A new capture for each case, so a message from one file cannot satisfy the check for the
        // next.
        CapturedLines printed;
        const TexturePtr texture = textureCache().addImage(writable + c.file);
        // Compared as two booleans, and asserted, because the branch below reads through the
        // pointer when a load is expected.
        ASSERT_EQ(texture != nullptr, c.loads);
        if (c.loads) {
            EXPECT_EQ(texture->size.width, c.size.width);
            EXPECT_EQ(texture->size.height, c.size.height);
            EXPECT_TRUE(printed.lines().empty());
        } else {
            EXPECT_TRUE(printed.contains("is not a PNG or JPEG picture"));
            // A sprite does not come into being without its picture: the null passes through to
            // whoever asked for the sprite.
            EXPECT_EQ(Sprite::create(writable + c.file), nullptr);
        }
    }
}

TEST_F(texture_load, aMissingWritableFileIsNullAndLoadsOnceItArrives) {
    CapturedLines printed;
    EXPECT_EQ(textureCache().addImage(writable + "later.png"), nullptr);
    EXPECT_TRUE(printed.contains("no picture at"));
    // The failure is not remembered: the download may still come.
    ASSERT_TRUE(writeFile(writable + "later.png", pngHeader(5, 6)));
    const TexturePtr texture = textureCache().addImage(writable + "later.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->size.width, 5);
}

// Both spellings have to end in one cache entry. The comparison is between pointers, so an equal
// texture loaded a second time would fail it.
TEST_F(texture_load, aDoubleSlashAfterTheWritableFolderNamesTheSameFile) {
    ASSERT_TRUE(writeFile(writable + "head.png", pngHeader(8, 8)));
    const TexturePtr plain = textureCache().addImage(writable + "head.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(textureCache().addImage(writable + "/head.png"), plain);
}

TEST_F(texture_load, pathsThatLeaveTheirFolderAreRefused) {
    // This file exists and has a good header, so a null for it can only come from where it lies,
    // not from what it holds.
    ASSERT_TRUE(writeFile(writable + "../outside.png", pngHeader(4, 4)));
    // The link's own path stays inside the writable folder while its target does not, so comparing
    // the text of the path alone would let it through.
    std::filesystem::create_directory_symlink("/etc", writable + "linked");
    const std::vector<std::string> paths = {
        writable + "../outside.png", writable + "linked/passwd", "/etc/passwd",
        "../res/role/man.png", "Image/..\\x.png", "",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CapturedLines printed;
        EXPECT_EQ(textureCache().addImage(path), nullptr);
        // A refusal has to say something, or a wrong path in the game's data would look like an
        // empty picture with no trace.
        EXPECT_FALSE(printed.lines().empty());
    }
    // A refused path leaves no entry behind, not even an empty one.
    EXPECT_EQ(textureCache().size(), 0u);
    std::filesystem::remove(writable + "../outside.png");
}

TEST_F(texture_load, resourcesTakeTheManifestSizeOrTheDefaultUnlessMarkedMissing) {
    const TexturePtr head = textureCache().addImage("role/man_head.png");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->size.width, 120);
    EXPECT_EQ(head->size.height, 120);
    const TexturePtr other = textureCache().addImage("tvUI/anything.png");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->size.width, 100);
    EXPECT_EQ(other->size.height, 100);
    // The full path of a resource names the same texture.
    EXPECT_EQ(textureCache().addImage(resourceRoot() + "role/man_head.png"), head);

    // From here on the name counts as absent: a load gives null and names the file in its message,
    // and the size query below answers 0 instead of the default 100.
    textureCache().markMissing("tvUI/gone.png");
    CapturedLines printed;
    EXPECT_EQ(textureCache().addImage("tvUI/gone.png"), nullptr);
    EXPECT_TRUE(printed.contains("tvUI/gone.png"));
    EXPECT_EQ(ui::imageSize("tvUI/gone.png").width, 0);
    EXPECT_EQ(ui::imageSize("role/man.png").height, 480);
}

TEST_F(texture_load, aBrokenManifestEntryOrFileFallsBackToTheDefaultSize) {
    struct Case {
        const char* manifest;
        const char* message;
        double width;
    };
    // The first row is the control, with a good entry and no message. A bad entry spoils that
    // entry alone, while images of the wrong type or text that is cut short refuse the whole
    // manifest. In the four bad rows a.png still loads, at the default width of 100.
    const Case cases[] = {
        {R"({"images": {"a.png": [30, 40]}})", nullptr, 30},
        {R"({"images": {"a.png": [30]}})", "is not two positive numbers", 100},
        {R"({"images": {"a.png": [-3, 4]}})", "is not two positive numbers", 100},
        {R"({"images": [1, 2]})", "images.manifest.json refused", 100},
        {R"({"images": {"a.png": )", "images.manifest.json refused", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        const std::string root = support::makeTempFolder("resources");
        ASSERT_TRUE(writeFile(root + "images.manifest.json", c.manifest));
        setResourceRoot(root);
        // The reset drops what the previous case left in the cache, so that a.png is sized from
        // the manifest just written.
        textureCache().reset();
        // The capture starts after the reset, so the complaint has to come while the picture is
        // being loaded.
        CapturedLines printed;
        const TexturePtr texture = textureCache().addImage("a.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->size.width, c.width);
        // A null message stands for a load that must print nothing at all.
        if (c.message) EXPECT_TRUE(printed.contains(c.message));
        else EXPECT_TRUE(printed.lines().empty());
    }
}

TEST_F(texture_cache, removeUnusedTexturesKeepsWhatNodesShow) {
    SpritePtr sprite = Sprite::create("a.png");
    auto image = ui::ImageView::create("b.png");
    // The returned pointer is dropped at once, so the cache is left as the one holder of c.png.
    // That is what makes it unused.
    textureCache().addImage("c.png");
    ASSERT_EQ(textureCache().size(), 3u);

    textureCache().removeUnusedTextures();
    EXPECT_NE(textureCache().textureForKey("a.png"), nullptr);
    EXPECT_NE(textureCache().textureForKey("b.png"), nullptr);
    EXPECT_EQ(textureCache().textureForKey("c.png"), nullptr);

    // The two holders let go in different ways: the sprite is destroyed, while the image view
    // lives on and changes its picture.
    sprite.reset();
    image->loadTexture("");
    textureCache().removeUnusedTextures();
    EXPECT_EQ(textureCache().size(), 0u);
}

TEST_F(texture_cache, removalByFullPathLeavesTheShownTextureWithItsNode) {
    SpritePtr sprite = Sprite::create("Anim/hero/hero0.png");
    ASSERT_NE(sprite, nullptr);
    const std::string fullPath = resourceRoot() + "Anim/hero/hero0.png";
    ASSERT_NE(textureCache().textureForKey(fullPath), nullptr);
    // Removal takes the entry out of the cache but does not destroy the texture: the sprite shares
    // ownership and still shows it, as the next checks prove.
    textureCache().removeTextureForKey(fullPath);
    EXPECT_EQ(textureCache().textureForKey(fullPath), nullptr);
    EXPECT_EQ(textureCache().size(), 0u);
    ASSERT_NE(sprite->spriteTexture(), nullptr);
    EXPECT_EQ(sprite->spriteTexture()->size.width, 100);
    // Loading again makes a new cache entry.
    EXPECT_NE(textureCache().addImage("Anim/hero/hero0.png"), sprite->spriteTexture());
}

// A resource name is looked up on disk once; a sprite taking its cached texture again asks the file
// system nothing. An installed update puts its own copy in front only once the names are forgotten.
TEST_F(texture_cache, aResourceNameIsResolvedOnceUntilAnUpdateIsInstalled) {
    const std::string packaged = *textureCache().keyFor("role/man_head.png");
    EXPECT_EQ(packaged, resourceRoot() + "role/man_head.png");
    auto sprite = Sprite::create("role/man_head.png");
    // The count is taken after the first sprite exists, so the one real lookup lies before it and
    // any later question to the disk shows as a difference.
    const std::uint64_t before = fileSystemQuestions();
    sprite->setTexture("role/man_head.png");
    Sprite::create("role/man_head.png");
    EXPECT_EQ(fileSystemQuestions(), before);

    const std::string update = writablePath() + "update/role/";
    std::filesystem::create_directories(update);
    ASSERT_TRUE(writeFile(update + "man_head.png", pngHeader(64, 64)));
    // The update is already on disk, yet the remembered answer stands. Code that installs an
    // update must therefore call forgetResolvedNames before the new pictures can be seen.
    EXPECT_EQ(*textureCache().keyFor("role/man_head.png"), packaged);
    textureCache().forgetResolvedNames();
    EXPECT_EQ(*textureCache().keyFor("role/man_head.png"), update + "man_head.png");
    // Another resource folder is another set of answers.
    std::filesystem::remove(update + "man_head.png");
    const std::string other = writablePath() + "other/";
    setResourceRoot(other);
    // The changed root is enough here, with no call to forget names. The key is still given
    // although nothing was written to that folder.
    EXPECT_EQ(*textureCache().keyFor("role/man_head.png"), other + "role/man_head.png");
    setResourceRoot(TAVO_SOURCE_DIR "/res");
}

// Frames are looked up by their own name but owned by the sheet file that brought them, so
// unloading one sheet takes its frames and leaves those of the other.
TEST_F(texture_frames, framesAreKeptByTheirSheetsFile) {
    SpriteFrameCache& frames = spriteFrameCache();
    frames.addSpriteFrames("Anim/hero/hero0.plist", {"hero_arm.png", "hero_leg.png"});
    frames.addSpriteFrames("Anim/hero/hero1.plist", {"hero_cape.png"});
    EXPECT_TRUE(frames.isFileLoaded("Anim/hero/hero0.plist"));
    EXPECT_TRUE(frames.hasFrame("hero_cape.png"));
    frames.removeSpriteFramesFromFile("Anim/hero/hero1.plist");
    EXPECT_FALSE(frames.isFileLoaded("Anim/hero/hero1.plist"));
    EXPECT_FALSE(frames.hasFrame("hero_cape.png"));
    // The names come back in the order they were added; a sheet that is not loaded gives an empty
    // list.
    EXPECT_EQ(frames.framesOf("Anim/hero/hero0.plist"),
              (std::vector<std::string>{"hero_arm.png", "hero_leg.png"}));
    EXPECT_TRUE(frames.framesOf("Anim/hero/hero1.plist").empty());
}

}  // namespace
