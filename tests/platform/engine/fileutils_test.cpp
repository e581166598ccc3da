/*
 * Checks the file helpers: which relative paths are accepted, where resources are read from, and
 * how files in the writable folder are written, appended and set aside. Tests work in temporary
 * folders on the real file system, and writable holds the path of the writable folder with a slash
 * at its end. Results are checked from outside the helpers too, with stat and std::filesystem, so
 * that modes, links and leftover files are seen as they are on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::engine;

class fileutils_files : public support::FreshPlatform {};

TEST_F(fileutils_files, confinementRefusesPathsThatLeaveTheFolder) {
    // The length is given because a string built from the literal alone would end at the NUL and
    // hold just "a".
    const std::string nul("a\0b", 3);
    // A path is judged by its text: ".." as a component is refused even in "a/..", which would not
    // climb above the folder, and so are absolute paths and backslashes.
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
    // Two dots count as a step up only when they are a whole component, so "a..b" and "..x" are
    // ordinary names.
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
    // The copy is looked for below update/ in the writable folder under the same relative path. It
    // wins over the packaged file, which stays unchanged.
    ASSERT_TRUE(writeFile(writable + "update/data/t.json", "updated"));
    EXPECT_EQ(*readResource("data/t.json"), "updated");
    EXPECT_FALSE(readResource("data/missing.json").has_value());
    EXPECT_FALSE(readResource("../res/data/t.json").has_value());
}

TEST_F(fileutils_files, writableFolderIsCreatedOwnerOnlyOnFirstUse) {
    // Neither inner nor deeper exists yet, and no slash is given at the end. writablePath makes
    // both folders and returns the path with the slash.
    const std::string fresh = support::makeTempFolder("w") + "inner/deeper";
    setWritablePath(fresh);
    const std::string path = writablePath();
    EXPECT_EQ(path, fresh + "/");
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    // The mask leaves just the permission bits of st_mode, which also holds the file type.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(fileutils_files, appendKeepsWhatWasThere) {
    const std::string path = writable + "log/running.log";
    // The log folder does not exist yet, so the first append has to make it along with the file.
    ASSERT_TRUE(appendFile(path, "one\n"));
    ASSERT_TRUE(appendFile(path, "two\n"));
    EXPECT_EQ(*readFile(path), "one\ntwo\n");
}

// Links planted in the writable folder where the client writes: at the target, at its temporary, or
// in place of a folder on the way. Each write is refused with a printed line and the file the link
// points at is left as it was.
TEST_F(fileutils_files, writesBelowTheWritableFolderNeverFollowAPlantedLink) {
    const std::string outside = support::makeTempFolder("outside");
    struct Case {
        const char* where;
        std::string link;     // relative to the writable folder
        std::string target;   // what the client writes, relative to the writable folder
        bool append;
        bool toFolder;        // the link points at a folder outside
    };
    // The link sits where the write would pass. In the first case it is not the target but the
    // target's name with .tmp added, the file that writeFile fills first.
    const Case cases[] = {
        {"the temporary", "pveTmp.obj.tmp", "pveTmp.obj", false, false},
        {"the target", "GameFirstLaunch.txt", "GameFirstLaunch.txt", false, false},
        {"a folder on the way", "update", "update/log.txt", false, true},
        {"an appended file", "running.log", "running.log", true, false},
        {"a folder of an appended file", "update", "update/success.txt", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Links from the round before must go, or symlink would fail on a name already taken.
        // remove_all deletes a link itself and not what it points at.
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        const std::string victim = outside + "victim";
        ASSERT_TRUE(writeFile(victim, "outside"));
        std::filesystem::create_directories(outside + "folder");
        ASSERT_EQ(::symlink((c.toFolder ? outside + "folder" : victim).c_str(),
                            (writable + c.link).c_str()),
                  0);
        CapturedLines printed;
        const std::string path = writable + c.target;
        EXPECT_FALSE(c.append ? appendFile(path, "client") : writeFile(path, "client"));
        // The message names the link, not the file asked for: in the folder cases it says
        // "update", not "update/log.txt".
        EXPECT_TRUE(printed.contains("refused path \"" + c.link)) << printed.joined();
        EXPECT_EQ(*readFile(victim), "outside");
        // Had a linked folder been followed, the new file would show up here.
        EXPECT_TRUE(std::filesystem::is_empty(outside + "folder"));
        EXPECT_TRUE(std::filesystem::is_symlink(writable + c.link)) << "left where it was";
    }
}

TEST_F(fileutils_files, aTemporaryLeftByAnInterruptedWriteIsReplaced) {
    // An ordinary file under the temporary name does not block the write, unlike a link in the
    // same place. Afterwards the target holds the new text and no temporary remains.
    ASSERT_TRUE(writeFile(writable + "pveTmp.obj.tmp", "half a recor"));
    ASSERT_TRUE(writeFile(writable + "pveTmp.obj", "sealed"));
    EXPECT_EQ(*readFile(writable + "pveTmp.obj"), "sealed");
    EXPECT_FALSE(std::filesystem::exists(writable + "pveTmp.obj.tmp"));
    struct stat info {};
    ASSERT_EQ(::stat((writable + "pveTmp.obj").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the client's files are its own";
}

TEST_F(fileutils_files, setAsideMovesAFileOrAFolderUnderANameWithTheTime) {
    ASSERT_TRUE(writeFile(writable + "a.db", "bytes"));
    std::filesystem::create_directories(writable + "tmp/userdata.db/inner");
    // One name is a file and the other a folder with something in it; both are moved by the same
    // call.
    for (const std::string& name : {std::string("a.db"), std::string("tmp/userdata.db")}) {
        const std::optional<std::string> aside = setAside(writable + name);
        ASSERT_TRUE(aside) << name;
        // A result of 0 means that the new path begins with the old one, so the item stays in its
        // own folder.
        EXPECT_EQ(aside->find(writable + name + ".broken-"), 0u) << *aside;
        EXPECT_FALSE(std::filesystem::exists(writable + name));
        EXPECT_TRUE(std::filesystem::exists(*aside));
    }
    // A second one within the same second takes the next free name.
    ASSERT_TRUE(writeFile(writable + "a.db", "again"));
    const std::optional<std::string> first = setAside(writable + "a.db");
    ASSERT_TRUE(writeFile(writable + "a.db", "third"));
    const std::optional<std::string> second = setAside(writable + "a.db");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // Reading the second copy shows that it got its own file and its own contents.
    EXPECT_EQ(*readFile(*second), "third");
}

}  // namespace
