// The start-up and the hot update over real HTTP: the update server is the local HTTP stand-in
// serving a folder of update files, the client downloads with the real host into a real writable
// folder. The restart case kills a real process in the middle of an update and starts the update
// again in another process on the same folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "logic/guideUpload.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "support/fresh_platform.h"
#include "support/http_server.h"
#include "support/pump.h"
#include "startup/updateManager.h"
#include "updateManager_fixture.h"

namespace {

namespace host = platform::host;
namespace core = common::system::core;
using updateTest::StartFixture;

// The restart test passes the folder and the server's address to its child process in these two
// environment variables; the child's test skips itself if either is missing.
constexpr const char* kChildFolder = "TAVO_UPDATE_CHILD_FOLDER";
constexpr const char* kChildBase = "TAVO_UPDATE_CHILD_BASE";

// The update server's files under "new2/", the folder the release build reads.
struct UpdateFolder {
    // Paths are put together by plain concatenation, so the folder's name has to end with a slash.
    std::string root = support::makeTempFolder("update-server");
    void put(const std::string& relative, const std::string& content) const {
        platform::engine::writeFile(root + "new2/" + relative, content);
    }
    void putJson(const std::string& relative, const Json& content) const {
        put(relative, content.dump());
    }
};

// Files can arrive in any order, so the record of arrivals is compared as sorted lines.
std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

class updateManager_http : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        // From here on transfers really take place, so the tests look at the server's request
        // counts and the stored files and not at the fake host's downloads.
        host::installLinuxBackend();
        // The login server of these lists is not ours: no tutorial step goes out over the network.
        logic::guideUpload::state().deviceId = "";
    }

    // The requests of the start-up go out through the HTTP unit and the host's HTTP GET.
    void startOver(const std::string& base, const std::string& platformName = "Windows") {
        // Set before start(), which is where the deployment is applied.
        deployment["updateHost"] = base;
        start(platformName);
    }

    // Gives false if the hand-over has not come in time, so a start that hangs fails the test and
    // does not block it.
    bool pumpUntilStarted(double seconds = 15) {
        // The core ticks the host once a frame itself.
        return support::pumpUntil([this] { return gameStarts > 0; }, seconds, false);
    }

    static Json serverList(std::int64_t maxBuild) {
        return {{"Server", Json::array({{{"id", 1}, {"name", "一区"}}})},
                {"maxBuild", maxBuild},
                {"loginServerUrl", "http://login.test/"}};
    }
};

// Builds 3002 and 3004 both list update/data/a.json. The entry of the higher build wins, so five
// entries give four downloads and the 3002 copy of that file is not requested at all.
TEST_F(updateManager_http, updatesFrom3001To3004WithTheHighestBuildPerPath) {
    UpdateFolder files;
    files.putJson("update/serverList.json", serverList(3004));
    files.putJson("update/updateList.json", updateListDoc({3001, 3002, 3004}));
    files.putJson("update/update_3002.json",
                  Json::array({{{"savePath", "update/data/a.json"}, {"url", "b3002/a.json"}},
                               {{"savePath", "update/data/b.json"}, {"url", "b3002/b.json"}}}));
    files.putJson("update/update_3004.json",
                  Json::array({{{"savePath", "update/data/a.json"}, {"url", "b3004/a.json"}},
                               {{"savePath", "update/src/main.tvs"}, {"url", "b3004/main.tvs"}},
                               {{"savePath", "update/config.json"}, {"url", "b3004/config.json"}}}));
    files.put("b3002/a.json", "a of 3002");
    files.put("b3002/b.json", "b of 3002");
    files.put("b3004/a.json", "a of 3004");
    files.put("b3004/main.tvs", "print('never run')");
    files.put("b3004/config.json", R"({"scriptsVersion":3004})");
    support::HttpStandIn server(files.root);

    startOver(server.base());
    ASSERT_TRUE(pumpUntilStarted());

    EXPECT_EQ(readWritable("update/data/a.json"), "a of 3004");
    EXPECT_EQ(readWritable("update/data/b.json"), "b of 3002");
    EXPECT_EQ(readWritable("update/src/main.tvs"), "print('never run')");
    // The journal is ordered by path, neither by build nor by the order of the lists, and each
    // path has the url of its highest build.
    EXPECT_EQ(readWritable("update/log.txt"),
              "update/config.json b3004/config.json\n"
              "update/data/a.json b3004/a.json\n"
              "update/data/b.json b3002/b.json\n"
              "update/src/main.tvs b3004/main.tvs\n");
    EXPECT_EQ(sortedLines(readWritable("update/success.txt")),
              (std::vector<std::string>{"update/config.json", "update/data/a.json", "update/data/b.json",
                                        "update/src/main.tvs"}));
    EXPECT_EQ(server.requestCount("/new2/update/update_3002.json"), 1u);
    // 3003 lies between the installed build and the target but is not in the update list, so
    // nothing asks for its file list.
    EXPECT_EQ(server.requestCount("/new2/update/update_3003.json"), 0u);
    EXPECT_EQ(server.requestCount("/new2/b3002/a.json"), 0u);
    EXPECT_EQ(server.requestCount("/new2/b3004/a.json"), 1u);
    EXPECT_EQ(readWritable("GameFirstUpdate.txt"), "2");
    EXPECT_EQ(gameStarts, 1);
    ASSERT_GE(tips.size(), 2u);
    EXPECT_EQ(tips.back(), "更新资源：4/4");
    // The 2 counts the file lists of 3002 and 3004, whereas the 4 above counts the files
    // themselves.
    EXPECT_NE(std::find(tips.begin(), tips.end(), "更新版本信息：0/2"), tips.end());
}

