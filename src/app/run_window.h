#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "client/client.h"

// A new run in the window: the chapter banner, the start wheel, the road map and its rooms,
// walked by mouse (Space presses the next button). Nothing is saved: the player's profile is not
// opened. Until the home screen exists this is the way into a run.
struct RunWindowOptions {
    std::string data = "assets";
    uint64_t seed = 1;
    std::array<int, 3> team{1000, 1001, 1002};
    int hard = 0;
    client::RunOptions window;  // screenshot, stats, fullscreen
};

// 0, 1 when a screenshot could not be written, 2 when a hero id is unknown or there is no display.
int runRunWindow(const RunWindowOptions& o);
