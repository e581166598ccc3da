/*
 * Starts the client with a normal server list, then answers the update list with a failed request,
 * with text that is not JSON, or with JSON lacking the updateList key. In each case the game must
 * start exactly once and the case's own message must be printed.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/engine/console.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::StartFixture;

struct UpdateListCase {
    const char* name;
    std::string body;
    bool ok;
    const char* printed;
};
void PrintTo(const UpdateListCase& c, std::ostream* out) { *out << c.name; }

class updateManager_badUpdateList : public StartFixture,
                                    public ::testing::WithParamInterface<UpdateListCase> {};

TEST_P(updateManager_badUpdateList, failedOrUnreadableUpdateListIsNothingToInstall) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    // Created before the update list is answered, since the expected message is printed while that
    // answer is handled.
    platform::engine::CapturedLines printed;
    answer("updateList.json", GetParam().body, GetParam().ok);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(printed.contains(GetParam().printed));
}

INSTANTIATE_TEST_SUITE_P(, updateManager_badUpdateList,
    ::testing::Values(UpdateListCase{"failed", "", false, "update list request failed"},
                      UpdateListCase{"notJson", "<html>", true, "update list unreadable"},
                      UpdateListCase{"noList", R"({"list":[]})", true, "update list unreadable"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