TEST_F(updateManager_http, phoneAsksTheQueryServiceAndUsesItsBase) {
    UpdateFolder files;
    support::HttpStandIn server(files.root);
    // The url in this reply becomes the base for what follows: the server list is then asked for
    // under /other/update/ and not under the /new2/ of the deployment's updateHost.
    server.reply("/qmarch/query", 200,
                 Json{{"errCode", 0}, {"url", server.base() + "other/"}}.dump());
    server.reply("/other/update/serverList.json", 200, serverList(3001).dump());

    std::string queryService = server.base();
    queryService.pop_back();  // the query path is appended with its own "/"
    deployment["queryService"] = queryService;
    startOver(server.base(), "Android");
    // A posted event reaches the script while the host is pumped, hence the short pump before the
    // label is read.
    host::postEvent("onChangedNetwork", Json::array({0}));
    support::pumpFor(0.05, false);
    EXPECT_EQ(updateManager::state().screen.label, "请检查网络");
    EXPECT_EQ(server.requests().size(), 0u);

    host::postEvent("onChangedNetwork", Json::array({2}));
    support::pumpFor(0.05, false);
    // The network event leads only to the question for the app info; the query waits for the
    // answer, because it sends the package name.
    ASSERT_EQ(host::bridgeCalls().size(), 1u);
    EXPECT_EQ(host::bridgeCalls()[0].methodName, "getAppInfo");
    // The fields are separated by bars; the first one, "cc.game.app", is what the query sends as
    // pkgName.
    host::postEvent("onAppInfo", Json::array({"cc.game.app|21|1|op|model|mac|ip"}));
    ASSERT_TRUE(pumpUntilStarted());
    ASSERT_EQ(server.requestCount("/qmarch/query"), 1u);
    EXPECT_EQ(server.requests()[0].params.at("pkgName"), "cc.game.app");
    EXPECT_EQ(server.requestCount("/other/update/serverList.json"), 1u);
    EXPECT_EQ(server.requestCount("/new2/update/serverList.json"), 0u);
}

TEST_F(updateManager_http, missingFileIsFetchedAgainThenThePlayerIsOfferedARetry) {
    UpdateFolder files;
    files.putJson("update/serverList.json", serverList(3004));
    files.putJson("update/updateList.json", updateListDoc({3001, 3004}));
    files.putJson("update/update_3004.json",
                  Json::array({{{"savePath", "update/late.json"}, {"url", "b3004/late.json"}}}));
    support::HttpStandIn server(files.root);  // b3004/late.json is not there yet: 404

    startOver(server.base());
    ASSERT_TRUE(support::pumpUntil([this] { return !retries.empty(); }, 15, false));
    // The first request and the automatic repeats all get a 404 before the retry is offered.
    EXPECT_EQ(server.requestCount("/new2/b3004/late.json"),
              1u + static_cast<std::size_t>(updateManager::kDownloadRetries));
    EXPECT_EQ(gameStarts, 0);

    files.put("b3004/late.json", "here now");
    // The file was put in place just before, so the download this callback starts can succeed and
    // the update goes on to its end.
    retries.front()();
    ASSERT_TRUE(pumpUntilStarted());
    EXPECT_EQ(readWritable("update/late.json"), "here now");
    // A single line: the failed attempts left nothing in the record of arrivals.
    EXPECT_EQ(readWritable("update/success.txt"), "update/late.json\n");
}

