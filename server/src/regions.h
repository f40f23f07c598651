#pragma once
// The service's own region table: which board entity each region posts under, its shown name, and
// the address blocks that place a caller in it. No outside location service is asked.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tfserver {

// An IPv4 or IPv6 block; IPv4 is held as its IPv4-mapped IPv6 form so one compare serves both.
struct Network {
    std::array<std::uint8_t, 16> address{};
    int prefix = 0;  // of the 128 bits
    bool contains(const std::array<std::uint8_t, 16>& a) const;
    static std::optional<Network> parse(std::string_view cidr);
};

std::optional<std::array<std::uint8_t, 16>> parseAddress(std::string_view text);

struct Region {
    std::string name;    // as the game stores it in "playerPosition", e.g. "北京"
    std::string entity;  // the board member, e.g. "beijing"
};

class RegionTable {
public:
    // Throws std::runtime_error naming the file and the fault.
    static RegionTable load(const std::filesystem::path& file);
    static RegionTable parse(std::string_view text, const std::string& where);

    const Region* byEntity(std::string_view entity) const;
    const Region& fallback() const { return regions_[fallback_]; }
    // The region of an address: the longest block that holds it, else the fallback.
    const Region& locate(std::string_view address) const;
    // What a board row shows for an entity: its region's name, or the entity's own text when the
    // table has no such region (a region dropped since its rows were posted).
    std::string shownName(std::string_view entity) const;
    const std::vector<Region>& regions() const { return regions_; }

private:
    std::vector<Region> regions_;
    std::vector<std::pair<Network, size_t>> networks_;
    size_t fallback_ = 0;
};

}  // namespace tfserver
