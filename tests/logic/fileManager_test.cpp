#include "logic/fileManager.h"

#include <gtest/gtest.h>

#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"

namespace {

namespace files = platform::engine;
namespace fm = logic::fileManager;

class fileManager_clearFile : public support::FreshPlatform {
protected:
    void put(const std::string& name) { files::writeFile(writable + name, "x"); }
    bool present(const std::string& name) { return files::isFileExist(writable + name); }
};

constexpr double kNow = 1'000'000;

TEST_F(fileManager_clearFile, dropsOldAndLargeOldFilesAndKeepsTheRest) {
    struct Entry {
        std::string name;
        std::string line;
        bool kept;
    };
    const std::vector<Entry> entries = {
        {"fresh.jpg", "fresh.jpg 999000 900000", true},         // a day old, large
        {"old.jpg", "old.jpg 654399 10", false},                // over 4 days
        {"edge.jpg", "edge.jpg 654400", true},                  // exactly 4 days
        {"largeOld.mp4", "largeOld.mp4 827199 204801", false},  // over 2 days, large
        {"smallOld.amr", "smallOld.amr 827199 204800", true},   // over 2 days, not large
        {"noSize.jpg", "noSize.jpg 700000", true},              // over 2 days, size unknown
    };
    std::string journal;
    for (const Entry& entry : entries) {
        put(entry.name);
        journal += entry.line + "\n";
    }
    journal += "lonely\n\n../escape.jpg 999999\n";
    files::writeFile(writable + "info.txt", journal);

    fm::clearFile(kNow);

    std::string expected;
    for (const Entry& entry : entries) {
        EXPECT_EQ(present(entry.name), entry.kept) << entry.name;
        EXPECT_EQ(fm::state().hash.count(entry.name), entry.kept ? 1u : 0u) << entry.name;
        if (entry.kept) expected += entry.line + "\n";
    }
    EXPECT_EQ(files::readFile(writable + "info.txt"), expected);
    EXPECT_EQ(fm::state().hash.size(), 4u);
    EXPECT_EQ(fm::state().journalPath, writable + "info.txt");
}

TEST_F(fileManager_clearFile, theJournalGoesWhenNothingRemains) {
    put("old.jpg");
    files::writeFile(writable + "info.txt", "old.jpg 1 5\nbroken\n");
    fm::clearFile(kNow);
    EXPECT_FALSE(present("info.txt"));
    EXPECT_FALSE(present("old.jpg"));
    EXPECT_TRUE(fm::state().hash.empty());

    fm::clearFile(kNow);  // no journal at all: nothing to do
    EXPECT_FALSE(present("info.txt"));
}

}  // namespace
