#pragma once
// Where the logical screen sits in a window, and how window points map back to it. Pure
// arithmetic, so tests check it without a window.
#include "engine/math.h"

namespace client {

// A rectangle in window pixels, y down (SDL's convention).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(PixelRect, PixelRect) = default;
};

// The largest rectangle of the logical aspect that fits the output, centred. A whole-number
// scale is taken when it keeps at least 90 % of the largest fit, so pixels stay even on common
// window sizes without leaving wide bars.
PixelRect letterbox(int outputW, int outputH, int logicalW, int logicalH);

// A point in output pixels (y down) to the logical screen (y up, origin bottom-left), clamped
// to the logical screen.
engine::Vec2 outputToLogical(PixelRect box, float x, float y, float logicalW, float logicalH);

}  // namespace client
