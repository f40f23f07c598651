#pragma once
#include <array>
#include <vector>

#include "items/item_pair.h"

// The equipment of a run outside the heroes' slots: the bag of six places and the pools that
// offers are drawn from, by equipment quality 0..4.
struct equipState {
    std::vector<ItemPair> equipBag = std::vector<ItemPair>(6, ItemPair{-1, 0});
    std::array<std::vector<int>, 5> equipPool;
};
