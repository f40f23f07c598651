/*
 * Drives a test's world frame by frame and feeds it pointer input at places taken from the nodes'
 * screen rectangles. Presses and drags go through the world's input queue and step frames
 * themselves, so their effects can be checked on return.
 */
#include <gtest/gtest.h>
#include "support/test_world.h"

#include <cmath>

#include "engine/ui.h"
#include "engine/widgets.h"
#include "support/parsed_assets.h"
#include "support/pointer_script.h"

TestWorld::TestWorld(std::filesystem::path assetsRoot, uint64_t seed) : world(assetsRoot, seed) {
    ParsedAssets::shareTemplates(world, assetsRoot);
}

void TestWorld::advance(float seconds) {
    // Rounded, not truncated, so float error in the division cannot lose a frame.
    frames(static_cast<int>(std::lround(seconds / frameSeconds)));
}

void TestWorld::frames(int n) {
    for (int i = 0; i < n; ++i) world.step(frameSeconds);
}

engine::Node& TestWorld::canvas() {
    // A node of this name without a Canvas component is passed over and a new one is made.
    if (engine::Node* c = world.find("Canvas"); c && c->getComponent<engine::Canvas>()) return *c;
    engine::Node& c = world.createNode("Canvas");
    c.addComponent<engine::Canvas>();
    engine::RectData& r = c.rect();
    r.sizeDelta = {world.screenWidth, world.screenHeight};
    r.anchoredPosition = {world.screenWidth / 2, world.screenHeight / 2};
    return c;
}

engine::Vec2 TestWorld::centreOf(const engine::Node& n) {
    return engine::screenRect(n).centre();
}

bool TestWorld::click(std::string_view path) {
    engine::Node* n = node(path);
    // False means only that the path was not found; true does not say that the node was active or
    // took the tap.
    if (!n) return false;
    pointerOf(world).tap(centreOf(*n));
    return true;
}

void TestWorld::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    pointerOf(world).drag(from, to, steps);
}

void expectRect(const engine::Node& n, engine::ScreenRect want) {
    engine::ScreenRect r = engine::screenRect(n);
    EXPECT_FLOAT_EQ(r.x, want.x);
    EXPECT_FLOAT_EQ(r.y, want.y);
    EXPECT_FLOAT_EQ(r.w, want.w);
    EXPECT_FLOAT_EQ(r.h, want.h);
}
