/*
 * Turns the JSON text of an atlas into sprites with resolved pixel colours. The palette is read
 * first, into tables indexed by character, because each sprite row is then translated through them
 * one character at a time. The first fault ends the parse with an exception that names the atlas,
 * so a caller gets a complete atlas or none.
 */
#include "engine/atlas.h"

#include <stdexcept>

#include "engine/json.h"

namespace engine {

namespace {
// Packs a colour as 0xRRGGBBAA. Each hex digit shifts the value four bits left, so "#1a1c2c" gives
// 0x1a1c2c, and the six-digit form then gains an opaque alpha: 0x1a1c2cff.
uint32_t parseColour(const std::string& atlas, const std::string& key, const std::string& v) {
    if (v == "none" || v == "transparent") return 0;
    auto hex = [&](char c) -> uint32_t {
        if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
        throw std::runtime_error("atlas \"" + atlas + "\": palette entry \"" + key + "\" is not a colour: " + v);
    };
    // The length is tested before v[0] is read, so an empty text is refused here.
    if (v.size() != 7 && v.size() != 9) throw std::runtime_error("atlas \"" + atlas + "\": palette entry \"" + key + "\" must be #rrggbb or #rrggbbaa");
    if (v[0] != '#') throw std::runtime_error("atlas \"" + atlas + "\": palette entry \"" + key + "\" must start with #");
    uint32_t c = 0;
    for (size_t i = 1; i < v.size(); ++i) c = (c << 4) | hex(v[i]);
    if (v.size() == 7) c = (c << 8) | 0xffu;
    return c;
}
}  // namespace

SpriteAtlas SpriteAtlas::parse(const std::string& name, const std::string& text) {
    auto fail = [&](const std::string& what) { return std::runtime_error("atlas \"" + name + "\": " + what); };
    // With exceptions off, malformed text yields a discarded value, which the next line turns into
    // an error naming the atlas.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw fail("not a JSON object");
    if (!j.contains("palette") || !j["palette"].is_object()) throw fail("needs a \"palette\" object");
    if (!j.contains("sprites") || !j["sprites"].is_object()) throw fail("needs a \"sprites\" object");
    uint32_t palette[256] = {};
    // Kept apart from the colours because 0 is also the valid value of "none".
    bool known[256] = {};
    for (auto& [k, v] : j["palette"].items()) {
        if (k.size() != 1 || !v.is_string()) throw fail("palette keys are single characters with colour texts");
        // Plain char may be signed; without the cast a byte above 127 would become a negative
        // index.
        auto idx = static_cast<unsigned char>(k[0]);
        palette[idx] = parseColour(name, k, v.get<std::string>());
        known[idx] = true;
    }
    SpriteAtlas atlas;
    atlas.name_ = name;
    for (auto& [sname, rows] : j["sprites"].items()) {
        if (!rows.is_array() || rows.empty()) throw fail("sprite \"" + sname + "\" needs rows");
        Sprite s;
        s.height = static_cast<int>(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].is_string()) throw fail("sprite \"" + sname + "\" row " + std::to_string(r) + " is not text");
            const std::string row = rows[r].get<std::string>();
            // The first row sets the width that every later row must match, which lets pixels be
            // one flat array: in a sprite 6 wide, column 2 of row 1 is pixels[8].
            if (r == 0) s.width = static_cast<int>(row.size());
            if (static_cast<int>(row.size()) != s.width)
                throw fail("sprite \"" + sname + "\" row " + std::to_string(r) + " has " + std::to_string(row.size()) +
                           " pixels, expected " + std::to_string(s.width));
            for (char ch : row) {
                auto idx = static_cast<unsigned char>(ch);
                if (!known[idx]) throw fail("sprite \"" + sname + "\" row " + std::to_string(r) + " uses '" + std::string(1, ch) + "', which the palette lacks");
                s.pixels.push_back(palette[idx]);
            }
        }
        atlas.sprites_[sname] = std::move(s);
    }
    return atlas;
}

}  // namespace engine
