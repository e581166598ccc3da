/*
 * Checks how an update that was cut short is picked up again from update/log.txt, which lists the
 * set, and update/success.txt, which lists the arrivals. The fixture answers the server and update
 * lists and reports arriving files, while the tests watch the downloads, the tips and the count of
 * game starts. The journal has to be in the writable folder before start() and the server list
 * answer, because the decision to resume comes out of that answer.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/config.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::kFile;
using updateTest::kList;
using updateTest::StartFixture;

// ---- Resume of an interrupted update ----

class updateManager_resume : public StartFixture {};

TEST_F(updateManager_resume, fetchesOnlyTheMissingFilesWithTheTipsSequence) {
    interruptedJournal();
    start();
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(gameStarts, 0);
    std::vector<std::string> fetched = downloadsOf(kFile);
    ASSERT_EQ(fetched.size(), 7u);
    EXPECT_EQ(fetched.front(), "files/f6");
    EXPECT_EQ(fetched.back(), "files/f12");
    // Five of the twelve files are in success.txt, so the count goes on from 5 and the first
    // arrival below gives 6/12.
    EXPECT_EQ(tips.back(), "更新版本信息：5/12");
    tips.clear();
    for (int i = 6; i <= 12; ++i) arrive(kFile, "update/f" + std::to_string(i));
    std::vector<std::string> expected;
    for (int i = 6; i <= 12; ++i) expected.push_back("更新资源：" + std::to_string(i) + "/12");
    EXPECT_EQ(tips, expected);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(readWritable("GameFirstUpdate.txt"), "<absent>") << "no newer build was found";
}

TEST_F(updateManager_resume, finishedJournalOrMissingFileResumesNothing) {
    // success.txt is left out on purpose: a log without it is not resumed, and the installed build
    // 3001 is already the newest.
    writeWritable("update/log.txt", "update/a a\n");
    start();
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(downloadsOf(kFile).empty());
}

TEST_F(updateManager_resume, resumedSetFinishesBeforeTheNextBuildsLists) {
    interruptedJournal();
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3002, 3003, 3004}));
    EXPECT_TRUE(downloadsOf(kList).empty()) << "the journal's set comes first";
    // The resumed set installs build 3002.
    writeWritable("update/config.json", R"({"scriptsVersion":3002})");
    for (int i = 6; i <= 12; ++i) arrive(kFile, "update/f" + std::to_string(i));
    // The build number is read again once the set is complete, so 3002 drops out and the lists of
    // 3003 and 3004 remain.
    EXPECT_EQ(config::scriptsVersion(), 3002);
    EXPECT_EQ(downloadsOf(kList),
              (std::vector<std::string>{"update/update_3003.json", "update/update_3004.json"}));
    EXPECT_EQ(gameStarts, 0);
}

TEST_F(updateManager_resume, resumedSetThatReachesTheTargetStartsTheGame) {
    interruptedJournal();
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    // Written before the last arrival, since that arrival triggers the comparison with target
    // 3004.
    writeWritable("update/config.json", R"({"scriptsVersion":3004})");
    for (int i = 6; i <= 12; ++i) arrive(kFile, "update/f" + std::to_string(i));
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(downloadsOf(kList).empty());
}

}  // namespace
