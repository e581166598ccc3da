// The file lists of an update come from the builds the update list names, however far the target
// lies beyond the installed build: one request per listed build, none for the numbers between.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "startup/updateManager.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::StartFixture;

constexpr int kList = 7;

class updateManager_versionWalk : public StartFixture {};

TEST_F(updateManager_versionWalk, aFarTargetFetchesOnlyTheListedBuildsAboveTheInstalledOne) {
    constexpr std::int64_t target = 1'000'000'000'000;
    start();
    answerJson("serverList.json", serverListDoc(target));
    // 3000 lies below the installed 3001 and a build above the target is not wanted either.
    answerJson("updateList.json", updateListDoc({3000, 3001, 3002, 400'000'001, target,
                                                 target + 1}));
    EXPECT_EQ(downloadsOf(kList),
              (std::vector<std::string>{"update/update_3002.json", "update/update_400000001.json",
                                        "update/update_1000000000000.json"}));
    EXPECT_EQ(tips.back(), "更新版本信息：0/3");
}

}  // namespace
