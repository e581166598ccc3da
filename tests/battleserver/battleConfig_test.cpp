// The battle server's settings: the file in use, the environment over the file, and a start that
// stops naming the setting (never showing a value) when one is missing or unsound.
#include "battleserver/battleConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"
#include "support/reset_all.h"

namespace {

// Doubles as a marker: the refusal cases search each reason for this text, so it has to stay
// distinctive enough not to turn up in ordinary wording.
const char* const kText = "a-registration-text!";

// FOREIGN_LINKS is left out on purpose, so a load of this record also shows the default being
// filled in. The refusal cases take this record and spoil one key, which works only while all the
// other values here are acceptable.
Json completeFile() {
    return {{"LISTENPORT", 8000},     {"SERVER_IP", "192.0.2.7"}, {"SERVER_PORT", 3001},
            {"REGISTER_TEXT", kText}, {"RETRY_PERIOD", 15000},    {"TICK_PERIOD", 100}};
}

class battleConfig_load : public ::testing::Test {
protected:
    void SetUp() override {
        // Variables override the file, so one exported in the developer's shell would change the
        // results here unless it is removed before each test.
        clearEnvironment();
        support::resetAllUnits();
        folder = support::makeTempFolder("battle_config");
    }
    void TearDown() override {
        // What setenv puts in place belongs to the whole process and outlives the test, so it is
        // cleared again for whatever runs next in the same binary.
        clearEnvironment();
        support::resetAllUnits();
    }
    static void clearEnvironment() {
        ::unsetenv(battleConfig::kConfigEnvironment);
        // Walks the module's own table of names, so a setting added to that table is cleared here
        // without a change to the tests.
        for (const battleConfig::SettingName& name : battleConfig::settingNames())
            ::unsetenv(name.environment);
    }
    std::string write(const std::string& name, const std::string& text) {
        // Plain concatenation: the folder has to end with its separator, or the file would land
        // beside the folder instead of inside it.
        const std::string path = folder + name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(platform::engine::writeFile(path, text));
        return path;
    }
    std::string folder;
};

TEST_F(battleConfig_load, theFileGivesEverySetting) {
    std::string why;
    ASSERT_TRUE(battleConfig::load(write("a.json", completeFile().dump()), &why)) << why;
    const battleConfig::Settings& s = battleConfig::settings();
    EXPECT_EQ(s.LISTENPORT, 8000);
    EXPECT_EQ(s.SERVER_IP, "192.0.2.7");
    EXPECT_EQ(s.SERVER_PORT, 3001);
    EXPECT_EQ(s.REGISTER_TEXT, kText);
    EXPECT_EQ(s.RETRY_PERIOD, 15000);
    EXPECT_EQ(s.TICK_PERIOD, 100);
    // A file written before the foreign-link limit existed gets its default.
    EXPECT_EQ(s.FOREIGN_LINKS, battleConfig::kDefaultForeignLinks);
}

TEST_F(battleConfig_load, theFileComesFromTheOptionElseTheEnvironmentElseThePackage) {
    // Each step adds a source that outranks the one before. The variable is still set when the
    // explicit path is given, so the last line shows the option winning over it.
    EXPECT_EQ(battleConfig::configPath(), platform::engine::resourceRoot() + "battleServer.json");
    ::setenv(battleConfig::kConfigEnvironment, "/elsewhere/b.json", 1);
    EXPECT_EQ(battleConfig::configPath(), "/elsewhere/b.json");
    EXPECT_EQ(battleConfig::configPath("/given/c.json"), "/given/c.json");
}

TEST_F(battleConfig_load, thePackagedFileHasTheDefaultsAndNoRegistrationText) {
    std::string why;
    EXPECT_FALSE(battleConfig::load("", &why));
    EXPECT_NE(why.find("REGISTER_TEXT"), std::string::npos) << why;
    // The reason has to name the variable as well as the key, so that whoever starts the server
    // knows both places where the text can be given.
    EXPECT_NE(why.find("TAVO_BATTLE_REGISTER_TEXT"), std::string::npos) << why;

    ::setenv("TAVO_BATTLE_REGISTER_TEXT", kText, 1);
    // Same file as above, now accepted: the variable alone supplied what was lacking.
    ASSERT_TRUE(battleConfig::load("", &why)) << why;
    EXPECT_EQ(battleConfig::settings().LISTENPORT, 8000);
    EXPECT_EQ(battleConfig::settings().SERVER_PORT, 3001);
    EXPECT_EQ(battleConfig::settings().RETRY_PERIOD, 15000);
    EXPECT_EQ(battleConfig::settings().FOREIGN_LINKS, 16);
}

TEST_F(battleConfig_load, eachEnvironmentVariableOverridesItsSetting) {
    ::setenv("TAVO_BATTLE_LISTENPORT", "0", 1);
    ::setenv("TAVO_BATTLE_SERVER_IP", "127.0.0.1", 1);
    ::setenv("TAVO_BATTLE_SERVER_PORT", "4001", 1);
    ::setenv("TAVO_BATTLE_REGISTER_TEXT", "from-the-environment", 1);
    ::setenv("TAVO_BATTLE_RETRY_PERIOD", "50", 1);
    ::setenv("TAVO_BATTLE_TICK_PERIOD", "", 1);  // empty: the file's value stays
    ::setenv("TAVO_BATTLE_FOREIGN_LINKS", "0", 1);
    std::string why;
    // The file holds 8000, 3001 and 15000 for the numbers overridden here, so a result of 0, 4001
    // or 50 can have come from the environment only.
    ASSERT_TRUE(battleConfig::load(write("a.json", completeFile().dump()), &why)) << why;
    const battleConfig::Settings& s = battleConfig::settings();
    EXPECT_EQ(s.LISTENPORT, 0);
    EXPECT_EQ(s.SERVER_IP, "127.0.0.1");
    EXPECT_EQ(s.SERVER_PORT, 4001);
    EXPECT_EQ(s.REGISTER_TEXT, "from-the-environment");
    EXPECT_EQ(s.RETRY_PERIOD, 50);
    EXPECT_EQ(s.TICK_PERIOD, 100);
    // Zero counts as a given value: it must not be taken for an absent one and replaced by the
    // default of 16. The file has no such key, so a variable also works without one.
    EXPECT_EQ(s.FOREIGN_LINKS, 0);
}

TEST_F(battleConfig_load, aMissingOrUnsoundSettingStopsTheStartNamingIt) {
    struct Case {
        const char* key;
        Json value;  // null: left out
        const char* why;
        const char* hidden = nullptr;  // the value, which the line must not show
    };
    // The two ports differ at the low end: 0 is refused for SERVER_PORT but lies inside the range
    // of LISTENPORT. Numbers are not rounded or cut to fit, so 80.5 and the text 3001x are both
    // refused.
    const std::vector<Case> cases = {
        {"REGISTER_TEXT", nullptr, "is not set"},
        {"REGISTER_TEXT", "", "is not set"},
        {"REGISTER_TEXT", 12345678, "must be a text", "12345678"},
        {"SERVER_IP", nullptr, "is not set"},
        {"SERVER_PORT", 0, "from 1 to 65535"},
        {"SERVER_PORT", "3001x", "from 1 to 65535", "3001x"},
        {"LISTENPORT", 70000, "from 0 to 65535", "70000"},
        {"LISTENPORT", 80.5, "from 0 to 65535", "80.5"},
        {"RETRY_PERIOD", 0, "from 1 to"},
        {"TICK_PERIOD", nullptr, "is not set"},
        {"FOREIGN_LINKS", -1, "from 0 to 10000"},
        {"FOREIGN_LINKS", "many", "from 0 to 10000", "many"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
        Json file = completeFile();
        // Assigning null would leave the key in the file with a null value; erasing it tests a key
        // that is absent.
        if (c.value.is_null())
            file.erase(c.key);
        else
            file[c.key] = c.value;
        std::string why;
        EXPECT_FALSE(battleConfig::load(write("bad.json", file.dump()), &why));
        // The space after the key closes the name, so a longer name that begins the same way would
        // not match.
        EXPECT_NE(why.find(std::string("setting ") + c.key + " "), std::string::npos) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // Matters in the rows that spoil another key: the registration text is then in the file
        // and must not leak into a reason about something else.
        EXPECT_EQ(why.find(kText), std::string::npos) << why;
        if (c.hidden) {
            EXPECT_EQ(why.find(c.hidden), std::string::npos) << why;
        }
    }
}

TEST_F(battleConfig_load, aFileThatCannotBeReadIsNamed) {
    std::string why;
    EXPECT_FALSE(battleConfig::load(folder + "absent.json", &why));
    EXPECT_NE(why.find("absent.json cannot be read"), std::string::npos) << why;
    // The text stops after the colon, so the parser fails at the end of input. That has to come
    // back as false with a reason, not as an exception out of load.
    EXPECT_FALSE(battleConfig::load(write("broken.json", "{\"SERVER_IP\": "), &why));
    EXPECT_NE(why.find("broken.json is not JSON"), std::string::npos) << why;
}

}  // namespace
