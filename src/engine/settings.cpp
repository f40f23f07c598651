/*
 * Turns a JSON settings text into a checked Settings object, lets environment variables override
 * it, and renders it as one line for logs. Loading reads the file and passes its text to the
 * parser, which refuses repeated names, then unknown or missing members, then wrong types and
 * ranges, so later steps can rely on earlier ones. One table of text members drives parsing,
 * overriding and describing. Overrides belong after parsing, because parsing builds a new object
 * and would not keep them.
 */
#include "engine/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/file_read.h"
#include "engine/json.h"

namespace engine {

// The text members, by their name in the file and in the environment. One table so that parsing,
// overriding and describing can never disagree about which members are secret.
struct SettingsFields {
    struct Text {
        const char* member;
        const char* variable;
        std::string Settings::*field;
        bool secret;
    };
    // A text member added here is at once required in the file, overridable and described. The
    // member pointers name private fields, which works because Settings declares this struct a
    // friend. The package type and gift codes stay outside the table since they are not plain
    // texts.
    static constexpr Text texts[] = {
        {"appVersion", "THREEFOLD_APP_VERSION", &Settings::appVersion_, false},
        {"storePassword", "THREEFOLD_STORE_PASSWORD", &Settings::storePassword_, true},
        {"channelLabel", "THREEFOLD_CHANNEL_LABEL", &Settings::channelLabel_, false},
        {"cloudAppId", "THREEFOLD_CLOUD_APP_ID", &Settings::cloudAppId_, false},
        {"cloudClientKey", "THREEFOLD_CLOUD_CLIENT_KEY", &Settings::cloudClientKey_, true},
        {"cloudServerUrl", "THREEFOLD_CLOUD_SERVER_URL", &Settings::cloudServerUrl_, false},
        {"cloudAdminKey", "THREEFOLD_CLOUD_ADMIN_KEY", &Settings::cloudAdminKey_, true},
        {"adSlotId", "THREEFOLD_AD_SLOT_ID", &Settings::adSlotId_, false},
        {"locationServiceUrl", "THREEFOLD_LOCATION_SERVICE_URL", &Settings::locationServiceUrl_, false},
    };
    static constexpr const char* packageType = "packageType";
    static constexpr const char* packageTypeVariable = "THREEFOLD_PACKAGE_TYPE";
    static constexpr const char* giftCodes = "giftCodes";
};

namespace {

// Never returns, so callers go on as if their check had passed. Messages read like
// "assets/settings.json: missing member 'giftCodes.salt'".
[[noreturn]] void fail(const std::string& where, std::string_view what) {
    throw std::runtime_error(fmt::format("{}: {}", where, what));
}

// Every member is required and nothing else is allowed, so a typo never silently falls back.
void checkMembers(const Json& object, const std::vector<std::string>& names, const std::string& where,
                  const std::string& prefix) {
    // Unknown names are looked for first, so a misspelt "saltt" is reported as unknown rather than
    // as a missing "salt". Once both loops pass, at() on any of the listed names finds its member.
    for (const auto& [name, value] : object.items())
        if (std::find(names.begin(), names.end(), name) == names.end())
            fail(where, fmt::format("unknown member '{}{}'", prefix, name));
    for (const std::string& name : names)
        if (!object.contains(name)) fail(where, fmt::format("missing member '{}{}'", prefix, name));
}

int intMember(const Json& object, const std::string& name, const std::string& where, const std::string& path) {
    const Json& v = object.at(name);
    // get<int>() would narrow silently: 4294967297 could come out as 1. Unsigned values are
    // compared as unsigned, because a huge one read as int64_t could turn negative and pass. A
    // number written 3.0 is a float and is refused.
    bool fits = v.is_number_integer() &&
                (v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                        : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                              v.get<int64_t>() <= std::numeric_limits<int>::max());
    if (!fits) fail(where, fmt::format("member '{}' must be an integer", path));
    return v.get<int>();
}

std::string textMember(const Json& object, const std::string& name, const std::string& where, const std::string& path) {
    const Json& v = object.at(name);
    if (!v.is_string()) fail(where, fmt::format("member '{}' must be a text", path));
    return v.get<std::string>();
}

// The JSON library keeps the last of two equal member names; a repeated member is refused instead.
Json parseStrict(std::string_view text, const std::string& where) {
    // One set of names per object still being read, innermost last. In {"a":{"x":1},"b":{"x":2}}
    // each x lands in its own set, so neither counts as repeated.
    std::vector<std::set<std::string>> open;
    std::string repeated;
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open.emplace_back();
        if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
        // Keeps the first repeated name only. It is reported after parsing ends, so a syntax error
        // later in the text takes precedence.
        if (event == Json::parse_event_t::key && !open.empty() && repeated.empty() &&
            !open.back().insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        // True keeps the parsed value; false would make the library drop it from the result.
        return true;
    };
    Json j;
    try {
        j = Json::parse(text.begin(), text.end(), watch);
    } catch (const Json::parse_error& e) {
        fail(where, fmt::format("not valid JSON ({})", e.what()));
    }
    if (!repeated.empty()) fail(where, fmt::format("member '{}' appears twice", repeated));
    return j;
}

// Exactly `digits` lower-case hexadecimal digits.
bool isHex(const std::string& text, size_t digits) {
    return text.size() == digits &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Answers nothing unless the whole text is a number in range.
std::optional<int> packageTypeOf(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "3x" parses as 3 but leaves end
    // short of the text's end. Empty text, " 3" and "+3" fail with an error, while "-1" parses and
    // falls to the range check.
    if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > Settings::kPackageTypeMax)
        return std::nullopt;
    return v;
}

}  // namespace

Settings Settings::load(const std::filesystem::path& file) {
    auto text = readGameFile(file);
    if (!text) fail(file.string(), "is missing");
    return parse(*text, file.string());
}

Settings Settings::parse(std::string_view text, const std::string& where) {
    using F = SettingsFields;
    Json j = parseStrict(text, where);
    if (!j.is_object()) fail(where, "expected an object of settings");

    // The exact set of top-level names: the two special members plus every text in the table.
    std::vector<std::string> names{F::packageType, F::giftCodes};
    for (const auto& t : F::texts) names.emplace_back(t.member);
    checkMembers(j, names, where, "");

    // Filled locally and returned only when every check has passed, so a failure never hands out
    // half-read settings.
    Settings s;
    int type = intMember(j, F::packageType, where, F::packageType);
    if (type < 0 || type > kPackageTypeMax)
        fail(where, fmt::format("member '{}' must be 0-{}, not {}", F::packageType, kPackageTypeMax, type));
    s.packageType_ = type;
    for (const auto& t : F::texts) s.*t.field = textMember(j, t.member, where, t.member);

    const Json& codes = j.at(F::giftCodes);
    if (!codes.is_object()) fail(where, fmt::format("member '{}' must be an object", F::giftCodes));
    // Puts the full path in messages, as in "giftCodes.rounds", while lookups in the nested object
    // use the bare name.
    const std::string prefix = std::string(F::giftCodes) + ".";
    checkMembers(codes, {"salt", "rounds", "hashes"}, where, prefix);
    GiftCodeHashes& g = s.giftCodes_;
    g.salt = textMember(codes, "salt", where, prefix + "salt");
    // Passing the salt's own size makes isHex test only the digits, as any length is allowed. The
    // even count is checked apart, because two digits make one byte: "a1b2" is two bytes, "a1b" is
    // refused.
    if (g.salt.empty() || !isHex(g.salt, g.salt.size()) || g.salt.size() % 2 != 0)
        fail(where, fmt::format("member '{}salt' must be bytes in hexadecimal", prefix));
    g.rounds = intMember(codes, "rounds", where, prefix + "rounds");
    if (g.rounds < 1 || g.rounds > kGiftCodeRoundsMax)
        fail(where, fmt::format("member '{}rounds' must be 1-{}, not {}", prefix, kGiftCodeRoundsMax, g.rounds));
    const Json& hashes = codes.at("hashes");
    if (!hashes.is_array()) fail(where, fmt::format("member '{}hashes' must be a list", prefix));
    // An empty list passes and means that there are no gift codes.
    for (size_t i = 0; i < hashes.size(); ++i) {
        const std::string path = fmt::format("{}hashes[{}]", prefix, i);
        if (!hashes[i].is_string()) fail(where, fmt::format("member '{}' must be a text", path));
        std::string h = hashes[i].get<std::string>();
        if (!isHex(h, 64)) fail(where, fmt::format("member '{}' must be 64 lower-case hexadecimal digits", path));
        // Plain text comparison finds every duplicate, since lower-case digits give each digest
        // just one spelling.
        if (std::find(g.hashes.begin(), g.hashes.end(), h) != g.hashes.end())
            fail(where, fmt::format("member '{}' repeats an earlier code", path));
        g.hashes.push_back(std::move(h));
    }
    return s;
}

std::optional<std::string> Settings::processEnvironment(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

// Replaces only what env answers for; other members keep their value.
void Settings::applyEnvironment(const Environment& env) {
    using F = SettingsFields;
    // Handled before the texts, so a bad package type throws with no member changed yet. An empty
    // value is bad too, whereas an empty text variable below clears its member.
    if (auto v = env(F::packageTypeVariable)) {
        auto type = packageTypeOf(*v);
        if (!type) throw std::runtime_error(fmt::format("{} must be an integer 0-{}", F::packageTypeVariable, kPackageTypeMax));
        packageType_ = *type;
    }
    for (const auto& t : F::texts)
        if (auto v = env(t.variable)) this->*t.field = std::move(*v);
}

void Settings::setPackageType(int value) {
    // Checked before the assignment, so a refused value leaves the old one in place.
    if (value < 0 || value > kPackageTypeMax)
        throw std::invalid_argument(fmt::format("package type must be 0-{}, not {}", kPackageTypeMax, value));
    packageType_ = value;
}

// Texts follow in table order, for example packageType=2 appVersion="1.4" storePassword=(set).
// Quotes make an empty plain value visible as "".
std::string Settings::describe() const {
    using F = SettingsFields;
    std::string out = fmt::format("{}={}", F::packageType, packageType_);
    for (const auto& t : F::texts) {
        const std::string& v = this->*t.field;
        if (t.secret)
            out += fmt::format(" {}={}", t.member, v.empty() ? "(empty)" : "(set)");
        else
            out += fmt::format(" {}=\"{}\"", t.member, v);
    }
    out += fmt::format(" {}={}", F::giftCodes, giftCodes_.hashes.size());
    return out;
}

}  // namespace engine
