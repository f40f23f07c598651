#pragma once
#include <array>

// {configuration id, second value}; id −1 = empty place. Equipment places hold {id, level},
// potion slots {id, energy}.
using ItemPair = std::array<int, 2>;
