/*
 * Checks the framing of envelopes on the game connection and the cipher beneath it, without
 * sockets. An envelope is sealed if its mode asks for it and framed behind a length and a mode
 * byte; on the way back a FrameReader collects bytes, yields whole frames and has them opened with
 * the key. The reader keeps unfinished bytes and its error between calls, so one reader belongs to
 * one stream. The last tests use the same cipher for stored strings, with the key held in the
 * host's settings.
 */
#include "platform/host/wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/host/cipher.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::host;

const std::string keyA = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string keyB = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

// Builds the five header bytes by hand, so the encoder is checked against something other than
// itself. For header(301, 1) the bytes are 00 00 01 2D 01, highest byte of the length first.
std::string header(std::size_t length, int mode) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(length >> shift & 0xFF);
    bytes += static_cast<char>(mode);
    return bytes;
}

// Stops at the first result that is not a frame, whether more bytes are needed or the stream is
// broken, so callers must check how many frames they got.
std::vector<wire::Frame> readAll(wire::FrameReader& reader) {
    std::vector<wire::Frame> frames;
    wire::Frame frame;
    while (wire::nextFrame(reader, frame) == wire::ReadResult::frame) frames.push_back(frame);
    return frames;
}

TEST(wire_frames, frameIsBigEndianLengthOfModeAndPayload) {
    const std::optional<std::string> frame = wire::encodeFrame(wire::plain, "{}");
    ASSERT_TRUE(frame);
    // The length is 3: one mode byte and two of payload. The explicit 7 keeps the zero bytes in
    // the string.
    EXPECT_EQ(*frame, std::string("\0\0\0\3\0{}", 7));
    const std::string big(300, 'x');
    EXPECT_EQ(wire::encodeFrame(wire::sealed, big)->substr(0, 5), header(301, 1));
}

// The three frames take 10, 5 and 7 bytes. Chunks of 1 to 7 bytes cut through headers and
// payloads, while 1000 delivers all 22 bytes at once; the frames must come out the same.
TEST(wire_frames, framesSurviveAnySplitOfTheStream) {
    const std::string stream = *wire::encodeFrame(0, "first") + *wire::encodeFrame(0, "") +
                               *wire::encodeFrame(1, std::string("\0\xff", 2));
    for (std::size_t chunk : {1u, 2u, 3u, 5u, 7u, 1000u}) {
        wire::FrameReader reader;
        std::vector<wire::Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            wire::feed(reader, std::string_view(stream).substr(at, chunk));
            for (wire::Frame& frame : readAll(reader)) frames.push_back(frame);
        }
        ASSERT_EQ(frames.size(), 3u) << "chunk " << chunk;
        EXPECT_EQ(frames[0].payload, "first");
        EXPECT_EQ(frames[1].payload, "");
        EXPECT_EQ(frames[2].mode, 1);
        EXPECT_EQ(frames[2].payload, std::string("\0\xff", 2));
        EXPECT_TRUE(reader.pending.empty());
    }
}

// A bad length is refused on its four bytes alone and a bad mode on the fifth, so the reader does
// not wait for, or store, a payload that it would reject.
TEST(wire_frames, brokenHeadersAreRefusedBeforeThePayloadArrives) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"length over the limit", header(wire::maxFrameLength + 1, 0)},
        {"huge length", std::string("\xff\xff\xff\xff", 4)},
        {"length zero", std::string(4, '\0')},
        {"unknown mode", header(10, 2)},
        {"unknown mode 255", header(10, 255)},
    };
    for (const Case& c : cases) {
        wire::FrameReader reader;
        wire::feed(reader, c.bytes);
        wire::Frame frame;
        EXPECT_EQ(wire::nextFrame(reader, frame), wire::ReadResult::broken) << c.what;
        EXPECT_FALSE(reader.error.empty()) << c.what;
        // After a bad header nobody can tell where the next frame starts, so even a valid frame
        // fed afterwards must not be read.
        wire::feed(reader, *wire::encodeFrame(0, "later"));
        EXPECT_EQ(wire::nextFrame(reader, frame), wire::ReadResult::broken)
            << c.what << ": a broken stream stays broken";
    }
    // The limit itself is still allowed: with only the header present, the reader asks for more
    // bytes.
    wire::FrameReader atLimit;
    wire::feed(atLimit, header(wire::maxFrameLength, 0));
    wire::Frame frame;
    EXPECT_EQ(wire::nextFrame(atLimit, frame), wire::ReadResult::needMore);
}

