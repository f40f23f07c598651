#pragma once
struct SDL_Window;
namespace engine {
struct Sprite;
}

namespace client {

// The window's icon from a sprite of the game's art, each art pixel `scale` × `scale` (nearest,
// so the pixel art stays crisp in the task bar). False when SDL will not take it.
bool setWindowIcon(SDL_Window* window, const engine::Sprite& sprite, int scale);

}  // namespace client
