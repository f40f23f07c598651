/*
 * Reads the services' JSON answers into plain values and builds the JSON texts sent to them. An
 * answer passes parseObject first, which enforces size, depth and unique member names, then textOf
 * and wholeOf, which check type and range; a failure at either stage gives an empty result rather
 * than an exception. On the way out, free text goes through cleanText and the finished object
 * through dump. No state is kept between calls.
 */
#include "services/online_json.h"

#include <algorithm>
#include <random>
#include <set>

#include "data/table.h"
#include "engine/json.h"
#include "engine/key_derivation.h"
#include "engine/sha256.h"

namespace online {
namespace {

using engine::Json;

// Objects and arrays both count as levels: a board answer uses three (the object, its "rows"
// array, each row object), which leaves one to spare.
constexpr size_t maxDepth = 4;
constexpr size_t maxRows = 100;
constexpr size_t textMax = 1024;

bool isEntity(const std::string& s) {
    return !s.empty() && s.size() <= 64 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// One JSON object, no member twice at any level, at most maxDepth deep; nothing otherwise.
std::optional<Json> parseObject(const std::string& text, size_t cap) {
    // Checked before parsing, so an overlong text costs no parsing work.
    if (text.size() > cap) return std::nullopt;
    // One set of member names for each object still open. Arrays push nothing, as a key belongs to
    // the innermost object; two rows of one array may therefore both have a "rank".
    std::vector<std::set<std::string>> open;
    size_t depth = 0;
    bool bad = false;
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open.emplace_back();
                if (++depth > maxDepth) bad = true;
                break;
            case Json::parse_event_t::array_start:
                if (++depth > maxDepth) bad = true;
                break;
            case Json::parse_event_t::object_end:
                if (!open.empty()) open.pop_back();
                --depth;
                break;
            case Json::parse_event_t::array_end:
                --depth;
                break;
            case Json::parse_event_t::key:
                // insert reports false for a name already in the set, so {"a":1,"a":2} is refused
                // instead of one value silently winning.
                if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second) bad = true;
                break;
            default:
                break;
        }
        // False makes the parser discard the value. `bad` is never reset, so after the first
        // violation every later event is refused too.
        return !bad;
    };
    Json j = Json::parse(text, watch, /*allow_exceptions=*/false);
    if (bad || j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// The pointer leads into `o` and is good only while `o` lives unchanged. A member holding JSON
// null still gives a pointer; the callers' type checks refuse it.
const Json* member(const Json& o, const char* name) {
    auto it = o.find(name);
    return it == o.end() ? nullptr : &*it;
}

// `max` counts bytes, and a longer text is refused, not cut.
std::optional<std::string> textOf(const Json& o, const char* name, size_t max) {
    const Json* v = member(o, name);
    if (!v || !v->is_string()) return std::nullopt;
    std::string s = v->get<std::string>();
    if (s.size() > max) return std::nullopt;
    return s;
}

// Accepts lo to hi inclusive. A number written with a fraction, such as 3.0, is not an integer to
// the parser and is refused.
std::optional<long long> wholeOf(const Json& o, const char* name, long long lo, long long hi) {
    const Json* v = member(o, name);
    if (!v || !v->is_number_integer()) return std::nullopt;
    // Compared as unsigned before the signed read below: 18446744073709551615 would otherwise turn
    // into -1. The cast requires that `hi` is not negative.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(hi)) return std::nullopt;
    const long long n = v->get<long long>();
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

std::string dump(const Json& j) {
    // Invalid UTF-8 is replaced rather than thrown on: every text passes cleanText first anyway.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// The lookup must go there and back: the name's entry gives an entity, and that entity's entry
// must give the same name. If two names share an entity, just the one it names back passes.
bool isRegionKey(const Table<std::string, lightMeta>& light, const std::string& key) {
    const lightMeta* row = light.find(key);
    if (!row || !isEntity(row->key)) return false;
    const lightMeta* back = light.find(row->key);
    return back && back->key == key;
}

std::string entityOf(const Table<std::string, lightMeta>& light, const std::string& region) {
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of the function.
    const std::string& name = isRegionKey(light, region) ? region : std::string(otherRegion);
    const lightMeta* row = light.find(name);
    return row ? row->key : std::string("other");
}

std::string rowRegionText(const Table<std::string, lightMeta>& light, const rankRow& row) {
    // The entity comes from the service, so the name it leads to must itself pass isRegionKey
    // before it is shown.
    if (const lightMeta* m = light.find(row.entity); m && isRegionKey(light, m->key)) return m->key;
    return row.region.empty() ? row.entity : row.region;
}

std::optional<std::string> parseRegionAnswer(const std::string& text, const Table<std::string, lightMeta>& light) {
    auto j = parseObject(text, regionAnswerMax);
    if (!j) return std::nullopt;
    auto province = textOf(*j, "province", 256);
    if (!province) return std::nullopt;
    // An unknown province is still a valid answer and becomes otherRegion, while an empty result
    // tells the caller to keep the region it has.
    return isRegionKey(light, *province) ? *province : std::string(otherRegion);
}

// All or nothing: a single bad row rejects the whole board, so the caller never gets a shortened
// list.
std::optional<std::vector<rankRow>> parseBoardAnswer(const std::string& text) {
    auto j = parseObject(text, boardAnswerMax);
    if (!j) return std::nullopt;
    const Json* rows = member(*j, "rows");
    if (!rows || !rows->is_array() || rows->size() > maxRows) return std::nullopt;
    std::vector<rankRow> out;
    for (const Json& r : *rows) {
        if (!r.is_object()) return std::nullopt;
        auto rank = wholeOf(r, "rank", 0, static_cast<long long>(maxRows));
        auto entity = textOf(r, "entity", 64);
        auto region = textOf(r, "region", 256);
        auto value = wholeOf(r, "value", 0, 1'000'000'000'000LL);
        // An empty region is allowed because rowRegionText then falls back to the entity; an empty
        // entity would leave it nothing to show.
        if (!rank || !entity || entity->empty() || !region || !value) return std::nullopt;
        out.push_back({static_cast<int>(*rank), *entity, cleanText(*region, 256), *value});
    }
    return out;
}

std::optional<std::string> parseTokenAnswer(const std::string& text) {
    auto j = parseObject(text, smallAnswerMax);
    if (!j) return std::nullopt;
    auto token = textOf(*j, "token", 64);
    // The length is tested first. Digits may be of either case, unlike in isPlayerId; the cast is
    // needed because isxdigit is undefined for negative char values.
    if (!token || token->size() != 64 ||
        !std::all_of(token->begin(), token->end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return token;
}

// The line feeds keep the parts apart, so "ab" with "c" and "a" with "bc" hash differently. The
// result has to satisfy isPlayerId, or the next start would replace the saved id.
std::string makePlayerId(const std::string& salt, const std::string& deviceId, int number) {
    return engine::toHex(engine::sha256(salt + "\n" + deviceId + "\n" + std::to_string(number)));
}

std::string randomHex(size_t bytes) {
    std::random_device source;
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        // Each draw gives one byte and so two digits: 0xa7 becomes "a7", and 16 bytes make 32
        // characters.
        const unsigned b = source() & 0xffu;
        out += digits[b >> 4];
        out += digits[b & 0xf];
    }
    return out;
}

bool isPlayerId(const std::string& text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string cleanText(const std::string& text, size_t max) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the character's length: 0xE5 shifted right by 4 is 0xe,
        // so three bytes. A continuation byte in this place gives 0, which means invalid.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        bool valid = len > 0 && i + len <= text.size();
        for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        std::string piece;
        if (!valid) {
            // One bad byte grows to three, so the output can be longer than the input. Only that
            // byte is skipped; the next one is examined afresh as a possible start.
            piece = "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no character
            len = 1;
        } else if (len == 1 && (c < 0x20 || c == 0x7f) && c != '\t' && c != '\n' && c != '\r') {
            piece.clear();
        } else {
            piece = text.substr(i, len);
        }
        // A piece goes in whole or not at all: "其他" is six bytes, so a `max` of 4 keeps just the
        // first character. Stopping here, rather than skipping on, keeps the result a prefix of
        // the cleaned text.
        if (out.size() + piece.size() > max) break;
        out += piece;
        i += len;
    }
    return out;
}

// The inner braces form a name and value pair, which the library turns into an object with one
// member.
std::string registrationBody(const std::string& playerId) { return dump(Json{{"playerId", playerId}}); }

// postRank passes the board entity as `region`, not the displayed region name.
std::string scoreBody(const std::string& playerId, const std::string& runId, const std::string& region, int gems) {
    Json j;
    j["playerId"] = playerId;
    j["runId"] = runId;
    j["region"] = region;
    j["gems"] = gems;
    return dump(j);
}

namespace {
Json propertiesOf(const std::map<std::string, std::string>& data) {
    // Starts as an object so that empty data is written as {} and not as null.
    Json p = Json::object();
    // 63 bytes plus the "#" keep a key within 64. Keys that become equal once cleaned share one
    // member, and the later in map order wins.
    for (const auto& [key, value] : data) p["#" + cleanText(key, 63)] = cleanText(value, textMax);
    return p;
}
}  // namespace

std::string eventProperties(const std::map<std::string, std::string>& data) { return dump(propertiesOf(data)); }

std::string eventBody(const std::string& playerId, const std::string& eventName, const std::map<std::string, std::string>& data) {
    Json j;
    j["playerId"] = playerId;
    j["event"] = cleanText(eventName, 64);
    j["properties"] = propertiesOf(data);
    return dump(j);
}

// The caps apply to the texts before JSON escaping, so the finished body can be longer than their
// sum.
std::string errorBody(const std::string& playerId, const std::string& condition, const std::string& stackTrace,
                      const std::string& logType) {
    Json j;
    j["playerId"] = playerId;
    j["condition"] = cleanText(condition, 2048);
    j["stackTrace"] = cleanText(stackTrace, 8192);
    j["logType"] = logType;
    return dump(j);
}

}  // namespace online