// The limit includes the mode byte, so the longest payload is one byte less than maxFrameLength.
TEST(wire_frames, oversizeEnvelopeIsNotFramed) {
    EXPECT_FALSE(wire::encodeFrame(0, std::string(wire::maxFrameLength, 'x')));
    EXPECT_TRUE(wire::encodeFrame(0, std::string(wire::maxFrameLength - 1, 'x')));
}

TEST(wire_frames, sealedEnvelopeOpensOnlyWithItsKey) {
    const cipher::Key a = *cipher::keyFromHex(keyA);
    const cipher::Key b = *cipher::keyFromHex(keyB);
    const std::string text = R"({"functionName":"endPveBattle","parameters":["战斗"]})";
    std::string why;
    EXPECT_FALSE(wire::frameEnvelope(text, 1, nullptr, &why)) << "never sent in the clear";
    EXPECT_FALSE(why.empty());
    // Having a key does not help a mode that does not exist.
    EXPECT_FALSE(wire::frameEnvelope(text, 7, &a));

    const std::string framed = *wire::frameEnvelope(text, 1, &a);
    EXPECT_EQ(framed.find("endPveBattle"), std::string::npos);
    wire::FrameReader reader;
    wire::feed(reader, framed);
    wire::Frame frame;
    ASSERT_EQ(wire::nextFrame(reader, frame), wire::ReadResult::frame);
    // Sealing adds a nonce and a tag to the text and leaves the length otherwise unchanged.
    EXPECT_EQ(frame.payload.size(), text.size() + cipher::nonceLength + cipher::tagLength);
    EXPECT_EQ(wire::envelopeOfFrame(frame, &a), text);
    EXPECT_FALSE(wire::envelopeOfFrame(frame, &b, &why));
    EXPECT_FALSE(wire::envelopeOfFrame(frame, nullptr));
}

// The read loop of both hosts: envelopes go out in order until the owner stops or a frame breaks
// the stream, and what follows a stop stays in the reader.
TEST(wire_frames, takeEnvelopesStopsAtTheOwnersWordOrABrokenFrame) {
    const cipher::Key a = *cipher::keyFromHex(keyA);
    const std::string bytes = *wire::frameEnvelope("one", 0, nullptr) +
                              *wire::frameEnvelope("two", 1, &a) +
                              *wire::frameEnvelope("three", 0, nullptr);
    std::vector<std::string> taken;
    auto takeAll = [&](int mode, std::string text) {
        taken.push_back(std::to_string(mode) + text);
        return true;
    };

    // Without its last byte the third frame is incomplete, so only two envelopes come out. The
    // reader keeps the rest, and the single byte fed next completes "three".
    wire::FrameReader whole;
    std::string why;
    EXPECT_EQ(wire::takeEnvelopes(whole, bytes.substr(0, bytes.size() - 1), &a, takeAll, &why),
              wire::TakeResult::drained);
    EXPECT_EQ(taken, (std::vector<std::string>{"0one", "1two"}));
    EXPECT_EQ(wire::takeEnvelopes(whole, bytes.substr(bytes.size() - 1), &a, takeAll, &why),
              wire::TakeResult::drained);
    EXPECT_EQ(taken.back(), "0three");

    taken.clear();
    wire::FrameReader stopping;
    // The envelope is handed over before the owner's answer is looked at, so "one" counts as
    // taken. The later call feeds no bytes at all and still yields the other two, out of the
    // reader.
    EXPECT_EQ(wire::takeEnvelopes(stopping, bytes, &a,
                                  [&](int mode, std::string text) {
                                      takeAll(mode, std::move(text));
                                      return false;
                                  }),
              wire::TakeResult::stopped);
    EXPECT_EQ(taken, (std::vector<std::string>{"0one"}));
    EXPECT_EQ(wire::takeEnvelopes(stopping, "", &a, takeAll), wire::TakeResult::drained);
    EXPECT_EQ(taken, (std::vector<std::string>{"0one", "1two", "0three"}));

    taken.clear();
    wire::FrameReader keyless;
    // "one" is plain and gets through without a key; "two" needs one and breaks the stream, so
    // "three" is not reached although it is plain too.
    EXPECT_EQ(wire::takeEnvelopes(keyless, bytes, nullptr, takeAll, &why),
              wire::TakeResult::broken);
    EXPECT_EQ(taken, (std::vector<std::string>{"0one"}));
    EXPECT_EQ(why, "enciphered frame but no cipher key set");

    wire::FrameReader badLength;
    // Clears the message left by the keyless case, so that the text checked below must come from
    // this reader.
    why.clear();
    EXPECT_EQ(wire::takeEnvelopes(badLength, header(0, 0), nullptr, takeAll, &why),
              wire::TakeResult::broken);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why, badLength.error);
}

