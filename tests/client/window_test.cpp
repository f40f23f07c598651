// The window itself: its first size on a desktop, its icon, and the keys that must never quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "client/client.h"
#include "client/sprite_library.h"
#include "client/window_size.h"
#include "support/test_world.h"

namespace {

TEST(Window, OpensAtAWholeMultipleOfTheScreenWhereTheDesktopHasRoom) {
    struct Case {
        const char* desktop;
        int usableW, usableH, displayW, displayH;
        client::WindowPlacement want;
    };
    const Case cases[] = {
        // 1280 x 720 with a panel: not even 1x fits the work area, so the whole screen, at 1x.
        {"1280x720, a panel", 1280, 690, 1280, 720, {1280, 720, true}},
        {"1280x720, no panel", 1280, 720, 1280, 720, {1280, 720, false}},
        {"1366x768", 1366, 740, 1366, 768, {1280, 720, false}},
        {"1920x1080", 1920, 1050, 1920, 1080, {1280, 720, false}},
        {"2560x1440", 2560, 1400, 2560, 1440, {1280, 720, false}},  // 2x is 1440 tall: the panel takes it
        {"3840x2160", 3840, 2120, 3840, 2160, {2560, 1440, false}},
        {"1024x768: smaller than the game", 1024, 740, 1024, 768, {1024, 576, false}},
        {"no desktop known", 0, 0, 0, 0, {1280, 720, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::initialWindow(1280, 720, c.usableW, c.usableH, c.displayW, c.displayH), c.want) << c.desktop;
}

client::WindowOptions hidden() {
    client::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    return o;
}

SDL_Event key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

TEST(Window, EscNeverClosesItOnlyTheCloseButtonDoes) {
    TestWorld t;
    client::ClientWindow window(t.world, {}, hidden());
    // No back action at all, then one that finds nothing to do: Esc does nothing either way.
    window.handleEvent(key(SDLK_ESCAPE));
    EXPECT_FALSE(window.closing());
    int asked = 0;
    window.onBack = [&] {
        ++asked;
        return false;
    };
    window.handleEvent(key(SDLK_ESCAPE));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(window.closing());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    window.handleEvent(close);
    EXPECT_TRUE(window.closing());
    {
        client::ClientWindow other(t.world, {}, hidden());
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        other.handleEvent(quit);
        EXPECT_TRUE(other.closing());
    }
}

TEST(Window, TheIconIsTheGamesOwnPixelArt) {
    TestWorld t(THREEFOLD_SOURCE_DIR "/assets");
    client::ClientWindow window(t.world, {}, hidden());
    const engine::Sprite* icon = window.sprites().find(client::windowIconSprite);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 16);
    EXPECT_EQ(icon->height, 16);
}

}  // namespace
