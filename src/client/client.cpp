/*
 * Opens an SDL window for an engine world, turns its events into the world's input, draws the
 * world at its logical size and can save that picture as a PNG. FixedStepWindow creates the
 * ClientWindow on its first frame, when it has a world, and then for each frame handles events,
 * steps the world by 1/60 s, renders, and either deals with the screenshot or presents and paces.
 * Rendering and presenting are separate calls because a picture has to be read back after the one
 * and before the other. The reading relies on the flag the last render left about where it drew.
 * Time spent in updating and rendering is collected on the way for a summary of medians and
 * percentiles.
 */
#include "client/client.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <strings.h>
#include <thread>

#include "client/mixer_audio.h"
#include "client/renderer.h"
#include "client/sprite_library.h"
#include "client/window_icon.h"
#include "client/window_size.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/sprite_names.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "engine/subtree.h"

namespace client {

namespace {

// A null name, from an unset variable or no current driver, counts as needing a display.
bool drawsWithoutDisplay(const char* driver) {
    return driver && (strcasecmp(driver, "dummy") == 0 || strcasecmp(driver, "offscreen") == 0);
}

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as not set.
    return v && *v;
}

// The text input that has the keyboard, if any (looked up per key: keys are rare).
engine::TextInput* focusedInput(engine::World& world) {
    // Focus alone is not enough: an input that is disabled or sits under an inactive node must not
    // swallow the keys.
    std::vector<engine::TextInput*> inputs;
    engine::getComponentsInChildren(world.root(), inputs);
    for (auto* t : inputs)
        if (t->focused() && t->enabled && t->node().activeInHierarchy()) return t;
    return nullptr;
}

engine::Node* findNext(engine::Node& n) {
    // Ends the search for the whole subtree, so a button inside a hidden panel is not found.
    if (!n.activeSelf() || n.destroyPending()) return nullptr;
    // A button of this name that cannot be pressed does not stop the search; its children and the
    // nodes after it are still tried.
    if (n.name == "nextButton")
        if (auto* b = n.getComponent<engine::Button>(); b && b->enabled && b->interactable) return &n;
    for (auto& ch : n.children())
        if (engine::Node* hit = findNext(*ch)) return hit;
    return nullptr;
}

}  // namespace

// An empty result means that video starts. It is a real trial, closed again at once, so a caller
// can learn the reason before building a window.
std::string displayProblem() {
#if defined(__linux__) || defined(__FreeBSD__)
    // Asked before SDL is, so that the message can name the variables to set.
    if (!drawsWithoutDisplay(std::getenv("SDL_VIDEODRIVER")) && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY"))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set (SDL_VIDEODRIVER=dummy draws without a display)";
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fmt::format("SDL video will not start: {}", SDL_GetError());
    // SDL counts the starts of a subsystem, so this takes back just the one made by the trial.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return {};
}

// ---------------------------------------------------------------- window

ClientWindow::ClientWindow(engine::World& world, const RenderAssets& assets, const WindowOptions& o)
    : world_(world),
      logicalW_(static_cast<int>(std::lround(world.screenWidth))),
      logicalH_(static_cast<int>(std::lround(world.screenHeight))) {
    // SDL reads this hint when a texture is created, so it has to come before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The pointer maps through the letterbox; a touch arrives as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw NoDisplay(fmt::format("SDL video will not start: {}", SDL_GetError()));
    videoStarted_ = true;

    // Copies, because fitting the window to the desktop may change them.
    int w = o.width, h = o.height;
    bool fullscreen = o.fullscreen;
    SDL_Rect usable, display;
    // The drivers that draw without a display have no desktop to fit (their "display" is a
    // made-up size): their window keeps the size asked for.
    if (!o.hidden && !drawsWithoutDisplay(SDL_GetCurrentVideoDriver()) && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.w > 0 && usable.h > 0) {
        // A whole multiple of the logical screen, so art pixels and glyphs stay whole.
        if (SDL_GetDisplayBounds(0, &display) != 0) display = usable;
        // The placement can add fullscreen to what was asked for, but cannot cancel it.
        const WindowPlacement p = initialWindow(w, h, usable.w, usable.h, display.w, display.h);
        w = p.width;
        h = p.height;
        fullscreen = fullscreen || p.fullscreen;
    }
    // With high DPI allowed the output can have more pixels than the window has points, which
    // windowToLogical has to make up for.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Threefold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) throw NoDisplay(fmt::format("the window will not open: {}", SDL_GetError()));
    SDL_SetWindowMinimumSize(window_, 320, 180);

    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Three attempts, each asking for less: accelerated, then any driver with the same flags, then
    // software without vsync. All ask for target textures, since the screen texture is drawn into.
    sdl_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_ACCELERATED);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) throw NoDisplay(fmt::format("no renderer for the window: {}", SDL_GetError()));
    SDL_RendererInfo info;
    // Vsync was a request; this records what the renderer really has, and pace() relies on it.
    if (SDL_GetRendererInfo(sdl_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    // Has the logical size whatever the window's size; render() draws into it and then scales it
    // once.
    screen_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, logicalW_, logicalH_);
    if (!screen_) throw NoDisplay(fmt::format("no {}×{} screen texture: {}", logicalW_, logicalH_, SDL_GetError()));
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
    // The screen replaces what lies under it, so alpha left in the texture does not darken it
    // against the black.
    SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);

    // The library is filled before the textures are built on it, and the renderer comes last
    // because it takes both the textures and the text cache.
    library_ = std::make_unique<SpriteLibrary>(world.resources());
    for (const auto& [alias, atlas] : assets.atlases)
        if (atlas) library_->addAtlas(alias, *atlas);
    library_->loadAll();
    // The game's own icon in the task bar and the window's title (16 art pixels, 4 screen pixels each).
    // Quietly without it: an assets folder of a test need not carry the icon's atlas.
    if (world.resources().exists(locateSprite(windowIconSprite).atlas))
        if (const engine::Sprite* icon = library_->find(windowIconSprite)) setWindowIcon(window_, *icon, 4);
    textures_ = std::make_unique<SpriteTextures>(sdl_, *library_);
    text_ = std::make_unique<TextCache>(sdl_, o.fontDir);
    renderer_ = std::make_unique<Renderer>(sdl_, world, *textures_, *text_, assets.language);
}