TEST(cipher_text, tamperedOrShortTextsDoNotOpen) {
    const cipher::Key key = *cipher::keyFromHex(keyA);
    const std::string sealed = cipher::seal(key, "pveTmp");
    EXPECT_NE(sealed, cipher::seal(key, "pveTmp")) << "a fresh nonce each time";
    // Flips one bit in the first byte, in the byte at nonceLength and in the last one, so damage
    // at either end or in between is noticed.
    for (std::size_t at : {std::size_t{0}, cipher::nonceLength, sealed.size() - 1}) {
        std::string tampered = sealed;
        tampered[at] = static_cast<char>(tampered[at] ^ 1);
        EXPECT_FALSE(cipher::open(key, tampered)) << "byte " << at;
    }
    // One byte less than nonce and tag together can hold no sealed text at all. Exactly that
    // length is valid: it is the sealed empty string, which opens to "" and not to a failure.
    EXPECT_FALSE(cipher::open(key, sealed.substr(0, cipher::nonceLength + cipher::tagLength - 1)));
    EXPECT_EQ(cipher::open(key, cipher::seal(key, "")), "");
}

// Upper and lower case digits both count. The refused keys have 63 digits, 65 digits, the right
// length but two letters that are not hex, and none.
TEST(cipher_text, keyMustBe64HexDigits) {
    EXPECT_TRUE(cipher::keyFromHex(keyA));
    EXPECT_TRUE(
        cipher::keyFromHex("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF"));
    EXPECT_FALSE(cipher::keyFromHex(keyA.substr(1)));
    EXPECT_FALSE(cipher::keyFromHex(keyA + "0"));
    EXPECT_FALSE(cipher::keyFromHex("zz" + keyA.substr(2)));
    EXPECT_FALSE(cipher::keyFromHex(""));
}

// The last known pair holds a zero byte and produces both "/" and "+", the two signs outside
// letters and digits.
TEST(cipher_text, base64RoundTripAndRefusal) {
    const std::vector<std::pair<std::string, std::string>> known = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"}};
    for (const auto& [bytes, text] : known) {
        EXPECT_EQ(cipher::base64Encode(bytes), text);
        EXPECT_EQ(cipher::base64Decode(text), bytes) << text;
    }
    EXPECT_EQ(cipher::base64Decode("Zm9v\nYmFy"), "foobar");
    // In order: a foreign sign, a lone character whose 6 bits cannot fill a byte, data after
    // padding, too much padding, and a lone character after a full group.
    for (const char* bad : {"Zm9v*", "Z", "Zg=a", "Zg===", "Zm9vY"})
        EXPECT_FALSE(cipher::base64Decode(bad)) << bad;
}

// The key is a setting of the host that outlives a call, so these tests need a fresh platform,
// unlike the ones above that pass keys in.
class hostCipher_settingKey : public support::FreshPlatform {};

// The stored text is base64 around the sealed bytes, and the key in force at the time of the call
// is used, so changing the setting makes older texts unreadable.
TEST_F(hostCipher_settingKey, encryptStringRoundTripsWithTheSettingKey) {
    EXPECT_FALSE(C_encryptString("x")) << "no key set";
    ASSERT_TRUE(setCipherKey(keyA));
    const std::string text = R"({"charId":5,"info":{"name":"第一章"}})";
    const std::optional<std::string> stored = C_encryptString(text);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find("charId"), std::string::npos);
    EXPECT_EQ(C_unEncryptString(*stored), text);

    setCipherKey(keyB);
    EXPECT_FALSE(C_unEncryptString(*stored)) << "another key";
    EXPECT_FALSE(C_unEncryptString("not base64 at all!"));
    EXPECT_FALSE(C_unEncryptString(""));
}

// A valid key is set first to show that a refused one clears it: afterwards there is no key at
// all, and enciphering fails openly instead of going on under the old key.
TEST_F(hostCipher_settingKey, malformedKeySettingIsRefusedWithoutPrintingIt) {
    platform::engine::CapturedLines lines;
    setCipherKey(keyA);
    EXPECT_FALSE(setCipherKey("secret-key-text"));
    EXPECT_EQ(cipherKey(), nullptr) << "the old key does not stay in force";
    EXPECT_FALSE(lines.contains("secret-key-text"));
    EXPECT_TRUE(lines.contains("cipher key refused"));
}

}  // namespace
