// Players' head images and photos onto views and masked sprites.
#include <gtest/gtest.h>

#include "globals.h"
#include "handler/file.h"
#include "logic/fileManager.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/fileutils.h"
#include "scene/tool_remote.h"
#include "toolFixture.h"

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
namespace fm = logic::fileManager;
using logic::userdata::data;
using platform::engine::Node;
using platform::engine::NodePtr;

namespace {

// Makes the start of a PNG up to the end of the IHDR fields, 29 bytes in all. That is enough to
// read a size from, but there is no checksum and no pixel data, so it cannot be drawn.
std::string pngHeader(unsigned width, unsigned height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length of 4 is needed because a plain C string would end at the first zero
    // byte. The stored length is 13: two sizes of 4 bytes and the 5 bytes added last.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores numbers with the highest byte first, so a width of 200 becomes 00 00 00 c8.
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

// Plays the server and the file store for the loaders: a test asks for a picture, moves time on
// with advance(), reads what was sent and answers through reply().
class tool_remote : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // A file id without an address of its own is fetched from this base, which the download
        // checks expect back.
        globals::state().downloadURL = "http://media/";
    }
    // The starting picture serves as a marker: a view that still shows old.png has not been
    // touched.
    std::shared_ptr<ui::ImageView> view() { return ui::ImageView::create("old.png"); }
    // Each call makes a new record of listeners, so views loaded with hash() do not share one.
    // Tests that clean up keep theirs in a variable.
    tool::EventHashPtr hash() { return std::make_shared<tool::EventHash>(); }
    // Runs the exported handler of that name directly, with the list as its one argument. A name
    // that matches no export does nothing, so a misspelt message shows up only as a failed check
    // later.
    void reply(const std::string& message, const Json& list) {
        for (const auto& entry : handler::file::exports())
            if (entry.name == message) entry.function({list});
    }
    static Json entry(std::int64_t charId, const Json& file, int sex) {
        return {{"charId", charId}, {"file", file}, {"sex", sex}};
    }
    // The backend's messages pile up over a test, so the expected counts include the earlier
    // requests.
    std::vector<std::string> sent() const {
        std::vector<std::string> texts;
        for (const auto& message : platform::host::fakeBackend().sent) texts.push_back(message.text);
        return texts;
    }
    // A picture of the given size in the media cache's folder, marked as held.
    void cached(const std::string& name, unsigned width, unsigned height) {
        platform::engine::writeFile(writable + name, pngHeader(width, height));
        // The key is the name relative to the folder, while the file itself is written under
        // writable.
        fm::state().hash[name] = true;
    }
    // The picture is the first child of a masked node and a ring, if there is one, comes after it.
    // A null or childless node gives null.
    static NodePtr pictureOf(const NodePtr& masked) {
        return masked && !masked->children().empty() ? masked->children().front() : nullptr;
    }
};

// A request is not sent at once: the ids collect in a list that the next tick sends as one call
// and empties. Duplicates are kept, so two views waiting for 7 send [[7,7]], while a single entry
// in the answer serves both.
TEST_F(tool_remote, oneRequestPerTickForEveryViewWaiting) {
    const auto first = view();
    const auto second = view();
    int done = 0;
    tool::loadRemoteImage(hash(), first, 7, [&done] { ++done; });
    tool::loadRemoteImage(hash(), second, 7, [&done] { ++done; });
    EXPECT_EQ(tool::RemoteImageList(), (std::vector<std::int64_t>{7, 7}));
    EXPECT_TRUE(sent().empty());
    advance(0.05);
    EXPECT_EQ(sent(),
              std::vector<std::string>{R"({"functionName":"getImageFileList","parameters":[[7,7]]})"});
    EXPECT_TRUE(tool::RemoteImageList().empty());
    advance(0.2);
    EXPECT_EQ(sent().size(), 1u);  // nothing waits: nothing sent
    reply("onGetImageFileList", Json::array({entry(7, "", 1)}));
    EXPECT_EQ(first->texture(), tool::kManHead);
    EXPECT_EQ(second->texture(), tool::kManHead);
    EXPECT_EQ(done, 2);

    // both lists in one tick: two calls
    tool::loadRemoteImage(hash(), view(), 8);
    tool::loadRemotePhoto(hash(), view(), 8);
    advance(0.05);
    // The first call is still in the record, so the two new ones are at 1 and 2. The check is an
    // ASSERT because those positions are read next.
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent()[1], R"({"functionName":"getImageFileList","parameters":[[8]]})");
    EXPECT_EQ(sent()[2], R"({"functionName":"getPhotoFileList","parameters":[[8]]})");
    EXPECT_TRUE(tool::remoteBatchRunning());
}

