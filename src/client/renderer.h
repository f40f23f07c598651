#pragma once
// Draws a world's node tree onto the logical screen (the current render target): the world
// through the main camera, then the screen canvases. Nothing here changes the world.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class World;
class Node;
class Component;
class SpriteRig;
class SpriteRenderer;
class Image;
class Label;
}  // namespace engine

namespace client {

class SpriteTextures;
class TextCache;

class Renderer {
public:
    Renderer(SDL_Renderer* sdl, engine::World& world, SpriteTextures& sprites, TextCache& text,
             const std::string* language = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame: clears to the background and draws
    //   1. world items (sprites, unit rigs, camera canvases) by sortingOrder, then depth (larger z
    //      is farther and drawn first), then tree order;
    //   2. screen canvases by sortingOrder, each subtree in sibling order.
    // The world sprites at the back with a sorting order of at most backdropMaxOrder (the chapter
    // scenery) are drawn once into a screen-sized texture and copied from it while none of them
    // changes (moves, turns, scales, recolours, swaps its art, appears or goes).
    void draw();
    int backdropMaxOrder = -90;

    // Screen pixels of one art pixel of a world sprite at scale 1.
    int artPixelSize = 3;
    engine::Color background{0.106f, 0.102f, 0.149f, 1};

    struct Counts {
        int sprites = 0, rigParts = 0, images = 0, labels = 0;
        int backdropRedraws = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    const std::string* language_ = nullptr;
    struct Item {
        int order;
        float z;
        uint32_t seq;
        const engine::Node* node;
        const engine::Component* component;  // null for a camera canvas
    };
    void collectWorld(const engine::Node& n);
    void clearToBackground();
    // Draws the first `count` items (backdrop sprites) from the cached texture, redrawing it
    // when they changed; false when no texture can be made (the caller draws them itself).
    bool drawBackdrop(size_t count);
    void drawSprite(const engine::Node& n, const engine::SpriteRenderer& s);
    void drawRig(const engine::Node& n, const engine::SpriteRig& rig);
    void drawInterface(const engine::Node& n, float alpha);
    void drawImage(const engine::Node& n, const engine::Image& img, float alpha);
    void drawLabel(const engine::Node& n, const engine::Label& label, float alpha);
    void drawMissing(int x, int y, int w, int h);
    float screenY(float y) const;

    SDL_Renderer* sdl_;
    engine::World& world_;
    SpriteTextures& sprites_;
    TextCache& text_;
    SDL_Texture* white_ = nullptr;  // 1 × 1, for plain rectangles
    SDL_Texture* backdrop_ = nullptr;
    int backdropW_ = 0, backdropH_ = 0;
    uint64_t backdropFingerprint_ = 0;
    bool backdropValid_ = false;
    std::vector<Item> items_;
    std::vector<std::pair<int, const engine::Node*>> screenCanvases_;
    Counts counts_;
};

}  // namespace client
