#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// SHA-256 (FIPS 180-4) of a byte string.
std::array<uint8_t, 32> sha256(std::string_view bytes);

}  // namespace engine
