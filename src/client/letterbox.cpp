/*
 * Fits a fixed-aspect picture into an output of any size, then uses the resulting rectangle to
 * turn output points back into logical ones.
 */
#include "client/letterbox.h"

#include <algorithm>
#include <cmath>

namespace client {

PixelRect letterbox(int outputW, int outputH, int logicalW, int logicalH) {
    if (outputW <= 0 || outputH <= 0 || logicalW <= 0 || logicalH <= 0) return {0, 0, std::max(outputW, 0), std::max(outputH, 0)};
    double fit = std::min(static_cast<double>(outputW) / logicalW, static_cast<double>(outputH) / logicalH);
    double whole = std::floor(fit);
    // For a 320 by 180 screen, a 1366 by 768 output fits 4.27 and takes 4 (ratio 0.94), while 800
    // by 450 fits 2.5 and keeps it (ratio 0.8).
    double scale = whole >= 1 && whole / fit >= 0.9 ? whole : fit;
    int w = std::min(outputW, static_cast<int>(std::lround(logicalW * scale)));
    int h = std::min(outputH, static_cast<int>(std::lround(logicalH * scale)));
    return {(outputW - w) / 2, (outputH - h) / 2, w, h};
}

engine::Vec2 outputToLogical(PixelRect box, float x, float y, float logicalW, float logicalH) {
    if (box.w <= 0 || box.h <= 0) return {};
    float lx = (x - static_cast<float>(box.x)) * logicalW / static_cast<float>(box.w);
    float ly = logicalH - (y - static_cast<float>(box.y)) * logicalH / static_cast<float>(box.h);
    return {std::clamp(lx, 0.0f, logicalW), std::clamp(ly, 0.0f, logicalH)};
}

}  // namespace client
