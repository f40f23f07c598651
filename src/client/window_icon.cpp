/*
 * Enlarges a sprite into a temporary SDL surface and gives it to the window, which keeps its own
 * copy, so the surface is freed at once.
 */
#include "client/window_icon.h"

#include <SDL.h>

#include "engine/atlas.h"

namespace client {

bool setWindowIcon(SDL_Window* window, const engine::Sprite& sprite, int scale) {
    if (!window || sprite.width <= 0 || sprite.height <= 0 || scale < 1) return false;
    const int w = sprite.width * scale, h = sprite.height * scale;
    // This packed format matches the sprite's 0xRRGGBBAA values, so pixels are copied unconverted.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        // Pitch is in bytes and may exceed w * 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = sprite.pixels[static_cast<size_t>(y / scale) * static_cast<size_t>(sprite.width) +
                                   static_cast<size_t>(x / scale)];
    }
    SDL_UnlockSurface(s);
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace client
