// Where speech bubbles shown at the same time stand: over their speakers, never one on another,
// always on the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/widgets.h"
#include "services/bubble_stack.h"
#include "support/game_fixture.h"

namespace {

// The shipped bubble around its speaker's head: 264 wide, 2 to 72 above the head (the tail
// hangs below the body).
constexpr BubbleBox shipped{-132, 2, 132, 72};
// With the shipped box, a bubble fits when its anchor's x is 132 to 1148 and its y at most 648
// (720 - 72); the edge rows below expect these limits.
constexpr engine::Vec2 screen{1280, 720};

}  // namespace

// Anchors stand in order of precedence: a bubble gives way only to those before it. Boxes keep 4
// pixels between them, so two are clear of each other 268 apart sideways (264 wide + 4) or 74
// apart upwards (70 high + 4). At 640 and 907 the distance is 267, so the second goes from 360 to
// 434.
TEST(BubbleStack, PlacesTable) {
    struct Case {
        const char* what;
        // The screen's edge outranks the spacing: over a first bubble held at 648 a second would
        // need 722, so it is held at 648 too and the two overlap.
        std::vector<engine::Vec2> anchors;
        // One place per anchor, in the same order.
        std::vector<engine::Vec2> expected;
    } cases[] = {
        {"alone it stays over the head", {{640, 360}}, {{640, 360}}},
        {"at the left edge it moves right onto the screen", {{100, 360}}, {{132, 360}}},
        {"at the right edge it moves left onto the screen", {{1179, 360}}, {{1148, 360}}},
        {"past the top it moves down onto the screen", {{640, 700}}, {{640, 648}}},
        {"far apart both stay", {{300, 360}, {900, 360}}, {{300, 360}, {900, 360}}},
        {"the gap apart side by side both stay", {{640, 360}, {908, 360}}, {{640, 360}, {908, 360}}},
        {"a pixel nearer the later one rises", {{640, 360}, {907, 360}}, {{640, 360}, {907, 434}}},
        {"over the same head the later one rises above", {{640, 360}, {640, 360}}, {{640, 360}, {640, 434}}},
        {"the earlier one never moves for a later one", {{800, 360}, {640, 360}}, {{800, 360}, {640, 434}}},
        {"three over one spot make three rows", {{640, 360}, {640, 360}, {640, 360}},
         {{640, 360}, {640, 434}, {640, 508}}},
        {"a third clears the first, then the second", {{640, 360}, {400, 360}, {520, 360}},
         {{640, 360}, {400, 434}, {520, 508}}},
        {"a third beside the first shares the second's row when that is free", {{400, 360}, {400, 360}, {900, 360}},
         {{400, 360}, {400, 434}, {900, 360}}},
        {"a lifted bubble at the edge stays on the screen", {{200, 360}, {20, 360}}, {{200, 360}, {132, 434}}},
        {"with no room above it stays at the top edge", {{640, 700}, {640, 700}}, {{640, 648}, {640, 648}}},
    };
    for (const Case& c : cases) {
        std::vector<BubblePlace> in;
        for (engine::Vec2 a : c.anchors) in.push_back({a, shipped});
        const std::vector<engine::Vec2> got = stackBubbles(in, screen);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].x, c.expected[i].x) << c.what << ", bubble " << i;
            EXPECT_FLOAT_EQ(got[i].y, c.expected[i].y) << c.what << ", bubble " << i;
        }
    }
}

// The extent is read from the template at full size, so a bubble still growing from scale 0 is
// already placed for the room it will take.
TEST(BubbleStack, TheBoxIsTheBubblesFullSize) {
    GameFixture g;
    engine::Node& canvas = g.world.createNode("canvas");
    engine::Node& b = g.tools.showBubble("Onward!", canvas, 1.0f, false);
    b.setPosition({640, 360, 0});
    // Measured before any advance; the numbers are offsets from the bubble's position, not places
    // on the screen.
    const BubbleBox box = bubbleBox(b);
    EXPECT_FLOAT_EQ(box.minX, shipped.minX);
    EXPECT_FLOAT_EQ(box.minY, shipped.minY);
    EXPECT_FLOAT_EQ(box.maxX, shipped.maxX);
    EXPECT_FLOAT_EQ(box.maxY, shipped.maxY);
    // Growth has to be over by here, or the drawn rectangles would come out smaller than the box.
    g.advance(0.35f);
    // Starts inside out, so the first child's rectangle replaces all four sides.
    BubbleBox drawn{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& c : b.children()) {
        const engine::ScreenRect r = engine::screenRect(*c);
        drawn = {std::min(drawn.minX, r.x), std::min(drawn.minY, r.y), std::max(drawn.maxX, r.x + r.w),
                 std::max(drawn.maxY, r.y + r.h)};
    }
    // Offset plus position gives the screen sides: 508 to 772 across, 362 to 432 up.
    EXPECT_FLOAT_EQ(drawn.minX, 640 + box.minX);
    EXPECT_FLOAT_EQ(drawn.minY, 360 + box.minY);
    EXPECT_FLOAT_EQ(drawn.maxX, 640 + box.maxX);
    EXPECT_FLOAT_EQ(drawn.maxY, 360 + box.maxY);
}