// An empty file name in the cache means the player is known to have no picture, so the default
// appears without asking. For photos a sex of 0 gets the same default as 2.
TEST_F(tool_remote, noPictureShowsTheDefaultOfTheSex) {
    struct Case {
        bool photo;
        int sex;
        const char* picture;
    };
    const Case cases[] = {{false, 1, "role/man_head.png"},
                          {false, 2, "role/girl_head.png"},
                          {true, 1, "role/man.png"},
                          {true, 2, "role/girl.png"},
                          {true, 0, "role/girl.png"}};
    for (const Case& c : cases) {
        const auto shown = view();
        auto& cache = c.photo ? data().CharIdToPhotoFile : data().CharIdToImageFile;
        // The ids follow the sex, 40 to 42, and heads and photos have separate caches, so no case
        // reads another's entry.
        cache[40 + c.sex] = {"", c.sex};
        if (c.photo)
            tool::loadRemotePhoto(hash(), shown, 40 + c.sex);
        else
            tool::loadRemoteImage(hash(), shown, 40 + c.sex);
        EXPECT_EQ(shown->texture(), c.picture) << c.photo << " " << c.sex;
    }
}

// Covers the two outcomes for a player whose file name is already cached. A held file is shown and
// its callback run within the call, with no request; a file not held goes straight to download.
TEST_F(tool_remote, aHeldFileShowsAtOnceAndAMissingOneIsDownloadedOnce) {
    data().CharIdToImageFile[5] = {"ab/five.png", 1};
    cached("ab/five.png", 64, 64);
    const auto shown = view();
    bool done = false;
    tool::loadRemoteImage(hash(), shown, 5, [&done] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(shown->texture(), writable + "ab/five.png");
    advance(0.1);
    EXPECT_TRUE(sent().empty());

    data().CharIdToImageFile[6] = {"ab/six.png", 1};
    const auto first = view();
    const auto second = view();
    int arrived = 0;
    tool::loadRemoteImage(hash(), first, 6, [&arrived] { ++arrived; });
    // The second view joins the download already under way, so one entry is recorded while both
    // callbacks wait for it.
    tool::loadRemoteImage(hash(), second, 6, [&arrived] { ++arrived; });
    ASSERT_EQ(host().downloads.size(), 1u);
    EXPECT_EQ(host().downloads[0].base, "http://media/");
    EXPECT_EQ(host().downloads[0].path, "ab/six.png");
    EXPECT_EQ(host().downloads[0].type, 0);
    EXPECT_EQ(host().downloads[0].index, 0);
    EXPECT_EQ(first->texture(), "old.png");
    // The file has to be in place before onDownload() reports it, since the listeners show it from
    // that path.
    platform::engine::writeFile(writable + "ab/six.png", pngHeader(64, 64));
    fm::onDownload(0, "ab/six.png", 0, 100);
    EXPECT_EQ(first->texture(), writable + "ab/six.png");
    EXPECT_EQ(second->texture(), writable + "ab/six.png");
    EXPECT_EQ(arrived, 2);
}

// For the negative id, loadMaskHead() puts up a default head at once and sends nothing.
// loadRemoteImage() on a plain view does send a request for the same id.
TEST_F(tool_remote, computerPlayers) {
    const NodePtr parent = Node::create();
    bool done = false;
    tool::loadMaskHead(-3, hash(), parent, {10, 20}, false, {100, 100}, 1, [&done] { done = true; });
    EXPECT_TRUE(done);
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(pictureOf(parent->children()[0])->texture(), tool::kManHead);
    EXPECT_EQ(parent->children()[0]->position().x, 10);
    advance(0.1);
    EXPECT_TRUE(sent().empty());

    // a plain view asks, and an empty answer shows the default of the sex the answer drew
    const auto shown = view();
    tool::loadRemoteImage(hash(), shown, -3);
    advance(0.05);
    EXPECT_EQ(sent(),
              std::vector<std::string>{R"({"functionName":"getImageFileList","parameters":[[-3]]})"});
    reply("onGetImageFileList", Json::array({entry(-3, "", 9)}));
    // The sex in the answer is 9, so the test reads what was stored and derives the expected
    // picture from it: the man's head for 1, the girl's otherwise.
    const std::int64_t drawn = data().CharIdToImageFile[-3].sex;
    EXPECT_EQ(shown->texture(), drawn == 1 ? tool::kManHead : tool::kGirlHead);
}

// The first two calls finish on the spot with the default picture. The later two only start
// downloads, so the parent still has two children at the end.
TEST_F(tool_remote, backgrounds) {
    const NodePtr parent = Node::create();
    int done = 0;
    tool::loadMaskBackground(std::string(""), hash(), parent, {}, false, {320, 200},
                             [&done] { ++done; });
    tool::loadMaskBackground(std::nullopt, hash(), parent, {}, false, {320, 200}, [&done] { ++done; });
    ASSERT_EQ(parent->children().size(), 2u);
    EXPECT_EQ(pictureOf(parent->children()[0])->texture(), tool::kDefaultBackground);
    EXPECT_EQ(done, 2);

    // The address is split after f=, which leaves ab/cd.jpg as the path under which the file is
    // asked for.
    tool::loadMaskBackground(std::string("http://m/get?f=ab/cd.jpg"), hash(), parent, {}, false,
                             {320, 200}, [&done] { ++done; }, true);
    ASSERT_EQ(host().downloads.size(), 1u);
    EXPECT_EQ(host().downloads[0].base, "http://m/get?f=");
    EXPECT_EQ(host().downloads[0].path, "ab/cd.jpg");
    tool::loadMaskBackground(std::string("ab/ef.jpg"), hash(), parent, {}, false, {320, 200});
    EXPECT_EQ(host().downloads.back().base, "http://media/");
    EXPECT_EQ(parent->children().size(), 2u);  // both wait for their files
}

// Widths decide the scale: 100 wanted over 200 gives the face 0.5, and over 100 gives the mask 1.
// Both end up 100 tall, so the stencil's y stays 0.
TEST_F(tool_remote, theMaskedPictureIsScaledToTheWidth) {
    cached("p/face.png", 200, 200);
    cached("p/mask.png", 100, 100);
    const NodePtr parent = Node::create();
    const NodePtr masked = tool::addMaskHead(parent, {30, 40}, true, {100, 100},
                                             writable + "p/face.png", writable + "p/mask.png");
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->parent(), parent.get());
    EXPECT_EQ(masked->position().x, 30);
    auto* clip = dynamic_cast<platform::engine::ClippingNode*>(masked.get());
    // The cast gives null for another node type, so the test stops here before reading the
    // stencil.
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->stencil());
    EXPECT_DOUBLE_EQ(clip->stencil()->scaleX(), 1);
    EXPECT_EQ(clip->stencil()->position().y, 0);
    ASSERT_EQ(masked->children().size(), 2u);
    EXPECT_DOUBLE_EQ(masked->children()[0]->scaleX(), 0.5);
    const NodePtr ring = masked->children()[1];
    EXPECT_EQ(ring->texture(), tool::kHeadRing);
    EXPECT_DOUBLE_EQ(ring->scaleX(), 112.0 / 132);  // the ring picture is 132 wide
    EXPECT_EQ(ring->position().x, 50);
    EXPECT_EQ(ring->position().y, 50);

    // the photo mask (320 x 400) is lowered by half of what the picture stands taller
    cached("p/tall.png", 200, 1000);
    const NodePtr photo =
        tool::addMaskHead(parent, {}, false, {100, 100}, writable + "p/tall.png", tool::kPhotoMask);
    auto* photoClip = dynamic_cast<platform::engine::ClippingNode*>(photo.get());
    ASSERT_TRUE(photoClip);
    // At half scale the tall picture measures 500 against the mask's 400, and half of the extra
    // 100 gives a y of -50.
    EXPECT_DOUBLE_EQ(photoClip->stencil()->position().y, -(1000 * 0.5 - 400) / 2);
    EXPECT_EQ(photo->children().size(), 1u);  // no ring

    // Without a file there is no size to work from: the call returns null and leaves the parent
    // with its two children.
    EXPECT_FALSE(tool::addMaskHead(parent, {}, true, {100, 100}, writable + "p/none.png"));
    EXPECT_EQ(parent->children().size(), 2u);
}

