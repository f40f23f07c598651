#pragma once
// Strict reading of request bodies and the shapes of the ids a request carries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tfserver {

using Json = nlohmann::json;

// A body is one JSON object, nested at most `maxDepth` deep, each member named once. Anything
// else answers nullopt with the reason in `why`.
std::optional<Json> parseObject(std::string_view body, std::string& why, int maxDepth = 3);

// Every member of `required` present, nothing outside `required` and `optional`.
bool hasExactly(const Json& object, const std::vector<std::string>& required, const std::vector<std::string>& optional,
                std::string& why);

// The player id is a salted hash made by the game: 64 lower-case hexadecimal digits. A device id or
// a network address does not have that shape and is refused.
bool isPlayerId(std::string_view s);
// A run's id, made by the game for each won run: 1-64 of A-Z a-z 0-9 - _.
bool isRunId(std::string_view s);
// An analytics event name: 1-64 of A-Z a-z 0-9 # _ . -
bool isEventName(std::string_view s);
// Valid UTF-8 without control characters other than tab, newline and carriage return.
bool isCleanText(std::string_view s);

// Compares two secrets in time that depends on neither (through their SHA-256 digests).
bool sameSecret(std::string_view a, std::string_view b);
std::string sha256Hex(std::string_view s);
// `bytes` random bytes from the system's generator, in hexadecimal.
std::string randomHex(size_t bytes);

}  // namespace tfserver
