#pragma once
#include <array>
#include <vector>

#include "engine/object.h"
#include "engine/signal.h"
#include "items/item_pair.h"

namespace engine {
class Node;
}

// The potion bar of a run (three slots of {potion id, energy}) and the shop's pool.
struct potionState {
    std::vector<ItemPair> magicBag = std::vector<ItemPair>(3, ItemPair{-1, 0});
    std::vector<int> potionPool;
    // The bar's slot icons (children "icon", "energy/num", "cantUse") and the discard area, found
    // when the bar is placed at run start. Its tooltip is the run's item tooltip (showItemTips).
    std::array<engine::Weak<engine::Node>, 3> magicIcon;
    engine::Weak<engine::Node> sellNode;
    // The room type of the shop whose panel is open (roomType::equipmentShop or potionShop), else
    // −1: the shop rooms set it while their panel shows, and shop-only potions read it.
    int openShopRoom = -1;
    // The open shop's price labels all show "0" (free shopping): the open shop listens while its
    // panel shows; a free-shopping potion drunk in a shop that does not listen is a fault.
    engine::Signal<> freeShopping;
};
