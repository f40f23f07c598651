#pragma once
// HMAC-SHA256 and PBKDF2-HMAC-SHA256 (RFC 2104, RFC 8018), for secrets the build ships only as
// digests (the gift codes), and hexadecimal text for them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::array<uint8_t, 32> hmacSha256(std::string_view key, std::string_view message);
// The first 32-byte block of PBKDF2 with HMAC-SHA256; rounds below 1 count as 1.
std::array<uint8_t, 32> pbkdf2Sha256(std::string_view password, std::string_view salt, int rounds);

std::string toHex(const std::array<uint8_t, 32>& bytes);
// Lower- or upper-case digits, two per byte; nothing for an odd length or another character.
std::optional<std::string> fromHex(std::string_view hex);

}  // namespace engine
