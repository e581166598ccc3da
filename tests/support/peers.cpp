/*
 * Builds the two loopback servers of a client run and writes the update files that lead the client
 * to them. The order matters: the game server's port and the HTTP server's ephemeral address are
 * part of the files' content, so both servers must exist before anything is written. The account
 * book is served by the pair, and the deployment later hands out the same address and key.
 */
#include "support/peers.h"

#include <chrono>
#include <filesystem>
#include <random>

#include "platform/engine/fileutils.h"

namespace support {

namespace {

// root is joined without a separator, so it must be empty or end in '/', which the constructor
// sees to. The new2/ has to match the url in the query reply.
void put(const std::string& root, const std::string& relative, const std::string& content) {
    platform::engine::writeFile(root + "new2/" + relative, content);
}

// 32 random bytes in hex: a key of this run only.
std::string freshKeyHex() {
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (int i = 0; i < 32; ++i) {
        // Only the low eight bits are used, high nibble first: 0x3f adds "3f", and 32 rounds give
        // 64 characters.
        const unsigned byte = source() & 0xffu;
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xfu];
    }
    return hex;
}

}  // namespace

// keyHex_ is declared before game_ and so is initialised first; the game server depends on that to
// receive the final key, given or fresh.
StandInPeers::StandInPeers(const std::string& folder, const std::string& keyHex)
    : keyHex_(keyHex.empty() ? freshKeyHex() : keyHex),
      game_(std::make_unique<GameServerStandIn>(keyHex_)) {
    // The heartbeat's answer carries the server's clock in milliseconds.
    game_->answerWith("syncTime", [](const Json&) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        return std::vector<Json>{{{"functionName", "onSyncTime"}, {"parameters", {ms}}}};
    }, 1);
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::filesystem::create_directories(base);
    http_ = std::make_unique<HttpStandIn>(base);
    book_.serve(*game_, *http_, "/login/");
    const std::string address = http_->base();
    // The phones ask for the update base by package name: it is this server's own.
    http_->reply("/qmarch/query", 200, Json{{"errCode", 0}, {"url", address + "new2/"}}.dump());

    const Json server = {{"id", 1},
                         {"name", "本地一区"},
                         {"ip", "127.0.0.1"},
                         {"port", game_->port()},
                         {"loginServerUrl", address + "login/"},
                         {"uploadURL", address + "upload/"},
                         {"downloadURL", address + "files/"}};
    put(base, "update/serverList.json",
        Json{{"Server", Json::array({server})},
             {"maxBuild", kUpdateBuild},
             {"version", "1.0.1"},
             {"loginServerUrl", address + "login/"},
             {"defaultAnnounce", Json::array({"欢迎来到本地测试服"})}}
            .dump());
    put(base, "update/updateList.json",
        Json{{"updateList", Json::array({{{"build", 3001}, {"engineBuild", 1}},
                                         {{"build", kUpdateBuild}, {"engineBuild", 1}}})}}
            .dump());
    // The 3002 in this name, in the b3002/ paths and in the text of welcome.txt is spelled out, so
    // a new kUpdateBuild has to be carried through here by hand.
    put(base, "update/update_3002.json",
        Json::array({{{"savePath", "update/config.json"}, {"url", "b3002/config.json"}},
                     {{"savePath", kUpdateFile}, {"url", "b3002/welcome.txt"}}})
            .dump());
    put(base, "b3002/config.json", Json{{"scriptsVersion", kUpdateBuild}}.dump());
    put(base, "b3002/welcome.txt", "build 3002\n");
    put(base, "update/channel.json",
        Json{{"tavo", {{"open", true}}}, {"uc", {{"open", false}, {"closeTip", "渠道维护中"}}}}
            .dump());
}

Json StandInPeers::deployment(Json packaged) const {
    packaged["updateHost"] = updateBase();
    packaged["release"] = {{"release", true}};
    std::string query = updateBase();
    // The base ends in '/', which updateHost keeps and queryService drops.
    if (!query.empty() && query.back() == '/') query.pop_back();
    packaged["queryService"] = query;
    packaged["cipherKey"] = keyHex_;
    return packaged;
}

}  // namespace support
