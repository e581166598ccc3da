// The framing of the game-server connection, shared by the client's host and the battle server's
// host: each frame is a 4-byte big-endian length L of what follows, one mode byte, then L-1 bytes
// of payload. Mode 0 carries the UTF-8 JSON text of an envelope; mode 1 the same text sealed with
// AES-256-GCM (nonce, ciphertext, tag). A frame longer than the limit, a length of 0 or an unknown
// mode is a broken stream: the reader stops and the connection is closed by its owner.
// Owns no state of its own; a FrameReader holds the bytes of one connection not yet framed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/cipher.h"

namespace platform::host::wire {

enum Mode : std::uint8_t {
    plain = 0,
    sealed = 1,
};

// The largest L (mode byte and payload together) a peer may send.
inline constexpr std::size_t maxFrameLength = 16u * 1024u * 1024u;
inline constexpr std::size_t headerLength = 4;

bool knownMode(int mode);

// One whole frame: the length prefix, the mode byte and the payload. Nothing when the payload
// does not fit the limit.
std::optional<std::string> encodeFrame(std::uint8_t mode, std::string_view payload);

// The bytes of one connection that are not yet a whole frame.
struct FrameReader {
    std::string pending;
    std::string error;  // why the stream broke; once set, the reader yields nothing more
};

struct Frame {
    std::uint8_t mode = plain;
    std::string payload;
};

enum class ReadResult {
    needMore,  // no whole frame yet
    frame,     // one frame taken out
    broken,    // the stream is refused; reader.error says why
};

// Appends received bytes.
void feed(FrameReader& reader, std::string_view bytes);
// Takes the next whole frame out. A bad length or mode is refused as soon as its bytes are in,
// without waiting for (or buffering) the payload.
ReadResult nextFrame(FrameReader& reader, Frame& out);

// The frame of an envelope text in the given mode; mode 1 seals it with the key. Nothing (with
// why) when the mode is unknown, mode 1 has no key, or the text is too long.
std::optional<std::string> frameEnvelope(std::string_view text, int mode, const cipher::Key* key,
                                         std::string* why = nullptr);
// The envelope text of a received frame; mode 1 is opened with the key. Nothing (with why) when
// the tag does not verify or there is no key.
std::optional<std::string> envelopeOfFrame(const Frame& frame, const cipher::Key* key,
                                           std::string* why = nullptr);

enum class TakeResult {
    drained,  // every whole frame was taken; the rest waits for more bytes
    stopped,  // take asked to stop
    broken,   // a frame broke the stream or did not open; why says why
};

// Appends received bytes and hands the envelope of every whole frame to take (the frame's mode
// and the text), in order, while take returns true.
TakeResult takeEnvelopes(FrameReader& reader, std::string_view bytes, const cipher::Key* key,
                         const std::function<bool(int mode, std::string text)>& take,
                         std::string* why = nullptr);

}  // namespace platform::host::wire
