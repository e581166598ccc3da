// The downloads of the real host from a stand-in HTTP server on loopback: the stored file, its
// progress and size, a failure that keeps the old copy, and local names outside the writable
// folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend_fixture.h"
#include "support/http_server.h"
#include "support/pump.h"

namespace {

using namespace platform;
using support::pumpUntil;

class fileTransfers_download : public LinuxBackendFixture {
protected:
    void SetUp() override {
        LinuxBackendFixture::SetUp();
        files = support::makeTempFolder("download-source");
        // This text is 23 bytes long, the size that the first download case expects in its event.
        engine::writeFile(files + "update/update_3002.json", R"([{"savePath":"a.json"}])");
        engine::writeFile(files + "big.bin", std::string(300 * 1024, 'b'));
    }
    void TearDown() override {
        std::filesystem::remove_all(files);
        LinuxBackendFixture::TearDown();
    }
    // Joined directly with relative names, so it has to end with a slash.
    std::string files;
};

TEST_F(fileTransfers_download, fileIsStoredUnderItsNameWithProgressAndSize) {
    support::HttpStandIn server(files);
    struct Case {
        std::string path;
        // When empty, the file is stored under its path on the server; otherwise this name
        // replaces the path, folders included.
        std::string localName;
        std::string stored;
        std::size_t size;
    };
    const std::vector<Case> cases = {
        {"update/update_3002.json", "", "update/update_3002.json", 23},
        {"big.bin", "media/x/1.bin", "media/x/1.bin", 300 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The record is cleared for each case, since the counts below would otherwise include the
        // events of the case before.
        received.clear();
        host::C_download(server.base(), c.path, 7, 3, c.localName);
        // Waits for either outcome, so a failed download ends the wait at once and shows up in the
        // next assertion instead of running into the time limit.
        ASSERT_TRUE(pumpUntil([&] { return count("onDownload") + count("onDownloadError") > 0; }));
        ASSERT_EQ(count("onDownload"), 1u);
        // The numbers 7 and 3 passed to C_download come back around the stored name, followed by
        // the size in bytes, which is 307200 for big.bin. They differ so that a swap would be
        // noticed.
        EXPECT_EQ((*last("onDownload"))["parameters"],
                  Json::array({7, c.stored, 3, static_cast<std::int64_t>(c.size)}));
        const std::optional<std::string> content = engine::readFile(writable + c.stored);
        ASSERT_TRUE(content);
        EXPECT_EQ(content, engine::readFile(files + c.path));
        // The .part name beside the target must be gone once the download is reported as done.
        EXPECT_FALSE(engine::isFileExist(writable + c.stored + ".part"));
        ASSERT_GE(count("onProgress"), 1u);
        EXPECT_EQ((*last("onProgress"))["parameters"], Json::array({7, 3, 100}));
        // Starts below zero so that a first report of 0 passes. Each later report must be strictly
        // higher, so a repeated percentage fails, and the last one has to be 100.
        int previous = -1;
        for (const Json& event : received) {
            if (event["functionName"] != "onProgress") continue;
            EXPECT_GT(event["parameters"][2].get<int>(), previous);
            previous = event["parameters"][2].get<int>();
        }
    }
}

TEST_F(fileTransfers_download, failedDownloadLeavesNoFileAndReportsTheName) {
    support::HttpStandIn server(files);
    // The target exists before the download, so the test can tell an untouched old copy from one
    // that was emptied, removed or overwritten by the error reply.
    engine::writeFile(writable + "keep.json", "old");
    host::C_download(server.base(), "missing.json", 8, 5, "keep.json");
    ASSERT_TRUE(pumpUntil([&] { return count("onDownloadError") == 1; }));
    // The parameters are the id, the local name rather than the requested path, and the fourth
    // argument; unlike onDownload there is no size.
    EXPECT_EQ((*last("onDownloadError"))["parameters"], Json::array({8, "keep.json", 5}));
    EXPECT_EQ(engine::readFile(writable + "keep.json"), "old") << "an error keeps the old copy";
    EXPECT_FALSE(engine::isFileExist(writable + "keep.json.part"));
    EXPECT_EQ(count("onDownload"), 0u);
}

TEST_F(fileTransfers_download, localNameLeavingTheWritableFolderIsRefused) {
    support::HttpStandIn server(files);
    for (const std::string name : {"../outside.json", "/tmp/abs.json", "a/../../b.json"}) {
        SCOPED_TRACE(name);
        received.clear();
        engine::CapturedLines lines;
        // The server does have big.bin, so a fetch would succeed; the refusal rests on the local
        // name alone and has to come before any request.
        host::C_download(server.base(), "big.bin", 2, 9, name);
        EXPECT_TRUE(received.empty()) << "the error arrives on a later frame";
        EXPECT_FALSE(lines.lines().empty()) << "a printed error";
        ASSERT_TRUE(pumpUntil([&] { return count("onDownloadError") == 1; }));
        EXPECT_EQ((*last("onDownloadError"))["parameters"], Json::array({2, name, 9}));
    }
    EXPECT_EQ(server.requests().size(), 0u) << "nothing was fetched";
}

}  // namespace
