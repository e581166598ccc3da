#include "logic/setting.h"

#include <gtest/gtest.h>

#include "client/AudioEngine.h"
#include "common/db.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/errorhook.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using logic::setting::saveSetting;
using logic::setting::UserSetting;
using platform::engine::CapturedLines;

class setting_store : public support::FreshPlatform {
protected:
    void SetUp() override {
        support::FreshPlatform::SetUp();
        platform::host::setPlatformName("Android");
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
    }

    // The rows of the Setting table as a map, with each value's storage class.
    std::map<std::string, std::string> tableRows() {
        std::map<std::string, std::string> rows;
        const logic::db::QueryResult read = logic::db::query(
            logic::db::fDB(), "SELECT name, val, typeof(val) AS kind FROM Setting");
        EXPECT_TRUE(read.ok);
        for (const logic::db::Row& row : read.rows) {
            EXPECT_EQ(row.at("kind"), "text");
            EXPECT_EQ(rows.count(row.at("name")), 0u) << "two rows for " << row.at("name");
            rows[row.at("name")] = row.at("val");
        }
        return rows;
    }

    void expectInStep() { EXPECT_EQ(tableRows(), UserSetting()); }
};

TEST_F(setting_store, saveInsertsUpdatesAndDeletesKeepingTableAndMapInStep) {
    EXPECT_TRUE(UserSetting().empty());
    ASSERT_TRUE(saveSetting("loginServer", "3"));
    expectInStep();
    ASSERT_TRUE(saveSetting("loginServer", "4"));
    expectInStep();
    EXPECT_EQ(UserSetting().at("loginServer"), "4");
    ASSERT_TRUE(saveSetting("loginServer", nullptr));
    expectInStep();
    EXPECT_EQ(UserSetting().count("loginServer"), 0u);
    ASSERT_TRUE(saveSetting("loginServer", "5"));
    ASSERT_TRUE(saveSetting("screenOn", "1"));
    expectInStep();
    EXPECT_EQ(tableRows().size(), 2u);
}

TEST_F(setting_store, valuesAreStoredAsTheirShortestText) {
    const std::vector<std::pair<Json, std::string>> cases = {
        {0.5, "0.5"},       {1, "1"},       {1.0, "1"},       {3, "3"},
        {0.1 + 0.2, "0.3"}, {0.37, "0.37"}, {"fast", "fast"}, {"", ""}};
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value.dump());
        ASSERT_TRUE(saveSetting("musicVolume", value));
        EXPECT_EQ(UserSetting().at("musicVolume"), text);
        EXPECT_EQ(tableRows().at("musicVolume"), text);
    }
}

TEST_F(setting_store, aNewStartLoadsTheSavedRowsAndTheLastOfTwoRowsWins) {
    ASSERT_TRUE(saveSetting("loginType", "fast"));
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(),
                                "INSERT INTO Setting(name, val) VALUES ('barrage', '0'), "
                                "('barrage', '1')"));
    logic::setting::reset();
    ASSERT_TRUE(logic::setting::initSetting());
    EXPECT_EQ(UserSetting(), (logic::setting::SettingMap{{"barrage", "1"}, {"loginType", "fast"}}));
}

TEST_F(setting_store, aFailedWriteLeavesTheMapUnchanged) {
    ASSERT_TRUE(saveSetting("loginServer", "3"));
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "DROP TABLE Setting"));
    std::vector<std::string> reported;
    platform::engine::setErrorHook([&](const std::string& text) { reported.push_back(text); });
    EXPECT_FALSE(saveSetting("loginServer", "9"));
    EXPECT_FALSE(saveSetting("loginServer", nullptr));
    EXPECT_FALSE(saveSetting("chatAllow", "1"));
    EXPECT_FALSE(logic::setting::initSetting());
    platform::engine::setErrorHook(nullptr);
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_EQ(UserSetting(), (logic::setting::SettingMap{{"loginServer", "3"}}));
}

TEST_F(setting_store, theLoginTokenIsNeverPrinted) {
    CapturedLines printed;
    ASSERT_TRUE(saveSetting("loginToken", "tok-7f3a9c"));
    ASSERT_TRUE(saveSetting("loginToken", "tok-7f3a9d"));
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "DROP TABLE Setting"));
    EXPECT_FALSE(saveSetting("loginToken", "tok-7f3a9e"));
    EXPECT_FALSE(printed.contains("tok-7f3a9"));
}

TEST_F(setting_store, aSavedMusicVolumeOfZeroKeepsTheMusicSilent) {
    ASSERT_TRUE(saveSetting("musicVolume", 0));
    AudioEngine::playMusic("bgm_01.mp3", true);
    EXPECT_FALSE(platform::engine::audio::player().musicPlaying);
    EXPECT_FALSE(AudioEngine::getPlayingMusic().has_value());
    ASSERT_TRUE(saveSetting("musicVolume", 0.5));
    AudioEngine::playMusic("bgm_01.mp3", true);
    EXPECT_EQ(platform::engine::audio::player().musicFile, "bgm_01.mp3");
}

}  // namespace
