/*
 * Checks how a deployment document becomes the client's build switches, addresses, limits and
 * keys, and how the installed config picks the scripts version. Tests either hand a JSON document
 * to deploy::apply or write a file, name it in TAVO_DEPLOY and call deploy::load; then they read
 * deploy::state, deploy::setting and the host's limits. Settings that cannot be used must keep
 * their defaults and be reported by name without their value, which is checked on the captured
 * console lines.
 */
#include "client/deploy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/config.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using platform::engine::CapturedLines;

class deploy_switches : public support::FreshPlatform {
protected:
    // TAVO_DEPLOY is removed so that a value from the shell cannot choose the file that
    // deploy::load reads. A test that sets no file therefore gets the packaged one.
    void SetUp() override {
        support::FreshPlatform::SetUp();
        ::unsetenv("TAVO_DEPLOY");
    }
    // The environment belongs to the whole process, so a path left here would reach tests that run
    // later.
    void TearDown() override {
        ::unsetenv("TAVO_DEPLOY");
        support::FreshPlatform::TearDown();
    }
    // Writes a deployment file of the test's own and points the environment at it.
    void useDeployment(const std::string& text) {
        const std::string path = writable + "deploy-under-test.json";
        // A failed ASSERT_TRUE returns from this helper only: the variable then keeps its earlier
        // value and the calling test goes on.
        ASSERT_TRUE(platform::engine::writeFile(path, text));
        ::setenv("TAVO_DEPLOY", path.c_str(), 1);
    }
};

// The two hosts differ, so the resulting updateDownLoadURL shows which one was chosen. One lacks
// the final slash, yet the expected address has exactly one before new2.
const Json addresses = {{"updateHost", "http://up.test"}, {"selfServer", "http://self.test/"}};

TEST_F(deploy_switches, buildKindDecidesTheUpdateBaseAndTheImageEncoding) {
    struct Case {
        const char* name;
        std::optional<Json> releaseRecord;  // absent: the deployment has no release unit
        bool debugBattleInFile;
        bool release, isappstore, isSelfServer;
        std::string updateDownLoadURL;
        int isImageEncoded;
        bool debugBattle;
    };
    // A release takes updateHost plus new2/, or selfServer unchanged when self-hosted; a
    // development build takes selfServer plus self/ in both cases. A missing or malformed release
    // record counts as a release. debugBattle from the file works only in development: "shipped"
    // sets it and still expects false, "development" expects true.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, true, true, false, false, "http://up.test/new2/", 1, false},
        {"shipped", Json{{"release", true}}, true, true, false, false, "http://up.test/new2/", 1,
         false},
        {"selfHosted", Json{{"release", true}, {"isSelfServer", true}}, false, true, false, true,
         "http://self.test/", 1, false},
        {"store", Json{{"release", true}, {"appstore", true}}, false, true, true, false,
         "http://up.test/new2/", 1, false},
        {"development", Json{{"release", false}}, true, false, false, false,
         "http://self.test/self/", 0, true},
        {"developmentSelfHosted", Json{{"release", false}, {"isSelfServer", true}}, false, false,
         false, true, "http://self.test/self/", 0, false},
        {"malformed", Json("yes"), false, true, false, false, "http://up.test/new2/", 1, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Json document = addresses;
        if (each.releaseRecord) document["release"] = *each.releaseRecord;
        document["debugBattle"] = each.debugBattleInFile;
        // Nothing is reset between cases, so each apply has to rebuild the state. Otherwise
        // isappstore from "store" would still be true in "development".
        deploy::apply(document);
        const deploy::State& state = deploy::state();
        EXPECT_EQ(state.release, each.release);
        EXPECT_EQ(state.isappstore, each.isappstore);
        EXPECT_EQ(state.isSelfServer, each.isSelfServer);
        EXPECT_EQ(state.updateDownLoadURL, each.updateDownLoadURL);
        EXPECT_EQ(state.isImageEncoded, each.isImageEncoded);
        EXPECT_EQ(state.debugBattle, each.debugBattle);
    }
}

