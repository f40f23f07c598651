/*
 * Resolves sprite names to atlas pixels and turns those pixels into SDL textures, both on first
 * use. A name leads to an atlas, either handed in or parsed from the resources; the sprite found
 * there is trimmed to its visible box, uploaded and kept under its name. Failed lookups are
 * remembered like successful ones, so a missing atlas or sprite costs one attempt and one warning.
 * Texture entries keep pointing at the atlas's sprite, and scaled() reads its pixels again later,
 * so an atlas must outlive the entries made from it.
 */
#include "client/sprite_library.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <vector>

#include "engine/log.h"
#include "engine/resources.h"

namespace client {


const engine::SpriteAtlas* SpriteLibrary::atlas(std::string_view path) {
    // Aliases come first, so an atlas handed in under a resource path is used instead of the file
    // there.
    if (auto it = aliases_.find(path); it != aliases_.end()) return it->second;
    if (auto it = loaded_.find(path); it != loaded_.end()) return it->second.get();
    std::unique_ptr<engine::SpriteAtlas> made;
    std::string why;
    try {
        if (auto text = resources_.text(path))
            made = std::make_unique<engine::SpriteAtlas>(engine::SpriteAtlas::parse(std::string(path), *text));
        else
            why = "the file is missing";
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!made)
        engine::logWarning(fmt::format("sprite atlas \"{}\" will not load ({}); its sprites are drawn as marked frames "
                                       "(threefold validate-data says more)",
                                       path, why));
    auto* raw = made.get();
    // A failure is stored as null, which the lookup above then returns without parsing or warning
    // again. The raw pointer stays good because moving a unique_ptr does not move the atlas.
    loaded_.emplace(std::string(path), std::move(made));
    return raw;
}

const engine::Sprite* SpriteLibrary::find(std::string_view name) {
    // A short atlas name given to addAtlas wins; otherwise the art is where the naming rule says.
    const size_t slash = name.rfind('/');
    // Only the part before the last slash can be an alias: "test/a" looks up "test", and a name
    // without a slash never matches.
    const auto alias = slash == std::string_view::npos ? aliases_.end() : aliases_.find(name.substr(0, slash));
    const SpriteLocation at = locateSprite(name);
    const engine::SpriteAtlas* a = alias != aliases_.end() ? alias->second : atlas(at.atlas);
    const engine::Sprite* s = a ? a->find(at.sprite) : nullptr;
    // An atlas that will not load was reported once, on its own line.
    if (!s && a && !reported_.contains(name)) {
        reported_.emplace(name);
        engine::logWarning(fmt::format("sprite \"{}\" has no art", name));
    }
    return s;
}

void SpriteLibrary::loadAll() {
    std::vector<std::string> paths;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(resources_.root() / spriteFolder, ec))
        if (e.path().extension() == ".json") paths.push_back(spriteFolder + e.path().stem().string());
    // Directory order is unspecified; sorting keeps the warnings in the same order from run to
    // run.
    std::sort(paths.begin(), paths.end());
    for (const std::string& p : paths) atlas(p);
}

