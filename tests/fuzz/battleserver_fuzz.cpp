// Fuzzes the battle server's requests (battleserver/battleCheck.h and the replay behind it)
// through the entry the server uses: a text received from the game server is decoded by the
// server's own decoder, delivered by the host to the server's handler of its name, checked, and
// a sound campaign or arena request replayed and answered. Every campaign or arena request must
// be answered or logged as refused or failed, naming the request.
//
// The moves of a request have two readers: the one-pass reader of the plain texts the clients
// write and the general one (the JSON reader and the move decoder). With the first byte odd the
// rest is one move text, and the two must agree: a text the plain reader takes decodes to the
// same move the general way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "battle/core.h"
#include "battleserver/battleConfig.h"
#include "battleserver/battleInit.h"
#include "fuzz_support.h"
#include "platform/engine/console.h"
#include "platform/host/server_fake_backend.h"
#include "platform/host/serverHost.h"

namespace {

namespace serverHost = platform::host::serverHost;

std::vector<std::string>& logged() {
    static std::vector<std::string> lines;
    return lines;
}

// The server started as its program starts it, on the fake host, connected to the game server.
int start() {
    fuzz::quietPlatform();
    // The server keeps the sink it finds as its own log.
    platform::engine::setLineSink([](std::string_view line) { logged().emplace_back(line); });
    battleConfig::Settings settings;
    settings.LISTENPORT = 0;
    settings.SERVER_IP = "10.0.0.9";
    settings.SERVER_PORT = 3001;
    settings.REGISTER_TEXT = "text-of-the-fuzz-20";
    fuzz::require(battleInit::start(settings), "the battle server does not start");
    serverHost::FakeServerBackend& fake = serverHost::fakeBackend();
    const int id = fake.connects.back().id;
    fake.answerConnect(id);
    serverHost::deliverEvents();
    return id;
}

void compareMoveReaders(std::string_view text) {
    namespace core = battle::core;
    const std::size_t cells = battle::conf::boardCells().size();
    const std::optional<core::battleAction> plain = core::decodePlainActionText(text, cells);
    if (!plain) return;
    platform::ReadLimits limits;
    limits.maxListLength = cells;
    std::string error;
    const std::optional<Json> read = platform::readJson(text, error, limits);
    fuzz::require(read.has_value(), "a move the plain reader takes is not JSON: " + error);
    const std::optional<core::battleAction> general = core::decodeAction(*read, &error);
    fuzz::require(general.has_value(), "a move the plain reader takes is refused: " + error);
    fuzz::require(core::actionToJson(*plain) == core::actionToJson(*general),
                  "the two readers decode the move differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int link = start();
    fuzz::Bytes input{data, size};
    if (input.byte() & 1) {
        compareMoveReaders(input.rest());
        return 0;
    }
    serverHost::FakeServerBackend& fake = serverHost::fakeBackend();
    fake.sent.clear();
    logged().clear();
    Json envelope = serverHost::entries().L_decode(std::string(input.rest()));
    if (envelope.is_discarded()) return 0;
    std::string request;
    if (envelope.is_object()) {
        const auto name = envelope.find("functionName");
        if (name != envelope.end() && name->is_string()) request = name->get<std::string>();
    }
    fake.receive(link, std::move(envelope));
    serverHost::deliverEvents();
    if (request != "pveBattle" && request != "pvpBattle") return 0;
    bool answered = false;
    for (const auto& sent : fake.sent) {
        fuzz::require(sent.envelope.is_object(), "an answer that is not an envelope: " + sent.text);
        if (sent.envelope.value("functionName", "") ==
            (request == "pveBattle" ? "onEndPveBattle" : "onEndPvpBattle"))
            answered = true;
    }
    bool named = false;
    for (const std::string& line : logged()) {
        if (line.find(request + " refused (") != std::string::npos ||
            line.find(request + " failed (") != std::string::npos)
            named = true;
    }
    fuzz::require(answered || named, request + ": neither answered nor logged as refused");
    return 0;
}
