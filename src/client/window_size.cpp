/*
 * Picks the first window size by trying whole multiples, then fullscreen, then a fractional fit.
 */
#include "client/window_size.h"

#include <algorithm>

namespace client {

WindowPlacement initialWindow(int logicalW, int logicalH, int usableW, int usableH, int displayW, int displayH) {
    if (logicalW <= 0 || logicalH <= 0 || usableW <= 0 || usableH <= 0) return {logicalW, logicalH, false};
    // 1280 × 720 in 2560 × 1400 gives min(2, 1) = 1; 0 means even 1× is too big.
    const int whole = std::min(usableW / logicalW, usableH / logicalH);
    if (whole >= 1) return {logicalW * whole, logicalH * whole, false};
    // An unknown display (0) fails here and gets scaled.
    if (displayW >= logicalW && displayH >= logicalH) return {logicalW, logicalH, true};
    const double s = std::min(static_cast<double>(usableW) / logicalW, static_cast<double>(usableH) / logicalH);
    return {std::max(1, static_cast<int>(logicalW * s)), std::max(1, static_cast<int>(logicalH * s)), false};
}

}  // namespace client
