/*
 * Tests how armature animations are loaded and unloaded, directly and in the background.
 * Background loads are held by the fake host until a test completes them, which lets a test act
 * while a load is pending. The cases follow one rule: an asynchronous unload waits in a queue
 * until no load is pending, then drops the registration and the sheets.
 */
#include <gtest/gtest.h>

#include "platform/engine/armature.h"
#include "platform/engine/texture.h"
#include "scene/tool.h"
#include "support/screen.h"

namespace tool = scene::tool;
namespace engine = platform::engine;

namespace {

// Armatures whose sheets are cached as a registration would leave them: frame lists and pictures.
class tool_anim : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        // Without the hold, a test could not place its calls between the start of a load and its
        // report.
        host().holdAsyncLoads = true;
    }
    // Stands in for the sheets a real load would cache, numbered from 0: two sheets of "a" are
    // Anim/a/a0 and Anim/a/a1.
    static void cacheSheets(const std::string& name, int sheets) {
        for (int i = 0; i < sheets; ++i) {
            const std::string base = "Anim/" + name + "/" + name + std::to_string(i);
            engine::spriteFrameCache().addSpriteFrames(base + ".plist", {name + "_frame"});
            engine::textureCache().addImage(base + ".png");
        }
    }
    // True while either the frame list or the picture is cached, so a false result shows that both
    // are gone.
    static bool sheetCached(const std::string& name, int i) {
        const std::string base = "Anim/" + name + "/" + name + std::to_string(i);
        return engine::spriteFrameCache().isFileLoaded(base + ".plist") ||
               engine::textureCache().textureForKey(base + ".png") != nullptr;
    }
    static bool registered(const std::string& name) {
        return engine::armatureRegistry().isRegistered(name);
    }
    // "a" loaded and cached with two sheets.
    static void loadA() {
        tool::loadAnim("a", 2);
        cacheSheets("a", 2);
    }
};

TEST_F(tool_anim, unLoadAnimDropsSheetsOnlyWithACount) {
    loadA();
    ASSERT_TRUE(registered("a"));
    // Without a count only the registration goes. The sheets stay cached, so the second half can
    // start from loadA() again.
    tool::unLoadAnim("a");
    EXPECT_FALSE(registered("a"));
    EXPECT_TRUE(sheetCached("a", 0));
    EXPECT_TRUE(sheetCached("a", 1));
    loadA();
    tool::unLoadAnim("a", 2);
    EXPECT_FALSE(registered("a"));
    EXPECT_FALSE(sheetCached("a", 0));
    EXPECT_FALSE(sheetCached("a", 1));
}

TEST_F(tool_anim, unLoadAnimAsyncWaitsForThePendingLoads) {
    loadA();
    tool::unLoadAnimAsync("a", 2);  // nothing pending: at once
    EXPECT_FALSE(registered("a"));
    EXPECT_FALSE(sheetCached("a", 0));
    EXPECT_FALSE(sheetCached("a", 1));

    loadA();
    // The pending load of "b" is what holds back the unload of "a", although the two share no
    // sheets.
    const auto handle = tool::loadAnimAsync("b", 1);
    EXPECT_EQ(host().animLoads, std::vector<std::string>{"Anim/b/b.ExportJson"});
    EXPECT_EQ(tool::loadingAnim(), 1);
    tool::unLoadAnimAsync("a", 2);
    EXPECT_TRUE(registered("a"));
    EXPECT_TRUE(sheetCached("a", 1));
    ASSERT_EQ(tool::unloadQueue().size(), 1u);
    // Completing the only pending load brings the count to 0, which flushes the queue; "b" itself
    // stays registered.
    host().completeAsyncLoads(1);
    EXPECT_EQ(tool::loadingAnim(), 0);
    EXPECT_FALSE(registered("a"));
    EXPECT_FALSE(sheetCached("a", 1));
    EXPECT_TRUE(tool::unloadQueue().empty());
    EXPECT_TRUE(registered("b"));
    EXPECT_TRUE(handle->loaded);
}

TEST_F(tool_anim, removeBeforeTheReportSkipsTheCallbackAndUnloadsAfterIt) {
    int called = 0;
    const auto handle = tool::loadAnimAsync("a", 2, [&] { ++called; });
    // Removing before the report only marks the handle. When the load then completes, the mark
    // suppresses the callback, leaves loaded false and unloads what arrived.
    handle->remove();
    EXPECT_TRUE(handle->delete_);
    cacheSheets("a", 2);  // what the background load leaves
    host().completeAsyncLoads(1);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(handle->loaded);
    EXPECT_FALSE(registered("a"));
    EXPECT_FALSE(sheetCached("a", 0));
}

TEST_F(tool_anim, removeAfterTheLoadQueuesWhileAnotherIsPending) {
    const auto a = tool::loadAnimAsync("a", 1);
    const auto b = tool::loadAnimAsync("b", 1);
    // Completes only the first load, so "a" is ready while "b" keeps the count at 1.
    host().completeAsyncLoads(1);
    ASSERT_TRUE(a->loaded);
    // The load of "a" has already reported, so this removal is a queued unload and not just a
    // mark.
    a->remove();
    EXPECT_TRUE(registered("a")) << "b still loads";
    host().completeAsyncLoads(1);
    EXPECT_FALSE(registered("a"));
    EXPECT_TRUE(registered("b"));
    b->remove();  // none pending: at once
    EXPECT_FALSE(registered("b"));
}

TEST_F(tool_anim, removeInsideTheCallbackOnlyMarks) {
    // Declared before the load because the callback refers to the handle, which is assigned only
    // when loadAnimAsync returns. The held load keeps the callback from running before that.
    std::shared_ptr<tool::animLoadHandle> handle;
    handle = tool::loadAnimAsync("a", 1, [&] {
        handle->remove();
        EXPECT_TRUE(registered("a"));
    });
    host().completeAsyncLoads(1);
    EXPECT_TRUE(handle->delete_);
    EXPECT_TRUE(handle->loaded);
    EXPECT_TRUE(registered("a")) << "marked, not unloaded";
}

// A callback that throws is reported; the load still stops counting, so the queue still flushes.
TEST_F(tool_anim, aThrowingCallbackStillEndsItsLoad) {
    loadA();
    tool::loadAnimAsync("b", 1, [] { throw std::runtime_error("broken screen"); });
    // Queued because "b" is pending. If the throw kept the count at 1, this unload would never
    // run.
    tool::unLoadAnimAsync("a", 2);
    host().completeAsyncLoads(1);
    EXPECT_EQ(tool::loadingAnim(), 0);
    EXPECT_FALSE(registered("a"));
}

}  // namespace
