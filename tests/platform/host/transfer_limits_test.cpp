// What the real host refuses of what comes from outside: HTTP replies and downloads past their size
// limits, and downloads that a symbolic link planted in the writable folder would take elsewhere.
// Each refusal is a printed failure; nothing outside the writable folder changes and an older copy
// stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend_fixture.h"
#include "support/http_server.h"
#include "support/pump.h"

namespace {

using namespace platform;
using support::pumpUntil;

class transferLimits_refusals : public LinuxBackendFixture {
protected:
    void SetUp() override {
        LinuxBackendFixture::SetUp();
        files = support::makeTempFolder("limits-source");
        outside = support::makeTempFolder("limits-outside");
        engine::writeFile(files + "small.json", R"({"ok":1})");
        engine::writeFile(files + "big.bin", std::string(64 * 1024, 'b'));
    }
    void TearDown() override {
        std::filesystem::remove_all(files);
        std::filesystem::remove_all(outside);
        LinuxBackendFixture::TearDown();
    }
    // Downloads `path` under `localName` and waits for its end: true when it arrived.
    bool download(support::HttpStandIn& server, const std::string& path,
                  const std::string& localName) {
        received.clear();
        host::C_download(server.base(), path, 8, 0, localName);
        EXPECT_TRUE(
            pumpUntil([&] { return count("onDownload") + count("onDownloadError") > 0; }));
        return count("onDownload") == 1;
    }
    std::string files;
    std::string outside;
};

TEST_F(transferLimits_refusals, replyOverTheDocumentLimitFailsAndTheNextRequestIsServed) {
    support::HttpStandIn server(files);
    server.reply("/list.json", 200, std::string(20'000, ' ') + "[]");
    host::setMaxDocumentBytes(10'000);
    engine::CapturedLines out;
    host::C_http(2, server.base() + "list.json?token=SECRET");
    ASSERT_TRUE(pumpUntil([&] { return count("onHttpRepose") == 1; }));
    EXPECT_EQ(host::C_getHttpRepose(2).result, -1);
    EXPECT_TRUE(out.contains("http " + server.base() +
                             "list.json failed: the reply is over 10000 bytes"));
    EXPECT_FALSE(out.contains("SECRET"));

    host::C_http(3, server.base() + "small.json");
    ASSERT_TRUE(pumpUntil([&] { return count("onHttpRepose") == 2; }));
    const host::HttpReply reply = host::C_getHttpRepose(3);
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.body, R"({"ok":1})");
}

TEST_F(transferLimits_refusals, downloadOverTheLimitStopsAndKeepsTheOldCopy) {
    support::HttpStandIn server(files);
    engine::writeFile(writable + "update/big.bin", "old");
    host::setMaxDownloadBytes(16 * 1024);
    engine::CapturedLines out;
    EXPECT_FALSE(download(server, "big.bin", "update/big.bin"));
    EXPECT_TRUE(out.contains("failed: the file is over 16384 bytes"));
    EXPECT_EQ(engine::readFile(writable + "update/big.bin"), "old");
    EXPECT_FALSE(std::filesystem::exists(writable + "update/big.bin.part"));
    host::setMaxDownloadBytes(host::kDefaultMaxDownloadBytes);
    EXPECT_TRUE(download(server, "big.bin", "update/big.bin"));
}

// A link planted as a folder, as the file itself or as its part file: the write is refused, the
// place it points to is untouched.
TEST_F(transferLimits_refusals, plantedSymbolicLinksAreNotFollowed) {
    support::HttpStandIn server(files);
    engine::writeFile(outside + "victim.txt", "precious");
    std::filesystem::create_directories(writable + "update");
    struct Case {
        std::string link;    // below the writable folder
        std::string target;  // outside it
        std::string localName;
    };
    const Case cases[] = {
        {"update/res", outside, "update/res/victim.txt"},
        {"update/x.json", outside + "victim.txt", "update/x.json"},
        {"update/y.json.part", outside + "victim.txt", "update/y.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.localName);
        std::filesystem::create_symlink(c.target, writable + c.link);
        engine::CapturedLines out;
        EXPECT_FALSE(download(server, "small.json", c.localName));
        EXPECT_EQ(engine::readFile(outside + "victim.txt"), "precious");
        EXPECT_TRUE(out.contains("refused path") || out.contains("cannot write"));
        std::filesystem::remove(writable + c.link);
    }
    EXPECT_TRUE(download(server, "small.json", "update/res/victim.txt"));
    EXPECT_EQ(engine::readFile(outside + "victim.txt"), "precious");
}

}  // namespace
