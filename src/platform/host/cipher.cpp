#include "platform/host/cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace platform::host::cipher {
namespace {

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* bytesOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

constexpr char base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<Key> keyFromHex(std::string_view hex) {
    if (hex.size() != keyLength * 2) return std::nullopt;
    Key key;
    for (std::size_t i = 0; i < keyLength; ++i) {
        const int high = hexValue(hex[2 * i]);
        const int low = hexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        key.bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

std::string seal(const Key& key, std::string_view plainText) {
    std::string out(nonceLength + plainText.size() + tagLength, '\0');
    unsigned char* nonce = bytesOf(out);
    // A nonce must never repeat under one key; 96 random bits make that safe for far more
    // messages than one key will ever seal.
    if (RAND_bytes(nonce, static_cast<int>(nonceLength)) != 1)
        throw std::runtime_error("no random bytes for a nonce");
    Context context(EVP_CIPHER_CTX_new());
    int written = 0;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) !=
            1 ||
        EVP_EncryptUpdate(context.get(), nonce + nonceLength, &written, bytesOf(plainText),
                          static_cast<int>(plainText.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), nonce + nonceLength + written, &written) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tagLength),
                            nonce + nonceLength + plainText.size()) != 1)
        throw std::runtime_error("sealing failed");
    return out;
}

std::optional<std::string> open(const Key& key, std::string_view sealedText) {
    if (sealedText.size() < nonceLength + tagLength) return std::nullopt;
    const std::size_t length = sealedText.size() - nonceLength - tagLength;
    const unsigned char* nonce = bytesOf(sealedText);
    std::string tag(sealedText.substr(nonceLength + length));
    std::string out(length, '\0');
    Context context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) !=
            1 ||
        EVP_DecryptUpdate(context.get(), bytesOf(out), &written, nonce + nonceLength,
                          static_cast<int>(length)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tagLength),
                            tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), bytesOf(out) + written, &finalWritten) != 1)
        return std::nullopt;
    return out;
}

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned value = static_cast<unsigned char>(bytes[i]) << 16 |
                               static_cast<unsigned char>(bytes[i + 1]) << 8 |
                               static_cast<unsigned char>(bytes[i + 2]);
        out += base64Alphabet[value >> 18 & 63];
        out += base64Alphabet[value >> 12 & 63];
        out += base64Alphabet[value >> 6 & 63];
        out += base64Alphabet[value & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += base64Alphabet[value >> 18 & 63];
        out += base64Alphabet[value >> 12 & 63];
        out += rest == 2 ? base64Alphabet[value >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    std::string out;
    unsigned value = 0;
    int bits = 0;
    int digits = 0;
    int padding = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int digit = base64Value(c);
        if (digit < 0 || padding > 0) return std::nullopt;  // a digit after padding is broken
        value = (value << 6 | static_cast<unsigned>(digit)) & 0xFFFFFFu;
        bits += 6;
        ++digits;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(value >> bits & 0xFF);
        }
    }
    if (digits % 4 == 1 || padding > 2 || (padding > 0 && (digits + padding) % 4 != 0))
        return std::nullopt;
    return out;
}

}  // namespace platform::host::cipher
