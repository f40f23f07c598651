#pragma once
// The window's first size on a desktop. Nearest scaling by anything but a whole number drops or
// doubles pixel columns (the 16 px font read "rurs" for "runs" at 0.95), so the logical screen is
// shown at a whole multiple whenever the desktop allows one. Pure arithmetic, tested without a
// window.
namespace client {

struct WindowPlacement {
    int width = 0, height = 0;
    bool fullscreen = false;  // the desktop's own mode: the screen, letterboxed as any window is
    friend bool operator==(WindowPlacement, WindowPlacement) = default;
};

// usable: the desktop's work area (without its panels); display: the whole screen. 0 when unknown.
// - The largest whole multiple of the logical screen that fits the work area, as a window.
// - When not even 1× fits the work area but fits the screen (a 1280 × 720 desktop with a panel),
//   the game takes the whole screen: at exactly the logical size that is 1×.
// - On a screen smaller than the logical one no scale keeps pixels whole: the largest fit of
//   the work area, as before.
WindowPlacement initialWindow(int logicalW, int logicalH, int usableW, int usableH, int displayW, int displayH);

}  // namespace client
