/*
 * Turns envelope texts into length-prefixed frames and cuts a received byte stream back into
 * texts. Outgoing text goes through frameEnvelope, which seals it when asked and has encodeFrame
 * add the header; incoming bytes go through takeEnvelopes, which feeds the reader, then loops over
 * nextFrame and envelopeOfFrame. What lasts between calls is the caller's FrameReader, so each
 * connection needs its own, fed in order of arrival.
 */
#include "platform/host/wire.h"

namespace platform::host::wire {

bool knownMode(int mode) { return mode == plain || mode == sealed; }

std::optional<std::string> encodeFrame(std::uint8_t mode, std::string_view payload) {
    // The mode byte counts towards the length: payload "{}" gives 3, so the frame is 00 00 00 03,
    // the mode, then two bytes, 7 in all.
    const std::size_t length = payload.size() + 1;
    if (length > maxFrameLength) return std::nullopt;
    std::string frame;
    frame.reserve(headerLength + length);
    frame += static_cast<char>(length >> 24 & 0xFF);
    frame += static_cast<char>(length >> 16 & 0xFF);
    frame += static_cast<char>(length >> 8 & 0xFF);
    frame += static_cast<char>(length & 0xFF);
    frame += static_cast<char>(mode);
    frame.append(payload);
    return frame;
}

void feed(FrameReader& reader, std::string_view bytes) {
    // Bytes after a break are dropped, so a refused stream cannot grow the buffer.
    if (reader.error.empty()) reader.pending.append(bytes);
}

ReadResult nextFrame(FrameReader& reader, Frame& out) {
    if (!reader.error.empty()) return ReadResult::broken;
    const std::string& pending = reader.pending;
    if (pending.size() < headerLength) return ReadResult::needMore;
    std::size_t length = 0;
    // Each byte goes through unsigned char, or one from 0x80 up could sign-extend and spoil the
    // length. 00 00 01 02 reads as 258.
    for (std::size_t i = 0; i < headerLength; ++i)
        length = length << 8 | static_cast<unsigned char>(pending[i]);
    // Refusing 0 here also keeps length - 1 below from wrapping round.
    if (length == 0 || length > maxFrameLength) {
        reader.error = "frame length " + std::to_string(length) + " refused";
        reader.pending.clear();
        return ReadResult::broken;
    }
    if (pending.size() < headerLength + 1) return ReadResult::needMore;
    const int mode = static_cast<unsigned char>(pending[headerLength]);
    if (!knownMode(mode)) {
        reader.error = "unknown frame mode " + std::to_string(mode);
        reader.pending.clear();
        return ReadResult::broken;
    }
    // Nothing is consumed yet, so the next call reads the header again from the start.
    if (pending.size() < headerLength + length) return ReadResult::needMore;
    out.mode = static_cast<std::uint8_t>(mode);
    out.payload.assign(pending, headerLength + 1, length - 1);
    reader.pending.erase(0, headerLength + length);
    return ReadResult::frame;
}

std::optional<std::string> frameEnvelope(std::string_view text, int mode, const cipher::Key* key,
                                         std::string* why) {
    auto refuse = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!knownMode(mode)) return refuse("unknown send mode " + std::to_string(mode));
    std::optional<std::string> frame;
    if (mode == sealed) {
        // Never fall back to plain text: the caller asked for the text to be hidden.
        if (!key) return refuse("no cipher key set for an enciphered send");
        // The limit applies to the sealed bytes, so a text that just fits in plain mode can be too
        // long here.
        frame = encodeFrame(sealed, cipher::seal(*key, text));
    } else {
        frame = encodeFrame(plain, text);
    }
    if (!frame) return refuse("envelope of " + std::to_string(text.size()) + " bytes too long");
    return frame;
}

std::optional<std::string> envelopeOfFrame(const Frame& frame, const cipher::Key* key,
                                           std::string* why) {
    if (frame.mode == plain) return frame.payload;
    std::optional<std::string> text;
    if (frame.mode == sealed && key) text = cipher::open(*key, frame.payload);
    if (!text && why)
        *why = frame.mode != sealed ? "unknown frame mode " + std::to_string(frame.mode)
               : key                ? "enciphered frame does not verify"
                                    : "enciphered frame but no cipher key set";
    return text;
}

TakeResult takeEnvelopes(FrameReader& reader, std::string_view bytes, const cipher::Key* key,
                         const std::function<bool(int mode, std::string text)>& take,
                         std::string* why) {
    feed(reader, bytes);
    Frame frame;
    for (;;) {
        const ReadResult result = nextFrame(reader, frame);
        if (result == ReadResult::needMore) return TakeResult::drained;
        if (result == ReadResult::broken) {
            if (why) *why = reader.error;
            return TakeResult::broken;
        }
        // A frame that does not open is already out of the reader and leaves reader.error empty;
        // only the result and why tell of it.
        std::optional<std::string> text = envelopeOfFrame(frame, key, why);
        if (!text) return TakeResult::broken;
        // The frame just handed over is consumed; later ones stay pending, and another call, even
        // with no new bytes, resumes there.
        if (!take(frame.mode, std::move(*text))) return TakeResult::stopped;
    }
}

}  // namespace platform::host::wire
