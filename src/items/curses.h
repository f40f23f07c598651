#pragma once
#include <vector>

// The curses of a run ("evil energy"): those owned and the pool offers are drawn from.
struct evilEnergyState {
    std::vector<int> evilEnergy;
    std::vector<int> evilEnergyPool;
};
