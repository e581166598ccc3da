/*
 * Checks which paths checkFileLegal() takes on each platform, and that a file list's entries for
 * another platform stay out of the journal. The parameterised suite only sets the global platform
 * name and calls the function, without a start. The other suite goes through a whole Android start
 * until the file list arrives, and reads update/log.txt.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "client/globals.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::kFile;
using updateTest::kList;
using updateTest::StartFixture;

// ---- The platform filter ----

struct FilterCase {
    const char* path;
    bool ios;
    bool android;
    // Also the expected result for "MAC", which follows Windows in each case.
    bool windows;
};
// GoogleTest finds this overload through the argument's namespace and prints the path in place of
// the struct's bytes.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.path; }

class updateManager_filter : public StartFixture,
                             public ::testing::WithParamInterface<FilterCase> {};

TEST_P(updateManager_filter, pathIsTakenOnItsPlatformsOnly) {
    const FilterCase& c = GetParam();
    const std::pair<const char*, bool> platforms[] = {
        {"IOS", c.ios}, {"Android", c.android}, {"Windows", c.windows}, {"MAC", c.windows}};
    for (const auto& [name, taken] : platforms) {
        globals::state().platform = name;
        EXPECT_EQ(updateManager::checkFileLegal(c.path), taken) << name;
    }
}

// The ending need not stand at the end of the path: battle.tvs.bak is treated like a .tvs, and
// a.ogg/b.caf goes to Android alone, as an .ogg would, in spite of its .caf. A .tvsc path also
// contains .tvs, yet it belongs to iOS only, so the two must be told apart. Paths with none of
// these endings are taken everywhere.
INSTANTIATE_TEST_SUITE_P(, updateManager_filter,
                         ::testing::Values(FilterCase{"update/src/battle.tvsc", true, false, false},
                                           FilterCase{"update/src/battle.tvs", false, true, true},
                                           FilterCase{"update/src/battle.tvs.bak", false, true,
                                                      true},
                                           FilterCase{"update/sound/hit.ogg", false, true, false},
                                           FilterCase{"update/sound/hit.caf", true, false, false},
                                           FilterCase{"update/sound/hit.wav", true, true, true},
                                           FilterCase{"update/a.ogg/b.caf", false, true, false},
                                           FilterCase{"update/data/point.json", true, true, true}));

class updateManager_filterFlow : public StartFixture {};

TEST_F(updateManager_filterFlow, skippedPathsOfTheOtherPlatformAreNotJournaled) {
    start("Android");
    // A phone asks for the server list only after the network event, the app info and the reply of
    // the query service, so these three steps come first.
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "update/s/a.caf"}, {"url", "a.caf"}},
                        {{"savePath", "update/s/a.ogg"}, {"url", "a.ogg"}},
                        {{"savePath", "update/src/x.tvs"}, {"url", "x.tvs"}}})
               .dump());
    EXPECT_EQ(readWritable("update/log.txt"), "update/s/a.ogg a.ogg\nupdate/src/x.tvs x.tvs\n");
}

}  // namespace