// ---- An update killed after 5 of 12 files ----

constexpr int kFiles = 12;
// Files 1 to 5 are served at once; 6 to 12 are held back by the server until the first process is
// dead.
constexpr int kArrivedBeforeKill = 5;

// Adding 100 gives all names three digits, so they sort by text as they do by number; without it
// f10 would come before f2.
std::string fileUrl(int i) { return "files/f" + std::to_string(100 + i); }
std::string filePath(int i) {
    // The last file carries the new build number.
    return i == kFiles ? "update/config.json" : "update/f" + std::to_string(100 + i);
}

void putTwelveFileUpdate(const UpdateFolder& files) {
    files.putJson("update/serverList.json", Json{{"Server", Json::array()}, {"maxBuild", 3004}});
    files.putJson("update/updateList.json", StartFixture::updateListDoc({3001, 3004}));
    Json list = Json::array();
    for (int i = 1; i <= kFiles; ++i) {
        list.push_back({{"savePath", filePath(i)}, {"url", fileUrl(i)}});
        // The new build number comes with file 12, which is among those held back, so the killed
        // process cannot leave a folder that already claims to be build 3004.
        files.put(fileUrl(i),
                  i == kFiles ? R"({"scriptsVersion":3004})" : "content " + std::to_string(i));
    }
    files.putJson("update/update_3004.json", list);
}

