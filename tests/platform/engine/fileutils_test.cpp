#include <gtest/gtest.h>

#include <string>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::engine;

class fileutils_files : public support::FreshPlatform {};

TEST_F(fileutils_files, confinementRefusesPathsThatLeaveTheFolder) {
    const std::string nul("a\0b", 3);
    for (const std::string& path :
         {std::string("../x"), std::string("/etc/passwd"), std::string("a/../../b"),
          std::string("a\\b"), std::string(".."), std::string("a/.."), std::string(""), nul}) {
        CapturedLines printed;
        EXPECT_FALSE(isSafeRelativePath(path)) << path;
        EXPECT_FALSE(confinedWritablePath(path).has_value()) << path;
        EXPECT_TRUE(printed.contains("refused path")) << path;
    }
}

TEST_F(fileutils_files, confinementAcceptsPathsInsideTheFolder) {
    for (const char* path : {"update/a/b.png", "a..b/c", "..x", "info.txt"}) {
        ASSERT_TRUE(isSafeRelativePath(path)) << path;
        EXPECT_EQ(*confinedWritablePath(path), writable + path);
    }
}

TEST_F(fileutils_files, writableCopyOfAResourceComesFirst) {
    const std::string packaged = support::makeTempFolder("res");
    setResourceRoot(packaged);
    ASSERT_TRUE(writeFile(packaged + "data/t.json", "packaged"));
    EXPECT_EQ(*readResource("data/t.json"), "packaged");
    ASSERT_TRUE(writeFile(writable + "update/data/t.json", "updated"));
    EXPECT_EQ(*readResource("data/t.json"), "updated");
    EXPECT_FALSE(readResource("data/missing.json").has_value());
    EXPECT_FALSE(readResource("../res/data/t.json").has_value());
}

TEST_F(fileutils_files, writableFolderIsCreatedOwnerOnlyOnFirstUse) {
    const std::string fresh = support::makeTempFolder("w") + "inner/deeper";
    setWritablePath(fresh);
    const std::string path = writablePath();
    EXPECT_EQ(path, fresh + "/");
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(fileutils_files, appendKeepsWhatWasThere) {
    const std::string path = writable + "log/running.log";
    ASSERT_TRUE(appendFile(path, "one\n"));
    ASSERT_TRUE(appendFile(path, "two\n"));
    EXPECT_EQ(*readFile(path), "one\ntwo\n");
}

}  // namespace
