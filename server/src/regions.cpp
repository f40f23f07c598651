/*
 * Turns the region table's JSON text into regions and address blocks, and finds the region of a
 * caller's address. Addresses become 16 bytes, with IPv4 in its mapped IPv6 form, so one prefix
 * compare serves both families. parse refuses the whole table at the first fault, which lets the
 * lookups index regions_ without checks. Blocks refer to regions by position, so a table can be
 * copied or moved freely.
 */
#include "regions.h"

#include <arpa/inet.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace tfserver {

namespace {

// noreturn matters to the reader of parse: the code after a failed check may rely on the check
// having held.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Keeps colons and braces out of entities, which the service appends to Redis keys where these
// characters separate parts.
bool isEntity(std::string_view s) {
    if (s.empty() || s.size() > 32) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

std::optional<std::array<std::uint8_t, 16>> parseAddress(std::string_view text) {
    if (text.empty() || text.size() > 45) return std::nullopt;
    std::string s(text);
    std::array<std::uint8_t, 16> out{};
    in_addr v4{};
    // inet_pton already gives network byte order, so the four bytes are copied as they are behind
    // ten zero bytes and two of 0xff. An IPv4 address and its mapped IPv6 spelling thus give the
    // same 16 bytes.
    if (inet_pton(AF_INET, s.c_str(), &v4) == 1) {
        out[10] = 0xff;
        out[11] = 0xff;
        std::memcpy(out.data() + 12, &v4, 4);
        return out;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, s.c_str(), &v6) == 1) {
        std::memcpy(out.data(), &v6, 16);
        return out;
    }
    return std::nullopt;
}

// Compares whole bytes while at least 8 bits remain, then the leading bits of one more. For an
// IPv4 /12 the prefix is 108: 13 full bytes, then 4 bits with mask 0xf0, so a second octet of 20
// matches a block's 16 (both give 16) and 32 does not. Masking both sides means host bits set in
// the block are ignored; prefix 0 holds every address.
bool Network::contains(const std::array<std::uint8_t, 16>& a) const {
    int bits = prefix;
    for (size_t i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
        std::uint8_t mask = bits >= 8 ? 0xff : static_cast<std::uint8_t>(0xff << (8 - bits));
        if ((a[i] & mask) != (address[i] & mask)) return false;
    }
    return true;
}

// Without a slash the block is a single address. An IPv4 prefix is moved behind the 96 fixed bits:
// /8 is stored as 104, /32 as 128, and /0 as 96, which holds all IPv4 addresses but no others.
std::optional<Network> Network::parse(std::string_view cidr) {
    size_t slash = cidr.find('/');
    auto addr = parseAddress(cidr.substr(0, slash));
    if (!addr) return std::nullopt;
    bool v4 = cidr.substr(0, slash).find(':') == std::string_view::npos;
    int maxBits = v4 ? 32 : 128;
    int bits = maxBits;
    if (slash != std::string_view::npos) {
        std::string_view p = cidr.substr(slash + 1);
        // Three digits at most keep the sum far from overflow; 999 gets through the loop and fails
        // the maxBits test.
        if (p.empty() || p.size() > 3) return std::nullopt;
        bits = 0;
        for (char c : p) {
            if (c < '0' || c > '9') return std::nullopt;
            bits = bits * 10 + (c - '0');
        }
        if (bits > maxBits) return std::nullopt;
    }
    Network n;
    n.address = *addr;
    n.prefix = v4 ? bits + 96 : bits;
    return n;
}

RegionTable RegionTable::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file.string(), "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

RegionTable RegionTable::parse(std::string_view text, const std::string& where) {
    using nlohmann::json;
    // The last argument turns the library's exceptions off; bad JSON comes back as a discarded
    // value, so it is reported through fail with the table's name like other faults.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) fail(where, "not a JSON object");
    for (const auto& [k, v] : j.items())
        if (k != "fallback" && k != "regions") fail(where, "unknown member '" + k + "'");
    if (!j.contains("fallback") || !j["fallback"].is_string()) fail(where, "member 'fallback' must be a text");
    if (!j.contains("regions") || !j["regions"].is_array() || j["regions"].empty())
        fail(where, "member 'regions' must be a list of regions");

    RegionTable t;
    std::set<std::string> names, entities;
    for (size_t i = 0; i < j["regions"].size(); ++i) {
        const json& r = j["regions"][i];
        const std::string at = "regions[" + std::to_string(i) + "]";
        if (!r.is_object()) fail(where, at + " must be an object");
        for (const auto& [k, v] : r.items())
            if (k != "name" && k != "entity" && k != "networks") fail(where, at + ": unknown member '" + k + "'");
        if (!r.contains("name") || !r["name"].is_string() || r["name"].get<std::string>().empty())
            fail(where, at + ".name must be a text");
        if (!r.contains("entity") || !r["entity"].is_string() || !isEntity(r["entity"].get<std::string>()))
            fail(where, at + ".entity must be 1-32 of a-z, 0-9, _");
        Region region{r["name"].get<std::string>(), r["entity"].get<std::string>()};
        if (!names.insert(region.name).second) fail(where, at + ".name repeats " + region.name);
        if (!entities.insert(region.entity).second) fail(where, at + ".entity repeats " + region.entity);
        if (r.contains("networks")) {
            if (!r["networks"].is_array()) fail(where, at + ".networks must be a list");
            for (const json& n : r["networks"]) {
                auto net = n.is_string() ? Network::parse(n.get<std::string>()) : std::nullopt;
                if (!net) fail(where, at + ".networks holds a bad block " + n.dump());
                // The region is appended only after its blocks, so the present size is the
                // position it will get. A pointer would dangle when the vector grows.
                t.networks_.emplace_back(*net, t.regions_.size());
            }
        }
        t.regions_.push_back(std::move(region));
    }
    // The fallback names an entity, not a shown name. Entities are unique, so at most one region
    // matches, and fallback() needs that match because it indexes regions_ unchecked.
    const std::string fb = j["fallback"].get<std::string>();
    bool found = false;
    for (size_t i = 0; i < t.regions_.size(); ++i)
        if (t.regions_[i].entity == fb) {
            t.fallback_ = i;
            found = true;
        }
    if (!found) fail(where, "fallback '" + fb + "' is not a region's entity");
    return t;
}

const Region* RegionTable::byEntity(std::string_view entity) const {
    for (const Region& r : regions_)
        if (r.entity == entity) return &r;
    return nullptr;
}

// Scans all blocks and keeps the longest that holds the address, so file order matters only
// between equal prefixes, where the first wins. With a /8 and a /16 inside it, stored as 104 and
// 112, an address in both gets the /16's region. An address that cannot be parsed gets the
// fallback.
const Region& RegionTable::locate(std::string_view address) const {
    auto a = parseAddress(address);
    if (!a) return fallback();
    const Region* best = nullptr;
    // Starts below zero so that a block of prefix 0 can win too.
    int bestPrefix = -1;
    for (const auto& [net, index] : networks_)
        if (net.prefix > bestPrefix && net.contains(*a)) {
            best = &regions_[index];
            bestPrefix = net.prefix;
        }
    return best ? *best : fallback();
}

std::string RegionTable::shownName(std::string_view entity) const {
    const Region* r = byEntity(entity);
    return r ? r->name : std::string(entity);
}

}  // namespace tfserver
