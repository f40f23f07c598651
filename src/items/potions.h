#pragma once
#include <vector>

#include "engine/signal.h"
#include "items/item_pair.h"

class ItemContext;

// The potion bar of a run (three slots of {potion id, energy}), the shop's pool, and the potion
// operations. The bar's icons are the view's (ui/item_views.h, ui/potion_bar.h).
class potionState {
public:
    explicit potionState(ItemContext& run) : run_(run) {}

    std::vector<ItemPair> magicBag = std::vector<ItemPair>(3, ItemPair{-1, 0});
    std::vector<int> potionPool;
    // The room type of the shop whose panel is open (roomType::equipmentShop or potionShop), else
    // −1: the shop rooms set it while their panel shows, and shop-only potions read it.
    int openShopRoom = -1;
    // The open shop's price labels all show "0" (free shopping): the open shop listens while its
    // panel shows; a free-shopping potion drunk in a shop that does not listen is a fault.
    engine::Signal<> freeShopping;

    // type 0 takes num energy (not below 0), 1 adds (at most 100), 2 sets; an empty slot stays.
    void changeMagicEnergy(int type, int index, int num);
    bool hasPotionIn(int index) const;
    // Into the first empty slot; with none the potion is lost and only the usability check runs.
    void getAMagic(int id, int energy);
    // A pool id no slot holds, drawn from randomBase; −1 (and a warning) when every id is held.
    int getRandomPotionId();
    int checkPotionBagPosition() const;  // empty slots, 0..3
    // Whether a potion of this use type may be drunk now.
    bool potionUsableNow(int useType) const;
    // Drinks slot i when it is full and usable now; true when an effect row counted as used.
    bool drinkPotion(int index);
    // The slot becomes empty.
    void discardPotion(int index);

private:
    ItemContext& run_;
};
