#pragma once
// The SDL2 window of the game: a 1280 × 720 logical screen (the world's screen size) drawn into
// a texture and letterboxed into any window size with nearest-neighbour scaling; the mouse and
// keys turned into world input; screenshots of the logical screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/letterbox.h"
#include "client/text_cache.h"
#include "engine/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
namespace engine {
class SpriteAtlas;
class World;
}

namespace client {

class Renderer;
class SpriteLibrary;
class SpriteTextures;

// The window cannot open: no display, or SDL's video will not start. The message says why.
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Why no window can open here, or "" when one can (a display is named, or SDL_VIDEODRIVER is
// dummy or offscreen, which draw without one). Checks that SDL's video starts.
std::string displayProblem();

struct WindowOptions {
    int width = 1280, height = 720;  // window size (the logical screen is the world's)
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests draw without showing the window
    std::string fontDir = defaultFontDir;
};

// What the game hands the window to draw with, beyond the world's own resources: atlases loaded
// by the game under short names ("icon" for "icon/…") and the language of the texts.
struct RenderAssets {
    std::vector<std::pair<std::string, const engine::SpriteAtlas*>> atlases;  // must outlive the window
    const std::string* language = nullptr;  // read at every label; "jp" draws Japanese glyph forms
};

class ClientWindow {
public:
    // Draws `world` with the assets given. Throws NoDisplay.
    ClientWindow(engine::World& world, const RenderAssets& assets = {}, const WindowOptions& options = {});
    ~ClientWindow();
    ClientWindow(const ClientWindow&) = delete;
    ClientWindow& operator=(const ClientWindow&) = delete;

    // Handles the pending events; false once the window was closed (or a close was requested).
    bool pumpEvents();
    void handleEvent(const SDL_Event& e);
    void requestClose() { closing_ = true; }
    bool closing() const { return closing_; }

    // Draws the world onto the logical screen, then the logical screen into the window.
    void render();
    void present();

    // Where the logical screen sits in the window's pixels, and a window point (SDL's mouse
    // coordinates) on the logical screen (y up).
    PixelRect letterboxRect() const;
    engine::Vec2 windowToLogical(float x, float y) const;
    void toggleFullscreen();
    bool fullscreen() const;

    // The logical screen as last rendered: 0xRRGGBBAA, row 0 at the top.
    std::vector<uint32_t> readLogical();
    // Writes the logical screen as a PNG; false with the reason in error.
    bool savePng(const std::string& path, std::string* error = nullptr);

    // Esc: the back action (true when it did something). Esc never closes the window.
    std::function<bool()> onBack;
    // Space: the "next" action. Unset: clickNextButton.
    std::function<void()> onNext;

    Renderer& renderer() { return *renderer_; }
    SpriteLibrary& sprites() { return *library_; }
    SpriteTextures& textures() { return *textures_; }
    TextCache& text() { return *text_; }
    SDL_Renderer* sdlRenderer() { return sdl_; }
    SDL_Window* sdlWindow() { return window_; }
    std::string rendererName() const;
    bool vsync() const { return vsync_; }
    int refreshRate() const;
    int logicalWidth() const { return logicalW_; }
    int logicalHeight() const { return logicalH_; }

private:
    engine::World& world_;
    int logicalW_, logicalH_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* screen_ = nullptr;  // the logical screen, when the window is another size
    bool direct_ = false;            // the last frame was drawn straight into the window
    std::unique_ptr<SpriteLibrary> library_;
    std::unique_ptr<SpriteTextures> textures_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<Renderer> renderer_;
    bool videoStarted_ = false;
    bool closing_ = false;
    bool vsync_ = false;
};

// The sprite the window takes its icon from (the atlas "icon/home", made with the desktop entry's).
inline constexpr const char* windowIconSprite = "icon/home/appIcon";

// Clicks the first active, interactable node named "nextButton" (the run screen's) through the
// input queue, so a cover over it stops the click as it would stop the mouse. False: none.
bool clickNextButton(engine::World& world);

struct RunOptions {
    std::string screenshot;  // PNG to write after `after` seconds of game time, then exit
    float after = 1;
    bool stats = false;       // print update and render CPU time per frame at exit
    bool fullscreen = false;
    bool paced = true;  // false: frames follow each other at once (tests, measurements)
    std::string fontDir = defaultFontDir;
    // The assets of the world being shown, asked for when the window opens on its first frame
    // (the game has loaded them by then).
    std::function<RenderAssets(engine::World&)> assets;
    // Esc: what the game does with it (true when it took it); unset, Esc does nothing.
    std::function<bool(engine::World&)> onBack;
};

// CPU time of a window loop's frames: the world's step, and the drawing of the frame.
struct FrameTimes {
    std::vector<double> updateMs, renderMs, totalMs;
    std::string renderer;
    void add(double update, double render);
    // "N frames, R renderer: update median … ms, p99 … ms; render median …, p99 …; update +
    // render median …, p99 …"
    std::string summary() const;
};

// The window of a command that runs its own fixed 1/60 s frames (the battle command): each
// frame handles the events, steps the world once and draws it, and frames keep to 60 a second
// on any display (each is 1/60 s of game time). With a screenshot set it writes the PNG once
// `after` seconds of game time have passed and stops, without waiting between frames. It only
// draws: the same seed gives the same battle as without a window. The window opens on the
// first frame; NoDisplay when it cannot.
class FixedStepWindow {
public:
    explicit FixedStepWindow(const RunOptions& options, const WindowOptions& window = {});
    ~FixedStepWindow();
    FixedStepWindow(const FixedStepWindow&) = delete;
    FixedStepWindow& operator=(const FixedStepWindow&) = delete;

    // One frame of `world`; false once the window was closed or the screenshot was taken.
    bool frame(engine::World& world);
    // The battle ended before the screenshot's time: writes the picture of the last frame drawn and
    // says so on stderr (status 1 when it cannot be written). False when there is nothing to write.
    bool finishScreenshot();
    // 1 when the screenshot could not be written, else 0.
    int status() const { return status_; }
    const FrameTimes& times() const { return times_; }
    ClientWindow* window() { return window_.get(); }

private:
    RunOptions options_;
    WindowOptions windowOptions_;
    std::unique_ptr<ClientWindow> window_;
    FrameTimes times_;
    int status_ = 0;
    bool shotWritten_ = false;
    double lastTime_ = 0;           // game time of the last frame drawn
    unsigned long long lastFrame_ = 0;
};

// Median and percentile of a list of samples (q in 0..1, nearest rank); 0 for none.
double percentile(std::vector<double> samples, double q);

}  // namespace client
