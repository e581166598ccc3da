// Downloads of the media cache, their completion and the check of the names that come from outside.
#include <gtest/gtest.h>

#include "logic/event.h"
#include "logic/fileManager.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"

namespace {

namespace files = platform::engine;
namespace fm = logic::fileManager;

class fileManager_download : public support::FreshPlatform {
protected:
    // Counts the pushes of an event.
    int* hear(const std::string& name) {
        auto count = std::make_shared<int>(0);
        heard.push_back(count);
        logic::event::listen(name, [count](const std::vector<Json>&) { ++*count; });
        return count.get();
    }
    // A file in the writable folder whose first bytes are a JPEG's.
    void putJpeg(const std::string& name) {
        files::writeFile(writable + name, std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x20\x00\x40",
                                                      11));
    }
    std::vector<std::shared_ptr<int>> heard;
};

TEST_F(fileManager_download, oneHostDownloadPerNameWhileInFlight) {
    fm::download("http://m/", "ab/cd.jpg", 0, 0);
    fm::download("http://m/", "ab/cd.jpg", 0, 0);
    ASSERT_EQ(host().downloads.size(), 1u);
    EXPECT_EQ(host().downloads[0].base, "http://m/");
    EXPECT_EQ(host().downloads[0].path, "ab/cd.jpg");
    EXPECT_EQ(host().downloads[0].type, 0);
    EXPECT_EQ(host().downloads[0].localName, "");
    int* failed = hear("DOWNLOAD_ERRORab/cd.jpg");
    fm::onDownloadError(0, "ab/cd.jpg", 0);
    EXPECT_EQ(*failed, 1);
    fm::download("http://m/", "ab/cd.jpg", 0, 0);  // a failed name may be asked again
    EXPECT_EQ(host().downloads.size(), 2u);
}

TEST_F(fileManager_download, namesThatLeaveTheFolderAreRefused) {
    const char* refused[] = {"../a/b", "/etc/x", "a/./b", "a//b", "a\\b", "", "a/", "./a"};
    for (const char* name : refused) {
        files::CapturedLines printed;
        fm::download("http://m/", name, 0, 0);
        fm::addFile(name, 10);
        EXPECT_TRUE(printed.contains("refused the file name")) << name;
        EXPECT_FALSE(fm::filePath(name)) << name;
    }
    EXPECT_TRUE(host().downloads.empty());
    EXPECT_TRUE(fm::state().hash.empty());
    EXPECT_TRUE(fm::state().downloadingMap.empty());
    EXPECT_EQ(fm::filePath("ab/cd.jpg"), writable + "ab/cd.jpg");
}

TEST_F(fileManager_download, aFinishedFileIsRecordedAndAnnounced) {
    int* arrived = hear("ab/cd.png");
    files::writeFile(writable + "ab/cd.png", "\x89PNG");
    fm::download("http://m/", "ab/cd.png", 0, 0);
    fm::onDownload(0, "ab/cd.png", 0, 2048);
    EXPECT_EQ(*arrived, 1);
    EXPECT_TRUE(fm::state().hash["ab/cd.png"]);
    const std::string journal = files::readFile(writable + "info.txt").value_or("");
    EXPECT_EQ(journal.rfind("ab/cd.png ", 0), 0u);
    EXPECT_EQ(journal.substr(journal.size() - 6), " 2048\n");
    fm::download("http://m/", "ab/cd.png", 0, 0);  // held and no longer asked for
    EXPECT_EQ(host().downloads.size(), 1u);

    // no bytes: nothing recorded
    fm::addFile("ab/ef.png", 0);
    EXPECT_FALSE(fm::state().hash.contains("ab/ef.png"));
}

TEST_F(fileManager_download, aPictureThatDoesNotLoadCountsAsNoDownload) {
    int* arrived = hear("ab/bad.jpg");
    files::writeFile(writable + "ab/bad.jpg", "<html>not found</html>");
    fm::download("http://m/", "ab/bad.jpg", 0, 0);
    fm::onDownload(0, "ab/bad.jpg", 0, 22);
    EXPECT_EQ(*arrived, 0);
    EXPECT_FALSE(fm::state().hash.contains("ab/bad.jpg"));
    EXPECT_FALSE(files::readFile(writable + "info.txt"));
    fm::download("http://m/", "ab/bad.jpg", 0, 0);
    EXPECT_EQ(host().downloads.size(), 2u);

    int* good = hear("ab/good.jpg");
    putJpeg("ab/good.jpg");
    fm::onDownload(0, "ab/good.jpg", 0, 11);
    EXPECT_EQ(*good, 1);
}

TEST_F(fileManager_download, whatEachKindOfDownloadDoes) {
    struct Case {
        int kind;
        bool recorded;
        bool announced;
    };
    const Case cases[] = {{0, true, true}, {10, true, true}, {1, true, false}, {4, true, false},
                          {5, false, false}, {8, false, false}};
    for (const Case& c : cases) {
        const std::string name = "k/" + std::to_string(c.kind) + ".bin";
        int* arrived = hear(name);
        fm::onDownload(c.kind, name, 0, 5);
        EXPECT_EQ(fm::state().hash.contains(name), c.recorded) << c.kind;
        EXPECT_EQ(*arrived, c.announced ? 1 : 0) << c.kind;
    }
}

}  // namespace