SDL_Texture* makeSpriteTexture(SDL_Renderer* renderer, const engine::Sprite& sprite, int x, int y, int w, int h, int px,
                               int py, bool mirrored) {
    // A zero width selects the whole sprite, whatever x, y and h say. A rectangle that reaches
    // outside the sprite is refused, not clipped.
    if (w == 0) w = sprite.width, h = sprite.height, x = 0, y = 0;
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > sprite.width || y + h > sprite.height || px < 1 || py < 1) return nullptr;
    const int tw = w * px, th = h * py;
    // ARGB8888: the format every renderer takes and the software renderer blends fastest (its
    // fast blitters do not cover RGBA8888), so the atlas's 0xRRGGBBAA turns to 0xAARRGGBB here.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    if (!t) return nullptr;
    std::vector<uint32_t> argb(static_cast<size_t>(tw) * static_cast<size_t>(th));
    for (int row = 0; row < th; ++row)
        for (int col = 0; col < tw; ++col) {
            // Integer division repeats each source pixel px times: with w 3 and px 2, columns 0 to
            // 5 read 0 0 1 1 2 2, or 2 2 1 1 0 0 when mirrored.
            const int sx = mirrored ? w - 1 - col / px : col / px;
            uint32_t p = sprite.pixels[static_cast<size_t>((y + row / py) * sprite.width + x + sx)];
            // The alpha byte moves from the bottom to the top: 0x11223344 becomes 0x44112233.
            argb[static_cast<size_t>(row * tw + col)] = p >> 8 | p << 24;
        }
    SDL_UpdateTexture(t, nullptr, argb.data(), tw * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

SpriteTextures::~SpriteTextures() { clear(); }

// Every Entry pointer and scaled texture handed out before is dead after this. The destructor
// comes here too, so the SDL renderer must still exist then.
void SpriteTextures::clear() {
    for (auto& [name, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        for (auto& v : e.variants)
            if (v.texture) SDL_DestroyTexture(v.texture);
    }
    entries_.clear();
    ++generation_;
}

// The returned pointer lasts until clear(): adding entries to an unordered_map does not move the
// ones already there.
const SpriteTextures::Entry* SpriteTextures::get(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Entry e;
        if (const engine::Sprite* s = library_.find(name)) {
            // Unit parts are mostly empty cells: drawing only the visible box saves most of the
            // blending the software renderer would spend on clear pixels.
            int x0 = s->width, y0 = s->height, x1 = -1, y1 = -1;
            // The box starts inside out, so the first visible pixel sets all four edges, and x1
            // still at -1 afterwards means nothing is visible. Both edges are inclusive: columns
            // 11 to 20 give a trimW of 10.
            for (int y = 0; y < s->height; ++y)
                for (int x = 0; x < s->width; ++x)
                    if (s->pixels[static_cast<size_t>(y * s->width + x)] & 0xff) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            e.width = s->width;
            e.height = s->height;
            e.sprite = s;
            if (x1 >= 0) {
                e.top = y0;
                e.trimX = x0, e.trimY = y0, e.trimW = x1 - x0 + 1, e.trimH = y1 - y0 + 1;
                e.texture = makeSpriteTexture(renderer_, *s, x0, y0, e.trimW, e.trimH);
                e.opaque = true;
                for (int y = y0; y <= y1 && e.opaque; ++y)
                    for (int x = x0; x <= x1; ++x)
                        if ((s->pixels[static_cast<size_t>(y * s->width + x)] & 0xff) != 0xff) {
                            e.opaque = false;
                            break;
                        }
            } else {
                e.top = s->height;  // a blank sprite draws nothing
            }
        }
        // Stored even when no sprite was found, so the pixel scan and the library lookup happen
        // once per name until clear().
        it = entries_.emplace(std::string(name), e).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

bool SpriteTextures::missing(std::string_view name) {
    get(name);
    // get() has just made sure of an entry. A blank sprite has no texture either, so the sprite
    // pointer is what tells the two apart.
    auto it = entries_.find(name);
    return it != entries_.end() && !it->second.sprite;
}

// Slots fill from the front and px 0 marks a free one, so the search can stop at the first free
// slot. A texture that could not be made keeps its slot as null and is not tried again; a fifth
// combination of scale and mirroring gets nothing.
SDL_Texture* SpriteTextures::scaled(const Entry& e, int px, int py, bool mirrored) {
    for (auto& v : e.variants) {
        if (v.px == px && v.py == py && v.mirrored == mirrored) return v.texture;
        if (v.px == 0) {
            v = {px, py, mirrored, e.sprite ? makeSpriteTexture(renderer_, *e.sprite, e.trimX, e.trimY, e.trimW, e.trimH, px, py, mirrored) : nullptr};
            return v.texture;
        }
    }
    return nullptr;
}

}  // namespace client
