// Fuzzes the framing of the game-server connection (platform/host/wire.h) and the client's entry
// for the envelopes it carries (common::system::core::L_onRPC). The frames of a stream must come
// out the same whatever the split of the stream into received pieces: the same envelopes in the
// same order, and the same break with the same reason. Enciphered frames are opened with the key.
//
// The first byte picks the stream: bit 0 set, the rest is the stream as received (any bytes);
// clear, the rest is a list of envelopes, each a length byte, a mode byte (bit 0: sealed) and the
// text, framed here (sealed ones with the key) and followed by what is left as received bytes, so
// that sealed frames are reached too and each framed text must come back as it was. The second
// byte seeds the split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "fuzz_support.h"
#include "platform/host/cipher.h"
#include "platform/host/wire.h"

namespace {

namespace wire = platform::host::wire;
namespace cipher = platform::host::cipher;

const cipher::Key& key() {
    static const cipher::Key value =
        *cipher::keyFromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    return value;
}

struct Outcome {
    std::vector<std::pair<int, std::string>> envelopes;
    wire::TakeResult result = wire::TakeResult::drained;
    std::string why;
    std::size_t pending = 0;
    bool operator==(const Outcome&) const = default;
};

// The stream received in pieces of 1 to 64 bytes chosen by the seed (0: in one piece).
Outcome takeAll(std::string_view stream, std::uint8_t seed) {
    Outcome outcome;
    wire::FrameReader reader;
    std::uint32_t state = seed;
    std::size_t at = 0;
    while (at < stream.size() || at == 0) {
        std::size_t piece = stream.size() - at;
        if (seed != 0) {
            state = state * 1103515245u + 12345u;
            piece = std::min<std::size_t>(piece, 1 + (state >> 16) % 64);
        }
        outcome.result = wire::takeEnvelopes(
            reader, stream.substr(at, piece), &key(),
            [&](int mode, std::string text) {
                outcome.envelopes.emplace_back(mode, std::move(text));
                return true;
            },
            &outcome.why);
        at += piece;
        if (outcome.result != wire::TakeResult::drained || stream.empty()) break;
    }
    // After a break the owner closes the connection: what is left unread then is of no account.
    if (outcome.result != wire::TakeResult::broken) outcome.pending = reader.pending.size();
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::quietPlatform();
        common::system::core::setIsClient(true);
        common::system::core::regListner("ping", [](const std::vector<Json>&) {});
        return true;
    }();
    (void)ready;
    fuzz::Bytes input{data, size};
    const std::uint8_t pick = input.byte();
    const std::uint8_t seed = input.byte();

    std::string stream;
    std::vector<std::pair<int, std::string>> framed;
    if (pick & 1) {
        stream = input.rest();
    } else {
        while (input.size >= 2 && input.data[0] + 2u <= input.size) {
            const std::size_t length = input.byte();
            const int mode = input.byte() & 1;
            std::string text(input.rest().substr(0, length));
            input.data += length;
            input.size -= length;
            std::string why;
            const std::optional<std::string> frame = wire::frameEnvelope(text, mode, &key(), &why);
            fuzz::require(frame.has_value(), "a short envelope was not framed: " + why);
            stream += *frame;
            framed.emplace_back(mode, std::move(text));
        }
        stream += input.rest();
    }

    const Outcome whole = takeAll(stream, 0);
    const Outcome split = takeAll(stream, seed | 1);
    fuzz::require(whole == split, "the frames depend on how the stream was split");
    if (whole.result == wire::TakeResult::broken)
        fuzz::require(!whole.why.empty(), "a broken stream without a reason");
    fuzz::require(whole.envelopes.size() >= framed.size(), "a framed envelope was lost");
    for (std::size_t i = 0; i < framed.size(); ++i)
        fuzz::require(whole.envelopes[i] == framed[i], "a framed envelope came back changed");

    for (const auto& [mode, text] : whole.envelopes) common::system::core::L_onRPC(text);
    return 0;
}
