/*
 * Computes keyed SHA-256 digests, stretches passwords into 32-byte keys, and turns bytes into
 * hexadecimal text and back. Each PBKDF2 round is one HMAC, which hashes twice, or three times
 * when the key exceeds one 64-byte block. No state is kept between calls.
 */
#include "engine/key_derivation.h"

#include "engine/sha256.h"

namespace engine {

namespace {
constexpr size_t kBlock = 64;

std::string_view bytesOf(const std::array<uint8_t, 32>& a) {
    return {reinterpret_cast<const char*>(a.data()), a.size()};
}
}  // namespace

std::array<uint8_t, 32> hmacSha256(std::string_view key, std::string_view message) {
    std::string k(key);
    // Only a key above 64 bytes is hashed first; the resulting 32 bytes are then zero-padded like
    // a short key.
    if (k.size() > kBlock) k = std::string(bytesOf(sha256(k)));
    k.resize(kBlock, '\0');
    std::string inner(kBlock, '\0'), outer(kBlock, '\0');
    for (size_t i = 0; i < kBlock; ++i) {
        inner[i] = static_cast<char>(k[i] ^ 0x36);
        outer[i] = static_cast<char>(k[i] ^ 0x5c);
    }
    inner.append(message);
    outer.append(bytesOf(sha256(inner)));
    return sha256(outer);
}

std::array<uint8_t, 32> pbkdf2Sha256(std::string_view password, std::string_view salt, int rounds) {
    std::string first(salt);
    first.append({'\0', '\0', '\0', '\1'});  // block index 1, big-endian
    std::array<uint8_t, 32> u = hmacSha256(password, first);
    std::array<uint8_t, 32> out = u;
    for (int i = 1; i < rounds; ++i) {
        u = hmacSha256(password, bytesOf(u));
        // u feeds the next round while out gathers the XOR of the rounds so far, starting from the
        // first digest.
        for (size_t b = 0; b < out.size(); ++b) out[b] ^= u[b];
    }
    return out;
}

std::string toHex(const std::array<uint8_t, 32>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::optional<std::string> fromHex(std::string_view hex) {
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        // One bad digit refuses the whole text. "3F" gives 3 * 16 + 15 = 63, and empty text gives
        // an empty string.
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

}  // namespace engine
