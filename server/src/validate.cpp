/*
 * Checks request input by shape before other code relies on it, and makes the hashes and random
 * strings used for ids and secrets. A body is first measured for depth as raw text, then parsed
 * while a callback watches for repeated names, and its members can then be compared with a list of
 * allowed names. The checks that refuse a body put a reason in `why`; the text checks answer only
 * true or false. Nothing is kept between calls.
 */
#include "validate.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <set>
#include <stdexcept>

namespace tfserver {

namespace {

// The deepest nesting of a text, read without parsing it, so that a body of a thousand brackets
// never reaches the parser.
int nestingDepth(std::string_view s) {
    // Brackets inside strings are text, so {"a":"[[["} has depth 1. A backslash shields the next
    // character, so \" does not end the string.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : s) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']') --depth;
    }
    return deepest;
}

// Two digits per byte, high half first: 0xAF gives "af".
std::string hex(const unsigned char* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out(2 * n, '0');
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = digits[p[i] >> 4];
        out[2 * i + 1] = digits[p[i] & 15];
    }
    return out;
}

bool charsIn(std::string_view s, size_t most, std::string_view extra) {
    if (s.empty() || s.size() > most) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  extra.find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::optional<Json> parseObject(std::string_view body, std::string& why, int maxDepth) {
    if (nestingDepth(body) > maxDepth) {
        why = "the body is nested too deep";
        return std::nullopt;
    }
    // One set of names for each object still open, innermost last. The same name may therefore
    // occur in an outer and an inner object, as in {"a":1,"b":{"a":2}}, but {"a":1,"a":2} is
    // caught. This has to happen during the parse, since the finished object holds a name only
    // once.
    std::vector<std::set<std::string>> open;
    std::string repeated;
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open.emplace_back();
        if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
        if (event == Json::parse_event_t::key && !open.empty() && repeated.empty() &&
            !open.back().insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        return true;
    };
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    Json j = Json::parse(body.begin(), body.end(), watch, false);
    if (j.is_discarded()) {
        why = "the body is not valid JSON";
        return std::nullopt;
    }
    if (!repeated.empty()) {
        why = "member '" + repeated + "' appears twice";
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "the body must be a JSON object";
        return std::nullopt;
    }
    return j;
}

// Unknown members are reported before missing ones. Repeated names can't be seen here; parseObject
// has to refuse them first.
bool hasExactly(const Json& object, const std::vector<std::string>& required, const std::vector<std::string>& optional,
                std::string& why) {
    for (const auto& [name, value] : object.items()) {
        bool known = false;
        for (const auto& r : required) known = known || r == name;
        for (const auto& o : optional) known = known || o == name;
        if (!known) {
            why = "unknown member '" + name + "'";
            return false;
        }
    }
    for (const auto& r : required)
        if (!object.contains(r)) {
            why = "missing member '" + r + "'";
            return false;
        }
    return true;
}

bool isPlayerId(std::string_view s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool isRunId(std::string_view s) { return charsIn(s, 64, "-_"); }
bool isEventName(std::string_view s) { return charsIn(s, 64, "#_.-"); }

bool isCleanText(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
            ++i;
            continue;
        }
        // Continuation bytes after a lead byte: 1 (C2-DF), 2 (E0-EF) or 3 (F0-F4).
        int n = c >= 0xc2 && c <= 0xdf ? 1 : c >= 0xe0 && c <= 0xef ? 2 : c >= 0xf0 && c <= 0xf4 ? 3 : 0;
        // The last byte needed is at i + n, so a sequence cut off by the end of the text is
        // refused before the loop reads past it.
        if (n == 0 || i + static_cast<size_t>(n) >= s.size()) return false;
        // Keeps the lead byte's payload bits; each continuation byte adds six. E2 82 AC gives 0x2,
        // 0x82, then 0x20AC.
        unsigned cp = c & (n == 1 ? 0x1f : n == 2 ? 0x0f : 0x07);
        for (int k = 1; k <= n; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Refuses overlong forms, surrogates and values above 0x10FFFF. E0 80 AF decodes to 0x2F,
        // which is below 0x800. Two-byte overlongs are already gone because leads start at C2.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n + 1;
    }
    return true;
}

// The result is 64 lower-case digits, the shape isPlayerId accepts.
std::string sha256Hex(std::string_view s) {
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(s.data()), s.size(), d);
    return hex(d, sizeof d);
}

// Hashing gives both sides the same length, which CRYPTO_memcmp needs, and it doesn't stop at the
// first differing byte.
bool sameSecret(std::string_view a, std::string_view b) {
    unsigned char da[SHA256_DIGEST_LENGTH], db[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(a.data()), a.size(), da);
    SHA256(reinterpret_cast<const unsigned char*>(b.data()), b.size(), db);
    return CRYPTO_memcmp(da, db, sizeof da) == 0;
}

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> b(bytes);
    // Throws rather than returning the zero-filled buffer as if it were random.
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) throw std::runtime_error("the system's random source failed");
    return hex(b.data(), b.size());
}

}  // namespace tfserver
