#pragma once
// Sprites by name, and their textures. Where a name's art lives is the rule of
// engine/sprite_names.h; atlases the game loaded itself are handed in with addAtlas.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/atlas.h"
#include "engine/sprite_names.h"

struct SDL_Renderer;
struct SDL_Texture;
namespace engine {
class Resources;
}

namespace client {

class SpriteLibrary {
public:
    explicit SpriteLibrary(const engine::Resources& resources) : resources_(resources) {}

    // An atlas under a short name ("test" for "test/…") or a resource path; the library does not
    // own it (it must outlive the library).
    void addAtlas(const std::string& alias, const engine::SpriteAtlas& atlas) { aliases_[alias] = &atlas; }

    // Nothing for an unknown atlas or sprite. Logged once: per atlas when the atlas itself will
    // not load, per name when the atlas lacks it.
    const engine::Sprite* find(std::string_view name);
    // Loads every atlas of the sprite folder now, so a damaged one is reported at start-up.
    void loadAll();
    // An atlas by resource path (or a name given to addAtlas), loaded on first use; nothing
    // when it will not load.
    const engine::SpriteAtlas* atlas(std::string_view path);

private:
    const engine::Resources& resources_;
    std::map<std::string, const engine::SpriteAtlas*, std::less<>> aliases_;
    std::map<std::string, std::unique_ptr<engine::SpriteAtlas>, std::less<>> loaded_;  // null: failed
    std::set<std::string, std::less<>> reported_;
};

// One texture per sprite, made on first use, nearest-neighbour, alpha-blended.
class SpriteTextures {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int top = 0;  // first row with a visible pixel
        // The texture holds only the visible pixels: this rectangle of the sprite.
        int trimX = 0, trimY = 0, trimW = 0, trimH = 0;
        // Every pixel of the visible box is solid: it may be copied without blending.
        bool opaque = false;
        const engine::Sprite* sprite = nullptr;
        // The visible box scaled up by whole numbers (and mirrored), made on first use: the
        // software renderer copies these without scaling, several times faster.
        struct Variant {
            int px = 0, py = 0;
            bool mirrored = false;
            SDL_Texture* texture = nullptr;
        };
        mutable Variant variants[4];
    };
    SpriteTextures(SDL_Renderer* renderer, SpriteLibrary& library) : renderer_(renderer), library_(library) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Nothing for a sprite that does not exist (or is blank).
    const Entry* get(std::string_view name);
    // The name has no art at all (as against blank art): the renderer marks where it belongs.
    bool missing(std::string_view name);
    // The entry's visible box scaled px × py times, mirrored left to right when asked; nothing
    // when no variant slot is free or the texture will not make.
    SDL_Texture* scaled(const Entry& e, int px, int py, bool mirrored);
    // Forgets every texture (after the atlases were reloaded).
    void clear();
    size_t size() const { return entries_.size(); }
    // Counts the clears: art drawn earlier from older textures is out of date.
    uint64_t generation() const { return generation_; }
    SpriteLibrary& library() { return library_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    SDL_Renderer* renderer_;
    SpriteLibrary& library_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;  // texture null: missing
    uint64_t generation_ = 0;
};

// A texture of sprite pixels (0xRRGGBBAA, row 0 at the top) in the given rectangle of the
// sprite (all of it when w is 0), each pixel px × py times, mirrored when asked,
// nearest-neighbour and blended.
SDL_Texture* makeSpriteTexture(SDL_Renderer* renderer, const engine::Sprite& sprite, int x = 0, int y = 0, int w = 0,
                               int h = 0, int px = 1, int py = 1, bool mirrored = false);

}  // namespace client
