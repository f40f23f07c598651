#pragma once
// The pointer as a player's mouse moves it, through the world's input queue: each event, then one
// 1/60 s frame. The one input script of every fixture: taps, presses, glides and drags.
#include "engine/input.h"
#include "engine/math.h"
#include "engine/world.h"

struct PointerScript {
    engine::World& world;

    PointerScript& frame() {
        world.step(1.0f / 60.0f);
        return *this;
    }
    // Down and up at one place, then a frame.
    PointerScript& tap(engine::Vec2 at) {
        world.input().click(at);
        return frame();
    }
    PointerScript& down(engine::Vec2 at) {
        world.input().pointerDown(at);
        return frame();
    }
    PointerScript& moveTo(engine::Vec2 at) {
        world.input().pointerMove(at);
        return frame();
    }
    PointerScript& up(engine::Vec2 at) {
        world.input().pointerUp(at);
        return frame();
    }
    // From `from` to `to` in `steps` equal moves, a frame after each (the pointer stays down or up
    // as it was).
    PointerScript& glide(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        for (int k = 1; k < steps; ++k) moveTo(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
        return moveTo(to);
    }
    // A press at `from`, a glide and the release at `to`.
    PointerScript& drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) { return down(from).glide(from, to, steps).up(to); }
};

inline PointerScript pointerOf(engine::World& world) { return {world}; }
