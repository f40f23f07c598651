#pragma once
// Small helpers over lists of ids that the rules share; they keep no state of the service object.
#include <optional>
#include <vector>

namespace engine {
class Random;
}

// `count` different entries of `nums` drawn from `random` (one draw each, in order); nothing when
// the list is shorter than that.
std::optional<std::vector<int>> MyRandom(engine::Random& random, const std::vector<int>& nums, int count);
// Where `num` first stands in `arr`, or -1.
int getIndex(int num, const std::vector<int>& arr);
