#pragma once
#include <vector>

#include "items/item_pair.h"

// The potion bar of a run (three slots of {potion id, energy}) and the shop's pool.
struct potionState {
    std::vector<ItemPair> magicBag = std::vector<ItemPair>(3, ItemPair{-1, 0});
    std::vector<int> potionPool;
};
