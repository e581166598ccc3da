// AES-256-GCM sealing of texts, used for enciphered frames of the game-server connection and for
// the host's enciphered strings (the battle resume file). A sealed text is the 12-byte random
// nonce, the ciphertext and the 16-byte tag; the string form is its base64. The key is a
// deployment setting given as 64 hexadecimal digits; it is never printed. Owns no state: callers
// hold their key (the host holds the client's, a test peer its own).
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::host::cipher {

inline constexpr std::size_t keyLength = 32;
inline constexpr std::size_t nonceLength = 12;
inline constexpr std::size_t tagLength = 16;

struct Key {
    std::array<unsigned char, keyLength> bytes{};
};

// The key of 64 hexadecimal digits (either case); nothing for any other text.
std::optional<Key> keyFromHex(std::string_view hex);

// Nonce, ciphertext and tag of the text under the key, with a fresh random nonce.
std::string seal(const Key& key, std::string_view plainText);
// The text back; nothing when the input is too short or its tag does not verify.
std::optional<std::string> open(const Key& key, std::string_view sealedText);

// Standard base64 with padding.
std::string base64Encode(std::string_view bytes);
// Nothing when the text is not base64 (blanks and line breaks are skipped).
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace platform::host::cipher
