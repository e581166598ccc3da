// Players' head images and photos onto views: batching, defaults, downloads, clean-up.
#include <gtest/gtest.h>

#include "logic/fileManager.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/effectNode.h"
#include "toolRemoteFixture.h"

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
namespace fm = logic::fileManager;
using logic::userdata::data;
using platform::engine::Node;
using platform::engine::NodePtr;

namespace {

// The helpers come from the shared fixture; this class only names the suite.
class tool_remote : public support::RemoteFixture {};

// Loading only queues the player's id. The next tick sends the queue as one call, duplicates
// included, and empties it; later ticks send nothing until something is queued again.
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
    // One entry for player 7 is enough for both views, because each has its own listener on that
    // player's answer.
    reply("onGetImageFileList", Json::array({entry(7, "", 1)}));
    EXPECT_EQ(first->texture(), tool::kManHead);
    EXPECT_EQ(second->texture(), tool::kManHead);
    EXPECT_EQ(done, 2);

    // both lists in one tick: two calls
    tool::loadRemoteImage(hash(), view(), 8);
    tool::loadRemotePhoto(hash(), view(), 8);
    advance(0.05);
    // Counts from the start of the test: the earlier call for 7 and now one for heads and one for
    // photos.
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent()[1], R"({"functionName":"getImageFileList","parameters":[[8]]})");
    EXPECT_EQ(sent()[2], R"({"functionName":"getPhotoFileList","parameters":[[8]]})");
    EXPECT_TRUE(tool::remoteBatchRunning());
}

// With an empty file name already cached, the picture is settled inside the call, so the test
// needs neither a tick nor an answer.
TEST_F(tool_remote, noPictureShowsTheDefaultOfTheSex) {
    struct Case {
        bool photo;
        int sex;
        const char* picture;
    };
    // For photos, 0 is included to show that a sex other than 1 leads to the girl's picture.
    const Case cases[] = {{false, 1, "role/man_head.png"},
                          {false, 2, "role/girl_head.png"},
                          {true, 1, "role/man.png"},
                          {true, 2, "role/girl.png"},
                          {true, 0, "role/girl.png"}};
    for (const Case& c : cases) {
        const auto shown = view();
        auto& cache = c.photo ? data().CharIdToPhotoFile : data().CharIdToImageFile;
        // The cache is seeded directly, under a different id for each sex, in the same map the
        // loader being tested reads.
        cache[40 + c.sex] = {"", c.sex};
        if (c.photo)
            tool::loadRemotePhoto(hash(), shown, 40 + c.sex);
        else
            tool::loadRemoteImage(hash(), shown, 40 + c.sex);
        EXPECT_EQ(shown->texture(), c.picture) << c.photo << " " << c.sex;
    }
}

// Player 5 has a name and a held file, so the view changes and the callback runs before the call
// returns. Player 6 has only a name, so the request is skipped and the file is downloaded.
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
    // Both views wait on the same file name, which is why one download serves two callbacks.
    tool::loadRemoteImage(hash(), second, 6, [&arrived] { ++arrived; });
    ASSERT_EQ(host().downloads.size(), 1u);
    EXPECT_EQ(host().downloads[0].base, "http://media/");
    EXPECT_EQ(host().downloads[0].path, "ab/six.png");
    EXPECT_EQ(host().downloads[0].type, 0);
    EXPECT_EQ(host().downloads[0].index, 0);
    EXPECT_EQ(first->texture(), "old.png");
    // Written before the report below, because the views are pointed at this path as soon as
    // onDownload() runs.
    writePicture("ab/six.png", 64, 64);
    fm::onDownload(0, "ab/six.png", 0, 100);
    EXPECT_EQ(first->texture(), writable + "ab/six.png");
    EXPECT_EQ(second->texture(), writable + "ab/six.png");
    EXPECT_EQ(arrived, 2);
}

