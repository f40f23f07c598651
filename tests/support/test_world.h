#pragma once
// An engine world for tests of every suite: fixed seed, whole 1/60 s frames, clicks by path.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "engine/world.h"

struct TestWorld {
    static constexpr float frameSeconds = 1.0f / 60.0f;

    // The shipped assets unless a test gives its own folder.
    explicit TestWorld(std::filesystem::path assetsRoot = THREEFOLD_SOURCE_DIR "/assets", uint64_t seed = 1);

    engine::World world;

    // Whole 1/60 s frames covering the given real seconds (rounded to the nearest frame).
    void advance(float seconds);
    void frames(int n);

    // A screen canvas named "Canvas" filling the logical screen, made on first use.
    engine::Node& canvas();
    // A node by path from the root, or nullptr.
    engine::Node* node(std::string_view path) const { return world.find(path); }

    // Clicks at the centre of the node's rectangle through the input queue and steps one frame.
    // False when there is no such node.
    bool click(std::string_view path);
    // Presses at from, moves to `to` in a few steps and releases there, one frame per event.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4);
    // The centre of a node's rectangle on the logical screen.
    static engine::Vec2 centreOf(const engine::Node& n);
};

// The node's rectangle on the logical screen equals want (x, y, width, height).
void expectRect(const engine::Node& n, engine::ScreenRect want);
