#pragma once
// Where the speech bubbles of a screen stand when several are shown at once: each over its
// speaker, none covering another, all inside the screen.
#include <vector>

#include "engine/math.h"

namespace engine {
class Node;
}

// A bubble's extent around the point it is held at (its speaker's head), in screen pixels at full
// size: from (minX, minY) to (maxX, maxY).
struct BubbleBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The extent of a bubble made from the "bubble" template: every child rectangle at full size, as
// the bubble grows to scale (1, 1) whatever its scale is now.
BubbleBox bubbleBox(const engine::Node& bubble);

struct BubblePlace {
    engine::Vec2 anchor;  // where the bubble would stand by itself
    BubbleBox box;
};

// Free space kept between two bubbles, so the tail of one never touches another.
inline constexpr float bubbleGap = 4;

// Places bubbles in the order given (the order they were shown): each is first moved sideways
// and down just enough to stay inside a screen of `screen` pixels, then, while it would come
// within `gap` of one placed before it, lifted just above that one. An earlier bubble never moves
// for a later one, so the same anchors always give the same places. A bubble that no longer fits
// above the others stays at the screen's top edge (three home-screen bubbles fit three rows).
std::vector<engine::Vec2> stackBubbles(const std::vector<BubblePlace>& bubbles, engine::Vec2 screen,
                                       float gap = bubbleGap);
