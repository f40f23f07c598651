#pragma once
// What the online services write and read, as plain functions: every request body is built by the
// JSON library (never by joining texts), and every answer is parsed strictly with a size cap. A bad
// answer comes back empty; the caller logs it and goes on as if the service had not answered.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/config.h"

// One leaderboard row: rank from 0, the board's entity, the service's name for it, the gems.
struct rankRow {
    int rank = 0;
    std::string entity;
    std::string region;
    long long value = 0;
};

// What the leaderboard reads hand their caller: both boards, today's and all time.
using rankDelegateDone = std::function<void(const std::vector<rankRow>& l1, const std::vector<rankRow>& l2)>;

namespace online {

constexpr const char* otherRegion = "其他";
constexpr size_t regionAnswerMax = 4 * 1024;
constexpr size_t boardAnswerMax = 64 * 1024;
constexpr size_t smallAnswerMax = 4 * 1024;
constexpr int boardRows = 40;

// The region names of the light table: keys whose entry names a board entity (lower-case letters,
// digits, '_') that names the key back. Entities themselves ("beijing") are not region names.
bool isRegionKey(const Table<std::string, lightMeta>& light, const std::string& key);
// The board entity of a region name; the entity of "其他" for a name the table lacks.
std::string entityOf(const Table<std::string, lightMeta>& light, const std::string& region);
// The region shown for a leaderboard row: the table's name for its entity, else the row's own
// text (the service's name, or the entity when that is empty).
std::string rowRegionText(const Table<std::string, lightMeta>& light, const rankRow& row);

// The region answer {"province": "…", ...}: the province when the table knows it as a region
// name, "其他" for any other province; nothing when the answer is not such an object.
std::optional<std::string> parseRegionAnswer(const std::string& text, const Table<std::string, lightMeta>& light);
// A board answer {"rows": [{"rank", "entity", "region", "value"}, ...]}: at most 100 rows, each
// with all four members of their types; nothing when any of it is wrong.
std::optional<std::vector<rankRow>> parseBoardAnswer(const std::string& text);
// The registration answer's token (64 hexadecimal digits).
std::optional<std::string> parseTokenAnswer(const std::string& text);

// The player id: SHA-256 of a per-install random salt, the device's identifier and a number,
// in lower-case hexadecimal. Nothing that identifies the device can be read back from it.
std::string makePlayerId(const std::string& salt, const std::string& deviceId, int number);
// `bytes` random bytes from the system's source, in hexadecimal (salts, run ids).
std::string randomHex(size_t bytes);
bool isPlayerId(const std::string& text);

std::string registrationBody(const std::string& playerId);
std::string scoreBody(const std::string& playerId, const std::string& runId, const std::string& region, int gems);
// An analytics event: each key of `data` gets "#" in front, in map order; a value is cut to the
// service's 1024 bytes at a character boundary and stripped of control characters.
std::string eventBody(const std::string& playerId, const std::string& eventName, const std::map<std::string, std::string>& data);
// The properties object alone, as the event sends it (logged before sending).
std::string eventProperties(const std::map<std::string, std::string>& data);
std::string errorBody(const std::string& playerId, const std::string& condition, const std::string& stackTrace,
                      const std::string& logType);
// `text` cut to at most `max` bytes without splitting a UTF-8 character, control characters other
// than tab and line ends dropped, invalid UTF-8 bytes replaced.
std::string cleanText(const std::string& text, size_t max);

}  // namespace online