ClientWindow::~ClientWindow() {
    // The order matters: the drawing objects go while the SDL renderer still exists, because
    // destroying it frees its textures too, and the renderer goes before its window.
    renderer_.reset();
    text_.reset();
    textures_.reset();
    if (screen_) SDL_DestroyTexture(screen_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string ClientWindow::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(sdl_, &info) == 0 ? info.name : "unknown";
}

int ClientWindow::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a rate of 0 when it does not know it; that and a failed query fall back to 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

PixelRect ClientWindow::letterboxRect() const {
    int ow = 0, oh = 0;
    // Measured in output pixels, not in window points.
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    return letterbox(ow, oh, logicalW_, logicalH_);
}

engine::Vec2 ClientWindow::windowToLogical(float x, float y) const {
    // Mouse coordinates are window points; the letterbox is in output pixels (high-DPI differ).
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    // A window 640 points wide with an output of 1280 gives 2, so a click at 100 is pixel 200
    // before the letterbox is taken off. A size of 0 keeps the factor at 1 and avoids the
    // division.
    float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
    float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
    return outputToLogical(letterbox(ow, oh, logicalW_, logicalH_), x * sx, y * sy, static_cast<float>(logicalW_),
                           static_cast<float>(logicalH_));
}

// The desktop flag includes the bit of ordinary fullscreen, so either kind counts.
bool ClientWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void ClientWindow::toggleFullscreen() {
    // The present state is read from the window itself, so no copy can go stale when the change
    // fails.
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::logWarning(fmt::format("fullscreen will not change: {}", SDL_GetError()));
}

bool ClientWindow::pumpEvents() {
    // The queue is emptied even after a close request; the caller hears of it once all waiting
    // events are handled.
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    return !closing_;
}

void ClientWindow::handleEvent(const SDL_Event& e) {
    engine::Input& input = world_.input();
    // The engine's numbers are 0 for left, 1 for right and 2 for middle. Extra buttons count as
    // left.
    auto button = [](Uint8 b) { return b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : 0; };
    switch (e.type) {
        case SDL_QUIT: closing_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closing_ = true;
            break;
        case SDL_MOUSEMOTION:
            input.pointerMove(windowToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
            input.pointerDown(windowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), button(e.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            input.pointerUp(windowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), button(e.button.button));
            break;
        case SDL_MOUSEWHEEL: {
            // The wheel scrolls the scroll view under the pointer.
            for (engine::Node* n = input.raycast(input.pointerPosition()); n; n = n->parent())
                if (auto* sv = n->getComponent<engine::ScrollView>()) {
                    // The nearest scroll view going up from the node under the pointer takes the
                    // wheel; stopping there keeps an outer one from moving too.
                    sv->wheel(e.wheel.preciseY);
                    break;
                }
            break;
        }
        case SDL_TEXTINPUT:
            // SDL sends typed text apart from key presses, so letters arrive here while the key
            // case deals with editing.
            if (engine::TextInput* t = focusedInput(world_)) t->typeText(e.text.text);
            break;
        case SDL_KEYDOWN: {
            // A focused text input takes the keys that edit it (and space, which it types).
            if (engine::TextInput* t = focusedInput(world_)) {
                SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_BACKSPACE) t->backspace();
                else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) t->submit();
                // Escape and F11 keep their usual meaning while typing. The other keys stop here,
                // so a space does not also press the next button.
                if (k != SDLK_ESCAPE && k != SDLK_F11) break;
            }
            // A held key must not flip fullscreen or go on again and again. It stands after the
            // text input, where a held backspace should repeat.
            if (e.key.repeat) break;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                    // Esc never quits: the game's back action, or nothing. Only closing the window does.
                    if (onBack) onBack();
                    break;
                case SDLK_F11: toggleFullscreen(); break;
                case SDLK_SPACE:
                    // A handler set by the owner takes the place of the click on the button.
                    if (onNext) onNext();
                    else clickNextButton(world_);
                    break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

void ClientWindow::render() {
    // A window of exactly the logical size is drawn into directly; any other size gets the
    // logical screen letterboxed into it (one more full-screen copy).
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    // Remembered for readLogical, which has to read from wherever this frame was drawn.
    direct_ = ow == logicalW_ && oh == logicalH_;
    if (direct_) {
        SDL_SetRenderTarget(sdl_, nullptr);
        renderer_->draw();
        // SDL gathers draw calls; sending them off here puts that work inside the time frame()
        // measures for rendering.
        SDL_RenderFlush(sdl_);
        return;
    }
    SDL_SetRenderTarget(sdl_, screen_);
    renderer_->draw();
    SDL_SetRenderTarget(sdl_, nullptr);
    // The clear paints the bars around the picture black; it is needed each frame because
    // presenting does not preserve the old contents.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    PixelRect box = letterbox(ow, oh, logicalW_, logicalH_);
    SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopy(sdl_, screen_, nullptr, &dst);
    SDL_RenderFlush(sdl_);
}

void ClientWindow::present() { SDL_RenderPresent(sdl_); }

std::vector<uint32_t> ClientWindow::readLogical() {
    std::vector<uint32_t> pixels(static_cast<size_t>(logicalW_) * static_cast<size_t>(logicalH_));
    // In direct mode the picture is in the window's own buffer, whose contents are undefined after
    // presenting, so read it before present().
    SDL_SetRenderTarget(sdl_, direct_ ? nullptr : screen_);
    // The row length is four bytes a pixel: 2560 for a width of 640. A failed read gives an empty
    // vector, which savePng takes as its sign of failure.
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), logicalW_ * 4) != 0) pixels.clear();
    SDL_SetRenderTarget(sdl_, nullptr);
    return pixels;
}