// Two screens wait for the same player, each with its own hash. Cleaning one must take out only
// its own listeners, both while the answer is awaited and while the file is.
TEST_F(tool_remote, oneScreensCleanUpLeavesAnothersWait) {
    const auto leaving = hash();
    const auto staying = hash();
    const auto left = view();
    const auto kept = view();
    tool::loadRemoteImage(leaving, left, 9);
    tool::loadRemoteImage(staying, kept, 9);
    // A wait is recorded under the request's name followed by the player's id.
    EXPECT_EQ(leaving->names.count("getImageFileList9"), 1u);
    tool::cleanEventHash(*leaving);
    EXPECT_TRUE(leaving->names.empty());
    // The answer moves the remaining view from one wait to the next: its hash now holds the file's
    // name instead of the request's.
    reply("onGetImageFileList", Json::array({entry(9, "ab/nine.png", 2)}));
    EXPECT_EQ(left->texture(), "old.png");
    EXPECT_EQ(staying->names.count("ab/nine.png"), 1u);  // now waiting for the file

    // the same for a file wait
    const auto other = hash();
    const auto third = view();
    // The answer for 9 is cached by now, so this view skips the request and waits for the running
    // download directly.
    tool::loadRemoteImage(other, third, 9);
    tool::cleanEventHash(*other);
    platform::engine::writeFile(writable + "ab/nine.png", pngHeader(8, 8));
    fm::onDownload(0, "ab/nine.png", 0, 10);
    EXPECT_EQ(kept->texture(), writable + "ab/nine.png");
    EXPECT_EQ(third->texture(), "old.png");
    EXPECT_TRUE(staying->names.empty());  // each listener took itself out
    // Still one download, although two views asked for the file.
    EXPECT_EQ(host().downloads.size(), 1u);
}