TEST_F(deploy_switches, switchesKeepTheirDefaultsUnlessTheFileGivesThem) {
    deploy::apply(addresses);
    // This reference may show the live state, so the defaults are read through it before the next
    // apply.
    const deploy::State& defaults = deploy::state();
    EXPECT_EQ(defaults.defalutConnect, 1);
    EXPECT_EQ(defaults.splitURLChar, "/");
    EXPECT_EQ(defaults.version, "1.0.0");
    EXPECT_TRUE(defaults.audioMusic && defaults.audioEffect);
    EXPECT_EQ(defaults.musicVolume, 1);
    EXPECT_FALSE(defaults.skipAllGuide);
    EXPECT_EQ(defaults.appstore, "Sandbox");

    Json document = addresses;
    document["skipAllGuide"] = true;
    document["musicVolume"] = 0.25;
    document["defalutConnect"] = "two";  // wrong type: reported by name, default kept
    CapturedLines printed;
    deploy::apply(document);
    EXPECT_TRUE(deploy::state().skipAllGuide);
    EXPECT_EQ(deploy::state().musicVolume, 0.25);
    EXPECT_EQ(deploy::state().defalutConnect, 1);
    EXPECT_TRUE(printed.contains("defalutConnect"));
    // The report names the setting but must leave out the rejected text.
    EXPECT_FALSE(printed.contains("two"));
}

// A whole-number setting takes only a whole number in its range; anything else keeps the default.
TEST_F(deploy_switches, wholeNumberSettingsRefuseFractionsAndOutOfRangeValues) {
    // 2.5 has a fraction, and 1e30 and -1e300 exceed the integer types. C++ leaves converting such
    // a double to an integer undefined, so the range has to be tested first. 4294967296 is 2 to
    // the power 32: too large for defalutConnect but valid for maxDocumentBytes.
    for (const Json& value : {Json(2.5), Json(1e30), Json(4294967296.0), Json(-1e300)}) {
        Json document = addresses;
        document["defalutConnect"] = value;
        document["maxDocumentBytes"] = value;
        CapturedLines printed;
        deploy::apply(document);
        EXPECT_EQ(deploy::state().defalutConnect, 1) << value.dump();
        EXPECT_EQ(platform::host::maxDocumentBytes(),
                  value == Json(4294967296.0) ? 4294967296 : platform::host::kDefaultMaxDocumentBytes)
            << value.dump();
        EXPECT_TRUE(printed.contains("defalutConnect has the wrong type")) << value.dump();
    }
    Json document = addresses;
    // A JSON number written with a decimal point is accepted as long as its value is whole, so 2.0
    // becomes 2.
    document["defalutConnect"] = 2.0;
    deploy::apply(document);
    EXPECT_EQ(deploy::state().defalutConnect, 2);
}

// A setting that cannot be used is named in a printed line, never shown, and changes nothing.
TEST_F(deploy_switches, unusableKeyAndLimitsAreNamedWithoutTheirValues) {
    struct Case {
        const char* name;
        Json value;
        const char* line;
    };
    // Covers a key of the wrong type, as a number and as an array, and limits of zero and below.
    // The digits and letters in the values are distinctive, so the checks below can search the
    // printed lines for them.
    const Case cases[] = {
        {"cipherKey", Json(987654321987), "deployment setting cipherKey is not a text"},
        {"cipherKey", Json::array({"a1b2c3d4e5"}), "deployment setting cipherKey is not a text"},
        {"maxDocumentBytes", Json(0), "deployment setting maxDocumentBytes is not above 0"},
        {"maxDownloadBytes", Json(-987654321987), "deployment setting maxDownloadBytes is not "
                                                  "above 0"},
    };
    for (const Case& c : cases) {
        Json document = addresses;
        document[c.name] = c.value;
        CapturedLines printed;
        deploy::apply(document);
        EXPECT_TRUE(printed.contains(c.line)) << c.name << " " << printed.joined();
        EXPECT_FALSE(printed.contains("987654321987")) << c.name;
        EXPECT_FALSE(printed.contains("a1b2c3d4e5")) << c.name;
        // A refused key leaves no key at all, while a refused limit leaves the built-in default in
        // force.
        EXPECT_EQ(platform::host::cipherKey(), nullptr);
        EXPECT_EQ(platform::host::maxDocumentBytes(), platform::host::kDefaultMaxDocumentBytes);
        EXPECT_EQ(platform::host::maxDownloadBytes(), platform::host::kDefaultMaxDownloadBytes);
    }
}