std::size_t lineCount(const std::string& path) {
    const std::string text = platform::engine::readFile(path).value_or("");
    // Counts newlines, so a last line without one is not counted yet, and a missing file gives 0.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The process that is killed: it runs the update in the folder the parent names, and waits.
class updateManager_restartChild : public updateManager_http {};

TEST_F(updateManager_restartChild, runsTheUpdateUntilKilled) {
    const char* folder = std::getenv(kChildFolder);
    const char* base = std::getenv(kChildBase);
    // In an ordinary run of the whole program the variables are not set and the test ends here.
    if (!folder || !base) GTEST_SKIP() << "runs only as the child of the restart test";
    // The engine's path and the fixture's member are changed together: the script works in the
    // first, while the fixture reads and writes through the second.
    platform::engine::setWritablePath(folder);
    writable = folder;
    startOver(base);
    // Longer than the 30 seconds the parent waits at most, so the child is still running when the
    // kill comes.
    support::pumpFor(60, false);
    ADD_FAILURE() << "the child was not killed";
}

TEST_F(updateManager_http, updateKilledAfter5Of12FilesFetchesExactlyTheMissing7) {
    UpdateFolder files;
    putTwelveFileUpdate(files);
    support::HttpStandIn server(files.root);
    // Seven files wait: the first process can only ever receive the other five.
    for (int i = kArrivedBeforeKill + 1; i <= kFiles; ++i) server.hold("/new2/" + fileUrl(i));

    // Both processes work in this folder, so the second start finds the journal the first one
    // left.
    const std::string folder = support::makeTempFolder("killed-update");
    ::setenv(kChildFolder, folder.c_str(), 1);
    ::setenv(kChildBase, server.base().c_str(), 1);
    // On Linux this link names the running program, so the child is the same test binary, limited
    // by the filter to the one suite.
    const std::string self = "/proc/self/exe";
    const std::string filter = "--gtest_filter=updateManager_restartChild.*";
    // The variables are set before the fork, so the child inherits them. It calls exec at once and
    // thus begins as a fresh process, without this one's server or state. If exec fails, _exit()
    // ends the child without running the clean-up it copied from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(self.c_str(), self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::unsetenv(kChildFolder);
    ::unsetenv(kChildBase);
    // A failed fork gives -1, and kill() with -1 would signal every process this user may signal,
    // so the test must stop before that.
    ASSERT_GT(child, 0);
    // Both conditions are needed for a kill at the same point in each run: five lines show that
    // the arrivals were recorded, and seven waiting requests show that the remaining files had
    // been asked for but not received.
    const bool interrupted = support::pumpUntil(
        [&] {
            std::size_t waiting = 0;
            for (int i = kArrivedBeforeKill + 1; i <= kFiles; ++i) {
                waiting += server.waitingCount("/new2/" + fileUrl(i));
            }
            return lineCount(folder + "update/success.txt") == kArrivedBeforeKill &&
                   waiting == kFiles - kArrivedBeforeKill;
        },
        30, false);
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure it is gone before the second start works in the same
    // folder.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The kill left the child no chance to tidy up, so the temporary folder that belongs to it is
    // removed here.
    support::removeTempFolderOf(child);
    // Checked only after the kill and the wait, so that a failure here does not leave the child
    // running.
    ASSERT_TRUE(interrupted) << "the first process did not reach 5 of 12";
    // Shows that the child was ended by a signal and did not exit by itself, as it would with 127
    // after a failed exec.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(lineCount(folder + "update/log.txt"), static_cast<std::size_t>(kFiles));

    // The server counts the requests of both processes together; only the difference from these
    // numbers belongs to the second start.
    std::map<std::string, std::size_t> before;
    for (int i = 1; i <= kFiles; ++i)
        before[fileUrl(i)] = server.requestCount("/new2/" + fileUrl(i));
    // Released after the counting, so that the second process is served at once.
    for (int i = kArrivedBeforeKill + 1; i <= kFiles; ++i) server.release("/new2/" + fileUrl(i));

    // The next start, in this process, on the same folder.
    platform::engine::setWritablePath(folder);
    writable = folder;
    startOver(server.base());
    ASSERT_TRUE(pumpUntilStarted());

    for (int i = 1; i <= kFiles; ++i) {
        const std::size_t again = server.requestCount("/new2/" + fileUrl(i)) - before[fileUrl(i)];
        EXPECT_EQ(again, i <= kArrivedBeforeKill ? 0u : 1u) << fileUrl(i);
    }
    // The tips take up the count where the journal stands: 5/12 at the start, then 6/12 to 12/12,
    // one for each of the seven arrivals.
    std::vector<std::string> expected = {"检查更新中...", "更新版本信息：5/12"};
    for (int n = kArrivedBeforeKill + 1; n <= kFiles; ++n) {
        expected.push_back("更新资源：" + std::to_string(n) + "/12");
    }
    EXPECT_EQ(tips, expected);
    EXPECT_EQ(lineCount(folder + "update/success.txt"), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(readWritable(filePath(7)), "content 7");
    // This one request was made by the killed process; the second start takes its paths and urls
    // from log.txt.
    EXPECT_EQ(server.requestCount("/new2/update/update_3004.json"), 1u)
        << "the resumed set needs no file list";
}

// ---- What the update servers send that must be refused ----

// A hostile document at each stage of the update, over loopback: deep, oversized or with a whole
// number past 2^53. Each is refused with a printed line; the start goes on with nothing installed.
TEST_F(updateManager_http, hostileDocumentsAreRefusedAndTheStartGoesOn) {
    // This makes 200000 bytes, under the limit of 300000 set below, so the document is refused for
    // its depth and not for its size.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // Blanks before a JSON document do not make it invalid, so these cases go over the limit by
    // size alone.
    const std::string oversized = std::string(400'000, ' ');
    struct Case {
        std::string fault;
        std::string document;  // the stage's document, as the update server holds it
        std::string body;
        std::string line;     // printed for it
        bool starts = true;  // a failed server-list request is dropped: nothing starts
    };
    // 18446744073709551615 is 2^64 - 1, and 9223372036854775808 is 2^63, one more than a signed
    // 64-bit number holds. The latter stands in a field "x" that the other file lists do not have,
    // and still the whole list is refused.
    const Case cases[] = {
        {"deep server list", "update/serverList.json", R"({"Server":)" + deep + R"(,"maxBuild":3004})",
         "without Server or maxBuild"},
        {"oversized server list", "update/serverList.json", oversized + serverList(3004).dump(),
         "the reply is over 300000 bytes", false},
        {"huge build", "update/serverList.json",
         R"({"Server":[],"maxBuild":18446744073709551615})", "without Server or maxBuild"},
        {"deep update list", "update/updateList.json", R"({"list":)" + deep + "}",
         "update list unreadable"},
        {"oversized update list", "update/updateList.json",
         oversized + updateListDoc({3001, 3002}).dump(), "the reply is over 300000 bytes"},
        {"deep file list", "update/update_3002.json", deep, "file list unreadable"},
        {"oversized file list", "update/update_3002.json", oversized + "[]",
         "refused update/update_3002.json: over 300000 bytes"},
        {"huge number in a file list", "update/update_3002.json",
         R"([{"savePath":"update/a","url":"a","x":9223372036854775808}])", "file list unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case gets a platform and deployment of its own within the one test; the framework's
        // own TearDown() then belongs to the last SetUp() of the loop.
        StartFixture::TearDown();
        SetUp();
        // SetUp() does not reset the counter, and with a start left over from the case before
        // pumpUntilStarted() would return at once.
        gameStarts = 0;
        // Set after SetUp(), which fills the deployment anew, and before startOver(), which
        // applies it.
        deployment["maxDocumentBytes"] = 300'000;
        UpdateFolder files;
        files.putJson("update/serverList.json", serverList(3002));
        files.putJson("update/updateList.json", updateListDoc({3001, 3002}));
        files.putJson("update/update_3002.json",
                      Json::array({{{"savePath", "update/data/a.json"}, {"url", "b/a.json"}}}));
        files.put("b/a.json", "a");
        // Replaces the sound document of the same name, so just one stage of the update is at
        // fault in each case.
        files.put(c.document, c.body);
        support::HttpStandIn server(files.root);
        platform::engine::CapturedLines out;
        startOver(server.base());
        if (c.starts) {
            ASSERT_TRUE(pumpUntilStarted()) << out.joined().substr(0, 3000);
        } else {
            // No start will come here, so the wait ends with the printed line; the check below
            // reports it if the line is missing.
            support::pumpUntil([&] { return out.contains(c.line); }, 10, false);
        }
        EXPECT_TRUE(out.contains(c.line)) << out.joined().substr(0, 3000);
        // A sound update would have installed this file, so its absence shows that nothing came of
        // the refused document.
        EXPECT_FALSE(std::filesystem::exists(writable + "update/data/a.json"));
    }
}

// An update that names the client's own files, a place outside the writable folder or a path
// through a planted link: each refused, those files and everything outside untouched, and the
// sound file of the same list installed.
TEST_F(updateManager_http, updatePathsStayAmongTheInstalledFiles) {
    const std::string outside = support::makeTempFolder("update-outside");
    platform::engine::writeFile(outside + "victim.txt", "precious");
    // These files hold known text before the update, so a download over one of them would show as
    // "overwritten".
    writeWritable("tmp/userdata.db", "the database");
    writeWritable("info.txt", "media list");
    writeWritable("update/keep.txt", "kept");
    // Through this link update/res/victim.txt looks like a path below update/ but names the file
    // in the outside folder.
    std::filesystem::create_symlink(outside, writable + "update/res");

    UpdateFolder files;
    files.putJson("update/serverList.json", serverList(3002));
    files.putJson("update/updateList.json", updateListDoc({3001, 3002}));
    // All nine entries share one url, so any path that is accepted ends up with the same text.
    // Only the last, update/data/ok.json, is to be taken.
    Json list = Json::array();
    for (const char* savePath : {"tmp/userdata.db", "info.txt", "update/log.txt", "../x",
                                 "update/res/victim.txt", "update/updateList.json",
                                 "update/update_3002.json", "update/keep.txt.part",
                                 "update/data/ok.json"}) {
        list.push_back({{"savePath", savePath}, {"url", "evil.txt"}});
    }
    files.putJson("update/update_3002.json", list);
    files.put("evil.txt", "overwritten");
    support::HttpStandIn server(files.root);
    platform::engine::CapturedLines out;
    startOver(server.base());
    ASSERT_TRUE(pumpUntilStarted()) << out.joined().substr(0, 3000);

    EXPECT_EQ(readWritable("update/data/ok.json"), "overwritten");
    EXPECT_EQ(readWritable("tmp/userdata.db"), "the database");
    EXPECT_EQ(readWritable("info.txt"), "media list");
    EXPECT_EQ(readWritable("update/keep.txt"), "kept");
    // The refusals come before the journal is written, so a later start cannot resume one of those
    // paths from it.
    EXPECT_EQ(readWritable("update/log.txt"), "update/data/ok.json evil.txt\n");
    EXPECT_EQ(platform::engine::readFile(outside + "victim.txt"), "precious");
    EXPECT_FALSE(std::filesystem::exists(writable + "../x"));
    EXPECT_FALSE(std::filesystem::exists(writable + "update/keep.txt.part"));
    // Only five of the eight refusals are looked for with this wording; the path through the link
    // has a line of its own, checked after the loop.
    for (const char* refused : {"tmp/userdata.db", "info.txt", "update/log.txt",
                                "update/updateList.json", "update/update_3002.json"}) {
        EXPECT_TRUE(out.contains(std::string("refused savePath outside the installed files:\t") +
                                 refused))
            << refused;
    }
    EXPECT_TRUE(out.contains("\"update/res\" is a symbolic link"));
    // This folder was made by the test itself, apart from the writable one, so the test removes
    // it.
    std::filesystem::remove_all(outside);
}

}  // namespace
