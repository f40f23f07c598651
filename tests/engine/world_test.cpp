/*
 * Checks that a created node is still found after one step.
 */
#include <gtest/gtest.h>

#include "engine/world.h"

TEST(World, Smoke) {
    engine::World w(".");
    auto& n = w.createNode("a");
    w.step(1.0f / 60);
    EXPECT_EQ(w.find("a"), &n);
}