// Storing an answer does not depend on anyone listening. The cache is filled even after the
// clean-up, while the view keeps its old picture.
TEST_F(tool_remote, lateAnswersFillTheCacheAndTouchNothingReleased) {
    const auto cleaned = hash();
    const auto shown = view();
    tool::loadRemoteImage(cleaned, shown, 11);
    tool::cleanEventHash(*cleaned);
    reply("onGetImageFileList", Json::array({entry(11, "", 1)}));
    EXPECT_EQ(data().CharIdToImageFile[11].sex, 1);
    EXPECT_EQ(shown->texture(), "old.png");

    // a view the screen let go, and a screen that dropped its hash
    bool done = false;
    {
        // The view and the parent are owned by this block alone. A pending load must not keep them
        // alive, so when the answer comes there is nothing to show it on and the callbacks do not
        // run.
        auto gone = view();
        tool::loadRemoteImage(hash(), gone, 12, [&done] { done = true; });
        const NodePtr parent = Node::create();
        tool::loadMaskHead(12, hash(), parent, {}, false, {100, 100}, 1, [&done] { done = true; });
    }
    reply("onGetImageFileList", Json::array({entry(12, "", 1)}));
    EXPECT_FALSE(done);
}

// The ids cover a parent step, a leading slash, a dot segment, an empty segment and a backslash.
// For each one the view falls back to the default for sex 2, a line is printed and no download
// starts.
TEST_F(tool_remote, unsafeFileIdsShowTheDefault) {
    const char* ids[] = {"../a/b", "/etc/x", "a/./b", "a//b", "a\\b"};
    std::int64_t charId = 30;
    for (const char* id : ids) {
        // A new capture in each round makes every id print a line of its own.
        platform::engine::CapturedLines printed;
        const auto shown = view();
        tool::loadRemoteImage(hash(), shown, charId);
        reply("onGetImageFileList", Json::array({entry(charId, id, 2)}));
        EXPECT_EQ(shown->texture(), tool::kGirlHead) << id;
        EXPECT_FALSE(printed.lines().empty()) << id;
        // A fresh player each round keeps the cached answer of the one before from being used.
        ++charId;
    }
    EXPECT_TRUE(host().downloads.empty());
    // an entry stored by other means is checked again before its file is touched
    data().CharIdToImageFile[50] = {"../x/y.png", 1};
    const auto shown = view();
    // This entry never passed through an answer, so the check has to happen on loading as well.
    // The default for its sex, 1, is shown.
    tool::loadRemoteImage(hash(), shown, 50);
    EXPECT_EQ(shown->texture(), tool::kManHead);
    EXPECT_TRUE(host().downloads.empty());
}

}  // namespace
