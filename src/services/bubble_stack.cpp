#include "services/bubble_stack.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

BubbleBox bubbleBox(const engine::Node& bubble) {
    BubbleBox box;
    bool any = false;
    for (const auto& owned : bubble.children()) {
        const engine::Node& c = *owned;
        const engine::RectData* r = c.rectData();
        if (!r) continue;
        const engine::Vec3 at = c.localPosition();
        const engine::Vec3 s = c.localScale();
        const engine::Vec2 size = c.rectSize();
        const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
        const float x0 = at.x - r->pivot.x * w, y0 = at.y - r->pivot.y * h;
        if (!any) {
            box = {x0, y0, x0 + w, y0 + h};
            any = true;
        } else {
            box.minX = std::min(box.minX, x0);
            box.minY = std::min(box.minY, y0);
            box.maxX = std::max(box.maxX, x0 + w);
            box.maxY = std::max(box.maxY, y0 + h);
        }
    }
    return box;
}

namespace {

bool tooClose(engine::Vec2 a, const BubbleBox& ab, engine::Vec2 b, const BubbleBox& bb, float gap) {
    return a.x + ab.minX < b.x + bb.maxX + gap && b.x + bb.minX < a.x + ab.maxX + gap &&
           a.y + ab.minY < b.y + bb.maxY + gap && b.y + bb.minY < a.y + ab.maxY + gap;
}

// The anchor moved just enough to keep the box on the screen; a box wider or taller than the
// screen keeps its left or bottom edge on it.
engine::Vec2 insideScreen(engine::Vec2 p, const BubbleBox& b, engine::Vec2 screen) {
    p.x = std::max(std::min(p.x, screen.x - b.maxX), -b.minX);
    p.y = std::max(std::min(p.y, screen.y - b.maxY), -b.minY);
    return p;
}

}  // namespace

std::vector<engine::Vec2> stackBubbles(const std::vector<BubblePlace>& bubbles, engine::Vec2 screen, float gap) {
    std::vector<engine::Vec2> placed;
    placed.reserve(bubbles.size());
    for (size_t i = 0; i < bubbles.size(); ++i) {
        const BubbleBox& box = bubbles[i].box;
        engine::Vec2 p = insideScreen(bubbles[i].anchor, box, screen);
        // Each lift clears one earlier bubble for good (the bubble only rises), so this ends
        // after at most i lifts.
        for (size_t lifts = 0; lifts <= i; ++lifts) {
            size_t j = 0;
            while (j < i && !tooClose(p, box, placed[j], bubbles[j].box, gap)) ++j;
            if (j == i) break;
            p.y = placed[j].y + bubbles[j].box.maxY + gap - box.minY;
        }
        placed.push_back(insideScreen(p, box, screen));
    }
    return placed;
}
