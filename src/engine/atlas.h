#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// One sprite of pixel art: RGBA8 pixels, row 0 at the top.
struct Sprite {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA
};

// A sprite atlas written as text: a palette of one-character colour names and, per sprite, rows
// of those characters.
//
// {"palette": {".": "none", "k": "#1a1c2c", "w": "#f4f4f4"},
//  "sprites": {"coin": ["..kk..", ".kwwk.", "..kk.."]}}
class SpriteAtlas {
public:
    // Throws std::runtime_error naming the atlas, the sprite and the row for a malformed atlas.
    static SpriteAtlas parse(const std::string& name, const std::string& text);

    const Sprite* find(const std::string& sprite) const {
        auto it = sprites_.find(sprite);
        return it == sprites_.end() ? nullptr : &it->second;
    }
    size_t size() const { return sprites_.size(); }
    const std::string& name() const { return name_; }
    const std::map<std::string, Sprite>& sprites() const { return sprites_; }

private:
    std::string name_;
    std::map<std::string, Sprite> sprites_;
};

}  // namespace engine
