#pragma once
#include <array>
#include <vector>

#include "engine/signal.h"
#include "items/item_pair.h"

class ItemContext;

// The equipment of a run outside the heroes' slots: the bag of six places, the pools that offers
// are drawn from (by equipment quality 0..4) and the shop level that weighs those draws; and the
// inventory's operations. A place is bag place equipIndex (soliderIndex −1) or hero panel
// soliderIndex's slot equipIndex. What the run screen shows of it is the view's
// (ItemContext::itemView(), ui/item_views.h).
class equipState {
public:
    explicit equipState(ItemContext& run) : run_(run) {}

    // --- state (the names of the rules and the save keys)
    std::vector<ItemPair> equipBag = std::vector<ItemPair>(6, ItemPair{-1, 0});
    std::array<std::vector<int>, 5> equipPool;
    int equipShopLevel = 1;
    // A place changed: the open equipment shop redraws its merge markers (the prize wheel's drop
    // area and price are asked of ItemContext::prizeWheel).
    engine::Signal<> shopUpEffect;

    // The contents of a place; a panel without a hero reads as locked ({−2, 0}).
    ItemPair equipAt(int soliderIndex, int equipIndex) const;
    // Refreshes one place on the screen, then the heroes' equipment attributes.
    void renewEquip(int soliderIndex, int equipIndex);
    // Into the first empty bag place; a full bag drops the item.
    void getAEquip(int id, int level);
    // An item of a quality drawn by the shop level (randomBase), at level 0, into the bag.
    void getALevelRandomEquip();
    // Empty bag places, 0..6.
    int checkEquipBagPosition() const;
    int equipSellPrice(int id) const;
    // Talent points to unlock a locked slot of hero panel `hero`.
    int equipSlotUnlockPrice(int hero) const;
    // The unlock question of hero panel `hero`'s locked slot (the slot lock's button).
    void askUnlockEquipSlot(int hero, int slot);
    // Whether the item of a place may be dragged now (outside battle, before the run's end).
    bool equipDraggable(int soliderIndex, int equipIndex) const;
    // The item of a place dropped on a target: {hero, slot}, {−1, bag place}, {−3, 0} the sell
    // area, {−4, 0} the prize wheel, anything else nowhere. Sell, wheel, merge question, exchange
    // or refusal. The view finds the target (ui/equip_icon_input.h, equipDropPlace).
    void dropEquip(int soliderIndex, int equipIndex, ItemPair target);
    // A drag of a place's icon ended on target: in battle the icon only goes back.
    void endEquipDrag(int soliderIndex, int equipIndex, ItemPair target);
    // The merge markers "up" for an equipment shop's shelf: every slot and bag item of a shelf
    // item's family below level 2 pulses; true for each shelf place that found one.
    std::vector<bool> checkUpEffect(const std::vector<int>& shelf);
    void hideUpEffect();

private:
    ItemContext& run_;
    void putItem(int soliderIndex, int equipIndex, ItemPair item);
    void recount(int soliderIndex);
    bool isPlace(ItemPair p) const;
    void exchange(int fromHero, int from, ItemPair target);
    void merge(int fromHero, int from, ItemPair target);
};

// Slots 0 and 1 take weapons (position 0), slot 2 helmets (1), slot 3 armour (2).
bool slotAcceptsPosition(int slot, int position);

// The quality a roll r in [0, 100) picks from a row of autoChessRatio: the first index whose
// running sum reaches r / 100, else 0.
int autoChessQuality(const std::vector<float>& ratios, int r);