bool ClientWindow::savePng(const std::string& path, std::string* error) {
    std::vector<uint32_t> pixels = readLogical();
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (pixels.empty()) return fail(fmt::format("the screen will not read back: {}", SDL_GetError()));
    // The surface borrows the vector's memory without copying it, so the vector must outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), logicalW_, logicalH_, 32, logicalW_ * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return fail(SDL_GetError());
    int rc = IMG_SavePNG(s, path.c_str());
    // Released before the result is looked at, so both outcomes free it.
    SDL_FreeSurface(s);
    if (rc != 0) return fail(fmt::format("\"{}\" will not be written: {}", path, IMG_GetError()));
    return true;
}

// ---------------------------------------------------------------- keys


bool clickNextButton(engine::World& world) {
    engine::Node* next = findNext(world.root());
    if (!next) return false;
    // Goes through the input at the centre of the button, as a pointer would. True means that a
    // button was found, not that it did anything.
    world.input().click(engine::screenRect(*next).centre());
    return true;
}

// ---------------------------------------------------------------- loop

double percentile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // The nearest rank, with no blending between samples: of 10 samples, 0.5 gives rank 5 and so
    // index 4, and 0.99 gives rank 10 and index 9. A q of 0 gives rank 0, which the next line
    // turns into the smallest sample.
    size_t rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(samples.size())));
    return samples[std::min(samples.size() - 1, rank > 0 ? rank - 1 : 0)];
}

void FrameTimes::add(double update, double render) {
    updateMs.push_back(update);
    renderMs.push_back(render);
    // Kept for each frame, because percentiles of the two parts do not add up to the percentile of
    // their sum.
    totalMs.push_back(update + render);
}