// The masked head of a negative id is settled locally, callback included, and the tick afterwards
// sends nothing. The plain view goes the usual way through a request.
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
    // The stored value is read back instead of being assumed, since the 9 in the answer is neither
    // of the two sexes the defaults are named for.
    const std::int64_t drawn = data().CharIdToImageFile[-3].sex;
    EXPECT_EQ(shown->texture(), drawn == 1 ? tool::kManHead : tool::kGirlHead);
}

// Follows one view through both of its waits, first for the answer and then for the file, while
// other screens waiting for the same thing are cleaned up beside it.
TEST_F(tool_remote, oneScreensCleanUpLeavesAnothersWait) {
    const auto leaving = hash();
    const auto staying = hash();
    const auto left = view();
    const auto kept = view();
    tool::loadRemoteImage(leaving, left, 9);
    tool::loadRemoteImage(staying, kept, 9);
    EXPECT_EQ(leaving->names.count("getImageFileList9"), 1u);
    tool::cleanEventHash(*leaving);
    EXPECT_TRUE(leaving->names.empty());
    // After this the staying hash lists the file's name, and the cleaned view has not changed.
    reply("onGetImageFileList", Json::array({entry(9, "ab/nine.png", 2)}));
    EXPECT_EQ(left->texture(), "old.png");
    EXPECT_EQ(staying->names.count("ab/nine.png"), 1u);  // now waiting for the file

    // the same for a file wait
    const auto other = hash();
    const auto third = view();
    // Uses the name cached by the answer, so it joins the download that is already running.
    tool::loadRemoteImage(other, third, 9);
    tool::cleanEventHash(*other);
    writePicture("ab/nine.png", 8, 8);
    fm::onDownload(0, "ab/nine.png", 0, 10);
    EXPECT_EQ(kept->texture(), writable + "ab/nine.png");
    EXPECT_EQ(third->texture(), "old.png");
    EXPECT_TRUE(staying->names.empty());  // each listener took itself out
    EXPECT_EQ(host().downloads.size(), 1u);
}

// An answer has two effects, filling the cache and updating views. The first happens even when
// every listener is gone; the second needs a live view and a hash that was not cleaned.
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
        // When the block ends, the last outside references to the view and the parent are gone.
        // The flag staying false shows that the late answer skipped both loads.
        auto gone = view();
        tool::loadRemoteImage(hash(), gone, 12, [&done] { done = true; });
        const NodePtr parent = Node::create();
        tool::loadMaskHead(12, hash(), parent, {}, false, {100, 100}, 1, [&done] { done = true; });
    }
    reply("onGetImageFileList", Json::array({entry(12, "", 1)}));
    EXPECT_FALSE(done);
}

// A file id becomes part of a path on disk, so ids that step out of the folder or have odd
// segments are refused. The view shows the default, here the girl's head for sex 2, and nothing is
// fetched.
TEST_F(tool_remote, unsafeFileIdsShowTheDefault) {
    const char* ids[] = {"../a/b", "/etc/x", "a/./b", "a//b", "a\\b"};
    std::int64_t charId = 30;
    for (const char* id : ids) {
        platform::engine::CapturedLines printed;
        const auto shown = view();
        tool::loadRemoteImage(hash(), shown, charId);
        reply("onGetImageFileList", Json::array({entry(charId, id, 2)}));
        EXPECT_EQ(shown->texture(), tool::kGirlHead) << id;
        EXPECT_FALSE(printed.lines().empty()) << id;
        // Moving to a new player makes each id go through its own request and answer.
        ++charId;
    }
    EXPECT_TRUE(host().downloads.empty());
    // an entry stored by other means is checked again before its file is touched
    data().CharIdToImageFile[50] = {"../x/y.png", 1};
    const auto shown = view();
    // Writing to the cache directly bypasses the check made on answers, so this shows that loading
    // checks again: the man's head for sex 1 and no download.
    tool::loadRemoteImage(hash(), shown, 50);
    EXPECT_EQ(shown->texture(), tool::kManHead);
    EXPECT_TRUE(host().downloads.empty());
}

}  // namespace
