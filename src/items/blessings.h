#pragma once
#include <vector>

// The blessings of a run: those owned, in the order gained, and the pool offers are drawn from.
struct blessState {
    std::vector<int> blessBag;
    std::vector<int> blessPool;
};
