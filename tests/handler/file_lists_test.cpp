// The picture list answers: each character's local file name and sex, then its event.
#include <gtest/gtest.h>

#include "client/deploy.h"
#include "handler/file.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "support/screen.h"

namespace {

using logic::userdata::data;

// Answers are run straight from the module's export table, not through the host's entry, so a test
// sees the handler's own effect on the picture records and the events it pushes.
class file_lists : public support::ScreenPlatform {
protected:
    void answer(const std::string& name, const Json& list) {
        for (const auto& entry : handler::file::exports()) {
            if (entry.name == name) {
                entry.function({list});
                return;
            }
        }
        // The loop returns on a match, so this point means the name is missing from the table.
        // Without the failure, a test that expects little to happen would pass on a misspelt name.
        FAIL() << name << " is not exported";
    }
    // Every push of the event, with its arguments.
    std::vector<std::vector<Json>>& hear(const std::string& name) {
        // The listener holds this reference for as long as it is registered. Adding further names
        // to a std::map does not move its elements, so lists handed out earlier stay valid.
        auto& pushes = heard[name];
        logic::event::listen(name, [&pushes](const std::vector<Json>& args) { pushes.push_back(args); });
        return pushes;
    }
    std::map<std::string, std::vector<std::vector<Json>>> heard;
};

TEST_F(file_lists, localNamesOfTheFileIds) {
    struct Case {
        Json file;
        std::string split;
        std::string local;
    };
    const Case cases[] = {
        {"ab/cd.jpg", "/", "ab/cd.jpg"},
        {"ab/cd/ef.jpg", "_", "ab_cd_ef.jpg"},
        {"cd.jpg", "/", ""},   // one piece: no picture
        {"", "/", ""},
        {nullptr, "/", ""},
        {5, "/", ""},
        {"../a/b", "/", ""},   // refused by the cache's check
        {"/etc/x", "/", ""},
        {"a/./b", "/", ""},
        {"a//b", "/", ""},
        {"a\\b", "/", ""},
    };
    std::int64_t charId = 1;
    // Each case takes a character id of its own, and the id is part of the event name: the second
    // case hears getImageFileList2 alone. That is why exactly one push is expected each time.
    for (const Case& c : cases) {
        // The pieces of an id are joined again with this text, so it has to be set before the
        // answer: with "_" the id ab/cd/ef.jpg becomes ab_cd_ef.jpg.
        deploy::state().splitURLChar = c.split;
        auto& pushes = hear("getImageFileList" + std::to_string(charId));
        answer("onGetImageFileList", Json::array({{{"charId", charId}, {"file", c.file}, {"sex", 2}}}));
        EXPECT_EQ(data().CharIdToImageFile[charId].file, c.local) << c.file;
        EXPECT_EQ(data().CharIdToImageFile[charId].sex, 2) << c.file;
        ASSERT_EQ(pushes.size(), 1u) << c.file;
        EXPECT_EQ(pushes[0], std::vector<Json>{c.local}) << c.file;
        ++charId;
    }
}

TEST_F(file_lists, refusedAndFolderlessIdsArePrinted) {
    for (const char* id : {"../a/b", "a\\b"}) {
        // The capture is opened anew for each id, so a line printed for the first cannot satisfy
        // the check of the second.
        platform::engine::CapturedLines printed;
        answer("onGetImageFileList", Json::array({{{"charId", 3}, {"file", id}, {"sex", 1}}}));
        EXPECT_FALSE(printed.lines().empty()) << id;
    }
}

TEST_F(file_lists, computerPlayersGetARandomSexForTheirHeadOnly) {
    std::set<std::int64_t> sexes;
    // The sent sex is 7, so a 1 or 2 can only come from the draw. If both are equally likely,
    // forty draws all agree about once in 2^39 runs.
    for (int i = 0; i < 40; ++i) {
        answer("onGetImageFileList", Json::array({{{"charId", -3}, {"file", ""}, {"sex", 7}}}));
        sexes.insert(data().CharIdToImageFile[-3].sex);
    }
    EXPECT_EQ(sexes, (std::set<std::int64_t>{1, 2}));
    auto& pushes = hear("getPhotoFileList-3");
    answer("onGetPhotoFileList", Json::array({{{"charId", -3}, {"file", "ab/cd.jpg"}, {"sex", 7}}}));
    EXPECT_EQ(data().CharIdToPhotoFile[-3].sex, 7);
    EXPECT_EQ(data().CharIdToPhotoFile[-3].file, "ab/cd.jpg");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_TRUE(pushes[0].empty());  // the photo event carries nothing
}

TEST_F(file_lists, brokenAnswersLoseNothingElse) {
    answer("onGetImageFileList", Json::array({{{"charId", 4}, {"file", "ab/cd.jpg"}, {"sex", 1}}}));
    platform::engine::CapturedLines printed;
    answer("onGetImageFileList", "not a list");
    // Rows are judged one by one: the empty object and the 3 have no character id and are
    // reported, while the row for character 5 after them is still stored, with an empty file name.
    answer("onGetImageFileList", Json::array({Json::object(), 3, {{"charId", 5}, {"sex", 1}}}));
    EXPECT_TRUE(printed.contains("not a list"));
    EXPECT_TRUE(printed.contains("without a character id"));
    EXPECT_EQ(data().CharIdToImageFile[4].file, "ab/cd.jpg");
    EXPECT_EQ(data().CharIdToImageFile[5].file, "");
}

}  // namespace
