/*
 * Drives an update through its stages against a fake backend: the file lists of the chosen builds
 * are requested, merged into a journal when the last one arrives, and the journal's files are then
 * fetched. Arrived files are recorded in update/success.txt, and the game starts once all of them
 * are there. Two tests enter at the file lists through toFileLists(), while the store test answers
 * each request itself to check the choice of target build. Results are read from the tips, the
 * recorded downloads and the written files.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/host/fake_backend.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::kFile;
using updateTest::kList;
using updateTest::StartFixture;
namespace host = platform::host;

// ---- Target build and the file lists ----

using updateManager_update = updateTest::UpdateFixture;

TEST_F(updateManager_update, fetchesTheListsOfListedBuildsAndTheHighestBuildWinsPerPath) {
    toFileLists({3001, 3002, 3004});
    EXPECT_EQ(downloadsOf(kList),
              (std::vector<std::string>{"update/update_3002.json", "update/update_3004.json"}));
    EXPECT_EQ(tips.back(), "更新版本信息：0/2");
    for (const auto& d : host::fakeBackend().downloads) {
        EXPECT_EQ(d.base, "http://update.test/new2/");
        EXPECT_EQ(d.index, 0);
        EXPECT_EQ(d.localName, "");
    }

    // The newer list arrives first: the older one must not take its paths back.
    arrive(kList, "update/update_3004.json",
           list(Json::array({{{"savePath", "update/data/a.json"}, {"url", "b3004/a.json"}},
                             {{"savePath", "update/data/a.json"}, {"url", "b3004/a-second.json"}},
                             {{"savePath", "update/img/c.png"}, {"url", "b3004/c.png"}}})));
    EXPECT_EQ(tips.back(), "更新版本信息：1/2");
    EXPECT_TRUE(downloadsOf(kFile).empty()) << "nothing is fetched before the last list";
    arrive(kList, "update/update_3002.json",
           list(Json::array({{{"savePath", "update/data/a.json"}, {"url", "b3002/a.json"}},
                             {{"savePath", "update/data/b.json"}, {"url", "b3002/b.json"}}})));

    // The journal holds one "savePath url" line per path, ordered by path. For a.json build 3004
    // beats 3002, and within 3004's own list the first of the two entries is kept.
    EXPECT_EQ(readWritable("update/log.txt"),
              "update/data/a.json b3004/a.json\n"
              "update/data/b.json b3002/b.json\n"
              "update/img/c.png b3004/c.png\n");
    EXPECT_EQ(readWritable("update/success.txt"), "");
    EXPECT_EQ(tips.back(), "更新资源：0/3");
    std::vector<std::string> fetched = downloadsOf(kFile);
    // Sorted first, so the test does not depend on the order in which the files are requested.
    std::sort(fetched.begin(), fetched.end());
    EXPECT_EQ(fetched, (std::vector<std::string>{"b3002/b.json", "b3004/a.json", "b3004/c.png"}));
    for (const auto& d : host::fakeBackend().downloads) {
        if (d.type == kFile) {
            EXPECT_EQ(d.localName.substr(0, 7), "update/");
        }
    }

    arrive(kFile, "update/img/c.png");
    arrive(kFile, "update/data/a.json");
    EXPECT_EQ(tips.back(), "更新资源：2/3");
    EXPECT_EQ(gameStarts, 0);
    arrive(kFile, "update/data/b.json");
    // Unlike the journal, this file keeps the order of arrival, so c.png comes first.
    EXPECT_EQ(readWritable("update/success.txt"),
              "update/img/c.png\nupdate/data/a.json\nupdate/data/b.json\n");
    EXPECT_EQ(tips.back(), "更新资源：3/3");
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(readWritable("GameFirstUpdate.txt"), "2");
    EXPECT_EQ(guideSteps(), (std::vector<int>{1, 2}));
    EXPECT_EQ(readWritable("update/log.txt").empty(), false) << "the journal stays";
}

TEST_F(updateManager_update, arrivalsOutsideTheJournalOrTwiceAreIgnored) {
    toFileLists({3001, 3004});
    arrive(kList, "update/update_3004.json",
           list(Json::array({{{"savePath", "update/a"}, {"url", "a"}},
                             {{"savePath", "update/b"}, {"url", "b"}}})));
    arrive(kFile, "update/other");
    arrive(kFile, "update/a");
    arrive(kFile, "update/a");
    // Of three arrivals only one counts: update/other is not in the journal and the second
    // update/a is a repeat. If repeats counted, two of two would be reached and the game would
    // start without update/b.
    EXPECT_EQ(readWritable("update/success.txt"), "update/a\n");
    EXPECT_EQ(gameStarts, 0);
    arrive(kList, "update/update_3004.json", "[]");
    EXPECT_EQ(readWritable("update/log.txt"), "update/a a\nupdate/b b\n") << "list told twice";
}

TEST_F(updateManager_update, storeBuildIsLimitedToItsStoreVersion) {
    deployment["release"] = {{"release", true}, {"appstore", true}};
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    Json servers = serverListDoc(3004);
    servers["appstoreversion"] = "1.1";
    answerJson("appstoreServerList.json", servers);
    Json builds = updateListDoc({3001, 3002, 3004});
    builds["updateList"][0]["appstoreversion"] = "1.1";
    builds["updateList"][1]["appstoreversion"] = "1.1";
    // The entries follow the order of the builds passed in, so index 2 is build 3004. Its store
    // version 1.2 differs from the server list's 1.1, which leaves 3002 as the target although the
    // server list names 3004.
    builds["updateList"][2]["appstoreversion"] = "1.2";
    platform::engine::CapturedLines printed;
    answerJson("updateList.json", builds);
    EXPECT_EQ(updateManager::state().update.serverVersion, 3002);
    EXPECT_TRUE(printed.contains("3002"));
    EXPECT_EQ(downloadsOf(kList), (std::vector<std::string>{"update/update_3002.json"}));
}

}  // namespace
