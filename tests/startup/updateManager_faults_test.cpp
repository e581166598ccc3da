/*
 * Feeds the update awkward or broken input and checks how far the start still gets. Most tests
 * take the same road: start(), a server list with maxBuild 3004, an update list of 3001 and 3004,
 * then the arrival of update_3004.json, whose accepted entries become update/log.txt and the file
 * downloads. arrive() and onDownloadError() play the host's events, so nothing is really
 * transferred and the test alone decides the order.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::kFile;
using updateTest::kList;
using updateTest::StartFixture;

// ---- Faults built in their sound form ----

class updateManager_faults : public StartFixture {};

TEST_F(updateManager_faults, noFileListToFetchHandsOverAtOnce) {
    // The journal has to lie in the folder before start(), so that the start finds an update to
    // resume.
    interruptedJournal();
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    // Written before the missing files arrive: once the journal is complete the installed version
    // is 3005, past the target 3004, and no build is left whose file list could be fetched.
    writeWritable("update/config.json", R"({"scriptsVersion":3005})");  // already past the target
    // The journal already counts f1 to f5 as arrived, so these seven complete the twelve.
    for (int i = 6; i <= 12; ++i) arrive(kFile, "update/f" + std::to_string(i));
    EXPECT_TRUE(downloadsOf(kList).empty());
    EXPECT_EQ(gameStarts, 1);
}

TEST_F(updateManager_faults, emptyChosenSetHandsOverAtOnce) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "update/a.caf"}, {"url", "a.caf"}}}).dump());  // iOS only
    EXPECT_EQ(gameStarts, 1);
    // The journal exists but is empty; without the file readWritable() would give "<absent>".
    EXPECT_EQ(readWritable("update/log.txt"), "");
}

TEST_F(updateManager_faults, unreadableFileListCountsAsEmpty) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    platform::engine::CapturedLines printed;
    arrive(kList, "update/update_3004.json", "{broken");
    EXPECT_TRUE(printed.contains("file list unreadable"));
    EXPECT_EQ(gameStarts, 1);
}

TEST_F(updateManager_faults, downloadErrorIsRetriedThenOffersARetry) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "update/a"}, {"url", "files/a"}}}).dump());
    ASSERT_EQ(downloadsOf(kFile).size(), 1u);
    for (int i = 0; i < updateManager::kDownloadRetries; ++i) {
        // Up to the limit each error brings a new download of the same file, and the player is
        // told nothing.
        updateManager::onDownloadError(kFile, "update/a", 0);
    }
    EXPECT_EQ(downloadsOf(kFile).size(), 1u + updateManager::kDownloadRetries);
    EXPECT_TRUE(alerts.empty());
    // One error past the limit brings no further download but an alert with a retry.
    updateManager::onDownloadError(kFile, "update/a", 0);
    EXPECT_EQ(downloadsOf(kFile).size(), 1u + updateManager::kDownloadRetries);
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(retries.size(), 1u);
    // The player's retry adds one more download, which makes the first, the kDownloadRetries
    // automatic ones and this one.
    retries[0]();
    EXPECT_EQ(downloadsOf(kFile).back(), "files/a");
    EXPECT_EQ(downloadsOf(kFile).size(), 2u + updateManager::kDownloadRetries);
    arrive(kFile, "update/a");
    EXPECT_EQ(gameStarts, 1);
    updateManager::onDownloadError(kFile, "update/a", 0);  // late error of an arrived file
    EXPECT_EQ(downloadsOf(kFile).size(), 2u + updateManager::kDownloadRetries);
}

TEST_F(updateManager_faults, fileListDownloadErrorIsRetriedToo) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    // downloadsOf() counts what was asked for, not what arrived, so the failed download and its
    // repeat make two.
    updateManager::onDownloadError(kList, "update/update_3004.json", 0);
    EXPECT_EQ(downloadsOf(kList).size(), 2u);
}

TEST_F(updateManager_faults, unsafeSavePathsAreRefusedAndSkipped) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    platform::engine::CapturedLines printed;
    // A journal line is the path, a blank and the url, so a blank inside either part could not be
    // told from the separator; entries with one are refused like those that lead out of the
    // folder. An empty path and a number in place of a path are skipped too.
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "/etc/passwd"}, {"url", "a"}},
                        {{"savePath", "../outside"}, {"url", "b"}},
                        {{"savePath", "update/../../outside"}, {"url", "c"}},
                        {{"savePath", "update/a b"}, {"url", "d"}},
                        {{"savePath", ""}, {"url", "e"}},
                        {{"savePath", "update/ok"}, {"url", "f g"}},
                        {{"savePath", 5}, {"url", "h"}},
                        {{"savePath", "update/good"}, {"url", "files/good"}}})
               .dump());
    // Only the last of the eight entries is journaled, so a refused entry does not end the reading
    // of those after it.
    EXPECT_EQ(readWritable("update/log.txt"), "update/good files/good\n");
    EXPECT_EQ(downloadsOf(kFile), (std::vector<std::string>{"files/good"}));
    // The empty path and the number are not looked for here; the other five refusals have to show
    // the text at fault.
    for (const char* shown :
         {"/etc/passwd", "../outside", "update/../../outside", "update/a b", "f g"}) {
        EXPECT_TRUE(printed.contains(shown)) << shown;
    }
}

TEST_F(updateManager_faults, tamperedJournalLinesAreSkipped) {
    // One line leads out of the folder, one lacks the blank between path and url, and the last is
    // sound.
    writeWritable("update/log.txt", "../../etc/x files/x\nnoblank\nupdate/ok files/ok\n");
    writeWritable("update/success.txt", "");
    start();
    // maxBuild equals the installed 3001, so any download can come only from the journal.
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(downloadsOf(kFile), (std::vector<std::string>{"files/ok"}));
    // Skipped lines do not count in the total, which is 1 and not 3.
    EXPECT_EQ(tips.back(), "更新版本信息：0/1");
}

TEST_F(updateManager_faults, scriptFilesAreStoredAsDataLikeAnyOther) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "update/src/main.tvs"}, {"url", "main.tvs"}}}).dump());
    arrive(kFile, "update/src/main.tvs", "os.execute('rm -rf /')");
    // The content is stored unchanged, and the path is recorded as arrived like that of a data
    // file.
    EXPECT_EQ(readWritable("update/src/main.tvs"), "os.execute('rm -rf /')");
    EXPECT_EQ(readWritable("update/success.txt"), "update/src/main.tvs\n");
    EXPECT_EQ(gameStarts, 1);
}

TEST_F(updateManager_faults, handOverHappensOnce) {
    start();
    answerJson("serverList.json", serverListDoc(3001));
    // The equal build has already handed over; two more calls that end the update and a late
    // server list must not start the game again.
    updateManager::finishUpdate();
    updateManager::finish();
    updateManager::onDownloadServerList("", serverListDoc(3001).dump(), true);
    EXPECT_EQ(gameStarts, 1);
}

}  // namespace