std::string FrameTimes::summary() const {
    return fmt::format(
        "{} frames, {} renderer: update median {:.3f} ms, p99 {:.3f} ms; render median {:.3f} ms, p99 {:.3f} ms; "
        "update + render median {:.3f} ms, p99 {:.3f} ms",
        updateMs.size(), renderer, percentile(updateMs, 0.5), percentile(updateMs, 0.99), percentile(renderMs, 0.5),
        percentile(renderMs, 0.99), percentile(totalMs, 0.5), percentile(totalMs, 0.99));
}

namespace {
using Clock = std::chrono::steady_clock;
double msBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Writes the screenshot and says so; false (and the reason on stderr) when it cannot.
bool writeScreenshot(ClientWindow& window, const std::string& path, unsigned long long frames, double seconds) {
    std::string error;
    if (!window.savePng(path, &error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return false;
    }
    std::printf("screenshot %s after %.2f s (%llu frames)\n", path.c_str(), seconds, frames);
    return true;
}

// Waits out the rest of a frame of `hz` when presenting did not (no vsync, vsync that does not
// hold, or a display faster than the frame rate wanted).
void pace(const ClientWindow& window, Clock::time_point frameStart, double hz) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    // With vsync, presenting should already have waited. At 60 Hz a frame done in under 8.3 ms
    // shows that it did not, as on a 144 Hz display with about 6.9 ms. The wait counts from the
    // start of the frame, so one that is already late is not delayed further.
    if (!window.vsync() || Clock::now() - frameStart < period / 2) std::this_thread::sleep_until(frameStart + period);
}
}  // namespace

FixedStepWindow::FixedStepWindow(const RunOptions& options, const WindowOptions& window)
    : options_(options), windowOptions_(window) {
    // Either set of options can ask for fullscreen, while the font folder comes from the run
    // options alone.
    windowOptions_.fullscreen = windowOptions_.fullscreen || options.fullscreen;
    windowOptions_.fontDir = options.fontDir;
}

FixedStepWindow::~FixedStepWindow() = default;

bool FixedStepWindow::frame(engine::World& world) {
    // The window takes its size and art from the world, so it waits for the first frame.
    if (!window_) {
        window_ = std::make_unique<ClientWindow>(world, options_.assets ? options_.assets(world) : RenderAssets{},
                                                 windowOptions_);
        // The world is held by reference, so the one from the first frame must live as long as
        // this window handles events.
        if (options_.onBack) window_->onBack = [this, &world] { return options_.onBack(world); };
        times_.renderer = window_->rendererName();
        world.setAudio(std::make_unique<MixerAudio>());
    }
    // Closing returns before the step, so no half-finished frame enters the times.
    if (!window_->pumpEvents()) return false;
    const auto frameStart = Clock::now();
    // A fixed step, whatever the real time taken, so a slow machine slows the game down but does
    // not change its steps.
    world.step(1.0f / 60.0f);
    const auto updated = Clock::now();
    window_->render();
    times_.add(msBetween(frameStart, updated), msBetween(updated, Clock::now()));
    // Kept here because finishScreenshot is given no world to ask.
    lastTime_ = world.time.time;
    lastFrame_ = world.time.frameCount;
    if (!options_.screenshot.empty()) {
        // Frames before the wanted time return without presenting or pacing, so a screenshot run
        // goes as fast as it can. The small margin forgives rounding when the summed steps end
        // just short of the mark.
        if (world.time.time + 1e-6 < options_.after) return true;
        // Set whether or not the writing succeeds, so finishScreenshot does not try again; a
        // failure shows in the status.
        shotWritten_ = true;
        if (!writeScreenshot(*window_, options_.screenshot, lastFrame_, lastTime_)) status_ = 1;
        return false;
    }
    window_->present();
    // Each frame is 1/60 s of game time, so the frames keep to 60 a second whatever the display.
    if (options_.paced) pace(*window_, frameStart, 60);
    return true;
}

bool FixedStepWindow::finishScreenshot() {
    // Nothing to do when no picture was wanted, one was already tried, or no frame has been drawn.
    if (options_.screenshot.empty() || shotWritten_ || !window_ || times_.totalMs.empty()) return false;
    shotWritten_ = true;
    std::fprintf(stderr, "note: the battle ended after %.2f s of game time, before --after %g; the screenshot is its last frame\n",
                 lastTime_, static_cast<double>(options_.after));
    // The last frame can still be read, because frames of a screenshot run are not presented.
    if (!writeScreenshot(*window_, options_.screenshot, lastFrame_, lastTime_)) status_ = 1;
    return true;
}
}  // namespace client