TEST_F(deploy_switches, keysComeFromTheDeploymentFileAndAreNeverPrinted) {
    const std::string key(64, 'a');
    useDeployment(R"({"syskey": "qwzxcv", "initUSerPsw": "Q", "updateHost": "http://u.test/",
                      "cipherKey": ")" +
                  key + R"("})");
    // One capture spans both loads, so the checks at the end also cover what the successful load
    // printed.
    CapturedLines printed;
    ASSERT_TRUE(deploy::load());
    EXPECT_NE(platform::host::cipherKey(), nullptr);
    EXPECT_EQ(deploy::setting("syskey"), "qwzxcv");
    EXPECT_EQ(deploy::state().initUSerPsw, "Q");
    EXPECT_EQ(deploy::state().updateDownLoadURL, "http://u.test/new2/");
    EXPECT_FALSE(deploy::setting("absent").has_value());

    // The text breaks off after initUSerPsw and does not parse. The failed load must name the file
    // without quoting it and drop the settings of the load before, so syskey is gone, and the
    // build still counts as a release.
    useDeployment(R"({"syskey": "qwzxcv", "initUSerPsw": )");
    EXPECT_FALSE(deploy::load());
    EXPECT_TRUE(printed.contains("deploy-under-test.json"));
    EXPECT_FALSE(printed.contains("qwzxcv"));
    EXPECT_FALSE(printed.contains(key));
    EXPECT_FALSE(deploy::setting("syskey").has_value());
    EXPECT_TRUE(deploy::state().release);
}

TEST_F(deploy_switches, thePackagedDeploymentIsAReleaseBuildWithItsKeysButNoCipherKey) {
    ASSERT_TRUE(deploy::load());
    EXPECT_TRUE(deploy::state().release);
    EXPECT_FALSE(deploy::state().isappstore);
    EXPECT_EQ(deploy::state().isImageEncoded, 1);
    // These settings have to be present in the packaged file; their values are not compared, and a
    // missing one is named in the failure message.
    for (const char* key : {"syskey", "initUSerPsw", "updateHost", "selfServer", "RestartUrl",
                            "uploadURL", "downloadURL", "queryService", "videoURI"}) {
        EXPECT_TRUE(deploy::setting(key).has_value()) << key;
    }
    EXPECT_EQ(deploy::setting("syskey")->size(), 6u);
    // Every deployment sets its own cipher key; without one enciphered frames are refused.
    EXPECT_FALSE(deploy::setting("cipherKey").has_value());
    EXPECT_EQ(platform::host::cipherKey(), nullptr);
    EXPECT_EQ(config::load(), 3001);
}

TEST_F(deploy_switches, theInstalledConfigNamesTheBuildOnceReloaded) {
    // The deployment's scriptsVersion serves as the fallback while there is no usable
    // update/config.json in the writable folder.
    deploy::apply(Json{{"scriptsVersion", 3001}});
    EXPECT_EQ(config::load(), 3001);
    ASSERT_TRUE(
        platform::engine::writeFile(writable + "update/config.json", R"({"scriptsVersion": 3004})"));
    // scriptsVersion() gives the version of the last load, so the new file has no effect until
    // load() reads it and the number moves from 3001 to 3004.
    EXPECT_EQ(config::scriptsVersion(), 3001);
    EXPECT_EQ(config::load(), 3004);

    CapturedLines printed;
    ASSERT_TRUE(
        platform::engine::writeFile(writable + "update/config.json", R"({"scriptsVersion": "x"})"));
    // A version of the wrong type falls back to the deployment's 3001, not to the 3004 loaded just
    // before, and the printed line names the file.
    EXPECT_EQ(config::load(), 3001);
    EXPECT_TRUE(printed.contains("config.json"));
}

}  // namespace
